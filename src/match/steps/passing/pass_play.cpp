/*
 * Runs the pass play of the player with the ball as the start, interrupt and update steps of one
 * script command. The start fills work.passPlay and the update works on it: counters first, then
 * the checks that can end the play early, then, once decisionCountdown is below 1, a decision. A
 * decision measures the pressure, picks and rates a receiver, and either queues a throw or falls
 * through to the pocket movement. The start has to run first because the update counts down values
 * it sets, and byte 1 of the command carries the mode and a pump-fake mark from one start to the
 * next.
 */
#include "match/steps/passing/pass_play.h"

#include "match/people/play_types.h"
#include "match/steps/passing/pass_play_support.h"

namespace match {

using namespace match::pass_play_support;

namespace {

// WeightSum adds this and PickByWeight subtracts it, so both must use the same value or the roll
// no longer fits the walk.
constexpr int32_t kCheckDownWeight = 20;
constexpr uint8_t kNoSlot = 255;
constexpr float kStartPatience = 100.0f;
// Lies below the 3, 4 and 6 that the read compares worstPressure with, so a pressure not yet
// measured counts as calm.
constexpr float kStartWorstPressure = -100.0f;
constexpr float kHotReadPressure = 8.0f;
constexpr float kAtTheLineScore = 96.0f;
constexpr float kDeepDrop = 13.0f;
constexpr float kStandingFraction = 0.1468f;
// PocketMovement also compares the current animation with this id to tell that a turn is still
// playing.
constexpr uint16_t kTurnInPlaceAnimation = 271;
constexpr uint8_t kNonPasserStyle = 2;
constexpr uint8_t kPumpDoneBit = 0x80;
constexpr uint8_t kModeDropBack = 1;
constexpr uint8_t kModeFollow = 2;
constexpr int32_t kCatchLeadTicks = 18;

// Keeps two copies: receiverWeight is changed by the read, while savedWeight stays as the play had
// it for PassPlayInterrupt to write back.
void CopyRouteWeights(PassPlayState& state, const FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        uint8_t route = 0;
        (void)PlayReceiverSlot(passer.team, slot, route);  // only the route's weight is wanted
        state.receiverWeight[slot] = route;
        state.savedWeight[slot] = route;
    }
}

// Looks at the first two commands of the script, so a drill waiting right behind the current
// command counts as well.
bool RunsScrambleDrill(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpScrambleDrill || SecondOpcode(player) == kOpScrambleDrill;
}

/// The deep shell by the deep zones the defenders play: three in the deep thirds (zones 2 to 4) or two in the deep
/// halves (zones 0 and 1). The zone is the deep-zone command's first operand; its second is not read.
void CountDeepShell(PassPlayState& state, const FieldPlayer& passer)
{
    int32_t thirds = 0;
    int32_t halves = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(DefenseSide(passer), index);
        if (defender == nullptr || defender->script[0].Opcode() != kOpDeepZone)
            continue;
        const uint8_t zone = defender->script[0].bytes[1];
        if (zone >= 2 && zone <= 4)
            ++thirds;
        else if (zone <= 1)
            ++halves;
    }
    // With neither count reached, the shell stays at the None that PassPlayStart set before the
    // call.
    if (thirds >= 3)
        state.shell = static_cast<uint8_t>(CoverageShellKind::DeepThirds);
    // Tested second, so the halves win when both counts are reached.
    if (halves >= 2)
        state.shell = static_cast<uint8_t>(CoverageShellKind::DeepHalves);
}

// One sign is enough: the command at the head of the script, the motion style, or one of the
// listed conditions. The cheap comparisons come first and the condition list is searched last.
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
    // Eight rushers settle it alone, with no look at the blockers and no awareness roll.
    bool hot = rushers >= kAllOutRush;
    if (!hot) {
        int32_t blockers = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* mate = PlayerRecordAt(OffenseSide(passer), index);
            if (mate == nullptr)
                continue;
            const uint8_t head = mate->script[0].Opcode();
            // Only a mate whose current command is a block counts, and only within 5 to either
            // side of the ball spot's x; his depth is not tested.
            if ((head == kOpPassBlock || head == kOpRunBlock) && std::fabs(mate->position.x - Spot().x) <= kBlockerBand)
                ++blockers;
        }
        // Equal numbers are not hot: five rushers against four blockers go on to the roll, five
        // against five do not. The roll is drawn only when the blockers are outnumbered, so the
        // Game stream does not advance otherwise.
        hot = blockers < rushers &&
              core::RandomInRange(core::RandomStream::Game, kAwarenessRoll) < passer.RatingOf(Rating::Awareness);
    }
    if (hot) {
        state.worstPressure = kHotReadPressure;
        state.readState = kReadNow;
        state.aggressive = 1;
    }
}

