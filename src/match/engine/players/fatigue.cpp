/*
 * Turns what players do into tiredness and gives part of it back at breaks. An exertion event
 * enters AddPlayerFatigue, which prices it, scales it by stamina, quarter length and skill, adds
 * it to the player's record and lowers his live ratings at once. FatigueRecoverAll works the other
 * way over the loaded records and then refreshes each tired mark. Both sides share one state block
 * whose records must stay sorted by player id, since lookups use a binary search. With the fatigue
 * option off the records still fill, but ratings are not lowered event by event and no new tired
 * mark is set.
 */
#include "match/engine/players/fatigue.h"

#include "core/crc32.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/setup/game_options.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "tdb/query.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;
using tdb::literals::operator""_q;
constexpr core::FourCc kFatigueTag = "fatg"_cc;
constexpr int32_t kOptionFatigue = 3;  ///< OFFA in the option cache
constexpr uint16_t kFreshEndurance = 255;
constexpr uint8_t kUnknownPosition = 21;
constexpr float kFloatFloor = 1.1920929e-7f;
constexpr float kFullQuarterSeconds = 900.0f;
constexpr float kMovingSpeed = 0.08152846f;
constexpr int32_t kSubstitutionSetting = 2;
constexpr int32_t kTiredSetting = 3;
constexpr int32_t kRestedSetting = 4;

/// The fourteen ratings that fatigue lowers.
constexpr std::array<Rating, 14> kTiringRatings = {
    Rating::Acceleration, Rating::Agility,  Rating::Awareness, Rating::BreakTackle, Rating::Carrying,
    Rating::Catching,     Rating::Injury,   Rating::KickPower, Rating::PassBlock,   Rating::RunBlock,
    Rating::Speed,        Rating::Strength, Rating::Tackle,    Rating::ThrowPower};

/// The base amount of each exertion event.
constexpr std::array<float, 12> kEventAmounts = {0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.012f,
                                                 0.018f, 0.0f,   0.0f,   0.02f,  0.0f,   0.0001f};

/// Recovery share and strain recovery by kind.
constexpr std::array<std::array<float, 2>, 6> kRecovery = {
    {{0.03f, 0}, {0.18f, 0}, {0.2f, 0.02f}, {0.35f, 0.04f}, {0.4f, 0.06f}, {0.75f, 0.2f}}};

/// Per position group: QB, RB, WR, TE, OL, DL, LB, DB, K, P, FB, safeties, the returners and specialists.
constexpr std::array<float, 13> kRatingLoss = {12.75f, 6.75f,  8.75f,  10.75f, 12.75f, 12.75f, 12.75f,
                                               8.75f,  12.75f, 12.75f, 8.75f,  12.75f, 12.75f};
// The share of a rating lost at fatigue 1.0, by the same groups as the table above; it serves
// ScaleRatingsForFatigue, while the points above serve LowerRatingsForFatigue.
constexpr std::array<float, 13> kRatingScale = {0.01f, 0.1f,  0.08f, 0.04f, 0.05f, 0.06f, 0.07f,
                                                0.08f, 0.09f, 0.1f,  0.11f, 0.12f, 0.013f};
constexpr float kInPossessionReduction = 0.05f;

// Starts null, so lookups and recovery test it before use and treat null as no fatigue at all.
FatigueState* fatigue = nullptr;

// Maps a position code to its column in the two rating tables. Codes of 21 and up,
// kUnknownPosition among them, share the last column, so a bad position cannot index past the
// tables.
size_t PositionGroup(uint8_t position)
{
    constexpr std::array<size_t, 21> kGroups = {0, 1, 10, 2, 3, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 11, 11, 8, 9};
    return position < kGroups.size() ? kGroups[position] : 12;
}

// The reduction is taken from the table value itself, not as a percentage: a loss of 8.75 becomes
// 8.70, a scale of 0.08 becomes 0.03.
float TableValue(const std::array<float, 13>& table, const FieldPlayer& player)
{
    float value = table[PositionGroup(player.playingPosition)];
    if (ScrimOffenseSideFlag())
        value -= kInPossessionReduction;
    return value;
}

bool OptionOn()
{
    return fatigue != nullptr && fatigue->option != 0;
}

bool IsOffensivePosition(uint8_t position)
{
    return position <= 9;
}

