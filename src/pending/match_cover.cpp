#include "pending/match_cover.h"

#include "match/engine/players/engine_services.h"

namespace pending {

bool PreSnapReadyForShift()
{
    return true;
}

bool ManTargetRepick(const match::FieldPlayer&)
{
    return false;
}

bool ThrowAwayOption()
{
    return false;
}

}  // namespace pending