// The range of the roll for the next decision, shorter for higher awareness: a rating of 60 gives
// 4, 100 gives 3, 130 gives 2 and 200 gives 1.
int32_t DecisionInterval(const FieldPlayer& passer)
{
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
    // The goal is never behind his own y: at y 30 with the aim at y 50 he makes for 35, but with
    // the aim at 40 he stays at 30 and moves only sideways.
    const float y = std::max(passer.position.y, aim.y - kFollowBack);
    const core::Angle heading = core::AngleAtan2(y - passer.position.y, aim.x - passer.position.x) & core::kAngleMask;
    passer.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    passer.request.direction = heading;
    passer.request.facing = heading;
    passer.request.speed = kFollowSpeed;
    return 0;
}

/// The pressure around the passer and the bias of where he stands, which the late options weigh the escape with; the
/// score of the read.
float AssessPressure(FieldPlayer& passer, PassPlayState& state, OctantValues& pressures, PocketBiasKind& bias)
{
    // Rolled anew at each decision, which sets the wait until the next one.
    state.decisionCountdown =
        static_cast<int8_t>(core::RandomInRange(core::RandomStream::Game, DecisionInterval(passer)));
    if (passer.playingPosition != static_cast<uint8_t>(PositionCode::QB))
        state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown * 2);
    state.underPressure = 0;
    SectorWeights(pressures, SectorKind::Near, passer);
    float score = kAtTheLineScore;
    bias = PocketBiasKind::AtTheLine;
    const float depth = Spot().y - passer.position.y;
    if (depth > kBehindTheSpot) {
        // Only a passer still at the line starts from the at-the-line score; in the pocket each octant pressed past 3
        // costs 20 of a score that starts at 0, so that a passer pressed from five sides reads every man as open.
        score = 0.0f;
        bias = PocketBiasKind::Normal;
        const float threshold = PressureThreshold(passer);
        if (std::any_of(pressures.begin(), pressures.end(), [&](float p) { return p > threshold; })) {
            state.underPressure = 1;
            // Keeps PocketMovement steering for a while even if the next decision finds the
            // pressure gone, since that step runs on either underPressure or a hold time above 0.
            state.holdTimer = 10;
            bias = ChoosePocketBias(passer, state, score);
            // Changes the caller's array, so both PocketPressure below and LateOptions later see
            // the raised values. These are the same three octants that the end-zone row of
            // kPocketBias loads with 55, 60 and 55. A drop of 14 qualifies, one of exactly 13 does
            // not.
            if (depth > kDeepDrop || passer.position.y < kDeepInOwnEnd) {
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
        // The focus boost applies to a side that no person controls, and in a practice drill other
        // than 7 to either kind of side.
        if (PctlSideController(passer.team) == kNoSideController || drillOtherThan7)
            BoostReceiverWeights(passer, state, slot, ReceiverIndexOfSlot(passer, static_cast<size_t>(slot)));
        // Written into the state rather than only left out of the sum, because PickByWeight reads
        // the same weights afterwards.
        if (!Eligible(ReceiverOfSlot(passer, static_cast<size_t>(slot))))
            state.receiverWeight[static_cast<size_t>(slot)] = kNotTarget;
        // PickByWeight skips the same kExcluded value. The sum and the walk must count the same
        // slots, or a roll could run off the end or favour a slot.
        if (state.receiverWeight[static_cast<size_t>(slot)] != kExcluded)
            sum += state.receiverWeight[static_cast<size_t>(slot)];
    }
    return sum;
}

/// What the weighted walk of the read order found.
enum class PickResult { None, Target, Scrambled };

// Either takes the heaviest eligible receiver outright, or walks the read order taking each weight
// off n until it goes below 0. With weights 30, check-down 20 and 50, an n of 29 lands on the
// first, 30 to 49 on the check-down and 50 to 99 on the last.
PickResult PickByWeight(FieldPlayer& passer, PassPlayState& state, int32_t n)
{
    if (Has(passer, kBestReceiver)) {
        int32_t best = -1;
        for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
            const FieldPlayer* receiver = ReceiverOfSlot(passer, slot);
            // Starting from -1 lets a weight of 0 win, and the <= leaves a tie with the lower
            // slot: 30, 50, 50 picks the second.
            if (!Eligible(receiver) || state.receiverWeight[slot] <= best)
                continue;
            best = state.receiverWeight[slot];
            state.target = receiver->Handle();
            state.targetSlot = static_cast<uint8_t>(slot);
        }
        return state.target != kNoEntity ? PickResult::Target : PickResult::None;
    }
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        if (slot == kCheckDownSlot) {
            n -= kCheckDownWeight;
            if (n < 0) {
                // Landing on the check-down names no receiver. He runs if the scramble check
                // agrees and no special play is on; otherwise the decision goes on without a
                // target.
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
            // A slot that carried weight but has no player ends the walk without a target instead
            // of passing the roll to the next slot.
            if (receiver == nullptr)
                return PickResult::None;
            state.target = receiver->Handle();
            state.targetSlot = static_cast<uint8_t>(slot);
            return PickResult::Target;
        }
    }
    return PickResult::None;
}

