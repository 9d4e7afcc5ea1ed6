/*
 * Picks the injury a hit gives, supplies the factors for how likely a player is to be hurt, and
 * keeps the injury state of the current play. A hit's body zone becomes a kind, partly by a random
 * draw, and a table turns a kind into a type. The rate functions each answer one factor and store
 * nothing. The others share one record, which InjuryPlayStart clears for a new play and which the
 * take-off and presentation functions count down.
 */
#include "match/world/injury_effects.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "match/engine/engine_services.h"
#include "match/flow/game_clock.h"
#include "match/flow/play_phase.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

/// The rate of injuries by quarter: the four quarters, then overtime.
constexpr std::array<float, 5> kQuarterFactor = {1.0f, 1.03f, 1.02f, 1.01f, 1.01f};
// Indexed by kind, and kinds may share a type: zones 5 and 7 offer different kinds (15, 13, 11 and
// 16, 14, 12) that come to the same types 8, 7 and 6.
constexpr int32_t kInjuryTypeOf[kInjuryKindCount] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 10, 11};
constexpr int32_t kNoInjuryType = 255;
constexpr core::Angle kFromBehind = 0x600000;  // 135 degrees
constexpr int32_t kBlindSideKind = 4;
/// The user's injury frequency among the game settings.
constexpr auto kInjuryFrequencySetting = static_cast<franchise::Setting>(127);

/// A zone of the body with its two or three kinds, the first taken on a draw that is not 0.
struct ZoneKinds {
    int32_t zone;
    std::array<int32_t, 3> kinds;
    // Tells kinds from filler: in zone 6's {7, 0, 0} the first 0 is a kind and the last is not.
    int32_t count;
};
constexpr ZoneKinds kZones[] = {
    {1, {5, 18, 0}, 2},   {2, {9, 2, 0}, 2}, {3, {6, 19, 0}, 2},   {4, {10, 3, 0}, 2},
    {5, {15, 13, 11}, 3}, {6, {7, 0, 0}, 2}, {7, {16, 14, 12}, 3}, {8, {8, 1, 0}, 2},
};

struct InjuryState {
    int32_t thisPlay = 0;
    int32_t previousPlay = 0;
    int32_t presentationsPending = 0;
    int32_t toTakeOff = 0;
    uint32_t injuredPlayer = 0;  ///< entity handle
    InjuryPresentation presentation{};
};
InjuryState injuries;

int32_t TwoWay(const ZoneKinds& zone)
{
    return core::RandomInRange(core::RandomStream::Game, 2) != 0 ? zone.kinds[0] : zone.kinds[1];
}

}  // namespace

int32_t InjuryKindOfHit(int32_t zone, const FieldPlayer& player)
{
    for (const ZoneKinds& row : kZones) {
        if (row.zone != zone)
            continue;
        // With three kinds the draw is itself the index, so here 0 takes the first kind.
        if (row.count == 3)
            return row.kinds[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, 3))];
        return TwoWay(row);
    }
    // Reached only by a zone without a row. The draw comes before the partner is looked up, so the
    // Game stream advances by one whichever kind results.
    const int32_t draw = core::RandomInRange(core::RandomStream::Game, 100);
    if (const FieldEntity* partner = EntityFromHandle(player.partners[0])) {
        const core::Angle toPartner =
            core::AngleAtan2(partner->position.y - player.position.y, partner->position.x - player.position.x);
        if (core::AngleDistance(toPartner, player.heading) > kFromBehind)
            return kBlindSideKind;
    }
    return draw < 20 ? 20 : 17;
}

int32_t InjuryTypeOfKind(int32_t kind)
{
    return kind >= 0 && kind < kInjuryKindCount ? kInjuryTypeOf[kind] : kNoInjuryType;
}

// A quarter of 0 counts as the first and a seventh uses the fifth entry, 1.01.
float InjuryRateOfQuarter()
{
    // The quarter counts from 1, and everything past the fourth is overtime.
    const int32_t quarter = std::clamp(ClockQuarter(), 1, static_cast<int32_t>(kQuarterFactor.size()));
    return kQuarterFactor[static_cast<size_t>(quarter - 1)];
}

