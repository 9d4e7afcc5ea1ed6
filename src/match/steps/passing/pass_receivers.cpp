// The passer's receivers: the weights of the receiver slots and how his focus raises them, his patience, the
// rating of each receiver against the coverage and the deep shell's holes, and the filter of the special plays.
#include "match/steps/passing/pass_play.h"

#include "match/steps/passing/pass_play_support.h"

namespace match {

using namespace match::pass_play_support;

namespace {

// The weight lives both in the step state and in the play's receiver slot; writing through here
// keeps the two equal.
void WriteWeight(const FieldPlayer& passer, PassPlayState& state, size_t slot, uint8_t weight)
{
    state.receiverWeight[slot] = weight;
    PlayReceiverSetWeight(passer.team, slot, weight);
}

}  // namespace

// Takes a receiver out of the read while his current command has him blocking or off his feet, and
// gives him his saved weight back once he heads a route command. An excluded slot counts as no
// target here, so it can be restored as well.
void RefreshReceiverWeights(PassPlayState& state, FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(passer, slot);
        if (receiver == nullptr)
            continue;
        const uint8_t head = receiver->script[0].Opcode();
        const uint8_t weight = state.receiverWeight[slot];
        const bool target = weight != kNotTarget && weight != kExcluded;
        // A bearing leg or a wait is neutral in itself; it counts as blocking when the command
        // queued behind it is a pass block.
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

// Unlike the refresh, this writes every slot without looking at who fills it or what he is doing,
// so blocked and excluded slots return to their saved weights too.
void RestoreReceiverWeights(PassPlayState& state, FieldPlayer& passer)
{
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot)
        WriteWeight(passer, state, slot, state.savedWeight[slot]);
}

void DecayPatience(PassPlayState& state, const FieldPlayer& passer)
{
    (void)passer;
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

// Conditions come in three pairs: across the field, line to gain, and depth. Within a pair the
// first one held masks the second, so each pair adds at most one to k.
void BoostReceiverWeights(FieldPlayer& passer, PassPlayState& state, int32_t slot, int32_t receiverIndex)
{
    // The sideline pull grows with the distance from the middle, at about 9.56 per unit: a
    // receiver at x = 20 gains 191.25. It does not shrink with k as the other gains do.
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
    // The full weight is shared among the pairs in use: one pair gives 255 for a match, two give
    // 127.5 and three give 85. The early return above keeps k from being zero here.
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
    // The window runs from one short of the line to gain to seven beyond it, both ends included.
    if (toGain && y >= lineToGain - 1.0f && y <= lineToGain + 7.0f)
        gain += step;
    else if (anyDepth)
        gain += step;
    // The split lies 22.5 beyond the spot; a receiver exactly on it gains from neither focus.
    if (deep && y > split)
        gain += step;
    else if (shallow && y < split)
        gain += step;
    // A receiver who matches no focus loses his weight altogether. With two pairs in use and one
    // matched, a weight of 100 becomes 100 + 127 = 227; a second match would hit the cap of 255.
    // This changes the step state's weight and leaves the play's copy alone.
    auto& weight = state.receiverWeight[static_cast<size_t>(slot)];
    weight = gain <= 0.0f ? kNotTarget
                          : static_cast<uint8_t>(std::min(255.0f, static_cast<float>(weight) + std::floor(gain)));
}

// Walks the slots in read order and skips positions that resolve to the check-down, so a slot
// missing from that order keeps its earlier status and hole. The score is shared by the whole
// loop: when one receiver's rating resets it, the receivers after him are rated with the new
// value.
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
            uint8_t status = ReceiverStatusUnderPressure(passer, state, score, *receiver);
            // The order matters when both conditions hold: a 2 is first capped to 1, then any
            // nonzero status is raised back to 2. With the tight condition alone the result stays
            // at 0 or 1.
            if (Has(passer, kRateTight))
                status = std::min<uint8_t>(status, 1);
            if (Has(passer, kRateCovered) && status > 0)
                status = 2;
            state.receiverStatus[s] = drill7 ? 0 : status;
            ReceiverShellHole(state, *receiver, slot);
        } else {
            // A slot with no usable target gets a fixed status without consulting the coverage,
            // and its shell hole is left as it was.
            state.receiverStatus[s] = drill7 ? 0 : (Has(passer, kRateTight) ? 1 : 2);
        }
    }
}

