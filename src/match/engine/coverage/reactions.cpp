/*
 * Decides when defenders are held up or fooled by an event of the play, for how long, and what
 * turning they do meanwhile. TriggerReaction offers an event to the defence, and StartReaction
 * turns the kind's row in kKinds into a window, draws against it and stores the result in the
 * defender's play state under kPlayerReactionDelay. ReactionUpdate then counts the timer down,
 * makes turn requests through RunAction, and may finish with a closing turn animation before
 * EndReaction frees the player. Per-side counters in a state block lower a kind's chance as it is
 * used. The random draws come from the Game stream, so their order and number are part of the
 * behaviour.
 */
#include "match/engine/coverage/reactions.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kCounterTag = "rcnt"_cc;
// A full turn is 2^24 angle units, and 2^24 / 360 is 46603.38, so Degrees(90) comes to about
// 4194304.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr int32_t kReactionReplayEvent = 63;
constexpr uint16_t kAnimClosingTurn = 155;
constexpr uint8_t kTurnToAngle = 1;
constexpr uint8_t kSideTurn = 3;
// Lower bound for the lead turn speed, so that a lead point right on the player still yields a
// speed above zero.
constexpr float kFloatFloor = 1.1920929e-7f;
// A delay lasts only while the player's current command is one of these; CancelReactionIfIdle
// drops it otherwise. The search is linear, so the order is free.
constexpr std::array<uint8_t, 11> kReactingOpcodes = {2, 22, 30, 37, 38, 39, 40, 41, 51, 62, 84};

enum class Window : uint8_t { None, Coverage, Fake, Near, History, Pursuit, Rush, Conditional };
enum class Action : uint8_t {
    FaceIntercept,
    FacePlayer,
    LeadPoint,
    Stop,
    JukeSide,
    FaceInterceptLate,
    SideTurnSlow,
    SideTurnFast
};

// One row per reaction kind: which window sets the odds and length, what the defender does during
// the delay, and which defenders are eligible. A null filter lets every defender through.
struct KindRow {
    Window window;
    Action action;
    ReactFilter filter;
    // Points of chance regained at each recovery, against chanceLost points given up by each
    // trigger that found an eligible defender.
    uint16_t recovery;
    uint16_t chanceLost;
    // The reaction must last longer than limitA ticks to earn a closing turn. A duration under
    // limitB puts 1 in the turn's third link, otherwise 3. With 20 and 28, a duration of 24 turns
    // with 1 and one of 28 with 3.
    int16_t limitA;
    int16_t limitB;
};

// The row's position is the reaction kind, so rows cannot be reordered without changing the
// callers' numbers and the tests for kinds 4 and 5 below. A row left out would be zero-filled,
// with a null filter that admits everyone.
const std::array<KindRow, kReactionKindCount> kKinds = {{
    {Window::Coverage, Action::FaceIntercept, ReactFilterFacingRush, 0, 0, 20, 28},
    {Window::None, Action::FacePlayer, ReactFilterBothInView, 0, 0, 4, 12},
    {Window::Fake, Action::LeadPoint, ReactFilterFake, 10, 30, 4, 12},
    {Window::None, Action::Stop, ReactFilterFacing, 0, 0, 4, 12},
    {Window::Near, Action::JukeSide, ReactFilterFaceToFace, 0, 0, 4, 12},
    {Window::Near, Action::FaceInterceptLate, ReactFilterFaceToFace, 0, 0, 4, 12},
    {Window::Coverage, Action::FaceIntercept, ReactFilterFacing, 0, 0, 20, 28},
    {Window::Coverage, Action::FaceIntercept, ReactFilterFacing, 0, 0, 20, 28},
    {Window::Coverage, Action::FaceIntercept, ReactFilterFacing, 0, 0, 20, 28},
    {Window::History, Action::SideTurnSlow, ReactFilterZoneLinebacker, 0, 0, 6, 16},
    {Window::Pursuit, Action::SideTurnFast, ReactFilterBothInView, 0, 0, 6, 16},
    {Window::Rush, Action::FaceIntercept, ReactFilterFacing, 0, 0, 20, 28},
    {Window::Conditional, Action::LeadPoint, ReactFilterManTarget, 0, 0, 4, 12},
}};

