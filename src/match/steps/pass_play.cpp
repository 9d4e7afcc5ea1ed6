/*
 * Runs a passer's play from its start to a throw, a pump fake or a scramble. PassPlayStart fills
 * the PassPlayState in the passer's work area; PassPlayUpdate then counts ticks, looks for a
 * scramble or a sack, and takes a decision when the countdown runs out. A decision measures the
 * pressure, draws a receiver by weight, rates the receivers, and throws, scrambles or falls
 * through to the pocket movement. The receiver weights live both in the state and in the play's
 * receiver slots; a saved copy resets them during updates, and PassPlayInterrupt puts it back.
 */
#include "match/steps/pass_play.h"
#include "match/steps/routes.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/rush/pass_rush.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/playbook_records.h"
#include "match/steps/check_handlers.h"
#include "match/steps/pass_action.h"
#include "match/world/ball/ball.h"
#include "match/world/motion.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/match_pass.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace match {
namespace {

// Angle units in one degree when a full turn is 2^24 units: 16777216 / 360 is about 46603.38, so
// 45 degrees come to about 0x200000.
constexpr float kDegree = 46603.38f;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kDegree);
}

/// The commands the pass play reads of the players around the passer.
enum Opcode : uint8_t {
    kOpRunWithBall = 1,
    kOpRush = 2,
    kOpBearingLeg = 3,
    kOpHurry = 5,
    kOpStand = 6,
    kOpKnockDown = 10,
    kOpGetUp = 11,
    kOpDive = 12,
    kOpTackled = 16,
    kOpRouteLeg = 19,
    kOpRouteCut = 20,
    kOpScrambleDrill = 21,
    kOpBlitzLeg = 30,
    kOpPassBlock = 31,
    kOpRunBlock = 32,
    kOpBlock = 33,
    kOpDeepZone = 40,
    kOpWaitForBall = 51,
    kOpShed = 60,
    kOpSpy = 84,
    kOpRouteOption = 90,
};

/// The passer's condition codes that the pass play reads.
enum Condition : int32_t {
    kFocusDeep = 0,
    kFocusShort = 1,
    kFocusSideline = 2,
    kFocusMiddle = 3,
    kHighThreshold = 6,
    kScrambleByPatience = 7,
    kPumpFake = 8,
    kNoLatePump = 9,
    kRateCovered = 10,
    kRateTight = 11,
    kHurryDecisions = 12,
    kDecideAtOnce = 13,
    kBulletStyle = 14,
    kLobStyle = 15,
    kBestReceiver = 18,
    kEvenWeights = 19,
    kFocusLineToGain = 20,
    kFocusAnyDepth = 21,
};

constexpr size_t kPassReceiverSlots = 5;
// The check-down's share of the weighted draw. WeightSum adds it and PickByWeight takes it off
// again, so both have to use the same value.
constexpr int32_t kCheckDownWeight = 20;
// Weights 0 and 1 are marks and not shares: 0 is a man who is no target now, 1 a man left out of
// the read. Real weights start at 2, and a test for a target has to rule out both marks.
constexpr uint8_t kNotTarget = 0;
constexpr uint8_t kExcluded = 1;
constexpr uint8_t kNoSlot = 255;
constexpr uint8_t kNoShellHole = 255;
constexpr int8_t kReadNow = -1;  // 255 as the step state's signed byte
constexpr float kStartPatience = 100.0f;
constexpr float kStartWorstPressure = -100.0f;
constexpr float kHotReadPressure = 8.0f;
constexpr float kAtTheLineScore = 96.0f;
constexpr float kBehindTheSpot = 1.5f;
constexpr float kDeepDrop = 13.0f;
constexpr float kDeepInOwnEnd = -50.0f;
constexpr float kEndZoneDepth = -56.5f;
constexpr float kDeepEndZoneDepth = -58.0f;
constexpr float kPocketSidelineX = 21.67f;
constexpr float kStandingFraction = 0.1468f;
constexpr uint16_t kTurnInPlaceAnimation = 271;
constexpr uint8_t kPumpStyle = 12;
constexpr uint8_t kBulletPassStyle = 6;
constexpr uint8_t kLobPassStyle = 18;
constexpr uint8_t kScramblerStyle = 1;
constexpr uint8_t kNonPasserStyle = 2;
// Top bit of byte 1 of the pass play command. PassPlayUpdate sets it just before a pump fake, and
// PassPlayStart turns it into noPump and clears it. The mark sits in the command because
// PassPlayStart fills the work state anew.
constexpr uint8_t kPumpDoneBit = 0x80;
constexpr uint8_t kModeDropBack = 1;
constexpr uint8_t kModeFollow = 2;
constexpr int32_t kCatchLeadTicks = 18;
constexpr float kGoalLine = 50.0f;

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

bool InDrill(int32_t drill)
{
    return pending::PracticeDrillActive() && pending::ActivePracticeDrillId() == drill;
}

float SpeedFraction(const FieldEntity& entity)
{
    return entity.speed * kSpeedToFraction;
}

core::Vec2T Spot()
{
    const FieldPoint spot = ScrimBallSpot();
    return {spot.x, spot.y};
}

uint8_t OffenseSide(const FieldPlayer& passer)
{
    return passer.team;
}

uint8_t DefenseSide(const FieldPlayer& passer)
{
    // Sides are numbered 0 and 1, so flipping the low bit gives the other one.
    return static_cast<uint8_t>(passer.team ^ 1);
}

/// The player in receiver slot n of the passer's play, or null.
FieldPlayer* ReceiverOfSlot(const FieldPlayer& passer, size_t slot)
{
    uint8_t route = 0;
    const uint8_t index = PlayReceiverSlot(passer.team, slot, route);
    // An index at or above kPlayersPerSide stands for a slot without a player and becomes null
    // here, so callers have to test the result.
    return index < kPlayersPerSide ? PlayerRecordAt(OffenseSide(passer), index) : nullptr;
}

// Hands back the raw index, which may lie outside the side's players. Code that looks the player
// up from it compares it with kPlayersPerSide first.
uint8_t ReceiverIndexOfSlot(const FieldPlayer& passer, size_t slot)
{
    uint8_t route = 0;
    return PlayReceiverSlot(passer.team, slot, route);
}

bool Eligible(const FieldPlayer* receiver)
{
    return receiver != nullptr && PlayerMayReceive(receiver);
}

// Takes each slot's weight from the play twice, once to work on and once to keep. The copy has to
// be made before changed weights are written to the play, or the changed values would be saved as
// the originals.
void CopyRouteWeights(PassPlayState& state, const FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        uint8_t route = 0;
        (void)PlayReceiverSlot(passer.team, slot, route);  // only the route's weight is wanted
        state.receiverWeight[slot] = route;
        state.savedWeight[slot] = route;
    }
}

// Changes a weight in the state and in the play's receiver slot together. WeightSum and
// BoostReceiverWeights change the state's copy alone, and what they do there lasts until
// RestoreReceiverWeights runs in a later update.
void WriteWeight(const FieldPlayer& passer, PassPlayState& state, size_t slot, uint8_t weight)
{
    state.receiverWeight[slot] = weight;
    PlayReceiverSetWeight(passer.team, slot, weight);
}

uint8_t SecondOpcode(const FieldPlayer& player)
{
    return player.script[1].Opcode();
}

bool RunsScrambleDrill(const FieldPlayer& player)
{
    // Looks at the second command too, so a receiver counts while another command still sits on
    // top of his drill.
    return player.script[0].Opcode() == kOpScrambleDrill || SecondOpcode(player) == kOpScrambleDrill;
}

AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntity{player.script.data(), player.team, player.index, &player};
}

core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return core::AngleAtan2(to.position.y - from.position.y, to.position.x - from.position.x) & core::kAngleMask;
}

float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

/// The read position's receiver slot, or the check-down; anything else reads as the check-down.
int32_t SlotAtReadPosition(int32_t position)
{
    const int32_t slot = PrePlayReceiverAt(position);
    return slot >= 0 && slot < static_cast<int32_t>(kPassReceiverSlots) ? slot : kCheckDownSlot;
}

// Reads the deep coverage from the defenders' head commands. Zones 2 to 4 count as thirds and 0 to
// 1 as halves; three thirds or two halves name the shell. With three thirds and two halves the
// later test wins and the shell is DeepHalves. With too few of either, state.shell is left alone,
// which is why PassPlayStart sets it to None beforehand.
void CountDeepShell(PassPlayState& state, const FieldPlayer& passer)
{
    int32_t thirds = 0;
    int32_t halves = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(DefenseSide(passer), index);
        if (defender == nullptr || defender->script[0].Opcode() != kOpDeepZone)
            continue;
        const uint8_t zone = defender->script[0].bytes[2];
        if (zone >= 2 && zone <= 4)
            ++thirds;
        else if (zone <= 1)
            ++halves;
    }
    if (thirds >= 3)
        state.shell = static_cast<uint8_t>(CoverageShellKind::DeepThirds);
    if (halves >= 2)
        state.shell = static_cast<uint8_t>(CoverageShellKind::DeepHalves);
}