// Resolves the handle at each call, so Read sees a target that ReadAgain has replaced or cleared
// in between.
FieldPlayer* TargetOf(const PassPlayState& state)
{
    return AsPlayer(EntityFromHandle(state.target));
}

// Keeps handle and slot in step: a null receiver clears both, whatever slot was passed.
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
        // Status 2 is covered, so only open and tight receivers take part in this first pass.
        if (receiver == nullptr || state.receiverStatus[s] > 1)
            continue;
        const uint8_t weight = state.receiverWeight[s];
        const bool onRoute = IsOnRoute(receiver);
        // Remembers a fallback in a hole of the shell, used only if neither a gaining catch point
        // nor the pressure pass below settles the target. The >= gives a tie to the later man in
        // the read order.
        if (state.shellHole[s] != kNoShellHole && onRoute &&
            (RunsScrambleDrill(*receiver) || state.worstPressure > 4.0f) && weight != kExcluded && weight >= best) {
            best = weight;
            candidate = receiver;
            candidateSlot = static_cast<uint8_t>(slot);
        }
        // Compares the bare weight with the full score of an earlier man, gain included. After a
        // score of 60, a receiver weighing 55 is passed over before his catch point is worked out.
        if (weight == kExcluded || static_cast<float>(weight) <= bestScore)
            continue;
        core::Vec3T catchPoint{};
        // On a try with the play kind set no catch point is computed, so the score is the weight
        // alone and the early return below cannot happen.
        const bool hasCatchPoint = !(tryDown && IsPlayKindSet());
        if (hasCatchPoint)
            (void)PassCatchPoint(catchPoint, passer, *receiver, kCatchLeadTicks);
        float score = static_cast<float>(weight);
        // The gain counts once per down: on second down, a weight of 40 and a catch point 10 past
        // the spot score 40 + 2 * 10 = 60. A catch point at or behind the spot adds nothing.
        if (hasCatchPoint && catchPoint.y > spotY)
            score += static_cast<float>(ScrimDown()) * (catchPoint.y - spotY);
        bestScore = score;
        // The first such receiver on his route whose catch point reaches the line to gain or the
        // goal line ends the search, so the read order decides between several.
        if (onRoute && hasCatchPoint && (catchPoint.y >= lineToGain || catchPoint.y >= kGoalLine)) {
            SetTarget(state, receiver, static_cast<uint8_t>(slot));
            return;
        }
    }
    // Under heavy pressure the first receiver past the ball spot is taken with no test of status,
    // weight or route, ahead of the candidate found above.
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
    // The candidate's status is rated afresh here, and kRateTight accepts him even when covered.
    // Without a usable candidate the old target is cleared, which sends Read on to its late
    // choices.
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
    // All three must hold: little pressure, more than a tenth of full speed, and a heading over 30
    // degrees off the target. Under more pressure he throws on the move.
    if (state.worstPressure < 3.0f && SpeedFraction(passer) > kStopFraction &&
        core::AngleDistance(passer.heading, Toward(passer, target)) > Degrees(30.0f)) {
        passer.motion.velocity = {};
        passer.speed = 0.0f;
        state.holdTimer = 0;
    }
    if (target.script[0].Opcode() == kOpScrambleDrill) {
        AssignmentCommand leg{};
        const core::SinCos along = core::AngleSinCos(target.heading);
        // The leg runs from where the target is along his present heading: at (5, 20) heading
        // straight up the field it ends at (5, 30).
        EncodeMoveCommand(leg, {target.position.x, target.position.y},
                          {target.position.x + along.cos * kLegAhead, target.position.y + along.sin * kLegAhead});
        // Set after the encoding, so these bytes stand whatever EncodeMoveCommand put there.
        leg.bytes[0] = kOpRouteLeg;
        leg.bytes[3] = 255;
        AssignEntity entity = EntityOf(target);
        AssignPush(AssignKind::Player, target.script.data(), leg, entity);
    }
    uint8_t style = 0;
    // The lob condition wins when both are set; ChoosePassStyle is asked only when neither is.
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
std::optional<uint8_t> Read(FieldPlayer& passer, PassPlayState& state, PocketBiasKind bias,
                            const OctantValues& pressures, float& score)
{
    // An aggressive read skips this filter, so a hot read or hurried decisions keep the receivers
    // it might drop.
    if (SpecialPassKind() != 0 && state.aggressive == 0)
        SpecialPlayReceiverFilter(state, passer);
    std::array<uint8_t, 5> receivers{};
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
        receivers[slot] = ReceiverIndexOfSlot(passer, slot);
    // Comes before WeightSum, so the focus boost and the eligibility test still act on the
    // levelled weights.
    if (Has(passer, kEvenWeights))
        state.receiverWeight.fill(50);
    // Must run before PickByWeight even apart from its result, because it also writes the boosts
    // and the eligibility into the weights.
    const int32_t sum = WeightSum(passer, state);
    // A play whose receivers all weigh nothing has nobody to pick.
    const int32_t n = sum > 0 ? core::RandomInRange(core::RandomStream::Game, sum) : 0;
    // A target still held from an earlier decision is not rolled for again; it goes straight to
    // the rating below. An n of 0 picks nobody.
    if (n != 0 && TargetOf(state) == nullptr && PickByWeight(passer, state, n) == PickResult::Scrambled)
        return 1;
    if (FieldPlayer* target = TargetOf(state)) {
        RateReceivers(passer, state, receivers, score);
        // The target stands without a new look only if he is improvising on his route and not
        // covered. The slot is compared with kPassReceiverSlots first because it can be kNoSlot,
        // which would index past receiverStatus.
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
        // Takes whichever of the two is nearer to x 0: with the first at -18 and the fifth at 12,
        // the fifth. The null test on the first comes before his position is read, and a lone one
        // of the pair is used as he is.
        if (middle == nullptr || (fifth != nullptr && std::fabs(fifth->position.x) < std::fabs(first->position.x)))
            middle = fifth;
        if (middle != nullptr)
            SetTarget(state, middle, kCheckDownSlot);
    }
    // Resolved again because ReadAgain or the choice above may have changed or cleared the target.
    if (FieldPlayer* target = TargetOf(state))
        return ThrowAtTarget(passer, state, *target);
    if (ThrowAwayCheck(passer)) {
        Scramble(passer);
        return 1;
    }
    if (LateOptions(passer, state, bias, pressures, receivers))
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
    // The shift up and back copies bit 23 into the top byte, turning the wrapped difference into a
    // signed one: 0xFFFFF0 becomes -16 and takes the right variant, 0x10 stays 16 and takes the
    // left.
    const int32_t turn = static_cast<int32_t>(((ahead - passer.heading) & core::kAngleMask) << 8) >> 8;
    passer.links[0] = turn > 0 ? kTurnLeftVariant : kTurnRightVariant;
    passer.links[1] = left ? 2 : 1;
    passer.request.mode = static_cast<uint8_t>(RequestMode::TurnOnSpot);
    passer.request.direction = ahead;
    passer.request.facing = ahead;
    passer.request.speed = 1.0f;
    (void)anim::AnimLayersPlay(passer.layers, passer.trackList, passer.Tracks(), kTurnInPlaceAnimation, 1.0f, &passer);
    // TurnOnSpot is in force only while the animation is being started, as that call is handed the
    // passer; the standing request is what remains, with the new direction and facing kept.
    passer.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    passer.flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
}