/// The counters of both sides.
struct ReactionCounterBlock {
    std::array<ReactionCounters, 2> sides;
};
// Null while no block is registered; readers then fall back to a chance of 100 and no earlier
// uses.
ReactionCounterBlock* counters = nullptr;

int32_t RandomBetweenGame(int32_t low, int32_t high)
{
    return core::RandomBetween(core::RandomStream::Game, low, high);
}

/// Probability 1 when a draw in [low, high] is at least the defender's Awareness.
void Bites(ReactionWindow& window, const FieldPlayer& defender, int32_t low, int32_t high)
{
    // A higher Awareness resists better: 200 against a draw in [0, 300] is caught about a third of
    // the time, and against [0, 150] never. A failed draw leaves the probability as it was.
    if (RandomBetweenGame(low, high) >= defender.RatingOf(Rating::Awareness))
        window.probability = 1.0f;
}

int32_t Scaled99(int16_t rating)
{
    // Brings a 0 to 255 rating onto 0 to 99, rounding down: 200 gives 77.
    return rating * 99 / 255;
}

void ReactionWindowCoverage(ReactionWindow& w, const FieldPlayer& d, const FieldPlayer* p, const FieldPlayer* s)
{
    w.maxTicks = 30;
    w.minTicks = 15;
    int32_t upper = 300;
    const uint8_t position = d.playingPosition;
    // Positions 10 to 18 take their odds and length from the current command, while the others
    // keep 15 to 30 ticks and a draw up to 300.
    if (position >= 10 && position <= 18) {
        const uint8_t opcode = d.script[0].Opcode();
        if (position == 16 || opcode == 40) {
            upper = 255;
        } else if (opcode == 22) {
            w.maxTicks = 60;
            w.minTicks = 30;
            upper = 350;
        } else if (opcode == 84) {
            w.maxTicks = 30;
            w.minTicks = 10;
            upper = 200;
        } else {
            const bool action = PlayTypeOffenseIs4or6();
            // On play types 4 and 6 the window is wide, 60 to 150 ticks, and on others it is a
            // narrow 70 to 80.
            w.maxTicks = action ? 150 : 80;
            w.minTicks = action ? 60 : 70;
            upper = 350;
        }
    }
    int32_t lower = 0;
    if (PlayTypeOffenseIs4or6() && p != nullptr && s != nullptr) {
        // The two players' ratings shift the whole draw upwards by at most 100. Ratings of 128 and
        // 100 scale to 49 and 38, so a draw in [0, 350] becomes [87, 437], and a defender with
        // Awareness below 88 is caught every time.
        lower = std::min(100,
                         Scaled99(p->RatingOf(Rating::PlayActionPass)) + Scaled99(s->RatingOf(Rating::PlayActionPass)));
        upper += lower;
    }
    Bites(w, d, lower, upper);
}

void ReactionWindowPursuit(ReactionWindow& w, const FieldPlayer& d)
{
    const uint8_t position = d.playingPosition;
    if (position == 16) {
        // The draw can only be 0, so any Awareness above 0 resists.
        Bites(w, d, 0, 0);
    } else if (position >= 10 && position <= 18) {
        w.maxTicks = 40;
        w.minTicks = 15;
        // The floor of 175 means that, of positions 10 to 15, a defender with Awareness up to 175
        // always bites; 17 and 18 draw from 0.
        Bites(w, d, position == 17 || position == 18 ? 0 : 175, 400);
    } else {
        Bites(w, d, 0, 300);
    }
}

void ReactionWindowRush(ReactionWindow& w, const FieldPlayer& d)
{
    w.maxTicks = 30;
    w.minTicks = 15;
    int32_t upper = 300;
    const uint8_t position = d.playingPosition;
    // A player at 10 to 12 with command 30 in his script gets an upper bound of 0, which leaves
    // the probability at 0 for any Awareness above 0.
    const bool blitzingLineman =
        position >= 10 && position <= 12 && AssignFind(AssignKind::Player, d.script.data(), 30, 0) != kAssignNotFound;
    if (blitzingLineman) {
        upper = 0;
    } else if (position >= 10 && position <= 16) {
        w.maxTicks = 35;
        w.minTicks = 20;
        upper = 600;
    } else if (position == 17 || position == 18) {
        w.maxTicks = 35;
        w.minTicks = 20;
        upper = 200;
    }
    Bites(w, d, 0, upper);
}

