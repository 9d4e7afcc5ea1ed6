#include "pending/match_kicks.h"

#include "match/world/critical_moments.h"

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

void BallHandlingStart(match::FieldPlayer& player)
{
    static_cast<void>(player);
}

bool FairCatchAllowed(const match::FieldPlayer& player)
{
    static_cast<void>(player);
    return false;
}

int32_t KickOffMinute(int32_t stadium, int32_t minute)
{
    static_cast<void>(stadium);
    return minute;
}

bool PracticeDrillActive(int32_t drill)
{
    static_cast<void>(drill);
    return false;
}

void MatchPauseLock(bool take)
{
    static_cast<void>(take);
}

void InjuryClockStop() {}

void InjuryClockReset() {}

void InjuredWalkOff(match::FieldPlayer& player)
{
    static_cast<void>(player);
}

void PlayerPlaySetUp(match::FieldPlayer& player)
{
    static_cast<void>(player);
}

}  // namespace pending

namespace match {

// Placing a player on his spot of the play: the world's spot tables are not written yet, so he stays where he is.
// Weak, so that the world's definition takes over as it lands.
__attribute__((weak)) void PlayerPlaceAtSpot(FieldPlayer&) {}

}  // namespace match