// One of three signs is enough: the command at the head of the script, the motion style, or one of
// the listed condition codes. Where the defender stands plays no part in it.
bool IsDefenderRushing(const FieldPlayer& defender)
{
    constexpr std::array<uint8_t, 6> kRushHeads = {kOpRush, kOpHurry, kOpDive, kOpBlitzLeg, 32, kOpShed};
    constexpr std::array<int32_t, 14> kRushConditions = {44, 45, 46, 50, 51, 52, 56, 57, 58, 62, 63, 64, 68, 69};
    const uint8_t head = defender.script[0].Opcode();
    if (std::find(kRushHeads.begin(), kRushHeads.end(), head) != kRushHeads.end())
        return true;
    const uint8_t style = MotionStyleOf(defender);
    if (style == 43 || style == 44)
        return true;
    return std::any_of(kRushConditions.begin(), kRushConditions.end(),
                       [&](int32_t code) { return Has(defender, code); });
}

/// More rushers than blockers near the ball, and a passer who sees it, or eight rushers: he reads at once.
void HotRead(PassPlayState& state, const FieldPlayer& passer)
{
    constexpr int32_t kAllOutRush = 8;
    constexpr float kBlockerBand = 5.0f;
    constexpr int32_t kAwarenessRoll = 220;
    int32_t rushers = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(DefenseSide(passer), index);
        if (defender != nullptr && IsDefenderRushing(*defender))
            ++rushers;
    }
    bool hot = rushers >= kAllOutRush;
    // Eight rushers settle the matter without counting blockers. Otherwise a blocker counts when
    // his head command is a block and he stands within 5 yards of the ball across the field.
    if (!hot) {
        int32_t blockers = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* mate = PlayerRecordAt(OffenseSide(passer), index);
            if (mate == nullptr)
                continue;
            const uint8_t head = mate->script[0].Opcode();
            if ((head == kOpPassBlock || head == kOpRunBlock) && std::fabs(mate->position.x - Spot().x) <= kBlockerBand)
                ++blockers;
        }
        // The roll is drawn only when the blockers are outnumbered. With 6 rushers, 5 blockers and
        // an awareness of 180, a draw of 100 makes the read hot and a draw of 200 does not.
        hot = blockers < rushers &&
              core::RandomInRange(core::RandomStream::Game, kAwarenessRoll) < passer.RatingOf(Rating::Awareness);
    }
    if (hot) {
        // These three values overwrite what PassPlayStart set, so this has to run after them. The
        // pressure of 8 stands while the passer is not under pressure; the first pressured
        // measurement in PocketPressure caps it at 4 before it compares the octants. A pump fake
        // still due comes before the read, because the read also needs noPump.
        state.worstPressure = kHotReadPressure;
        state.readState = kReadNow;
        state.aggressive = 1;
    }
}

int32_t DecisionInterval(const FieldPlayer& passer)
{
    // The shift turns awareness into steps of 64: a rating of 100 gives 4 - 1 = 3 and a rating of
    // 200 gives 4 - 3 = 1. The result is the limit for a random wait, so an aware passer tends to
    // decide sooner.
    return 4 - (passer.RatingOf(Rating::Awareness) >> 6);
}

/// Follows the ball with the play over for him: toward its aim, never more than 15 yards behind it.
uint8_t FollowBall(FieldPlayer& passer)
{
    constexpr float kFollowBack = 15.0f;
    constexpr float kFollowSpeed = 0.46f;
    if (!pending::PracticeDrillActive())
        (void)QueueAfterPlayReaction(passer, 1);  // queued only after the whistle
    core::Vec3T aim{};
    (void)BallAimPoint(CurrentBall(), aim);
    // The larger y wins, so he does not run back upfield. With the aim at y = 30, a passer at y =
    // 5 heads for y = 15, while one at y = 20 runs straight across toward the aim's x.
    const float y = std::max(passer.position.y, aim.y - kFollowBack);
    const core::Angle heading = core::AngleAtan2(y - passer.position.y, aim.x - passer.position.x) & core::kAngleMask;
    passer.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    passer.request.direction = heading;
    passer.request.facing = heading;
    passer.request.speed = kFollowSpeed;
    return 0;
}

/// The pressure around the passer and the bias of where he stands; the score of the read.
float AssessPressure(FieldPlayer& passer, PassPlayState& state, OctantValues& pressures)
{
    state.decisionCountdown =
        static_cast<int8_t>(core::RandomInRange(core::RandomStream::Game, DecisionInterval(passer)));
    // A man who is not playing quarterback waits twice as long between decisions.
    if (passer.playingPosition != static_cast<uint8_t>(PositionCode::QB))
        state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown * 2);
    state.underPressure = 0;
    SectorWeights(pressures, SectorKind::Near, passer);
    float score = kAtTheLineScore;
    PocketBiasKind bias = PocketBiasKind::AtTheLine;
    // The offense moves toward +y, so the depth is positive for a passer behind the ball.
    const float depth = Spot().y - passer.position.y;
    if (depth > kBehindTheSpot) {
        // Only a passer still at the line starts from the at-the-line score; in the pocket each octant pressed past 3
        // costs 20 of a score that starts at 0, so that a passer pressed from five sides reads every man as open.
        score = 0.0f;
        bias = PocketBiasKind::Normal;
        const float threshold = PressureThreshold(passer);
        // One octant above the threshold is enough to put him under pressure. Without it
        // PocketPressure hands the score back unchanged, and the worst pressure and escape heading
        // of an earlier decision stay in force.
        if (std::any_of(pressures.begin(), pressures.end(), [&](float p) { return p > threshold; })) {
            state.underPressure = 1;
            // Each decision clears underPressure, but PocketMovement also steers while this timer
            // is above 0. The steering therefore outlasts the pressure for a few ticks instead of
            // stopping at once.
            state.holdTimer = 10;
            bias = ChoosePocketBias(passer, state, score);
            if (depth > kDeepDrop || passer.position.y < kDeepInOwnEnd) {
                // Octants 5 to 7 point to 225, 270 and 315 degrees, the ground behind him. Raising
                // them when he is already deep makes a further retreat look worse when the escape
                // heading is chosen. The raised values go back to the caller and count in
                // LateOptions as well.
                pressures[5] += 3.0f;
                pressures[6] += 4.0f;
                pressures[7] += 3.0f;
            }
        }
    }
    return PocketPressure(bias, pressures, score, state, passer);
}

/// The read order's sum of weights, with the passer's focus and the receivers' eligibility applied.
int32_t WeightSum(FieldPlayer& passer, PassPlayState& state)
{
    int32_t sum = 0;
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot) {
            sum += kCheckDownWeight;
            continue;
        }
        const bool drillOtherThan7 = pending::PracticeDrillActive() && pending::ActivePracticeDrillId() != 7;
        // The passer's focus is applied when nobody controls the side, or in a drill other than 7.
        // A side with a controller otherwise keeps the weights of its play.
        if (PctlSideController(passer.team) == kNoSideController || drillOtherThan7)
            BoostReceiverWeights(passer, state, slot, ReceiverIndexOfSlot(passer, static_cast<size_t>(slot)));
        // Comes after the boost, so that a raised weight cannot bring back a man who may not
        // receive.
        if (!Eligible(ReceiverOfSlot(passer, static_cast<size_t>(slot))))
            state.receiverWeight[static_cast<size_t>(slot)] = kNotTarget;
        // The mark 1 must not count as a share. Slots weighing 60, 1, 40 and 0 plus the check-down
        // give 60 + 40 + 20 = 120. PickByWeight skips the same entries, so its walk matches this
        // sum.
        if (state.receiverWeight[static_cast<size_t>(slot)] != kExcluded)
            sum += state.receiverWeight[static_cast<size_t>(slot)];
    }
    return sum;
}

/// What the weighted walk of the read order found.
enum class PickResult { None, Target, Scrambled };

PickResult PickByWeight(FieldPlayer& passer, PassPlayState& state, int32_t n)
{
    // With this condition the draw is ignored and the heaviest eligible slot wins. On equal
    // weights the lower slot stays, because a later one has to be strictly heavier.
    if (Has(passer, kBestReceiver)) {
        int32_t best = -1;
        for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
            const FieldPlayer* receiver = ReceiverOfSlot(passer, slot);
            if (!Eligible(receiver) || state.receiverWeight[slot] <= best)
                continue;
            best = state.receiverWeight[slot];
            state.target = receiver->Handle();
            state.targetSlot = static_cast<uint8_t>(slot);
        }
        return state.target != kNoEntity ? PickResult::Target : PickResult::None;
    }
    // Walks the read order and takes each share off the draw until it falls below 0. With shares
    // of 60, 20 for the check-down and 40, a draw of 65 leaves 5 after the first man and ends on
    // the check-down; a draw of 90 ends on the last man.
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot) {
            n -= kCheckDownWeight;
            if (n < 0) {
                // A draw that lands on the check-down picks no receiver. It becomes a run when a
                // scramble is due and the play has no special code, and otherwise the read goes on
                // without a target.
                if (ScrambleCheck(passer) && SpecialPassKind() == 0) {
                    Scramble(passer);
                    return PickResult::Scrambled;
                }
                return PickResult::None;
            }
            continue;
        }
        const uint8_t weight = state.receiverWeight[static_cast<size_t>(slot)];
        if (weight == kExcluded)
            continue;
        n -= weight;
        if (n < 0) {
            const FieldPlayer* receiver = ReceiverOfSlot(passer, static_cast<size_t>(slot));
            if (receiver == nullptr)
                return PickResult::None;
            state.target = receiver->Handle();
            state.targetSlot = static_cast<uint8_t>(slot);
            return PickResult::Target;
        }
    }
    return PickResult::None;
}

