#include "match/world/contact/injury_effects.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/records/setup/owner_match.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/engine/players/engine_services.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/injury_notice.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/staff_roster.h"
#include "match/setup/side_setup.h"
#include "pending/match_flow.h"

#include <algorithm>
#include <array>
#include <optional>

namespace match {
namespace {

/// The rate of injuries by quarter: the four quarters, then overtime.
constexpr std::array<float, 5> kQuarterFactor = {1.0f, 1.03f, 1.02f, 1.01f, 1.01f};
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
    int32_t count;
};
constexpr ZoneKinds kZones[] = {
    {1, {5, 18, 0}, 2},   {2, {9, 2, 0}, 2}, {3, {6, 19, 0}, 2},   {4, {10, 3, 0}, 2},
    {5, {15, 13, 11}, 3}, {6, {7, 0, 0}, 2}, {7, {16, 14, 12}, 3}, {8, {8, 1, 0}, 2},
};

constexpr uint32_t kNoPresentationPlayer = 0;
constexpr int32_t kNoPlayerId = 0xFFFF;
constexpr int32_t kPresentationStart = 0;
constexpr int32_t kPresentationHeld = 1;
constexpr int32_t kPresentationEnd = 5;

/// The presentation record lies in the block from its second word on.
void ClearPresentation(InjuryBlock& block)
{
    block.presentationPlayer = kNoPresentationPlayer;
    block.spare = 0;
    block.shortInjury = -1;
    block.stage = -1;
    block.playerId = kNoPlayerId;
}

/// What the aging and the reads of the match's injuries have gone through; it is franchise data, so no snapshot
/// holds it.
struct AgingState {
    franchise::DbResult failure = franchise::DbResult::Ok;
};
AgingState aging;

void KeepInjuryFailure(franchise::DbResult result)
{
    if (result != franchise::DbResult::Ok && aging.failure == franchise::DbResult::Ok)
        aging.failure = result;
}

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
        if (row.count == 3)
            return row.kinds[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, 3))];
        return TwoWay(row);
    }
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

int32_t InjuryLength(const FieldPlayer& player)
{
    // Each of the three medical upgrades of the stadium may take a little off, one chance in twenty.
    constexpr std::array<franchise::MatchUpgrade, 3> kMedicalUpgrades = {franchise::MatchUpgrade::MedicalFacility,
                                                                         franchise::MatchUpgrade::LaserSurgery,
                                                                         franchise::MatchUpgrade::OxygenTents};
    constexpr float kUpgradeChance = 0.05f;
    int32_t length = franchise::InjuryLengthDraw();
    if (length <= 0)
        return length;
    if (franchise::OwnerInjuryShortened(player.team))
        --length;
    for (const franchise::MatchUpgrade upgrade : kMedicalUpgrades) {
        if (length <= 0)
            break;
        if (franchise::OwnerModeUpgradeFlag(upgrade) != 0 &&
            core::RandomUnit(core::RandomStream::Game) < kUpgradeChance)
            --length;
    }
    return length;
}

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
    if (frequency > 200)
        return 1;
    if (frequency < 99)
        return static_cast<float>(frequency) * 0.01f;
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
    return 1.5f;
}

int32_t InjuredAtPositionCount(const FieldPlayer& player)
{
    using tdb::literals::operator""_q;
    int32_t count = 0;
    int32_t injured = 0;
    tdb::DbScan rows("select PGID into ? from IGAM"_q, &injured);
    while (rows.Next()) {
        int32_t position = -1;
        int32_t team = -1;
        const franchise::DbResult read =
            franchise::DbExec("select PPOS into ?, TGID into ? from PLGA where PGID = ?"_q, &position, &team, injured);
        // An injury of a player the match has no roster row of joins nobody's position; any other failure is kept.
        if (read == franchise::DbResult::NoRow)
            continue;
        if (read != franchise::DbResult::Ok) {
            KeepInjuryFailure(read);
            continue;
        }
        if (position == player.rosterPosition && team == player.teamId)
            ++count;
    }
    KeepInjuryFailure(rows.Result());
    return count;
}

