/*
 * Supplies the numbers and yes-or-no tests that a tackle is built from, and lists for steering
 * walkers round people along the sidelines. The strength, momentum and angle functions adjust a
 * value handed to them, while the gates decide from script opcodes, flags and reach whether two
 * players may meet. Contact pushes and momentum samples live in each player's tackle record, where
 * ContactForceOk stores a push and PushRecordDecay wears it down call by call. The sideline lists
 * share one file-wide state and need an order: reset, add, sort, and only then
 * SideAvoidFindBlocker, which counts on entries sorted by y.
 */
#include "match/world/contact/tackle_measures.h"
#include "match/engine/players/player_flags.h"

#include "core/math/angle.h"
#include "match/assign/contact/loose_balls.h"
#include "match/assign/contact/tackles.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/replay/replay_recorder.h"

#include "pending/match.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;

constexpr uint32_t kTackleableFlag = 1u << 20;
constexpr int32_t kSamples = 6;
constexpr int32_t kPushTicks = 12;
constexpr float kPushStep = 0.083333336f;
constexpr float kTackleReach = 16.0f;  // 4 yards, squared
constexpr float kOuterStrip = 24.866667f;
constexpr float kPushOutDepth = 46.0f;
// With a full turn of 0x1000000 these are 75 and 105 degrees, 15 to either side of straight along
// the y axis.
constexpr Angle kDownfieldLow = 0x355555;
constexpr Angle kDownfieldHigh = 0x4AAAAA;
constexpr int32_t kLateSeconds = 180;
constexpr float kSideline = 26.666666f;
constexpr int32_t kAnimTypeFall = 5;
constexpr int32_t kAnimTypeDive = 10;

struct SidelineEntry {
    uint32_t person = 0;  ///< entity handle
    int16_t valueA = 0;
    int16_t valueB = 0;
    float y = 0;
};

struct MeasuresState {
    std::array<std::array<SidelineEntry, kSidelineListCapacity>, kSidelineListCount> lists{};
    std::array<int32_t, kSidelineListCount> counts{};
};
MeasuresState measures;

int32_t RatingValue(const FieldPlayer& player, Rating rating)
{
    return player.RatingOf(rating);
}

/// The record lives in the player's own entry, so that a snapshot of the match brings it back and every match
/// starts without the pushes of the one before.
TackleRecord* TackleRecordOf(FieldEntity& person)
{
    FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? &player->tackle : nullptr;
}

uint8_t HeadOpcode(const FieldEntity& person)
{
    const AssignmentCommand* script = person.Script();
    return script == nullptr ? 0 : static_cast<uint8_t>(script[0].Opcode() & kAssignOpcodeMask);
}

/// Whether the catch move that the player's head command plays is one of the falling or diving kinds, which take
/// him off his feet; read only while the head is the catch move, whose first two bytes name the move.
bool FallingOrDiving(const FieldPlayer& player)
{
    int32_t ballIndex = 0;
    CatchMoveRef move = kNoCatchMove;
    DecodeAnimOperand(player.script[0].bytes[1], player.script[0].bytes[2], ballIndex, move);
    const int32_t type = AnimTypeOf(move);
    return type == kAnimTypeFall || type == kAnimTypeDive;
}

int32_t SampleAverage(const TackleRecord& record)
{
    if (record.sampleCount == 0)
        return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < record.sampleCount; ++i)
        sum += record.samples[static_cast<size_t>(i)];
    return sum / record.sampleCount;
}

// A ring of six: sampleIndex is the slot to write next, so the seventh sample replaces the first.
void PushSample(TackleRecord& record, int32_t momentum)
{
    record.samples[record.sampleIndex] = static_cast<int16_t>(momentum & 0xFF);
    record.sampleIndex = static_cast<uint8_t>((record.sampleIndex + 1) % kSamples);
    record.sampleCount = static_cast<uint8_t>(std::min<int32_t>(record.sampleCount + 1, kSamples));
}

int32_t ListOf(const FieldEntity& walker)
{
    return walker.position.x < 0 ? 0 : 1;
}

}  // namespace

// Weights and ratings count in sixteenths, and strength only half of that. With a at 10, a tackler
// of weight 240, strength 200 and tackle 180 adds 15 + 6 + 11; a carrier of weight 208, break
// tackle 160 and strength 176 takes off 13 + 10 + 5, which leaves 14.
int32_t TackleStrengthDiff(const FieldPlayer& tackler, const FieldPlayer& carrier, int32_t a)
{
    const int32_t tacklerWeight = static_cast<int32_t>(tackler.weight) >> 4;
    const int32_t carrierWeight = static_cast<int32_t>(carrier.weight) >> 4;
    return a + tacklerWeight + ((RatingValue(tackler, Rating::Strength) >> 4) >> 1) +
           (RatingValue(tackler, Rating::Tackle) >> 4) - carrierWeight -
           (RatingValue(carrier, Rating::BreakTackle) >> 4) - ((RatingValue(carrier, Rating::Strength) >> 4) >> 1);
}

