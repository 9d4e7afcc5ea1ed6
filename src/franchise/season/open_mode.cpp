// How the running franchise was opened, which rules all over the franchise ask.
#include "franchise/season/franchise_open.h"

namespace franchise {
namespace {

struct OpenModeState {
    FranOpenMode mode = FranOpenMode::Closed;
};

OpenModeState state;

}  // namespace

void FranSetOpenMode(FranOpenMode mode)
{
    state.mode = mode;
}

FranOpenMode FranGetOpenMode()
{
    return state.mode;
}

}  // namespace franchise