namespace {

/// The ratings an injury lowers: of the upper body, of the legs, or only the head's awareness.
constexpr std::array<Rating, 8> kUpperBodyRatings = {Rating::BreakTackle, Rating::Carrying,  Rating::Catching,
                                                     Rating::PassBlock,   Rating::RunBlock,  Rating::Strength,
                                                     Rating::Tackle,      Rating::ThrowPower};
constexpr std::array<Rating, 11> kLegRatings = {Rating::Acceleration, Rating::Agility,   Rating::BreakTackle,
                                                Rating::Jumping,      Rating::KickPower, Rating::KickAccuracy,
                                                Rating::PassBlock,    Rating::RunBlock,  Rating::Speed,
                                                Rating::Strength,     Rating::Tackle};

bool IsUpperBodyType(int32_t type)
{
    return type == 1 || type == 3 || type == 5 || type == 10;
}

void ScaleRating(FieldPlayer& player, Rating rating, float d)
{
    int16_t& value = player.ratings[static_cast<size_t>(rating)];
    value = static_cast<int16_t>(static_cast<float>(value) * d);
}

}  // namespace

float InjuryRatingsScale(FieldPlayer& player)
{
    std::optional<franchise::Injury> injury;
    const franchise::DbResult read =
        franchise::InjInGameLookup(static_cast<franchise::PlayerId>(player.playerId), injury);
    KeepInjuryFailure(read);
    if (read != franchise::DbResult::Ok || !injury)
        return 1.0f;
    // The match's injury type is the body part of the franchise's injury.
    const auto type = static_cast<int32_t>(franchise::InjTypeBodyPart(injury->type));
    const auto severity = static_cast<int32_t>(franchise::InjTypeClass(injury->type));
    const float rating = static_cast<float>(player.RatingOf(Rating::Injury)) / 255.0f;
    // Shown from the front end, a player plays at what his recovery has given back: of his season injury when he has
    // one, else of a short injury from this match. What is given back is the injury's effectiveness, the share of
    // his play that the lingering injury leaves him. On the field his injury's class decides.
    const auto id = static_cast<franchise::PlayerId>(player.playerId);
    const bool frontEnd = StaffMainFrontEndRunning();
    float d = 0.25f;
    if (frontEnd && franchise::InjIsInjured(id))
        d = 0.5f + 0.5f * franchise::InjEffectivenessOf(id).Float();
    else if (frontEnd && franchise::InjHasShortInGameInjury(id))
        d = 0.5f + 0.5f * franchise::InjInGameEffectivenessOf(id).Float();
    else if (severity == 0)
        d = rating * 0.3f + 0.55f;
    else if (severity == 1)
        d = rating * 0.4f + 0.35f;
    constexpr int32_t kHeadTypes = 10;
    if (type > kHeadTypes)
        ScaleRating(player, Rating::Awareness, d);
    else if (IsUpperBodyType(type))
        for (const Rating r : kUpperBodyRatings)
            ScaleRating(player, r, d);
    else
        for (const Rating r : kLegRatings)
            ScaleRating(player, r, d);
    ScaleRating(player, Rating::Injury, d);
    return d;
}

void InjuredPlayersMark(int32_t side)
{
    const InjuryBlock* block = InjuryBlockGet();
    if (block == nullptr || block->enabled == 0 || side < 0 || side > 1)
        return;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (player == nullptr)
            continue;
        std::optional<franchise::Injury> injury;
        const franchise::DbResult read =
            franchise::InjInGameLookup(static_cast<franchise::PlayerId>(player->playerId), injury);
        KeepInjuryFailure(read);
        const bool injured = read == franchise::DbResult::Ok && injury.has_value();
        if (injured) {
            player->flags |= kPlayerInjuredFlag;
            static_cast<void>(InjuryRatingsScale(*player));
        } else {
            player->flags &= ~kPlayerInjuredFlag;
        }
    }
}

void InjuredPlayersMarkBoth()
{
    InjuredPlayersMark(ScrimOffenseSide());
    InjuredPlayersMark(ScrimDefenseSide());
}

void InjuredPlayerTakeOff()
{
    if (!InjuryTakeOffPending())
        return;
    if (FieldPlayer* player = InjuredPlayerThisPlay())
        InjuredWalkOff(*player);
}