bool IsDefensivePosition(uint8_t position)
{
    return position >= 10 && position <= 18;
}

// Extra weight for short quarters, so that fewer plays still tire and rest players noticeably. A
// 900-second quarter gives 0, a 300-second one (1 - 1/3) / 3 = 0.22, and the value nears 1/3 as
// the length goes to zero.
float QuarterShare()
{
    const auto seconds = static_cast<float>(ClockTimerLength(ClockTimer::GameClock));
    return (1.0f - seconds / kFullQuarterSeconds) / 3.0f;
}

// Does two jobs for the state block: with a second block it returns 1 for different and 0 for
// equal, without one it returns a checksum. Both cover the header and the loaded records, leaving
// out the unused tail of the array.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto* state = static_cast<const FatigueState*>(data);
    const size_t bytes =
        offsetof(FatigueState, records) + std::min<size_t>(state->count, kFatigueRecordCount) * sizeof(FatigueRecord);
    if (other != nullptr)
        return std::memcmp(data, other, bytes) != 0 ? 1u : 0u;
    return core::Crc32(std::span{static_cast<const std::byte*>(data), bytes});
}

// The mark changes only while the side's substitution setting is on; otherwise it stays as it was.
// Quarterbacks are never marked.
void MarkTired(FatigueRecord& record)
{
    if (record.position == static_cast<uint8_t>(PositionCode::QB))
        return;
    const int32_t side = record.side;
    const bool substitutes = SideSettingGet(side, kSubstitutionSetting) != 0;
    if (PctlSideController(side) != kNoSideController && !substitutes)
        return;
    // The settings count down from 100, so a higher setting means an earlier mark. With 30 and 60
    // a player is marked at fatigue 0.7 and cleared at 0.4; in between he keeps his state, which
    // stops him from flickering between the two.
    const float tired = (100.0f - static_cast<float>(SideSettingGet(side, kTiredSetting))) / 100.0f;
    const float rested = (100.0f - static_cast<float>(SideSettingGet(side, kRestedSetting))) / 100.0f;
    const bool flagged = (record.flags & kFatigueFlagTired) != 0;
    // Clearing does not ask for the fatigue option, so marks set earlier can still go away after
    // it is switched off.
    if (substitutes && flagged && record.fatigue <= rested)
        record.flags &= static_cast<uint8_t>(~kFatigueFlagTired);
    else if (OptionOn() && substitutes && !flagged && record.fatigue >= tired)
        record.flags |= kFatigueFlagTired;
}

}  // namespace

void FatigueRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, fatigue, kFatigueTag);
    if (block == nullptr)
        return;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    // The option and the records are written into the block before it is committed.
    auto& fresh = *static_cast<FatigueState*>(core::StateBlockData(*block));
    fresh.option = static_cast<uint8_t>(OptgGet(kOptionFatigue));
    LoadFatigueRecords(fresh);
    core::CommitStateBlock(*block);
}

void LoadFatigueRecords(FatigueState& state)
{
    state.count = 0;
    state.records = {};
    int16_t playerId = 0;
    int32_t team = 0;
    int32_t position = 0;
    // The order by PGID is what makes the binary search in FatigueRecordOf valid; keep it if the
    // query changes.
    tdb::DbScan players("select PGID into ?, TGID into ?, PPOS into ? from PLGA order by PGID"_q, &playerId, &team,
                        &position);
    const int32_t firstTeam = TeamDbTeamId0();
    // The count is tested before the next row is fetched, so rows beyond the array's 110 places
    // are left out. Those players have no record and read as fresh.
    while (state.count < kFatigueRecordCount && players.Next()) {
        FatigueRecord& record = state.records[state.count++];
        record.playerId = playerId;
        record.side = team != firstTeam ? 1 : 0;
        // Full endurance means recovery is not slowed until the first exertion event stores the
        // player's real stamina.
        record.endurance = kFreshEndurance;
        record.flags = 0;
        record.position = position >= 0 && position <= 255 ? static_cast<uint8_t>(position) : kUnknownPosition;
    }
}

void FatigueReloadOption()
{
    if (fatigue != nullptr)
        fatigue->option = static_cast<uint8_t>(OptgGet(kOptionFatigue));
}

FatigueState* GetFatigueState()
{
    return fatigue;
}

