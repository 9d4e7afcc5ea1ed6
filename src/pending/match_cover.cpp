#include "pending/match_cover.h"

#include "match/engine/engine_services.h"

namespace pending {

void ApplyDefenceAdjustment(int32_t, std::string_view) {}

void RealignDefenceFormation(int32_t) {}

bool PreSnapReadyForShift()
{
    return true;
}

bool ThrowAwayOption()
{
    return false;
}

float SkillProgressThreshold(int32_t)
{
    return 0.5f;
}

}  // namespace pending
