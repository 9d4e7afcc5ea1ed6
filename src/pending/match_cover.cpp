#include "pending/match_cover.h"

namespace pending {

bool PreSnapReadyForShift()
{
    return true;
}

bool ThrowAwayOption()
{
    return false;
}

}  // namespace pending