// Picks one behaviour by priority: steer under pressure, hold still during a turn, or start a turn
// once settled. During the drop-back it does nothing, and the hold time does not run down either.
void PocketMovement(FieldPlayer& passer, PassPlayState& state)
{
    constexpr int32_t kSettleTicks = 9;
    if (state.dropBackPending != 0)
        return;
    if (state.underPressure != 0 || state.holdTimer > 0) {
        (void)PocketSteer(passer, static_cast<int32_t>(state.scrambleHeading), 1.0f);
    } else if (passer.CurrentAnimId() == kTurnInPlaceAnimation) {
        // Holds his speed at 0 while the turn plays. Without this branch a standing passer still
        // far off his facing would reach TurnInPlace again and restart the animation.
        passer.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        passer.request.direction = passer.movementDirection;
        passer.request.facing = passer.movementDirection;
        passer.request.speed = 0.0f;
    } else if (state.elapsed > kSettleTicks && SpeedFraction(passer) <= kStandingFraction) {
        TurnInPlace(passer);
    }
    state.holdTimer = static_cast<int16_t>(state.holdTimer - kStepTicks);
}

// True when the hurried throw is due: in drill 3 by time alone, otherwise when the nearest
// defender is within 3, is rushing, has a clear path, and the block clock is past 80.
bool SackAvoidDue(FieldPlayer& passer, const PassPlayState& state)
{
    constexpr float kSackReach = 3.0f;
    constexpr int32_t kSackClock = 80;
    constexpr int32_t kDrillThrowTicks = 199;
    if (InDrill(3) && state.elapsed > kDrillThrowTicks)
        return true;
    float distance = 0.0f;
    FieldPlayer* nearest = NearestPlayerOfSide(passer, DefenseSide(passer), 0, kPlayersPerSide, distance);
    if (nearest == nullptr || distance > kSackReach || BlockClock() <= kSackClock)
        return false;
    FieldPlayer* blocker = nullptr;
    return IsPathClear(passer, *nearest, &blocker) && IsRushing(*nearest);
}

}  // namespace