FieldPlayer* TargetOf(const PassPlayState& state)
{
    return AsPlayer(EntityFromHandle(state.target));
}

// Sets the handle and the slot together. A null receiver clears both, so that no old slot number
// is left beside an empty target.
void SetTarget(PassPlayState& state, const FieldPlayer* receiver, uint8_t slot)
{
    state.target = receiver != nullptr ? receiver->Handle() : kNoEntity;
    state.targetSlot = receiver != nullptr ? slot : kNoSlot;
}

/// Looks again along the read order for a receiver who is open in a hole of the shell or whose catch point gains.
void ReadAgain(FieldPlayer& passer, PassPlayState& state)
{
    const float spotY = Spot().y;
    const float lineToGain = ScrimLineToGain();
    const bool tryDown = ScrimDown() == kDownTry;
    int32_t best = 0;
    float bestScore = 0.0f;
    const FieldPlayer* candidate = nullptr;
    uint8_t candidateSlot = kNoSlot;
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot)
            continue;
        const auto s = static_cast<size_t>(slot);
        FieldPlayer* receiver = ReceiverOfSlot(passer, s);
        // Relies on the statuses and shell holes that RateReceivers filled just before. Status 2
        // drops the man from this pass over the read order.
        if (receiver == nullptr || state.receiverStatus[s] > 1)
            continue;
        const uint8_t weight = state.receiverWeight[s];
        const bool onRoute = IsOnRoute(receiver);
        // Remembers a man on his route inside a hole of the shell, provided he is improvising or
        // the pressure is above 4. With equal weights the one later in the read order replaces the
        // earlier one. He is used at the end, if nothing better ends the search.
        if (state.shellHole[s] != kNoShellHole && onRoute &&
            (RunsScrambleDrill(*receiver) || state.worstPressure > 4.0f) && weight != kExcluded && weight >= best) {
            best = weight;
            candidate = receiver;
            candidateSlot = static_cast<uint8_t>(slot);
        }
        // The bare weight is compared with the best full score so far, which includes yards
        // gained. After a score of 64 a man weighing 60 is passed over, even if his own catch
        // point would have scored more.
        if (weight == kExcluded || static_cast<float>(weight) <= bestScore)
            continue;
        core::Vec3T catchPoint{};
        const bool hasCatchPoint = !(tryDown && IsPlayKindSet());
        if (hasCatchPoint)
            (void)PassCatchPoint(catchPoint, passer, *receiver, kCatchLeadTicks);
        float score = static_cast<float>(weight);
        // Each yard past the ball counts as many points as the number of the down. On second down
        // a weight of 40 with a catch point 12 yards past the spot scores 40 + 2 * 12 = 64.
        if (hasCatchPoint && catchPoint.y > spotY)
            score += static_cast<float>(ScrimDown()) * (catchPoint.y - spotY);
        bestScore = score;
        // A high score alone picks nobody; it just raises the bar for the men after him. The
        // search ends here when the catch point reaches the line to gain or the goal line.
        if (onRoute && hasCatchPoint && (catchPoint.y >= lineToGain || catchPoint.y >= kGoalLine)) {
            SetTarget(state, receiver, static_cast<uint8_t>(slot));
            return;
        }
    }
    // Under heavy pressure the first man in the read order who stands past the ball is taken,
    // whatever his weight or status. This goes ahead of the remembered candidate.
    if (state.worstPressure > 4.0f) {
        for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
            const int32_t slot = SlotAtReadPosition(position);
            if (slot == kCheckDownSlot)
                continue;
            const FieldPlayer* receiver = ReceiverOfSlot(passer, static_cast<size_t>(slot));
            if (receiver != nullptr && receiver->position.y > spotY) {
                SetTarget(state, receiver, static_cast<uint8_t>(slot));
                state.aggressive = 1;
                return;
            }
        }
    }
    // The candidate's status is asked for afresh and not taken from the rating. When he fails the
    // test the earlier target is dropped too, and Read moves on to running or the late options.
    if (candidate != nullptr && (ReceiverTargetStatus(*candidate) < 2 || Has(passer, kRateTight)))
        SetTarget(state, candidate, candidateSlot);
    else
        SetTarget(state, nullptr, kNoSlot);
}

/// A passer who moves off the line to the target stops before he throws; a target improvising gets a leg ahead.
uint8_t ThrowAtTarget(FieldPlayer& passer, PassPlayState& state, FieldPlayer& target)
{
    constexpr float kStopFraction = 0.1f;
    constexpr float kLegAhead = 10.0f;
    // At a pressure of 3 or more he throws on the move, because stopping would hand him to the
    // rush. Below that he stops only if he is faster than a tenth of full speed and heads more
    // than 30 degrees away from the target.
    if (state.worstPressure < 3.0f && SpeedFraction(passer) > kStopFraction &&
        core::AngleDistance(passer.heading, Toward(passer, target)) > Degrees(30.0f)) {
        passer.motion.velocity = {};
        passer.speed = 0.0f;
        state.holdTimer = 0;
    }
    if (target.script[0].Opcode() == kOpScrambleDrill) {
        AssignmentCommand leg{};
        const core::SinCos along = core::AngleSinCos(target.heading);
        EncodeMoveCommand(leg, {target.position.x, target.position.y},
                          {target.position.x + along.cos * kLegAhead, target.position.y + along.sin * kLegAhead});
        // Has to follow EncodeMoveCommand, since it turns the encoded move into a route leg. The
        // leg is then pushed onto the target's script and leads 10 yards along his present
        // heading.
        leg.bytes[0] = kOpRouteLeg;
        leg.bytes[3] = 255;
        AssignEntity entity = EntityOf(target);
        AssignPush(AssignKind::Player, target.script.data(), leg, entity);
    }
    // The lob condition goes before the bullet condition when both hold. Without either,
    // ChoosePassStyle weighs the nearest defender and adds chance.
    uint8_t style = 0;
    if (Has(passer, kLobStyle))
        style = kLobPassStyle;
    else if (Has(passer, kBulletStyle))
        style = kBulletPassStyle;
    else
        style = ChoosePassStyle(passer, target, true);
    QueuePassAction(passer, PassActionKind::CpuThrow, target.index, style);
    return 1;
}

/// The read of a decision; nullopt when it reached no decision and the play goes on to the pocket movement.
std::optional<uint8_t> Read(FieldPlayer& passer, PassPlayState& state, const OctantValues& pressures, float& score)
{
    // Runs before the sum because it marks receivers as left out. An aggressive passer skips it
    // and keeps the whole field open to the draw.
    if (SpecialPassKind() != 0 && state.aggressive == 0)
        SpecialPlayReceiverFilter(state, passer);
    std::array<uint8_t, 5> receivers{};
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
        receivers[slot] = ReceiverIndexOfSlot(passer, slot);
    // Fills the marks 0 and 1 as well. WeightSum then sets the men who may not receive back to 0.
    if (Has(passer, kEvenWeights))
        state.receiverWeight.fill(50);
    const int32_t sum = WeightSum(passer, state);
    // A play whose receivers all weigh nothing has nobody to pick.
    const int32_t n = sum > 0 ? core::RandomInRange(core::RandomStream::Game, sum) : 0;
    // A draw of 0 picks nobody, and a target that is already set is not drawn again. After a
    // scramble the run has replaced the pass play, so the read must end here.
    if (n != 0 && TargetOf(state) == nullptr && PickByWeight(passer, state, n) == PickResult::Scrambled)
        return 1;
    if (FieldPlayer* target = TargetOf(state)) {
        RateReceivers(passer, state, receivers, score);
        // The drawn man is kept only if he improvises on his route and is rated 1 or better. In
        // other cases ReadAgain chooses, so the draw mainly decides whether a receiver is looked
        // for at all.
        const bool keep = IsOnRoute(target) && RunsScrambleDrill(*target) &&
                          (state.targetSlot >= kPassReceiverSlots || state.receiverStatus[state.targetSlot] <= 1);
        if (!keep)
            ReadAgain(passer, state);
    }
    if (PctlSideController(passer.team) != kNoSideController && Has(passer, kFocusSideline) &&
        state.worstPressure > 6.0f) {
        FieldPlayer* first = receivers[0] < kPlayersPerSide ? PlayerRecordAt(passer.team, receivers[0]) : nullptr;
        FieldPlayer* fifth = receivers[4] < kPlayersPerSide ? PlayerRecordAt(passer.team, receivers[4]) : nullptr;
        FieldPlayer* middle = first;
        // Takes the first or the fifth receiver, whichever stands nearer the middle of the field.
        // The null test comes first, so the first receiver's position is not read when he is
        // missing.
        if (middle == nullptr || (fifth != nullptr && std::fabs(fifth->position.x) < std::fabs(first->position.x)))
            middle = fifth;
        if (middle != nullptr)
            SetTarget(state, middle, kCheckDownSlot);
    }
    if (FieldPlayer* target = TargetOf(state))
        return ThrowAtTarget(passer, state, *target);
    // Despite the name of the check, a positive answer makes him run with the ball.
    if (ThrowAwayCheck(passer)) {
        Scramble(passer);
        return 1;
    }
    // Here 0 means that a pass action is already queued, so the update ends without pocket
    // movement. An empty result lets the movement go on.
    if (LateOptions(passer, state, pressures, receivers))
        return 0;
    return std::nullopt;
}

