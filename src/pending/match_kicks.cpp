/*
 * Answers the kicking game with fixed values and touches none of the records passed in; the casts
 * only mark the parameters as used.
 */
#include "pending/match_kicks.h"

namespace pending {

void PlaceKickSceneSetUp(int32_t side)
{
    static_cast<void>(side);
}

bool KickOffKickerReady()
{
    return false;
}

void KickOffTimeout() {}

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

// The words are left as they came in, so a caller must initialise the array itself before reading
// it after a save.
void HelmetRenderWordsSave(std::array<uint32_t, 3>& words)
{
    static_cast<void>(words);
}

void HelmetRenderWordsRestore(const std::array<uint32_t, 3>& words)
{
    static_cast<void>(words);
}

}  // namespace pending
