/*
 * Decides when the ball carrier tries a move and which one. EvasivePass runs on a countdown kept
 * in his run state, finds the nearest player in front of him, packs the distance and angles into
 * an EvasiveContext and tries the tests in the row that EvasiveSituation picks until one succeeds.
 * A test combines geometry with, in most cases, a chance built from his ratings, and starts its
 * move through a command push, a dive call or a change of his run state. The draws come from the
 * shared Game random stream, so the order of conditions and tests is part of the behaviour.
 */
#include "match/steps/carrier/evasive_moves.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/contact/knock_downs.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// A full turn is 2^24 angle units, and 2^24 / 360 is about 46603.38. Degrees drops the fraction.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr core::Angle kStraightAhead = core::kQuarterTurn;
constexpr int32_t kConditionFastMover = 31;
constexpr int32_t kConditionPowerRunner = 30;
constexpr uint8_t kArmMoveCommand = 43;
constexpr uint8_t kStayInCommand = 32;
constexpr float kMiddleBand = 3.08f;
constexpr uint8_t kPowerRunMode = 2;
constexpr int8_t kPowerRunTicks = 40;
constexpr int32_t kDiveKind = 2;
constexpr int32_t kDrillBonus = 15;

// The position in this array is the number used in kEvasiveOrderTable and stored in evasivePick,
// so reordering it changes what every row means. EvasivePass also writes 6 for the arm switch by
// hand.
constexpr std::array<EvasiveTest, 7> kTests = {EvasiveQuickMoveTest, EvasiveSidestepTest, EvasiveFallenPlayerTest,
                                               EvasiveDiveTest,      EvasiveArmMoveTest,  EvasivePowerRunTest,
                                               EvasiveArmSwitchTest};

int32_t R(const FieldPlayer& player, Rating rating)
{
    return player.RatingOf(rating);
}

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

/// The draw is made whatever the chance, a chance of 0 or less included: stream 0 counts every draw.
bool Fires(int32_t chance)
{
    return core::RandomInRange(core::RandomStream::Game, 100) < chance;
}

/// The condition-31 bonus and the drill bonus of a chance.
int32_t WithBonuses(const FieldPlayer& carrier, int32_t chance, bool drill)
{
    if (Has(carrier, kConditionFastMover)) {
        // The further share for the most agile is taken of what the chance left before the bonus.
        const int32_t base = chance;
        // With agility 255 and a chance of 31 this gives 31 + 5, then 69 / 4 * 3 = 51 in whole
        // numbers, so 87. An active drill takes it to 102, past the range of the draw.
        chance += 5;
        if (R(carrier, Rating::Agility) == 255)
            chance += (100 - base) / 4 * 3;
    }
    if (drill && pending::PracticeDrillActive())
        chance += kDrillBonus;
    return chance;
}

bool Down(const FieldPlayer& player)
{
    return (player.flags & kPlayerDown) != 0;
}

bool Opponent(const FieldPlayer& carrier, const FieldPlayer& other)
{
    return carrier.team != other.team;
}

bool ComputerRun(const FieldPlayer& player)
{
    return player.controller == kNoController;
}

// Angles grow counterclockwise, so a difference above half a turn means the bearing lies to his
// right: heading 90 and bearing 60 degrees give 330, which is clockwise. A bearing dead ahead or
// exactly behind counts as not clockwise.
bool Clockwise(const FieldPlayer& carrier, core::Angle bearing)
{
    return ((bearing - carrier.heading) & core::kAngleMask) > core::kHalfTurn;
}

float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

RunWithBallState& RunState(FieldPlayer& carrier)
{
    return carrier.work.runWithBall;
}

}  // namespace

// The result is a row of kEvasiveOrderTable and must stay within 0 to 5. Condition 31 is asked
// before condition 30, so a carrier with both gets row 3 or 4, and that choice costs a random draw
// on each call.
int32_t EvasiveSituation(const FieldPlayer& carrier)
{
    if (Has(carrier, kConditionFastMover))
        return core::RandomInRange(core::RandomStream::Game, 100) < 51 ? 4 : 3;
    if (Has(carrier, kConditionPowerRunner))
        return 5;
    const uint8_t position = carrier.playingPosition;
    if (position == 0 || (position >= 13 && position <= 15) || position == 25)
        return 1;
    if (position == 1 || position == 2)
        return carrier.style != 0 ? 2 : 0;
    if (position == 3 || (position >= 16 && position <= 18) || position == 21 || position == 22)
        return 2;
    return 0;
}