// The band of a player is his playing position of the play.
float InjuryPlayerFactor(const FieldPlayer& player)
{
    constexpr float kDrillShare = 0.2f;
    constexpr float kFullRating = 255.0f;
    const float share = PlayPhasesInDrill() ? kDrillShare : PlayerFatigue(player);
    const int16_t rating = player.RatingOf(Rating::Injury);
    const float frailty = rating > 0 ? kFullRating / static_cast<float>(rating) : kFullRating;
    return share * frailty * InjuryBandFactor(player.playingPosition);
}

void InjuryPlayStart()
{
    InjuryBlock* block = InjuryBlockGet();
    if (block == nullptr)
        return;
    block->injuriesPreviousPlay = block->injuriesThisPlay;
    block->injuriesThisPlay = 0;
    block->presentationsPending = 0;
    block->toTakeOff = 0;
    block->injuredThisPlay = 0;
    ClearPresentation(*block);
    InjuryClockReset();
}

int32_t InjuriesThisPlay()
{
    const InjuryBlock* block = InjuryBlockGet();
    return block != nullptr ? block->injuriesThisPlay : 0;
}

FieldPlayer* InjuredPlayerThisPlay()
{
    const InjuryBlock* block = InjuryBlockGet();
    return block != nullptr ? AsPlayer(EntityFromHandle(block->injuredThisPlay)) : nullptr;
}

bool InjuryTakeOffPending()
{
    const InjuryBlock* block = InjuryBlockGet();
    return block != nullptr && block->toTakeOff != 0;
}

void InjuryTakeOffDone()
{
    InjuryBlock* block = InjuryBlockGet();
    if (block == nullptr)
        return;
    if (block->toTakeOff > 0)
        --block->toTakeOff;
    block->injuredThisPlay = 0;
}

bool InjuryPresentationStep()
{
    InjuryBlock* block = InjuryBlockGet();
    if (block == nullptr || block->presentationsPending == 0)
        return false;
    switch (block->stage) {
    case kPresentationStart:
        MatchSetupPauseLockAdd();
        block->stage = kPresentationHeld;
        break;
    case kPresentationEnd:
        MatchSetupPauseLockRelease();
        InjuryPresentationDrop();
        break;
    default:
        block->stage = kPresentationEnd;
        break;
    }
    return block->presentationsPending != 0;
}

void InjuryPresentationDrop()
{
    InjuryBlock* block = InjuryBlockGet();
    if (block == nullptr || block->presentationsPending == 0)
        return;
    ClearPresentation(*block);
    --block->presentationsPending;
}

void InjuryEventFill(InjuryPresentation& record, const FieldPlayer& player, int32_t value, int32_t flags, int32_t band)
{
    record = {player.Handle(), 0, value, kPresentationStart, flags, band, player.playerId};
    InjuryClockStop();
}

namespace {

/// Tells the HUD of the player's injury, as it stands now, with his team from the match's roster.
void NoticeOfInjury(franchise::PlayerId player)
{
    using namespace tdb::literals;
    franchise::TeamId team = franchise::kNoTeam;
    if (franchise::DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, player) != franchise::DbResult::Ok)
        team = franchise::kNoTeam;
    // Nothing to tell (no team, or no injury) leaves no notice: InjuryNoticeSet clears it itself.
    (void)InjuryNoticeSet(team, player);
    pending::DepthDisplaysRefresh();
}

}  // namespace

franchise::InjuryHooks FieldInjuryHooks()
{
    franchise::InjuryHooks hooks;
    hooks.injured = [](franchise::PlayerId player) {
        // The play clock waits while the injured man is seen to; the ready signal starts it again.
        ClockStopTimer(ClockTimer::PlayClock);
        NoticeOfInjury(player);
    };
    hooks.returned = NoticeOfInjury;
    return hooks;
}

void InjuriesAge(franchise::InjuryStage stage)
{
    KeepInjuryFailure(franchise::InjAdvance(stage));
    if (stage == franchise::InjuryStage::Play)
        franchise::InjPlayEnd();
}

franchise::DbResult InjuryAgingFailure()
{
    return aging.failure;
}

void InjuryAgingClear()
{
    aging.failure = franchise::DbResult::Ok;
}

}  // namespace match