// A result other than 0 keeps the passer from scrambling in PassPlayUpdate and on a check-down,
// and turns on the receiver filter for a read that is not aggressive.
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

// Works out as 64 minus the byte, modulo 128, so 0 and 64 change places, 16 becomes 48 and 32
// stays. Applying it twice gives the first value back, so it must run an odd number of times to
// mirror.
void PassPlayPrepare(AssignmentCommand& command)
{
    // The direction of the holder's pass play is in byte 3.
    command.bytes[3] = static_cast<uint8_t>((-command.bytes[3] - 64) & 0x7f);
}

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
    // With kRateTight the slots start as tight instead of covered, which lets them pass the read's
    // test for a status of at most 1.
    state.receiverStatus.fill(Has(*passer, kRateTight) ? 1 : 2);
    state.shellHole.fill(kNoShellHole);
    CountDeepShell(state, *passer);
    PlayerSetCarryArm(*passer, passer->handedness != 0 ? 1 : 2);
    CopyRouteWeights(state, *passer);
    // A passer steered by a person needs no read or pocket state. The weights are copied above
    // this return, so PassPlayInterrupt has values to put back for him too.
    if ((passer->flags & kPlayerUserSteered) != 0)
        return 0;
    state.readState = 2;
    state.patience = kStartPatience;
    state.worstPressure = kStartWorstPressure;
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
    // PassPlayUpdate sets this bit when it queues the fake, so a later start of the command knows
    // it was done. It is cleared at once because the mode is compared as a whole byte: 0x81 has to
    // become 1.
    state.noPump = (command.bytes[1] & kPumpDoneBit) != 0 ? 1 : 0;
    command.bytes[1] = static_cast<uint8_t>(command.bytes[1] & ~kPumpDoneBit);
    // Leaves noPump at 0 only while a fake is still to come; pumpCount then counts down over the
    // decisions. In the other cases noPump ends as 1, which the read requires.
    if (Has(*passer, kPumpFake) && state.noPump == 0) {
        state.pumpCount = core::RandomBetween(core::RandomStream::Game, 1, 3);
    } else {
        state.pumpCount = -1;
        // After a fake the read starts from 0 instead of 2, so it has less to count down before
        // readState turns negative.
        if (state.noPump != 0)
            state.readState = 0;
        else
            state.noPump = 1;
    }
    state.dropBackPending = 0;
    if (command.bytes[1] == kModeDropBack) {
        // Moves the operands down one byte into the places where the move command expects them, so
        // the order of these copies matters.
        command.bytes[1] = command.bytes[2];
        command.bytes[2] = command.bytes[3];
        command.bytes[3] = 255;
        (void)MoveByStart(entity);
        // Byte 1 held a move operand until here, and a 2 left there would be taken for kModeFollow
        // by the update. As 0 it also keeps a later start from dropping back again.
        command.bytes[1] = 0;
        state.dropBackPending = 1;
    }
    CopyRouteWeights(state, *passer);
    // Judged by the roster position, whereas AssessPressure doubles the decision wait by the
    // position being played, so the two can differ for one man.
    state.style = passer->rosterPosition != static_cast<uint8_t>(PositionCode::QB) ? kNonPasserStyle : passer->style;
    state.styleCopy = state.style;
    // Runs last because it overrides worstPressure, readState and aggressive, which were given
    // their defaults above.
    HotRead(state, *passer);
    return CurrentPlayPhase() != PlayPhase::DuringPlay ? 1 : 0;
}