// Gives a pointer into the shared block, so changes through it are live. Null is a normal answer:
// no state yet, practice drill 8, or a player who was not loaded.
FatigueRecord* FatigueRecordOf(int32_t playerId)
{
    if (fatigue == nullptr || pending::ActivePracticeDrillId() == 8)
        return nullptr;
    const auto begin = fatigue->records.begin();
    const auto end = begin + std::min<size_t>(fatigue->count, kFatigueRecordCount);
    const auto found = std::lower_bound(begin, end, playerId,
                                        [](const FatigueRecord& record, int32_t id) { return record.playerId < id; });
    return found != end && found->playerId == playerId ? &*found : nullptr;
}

float FatigueOf(int32_t playerId)
{
    const FatigueRecord* record = FatigueRecordOf(playerId);
    return record != nullptr ? record->fatigue : 0.0f;
}

// Unlike PlayerIsWinded, this also needs the side's substitution setting, so a mark left from
// before the setting was turned off does not count here.
bool IsFlaggedTired(int32_t playerId)
{
    const FatigueRecord* record = FatigueRecordOf(playerId);
    return record != nullptr && SideSettingGet(record->side, kSubstitutionSetting) != 0 &&
           (record->flags & kFatigueFlagTired) != 0;
}

bool PlayerIsWinded(const FieldPlayer& player)
{
    const FatigueRecord* record = FatigueRecordOf(player.playerId);
    return record != nullptr && (record->flags & kFatigueFlagTired) != 0;
}

std::optional<int32_t> PlayerMatchCondition(int32_t)
{
    if (!franchise::IsInGameRunning())
        return std::nullopt;
    return 0;
}

bool IsPlayerOnField(int32_t playerId)
{
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player != nullptr && player->playerId == playerId)
                return true;
        }
    }
    return false;
}

float FatigueEventAmount(FatigueEvent event, const FieldPlayer& player)
{
    const auto type = static_cast<size_t>(event);
    if (type >= kEventAmounts.size())
        return 0.0f;
    float amount = kEventAmounts[type];
    // Ticks cost something only during the play. Engaged players pay 1.25 times the base, a
    // controlled player pays nothing while nearly still and double at pace 1 or 2, and the rest
    // pay the base amount.
    if (event == FatigueEvent::Tick) {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay)
            return 0.0f;
        if (PlayerEngagementState(player) == EngagementState::Engaged) {
            amount *= 1.25f;
        } else if (player.controller != kNoController) {
            if (player.speed <= kMovingSpeed)
                return 0.0f;
            const uint8_t pace = RequestedStyle(player);
            if (pace == 1 || pace == 2)
                amount *= 2.0f;
        }
    }
    const uint8_t now = player.playingPosition;
    const uint8_t natural = player.rosterPosition;
    // Playing on the other side of the ball costs ten times as much. Codes 19 and 20 belong to
    // neither range, so they never trigger this.
    const bool outOfPlace = (IsOffensivePosition(now) && IsDefensivePosition(natural)) ||
                            (IsDefensivePosition(now) && IsOffensivePosition(natural));
    return outOfPlace ? amount * 10.0f : amount;
}

void AddPlayerFatigue(FieldPlayer& player, FatigueEvent event)
{
    if (event == FatigueEvent::ImpactLight || event == FatigueEvent::ImpactHeavy)
        return;
    if (player.kind != EntityKind::Player || pending::PracticeDrillActive() || IsBallNotLive())
        return;
    FatigueRecord* record = FatigueRecordOf(player.playerId);
    if (record == nullptr)
        return;
    // Stored first because the next line computes from it, and RecoverRecord uses the same value
    // later.
    record->endurance = static_cast<uint16_t>(player.RatingOf(Rating::Stamina));
    // Low stamina adds up to half again. A tackle of 0.025 at stamina 51 has c = 0.4 and costs
    // 0.035; a 300-second quarter lifts that to about 0.043 before the skill scaling.
    const float c = (1.0f - static_cast<float>(record->endurance) / 255.0f) * 0.5f;
    const float e = QuarterShare();
    float f = FatigueEventAmount(event, player);
    f = f + f * c;
    const float g = SkillScaleOpponentCpu(player.team, f + f * e);
    // The total has no cap, unlike the fatigue next to it; RecoverRecord reads it to limit how
    // well a heavily used player recovers.
    record->total += g;
    record->fatigue = std::min(1.0f, record->fatigue + g);
    const float s = std::min(1.0f, 3.0f * g);
    LowerRatingsForFatigue(player, s);
    record->exertion = std::min(1.0f, record->exertion + s);
    // A throw has a base amount of 0, so strain is its whole effect.
    if (event == FatigueEvent::Throw)
        record->strain = FatigueStrainBump(player, event);
}