// True when going at this defender is pointless because a block takes care of him: he is engaged
// already, or his engagement partner stands nearer to the carrier than he does and lies within 75
// degrees of both the chosen lane and the carrier's facing.
bool BlockerShieldTest(const FieldPlayer& carrier, const FieldPlayer& defender)
{
    if (IsPlayerEngaged(&defender))
        return true;
    const FieldPlayer* partner = EngagementPartner(defender);
    if (partner == nullptr)
        return false;
    const core::Angle toPartner = EntityAngleTo(carrier, *partner);
    const core::Angle lane = carrier.work.runWithBall.laneHeading;
    return core::AngleDistance(toPartner, lane) < Degrees(75) &&
           core::AngleDistance(toPartner, carrier.heading) < Degrees(75) &&
           Distance(carrier, *partner) < Distance(carrier, defender);
}

bool BlockSpinTest(const FieldPlayer& partner, const FieldPlayer& carrier)
{
    if (!IsPlayerEngaged(&partner))
        return false;
    // The shifts leave at most 7 from each rating, so the chance before bonuses is 7 at the very
    // best. The draw comes before the angle check, so a body outside the 25 degrees still uses one
    // up.
    const int32_t chance =
        WithBonuses(carrier, ((R(carrier, Rating::Awareness) >> 5) + (R(carrier, Rating::Agility) >> 5)) >> 1, false);
    if (!Fires(chance))
        return false;
    const core::Angle bearing = EntityAngleTo(carrier, partner);
    if (core::AngleDistance(bearing, carrier.heading) >= Degrees(25))
        return false;
    // The push needs a mutable carrier, so the const is cast away. That is valid only while
    // callers pass an object that is not itself const, as EvasiveSidestepTest does.
    return AssignPushOpcode35(const_cast<FieldPlayer&>(carrier), 2, Clockwise(carrier, bearing) ? 2 : 1);
}

// Looks for a head-on meeting with the nearest opponent within 3.0 and may trigger the ramhold.
// EvasivePass calls it before the tests and reads the outcome through RamholdPairState.
void PowerRunnerHitCheck(FieldPlayer& carrier)
{
    float distance = 0.0f;
    const FieldPlayer* opponent =
        NearestTeamPlayer({carrier.position.x, carrier.position.y}, &distance, static_cast<uint8_t>(1 - carrier.team));
    if (opponent == nullptr || distance > 3.0f)
        return;
    // The first half means the carrier is moving toward the opponent rather than away from him;
    // the second means the two face more against each other than along the same way.
    const bool comingAt =
        core::AngleDistance(EntityAngleTo(*opponent, carrier), carrier.movementDirection) >= kStraightAhead &&
        core::AngleDistance(opponent->heading, carrier.heading) > kStraightAhead;
    if (!comingAt || opponent->script[0].Opcode() == kStayInCommand || IsPlayerEngaged(opponent))
        return;
    // Awareness counts six times as much for a side with a controller. At 255 the chance is 1.0
    // with one and 0.25 without; at 0 it is 0.1 for both.
    const float g = PctlSideController(carrier.team) != kNoSideController ? 0.9f : 0.15f;
    const float chance = static_cast<float>(R(carrier, Rating::Awareness)) / 255.0f * g + 0.1f;
    if (core::RandomUnit(core::RandomStream::Game) < chance)
        RamholdTrigger(carrier);
}