uint8_t PassPlayInterrupt(AssignEntity& entity)
{
    FieldPlayer* passer = PlayerRecordAt(entity.side, entity.index);
    if (passer == nullptr)
        return 1;
    // Writes the weights saved at the start back into the play, so changes made for this read do
    // not outlast it. The follow mode makes no read and leaves the play alone.
    if (passer->script[0].bytes[1] != kModeFollow) {
        const PassPlayState& state = passer->work.passPlay;
        for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
            PlayReceiverSetWeight(passer->team, slot, state.savedWeight[slot]);
    }
    return 1;
}

// The order is the priority: drill, follow mode and run plan come before the state is touched; a
// lost ball, a scramble and a threatened sack are checked on each call; the read waits for its
// countdown.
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
    // Paired with RefreshReceiverWeights further down: the weights are restored first and
    // refreshed before the decision uses them.
    RestoreReceiverWeights(state, *passer);
    state.elapsed += kStepTicks;
    state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown - kStepTicks);
    if (Has(*passer, kHurryDecisions)) {
        // A second step in the same call makes the countdown run twice as fast.
        state.decisionCountdown = static_cast<int8_t>(state.decisionCountdown - kStepTicks);
        state.aggressive = 1;
    }
    if (state.dropBackPending != 0) {
        // The pass play's own drop is complete: its state byte says so, and the pocket tests read it as the
        // computer passer's having left the pocket.
        if (MoveByUpdate(entity) != 0) {
            state.dropBackPending = 0;
            state.leftPocket = kPassPlayDropComplete;
        }
    } else {
        // Patience wears down only after the drop-back is over, or from the first call when there
        // is none.
        DecayPatience(state, *passer);
    }
    (void)QueueAfterPlayReaction(*passer, 1);  // queued only after the whistle
    RefreshReceiverWeights(state, *passer);
    // Without the ball he carries on in his present direction at his present speed, and the play
    // ends before a check that assumes he can still throw.
    if (BallHeldBy(passer) == nullptr) {
        passer->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        passer->request.direction = passer->movementDirection;
        passer->request.facing = passer->movementDirection;
        passer->request.speed = SpeedFraction(*passer);
        return 1;
    }
    if (ScrambleCheck(*passer) && SpecialPassKind() == 0) {
        Scramble(*passer);
        return 1;
    }
    // Stands outside the countdown, so a rusher at arm's length is answered without waiting for
    // the next decision.
    if (SackAvoidDue(*passer, state)) {
        SackAvoidThrow(*passer);
        return 0;
    }
    if (state.decisionCountdown < 1) {
        OctantValues pressures{};
        PocketBiasKind bias = PocketBiasKind::Normal;
        float score = AssessPressure(*passer, state, pressures, bias);
        // Reached once the count has run below 0 with the fake still owed; it aims at a random one
        // of the five slots and takes the place of this decision's read.
        if (state.pumpCount < 0 && state.noPump == 0) {
            passer->script[0].bytes[1] = static_cast<uint8_t>(passer->script[0].bytes[1] | kPumpDoneBit);
            const auto slot = static_cast<size_t>(core::RandomBetween(core::RandomStream::Game, 0, 4));
            QueuePassAction(*passer, PassActionKind::PumpFake, ReceiverIndexOfSlot(*passer, slot), kPumpStyle);
            return 0;
        }
        // The read needs readState below 0 and no fake owed. Until then each decision lowers one
        // counter: readState when pumpCount is already negative, otherwise pumpCount.
        if (state.readState < 0 && state.noPump != 0) {
            if (const std::optional<uint8_t> answer = Read(*passer, state, bias, pressures, score))
                return *answer;
        } else if (state.pumpCount < 0) {
            state.readState = static_cast<int8_t>(state.readState - kStepTicks);
        } else {
            state.pumpCount -= kStepTicks;
        }
    }
    // Also runs on calls between decisions and after a read without a result, so the passer keeps
    // moving while he waits.
    PocketMovement(*passer, state);
    return 0;
}

}  // namespace match