void ReactionWindowFake(ReactionWindow& w, const FieldPlayer* s)
{
    w.maxTicks = 60;
    w.minTicks = 30;
    const int32_t recognition = s != nullptr ? s->RatingOf(Rating::PlayRecognition) : 0;
    const int32_t scaled = std::max(141, recognition) * 99 / 255;
    // Sets the probability directly instead of drawing against Awareness. The floor of 141 scales
    // to 54, which gives 0.40; a recognition of 255 scales to 99 and gives 40 - 38 = 2, so 0.02.
    // The integer division truncates.
    w.probability = static_cast<float>(40 + (55 - scaled) * 38 / 44) * 0.01f;
}

void ReactionWindowNear(ReactionWindow& w, const FieldPlayer& d, const FieldPlayer* s, int32_t kind)
{
    const float x = s != nullptr ? std::hypot(d.position.x - s->position.x, d.position.y - s->position.y) : 0.0f;
    // Within 3 units the window shrinks in proportion to distance: at 1.5, limits of 20 and 10
    // become 10 and 5. Without a second player the distance counts as 0, and so do both limits.
    if (x < 3.0f) {
        w.maxTicks = static_cast<int32_t>(static_cast<float>(w.maxTicks) * x / 3.0f);
        w.minTicks = static_cast<int32_t>(static_cast<float>(w.minTicks) * x / 3.0f);
    }
    int32_t upper = 300;
    if (kind == 5) {
        const int32_t c = d.RatingOf(Rating::Awareness);
        const int32_t e = s != nullptr ? s->RatingOf(Rating::Agility) : 0;
        // The defender's Awareness is set against the other's Agility. With 150 against 140, k is
        // 50 / 5 = 10, giving 5 to 20 ticks and a divisor of 15. The larger divisor also cuts the
        // extra ticks that StartReaction adds for low Awareness. These limits replace the ones
        // scaled by distance.
        if (e < c + 40) {
            const int32_t k = ((c - e + 40) & 255) / 5;
            w.maxTicks = std::max(0, 30 - k);
            w.minTicks = std::max(0, 15 - k);
            w.divisor = k + 5;
        } else {
            w.maxTicks = 30;
            w.minTicks = 15;
            w.divisor = 5;
        }
        upper = 400;
    }
    Bites(w, d, 0, upper);
}

void ReactionWindowHistory(ReactionWindow& w, const FieldPlayer& d, const FieldPlayer* s)
{
    bool flagged = false;
    if (s != nullptr) {
        // True for headings between a quarter and three quarters of a turn, where the cosine, and
        // so the x movement, is negative. Subtracting the quarter turn and masking makes that a
        // single comparison.
        const bool towardMinusX = ((s->heading - core::kQuarterTurn) & core::kAngleMask) < core::kHalfTurn;
        flagged = PlayHistoryFacingFlag(towardMinusX ? 1 : 3);
    }
    Bites(w, d, 0, flagged ? 500 : 300);
}

void ReactionWindowConditional(ReactionWindow& w, const FieldPlayer& d, const FieldPlayer* p)
{
    // A defender who has learnt the route that the event's receiver runs reads it for certain.
    if (p != nullptr && RouteRead(*p, d))
        w.probability = 1.0f;
    w.maxTicks = 60;
    w.minTicks = 30;
    // The unit draw is taken only when there is a receiver and his condition holds, so the number
    // of Game draws here depends on the play.
    if (p != nullptr && ConditionHolds(p->strategy.codes, *p, 24) && core::RandomUnit(core::RandomStream::Game) < 0.75f)
        w.probability = 0.75f;
}

