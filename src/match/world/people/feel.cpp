/*
 * Works out one situation for a finished play and gives the players and staff characters it finds
 * the mood of the first table row that fits. FeelInit reads the item and FeelTableParse fills the
 * single shared table; until that succeeds, FeelUpdate does nothing. FeelUpdate builds the
 * situation once with FeelSituationOf, then GiveMood completes a copy for each person and looks it
 * up. The situation is drawn from the scrimmage, clock, penalty, injury and replay state as well
 * as the result, so the update has to run while these still describe the ended play.
 */
#include "match/world/people/feel.h"

#include "franchise/data/game_state.h"
#include "match/assign/crew/scene_events.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/play_result.h"
#include "match/world/match_services.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace match {
namespace {

constexpr size_t kHeaderWords = 3;
// Sizes the fixed key array of FeelRow. FeelTableParse refuses a wider row before it copies one,
// so the array cannot be overrun.
constexpr uint32_t kMostKeys = 64;

/// The replay events whose person took part in the play: the snap, the hand-off, the pass, the catch, the run, the
/// ball gained, the punt downed and the kick-off gained.
constexpr std::array<int32_t, 8> kInThePlayEvents = {2, 4, 5, 6, 7, 8, 11, 13};
constexpr int32_t kLooseBallEvent = 16;
constexpr int32_t kKickBlockedEvent = 34;
constexpr int32_t kInterceptionFlag = 20;
constexpr int32_t kFumbleFlag = 21;
constexpr uint8_t kPenaltyPending = 1u << 0;
constexpr uint8_t kPenaltySecond = 1u << 1;
constexpr int32_t kHurtFlag = 1 << 6;
constexpr int32_t kFourthDown = 4;
constexpr int32_t kFifthDown = 5;
/// A kick's result is judged by how far it leaves the receivers from their goal line.
constexpr float kKickBandShift = 30.0f;

struct FeelRow {
    // The first FeelState::keys entries come from the item; the rest stay 0 and are not compared.
    std::array<uint16_t, kMostKeys> keys{};
    int32_t mood = 0;
};

// The width of the stored rows is kept because it may exceed a situation's nine keys. The loaded
// flag tells a valid table without rows from no table at all.
struct FeelState {
    std::vector<FeelRow> rows;
    uint32_t keys = 0;
    bool loaded = false;
};
FeelState feel;

// Copies the bytes instead of casting the pointer, since the offset need not be aligned. There is
// no bounds check here: FeelTableParse measures the item before it reads.
uint32_t Word(std::span<const std::byte> item, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, item.data() + at, sizeof(value));
    return value;
}

int16_t Short(std::span<const std::byte> item, size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, item.data() + at, sizeof(value));
    return value;
}

// Without a recorder the answer is no, so OrdinaryEnding then goes on to its next tests.
bool ReplayHas(int32_t id)
{
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    return recorder != nullptr &&
           std::ranges::any_of(recorder->events, [id](const ReplayEvent& event) { return event.id == id; });
}

// An event counts when its data equals the person's handle and its id is in the list; the same
// handle under another id does not make him part of the play.
bool NamedInThePlay(const FieldEntity& person)
{
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    if (recorder == nullptr)
        return false;
    const uint32_t handle = person.Handle();
    return std::ranges::any_of(recorder->events, [handle](const ReplayEvent& event) {
        return event.data == handle && std::ranges::find(kInThePlayEvents, event.id) != kInThePlayEvents.end();
    });
}

// Relies on the yards bands being numbered like the first four situation codes, 0 to 3.
// Renumbering either side would change moods without an error.
FeelSituationCode Code(int32_t value)
{
    return static_cast<FeelSituationCode>(value);
}