// The clamps keep the share of a between about 0.57, at strength 100 and weight 170, and 0.85, at
// strength 200 and weight 240.
int32_t StrengthWeightFactor(const FieldPlayer& player, float a)
{
    const float strength = std::clamp(static_cast<float>(RatingValue(player, Rating::Strength)), 100.0f, 200.0f);
    const float weight = std::clamp(player.weight, 170.0f, 240.0f);
    return static_cast<int32_t>(((strength * 0.005f + weight * 0.004166667f) * 0.5f * 0.7f + 0.15f) * a);
}

// The tackler's rating counts half and is then raised to at least 100. A carrier of 200 against
// 100 gives 100 * 0.00125 = 0.125, so 12; a lead of 80 or less gives the floor of 10.
int32_t CarrierStanceStrength(const FieldPlayer& carrier, const FieldPlayer& tackler)
{
    const float own = std::clamp(static_cast<float>(RatingValue(carrier, Rating::Strength)), 100.0f, 200.0f);
    const float other = std::clamp(static_cast<float>(RatingValue(tackler, Rating::Strength) / 2), 100.0f, 200.0f);
    return static_cast<int32_t>(std::max((own - other) * 0.00125f, 0.1f) * 100);
}

// The order of the arguments sets the sign: the second's momentum adds and the first's takes away.
// Each call for two players stores a sample in both records, so calling it more often shortens the
// time the average covers.
int32_t MomentumDiff(FieldEntity& first, FieldEntity& second, int32_t a)
{
    const float firstMomentum = first.speed * first.motion.weight;
    const float secondMomentum = second.speed * second.motion.weight;
    TackleRecord* firstRecord = TackleRecordOf(first);
    TackleRecord* secondRecord = TackleRecordOf(second);
    if (firstRecord == nullptr || secondRecord == nullptr)
        return a + static_cast<int32_t>(secondMomentum) - static_cast<int32_t>(firstMomentum);
    PushSample(*firstRecord, static_cast<int32_t>(firstMomentum));
    PushSample(*secondRecord, static_cast<int32_t>(secondMomentum));
    return a + SampleAverage(*secondRecord) - SampleAverage(*firstRecord);
}

// d1 is how far the tackler's heading misses the carrier, d2 how far the two headings differ.
// Against a moving carrier, a strength of 80 with d1 at 0 first becomes 90; running the same way
// as the carrier it grows to 135 and then 168, while head-on it gains only a sixteenth and ends at
// 95.
int32_t TackleAngleFactor(int32_t s, const CarrierSpot& carrier, core::Vec2T tacklerSpot, const TackleContact* contact,
                          int32_t tacklerHeading)
{
    if (carrier.speed < kStandingCarrierSpeed)
        s += s / 2;
    const Angle toCarrier = core::AngleAtan2(carrier.position.y - tacklerSpot.y, carrier.position.x - tacklerSpot.x);
    const Angle d1 = core::AngleDistance(tacklerHeading, toCarrier);
    const Angle d2 = core::AngleDistance(tacklerHeading, carrier.heading);
    const bool validContact = contact != nullptr && contact->valid != 0;
    if (d1 < 0x355555) {
        int32_t v = s + static_cast<int32_t>(core::AngleCos(d1) * static_cast<float>(s / 8));
        // These limits are 135 and 20 degrees. Returning here leaves out the halving for hand
        // contacts below.
        if (d2 > 0x600000 && d1 < 0xE38E3)
            return v + v / 16;
        if (d2 < 0x238E38 && d1 < 0x18E38E) {
            v += v / 2;
            if (d2 < 0xE38E3)
                v += v / 4;
        }
        const bool handContact =
            validContact && (contact->kind == 2 || contact->kind == 4 || contact->kind == 9 || contact->kind == 10);
        return handContact ? v / 2 : v;
    }
    const int32_t v = s / 4;
    if (!validContact)
        return v;
    if (contact->kind != 0 && contact->kind != 5 && contact->kind != 7)
        return 0;
    // A strength of 80 with d1 at 90 degrees gives 20 * 0.707 = 14.1, cut to 14.
    return static_cast<int32_t>(core::AngleCos(d1 / 2) * static_cast<float>(s / 4));
}