void FillWindow(ReactionWindow& w, int32_t kind, const FieldPlayer& d, const FieldPlayer* p, const FieldPlayer* s)
{
    switch (kKinds[static_cast<size_t>(kind)].window) {
    case Window::Coverage:
        ReactionWindowCoverage(w, d, p, s);
        break;
    case Window::Fake:
        ReactionWindowFake(w, s);
        break;
    case Window::Near:
        ReactionWindowNear(w, d, s, kind);
        break;
    case Window::History:
        ReactionWindowHistory(w, d, s);
        break;
    case Window::Pursuit:
        ReactionWindowPursuit(w, d);
        break;
    case Window::Rush:
        ReactionWindowRush(w, d);
        break;
    case Window::Conditional:
        ReactionWindowConditional(w, d, p);
        break;
    // The window keeps StartReaction's starting values, including a probability of 0, which
    // StartReaction refuses.
    case Window::None:
        break;
    }
}

void TurnRequest(PlayerPlayState& state, uint8_t mode, int32_t a, int32_t b, float speed)
{
    state.turnMode = mode;
    state.turnTargets = {a, b};
    state.turnSpeed = speed;
}

/// The reach of a player in a tick at full speed.
float ReachPerTick(const FieldPlayer& player)
{
    // Speed 0 still covers 0.3 of the full reach, about 0.053 a tick, and speed 255 covers about
    // 0.177.
    return 0.17723578f * (0.3f + 0.7f * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f);
}

// Does one update of the delay and returns whether the reaction takes charge of the player, which
// ReactionUpdate passes on as 1 or 0. A handle that no longer resolves to a player arrives here as
// a null source.
bool RunAction(FieldPlayer& player, PlayerPlayState& state, const FieldPlayer* source)
{
    const KindRow& row = kKinds[static_cast<size_t>(state.reactionKind)];
    switch (row.action) {
    case Action::FaceIntercept:
        // The heading is worked out afresh at each update, so the defender keeps following the
        // source. Without a source the last turn request stands.
        if (source != nullptr)
            TurnRequest(state, kTurnToAngle, InterceptHeadingToward(*source, player, false),
                        InterceptHeadingToward(*source, player, false), 1.0f);
        return true;
    case Action::FacePlayer:
        if (source != nullptr)
            TurnRequest(state, kTurnToAngle, EntityAngleTo(player, *source), EntityAngleTo(player, *source), 1.0f);
        return true;
    case Action::LeadPoint:
        // The value -1 means no heading chosen yet. The lead point is fixed once, from where the
        // source would be at full speed when the timer runs out, and later updates keep that
        // heading even if he changes direction.
        if (state.reactionHeading == -1 && source != nullptr) {
            const core::SinCos way = core::AngleSinCos(source->movementDirection);
            const auto timer = static_cast<float>(state.reactionTimer);
            const float reach = ReachPerTick(*source) * timer;
            const core::Vec2T lead = {source->position.x + way.cos * reach, source->position.y + way.sin * reach};
            state.reactionHeading =
                core::AngleAtan2(lead.y - player.position.y, lead.x - player.position.x) & core::kAngleMask;
            const float own = ReachPerTick(player) * timer;
            const float distance = std::hypot(lead.x - player.position.x, lead.y - player.position.y);
            // The speed is the share of the player's own reach needed to get to the lead point in
            // the time left. A reach of 4 for a point 3 away gives 0.75, and anything beyond reach
            // is capped at 1.
            state.reactionTurnSpeed = own > 0.0f ? std::clamp(distance / own, kFloatFloor, 1.0f) : 1.0f;
        }
        TurnRequest(state, kTurnToAngle, state.reactionHeading, state.reactionHeading, state.reactionTurnSpeed);
        return true;
    case Action::Stop:
        state.turnMode = 0;
        return true;
    case Action::JukeSide:
        return source != nullptr && ReactJukeSide(player, *source, state.reactionHeading);
    case Action::FaceInterceptLate:
        // Waits for the source to be in command 35, then latches the heading. Until then it
        // returns false, so ReactionUpdate reports 0 although the timer goes on running.
        if (state.reactionHeading == -1 && source != nullptr && source->script[0].Opcode() == 35)
            state.reactionHeading = InterceptHeadingToward(*source, player, false);
        if (state.reactionHeading == -1)
            return false;
        TurnRequest(state, kTurnToAngle, state.reactionHeading, state.reactionHeading, 1.0f);
        return true;
    case Action::SideTurnSlow:
    case Action::SideTurnFast: {
        const bool slow = row.action == Action::SideTurnSlow;
        // Kind 9 waits for the source's command 52 and turns at 0.33; kind 10 waits for command 25
        // and turns at 0.2. The side is latched from the source's heading at that moment, and no
        // turn is requested before it.
        const uint8_t opcode = slow ? 52 : 25;
        if (state.reactionHeading == -1 && source != nullptr && source->script[0].Opcode() == opcode) {
            const bool towardMinusX = ((source->heading - core::kQuarterTurn) & core::kAngleMask) < core::kHalfTurn;
            state.reactionHeading = towardMinusX ? core::kHalfTurn : 0;
        }
        if (state.reactionHeading != -1)
            TurnRequest(state, kSideTurn, state.reactionHeading, core::kHalfTurn, slow ? 0.33f : 0.2f);
        return true;
    }
    }
    return true;
}