/// The situation of a play that ended without a score, a try or an injury.
FeelSituationCode OrdinaryEnding(const PlayResult& result, bool defenseHasBall, int32_t& side)
{
    // The order of these tests decides the ending, since the first that holds wins: a loose ball
    // in the replay hides a blocked kick, a penalty and the yards.
    if (ReplayHas(kLooseBallEvent))
        return FeelSituationCode::Routine;
    if (ReplayHas(kKickBlockedEvent) && !defenseHasBall)
        return FeelSituationCode::KickBlocked;
    if ((ScrimFlag(kInterceptionFlag) || ScrimFlag(kFumbleFlag)) && !defenseHasBall)
        return FeelSituationCode::Routine;
    // Both bits have to be set: flags of 3 give Penalty, while 1 or 2 alone falls through to the
    // next test.
    if ((PenaltyFlags() & kPenaltyPending) != 0 && (PenaltyFlags() & kPenaltySecond) != 0)
        return FeelSituationCode::Penalty;  // seen from the snap offense, whichever side the foul helps
    if ((result.flags & kHurtFlag) != 0)
        return FeelSituationCode::Hurt;
    if (defenseHasBall) {
        // A fourth or fifth down that ends with the ball on the other side is a Loss however many
        // yards were gained, so it is tested before the yards are banded.
        const int32_t down = ScrimPreviousDown();
        if (down == kFourthDown || down == kFifthDown)
            return FeelSituationCode::Loss;
        if ((result.flags & kResultLineToGainReached) != 0)
            return FeelSituationCode::LongGain;
        return Code(YardsBand(result.yardsGained));
    }
    switch (CurrentPlayKind()) {
    case PlayKind::KickOff:
    case PlayKind::KickBehind:
    case PlayKind::SafetyFreeKick:
    case PlayKind::OnsideKick:
        // Kicks and punts are seen from the side that ended up with the ball, not from the snap
        // offense.
        side = result.possessionSide;
        // A spotY of -10 is judged as 20 yards, one of -30 as 0.
        return Code(YardsBand(result.spotY + kKickBandShift));
    case PlayKind::Punt:
        side = result.possessionSide;
        return Code(YardsBand(result.yardsGained));
    default:
        return FeelSituationCode::Routine;
    }
}

// Takes the situation by value, so the class and side filled in for one person do not carry over
// to the next.
void GiveMood(FieldEntity& person, FeelSituation situation, FeelPersonClass personClass)
{
    situation[static_cast<size_t>(FeelKey::PersonClass)] = static_cast<int32_t>(personClass);
    // Compares with the Side key, which FeelSituationOf must have set already.
    situation[static_cast<size_t>(FeelKey::OtherSide)] =
        person.team != situation[static_cast<size_t>(FeelKey::Side)] ? 1 : 0;
    // The mood is stored in one byte, so the table's values need to lie between 0 and 255.
    if (const std::optional<int32_t> mood = DecisionTableLookup(situation))
        person.mood = static_cast<uint8_t>(*mood);
}

}  // namespace

// Drops the old table first, so a refused item leaves none loaded rather than the previous one.
bool FeelTableParse(std::span<const std::byte> item, std::string& error)
{
    FeelShutdown();
    if (item.size() < kHeaderWords * sizeof(uint32_t)) {
        error = "the feel table is shorter than its header";
        return false;
    }
    const uint32_t offset = Word(item, 0);
    const uint32_t count = Word(item, 4);
    const uint32_t keys = Word(item, 8);
    if (keys < kFeelKeys || keys > kMostKeys) {
        error = "the feel table's rows have " + std::to_string(keys) + " keys, not " + std::to_string(kFeelKeys) +
                " to " + std::to_string(kMostKeys);
        return false;
    }
    // With 9 keys a row takes (9 + 1) * 2 = 20 bytes, the last two being the mood.
    const uint64_t rowBytes = (uint64_t{keys} + 1) * sizeof(int16_t);
    // The offset is tested first so that the subtraction cannot wrap. The product is taken in 64
    // bits, where a 32-bit count times at most 130 bytes cannot overflow.
    if (offset > item.size() || uint64_t{count} * rowBytes > item.size() - offset) {
        error = "the feel table's " + std::to_string(count) + " rows reach past its end";
        return false;
    }
    feel.rows.resize(count);
    for (uint32_t r = 0; r < count; ++r) {
        const size_t at = offset + static_cast<size_t>(r * rowBytes);
        FeelRow& row = feel.rows[r];
        for (size_t k = 0; k < keys; ++k)
            row.keys[k] = static_cast<uint16_t>(Short(item, at + k * sizeof(int16_t)));
        row.mood = Short(item, at + keys * sizeof(int16_t));
    }
    feel.keys = keys;
    feel.loaded = true;
    return true;
}