/// Turns a standing passer in place toward his straight-ahead facing.
void TurnInPlace(FieldPlayer& passer)
{
    constexpr core::Angle kHandOffset = 75;
    constexpr uint8_t kTurnLeftVariant = 6;
    constexpr uint8_t kTurnRightVariant = 3;
    const bool left = passer.handedness != 0;
    const core::Angle ahead =
        (left ? core::kQuarterTurn + kHandOffset : core::kQuarterTurn - kHandOffset) & core::kAngleMask;
    if (core::AngleDistance(passer.heading, ahead) <= Degrees(30.0f))
        return;
    EntityResetAnimation(passer);
    // Shifting up and back by 8 bits extends the sign of the 24-bit difference, which gives the
    // shorter way round. From heading 0x500000 to 0x400000 the difference 0xF00000 becomes
    // -0x100000, a turn to the right.
    const int32_t turn = static_cast<int32_t>(((ahead - passer.heading) & core::kAngleMask) << 8) >> 8;
    passer.links[0] = turn > 0 ? kTurnLeftVariant : kTurnRightVariant;
    passer.links[1] = left ? 2 : 1;
    // The turn request is in place while the animation is started. Afterwards the mode goes to
    // Stand and the done flag is cleared, so a flag from an earlier animation does not count for
    // this one.
    passer.request.mode = static_cast<uint8_t>(RequestMode::TurnOnSpot);
    passer.request.direction = ahead;
    passer.request.facing = ahead;
    passer.request.speed = 1.0f;
    (void)anim::AnimLayersPlay(passer.layers, passer.trackList, passer.Tracks(), kTurnInPlaceAnimation, 1.0f, &passer);
    passer.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    passer.flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
}

void PocketMovement(FieldPlayer& passer, PassPlayState& state)
{
    constexpr int32_t kSettleTicks = 9;
    // During the drop back MoveByUpdate moves him, and a second request here would get in its way.
    // The hold timer does not run down in that time either.
    if (state.dropBackPending != 0)
        return;
    if (state.underPressure != 0 || state.holdTimer > 0) {
        (void)PocketSteer(passer, static_cast<int32_t>(state.scrambleHeading), 1.0f);
    } else if (passer.CurrentAnimId() == kTurnInPlaceAnimation) {
        // While the turn animation plays he holds his direction at speed 0, so that the turn is
        // not started over.
        passer.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        passer.request.direction = passer.movementDirection;
        passer.request.facing = passer.movementDirection;
        passer.request.speed = 0.0f;
    } else if (state.elapsed > kSettleTicks && SpeedFraction(passer) <= kStandingFraction) {
        TurnInPlace(passer);
    }
    state.holdTimer = static_cast<int16_t>(state.holdTimer - kStepTicks);
}

bool SackAvoidDue(FieldPlayer& passer, const PassPlayState& state)
{
    constexpr float kSackReach = 3.0f;
    constexpr int32_t kSackClock = 80;
    constexpr int32_t kDrillThrowTicks = 199;
    // In drill 3 time alone forces the throw, even with no rusher close.
    if (InDrill(3) && state.elapsed > kDrillThrowTicks)
        return true;
    float distance = 0.0f;
    FieldPlayer* nearest = NearestPlayerOfSide(passer, DefenseSide(passer), 0, kPlayersPerSide, distance);
    // The null test has to come first, as the distance means nothing without a player. After it
    // the rusher must be within 3 yards and the block clock above 80; a clear path and an actual
    // rush are checked last.
    if (nearest == nullptr || distance > kSackReach || BlockClock() <= kSackClock)
        return false;
    FieldPlayer* blocker = nullptr;
    return IsPathClear(passer, *nearest, &blocker) && IsRushing(*nearest);
}

}  // namespace

// Sorts the play's special code into kinds. 0 is an ordinary play, and callers use that to allow a
// scramble or to skip the receiver filter. Kind 3 makes the filter aim at the goal line instead of
// the line to gain.
int32_t SpecialPassKind()
{
    constexpr int32_t kSpecialCodeA = 8;
    constexpr int32_t kSpecialCodeB = 36;
    constexpr int32_t kSpecialCodeEndZone = 21;
    switch (PlaybookSpecialPlayCode()) {
    case kSpecialCodeA:
        return 1;
    case kSpecialCodeB:
        return 2;
    case kSpecialCodeEndZone:
        return 3;
    default:
        return 0;
    }
}

// Mirrors a 7-bit direction left to right, with 128 steps to the turn. 16, or 45 degrees, becomes
// 48, or 135 degrees, while 32, straight ahead, stays 32. A second call restores the first value.
void PassPlayPrepare(AssignmentCommand& command)
{
    // The direction of the holder's pass play is in byte 3.
    command.bytes[3] = static_cast<uint8_t>((-command.bytes[3] - 64) & 0x7f);
}

// Fills the work state and the command for a new run of the play. A passer steered by the user
// gets the shell, the carry arm and the weights and then returns; the decision fields are set for
// the others alone.
uint8_t PassPlayStart(AssignEntity& entity)
{
    FieldPlayer* passer = PlayerRecordAt(entity.side, entity.index);
    if (passer == nullptr)
        return 1;
    AssignmentCommand& command = passer->script[0];
    PassPlayState& state = passer->work.passPlay;
    state.shell = static_cast<uint8_t>(CoverageShellKind::None);
    state.target = kNoEntity;
    state.targetSlot = kNoSlot;
    state.receiverStatus.fill(Has(*passer, kRateTight) ? 1 : 2);
    state.shellHole.fill(kNoShellHole);
    CountDeepShell(state, *passer);
    PlayerSetCarryArm(*passer, passer->handedness != 0 ? 1 : 2);
    CopyRouteWeights(state, *passer);
    if ((passer->flags & kPlayerUserSteered) != 0)
        return 0;
    state.readState = 2;
    state.patience = kStartPatience;
    state.worstPressure = kStartWorstPressure;
    // The first wait is twice a random draw, so even a quarterback starts slower than he goes on.
    // The decide-at-once condition sets it to 0, which lets the first update take a decision.
    state.decisionCountdown =
        Has(*passer, kDecideAtOnce)
            ? int8_t{0}
            : static_cast<int8_t>(2 * core::RandomInRange(core::RandomStream::Game, DecisionInterval(*passer)));
    state.underPressure = 0;
    state.holdTimer = 0;
    state.elapsed = 0;
    state.scrambleHeading = 0;
    state.leftPocket = 0;
    // The work area starts from what the previous head left: a flag the read never clears starts clear.
    state.aggressive = 0;
    passer->flags &= ~static_cast<uint32_t>(kPlayerLeftPocketByUser | kPlayerOutOfPocket);
    // The pump mark has to be read and removed before byte 1 is compared with the modes. Left in
    // place, 0x81 would not match the drop back mode 1.
    state.noPump = (command.bytes[1] & kPumpDoneBit) != 0 ? 1 : 0;
    command.bytes[1] = static_cast<uint8_t>(command.bytes[1] & ~kPumpDoneBit);
    // Three ways to start: a fake still due counts pumpCount down first; after a fake the read
    // starts from 0; with no fake wanted it starts from 2. In the last two noPump ends up 1,
    // without which Read is not reached.
    if (Has(*passer, kPumpFake) && state.noPump == 0) {
        state.pumpCount = core::RandomBetween(core::RandomStream::Game, 1, 3);
    } else {
        state.pumpCount = -1;
        if (state.noPump != 0)
            state.readState = 0;
        else
            state.noPump = 1;
    }
    state.dropBackPending = 0;
    if (command.bytes[1] == kModeDropBack) {
        // Moves the bytes down one place into the form that MoveByStart reads. Byte 1 is then set
        // to 0, so a later start of the same command does not drop back a second time.
        command.bytes[1] = command.bytes[2];
        command.bytes[2] = command.bytes[3];
        command.bytes[3] = 255;
        (void)MoveByStart(entity);
        command.bytes[1] = 0;
        state.dropBackPending = 1;
    }
    CopyRouteWeights(state, *passer);
    // A man who is not a quarterback on the roster gets the non-passer style, whatever style his
    // record holds. The scramble limits and the decay of patience depend on this value.
    state.style = passer->rosterPosition != static_cast<uint8_t>(PositionCode::QB) ? kNonPasserStyle : passer->style;
    state.styleCopy = state.style;
    HotRead(state, *passer);
    return CurrentPlayPhase() != PlayPhase::DuringPlay ? 1 : 0;
}

