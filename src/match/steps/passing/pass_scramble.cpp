// The passer under pressure: whether he leaves the pocket and runs, the late options of a read that found no one,
// the throw that escapes a sack and the throw-away.
#include "match/steps/passing/pass_play.h"

#include "match/people/play_types.h"
#include "match/steps/passing/pass_play_support.h"

namespace match {

using namespace match::pass_play_support;

// Decides what a passer does once the rush reaches him: run, throw early, fake, or throw the ball
// away. ScrambleCheck answers whether he runs, from down, distance, pocket, style and open field,
// and leaves part of the answer to the random draws of ScrambleChance. LateOptions sets his escape
// heading first and only then tries SackEscapeThrow and a late pump fake. Throws are queued as
// pass actions, while Scramble replaces his assignment with a run. The functions share the
// passer's PassPlayState, above all its style, pressures, receiver weights and the aggressive
// mark.
bool ScrambleCheck(FieldPlayer& passer)
{
    if (InDrill(3) || InDrill(7))
        return false;
    if (ScrimFlag(0))
        return true;
    PassPlayState& state = passer.work.passPlay;
    bool scramble = false;
    if (passer.playingPosition <= static_cast<uint8_t>(PositionCode::WR)) {
        struct Reach {
            float angle;
            float margin;
            float secondMargin;
        };
        // Style 1 runs soonest. The angle narrows the search ahead of him and the margins loosen
        // the limits: style 1 searches with 135 - 60 = 75 degrees and needs 10 - 5 = 5 clear
        // yards, style 2 uses 105 degrees and 7.5 yards, the others 135 degrees and 10 yards.
        const Reach reach = state.style == 1   ? Reach{60.0f, 3.5f, 5.0f}
                            : state.style == 2 ? Reach{30.0f, 1.75f, 2.5f}
                                               : Reach{0.0f, 0.0f, 0.0f};
        constexpr int32_t kLongRushTicks = 299;
        const bool longRush = state.style == kScramblerStyle && BlockClock() > kLongRushTicks;
        const float spotY = Spot().y;
        const float behind = std::fabs(passer.position.y - spotY);
        if ((passer.flags & kPlayerOutOfPocket) != 0) {
            // The distance to the spot is absolute, so a passer beyond the line is measured like
            // one behind it. A long rush lifts this limit altogether.
            if (behind <= kBehindTheSpot + reach.margin || longRush) {
                const int32_t down = ScrimDown();
                const float toGain = ScrimLineToGain() - spotY;
                const float clearAhead = 10.0f - reach.secondMargin;
                auto nearestAhead = [&](float& distance) {
                    return NearestPlayerAhead(passer, DefenseSide(passer), 0, kPlayersPerSide,
                                              static_cast<int32_t>(Degrees(135.0f - reach.angle)), distance, false);
                };
                if (PrePlayPreviousTempo() != PrePlayTempo::Hurry) {
                    float distance = 0.0f;
                    if (down <= 2 || (down == 3 && state.style == kScramblerStyle)) {
                        const FieldPlayer* ahead = nearestAhead(distance);
                        // The order saves a draw: ScrambleChance is asked only when a defender
                        // stands ahead and is not far enough away.
                        scramble = ahead == nullptr || distance > clearAhead || ScrambleChance(passer, state);
                    } else if (toGain < 5.0f) {
                        const FieldPlayer* ahead = nearestAhead(distance);
                        // Here the ground he must make up to the spot counts against him. A passer
                        // 6 yards behind it with the nearest man 18 yards ahead has 12 left, which
                        // still beats a limit of 10. With nobody ahead the null test decides,
                        // whatever the distance holds.
                        distance -= spotY - passer.position.y;
                        scramble = ahead == nullptr || distance > clearAhead;
                    }
                } else if (down == 3 && toGain <= 5.0f) {
                    // In a hurry on third and short he runs unless a defender closes the outside.
                    // For a passer at x = 6, a man at x = 10 who is less than 5 yards past the
                    // spot is enough, but only styles 0 and 2 heed him.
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
            // Inside the pocket he runs only with a negative read state near the line, or on a
            // long rush. The aggressive mark that SackEscapeThrow sets forbids both.
            scramble = ((state.readState < 0 && behind <= kBehindTheSpot) || longRush) && state.aggressive == 0;
        }
    } else {
        scramble = ScrambleChance(passer, state);
    }
    // A last draw for a passer with this trait, taken only after the tests above said no: the
    // higher his patience, the rarer the run.
    if (!scramble && Has(passer, kScrambleByPatience))
        scramble = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 100)) > state.patience;
    return scramble;
}

bool ScrambleChance(FieldPlayer& passer, PassPlayState& state)
{
    constexpr int32_t kChanceTicks = 38;
    // The chance is drawn once in 38 ticks, at elapsed 2, 40, 78 and so on. Drawing at each call
    // would add the small chances up to a near certain run.
    if (state.elapsed % kChanceTicks != 2)
        return false;
    // A quarterback by roster needs the scrambler style, while a man of another roster position
    // who holds the ball goes on to the draws.
    if (passer.rosterPosition == static_cast<uint8_t>(PositionCode::QB) && state.style != kScramblerStyle)
        return false;
    const PlayRecord* defensePlay = TeamPlayList(DefenseSide(passer));
    const int32_t type = defensePlay != nullptr ? defensePlay->typeCode : 0;
    float base = 0.0f;
    // The defense's play type sets the first hurdle: with a base of 0.8, four draws in five go on.
    // A type not listed here, or no play at all, ends the matter.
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
        // The first spy found stops the run three times in five. The loop ends with him, so a
        // second spy brings no second draw.
        if (defender != nullptr && defender->script[0].Opcode() == kOpSpy) {
            if (core::RandomUnit(core::RandomStream::Game) < 0.6f)
                return false;
            break;
        }
    }
    for (int32_t position = 0; position < static_cast<int32_t>(kPassReceiverSlots); ++position) {
        const int32_t slot = SlotAtReadPosition(position);
        // At the check-down's place in the read order, one draw in five ends the look at
        // receivers, and those ranked after him no longer hold the passer back.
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
        // Each receiver of status 0 or 1 is a separate reason to stay, so the chances multiply:
        // two of status 0 leave 0.1 x 0.1, one run in a hundred.
        if (status == 0 && core::RandomUnit(core::RandomStream::Game) < 0.9f)
            return false;
        if (status == 1 && core::RandomUnit(core::RandomStream::Game) < 0.45f)
            return false;
    }
    const float speed = static_cast<float>(passer.RatingOf(Rating::Speed));
    // Speed 167 gives a chance of 0.4, and every 51 points move it by 0.1: 218 gives 0.5, 116
    // gives 0.3.
    return core::RandomUnit(core::RandomStream::Game) < std::max(0.0f, (speed - 167.0f) / 255.0f * 0.5f + 0.4f);
}