bool FeelInit(core::ResFileT* dataFile, std::string& error)
{
    FeelShutdown();
    if (dataFile == nullptr)
        return true;
    if (kFeelTableItem >= core::ResItemCount(dataFile) || core::ResGetItemSize(dataFile, kFeelTableItem) == 0) {
        error = "the animation data file has no feel table (item " + std::to_string(kFeelTableItem) + ")";
        return false;
    }
    const std::vector<std::byte> item = core::ResReadItemCopy(dataFile, kFeelTableItem);
    return FeelTableParse(item, error);
}

void FeelShutdown()
{
    feel = {};
}

bool FeelTableLoaded()
{
    return feel.loaded;
}

// Row order is priority: a row with broad conditions must stand after the special ones it would
// otherwise hide.
std::optional<int32_t> DecisionTableLookup(const FeelSituation& situation)
{
    for (const FeelRow& row : feel.rows) {
        bool holds = true;
        // Keys past a situation's own compare with 0, so a longer row still reads a shorter record.
        for (size_t k = 0; k < feel.keys && holds; ++k)
            holds = SceneConditionHolds(row.keys[k], k < kFeelKeys ? situation[k] : 0);
        if (holds)
            return row.mood;
    }
    return std::nullopt;
}

FeelSituation FeelSituationOf(const PlayResult& result)
{
    // Starting from zeros leaves Spare at 0, and PersonClass and OtherSide open for GiveMood.
    FeelSituation situation{};
    const int32_t offense = ScrimSnapOffenseSide();
    const int32_t defense = ScrimSnapDefenseSide();
    situation[static_cast<size_t>(FeelKey::Quarter)] = ClockQuarter();
    situation[static_cast<size_t>(FeelKey::PreviousDown)] = ScrimPreviousDown();
    situation[static_cast<size_t>(FeelKey::ClockSeconds)] = ClockTimerCount(ClockTimer::GameClock);
    situation[static_cast<size_t>(FeelKey::ScoreDifference)] = ScrimScore(offense) - ScrimScore(defense);
    const bool defenseHasBall = result.possessionSide == defense;
    int32_t side = offense;
    // Hurt stands unless the play had no injuries, so even a touchdown counts as Hurt when
    // somebody was injured in it.
    FeelSituationCode code = FeelSituationCode::Hurt;
    if (InjuriesThisPlay() == 0) {
        switch (static_cast<PlayResultType>(result.resultType)) {
        case PlayResultType::Try1:
            code = FeelSituationCode::TryOne;
            break;
        case PlayResultType::Try2:
            code = FeelSituationCode::TryTwo;
            break;
        case PlayResultType::Event15:
            code = FeelSituationCode::FieldGoal;
            break;
        case PlayResultType::Touchdown:
            code = defenseHasBall ? FeelSituationCode::DefensiveTouchdown : FeelSituationCode::Touchdown;
            break;
        case PlayResultType::Safety:
            code = FeelSituationCode::Safety;
            break;
        default:
            // Only this path can change the side; scores, tries and injuries are seen from the
            // snap offense.
            code = OrdinaryEnding(result, defenseHasBall, side);
            break;
        }
    }
    situation[static_cast<size_t>(FeelKey::Situation)] = static_cast<int32_t>(code);
    situation[static_cast<size_t>(FeelKey::Side)] = side;
    return situation;
}

void FeelUpdate(const PlayResult& result)
{
    if (franchise::IsOnlineMatchMode() || !feel.loaded)
        return;
    const FeelSituation situation = FeelSituationOf(result);
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (FieldPlayer* player = PlayerRecordAt(side, i))
                GiveMood(*player, situation,
                         NamedInThePlay(*player) ? FeelPersonClass::InThePlay : FeelPersonClass::Other);
    if (const StaffRoster* roster = GetStaffRoster())
        for (int32_t i = 0; i < roster->Total(); ++i)
            if (StaffCharacter* character = roster->MemberAt(i).first)
                GiveMood(character->Entity(), situation, FeelPersonClass::Staff);
}

int32_t FeelOf(const FieldEntity& person)
{
    return person.mood;
}

void FeelClear(FieldEntity& person)
{
    person.mood = 0;
}

}  // namespace match