uint8_t PassPlayInterrupt(AssignEntity& entity)
{
    FieldPlayer* passer = PlayerRecordAt(entity.side, entity.index);
    if (passer == nullptr)
        return 1;
    // Puts the play's own weights back, so that boosts and marks from this pass play do not stay
    // in the play. In follow mode nothing is written.
    if (passer->script[0].bytes[1] != kModeFollow) {
        const PassPlayState& state = passer->work.passPlay;
        for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
            PlayReceiverSetWeight(passer->team, slot, state.savedWeight[slot]);
    }
    return 1;
}

uint8_t PassPlayUpdate(AssignEntity& entity)
{
    FieldPlayer* passer = PlayerRecordAt(entity.side, entity.index);
    if (passer == nullptr)
        return 1;
    if (InDrill(2))
        return 0;
    if (passer->script[0].bytes[1] == kModeFollow)
        return FollowBall(*passer);
    if (PlanCacheRunClass()) {
        Scramble(*passer);
        return 1;
    }
    PassPlayState& state = passer->work.passPlay;
    // Starts from the saved weights again before this update changes them. Without this, a focus
    // boost would pile up from one decision to the next.
    RestoreReceiverWeights(state, *passer);
    state.elapsed += kStepTicks;
    state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown - kStepTicks);
    // Takes a second step off the countdown, so his decisions come twice as fast, and makes him
    // aggressive in each such update.
    if (Has(*passer, kHurryDecisions)) {
        state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown - kStepTicks);
        state.aggressive = 1;
    }
    if (state.dropBackPending != 0) {
        if (MoveByUpdate(entity) != 0)
            state.dropBackPending = 0;
    } else {
        // Patience does not run down while he is still dropping back.
        DecayPatience(state, *passer);
    }
    (void)QueueAfterPlayReaction(*passer, 1);  // queued only after the whistle
    RefreshReceiverWeights(state, *passer);
    // Once the ball is out of his hands he keeps moving the way he was going at the same speed,
    // and no more decisions are made.
    if (BallHeldBy(passer) == nullptr) {
        passer->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        passer->request.direction = passer->movementDirection;
        passer->request.facing = passer->movementDirection;
        passer->request.speed = SpeedFraction(*passer);
        return 1;
    }
    // The order sets the priority: a run goes before the forced throw at a close rusher, and both
    // are tested in each update that gets this far, without waiting for the decision countdown.
    if (ScrambleCheck(*passer) && SpecialPassKind() == 0) {
        Scramble(*passer);
        return 1;
    }
    if (SackAvoidDue(*passer, state)) {
        SackAvoidThrow(*passer);
        return 0;
    }
    if (state.decisionCountdown < 1) {
        OctantValues pressures{};
        float score = AssessPressure(*passer, state, pressures);
        // The mark goes into the command before the fake is queued. When the play starts again
        // PassPlayStart finds it and does not ask for another fake. The slot faked at is drawn
        // without looking at weights.
        if (state.pumpCount < 0 && state.noPump == 0) {
            passer->script[0].bytes[1] = static_cast<uint8_t>(passer->script[0].bytes[1] | kPumpDoneBit);
            const auto slot = static_cast<size_t>(core::RandomBetween(core::RandomStream::Game, 0, 4));
            QueuePassAction(*passer, PassActionKind::PumpFake, ReceiverIndexOfSlot(*passer, slot), kPumpStyle);
            return 0;
        }
        // Real reads begin when readState is below 0 and no fake is due. Until then a decision
        // just runs down the pump count or the read state, and PocketPressure can cut the wait
        // short by setting readState to -1.
        if (state.readState < 0 && state.noPump != 0) {
            if (const std::optional<uint8_t> answer = Read(*passer, state, pressures, score))
                return *answer;
        } else if (state.pumpCount < 0) {
            state.readState = static_cast<int8_t>(state.readState - kStepTicks);
        } else {
            state.pumpCount -= kStepTicks;
        }
    }
    PocketMovement(*passer, state);
    return 0;
}

bool ScrambleCheck(FieldPlayer& passer)
{
    if (InDrill(3) || InDrill(7))
        return false;
    if (ScrimFlag(0))
        return true;
    PassPlayState& state = passer.work.passPlay;
    bool scramble = false;
    // Positions up to WR go through the tests of pocket, depth and defenders. The others depend on
    // ScrambleChance alone.
    if (passer.playingPosition <= static_cast<uint8_t>(PositionCode::WR)) {
        struct Reach {
            float angle;
            float margin;
            float secondMargin;
        };
        // The angle narrows the cone searched ahead and the margins loosen the limits. Style 1 may
        // be 1.5 + 3.5 = 5 yards from the line, needs 10 - 5 = 5 clear yards and searches 135 - 60
        // = 75 degrees. Style 0 gets 1.5 yards, 10 yards and 135 degrees.
        const Reach reach = state.style == 1   ? Reach{60.0f, 3.5f, 5.0f}
                            : state.style == 2 ? Reach{30.0f, 1.75f, 2.5f}
                                               : Reach{0.0f, 0.0f, 0.0f};
        constexpr int32_t kLongRushTicks = 299;
        const bool longRush = state.style == kScramblerStyle && BlockClock() > kLongRushTicks;
        const float spotY = Spot().y;
        const float behind = std::fabs(passer.position.y - spotY);
        if ((passer.flags & kPlayerOutOfPocket) != 0) {
            if (behind <= kBehindTheSpot + reach.margin || longRush) {
                const int32_t down = ScrimDown();
                const float toGain = ScrimLineToGain() - spotY;
                const float clearAhead = 10.0f - reach.secondMargin;
                auto nearestAhead = [&](float& distance) {
                    return NearestPlayerAhead(passer, DefenseSide(passer), 0, kPlayersPerSide,
                                              static_cast<int32_t>(Degrees(135.0f - reach.angle)), distance, false);
                };
                if (PrePlayMode() != 2) {
                    float distance = 0.0f;
                    // On these downs a run needs either room ahead or a won roll. ScrambleChance
                    // is called only when a defender is too close.
                    if (down <= 2 || (down == 3 && state.style == kScramblerStyle)) {
                        const FieldPlayer* ahead = nearestAhead(distance);
                        scramble = ahead == nullptr || distance > clearAhead || ScrambleChance(passer, state);
                    } else if (toGain < 5.0f) {
                        const FieldPlayer* ahead = nearestAhead(distance);
                        // Takes off the passer's own distance to the line, so the limit applies to
                        // the room past the ball. A defender 12 yards away from a passer 4 yards
                        // back counts as 8.
                        distance -= spotY - passer.position.y;
                        scramble = ahead == nullptr || distance > clearAhead;
                    }
                } else if (down == 3 && toGain <= 5.0f) {
                    // On third and short in this mode he runs unless the outside is closed. For
                    // styles 0 and 2 one defender less than 5 yards past the ball and wider than
                    // the passer on his side of the field is enough to stop him.
                    scramble = true;
                    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                        const FieldPlayer* defender = PlayerRecordAt(DefenseSide(passer), index);
                        if (defender == nullptr || defender->position.y >= spotY + 5.0f)
                            continue;
                        const bool wider = passer.position.x >= 0.0f ? defender->position.x > passer.position.x
                                                                     : defender->position.x < passer.position.x;
                        if (wider && (state.style == 0 || state.style == 2))
                            scramble = false;
                    }
                }
            }
        } else {
            // Inside the pocket he runs when the read is due and he is still within 1.5 yards of
            // the line, or when a style 1 passer has held out past 299 on the block clock. An
            // aggressive passer stays in.
            scramble = ((state.readState < 0 && behind <= kBehindTheSpot) || longRush) && state.aggressive == 0;
        }
    } else {
        scramble = ScrambleChance(passer, state);
    }
    if (!scramble && Has(passer, kScrambleByPatience))
        scramble = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 100)) > state.patience;
    return scramble;
}