void EndReaction(FieldPlayer& player, PlayerPlayState& state)
{
    // StartReaction refuses a player who carries this flag, so clearing it is what lets him react
    // again.
    player.flags &= ~kPlayerReactionDelay;
    state.closingTurnStarted = 0;
}

}  // namespace

bool RegisterReactionCounters()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, counters, kCounterTag);
    if (block == nullptr)
        return false;
    // The counters are filled through the block's own data before the commit, so both sides begin
    // at count 0 and chance 100.
    auto& fresh = *static_cast<ReactionCounterBlock*>(core::StateBlockData(*block));
    for (ReactionCounters& side : fresh.sides)
        ResetReactionCounters(side);
    core::CommitStateBlock(*block);
    return true;
}

ReactionCounters* DefenceReactionCounters()
{
    if (counters == nullptr)
        return nullptr;
    // The mask keeps the index at 0 or 1 whatever side number comes back.
    return &counters->sides[static_cast<size_t>(ScrimDefenseSide() & 1)];
}

void ResetReactionCounters(ReactionCounters& list)
{
    for (ReactionCounter& counter : list)
        counter = {0, 100};
}

void RecoverReactionCounters()
{
    if (counters == nullptr)
        return;
    for (ReactionCounters& side : counters->sides) {
        for (size_t kind = 0; kind < side.size(); ++kind) {
            side[kind].count = 0;
            // Clears the uses and gives back part of the lost chance, up to 100. Only kind 2 has
            // nonzero values: two eligible triggers take it from 100 to 40, and one recovery lifts
            // it to 50.
            side[kind].chance = static_cast<uint16_t>(std::min(100, side[kind].chance + kKinds[kind].recovery));
        }
    }
}

bool TriggerReaction(int32_t kind, FieldPlayer* first, FieldPlayer* second)
{
    if (kind < 0 || kind >= kReactionKindCount)
        return false;
    ReactionCounters* list = DefenceReactionCounters();
    const KindRow& row = kKinds[static_cast<size_t>(kind)];
    // Read once before the loop, so every defender's filter sees the same number of earlier uses.
    const int32_t uses = list != nullptr ? (*list)[static_cast<size_t>(kind)].count : 0;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    bool used = false;
    bool started = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || (defender->flags & kPlayerUserSteered) != 0)
            continue;
        if (row.filter != nullptr && !row.filter(*defender, first, second, uses))
            continue;
        // Set as soon as one defender is eligible, whether or not his draws succeed. Without a
        // first player nobody starts, yet the trigger still costs chance.
        used = true;
        if (first != nullptr && StartReaction(*first, *defender, kind, second)) {
            started = true;
            RecordReplayEvent(CurrentReplayRecorder(), kReactionReplayEvent, defender, &defender->position);
        }
    }
    if (list != nullptr) {
        ReactionCounter& counter = (*list)[static_cast<size_t>(kind)];
        // The count rises on every trigger, even with no eligible defender, while the chance falls
        // at most once however many took part. Doing this after the loop lets all defenders draw
        // against the same chance.
        ++counter.count;
        if (used)
            counter.chance = static_cast<uint16_t>(std::max(0, counter.chance - row.chanceLost));
    }
    return started;
}