bool EvasiveQuickMoveTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    const FieldPlayer& ahead = *context.ahead;
    const core::Angle offStraight = core::AngleDistance(carrier.heading, kStraightAhead);
    // Ratings are whole numbers, so this admits agility from 166 up, the same limit the sidestep
    // uses. Condition 31 lets a less agile carrier through here but not there.
    const bool agile = static_cast<float>(R(carrier, Rating::Agility)) >= 165.75f || Has(carrier, kConditionFastMover);
    if (!agile || context.distance > 3.7f || context.offset >= Degrees(65) || offStraight >= Degrees(70))
        return false;
    uint8_t kind = 1;
    uint8_t side = 0;
    int32_t h =
        WithBonuses(carrier, ((R(carrier, Rating::Awareness) >> 3) + (R(carrier, Rating::Agility) >> 3)) >> 1, true);
    // The share lost for running across the field grows with the angle off upfield, to just under
    // 80 percent at the 70 degree limit. A chance of 31 at 35 degrees loses 0.5 * 0.8 * 31, cut to
    // 12, and leaves 19.
    const auto x = static_cast<int32_t>(static_cast<float>(offStraight) / static_cast<float>(Degrees(70)) * 0.8f *
                                        static_cast<float>(h));
    const bool blocked = IsPlayerEngaged(&ahead) || Down(ahead);
    bool decided = false;
    // A man who is engaged or down needs no evading, so the side comes from the geometry. The
    // numbers are opposite on purpose: a team-mate's body to the right gives side 2, while a lane
    // to the right gives side 1.
    if (blocked) {
        if (!Opponent(carrier, ahead)) {
            side = Clockwise(carrier, context.bearing) ? 2 : 1;
        } else if (ComputerRun(carrier) && context.offset < Degrees(10)) {
            side = Clockwise(carrier, carrier.work.runWithBall.laneHeading) ? 1 : 2;
        }
        if (context.offset < Degrees(32.5f) && context.distance <= 1.85f) {
            kind = 2;
            h -= x;
            decided = true;
        } else if (ComputerRun(carrier) && context.distance > 2.775f &&
                   core::AngleDistance(carrier.work.runWithBall.laneHeading, carrier.heading) > Degrees(25) &&
                   !BlockerShieldTest(carrier, ahead)) {
            // BlockerShieldTest answers true for an engaged man, so within this branch kind 5 is
            // reached only against someone who is down and not engaged.
            kind = 5;
            h -= x;
            decided = true;
        }
    }
    if (!decided) {
        if (EvadeTest(carrier, *context.ahead, context.distance, kind, side) != 0) {
            // When EvadeTest answers non-zero only a quarter of the reduced chance is left: 19
            // becomes 4. The mask does not alter values of this size.
            h = ((h - x) >> 2) & 63;
        } else {
            // The offset was limited to under 65 degrees above, so being within 32.5 of a quarter
            // turn means an offset of 57.5 or more, a man nearly abeam.
            if (side != 3 && core::AngleDistance(context.offset, kStraightAhead) <= Degrees(32.5f))
                kind = 2;
            h -= x;
        }
    }
    // A chance of 0 stops before Fires, so unlike elsewhere no draw is made for it.
    return h != 0 && Fires(h) && AssignPushOpcode34(carrier, kind, side);
}

bool EvasiveSidestepTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    const FieldPlayer& ahead = *context.ahead;
    // This return also shuts off the spin off a block at the end, so that spin too needs agility
    // of 166 and a man ahead who is not behind the carrier in y.
    if (R(carrier, Rating::Agility) < 166 || carrier.position.y > ahead.position.y)
        return false;
    // How far the man's movement is from running straight toward either sideline. Up to 30 degrees
    // counts as crossing in front of the carrier.
    const core::Angle across = std::min(core::AngleDistance(ahead.movementDirection, 0),
                                        core::AngleDistance(ahead.movementDirection, core::kHalfTurn));
    if (Opponent(carrier, ahead) && !Down(ahead) && across <= Degrees(30) && !BlockerShieldTest(carrier, ahead) &&
        IsPathClear(carrier, ahead, nullptr)) {
        const core::Angle reverseBearing = (context.bearing + core::kHalfTurn) & core::kAngleMask;
        const core::Angle g = std::min(Degrees(45), core::AngleDistance(ahead.heading, reverseBearing));
        core::Angle window = Degrees(47.5f);
        // Unless the two are nearly head-on, the window depends on how far the man is turned away
        // from the carrier (g, at most 45) and on the carrier's own course. With g at 45 it starts
        // from 95 degrees: running straight upfield halves that to 47.5, and 45 degrees off takes
        // a quarter, leaving 71.25.
        if (core::AngleDistance(ahead.heading, carrier.heading) <= Degrees(120)) {
            const core::Angle b = std::min(Degrees(90), core::AngleDistance(carrier.heading, kStraightAhead));
            const float share = static_cast<float>(Degrees(90) - b) / static_cast<float>(Degrees(90)) * 0.5f;
            const auto open = static_cast<float>(g + Degrees(50));
            window = std::clamp(static_cast<core::Angle>(open - share * open), Degrees(25), Degrees(95));
        }
        if (context.distance <= 3.7f && context.offset <= window) {
            uint8_t side = 0;
            bool allowed = true;
            // Running nearly straight, he picks the side by where the man is and needs him within
            // 25 degrees. On a slanting course he picks the side on which upfield lies, wherever
            // the man is.
            if (core::AngleDistance(carrier.heading, kStraightAhead) <= Degrees(20)) {
                allowed = context.offset <= Degrees(25);
                side = Clockwise(carrier, context.bearing) ? 2 : 1;
            } else {
                side = ((kStraightAhead - carrier.heading) & core::kAngleMask) <= core::kHalfTurn ? 2 : 1;
            }
            const int32_t chance = WithBonuses(
                carrier, ((R(carrier, Rating::Awareness) >> 5) + (R(carrier, Rating::Agility) >> 5)) >> 1, true);
            // A failed check here does not end the test; control goes on to the spin off a block.
            if (allowed && Fires(chance) && AssignPushOpcode35(carrier, 2, side))
                return true;
        }
    }
    // A spin off a block needs a body in touch with him this frame (his interaction record's touched flag); the
    // record names whom he touched: the team-mate first, then the strongest opponent.
    const CldContactRecord& contact = carrier.contactRecord;
    if (contact.touched == 0)
        return false;
    // Either handle may resolve to nobody. Each engaged partner gets a draw of his own, so the
    // second is tried after the first one fails.
    for (const uint32_t touchedBy : {contact.teammateContact, contact.strongestOpponent}) {
        const FieldPlayer* partner = AsPlayer(EntityFromHandle(touchedBy));
        if (partner != nullptr && BlockSpinTest(*partner, carrier))
            return true;
    }
    return false;
}