float InjurySettingRolls()
{
    if (franchise::GetGameModeType() != franchise::GameModeType::Franchise)
        return 1;
    const int32_t frequency = franchise::GetGameSetting(kInjuryFrequencySetting);
    // Must precede the test above 101, which would otherwise take these values too.
    if (frequency > 200)
        return 1;
    if (frequency < 99)
        return static_cast<float>(frequency) * 0.01f;
    // Here 150 gives 51 and 200 gives 101, while 50 gave 0.5 above; 99 to 101 stay at 1.
    if (frequency > 101)
        return static_cast<float>(frequency - 100) * 0.01f * 100 + 1;
    return 1;
}

float InjuryBandFactor(uint8_t band)
{
    if (band == 0 || (band >= 5 && band <= 9))
        return 2.0f;
    if (band == 1)
        return 0.25f;
    if (band == 2)
        return 0.75f;
    if (band == 19 || band == 20)
        return 2.5f;
    if ((band >= 10 && band <= 15) || band >= 21)
        return 1.0f;
    // Left for bands 3, 4 and 16 to 18.
    return 1.5f;
}

// The band of a player is his playing position of the play.
float InjuryPlayerFactor(const FieldPlayer& player)
{
    constexpr float kDrillShare = 0.2f;
    constexpr float kFullRating = 255.0f;
    const float share = PlayPhasesInDrill() ? kDrillShare : PlayerFatigue(player);
    const int16_t rating = player.RatingOf(Rating::Injury);
    // A rating of 255 gives 1 and 51 gives 5; 0 or less counts like 1, which avoids dividing by
    // zero.
    const float frailty = rating > 0 ? kFullRating / static_cast<float>(rating) : kFullRating;
    return share * frailty * InjuryBandFactor(player.playingPosition);
}

void InjuryPlayStart()
{
    // Copied before the count is cleared, or the last play's number would be lost.
    injuries.previousPlay = injuries.thisPlay;
    injuries.thisPlay = 0;
    injuries.presentationsPending = 0;
    injuries.toTakeOff = 0;
    injuries.injuredPlayer = 0;
    injuries.presentation = InjuryPresentation{0, 0, -1, -1, -1};
}

int32_t InjuriesThisPlay()
{
    return injuries.thisPlay;
}

FieldPlayer* InjuredPlayerThisPlay()
{
    return AsPlayer(EntityFromHandle(injuries.injuredPlayer));
}

bool InjuryTakeOffPending()
{
    return injuries.toTakeOff != 0;
}

// The count stops at 0, so a surplus call does no harm to it, but each call forgets the injured
// player's handle.
void InjuryTakeOffDone()
{
    injuries.toTakeOff = std::max(injuries.toTakeOff - 1, 0);
    injuries.injuredPlayer = 0;
}

// A presentation at stage 0 goes to 1, then 5, and is dropped on the third call. The count is read
// again at the end because the drop lowers it.
bool InjuryPresentationStep()
{
    if (injuries.presentationsPending == 0)
        return false;
    switch (injuries.presentation.stage) {
    case 0:
        injuries.presentation.stage = 1;
        break;
    case 5:
        InjuryPresentationDrop();
        break;
    default:
        injuries.presentation.stage = 5;
        break;
    }
    return injuries.presentationsPending != 0;
}

void InjuryPresentationDrop()
{
    if (injuries.presentationsPending == 0)
        return;
    injuries.presentation = InjuryPresentation{0, 0, -1, -1, -1};
    --injuries.presentationsPending;
}

// Overwrites the caller's record and leaves the shared state alone.
void InjuryEventFill(InjuryPresentation& record, const FieldPlayer& player, int32_t value, int32_t flags, int32_t band)
{
    record = {player.Handle(), value, flags, band, player.playerId};
}

}  // namespace match