bool ScrambleChance(FieldPlayer& passer, PassPlayState& state)
{
    constexpr int32_t kChanceTicks = 38;
    // Lets the roll happen once in 38 ticks, at 2, 40, 78 and so on. Without this the chance would
    // be rolled in each update and he would soon run in nearly every play.
    if (state.elapsed % kChanceTicks != 2)
        return false;
    if (passer.rosterPosition == static_cast<uint8_t>(PositionCode::QB) && state.style != kScramblerStyle)
        return false;
    const PlayRecord* defensePlay = TeamPlayList(DefenseSide(passer));
    // The defense's play type sets the first hurdle. A missing record counts as type 0, which is
    // not listed and rules out the run.
    const int32_t type = defensePlay != nullptr ? defensePlay->typeCode : 0;
    float base = 0.0f;
    if (type == 31 || type == 33)
        base = 1.0f;
    else if (type == 34)
        base = 0.8f;
    else if (type == 36 || type == 42)
        base = 0.7f;
    else
        return false;
    if (core::RandomUnit(core::RandomStream::Game) >= base)
        return false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(DefenseSide(passer), index);
        if (defender != nullptr && defender->script[0].Opcode() == kOpSpy) {
            // A spy stops the run in 60 percent of cases. The break means that further spies add
            // no roll.
            if (core::RandomUnit(core::RandomStream::Game) < 0.6f)
                return false;
            break;
        }
    }
    // Each target who is open talks him out of running: status 0 with 90 percent, status 1 with 45
    // percent. Passing the check-down ends this search early in 20 percent of cases, so men later
    // in the read order may not be asked.
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot) {
            if (core::RandomUnit(core::RandomStream::Game) < 0.2f)
                break;
            continue;
        }
        const uint8_t weight = state.receiverWeight[static_cast<size_t>(slot)];
        const FieldPlayer* receiver = ReceiverOfSlot(passer, static_cast<size_t>(slot));
        if (weight == kNotTarget || weight == kExcluded || receiver == nullptr)
            continue;
        const int32_t status = ReceiverTargetStatus(*receiver);
        if (status == 0 && core::RandomUnit(core::RandomStream::Game) < 0.9f)
            return false;
        if (status == 1 && core::RandomUnit(core::RandomStream::Game) < 0.45f)
            return false;
    }
    // The last roll depends on speed: a rating of 167 gives 0.4 and 218 gives 51 / 255 * 0.5 + 0.4
    // = 0.5. The lower bound keeps the chance from going negative.
    const float speed = static_cast<float>(passer.RatingOf(Rating::Speed));
    return core::RandomUnit(core::RandomStream::Game) < std::max(0.0f, (speed - 167.0f) / 255.0f * 0.5f + 0.4f);
}

// Later tests override earlier ones: the sideline beats the end zone, and the end zone beats the
// read. A score set for the end zone stays even when a sideline bias replaces it. The sidelines
// count only while he is moving toward them.
PocketBiasKind ChoosePocketBias(const FieldPlayer& passer, const PassPlayState& state, float& score)
{
    PocketBiasKind bias = PocketBiasKind::Normal;
    if (state.readState < 0)
        bias = state.styleCopy == kScramblerStyle ? PocketBiasKind::ReadNowScrambler : PocketBiasKind::ReadNow;
    if (passer.position.y < kEndZoneDepth) {
        bias = PocketBiasKind::EndZone;
        score = passer.position.y < kDeepEndZoneDepth ? -10.0f : -20.0f;
    }
    if (passer.position.x > kPocketSidelineX && passer.motion.velocity.x > 0.0f)
        bias = PocketBiasKind::RightSideline;
    else if (passer.position.x < -kPocketSidelineX && passer.motion.velocity.x < 0.0f)
        bias = PocketBiasKind::LeftSideline;
    return bias;
}

float PocketPressure(PocketBiasKind bias, const OctantValues& pressures, float score, PassPlayState& state,
                     const FieldPlayer& passer)
{
    if (state.underPressure == 0)
        return score;
    const OctantValues& table = kPocketBias[static_cast<size_t>(bias)];
    const core::Angle preferred = passer.handedness != 0 ? Degrees(135.0f) : Degrees(45.0f);
    // An old worst pressure is carried over, but at most as 4. After a hot read's 8 the new value
    // is therefore at least 4, while the starting -100 gives way to the highest octant.
    float worst = std::min(state.worstPressure, 4.0f);
    float worstRaw = -1.0e9f;
    float lowest = 1.0e9f;
    for (size_t octant = 0; octant < pressures.size(); ++octant) {
        const core::Angle heading = static_cast<core::Angle>(octant) * Degrees(45.0f);
        // Uses the raw pressure without the bias. Three octants above 3 turn a score of 0 into
        // -60, and a single one already makes the read due.
        if (pressures[octant] > 3.0f) {
            score -= 20.0f;
            state.readState = kReadNow;
        }
        const float value = table[octant] + pressures[octant];
        if (value > worst || (value == worst && pressures[octant] > worstRaw)) {
            worst = value;
            worstRaw = pressures[octant];
            state.worstHeading = static_cast<int32_t>(heading);
        }
        // Breaks ties for the escape heading toward 135 degrees when handedness is not 0 and
        // toward 45 degrees otherwise. The first octant is below the starting limit, so an old
        // escape heading is replaced before ties matter.
        const bool nearer = core::AngleDistance(heading, preferred) <
                            core::AngleDistance(static_cast<core::Angle>(state.escapeHeading), preferred);
        if (value < lowest || (value == lowest && nearer)) {
            lowest = value;
            state.escapeHeading = static_cast<int32_t>(heading);
        }
    }
    state.worstPressure = worst;
    return score;
}

float PressureThreshold(const FieldPlayer& passer)
{
    return Has(passer, kHighThreshold) ? 6.0f : 2.0f;
}

// Follows what the receivers are doing now. A target who is down or blocking, or has a block as
// his next command after two kinds of head, drops to 0. A man back on a route gets his saved
// weight again, unless the play gave him 0 from the start.
void RefreshReceiverWeights(PassPlayState& state, FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(passer, slot);
        if (receiver == nullptr)
            continue;
        const uint8_t head = receiver->script[0].Opcode();
        const uint8_t weight = state.receiverWeight[slot];
        const bool target = weight != kNotTarget && weight != kExcluded;
        const bool blocks =
            head == kOpKnockDown || head == kOpGetUp || head == kOpPassBlock || head == kOpRunBlock ||
            ((head == kOpBearingLeg || head == kOpWaitForBall) && SecondOpcode(*receiver) == kOpPassBlock);
        if (target && blocks)
            WriteWeight(passer, state, slot, kNotTarget);
        else if (!target && state.savedWeight[slot] != kNotTarget &&
                 (head == kOpRouteLeg || head == kOpScrambleDrill || head == kOpRouteOption))
            WriteWeight(passer, state, slot, state.savedWeight[slot]);
    }
}

void RestoreReceiverWeights(PassPlayState& state, FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
        WriteWeight(passer, state, slot, state.savedWeight[slot]);
}

void DecayPatience(PassPlayState& state, const FieldPlayer& passer)
{
    (void)passer;
    // Counts 30 to the second. At 60 he has reached 2.0, so patience is multiplied by 0.98, or by
    // 0.96 for a scrambler. The factor applies per call and not per second, so patience falls
    // quickly after 2.3.
    const float seconds = static_cast<float>(state.elapsed) / 30.0f;
    if (seconds <= 1.3f)
        return;
    float keep = 0.95f;
    if (seconds < 1.8f)
        keep = 0.99f;
    else if (seconds < 2.3f)
        keep = 0.98f;
    // A scrambler runs out of patience faster.
    if (state.style == kScramblerStyle)
        keep -= 0.02f;
    state.patience *= keep;
}

// Shifts the weights toward the area the passer favours, in passing plans only. Within each pair
// of conditions the first one wins, so at most three of them count. The index checks also turn
// away slots without a player.
void BoostReceiverWeights(FieldPlayer& passer, PassPlayState& state, int32_t slot, int32_t receiverIndex)
{
    constexpr float kSidelineGain = 0.0375f * 255.0f;
    constexpr float kMiddleBand = 18.67f;
    constexpr float kShortMiddleDepth = 22.5f;
    if (!PlanCachePass() || slot < 0 || slot >= static_cast<int32_t>(kPassReceiverSlots) || receiverIndex < 0 ||
        receiverIndex >= kPlayersPerSide)
        return;
    const bool sideline = Has(passer, kFocusSideline);
    const bool middle = !sideline && Has(passer, kFocusMiddle);
    const bool toGain = Has(passer, kFocusLineToGain);
    const bool anyDepth = !toGain && Has(passer, kFocusAnyDepth);
    const bool deep = Has(passer, kFocusDeep);
    const bool shallow = !deep && Has(passer, kFocusShort);
    const int32_t k = ((sideline || middle) ? 1 : 0) + ((toGain || anyDepth) ? 1 : 0) + ((deep || shallow) ? 1 : 0);
    // No focus condition: the play's weights stand.
    if (k == 0)
        return;
    // Shares 255 among the active kinds of focus. With middle and deep the step is 127.5: a man
    // who meets one goes from 50 to 50 + 127 = 177, and one who meets both reaches the limit of
    // 255. The sideline gain is not shared; it grows by about 9.56 per yard from the middle.
    const float step = 255.0f / static_cast<float>(k);
    const FieldPlayer* receiver = PlayerRecordAt(passer.team, static_cast<uint8_t>(receiverIndex));
    if (receiver == nullptr)
        return;
    const float x = receiver->position.x;
    const float y = receiver->position.y;
    const float lineToGain = ScrimLineToGain();
    const float split = Spot().y + kShortMiddleDepth;
    float gain = 0.0f;
    if (sideline)
        gain += std::fabs(x) * kSidelineGain;
    else if (middle && std::fabs(x) < kMiddleBand)
        gain += step;
    if (toGain && y >= lineToGain - 1.0f && y <= lineToGain + 7.0f)
        gain += step;
    else if (anyDepth)
        gain += step;
    if (deep && y > split)
        gain += step;
    else if (shallow && y < split)
        gain += step;
    auto& weight = state.receiverWeight[static_cast<size_t>(slot)];
    // A man who meets no focus becomes no target at all, even if the play gave him weight. The
    // limit keeps the sum from wrapping around in the byte.
    weight = gain <= 0.0f ? kNotTarget
                          : static_cast<uint8_t>(std::min(255.0f, static_cast<float>(weight) + std::floor(gain)));
}

