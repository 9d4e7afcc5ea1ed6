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

bool KickOffKickerReady()
{
    return false;
}

void KickOffTimeout() {}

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

void MatchPauseLock(bool take)
{
    static_cast<void>(take);
}

void InjuredWalkOff(match::FieldPlayer& player)
{
    static_cast<void>(player);
}

void HelmetPropLookReset(match::PropRecord& prop)
{
    static_cast<void>(prop);
}

void HelmetPropTakeLook(match::PropRecord& prop, const match::FieldPlayer& player, const match::HelmetStripes& stripes)
{
    static_cast<void>(prop);
    static_cast<void>(player);
    static_cast<void>(stripes);
}

int32_t PlayerHelmetStripePattern(const match::FieldPlayer& player)
{
    static_cast<void>(player);
    return 0;
}

void PlayerHelmetShown(match::FieldPlayer& player, bool shown)
{
    static_cast<void>(player);
    static_cast<void>(shown);
}

void HelmetRenderWordsSave(std::array<uint32_t, 3>& words)
{
    static_cast<void>(words);
}

void HelmetRenderWordsRestore(const std::array<uint32_t, 3>& words)
{
    static_cast<void>(words);
}

void PlayerPlaySetUp(match::FieldPlayer& player)
{
    static_cast<void>(player);
}

}  // namespace pending
