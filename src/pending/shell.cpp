#include "pending/shell.h"

namespace pending {

tdb::DbResult OfficeEventDispatch(int32_t)
{
    return tdb::DbResult::Ok;
}

std::vector<int32_t> InterviewCandidates()
{
    return {};
}

void InterviewCandidateRemove(int32_t) {}

}  // namespace pending

namespace pending {

namespace {

constexpr int32_t kMenuInputContext = 4;

struct InputContextState {
    int32_t current = kMenuInputContext;
};
InputContextState inputContext;

}  // namespace

int32_t InputContext()
{
    return inputContext.current;
}

void SetInputContext(int32_t context)
{
    inputContext.current = context;
}

}  // namespace pending
