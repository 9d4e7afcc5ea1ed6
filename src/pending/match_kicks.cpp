#include "pending/match_kicks.h"

namespace pending {

void PuntTimingStart(uint32_t elapsedTicks)
{
    static_cast<void>(elapsedTicks);
}

void KickSelectorStore(uint8_t value)
{
    static_cast<void>(value);
}

void MatchRulesRecordClose() {}

void OnsideKickHandling(uint8_t ballIndex)
{
    static_cast<void>(ballIndex);
}

void PlaceKickSceneSetUp(int32_t side)
{
    static_cast<void>(side);
}

void HudNoticeShow(int32_t notice, int32_t side)
{
    static_cast<void>(notice);
    static_cast<void>(side);
}

bool UserKickTest()
{
    return false;
}

}  // namespace pending