void RateReceivers(FieldPlayer& passer, PassPlayState& state, const std::array<uint8_t, 5>& receivers, float& score)
{
    (void)receivers;
    const bool drill7 = InDrill(7);
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot)
            continue;
        const auto s = static_cast<size_t>(slot);
        const FieldPlayer* receiver = ReceiverOfSlot(passer, s);
        const uint8_t weight = state.receiverWeight[s];
        if (receiver != nullptr && weight != kNotTarget && weight != kExcluded) {
            // The score is passed by reference. A close rusher found while rating one man resets
            // it to 0, and the men after him are rated with that value.
            uint8_t status = ReceiverStatusUnderPressure(passer, state, score, *receiver);
            // The order matters when both conditions hold: 2 is first lowered to 1 and then raised
            // to 2 again, so just status 0 stays open.
            if (Has(passer, kRateTight))
                status = std::min<uint8_t>(status, 1);
            if (Has(passer, kRateCovered) && status > 0)
                status = 2;
            state.receiverStatus[s] = drill7 ? 0 : status;
            ReceiverShellHole(state, *receiver, slot);
        } else {
            // A slot without a target gets the status PassPlayStart gave it, so an old rating
            // cannot make it look open. In drill 7 everybody counts as open.
            state.receiverStatus[s] = drill7 ? 0 : (Has(passer, kRateTight) ? 1 : 2);
        }
    }
}

uint8_t ReceiverStatusUnderPressure(const FieldPlayer& passer, const PassPlayState& state, float& score,
                                    const FieldPlayer& receiver)
{
    constexpr float kCloseRusher = 4.0f;
    constexpr float kStandingPasser = 0.4f;
    // Calls the man open without looking at him when the passer is hemmed in. Five pressed octants
    // give -100 - 1 + 96 = -5, below 2; four give -80 - 1 + 96 = 15, and the real status is used.
    if (score + static_cast<float>(state.readState) + 96.0f < 2.0f && state.aggressive == 0)
        return 0;
    auto status = static_cast<uint8_t>(std::clamp(ReceiverTargetStatus(receiver), 0, 2));
    if (state.worstPressure >= 5.0f && state.aggressive == 0) {
        float distance = 0.0f;
        const FieldPlayer* rusher = NearestPlayerOfSide(passer, DefenseSide(passer), 0, kPlayersPerSide, distance);
        // A rusher within 4 yards closes the receiver off when the passer is slow, or when the two
        // move at least 60 degrees apart. A passer at speed who runs the same way as the rusher
        // keeps the normal rating.
        if (rusher != nullptr && distance <= kCloseRusher &&
            (SpeedFraction(passer) < kStandingPasser ||
             core::AngleDistance(passer.movementDirection, rusher->movementDirection) >= Degrees(60.0f))) {
            score = 0.0f;
            status = 2;
        }
    }
    return status;
}

void ReceiverShellHole(PassPlayState& state, const FieldPlayer& receiver, int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(kPassReceiverSlots))
        return;
    auto& hole = state.shellHole[static_cast<size_t>(slot)];
    // Clears the result of an earlier rating first, so a receiver who has left the holes is not
    // taken for one still inside.
    hole = kNoShellHole;
    const auto kind = static_cast<CoverageShellKind>(state.shell);
    if (kind == CoverageShellKind::None)
        return;
    const std::array<ShellBox, 4>& boxes = kind == CoverageShellKind::DeepThirds ? kDeepThirdsShell : kDeepHalvesShell;
    const core::Vec2T spot = Spot();
    for (size_t box = 0; box < boxes.size(); ++box) {
        const ShellBox& b = boxes[box];
        // The box edges lie relative to the ball and are cut to whole yards toward zero: 3.5 - 10
        // = -6.5 becomes -6. Taking the smaller and larger edge below allows offsets that run
        // either way. A man exactly on an edge is outside, and the first box that fits wins.
        const float x0 = std::trunc(spot.x + b.xOffset);
        const float x1 = std::trunc(spot.x + b.xOffset + b.width);
        const float y0 = std::trunc(spot.y + b.yOffset);
        const float y1 = std::trunc(spot.y + b.yOffset + b.depth);
        const float x = receiver.position.x;
        const float y = receiver.position.y;
        if (x > std::min(x0, x1) && x < std::max(x0, x1) && y > std::min(y0, y1) && y < std::max(y0, y1)) {
            hole = static_cast<uint8_t>(box);
            return;
        }
    }
}

void SpecialPlayReceiverFilter(PassPlayState& state, const FieldPlayer& passer)
{
    const float targetY = SpecialPassKind() == 3 ? kGoalLine : ScrimLineToGain();
    // If the farthest receiver is at or beyond the passer's range, nobody is filtered out.
    if (FarthestReceiverDistance(passer) >= ThrowRange(passer, 1.0f, false))
        return;
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const uint8_t weight = state.receiverWeight[slot];
        const uint8_t index = ReceiverIndexOfSlot(passer, slot);
        if (weight == kNotTarget || weight == kExcluded || index >= kPlayersPerSide)
            continue;
        // One reason is enough to stay in the draw: close to the target line, or nobody covering
        // the way there. The mark is written to the play as well and lasts until the saved weights
        // are restored.
        if (!ReceiverNearTarget(index, passer, targetY) && !ReceiverUncovered(index, targetY))
            WriteWeight(passer, state, slot, kExcluded);
    }
}

bool ReceiverNearTarget(int32_t receiverIndex, const FieldPlayer& passer, float targetY)
{
    const FieldPlayer* receiver = PlayerRecordAt(passer.team, static_cast<uint8_t>(receiverIndex));
    if (receiver == nullptr)
        return false;
    // True in the last quarter of the way. With the passer at y = 10 and the target at 50, a
    // quarter of 40 is 10, so the receiver has to be at y = 40 or farther.
    return (targetY - passer.position.y) * 0.25f >= targetY - receiver->position.y;
}

bool ReceiverUncovered(int32_t receiverIndex, float targetY)
{
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    const FieldPlayer* receiver = PlayerRecordAt(offense, static_cast<uint8_t>(receiverIndex));
    if (receiver == nullptr)
        return false;
    // Looks twice as far as the receiver still has to go: 6 yards short means defenders within 12
    // yards count, if they are not behind him. At or past the target the reach is 0 and nobody can
    // cover him.
    const float reach = 2.0f * std::max(0.0f, targetY - receiver->position.y);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(offense ^ 1), index);
        if (defender == nullptr)
            continue;
        if (Distance(*receiver, *defender) < reach &&
            core::AngleDistance(Toward(*receiver, *defender), core::kQuarterTurn) <= core::kQuarterTurn)
            return false;
    }
    return true;
}

// Decides whether Read may give up on throwing and run. A focus on the line to gain or on deep
// throws forbids it, even when the patience condition holds. Otherwise it takes that condition, or
// an ordinary play without a sideline focus.
bool ThrowAwayCheck(const FieldPlayer& passer)
{
    if (InDrill(3) || InDrill(7))
        return false;
    if (Has(passer, kFocusLineToGain) || Has(passer, kFocusDeep))
        return false;
    if (Has(passer, kScrambleByPatience))
        return true;
    return SpecialPassKind() == 0 && !Has(passer, kFocusSideline);
}