// There is no chance here: a fallen player of either team within 2.5 and 25 degrees starts the
// move whenever the push succeeds, and no draw is used.
bool EvasiveFallenPlayerTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    return context.distance <= 2.5f && context.offset < Degrees(25) && Down(*context.ahead) &&
           AssignPushOpcode36(carrier);
}

bool EvasiveDiveTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    const FieldPlayer& ahead = *context.ahead;
    if (carrier.motion.velocity.y <= 0.0f)
        return false;
    // At full ratings this is (31 + 31 + 15) / 2 = 38.
    int32_t chance = ((R(carrier, Rating::Awareness) >> 3) + (R(carrier, Rating::Agility) >> 3) +
                      (R(carrier, Rating::Strength) >> 4)) >>
                     1;
    float reach = 6.0f;
    bool quarterback = false;
    // The flag is set only against a standing opponent who faces him. In other cases a carrier of
    // position 0 follows the same rules as everyone else.
    if (carrier.playingPosition == 0 && Opponent(carrier, ahead) && context.facing && !Down(ahead)) {
        quarterback = true;
        switch (carrier.style) {
        case 0:
            reach = 1.0f;
            chance = 100;
            break;
        case 1:
            chance = static_cast<int32_t>(static_cast<float>(chance) * 0.3f);
            break;
        case 2:
            reach = 3.0f;
            // Halves the distance to certainty: a chance of 38 becomes 100 - 62 / 2 = 69.
            chance = 100 - (100 - chance) / 2;
            break;
        default:
            chance = 100;
            break;
        }
    }
    // Straight ahead is upfield, whichever way he faces.
    const core::Vec3T ahead6 = {carrier.position.x, carrier.position.y + 6.0f, 0.0f};
    const bool clear = IsPathToPointClear(carrier, ahead6, nullptr, 2.0f, nullptr, 0);
    // The quarterback case is excused from the clear path here and from the goal-line condition
    // below, but not from reach, angle or the need for a free opponent.
    if (!(clear || quarterback) || context.distance > reach || context.offset >= Degrees(60) ||
        IsPlayerEngaged(&ahead) || !Opponent(carrier, ahead))
        return false;
    if (!quarterback) {
        const float toGoal = kGoalLineY - carrier.position.y;
        // The sine turns the dive's length into its upfield part: facing straight upfield the goal
        // line must be nearer than 4.2, at 45 degrees nearer than about 2.97. Facing downfield
        // makes the limit zero or less, so the dive is refused.
        if (toGoal <= 0.0f || toGoal >= 4.2f * core::AngleSin(carrier.heading))
            return false;
    }
    const float toSideline = kSidelineX - std::fabs(carrier.position.x);
    if (core::AngleDistance(carrier.heading, kStraightAhead) <= Degrees(15) && toSideline < 4.0f)
        chance = chance * 3 / 2;
    return Fires(chance) && TryDive(carrier, kDiveKind);
}