bool StartReaction(FieldPlayer& first, FieldPlayer& defender, int32_t kind, FieldPlayer* second)
{
    if ((defender.flags & kPlayerReactionDelay) != 0 || kind < 0 || kind >= kReactionKindCount)
        return false;
    ReactionWindow window{20, 10, 0.0f, 6};
    // Must come before the chance draw: most windows draw from the Game stream themselves, so
    // moving it would change every later result.
    FillWindow(window, kind, defender, &first, second);
    window.probability = std::clamp(window.probability, 0.0f, 1.0f);
    const ReactionCounters* list = DefenceReactionCounters();
    const int32_t chance = list != nullptr ? (*list)[static_cast<size_t>(kind)].chance : 100;
    // The percentage draw, the window's chance and the unit draw, in that order: a refusal stops the draws.
    if (core::RandomInRange(core::RandomStream::Game, 100) > chance)
        return false;
    if (window.probability == 0.0f)
        return false;
    if (core::RandomUnit(core::RandomStream::Game) > window.probability)
        return false;
    PlayerPlayState& state = PlayStateOf(defender);
    state.reactionSource = second != nullptr ? second->Handle() : kNoEntity;
    state.reactionKind = static_cast<int16_t>(kind);
    const int32_t spread = std::max(0, window.maxTicks - window.minTicks);
    const int32_t divisor = std::max(1, window.divisor);
    // Low Awareness lengthens the delay. With Awareness 195 and divisor 6 the spread is 60 / 6 =
    // 10, and with 255 it is 0. The floors on divisor and spreads guard against division by zero
    // and negative ranges.
    const int32_t awarenessSpread = std::max(0, (255 - defender.RatingOf(Rating::Awareness)) / divisor);
    // Both draws are taken even over an empty range, which gives 0: the count of stream 0's draws must not depend on
    // the window.
    const int32_t a = core::RandomInRange(core::RandomStream::Game, spread);
    const int32_t b = core::RandomInRange(core::RandomStream::Game, awarenessSpread);
    // The sum is capped at the window's maximum: for limits 20 and 35, draws of 12 and 8 give 40,
    // stored as 35.
    state.reactionDuration = static_cast<int16_t>(std::min(window.maxTicks, a + b + window.minTicks));
    state.reactionTimer = state.reactionDuration;
    defender.flags |= kPlayerReactionDelay;
    state.closingTurnStarted = 0;
    // Clears the heading latched by an earlier reaction; otherwise RunAction would reuse it
    // instead of choosing a new one.
    state.reactionHeading = -1;
    state.reactionTurnSpeed = 1.0f;
    return true;
}

// Returns 1 while the reaction governs the player's turning and 0 when the caller's own steering
// applies. The two angles go to ReactionEndTurn, which tests them for the closing turn.
int32_t ReactionUpdate(FieldPlayer& player, int32_t& angleA, int32_t& angleB)
{
    if ((player.flags & kPlayerReactionDelay) == 0)
        return 0;
    PlayerPlayState& state = PlayStateOf(player);
    // A user taking over ends the delay at this update, since the timer drops below 0 next. A
    // closing turn already under way still plays out.
    if ((player.flags & kPlayerUserSteered) != 0)
        state.reactionTimer = 0;
    // Each call takes 2 ticks. A duration of 30 runs the action 15 times, at 28 down to 0, and the
    // sixteenth call goes to the ending.
    state.reactionTimer = static_cast<int16_t>(state.reactionTimer - 2);
    if (state.reactionTimer < 0) {
        // Back to 0 so that each later call goes below zero again and returns to this branch while
        // the closing turn plays.
        state.reactionTimer = 0;
        if (state.closingTurnStarted != 0) {
            if ((player.flags & kPlayerAnimDone) == 0) {
                state.turnMode = 0;
                return 1;
            }
            // The done flag is consumed here so that it does not stay set for whatever the player
            // does next.
            player.flags &= ~kPlayerAnimDone;
            EndReaction(player, state);
            return 0;
        }
        if (ReactionEndTurn(player, angleA, angleB))
            return 1;
        EndReaction(player, state);
        return 0;
    }
    const FieldPlayer* source = AsPlayer(EntityFromHandle(state.reactionSource));
    return RunAction(player, state, source) ? 1 : 0;
}