bool LateOptions(FieldPlayer& passer, PassPlayState& state, const OctantValues& pressures,
                 const std::array<uint8_t, 5>& receivers)
{
    (void)receivers;
    // Works out a heading for PocketMovement. Without strong pressure the earlier scrambleHeading
    // stays.
    if (state.underPressure != 0 && state.worstPressure > 4.0f) {
        const core::Angle escape = static_cast<core::Angle>(state.escapeHeading) & core::kAngleMask;
        const bool toPlusX = core::AngleDistance(escape, 0) < core::kQuarterTurn;
        core::Angle choice = escape;
        if (passer.position.y < kDeepInOwnEnd) {
            choice = escape;
        } else if (core::AngleDistance(escape, Degrees(270.0f)) > Degrees(30.0f)) {
            const bool outOfPocket = (passer.flags & kPlayerOutOfPocket) != 0;
            if (state.style == kScramblerStyle && outOfPocket)
                choice = toPlusX ? Degrees(47.0f) : Degrees(133.0f);
            else
                choice = toPlusX ? 0 : core::kHalfTurn;
            const size_t octant = static_cast<size_t>(SectorOf(static_cast<int32_t>(choice)));
            const size_t side = toPlusX ? 0 : 4;
            if (pressures[octant] != 0.0f && pressures[octant] > pressures[side])
                choice = toPlusX ? 0 : core::kHalfTurn;
        } else {
            // The escape points straight back here, so it is turned toward the side of the ball he
            // stands on.
            choice = passer.position.x > Spot().x ? Degrees(330.0f) : Degrees(240.0f);
        }
        const OctantValues& bias = kPocketBias[static_cast<size_t>(PocketBiasKind::Normal)];
        auto valueAt = [&](core::Angle heading) {
            const auto octant = static_cast<size_t>(SectorOf(static_cast<int32_t>(heading)));
            return bias[octant] + pressures[octant];
        };
        // The measured escape wins ties, so he slides elsewhere only for a strictly lower value.
        // Both are weighed with the normal bias, whatever bias chose the escape.
        state.scrambleHeading = static_cast<int32_t>(valueAt(escape) <= valueAt(choice) ? escape : choice);
    }
    const int32_t down = ScrimDown();
    // The limit rises from 5 to 7 on third down, and on fourth down the throw is not tried. An
    // awareness roll has to succeed as well.
    if (((down == 1 || down == 2) && state.worstPressure > 5.0f) || (down == 3 && state.worstPressure > 7.0f)) {
        if (core::RandomInRange(core::RandomStream::Game, 153) < passer.RatingOf(Rating::Awareness) &&
            SackEscapeThrow(passer, state))
            return true;
    }
    size_t best = 0;
    int32_t bestWeight = -1;
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const int32_t weight = state.receiverWeight[slot];
        const bool preferred = slot != state.targetSlot;
        // On equal weights a later slot replaces the earlier one unless it is the current
        // target's, which steers the fake away from him.
        if (weight > bestWeight || (weight == bestWeight && preferred)) {
            best = slot;
            bestWeight = weight;
        }
    }
    // A rare late fake, made at a draw of 0 and with the worst pressure between 2 and 3.
    if (!Has(passer, kNoLatePump) && core::RandomInRange(core::RandomStream::Game, 85) == 0 &&
        state.worstPressure >= 2.0f && state.worstPressure <= 3.0f) {
        QueuePassAction(passer, PassActionKind::PumpFake, ReceiverIndexOfSlot(passer, best), kPumpStyle);
        return true;
    }
    return false;
}

// Returns true only when it has queued a pass action, which ends the update. With the two other
// special codes it makes him aggressive instead, so the next read skips the receiver filter and
// the shortcut that calls men open. An ordinary play allows a throw away outside the pocket before
// fourth down.
bool SackEscapeThrow(FieldPlayer& passer, PassPlayState& state)
{
    constexpr int32_t kCodeA = 8;
    constexpr int32_t kCodeEndZone = 21;
    constexpr int32_t kCodeB = 36;
    const int32_t code = PlaybookSpecialPlayCode();
    if (code == kCodeEndZone) {
        QueuePassAction(passer, PassActionKind::EndZone, kNoPassTarget, kBulletPassStyle);
        return true;
    }
    if (code == kCodeA || code == kCodeB) {
        state.aggressive = 1;
        return false;
    }
    if ((passer.flags & kPlayerOutOfPocket) != 0 && ScrimDown() < 4) {
        QueuePassAction(passer, PassActionKind::ThrowAway, kNoPassTarget, kPumpStyle);
        return true;
    }
    return false;
}

void SackAvoidThrow(FieldPlayer& passer)
{
    const auto drawn = static_cast<size_t>(core::RandomBetween(core::RandomStream::Game, 0, 4));
    // The drawn slot may be empty or hold a man who is not a target now (a back kept in to block, a receiver the read
    // left out): the throw goes to the next slot that holds a target, and away when none does. A drawn target is
    // thrown at as he is.
    const PassPlayState& state = passer.work.passPlay;
    for (size_t step = 0; step < kPassReceiverSlots; ++step) {
        // Wraps around, so each slot gets one try: a draw of 3 goes through 3, 4, 0, 1 and 2.
        const size_t slot = (drawn + step) % kPassReceiverSlots;
        const uint8_t weight = state.receiverWeight[slot];
        const uint8_t index = ReceiverIndexOfSlot(passer, slot);
        if (weight == kNotTarget || weight == kExcluded || index >= kPlayersPerSide)
            continue;
        if (!Eligible(ReceiverOfSlot(passer, slot)))
            continue;
        QueuePassAction(passer, PassActionKind::CpuThrow, index, kBulletPassStyle);
        return;
    }
    QueuePassAction(passer, PassActionKind::ThrowAway, kNoPassTarget, kBulletPassStyle);
}

// Replaces the pass play command with a run with the ball. The callers return right afterwards,
// since the passer's head command has changed under them.
void Scramble(FieldPlayer& passer)
{
    const AssignmentCommand run{{kOpRunWithBall, 1, 0, 0}};
    AssignEntity entity = EntityOf(passer);
    AssignReplace(AssignKind::Player, passer.script.data(), run, entity);
    (void)RecordPlayerReplayEvent(passer);
}

// A null player counts as on his route, so callers who care have to test for null themselves. If
// the head command does not rule him out, the first route leg or pass block in the script decides;
// with neither he counts as on his route.
bool IsOnRoute(const FieldPlayer* player)
{
    if (player == nullptr)
        return true;
    const uint8_t head = player->script[0].Opcode();
    if (head == kOpKnockDown || head == kOpGetUp || head == kOpTackled || head == kOpPassBlock || head == kOpRunBlock ||
        head == kOpBlock)
        return false;
    for (const AssignmentCommand& command : player->script) {
        if (command.Opcode() == kOpRouteLeg)
            return true;
        if (command.Opcode() == kOpPassBlock)
            return false;
    }
    return true;
}

uint8_t ChoosePassStyle(const FieldPlayer& passer, const FieldPlayer& receiver, bool random)
{
    constexpr float kShortReceiver = 15.0f;
    float distance = 0.0f;
    const FieldPlayer* defender =
        NearestPlayerOfSide(receiver, static_cast<uint8_t>(receiver.team ^ 1), 0, kPlayersPerSide, distance);
    // With no defender found both offsets are 0, which leaves the lob value at an even 0.5 before
    // the distance test.
    const float across = defender != nullptr ? defender->position.x - receiver.position.x : 0.0f;
    const float along = defender != nullptr ? defender->position.y - receiver.position.y : 0.0f;
    float lob = 0.0f;
    if (along > 0.0f) {
        // A defender downfield of the receiver calls for a hard throw: at 2 yards the value is 0.
        // One who trails by 2 yards gives 0.35 * 2 + 0.5 = 1.2, a lob over him. A defender on the
        // passer's side raises the value further, one on the far side lowers it.
        lob = 0.5f - 0.25f * std::fabs(along);
        const bool straightDownfield =
            core::AngleDistance(receiver.movementDirection, core::kQuarterTurn) <= Degrees(25.0f);
        FieldPlayer* blocker = nullptr;
        if (straightDownfield && IsPathToPointClearAll(receiver, {receiver.position.x, 60.0f, 0.0f}, &blocker, 0.0f))
            lob -= 0.1f;
    } else {
        lob = 0.35f * std::fabs(along) + 0.5f;
    }
    const bool towardPasser = (passer.position.x - receiver.position.x) * across > 0.0f;
    lob += towardPasser ? 0.25f * std::fabs(across) : -0.25f * std::fabs(across);
    // The 10 outweighs everything above, so for a short throw, or a man behind the line, the
    // facing alone counts: a receiver looking at the passer gets a lob and one turned away a
    // bullet.
    if (receiver.position.y < Spot().y || Distance(passer, receiver) < kShortReceiver)
        lob += core::AngleDistance(receiver.heading, Toward(receiver, passer)) > Degrees(25.0f) ? -10.0f : 10.0f;
    lob = std::clamp(lob, 0.0f, 1.0f);
    if (!random)
        return lob < 0.5f ? kBulletPassStyle : kLobPassStyle;
    if (core::RandomUnit(core::RandomStream::Game) < 0.1f)
        return kPumpStyle;
    // The value serves as the chance of a lob: 0.7 gives one in about 70 percent of the draws that
    // get here. Without chance, 0.5 and above is a lob.
    return lob < core::RandomUnit(core::RandomStream::Game) ? kBulletPassStyle : kLobPassStyle;
}

// A holder in the middle of a pass action counts wherever he stands, while one still in the pass
// play counts only away from the line. Without a ball holder the answer is false.
bool IsPassActionHead()
{
    constexpr uint8_t kOpPassAction = 15;
    constexpr uint8_t kOpPassPlay = 18;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return false;
    const uint8_t head = holder->script[0].Opcode();
    return head == kOpPassAction || (head == kOpPassPlay && !PasserNearLine());
}

}  // namespace match