bool EvasiveArmMoveTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    const FieldPlayer& ahead = *context.ahead;
    if (Down(ahead) || IsPlayerEngaged(&ahead) || context.distance > 4.0f || !Opponent(carrier, ahead))
        return false;
    const bool right = Clockwise(carrier, context.bearing);
    const uint8_t side = right ? 1 : 2;
    // The target is directly abeam, 270 degrees for the right and 90 for the left, measured from
    // his own heading. With the 40 degree tolerance the man must be 50 to 130 degrees off his
    // facing.
    const core::Angle target = right ? 0xC00000 : core::kQuarterTurn;
    const core::Angle relative = (context.bearing - carrier.heading) & core::kAngleMask;
    // The bearing points from the carrier to the man, so a movement more than 110 degrees away
    // from it means the man is closing in.
    if (core::AngleDistance(relative, target) > Degrees(40) ||
        core::AngleDistance(ahead.movementDirection, context.bearing) <= Degrees(110))
        return false;
    int32_t chance = ((R(carrier, Rating::BreakTackle) >> 3) + (R(carrier, Rating::Awareness) >> 4) +
                      (R(carrier, Rating::Strength) >> 3)) /
                     2;
    if (pending::PracticeDrillActive())
        chance += kDrillBonus;
    // This replaces the chance, drill bonus included, rather than adding to it, so it must stay
    // after the sums above.
    if (Has(carrier, kConditionPowerRunner))
        chance = 80;
    // The side is compared after the draw, so a move on the wrong side still uses up a random
    // number.
    return Fires(chance) && side == carrier.sideMarker && AssignPushOpcode43(carrier, side);
}

bool EvasivePowerRunTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    const FieldPlayer& ahead = *context.ahead;
    if (!context.facing || Down(ahead) || carrier.playingPosition == 0 || !Opponent(carrier, ahead))
        return false;
    const FacingCorridor corridor{&carrier, &ahead, Degrees(75), 2.5f, 0.35f};
    if (!IsInFacingCorridor(corridor))
        return false;
    int32_t chance = ((R(carrier, Rating::BreakTackle) >> 4) + (R(carrier, Rating::Awareness) >> 3) +
                      (R(carrier, Rating::Strength) >> 3)) >>
                     1;
    if (Has(carrier, kConditionPowerRunner))
        chance = 100;
    if (!Fires(chance))
        return false;
    // No command is pushed; the run itself changes mode. The countdown of 40 overwrites the wait
    // EvasivePass has just set, and at 2 per call the next tests come on the 20th call.
    RunState(carrier).runMode = kPowerRunMode;
    RunState(carrier).evasiveCountdown = kPowerRunTicks;
    return true;
}

bool EvasiveArmSwitchTest(FieldPlayer& carrier, const EvasiveContext& context)
{
    (void)context;
    const float across = carrier.position.x - ScrimBallSpot().x;
    if (std::fabs(across) <= kMiddleBand || PlayTypeSideIs21())
        return false;
    const uint8_t inside = carrier.position.x > kMiddleBand ? 2 : 1;
    // A movement direction of half a turn or more points downfield, so the switch is made only
    // while he gains ground or runs level.
    if (carrier.sideMarker == inside || carrier.movementDirection >= core::kHalfTurn)
        return false;
    const PursuitState* pursuit = PursuitBlock();
    const FieldPlayer* first =
        pursuit != nullptr ? PlayerRecordAt(static_cast<uint8_t>(1 - carrier.team), pursuit->orderByDistance[0].index)
                           : nullptr;
    // With no pursuit block there is no first pursuer and no switch. Otherwise that pursuer must
    // be upfield of him, and the nearest opponent must be more than 10 away so that there is time
    // for it.
    if (first == nullptr || first->position.y <= carrier.position.y)
        return false;
    float distance = 0.0f;
    static_cast<void>(NearestPlayerOfSide(carrier, 1 - carrier.team, 0, kPlayersPerSide, distance));
    return distance > 10.0f && AssignPushOpcode85(carrier);
}

