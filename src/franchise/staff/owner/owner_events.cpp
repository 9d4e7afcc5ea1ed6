#include "franchise/staff/owner/owner_model.h"

#include <utility>

namespace franchise {
namespace {

/// Who is told of the owners' steps as they begin.
struct OwnerEventState {
    OwnerEventHook hook;
};
OwnerEventState state;

}  // namespace

void OwnerEventHookSet(OwnerEventHook hook)
{
    state.hook = std::move(hook);
}

void OwnerEventHookClear()
{
    state.hook = nullptr;
}

void OwnerEventNotify(OwnerEvent event)
{
    if (state.hook)
        state.hook(event, 0, kNoTeam, kNoStadium, kNoCity);
}

}  // namespace franchise