uint8_t ReceiverStatusUnderPressure(const FieldPlayer& passer, const PassPlayState& state, float& score,
                                    const FieldPlayer& receiver)
{
    constexpr float kCloseRusher = 4.0f;
    constexpr float kStandingPasser = 0.4f;
    // The test holds once score and readState together fall below -94. Five octants charged 20
    // each take a score from 0 to -100, and with readState at -1 the sum is -5, so the receiver
    // rates 0 whatever his coverage.
    if (score + static_cast<float>(state.readState) + 96.0f < 2.0f && state.aggressive == 0)
        return 0;
    // The clamp guarantees a status from 0 to 2 before it is narrowed to a byte.
    auto status = static_cast<uint8_t>(std::clamp(ReceiverTargetStatus(receiver), 0, 2));
    if (state.worstPressure >= 5.0f && state.aggressive == 0) {
        float distance = 0.0f;
        const FieldPlayer* rusher = NearestPlayerOfSide(passer, DefenseSide(passer), 0, kPlayersPerSide, distance);
        // A rusher within 4 counts when the passer is nearly standing or the two move in
        // directions at least 60 degrees apart. A passer running the same way as his pursuer keeps
        // the coverage's status and his score.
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
    // Cleared before the shell is looked at, so a hole from an earlier call cannot survive a
    // change to no shell.
    hole = kNoShellHole;
    const auto kind = static_cast<CoverageShellKind>(state.shell);
    if (kind == CoverageShellKind::None)
        return;
    const std::array<ShellBox, 4>& boxes = kind == CoverageShellKind::DeepThirds ? kDeepThirdsShell : kDeepHalvesShell;
    const core::Vec2T spot = Spot();
    for (size_t box = 0; box < boxes.size(); ++box) {
        const ShellBox& b = boxes[box];
        // Edges are cut toward zero, so -3.7 becomes -3 and 3.7 becomes 3. The min and max in the
        // test below accept boxes whose width or depth runs in the negative direction. A receiver
        // exactly on an edge is outside, and the first box that holds him wins.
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
    // The filter applies when even the farthest receiver is within throwing range; otherwise the
    // weights are left alone.
    if (FarthestReceiverDistance(passer) >= ThrowRange(passer, 1.0f, false))
        return;
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const uint8_t weight = state.receiverWeight[slot];
        const uint8_t index = ReceiverIndexOfSlot(passer, slot);
        if (weight == kNotTarget || weight == kExcluded || index >= kPlayersPerSide)
            continue;
        // Passing either test keeps a receiver in the read. The rest become excluded rather than
        // zero, and both values are treated as no target elsewhere.
        if (!ReceiverNearTarget(index, passer, targetY) && !ReceiverUncovered(index, targetY))
            WriteWeight(passer, state, slot, kExcluded);
    }
}

bool ReceiverNearTarget(int32_t receiverIndex, const FieldPlayer& passer, float targetY)
{
    const FieldPlayer* receiver = PlayerRecordAt(passer.team, static_cast<uint8_t>(receiverIndex));
    if (receiver == nullptr)
        return false;
    // The receiver may have at most a quarter of the passer's own remaining distance left. With
    // the passer at y = 10 and the target at 30, he must be at 25 or beyond.
    return (targetY - passer.position.y) * 0.25f >= targetY - receiver->position.y;
}

bool ReceiverUncovered(int32_t receiverIndex, float targetY)
{
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    const FieldPlayer* receiver = PlayerRecordAt(offense, static_cast<uint8_t>(receiverIndex));
    if (receiver == nullptr)
        return false;
    // The radius is twice what he still has to gain: 5 short of the target means 10. At or past
    // the target it is zero, no distance is below it, and he counts as uncovered.
    const float reach = 2.0f * std::max(0.0f, targetY - receiver->position.y);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(offense ^ 1), index);
        if (defender == nullptr)
            continue;
        // Measured from the receiver, the defender must lie level with him or toward higher y; a
        // defender trailing behind him does not count as cover.
        if (Distance(*receiver, *defender) < reach &&
            core::AngleDistance(Toward(*receiver, *defender), core::kQuarterTurn) <= core::kQuarterTurn)
            return false;
    }
    return true;
}

}  // namespace match