// Starts the turn animation that brings a player round to his wanted angle after a long enough
// delay. True means the animation is running and the reaction must stay open until it is done;
// false lets ReactionUpdate end it at once.
bool ReactionEndTurn(FieldPlayer& player, int32_t angleA, int32_t angleB)
{
    if ((player.flags & kPlayerUserSteered) != 0)
        return false;
    PlayerPlayState& state = PlayStateOf(player);
    const KindRow& row =
        kKinds[static_cast<size_t>(std::clamp<int32_t>(state.reactionKind, 0, kReactionKindCount - 1))];
    const FieldEntity* holder = CurrentBallHolder();
    const float e = holder != nullptr
                        ? std::hypot(holder->position.x - player.position.x, holder->position.y - player.position.y)
                        : 0.0f;
    // Needs a wanted angle within 100 degrees of a quarter turn, a holder more than 0.5 away, a
    // swing of at least 80 degrees, and two angles that agree within 10. Without a holder the
    // distance is 0, so there is no turn.
    const bool turnable = core::AngleDistance(angleA, core::kQuarterTurn) < Degrees(100) && e > 0.5f &&
                          state.reactionDuration > row.limitA &&
                          core::AngleDistance(player.heading, angleA) >= Degrees(80) &&
                          core::AngleDistance(angleA, angleB) < Degrees(10);
    if (!turnable)
        return false;
    EntityResetAnimation(player);
    // The top 7 of the 24 angle bits give 128 directions of about 2.8 degrees: a quarter turn
    // becomes 32.
    const auto direction = static_cast<uint8_t>((angleA >> 17) & 0x7F);
    const core::Angle turn = core::AngleDistance(player.heading, angleA);
    player.links[0] = direction;
    // The distance carries no sign, so adding it to the heading tests the side. From 0 to 90
    // degrees it lands on the angle and gives 3; from 180 to 90 it lands on 270 and gives 6.
    player.links[1] = ((player.heading + turn) & core::kAngleMask) == (angleA & core::kAngleMask) ? 3 : 6;
    player.links[2] = state.reactionDuration < row.limitB ? 1 : 3;
    // The rounded-down direction is checked again, as it can fall short: from heading 0, an angle
    // of 81 degrees rounds to 78.75 and is refused.
    if (core::AngleDistance(player.heading, static_cast<core::Angle>(direction) << 17) < Degrees(80))
        return false;
    if (state.reactionKind == 4 || state.reactionKind == 5) {
        RecordReplayEvent(CurrentReplayRecorder(), 22, &player, &player.position);
        if (holder != nullptr)
            RecordReplayEvent(CurrentReplayRecorder(), 23, holder, &holder->position);
    }
    state.closingTurnStarted = 1;
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, kAnimClosingTurn, 1.0f, &player);
    state.turnMode = 0;
    return true;
}

void CancelReactionIfIdle(FieldPlayer& player)
{
    // Releases a player whose script has moved on to a command that does not take reactions; no
    // closing turn is played.
    if ((player.flags & kPlayerReactionDelay) != 0 && !IsReactionOpcode(player.script[0].Opcode()))
        EndReaction(player, PlayStateOf(player));
}

uint8_t ReactionTurnStarted(const FieldPlayer& player)
{
    return PlayStateOf(player).closingTurnStarted;
}

int32_t InterceptHeadingToward(const FieldPlayer& target, const FieldPlayer& pursuer, bool reverse)
{
    core::Angle heading = target.movementDirection;
    // Treats the target as moving the opposite way; the mask brings the sum back into one turn.
    if (reverse)
        heading = (heading + core::kHalfTurn) & core::kAngleMask;
    const float distance = std::hypot(target.position.x - pursuer.position.x, target.position.y - pursuer.position.y);
    return InterceptHeading({pursuer.position.x, pursuer.position.y}, pursuer.speed,
                            {target.position.x, target.position.y}, 0, target.speed, heading, distance);
}

bool IsReactionOpcode(uint8_t opcode)
{
    return std::find(kReactingOpcodes.begin(), kReactingOpcodes.end(), opcode) != kReactingOpcodes.end();
}

}  // namespace match