// Empties the sideline lists only; the tackle records belong to the players and are cleared by
// PushRecordClear.
void TackleMeasuresReset()
{
    measures = {};
}

// An engagement rules out a tackle before all else. Then the head opcode picks the condition that
// counts, and opcodes without a case need only a player who is not down.
bool MayBeTackled(const FieldPlayer& player, int32_t roleKind)
{
    if (IsPlayerEngaged(&player))
        return false;
    const bool tackleable = (player.flags & kTackleableFlag) != 0;
    switch (HeadOpcode(player)) {
    case 10:
    case 11:
    case 32:
    case 36:
    case 73:
        return tackleable;
    case 16:
        return tackleable && TackleStageBelow2(const_cast<FieldPlayer&>(player));
    case 25:
    case 99:
        return roleKind != 7 && roleKind != 24;
    case 28:
        return !FallingOrDiving(player) && tackleable;
    case 57:
        return FieldingDone(const_cast<FieldPlayer&>(player));
    default:
        return (player.flags & kPlayerDown) == 0;
    }
}

bool MayTackle(const FieldPlayer& tackler, const FieldPlayer& carrier)
{
    switch (HeadOpcode(tackler)) {
    case 10:
        // A tackler already in his knock-down can still take the one man it names as target,
        // whatever the distance, since this returns before the reach test.
        return tackler.work.knockDown.target == carrier.Handle();
    case 17:
    case 28:
    case 36:
    case 51:
    case 88:
        return false;
    case 57:
        return FieldingDone(const_cast<FieldPlayer&>(tackler));
    case 92:
        return GetOffHold(const_cast<FieldPlayer&>(tackler)) != 0;
    default:
        break;
    }
    const float dx = carrier.position.x - tackler.position.x;
    const float dy = carrier.position.y - tackler.position.y;
    if (dx * dx + dy * dy > kTackleReach)
        return false;
    FieldPlayer* blocker = nullptr;
    // A blocked path stops the tackle only if a blocker is named and is still on his feet.
    if (IsPathClear(tackler, carrier, &blocker) || blocker == nullptr)
        return true;
    return (blocker->flags & kPlayerDown) != 0;
}

bool IsTackleAllowed(const FieldPlayer* carrier, const FieldPlayer& tackler)
{
    if (carrier == nullptr || ((carrier->flags | tackler.flags) & kPlayerDown) != 0 ||
        ScrimFlag(ScrimBit::PossessionEndsPlay) || CurrentPlayPhase() != PlayPhase::DuringPlay ||
        tackler.team != ScrimDefenseSide() || carrier == &tackler || carrier->kind != EntityKind::Player ||
        carrier->team == tackler.team)
        return false;
    switch (HeadOpcode(tackler)) {
    case 10:
    case 11:
    case 17:
    case 36:
        return false;
    case 28:
        return !FallingOrDiving(tackler) && (tackler.flags & kTackleableFlag) != 0;
    default:
        break;
    }
    const uint8_t carrierHead = HeadOpcode(*carrier);
    if (carrierHead != 28)
        return carrierHead != 96;
    return !FallingOrDiving(*carrier) && (carrier->flags & kTackleableFlag) != 0;
}

// Judges the two kinds and not the force. Kinds 6 and 8 count only with a second kind of 6 or 8,
// kinds 9 and 10 never count, and kinds without a case are accepted.
bool ContactRecordValid(const TackleContact& record)
{
    const uint8_t second = record.secondKind;
    // Looked up only for kinds 2 and 4 meeting 6 or 8, where an opponent already down spoils the
    // contact.
    const auto otherDown = [&] {
        const FieldEntity* other = EntityFromHandle(record.other);
        return other != nullptr && (other->flags & kPlayerDown) != 0;
    };
    switch (record.kind) {
    case 0:
        return second != 9 && second != 10;
    case 2:
    case 4:
        if ((second >= 1 && second <= 4) || second == 9 || second == 10)
            return false;
        return (second == 6 || second == 8) ? !otherDown() : true;
    case 6:
    case 8:
        return second == 6 || second == 8;
    case 9:
    case 10:
        return false;
    case 1:
    case 3:
    case 5:
    case 7:
        return second != 2 && second != 4 && second != 9 && second != 10;
    default:
        return true;
    }
}

