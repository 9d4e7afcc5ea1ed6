/*
 * Holds two separate pieces of match state in one static object: a byte buffer of slider values,
 * and per-defender counters of the routes run against him. The slider operations turn a byte into
 * a signed term and scale their input by it. Route pairs gather during a play with the target and
 * the catch beside them, until RouteMemoryCommit folds them into the longer-lived counters and
 * empties the play's part. RouteRead then asks those counters whether a defender recognises a
 * route, and a recognition clears what he had learned of it.
 */
#include "match/setup/custom_ai.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/setup/game_options.h"

#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <memory>

namespace match {
namespace {

// Each side has fifteen consecutive options, 27 to 41 and 42 to 56, so a slider's option is its
// base plus the slider's index.
constexpr int32_t kHumanSliderOption = 27;
constexpr int32_t kComputerSliderOption = 42;
constexpr size_t kEnableByte = 30;
constexpr size_t kBufferBytes = 31;
constexpr int32_t kSliderMiddle = 50;
// Player keys run from 0 to 21, so 255 can mark a record that nobody has claimed.
constexpr uint8_t kNoKey = 255;
constexpr uint8_t kReadsRouteOpcode = 20;
constexpr int32_t kMaxRating = 255;
/// The in-game rating by which a defender recognises routes he has seen.
constexpr size_t kRecognitionRating = 17;

/// A defender and the receiver he faced, keyed side x 11 + index, with the receiver's route type (not a kind: the
/// commit counts it under each kind of the type).
struct RoutePair {
    uint8_t defender = 0;
    uint8_t receiver = 0;
    int32_t routeType = 0;
};

struct CustomAiState {
    std::unique_ptr<std::array<uint8_t, kBufferBytes>> sliders;
    std::array<RouteMemoryRecord, kRouteMemoryRecords> memory{};
    std::array<RoutePair, kRoutePairsPerPlay> pairs{};
    int32_t pairCount = 0;
    uint32_t target = 0;  ///< entity handle of the receiver thrown to
    // 0 for no throw, 1 for thrown to, 2 for caught; the commit uses 1 and 2 directly as the
    // counter's index.
    int32_t targetState = 0;
};
CustomAiState ai;

/// Thresholds (low, high) of the three counters (routes run, thrown to, caught) by the defender's tier.
using Thresholds = std::array<std::array<uint8_t, 2>, 3>;
// Reaching the high value is recognition for certain, while the low one only earns a random draw.
// In the first tier 5 or 6 routes run lead to a draw, and 7 need none.
constexpr std::array<Thresholds, 3> kTiers = {
    Thresholds{{{5, 7}, {2, 4}, {1, 2}}},
    Thresholds{{{6, 8}, {3, 5}, {2, 4}}},
    Thresholds{{{8, 10}, {4, 7}, {3, 5}}},
};

// Writes bytes 0 to 29 only, the human block first, so a refresh leaves the enable byte as
// CustomAiStart set it.
void CopySliders()
{
    if (!ai.sliders)
        return;
    for (int32_t i = 0; i < kSliderCount; ++i) {
        (*ai.sliders)[static_cast<size_t>(i)] = static_cast<uint8_t>(OptgGet(kHumanSliderOption + i) & 0xFF);
        (*ai.sliders)[static_cast<size_t>(kSliderCount + i)] =
            static_cast<uint8_t>(OptgGet(kComputerSliderOption + i) & 0xFF);
    }
}

/// The slider's term c = (s - 50) x 0.02; none when the sliders do not apply to the side.
std::optional<float> Term(int32_t side, Slider slider)
{
    const uint8_t* sliders = CustomAiSliders(side);
    // The null test must come first: a null pointer can mean that there is no buffer to read the
    // enable byte from.
    if (sliders == nullptr || (*ai.sliders)[kEnableByte] == 0)
        return std::nullopt;
    // A slider of 50 gives 0 and changes nothing, 100 gives 1 and 0 gives -1.
    return (static_cast<int32_t>(sliders[static_cast<size_t>(slider)]) - kSliderMiddle) * 0.02f;
}

uint8_t KeyOf(const FieldPlayer& player)
{
    return static_cast<uint8_t>(player.team * kPlayersPerSide + player.index);
}

/// A counter that stops at its top instead of wrapping back to 0.
void Raise(uint8_t& counter)
{
    if (counter < 0xFF)
        ++counter;
}

int32_t TierOf(const FieldPlayer& defender)
{
    // Integer division sets the edges: 230 of 255 scales to 90 and is tier 2, 229 scales to 89 and
    // is tier 1, and 178 scales to 69 and is tier 0.
    const int32_t scaled = defender.ratings[kRecognitionRating] * 100 / kMaxRating;
    return scaled >= 90 ? 2 : scaled >= 70 ? 1 : 0;
}

}  // namespace

bool CustomAiStart()
{
    ai.sliders = std::make_unique<std::array<uint8_t, kBufferBytes>>();
    // Needs the buffer made just above, as the copy does nothing without one.
    CopySliders();
    (*ai.sliders)[kEnableByte] = franchise::IsOnlineMatchMode() ? 0 : 1;
    return true;
}

void CustomAiStop()
{
    ai.sliders.reset();
}

void CustomAiRefresh()
{
    CopySliders();
}

// The pointer leads into the buffer and dies with CustomAiStop. The side's controller is asked for
// on each call, so a side that changes hands switches blocks at once. The enable byte is left to
// Term.
const uint8_t* CustomAiSliders(int32_t side)
{
    if (!ai.sliders || side < 0 || side > 1)
        return nullptr;
    const bool computer = PctlSideController(side) == kNoSideController;
    return ai.sliders->data() + (computer ? kSliderCount : 0);
}

void CustomAiBlocking(int32_t side, BlockingFactors& record)
{
    // A pass plan counts as run blocking too once the crossed-line flag is up.
    const bool runBlocking = !PlanCachePass() || ScrimFlag(ScrimBit::CrossedLine);
    const std::optional<float> c = Term(side, runBlocking ? Slider::RunBlocking : Slider::PassBlocking);
    if (!c)
        return;
    // The factors are multiplied, not set, so a second call on the same record compounds. A slider
    // of 100 turns 1, 1, 1 into 1.5, 1.5, 1.35.
    record.factors[0] *= *c * 0.5f + 1;
    record.factors[1] *= *c * 0.5f + 1;
    record.factors[2] *= *c * 0.35f + 1;
}

float CustomAiCatchUp(int32_t side, float x)
{
    const std::optional<float> c = Term(side, Slider::ReceiverCatching);
    return c ? x + x * *c * 0.75f : x;
}

float CustomAiCatchDown(int32_t side, float x)
{
    const std::optional<float> c = Term(side, Slider::ReceiverCatching);
    // The mirror of CustomAiCatchUp: at a slider of 70 the term is 0.4, so 40 becomes 28 here and
    // 52 there.
    return c ? x - x * *c * 0.75f : x;
}

float CustomAiInterception(int32_t side, float x)
{
    const std::optional<float> c = Term(side, Slider::Interceptions);
    return c ? x + x * *c * 0.55f : x;
}

int32_t CustomAiBreakBlock(int32_t side, int32_t n)
{
    const std::optional<float> c = Term(side, Slider::BreakBlocks);
    // The whole product is truncated here, while CustomAiAdjust truncates only the change. At a
    // slider of 25, 9 becomes 5 here (5.85) and 8 there (9 - 1).
    return c ? static_cast<int32_t>((*c * 0.7f + 1) * static_cast<float>(n)) : n;
}

int32_t CustomAiAdjust(int32_t side, int32_t n)
{
    const std::optional<float> c = Term(side, Slider::Tackling);
    return c ? n + static_cast<int32_t>(*c * 0.4f * static_cast<float>(n)) : n;
}

int32_t CustomAiKnockdown(int32_t side, int32_t n)
{
    const std::optional<float> c = Term(side, Slider::Knockdowns);
    // The clamp belongs to the scaled case only; without a term n passes through even when it lies
    // outside 0 to 100.
    return c ? std::clamp(n + static_cast<int32_t>(*c * 0.75f * static_cast<float>(n)), 0, 100) : n;
}

float CustomAiKickAccuracy(int32_t side, int32_t kind, float x)
{
    const Slider slider = kind == 2 ? Slider::FieldGoalAccuracy : Slider::PuntAccuracy;
    if (kind != 2 && kind != 3)
        return x;
    const std::optional<float> c = Term(side, slider);
    // A higher slider shrinks x: 100 leaves a quarter of it, and 0 makes it 1.75 times as large.
    return c ? x * (1 - 0.75f * *c) : x;
}

float CustomAiQbAccuracy(int32_t side, float x)
{
    const std::optional<float> c = Term(side, Slider::QbAccuracy);
    return c ? x - x * *c : x;
}

// Picks the slider from the side's role first and then from the situation; a rating that the
// branch does not cover returns n before any slider is read.
int32_t CustomAiRatingAdjust(int32_t side, int32_t rating, int32_t n, int32_t situation)
{
    Slider slider = Slider::QbAccuracy;
    float f = 0.45f;
    if (side == ScrimDefenseSide()) {
        if (rating == static_cast<int32_t>(Rating::Awareness))
            slider = Slider::DefensiveAwareness;
        else if (rating == static_cast<int32_t>(Rating::Tackle))
            slider = Slider::Tackling;
        else
            return n;
    } else if (situation == 0) {
        if (rating != static_cast<int32_t>(Rating::ThrowPower))
            return n;
        slider = Slider::QbAccuracy;
    } else if (situation == 1 || situation == 2) {
        constexpr std::array<int32_t, 7> kRunRatings = {0, 1, 3, 4, 6, 10, 31};
        slider = Slider::RunningAbility;
        // Speed moves a quarter as far as the other running ratings. At a slider of 100 a rating
        // of 200 gains 22 instead of 90.
        if (rating == static_cast<int32_t>(Rating::Speed))
            f = 0.1125f;
        else if (std::ranges::find(kRunRatings, rating) == kRunRatings.end())
            return n;
    } else {
        return n;
    }
    const std::optional<float> c = Term(side, slider);
    if (!c)
        return n;
    const auto value = static_cast<int16_t>(n);
    // Only the top needs a limit: 200 + 90 is cut to 255, while the largest cut is 45 percent and
    // can't take a positive rating below 0.
    return std::min(value + static_cast<int32_t>(f * *c * static_cast<float>(value)), kMaxRating);
}

void RouteMemoryReset()
{
    ai.memory = {};
    for (RouteMemoryRecord& record : ai.memory)
        record.key = kNoKey;
    ai.pairs = {};
    ai.pairCount = 0;
    // The old target handle may stay, since a state of 0 keeps the commit from using it.
    ai.targetState = 0;
}

// A lookup also claims: an unknown key takes the first free record, even when the caller only
// wants to test. Null means that other keys hold all the records.
RouteMemoryRecord* RouteMemoryFor(uint8_t key)
{
    for (RouteMemoryRecord& record : ai.memory)
        if (record.key == key)
            return &record;
    for (RouteMemoryRecord& record : ai.memory) {
        if (record.key == kNoKey) {
            record.key = key;
            return &record;
        }
    }
    return nullptr;
}

void RouteMemoryNote(const FieldPlayer& receiver, const FieldPlayer& defender)
{
    if (ai.pairCount >= kRoutePairsPerPlay)
        return;
    const uint8_t defenderKey = KeyOf(defender);
    const uint8_t receiverKey = KeyOf(receiver);
    // One pair counts once a play, with the route type of its first note; later notes of the same
    // two players are dropped.
    for (int32_t i = 0; i < ai.pairCount; ++i)
        if (ai.pairs[static_cast<size_t>(i)].defender == defenderKey &&
            ai.pairs[static_cast<size_t>(i)].receiver == receiverKey)
            return;
    ai.pairs[static_cast<size_t>(ai.pairCount++)] = {defenderKey, receiverKey,
                                                     static_cast<int32_t>(PlayerSpotRole(receiver))};
}

void RouteMemoryTarget(const FieldPlayer& receiver)
{
    ai.target = receiver.Handle();
    ai.targetState = 1;
}

void RouteMemoryCaught(const FieldPlayer& receiver)
{
    // A catch by anyone but the receiver thrown to leaves the state at 1, so the throw still
    // counts as thrown to.
    if (ai.target == receiver.Handle())
        ai.targetState = 2;
}

void RouteMemoryCommit()
{
    const FieldEntity* target = EntityFromHandle(ai.target);
    // A target that no longer resolves gets -1, which no pair's key equals, so its pairs count as
    // plain routes run.
    const int32_t targetKey = target != nullptr ? target->team * kPlayersPerSide + target->index : -1;
    for (int32_t i = 0; i < ai.pairCount; ++i) {
        const RoutePair& pair = ai.pairs[static_cast<size_t>(i)];
        RouteMemoryRecord* record = RouteMemoryFor(pair.defender);
        // The pair keeps the receiver's route type; its kinds index the record, and an unknown type has none.
        for (const int32_t kind : RouteKindsForType(pair.routeType)) {
            if (record == nullptr || kind < 0 || kind >= kRouteKinds)
                continue;
            auto& counters = record->counters[static_cast<size_t>(kind)];
            // Each pair raises one counter per kind, not a running total: a caught ball on route
            // type 23 raises only the caught counter of kinds 2 and 9.
            if (targetKey == pair.receiver && ai.targetState > 0)
                Raise(counters[static_cast<size_t>(ai.targetState)]);
            else
                Raise(counters[0]);
        }
    }
    ai.pairs = {};
    ai.pairCount = 0;
    ai.targetState = 0;
}

bool RouteMemoryTest(const FieldPlayer& defender, int32_t kind)
{
    if (kind < 0 || kind >= kRouteKinds)
        return false;
    RouteMemoryRecord* record = RouteMemoryFor(KeyOf(defender));
    if (record == nullptr)
        return false;
    const Thresholds& tier = kTiers[static_cast<size_t>(TierOf(defender))];
    for (size_t counter = 0; counter < 3; ++counter) {
        const uint8_t value = record->counters[static_cast<size_t>(kind)][counter];
        if (value >= tier[counter][1])
            return true;
        // The stream is drawn from only when a counter lies between its two thresholds, and each
        // such counter has its own draw. Reordering these tests would change the match's random
        // sequence.
        if (value >= tier[counter][0] && core::RandomInRange(core::RandomStream::Game, 100) >= 50)
            return true;
    }
    return false;
}

bool RouteMemoryCheck(const FieldPlayer& defender, int32_t routeType)
{
    for (const int32_t kind : RouteKindsForType(routeType)) {
        if (kind < 0 || !RouteMemoryTest(defender, kind))
            continue;
        // Recognition uses up the knowledge: all three counters of this kind go back to 0 and must
        // be learned again. The type's other kind keeps its own.
        if (RouteMemoryRecord* record = RouteMemoryFor(KeyOf(defender)))
            record->counters[static_cast<size_t>(kind)] = {};
        return true;
    }
    return false;
}

bool RouteRead(const FieldPlayer& receiver, const FieldPlayer& defender)
{
    // A receiver whose script holds this opcode is turned down before the memory is touched, so
    // nothing is drawn or cleared.
    if (AssignFind(AssignKind::Player, receiver.script.data(), kReadsRouteOpcode, 0) != kAssignNotFound)
        return false;
    return RouteMemoryCheck(defender, static_cast<int32_t>(PlayerSpotRole(receiver)));
}

// Types that share a kind share what was learned: 5, 10, 27, 28 and the second kind of 23 all
// count under 9.
std::array<int32_t, 2> RouteKindsForType(int32_t routeType)
{
    switch (routeType) {
    case 2:
        return {1, -1};
    case 4:
    case 21:
        return {3, -1};
    case 5:
    case 10:
    case 27:
    case 28:
        return {9, -1};
    case 6:
        return {5, -1};
    case 8:
        return {7, -1};
    case 12:
        return {11, -1};
    case 14:
        return {13, -1};
    case 16:
        return {15, -1};
    case 18:
        return {17, -1};
    case 20:
        return {19, -1};
    case 23:
        return {2, 9};
    case 25:
        return {22, -1};
    case 26:
        return {24, -1};
    default:
        return {-1, -1};
    }
}

}  // namespace match