bool ThrowAwayCheck(const FieldPlayer& passer)
{
    if (InDrill(3) || InDrill(7))
        return false;
    if (Has(passer, kFocusLineToGain) || Has(passer, kFocusDeep))
        return false;
    // The order matters: the patience trait allows a throw-away despite a special pass or a
    // sideline focus, but not despite a focus on the line to gain or deep.
    if (Has(passer, kScrambleByPatience))
        return true;
    return SpecialPassKind() == 0 && !Has(passer, kFocusSideline);
}

bool LateOptions(FieldPlayer& passer, PassPlayState& state, PocketBiasKind bias, const OctantValues& pressures,
                 const std::array<uint8_t, 5>& receivers)
{
    (void)receivers;
    // True means that a pass action was queued. The new scramble heading is stored as a side
    // effect and stays even when the result is false.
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
            // Sectors 0 and 4 are the two pure sideways ones. The upfield angle is given up when
            // its sector is under more pressure than the sideways one.
            if (pressures[octant] != 0.0f && pressures[octant] > pressures[side])
                choice = toPlusX ? 0 : core::kHalfTurn;
        } else {
            choice = passer.position.x > Spot().x ? Degrees(330.0f) : Degrees(240.0f);
        }
        const OctantValues& table = kPocketBias[static_cast<size_t>(bias)];
        auto valueAt = [&](core::Angle heading) {
            const auto octant = static_cast<size_t>(SectorOf(static_cast<int32_t>(heading)));
            return table[octant] + pressures[octant];
        };
        // The lower sum of pocket bias and pressure wins and a tie keeps the escape: 1.5 + 2.0
        // against 0.5 + 2.5 takes the choice.
        state.scrambleHeading = static_cast<int32_t>(valueAt(escape) <= valueAt(choice) ? escape : choice);
    }
    const int32_t down = ScrimDown();
    if (((down == 1 || down == 2) && state.worstPressure > 5.0f) || (down == 3 && state.worstPressure > 7.0f)) {
        // Awareness 102 passes about two draws in three. SackEscapeThrow must stay behind the
        // draw, since it can set the aggressive mark even when it returns false.
        if (core::RandomInRange(core::RandomStream::Game, 153) < passer.RatingOf(Rating::Awareness) &&
            SackEscapeThrow(passer, state))
            return true;
    }
    size_t best = 0;
    int32_t bestWeight = -1;
    for (size_t slot = 0; slot < kPassReceiverSlots; ++slot) {
        const int32_t weight = state.receiverWeight[slot];
        const bool preferred = slot != state.targetSlot;
        // On equal weights the later slot wins unless it is the current target: with weights 5, 7,
        // 7 the fake goes to slot 2, or to slot 1 when slot 2 is the target.
        if (weight > bestWeight || (weight == bestWeight && preferred)) {
            best = slot;
            bestWeight = weight;
        }
    }
    if (!Has(passer, kNoLatePump) && core::RandomInRange(core::RandomStream::Game, 85) == 0 &&
        state.worstPressure >= 2.0f && state.worstPressure <= 3.0f) {
        QueuePassAction(passer, PassActionKind::PumpFake, ReceiverIndexOfSlot(passer, best), kPumpStyle);
        return true;
    }
    return false;
}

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
        // No throw is queued for these two codes. The mark keeps him from running out of the
        // pocket in ScrambleCheck instead.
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
        // The walk wraps round, so each slot is tried once: with five slots, a draw of 3 tries 3,
        // 4, 0, 1, 2.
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

void Scramble(FieldPlayer& passer)
{
    const AssignmentCommand run{{kOpRunWithBall, 1, 0, 0}};
    AssignEntity entity = EntityOf(passer);
    AssignReplace(AssignKind::Player, passer.script.data(), run, entity);
    (void)RecordPlayerReplayEvent(passer);
}

}  // namespace match