// Tests and stores in one go: only a force above what is left of the last push passes, so a
// lasting contact of steady force is not counted again at once. After 1200 and two calls of
// PushRecordDecay 1000 is left, so 900 is refused and 1100 replaces it.
bool ContactForceOk(FieldPlayer& player, float force)
{
    TackleRecord* record = TackleRecordOf(player);
    if (record == nullptr || force <= record->pushValue)
        return false;
    record->pushValue = force;
    record->pushTicks = kPushTicks;
    record->pushStep = force * kPushStep;
    return true;
}

// Each call takes off a twelfth of the push and 2 of its 12 ticks. A push of 1200 stands at 600
// after six calls, with 0 ticks; the seventh clears the record.
void PushRecordDecay(FieldPlayer& player)
{
    TackleRecord* record = TackleRecordOf(player);
    if (record == nullptr || record->pushValue == 0)
        return;
    record->pushTicks -= 2;
    record->pushValue -= record->pushStep;
    // Resetting the whole record drops the momentum samples too, so the next average starts
    // afresh.
    if (record->pushTicks < 0)
        *record = TackleRecord{};
}

void PushRecordClear(FieldPlayer& player)
{
    if (TackleRecord* record = TackleRecordOf(player))
        *record = TackleRecord{};
}

// Unused slots stay at -1 in classes; cleared is filled with -1 and nothing else. The practice
// drill is looked at first, then the holder's place against the pocket, then the head opcodes.
void TackleClassChoice(std::array<int32_t, 3>& cleared, const FieldPlayer& carrier, std::array<int32_t, 3>& classes,
                       const FieldPlayer& tackler)
{
    cleared.fill(-1);
    classes.fill(-1);
    if (pending::PracticeDrillActive() && !pending::PracticeDrillTackleTest()) {
        classes[0] = 276;
        classes[1] = 276;
        return;
    }
    const bool eitherStanding = HeadOpcode(carrier) == 12 || HeadOpcode(tackler) == 12;
    if (!BallHolderInPocket(const_cast<FieldPlayer&>(carrier))) {
        if (!BallHolderLeftPocket(const_cast<FieldPlayer&>(carrier))) {
            if (HeadOpcode(carrier) == 73) {
                classes[0] = 272;
                return;
            }
            if (eitherStanding) {
                classes[0] = 269;
                classes[1] = 270;
                return;
            }
        }
        classes = {95, 96, 164};
        return;
    }
    classes[0] = eitherStanding ? 267 : 94;
    classes[1] = eitherStanding ? 270 : 93;
}

void TackleReplayEvents(int32_t tackleClass, const FieldPlayer& tackler, const FieldPlayer& carrier)
{
    ReplayRecorder* recorder = CurrentReplayRecorder();
    const auto record = [&](int32_t id, const FieldPlayer& player) {
        (void)RecordReplayEvent(recorder, id, &player, &player.position);
    };
    switch (tackleClass) {
    case 93:
        record(27, tackler);
        return;
    case 96:
        record(29, tackler);
        record(30, carrier);
        return;
    case 178:
        record(56, tackler);
        record(55, carrier);
        // Class 178 adds its own two events and then records the three of the classes below.
        [[fallthrough]];
    case 95:
    case 164:
    case 276:
        record(6, tackler);
        record(7, carrier);
        record(28, carrier);
        return;
    default:
        return;
    }
}

bool TrailingLate()
{
    const int32_t quarter = ClockQuarter();
    if (quarter != 2 && quarter != 4 && quarter != 5)
        return false;
    if (ClockTimerCount(ClockTimer::GameClock) > kLateSeconds)
        return false;
    return ScrimScore(ScrimOffenseSide()) < ScrimScore(ScrimDefenseSide());
}

bool SidelinePushOutTest(const FieldPlayer& tackler, const FieldPlayer& carrier)
{
    if (std::abs(carrier.position.x) < kOuterStrip || carrier.position.y > kPushOutDepth)
        return false;
    const Angle facing = carrier.heading & core::kAngleMask;
    if (facing <= kDownfieldLow || facing >= kDownfieldHigh)
        return false;
    // Outward is along +x where x is positive and along -x otherwise. With the carrier at x 25, a
    // tackler level with him at 23 pushes outward and passes; one at 26 would push him back in and
    // fails.
    const Angle outward = carrier.position.x >= 0 ? 0 : core::kHalfTurn;
    const Angle toCarrier =
        core::AngleAtan2(carrier.position.y - tackler.position.y, carrier.position.x - tackler.position.x);
    if (core::AngleDistance(toCarrier, outward) >= core::kQuarterTurn)
        return false;
    return !TrailingLate();
}

void SideAvoidReset()
{
    measures.counts = {};
}