void EvasivePass(FieldPlayer& carrier)
{
    RunWithBallState& state = RunState(carrier);
    state.evasiveCountdown = static_cast<int8_t>(state.evasiveCountdown - 2);
    if (state.evasiveCountdown > 0)
        return;
    // Better ratings shorten the wait: 128 in all three gives 16 - 256 / 32 = 8, so every fourth
    // call; 255 in all three gives 1, so every call. Condition 31 turns 8 into 6. The new wait is
    // set before anyone is looked for, so a pass that finds nobody costs it as well.
    int32_t reset = 16 - (R(carrier, Rating::Awareness) + (R(carrier, Rating::Agility) >> 1) +
                          (R(carrier, Rating::BreakTackle) >> 1)) /
                             32;
    if (Has(carrier, kConditionFastMover) && reset > 2)
        reset = reset * 3 / 4;
    state.evasiveCountdown = static_cast<int8_t>(reset);
    float distance = 0.0f;
    FieldPlayer* ahead =
        NearestPlayerAhead(carrier, 1 - carrier.team, 0, kPlayersPerSide, Degrees(80), distance, false);
    // A team-mate is considered only when no opponent lies within the 80 degrees. The tests that
    // need an opponent check the team themselves.
    if (ahead == nullptr)
        ahead = NearestPlayerAhead(carrier, carrier.team, 0, kPlayersPerSide, Degrees(80), distance, false);
    // The tests use context.ahead without a null check and rely on this return, which leaves
    // evasivePick from the earlier pass unchanged.
    if (ahead == nullptr)
        return;
    EvasiveContext context;
    context.ahead = ahead;
    context.distance = distance;
    context.bearing = EntityAngleTo(carrier, *ahead);
    context.offset = core::AngleDistance(context.bearing, carrier.heading);
    context.facing =
        core::AngleDistance(ahead->heading, (context.bearing + core::kHalfTurn) & core::kAngleMask) <= Degrees(45);
    // Called before the distance is looked at, so a carrier with condition 31 uses up his draw
    // even when nobody is near enough for the tests.
    const int32_t situation = EvasiveSituation(carrier);
    state.evasivePick = kNoEvasiveTest;
    if (distance <= 5.0f) {
        if (Has(carrier, kConditionPowerRunner)) {
            PowerRunnerHitCheck(carrier);
            if (RamholdPairState(&carrier, nullptr) == RamholdState::HitFails)
                return;
        }
        for (const uint8_t test : kEvasiveOrderTable[static_cast<size_t>(situation)]) {
            // The marker 7 lies one past the end of kTests, so it must be skipped before the array
            // is indexed.
            if (test == kNoEvasiveTest)
                continue;
            // The first success ends the pass. Failed tests may already have taken draws, so
            // changing a row's order also changes the random numbers that later code receives.
            if (kTests[test](carrier, context)) {
                state.evasivePick = test;
                return;
            }
        }
        return;
    }
    // Beyond 5.0 the arm switch is the only move considered, as it needs room and not a man to
    // beat.
    if (EvasiveArmSwitchTest(carrier, context))
        state.evasivePick = 6;
}

bool CanPushOpcode43(const FieldPlayer& player)
{
    // Head commands that the arm move may not interrupt. They include 34, 35 and 36, which the
    // quick move, sidestep and fallen-player tests push, and the steps of a hand-off: 26, 27 and
    // the range 96 to 99 below.
    static constexpr std::array<uint8_t, 13> kBusy = {5, 10, 11, 12, 15, 16, 17, 25, 26, 27, 34, 35, 36};
    const uint8_t head = player.script[0].Opcode();
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || AsPlayer(CurrentBallHolder()) != &player)
        return false;
    return std::find(kBusy.begin(), kBusy.end(), head) == kBusy.end() && !(head >= 96 && head <= 99);
}

bool AssignPushOpcode43(FieldPlayer& player, uint8_t side)
{
    if (!CanPushOpcode43(player))
        return false;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{kArmMoveCommand, 0, side, 0}}, entity);
    // Reads the head command back, so true means the arm move is really in charge of him and not
    // merely that a push was attempted. EvasivePass relies on this to stop its search.
    return player.script[0].Opcode() == kArmMoveCommand;
}

}  // namespace match