void LowerRatingsForFatigue(FieldPlayer& player, float share)
{
    if (!OptionOn())
        return;
    // The loss is cut to whole points, so small shares take nothing: 8.75 points at a share of 0.1
    // is 0, at 0.13 it is 1. Ratings stop at 1.
    const auto loss = static_cast<int32_t>(TableValue(kRatingLoss, player) * share);
    for (const Rating rating : kTiringRatings) {
        int16_t& value = player.ratings[static_cast<size_t>(rating)];
        value = loss < value ? static_cast<int16_t>(value - loss) : int16_t{1};
    }
}

void ScaleRatingsForFatigue(FieldPlayer& player, const FatigueRecord& record)
{
    const float k = 1.0f - TableValue(kRatingScale, player) * record.fatigue;
    for (const Rating rating : kTiringRatings) {
        int16_t& value = player.ratings[static_cast<size_t>(rating)];
        value = static_cast<int16_t>(std::max(1, static_cast<int32_t>(k * static_cast<float>(value))));
    }
}

// Returns the new strain, not an increase. With the option off or a skill level outside 1 to 3 the
// result is 0, which wipes the strain the caller had stored.
float FatigueStrainBump(const FieldPlayer& player, FatigueEvent event)
{
    (void)event;
    const FatigueRecord* record = FatigueRecordOf(player.playerId);
    const float strain = record != nullptr ? record->strain : 0.0f;
    const int32_t level = SkillLevelOfCpuSide(player.team);
    if (OptionOn() && level >= 1 && level <= 3)
        return std::min(1.0f, strain + 0.1f);
    return 0.0f;
}

void RecoverRecord(FatigueRecord& record, float share)
{
    // Low endurance slows recovery by up to half: a share of 0.2 at endurance 51 leaves 0.12.
    float d = share - share * ((1.0f - static_cast<float>(record.endurance) / 255.0f) * 0.5f);
    float floor = 0.0f;
    // Past a total of 1.2 each further 0.2 cuts recovery and raises the level below which fatigue
    // cannot fall. A total of 1.9 gives n = 3, a cut of 0.065 and a floor of 0.04. Exertion has no
    // such floor.
    if (record.total > 1.2f) {
        const auto n = static_cast<float>(static_cast<int32_t>((record.total - 1.2f) * 5.0f));
        d = std::max(0.0f, d - std::min(0.5f, n * 0.005f + 0.05f));
        floor = std::min(0.5f, n * 0.01f + 0.01f);
    }
    record.fatigue = std::max(record.fatigue - record.fatigue * d, floor);
    record.exertion = record.exertion - record.exertion * std::min(1.0f, 3.0f * d);
    for (float* value : {&record.fatigue, &record.exertion}) {
        if (*value > 0.0f && *value < kFloatFloor)
            *value = kFloatFloor;
    }
}

void FatigueRecoverAll(FatigueRecovery kind)
{
    const auto row = static_cast<size_t>(kind);
    if (fatigue == nullptr || row >= kRecovery.size())
        return;
    const float a = kRecovery[row][0];
    // Short quarters rest players more too: half time's 0.75 becomes about 0.92 with 300-second
    // quarters. The cap keeps recovery from going past zero.
    const float share = std::min(1.0f, a + a * QuarterShare());
    const size_t count = std::min<size_t>(fatigue->count, kFatigueRecordCount);
    for (size_t i = 0; i < count; ++i) {
        FatigueRecord& record = fatigue->records[i];
        // While the ball is in play, those on the field do not rest, but their mark below is still
        // refreshed.
        if (!(kind == FatigueRecovery::BallInPlay && IsPlayerOnField(record.playerId))) {
            RecoverRecord(record, share);
            record.strain = std::clamp(record.strain - kRecovery[row][1], 0.0f, 1.0f);
        }
        MarkTired(record);
    }
}

}  // namespace match