bool SideAvoidAdd(FieldEntity& person, int16_t valueA, int16_t valueB, int32_t list)
{
    if (list < 0 || list >= kSidelineListCount)
        return false;
    int32_t& count = measures.counts[static_cast<size_t>(list)];
    // A full list refuses the person: the lists are sized for everyone along one sideline.
    if (count >= kSidelineListCapacity)
        return false;
    measures.lists[static_cast<size_t>(list)][static_cast<size_t>(count++)] = {person.Handle(), valueA, valueB,
                                                                               person.position.y};
    return true;
}

void SideAvoidSort()
{
    for (int32_t list = 0; list < kSidelineListCount; ++list) {
        auto& entries = measures.lists[static_cast<size_t>(list)];
        // People move after they are added, so y is read afresh; an entry whose handle no longer
        // resolves keeps its last y.
        for (SidelineEntry& entry : entries)
            if (const FieldEntity* person = EntityFromHandle(entry.person))
                entry.y = person->position.y;
        const auto count = static_cast<size_t>(measures.counts[static_cast<size_t>(list)]);
        std::stable_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count),
                         [](const SidelineEntry& a, const SidelineEntry& b) { return a.y < b.y; });
    }
}

FieldEntity* SideAvoidFindBlocker(const FieldEntity& walker, float* distance, int32_t angleLimit, float range,
                                  float width)
{
    FieldEntity* best = nullptr;
    float bestSq = range * range * 4 + 1;
    const auto scan = [&](int32_t list) {
        const auto& entries = measures.lists[static_cast<size_t>(list)];
        for (int32_t i = 0; i < measures.counts[static_cast<size_t>(list)]; ++i) {
            FieldEntity* other = EntityFromHandle(entries[static_cast<size_t>(i)].person);
            if (other == nullptr || other == &walker)
                continue;
            const float dy = other->position.y - walker.position.y;
            // The list is sorted by y, so nobody further on can be in range; one too far behind is
            // just skipped.
            if (dy > range)
                break;
            if (dy < -range)
                continue;
            const float dx = other->position.x - walker.position.x;
            // List 2 is judged by how near the person is to a sideline, the others by how near he
            // is to the walker in x.
            if (list == 2 ? std::abs(other->position.x) <= kSideline - range : std::abs(dx) > range)
                continue;
            const float sq = dx * dx + dy * dy;
            // Anyone within twice the width counts, whatever the direction. Further off he has to
            // lie within range, angle and lane: with width 1, range 6 and the walker heading along
            // y, someone 1.5 across and 5 ahead has 27.25 <= 36 and 1.5 < 2, and passes if
            // angleLimit is above about 17 degrees.
            bool passes = sq <= 4 * width * width;
            if (!passes && sq <= range * range) {
                const Angle toOther = core::AngleAtan2(dy, dx);
                const core::Vec2T ahead = core::Vec2FromAngle(walker.heading, 1);
                // The cross product with a unit vector gives the distance sideways from the
                // walker's line of heading.
                const float across = std::abs(dx * ahead.y - dy * ahead.x);
                passes = core::AngleDistance(toOther, walker.heading) < angleLimit && across < 2 * width;
            }
            if (passes && sq < bestSq) {
                bestSq = sq;
                best = other;
            }
        }
    };
    scan(ListOf(walker));
    if (walker.kind != EntityKind::Player && walker.kind != EntityKind::Referee)
        scan(2);
    // A distance of 0 also stands for nobody found, so the returned pointer has to be checked
    // first.
    if (distance != nullptr)
        *distance = best != nullptr ? std::sqrt(bestSq) : 0;
    return best;
}

void SideAvoidSteer(FieldEntity& walker, const FieldEntity& blocker)
{
    constexpr Angle kTurn = 466033;  // 10 degrees
    const Angle toWalker =
        core::AngleAtan2(walker.position.y - blocker.position.y, walker.position.x - blocker.position.x);
    const Angle r = (toWalker - walker.heading) & core::kAngleMask;
    // The step is added to the direction already requested, so repeated calls add up; the mask
    // wraps it within one turn, and 10 degrees off 5 gives 355.
    if (r < core::kQuarterTurn)
        walker.request.direction = (walker.request.direction + kTurn) & core::kAngleMask;
    else if (r > core::kQuarterTurn * 3)
        walker.request.direction = (walker.request.direction - kTurn) & core::kAngleMask;
}

int32_t SideAvoidCount(int32_t list)
{
    return list >= 0 && list < kSidelineListCount ? measures.counts[static_cast<size_t>(list)] : 0;
}

}  // namespace match
