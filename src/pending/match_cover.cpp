#include "pending/match_cover.h"

#include "match/engine/players/engine_services.h"

namespace pending {

void ApplyDefenceAdjustment(int32_t, std::string_view) {}

void RealignDefenceFormation(int32_t) {}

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
