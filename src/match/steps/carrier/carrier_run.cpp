/*
 * Runs the command a ball carrier follows while he has the ball: picking a lane, pacing himself
 * along it, and changing style near the goal line, the sidelines and his own end zone.
 * RunWithBallStart fills the player's RunWithBallState, and RunWithBallUpdate works from it, so
 * Start has to come first. For a carrier no user steers, Update counts down to ChooseLane, whose
 * helpers each adjust the lane heading, speed fraction or run mode left by the one before; the
 * result goes into player.request. A user's carrier goes through RunWithBallCheck instead, though
 * both share the style checks at the end of Update. Interrupt puts back the Break Tackle rating
 * that Update changes during a power run.
 */
#include "match/steps/carrier/carrier_run.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/world/presnap/game_intf.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/camera/camera_block.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/carrier/carrier_moves.h"
#include "match/steps/carrier/evasive_moves.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_run.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// A full turn is 2^24 angle units, so one degree is 16777216 / 360, about 46603.38. Degrees(15)
// comes to 699050.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint8_t kWaitCommand = 51;
constexpr uint8_t kPullCommand = 47;
constexpr uint8_t kTakeKneeCommand = 66;
constexpr uint8_t kDiveCommand = 12;
// Condition codes passed to ConditionHolds with the player's own strategy codes. The two hole
// conditions have to be read the same way in RunHoleTargetX, SteerToRunLane and LeadBlockerPace,
// or the runner's aim and his pace disagree.
constexpr int32_t kConditionFastMover = 31;
constexpr int32_t kConditionDelay = 32;
constexpr int32_t kConditionHoleAim = 28;
constexpr int32_t kConditionHoleAimWide = 29;
constexpr uint8_t kNormalRun = 1;
constexpr uint8_t kPowerRun = 2;
constexpr uint8_t kCautious = 0;
constexpr int16_t kPowerRunBreakTackle = 10;
constexpr uint8_t kSidelineRunStyle = 33;
constexpr uint8_t kSqueezeStyle = 34;
constexpr uint8_t kFirstStrutStyle = 16;
constexpr uint8_t kLastStrutStyle = 22;
// Distances from the middle of the field, compared with the absolute x. Past the first band
// SidelineGuard straightens the lane; past the second it turns the lane back inward.
constexpr float kSidelineBand = 23.67f;
constexpr float kOuterSidelineBand = 25.17f;
constexpr float kShortRunFraction = 0.3f;
constexpr size_t kStrutButtonsA = 98;
constexpr size_t kStrutButtonsB = 99;
constexpr uint8_t kStrutDive = 7;

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

int32_t R(const FieldPlayer& player, Rating rating)
{
    return player.RatingOf(rating);
}

RunWithBallState& State(FieldPlayer& player)
{
    return player.work.runWithBall;
}

// Bearing from one point to the other, with 0 along plus x and a quarter turn along plus y, which
// is upfield for the carrier. The mask brings negative results into the range of one turn.
core::Angle Direction(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

// Better ratings shorten the wait between evasive tries. With Agility 200, Break Tackle 200 and
// Awareness 160 the sum is 100 + 100 + 160 = 360, 360 / 32 is 11, and the count is 5; a fast mover
// gets 5 * 3 / 4 = 3. Counts of 2 or less are not shortened further.
int8_t EvasiveCountdown(const FieldPlayer& player)
{
    int32_t value =
        16 -
        ((R(player, Rating::Agility) >> 1) + (R(player, Rating::BreakTackle) >> 1) + R(player, Rating::Awareness)) / 32;
    if (Has(player, kConditionFastMover) && value > 2)
        value = value * 3 / 4;
    return static_cast<int8_t>(value);
}

// Adding half a sector (22.5 degrees) before the shift centres each 45 degree octant on its
// heading: 0 is plus x, 2 is straight upfield. The final mask wraps the top, so 350 degrees gives
// 8 and then 0.
uint8_t OctantOf(core::Angle heading)
{
    return static_cast<uint8_t>(((heading + 0x100000) >> 21) & 7);
}

// Heading and octant must change together, because SteerToRunLane uses the octant to index
// lanePressure. Go through here rather than writing laneHeading directly; it also masks sums and
// differences that left the range of one turn.
void SetLane(RunWithBallState& state, core::Angle heading)
{
    state.laneHeading = heading & core::kAngleMask;
    state.laneOctant = OctantOf(state.laneHeading);
}

// Swaps the command at the head of the player's script and answers whether the new opcode really
// stands there afterwards.
bool Replace(FieldPlayer& player, uint8_t opcode)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignReplace(AssignKind::Player, player.script.data(), AssignmentCommand{{opcode, 0, 0, 0}}, entity);
    return player.script[0].Opcode() == opcode;
}

/// The lane is chosen afresh: the crowd around the carrier, its least crowded octant, the run lanes.
void ChooseLane(FieldPlayer& player, RunWithBallState& state, FieldPlayer*& laneBlocker)
{
    // Higher ratings mean more frequent replanning. An average of 175 gives (255 - 175) >> 4 = 5,
    // and since Update takes off 2 each time, the count goes 3, 1, -1 and the lane is chosen again
    // on the third update.
    state.replanCountdown = static_cast<int8_t>(
        (255 - (R(player, Rating::Awareness) + R(player, Rating::Carrying) + R(player, Rating::Agility)) / 3) >> 4);
    // Pace and mode go back to full before the helpers run, because AvoidObstacle, SidelineGuard
    // and LeadBlockerPace only lower them. Reset any later, their slowing would be lost; not reset
    // at all, it would pile up from plan to plan.
    state.speedFraction = 1.0f;
    state.runMode = kNormalRun;
    SectorWeightArray weights{};
    SectorWeights(weights, SectorKind::Crowd, player);
    state.lanePressure = weights;
    // The bias has to be added after lanePressure is filled and before the least crowded octant is
    // picked, otherwise it has no effect on the choice.
    KickReturnLaneBias(player);
    SetLane(state, static_cast<core::Angle>(LeastCrowdedSector(state.lanePressure, player.heading)) * 0x200000);
    SteerToRunLane(player, nullptr);
    RunLaneMap map{};
    // The search starts from the heading SteerToRunLane has just set. If it yields a best lane,
    // that lane's heading replaces the steered one entirely; otherwise the steered heading stays.
    FindRunLanes(player, map, state.laneHeading);
    if (const RunLane* lane = BestRunLane(map))
        SetLane(state, lane->heading);
    laneBlocker = nullptr;
    // A blocker in the lane is looked for only when the player already moves within 15 degrees of
    // it. The nearest of both sides is taken, and one farther than 2.5 is dropped. Update uses the
    // result for its closing test on a player lying in the way.
    if (core::AngleDistance(state.laneHeading, player.movementDirection) < Degrees(15)) {
        float distance = 0.0f;
        laneBlocker = NearestInCone(player, 0, 0, kPlayersPerSide, state.laneHeading, Degrees(15), distance, false);
        float other = 0.0f;
        FieldPlayer* second =
            NearestInCone(player, 1, 0, kPlayersPerSide, state.laneHeading, Degrees(15), other, false);
        if (second != nullptr && (laneBlocker == nullptr || other < distance)) {
            laneBlocker = second;
            distance = other;
        }
        if (distance > 2.5f)
            laneBlocker = nullptr;
    }
    FieldPlayer* obstacle = nullptr;
    // These steps depend on their order: AvoidObstacle finds the obstacle that the next two read,
    // SidelineGuard then corrects a lane the avoidance may have bent toward the sideline, and
    // LeadBlockerPace judges the final lane and leaves the pace alone if the mode is already
    // cautious.
    AvoidObstacle(map, player, state, &obstacle);
    SidelineGuard(obstacle, player, state);
    FieldPlayer* lead = FindLeadBlocker(player);
    state.leadBlocker = lead != nullptr ? lead->Handle() : kNoEntity;
    LeadBlockerPace(player, state, obstacle);
}

// True only for a player of the side that defended at the snap who weighs 300 or less. Update asks
// this before the dive at a clear goal line, so a runner from the side that snapped the ball gets
// no dive from there.
bool SideByWeight(const FieldPlayer& player)
{
    return player.weight <= 300.0f && player.team == ScrimSnapDefenseSide();
}

}  // namespace

uint8_t RunWithBallStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    PlayHistoryNoteCarrier(*player);
    if (Has(*player, kConditionDelay)) {
        // The random value lies between 1 and 2, so the delay applies only while the play clock
        // count is below it. With r = 1.75 and a count of 1 the wait operand is 0.75 * 32 = 24.
        // This path leaves before the run state is reset.
        const float r = 1.0f + core::RandomUnit(core::RandomStream::Game);
        const auto count = static_cast<float>(ClockTimerCount(ClockTimer::PlayClock));
        if (r > count) {
            AssignEntity self{player->script.data(), player->team, player->index, player};
            const auto wait = static_cast<uint8_t>(std::clamp((r - count) * 32.0f, 0.0f, 255.0f));
            AssignPush(AssignKind::Player, player->script.data(), AssignmentCommand{{kWaitCommand, wait, 0, 0}}, self);
            return 0;
        }
    }
    RunWithBallState& state = State(*player);
    state = {};
    state.startLine = ScrimBallSpot().y;
    state.evasivePick = kNoEvasiveTest;
    state.speedFraction = 1.0f;
    state.runMode = kNormalRun;
    // Byte 1 of the command is the hold: while it is non-zero Update makes no evasive pass. Update
    // clears the copy, not the script byte, once ScrimFlag(0) is set.
    state.hold = player->script[0].bytes[1];
    // Kept before Update can raise the rating for a power run. Update and Interrupt both restore
    // from this copy, so it must hold the unraised value.
    state.savedBreakTackle = static_cast<uint16_t>(R(*player, Rating::BreakTackle));
    state.evasiveCountdown = EvasiveCountdown(*player);
    // One roll for the whole carry, with a chance of Awareness / 255: a rating of 204 succeeds
    // about 80 percent of the time. SidelineCatchStyle does nothing when it fails.
    state.sidelineAware =
        core::RandomUnit(core::RandomStream::Game) <= static_cast<float>(R(*player, Rating::Awareness)) / 255.0f ? 1
                                                                                                                 : 0;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return 1;
    FieldPlayer* lead = FindLeadBlocker(*player);
    state.leadBlocker = lead != nullptr ? lead->Handle() : kNoEntity;
    // Camera and pass mode are touched only for the player who really holds the ball; anyone else
    // running this command stops here with his state ready.
    if (AsPlayer(CurrentBallHolder()) != player)
        return 0;
    if (GameIntfPassModeOn())
        GameCameraSetMode(0);
    if (!PlayTypeOffenseIs19())
        GameIntfPassModeEnd();
    return 0;
}

// Without this restore a carrier interrupted in mid power run would keep the raised Break Tackle
// in his ratings.
uint8_t RunWithBallInterrupt(AssignEntity& entity)
{
    if (FieldPlayer* player = PlayerRecordAt(entity.side, entity.index))
        player->ratings[static_cast<size_t>(Rating::BreakTackle)] =
            static_cast<int16_t>(State(*player).savedBreakTackle);
    return 1;
}

// Whatever the event code, the plan is dropped: straight upfield, cautious, with a fresh evasive
// count. The zero replan count makes the next Update choose a lane again, unless a user steers the
// player.
uint8_t RunWithBallEvent(AssignEntity& entity, int32_t code)
{
    (void)code;
    if (FieldPlayer* player = PlayerRecordAt(entity.side, entity.index)) {
        RunWithBallState& state = State(*player);
        state.runMode = kCautious;
        state.replanCountdown = 0;
        SetLane(state, core::kQuarterTurn);
        state.evasiveCountdown = EvasiveCountdown(*player);
    }
    return 0;
}

// Answers 1 only when there is no player record, otherwise 0. Commands that take over from the
// run, such as the run block, the dive or the knee, are put into the script on the way, so the
// steps after them must check that the run still heads it.
uint8_t RunWithBallUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    RunWithBallState& state = State(*player);
    // The command makes sense only with the ball in hand. Once it is gone the player turns into a
    // run blocker, and none of the carrier's steps below may run.
    if (BallHeldBy(player) == nullptr) {
        Replace(*player, kRunBlockCommand);
        return 0;
    }
    RunCommentaryCues(*player, state);
    if (QueueAfterPlayReaction(*player, 1))
        return 0;
    if (state.hold != 0 && ScrimFlag(0))
        state.hold = 0;
    int16_t& breakTackle = player->ratings[static_cast<size_t>(Rating::BreakTackle)];
    // While the power run style lasts each update adds 10, so a rating of 200 reads 210, then 220,
    // up to the cap of 255. In any other style the saved rating returns at once.
    if (MotionStyleOf(*player) == kPowerRun)
        breakTackle = static_cast<int16_t>(std::min(255, breakTackle + kPowerRunBreakTackle));
    else
        breakTackle = static_cast<int16_t>(state.savedBreakTackle);
    FieldPlayer* laneBlocker = nullptr;
    // Lane, request and evasive moves belong to carriers the game steers; a user's input comes in
    // through RunWithBallCheck. The style checks further down apply to both.
    if ((player->flags & kPlayerUserSteered) == 0) {
        state.replanCountdown = static_cast<int8_t>(state.replanCountdown - 2);
        if (state.replanCountdown <= 0)
            ChooseLane(*player, state, laneBlocker);
        if ((player->flags & kPlayerHoldPosition) != 0) {
            // Holding position sends half speed along the current heading and leaves the planned
            // lane unused for this update.
            player->request = {0.5f, player->heading, player->heading, static_cast<uint8_t>(RequestMode::Loop), 0};
        } else {
            RequestStyle(*player, state.runMode);
            player->request = {state.speedFraction, state.laneHeading, state.laneHeading,
                               static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
        }
        const float toGoal = kGoalLineY - player->position.y;
        if (toGoal <= 3.5f && GoalLineClear(*player, 3.5f)) {
            // GoalLineStrut is tested first in the next condition because it has effects of its
            // own: it advances the strut timer and may request a style. When it succeeds, no
            // evasive move is tried on this update.
            if (SideByWeight(*player))
                static_cast<void>(TryDive(*player, 2));
        } else if (!GoalLineStrut(*player) && !IsBallNotLive() && state.hold == 0) {
            // The count is read before EvasivePass can change it. A count of 1 or 2 runs out on
            // this update, judged by the step of 2; only with 3 or more left does a standing pick
            // of 5 turn into the power run.
            const int8_t before = state.evasiveCountdown;
            EvasivePass(*player);
            const bool ran = before - 2 <= 0;
            if (!ran && state.evasivePick == 5) {
                state.runMode = kPowerRun;
                RequestStyle(*player, kPowerRun);
            }
        }
    }
    // The dive or an evasive move may have taken the head of the script. The remaining steps read
    // and write the run's state and may request styles, so they are left out then.
    if (player->script[0].Opcode() != kRunWithBallCommand)
        return 0;
    SqueezeBehindBlock(state, *player);
    SidelineCatchStyle(state, *player);
    static_cast<void>(PushTightrope(*player));
    if (EndZoneKneel(*player, state))
        return 0;
    // laneBlocker is set only on updates that chose a new lane, so this cannot trigger between
    // plans. The random draw comes after the cheap tests; moving it forward would take numbers
    // from the Game stream on many more updates and shift later results.
    if (laneBlocker != nullptr && (laneBlocker->flags & kPlayerDown) != 0 &&
        core::RandomInRange(core::RandomStream::Game, 100) > 50 &&
        static_cast<int32_t>(CurrentPlayPhase()) > static_cast<int32_t>(PlayPhase::DuringPlay) &&
        player->speed * kSpeedToFraction >= kShortRunFraction &&
        std::hypot(laneBlocker->position.x - player->position.x, laneBlocker->position.y - player->position.y) <= 1.25f)
        static_cast<void>(AssignPushOpcode36(*player));
    return 0;
}

// GoalLineStrut comes first so that a user's strut buttons near the goal are served before the
// ordinary move input. While it succeeds he can still steer, except when animation 70 is pending,
// and CheckCarrierInput is not asked.
uint8_t RunWithBallCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 0;
    if ((player->flags & kPlayerUserSteered) != 0 && GoalLineStrut(*player)) {
        UserControlInput input{};
        ReadUserControlInput(*player, input);
        if (anim::AnimLayersPendingAnim(player->layers) != 70)
            UserSteering(*player, input);
        return 0;
    }
    return CheckCarrierInput(entity);
}

// Only for a designed run to a hole above 5, with the runner still more than 4 behind the spot and
// within 8 of it sideways. It returns the first fitting team-mate by index, not the nearest:
// released, assigned or pulling, more than 2.25 behind the line, over 1 ahead of the runner and
// facing within 60 degrees of his heading.
FieldPlayer* FindLeadBlocker(const FieldPlayer& player)
{
    if (ScrimState() != 0)
        return nullptr;
    const FieldPoint spot = ScrimBallSpot();
    if (!(spot.y - player.position.y > 4.0f && std::fabs(player.position.x - spot.x) <= 8.0f && PlanCacheRunClass() &&
          PlayInfoRunHole() > 5))
        return nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate == nullptr || mate == &player)
            continue;
        const EngagementState state = PlayerEngagementState(*mate);
        const bool blocking = state == EngagementState::Released || state == EngagementState::Assigned ||
                              mate->script[0].Opcode() == kPullCommand;
        if (blocking && spot.y - mate->position.y > 2.25f && mate->position.y - player.position.y > 1.0f &&
            core::AngleDistance(mate->heading, player.heading) <= Degrees(60))
            return mate;
    }
    return nullptr;
}

// Applies when the down is 0 and an opponent is within 15 ahead. Added pressure makes an octant
// less attractive: 2 is straight upfield, 1 the diagonal toward plus x, 3 the one toward minus x.
// A returner at x = 5 with no onside set-up gets 3 on octant 2 and 2 on octant 1, which leaves the
// diagonal back across the field cheapest of the three.
void KickReturnLaneBias(FieldPlayer& player)
{
    RunWithBallState& state = State(player);
    if (ScrimDown() != 0)
        return;
    float distance = 0.0f;
    if (NearestPlayerAhead(player, 1 - player.team, 0, kPlayersPerSide, Degrees(75), distance, false) == nullptr ||
        distance > 15.0f)
        return;
    state.lanePressure[2] += 3.0f;
    const float x = player.position.x;
    if (PlayTypeOffenseIs21()) {
        // Against an onside set-up the diagonal follows how many of the kicking side spread wide.
        int32_t wide = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* kicker = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
            if (kicker != nullptr && std::fabs(kicker->position.x) > 6.0f)
                ++wide;
        }
        if (wide <= 6) {
            if (x > 4.0f)
                state.lanePressure[1] += 2.0f;
            else if (x < -4.0f)
                state.lanePressure[3] += 2.0f;
        } else if (x > -14.67f) {
            state.lanePressure[1] += 2.0f;
        }
        return;
    }
    if (x > 3.0f)
        state.lanePressure[1] += 2.0f;
    else if (x < -3.0f)
        state.lanePressure[3] += 2.0f;
}

// The two hole conditions swap the called hole for one on the other side of the 5/6 divide,
// keeping odd or even: hole 3 becomes 9 under the wide condition, hole 8 becomes 4 under the
// other. Without a swap the x already worked out is returned.
float RunHoleTargetX(const FieldPlayer& player)
{
    const int32_t hole = PlayInfoRunHole();
    int32_t substitute = hole;
    if (PlanCacheRunClass()) {
        const bool odd = (hole & 1) != 0;
        if (Has(player, kConditionHoleAimWide) && hole < 6)
            substitute = odd ? 9 : 8;
        else if (Has(player, kConditionHoleAim) && hole > 5)
            substitute = odd ? 3 : 4;
    }
    if (substitute == hole)
        return PlayInfoRunHoleX();
    // The x is worked out from shared play info, so the substitute is set only for the
    // calculation. Both the hole and its x must be put back, or other readers would see a run to a
    // different hole.
    PlayInfoSetRunHole(substitute);
    PlayInfoUpdateRunHoleX();
    const float x = PlayInfoRunHoleX();
    PlayInfoSetRunHole(hole);
    PlayInfoUpdateRunHoleX();
    return x;
}

// Bends the lane either toward the run hole or, when the hole does not apply, toward the less
// crowded neighbour octant. The aim at the hole ends within 0.5 of the line and, without the
// hole-aim condition, once the runner is no longer more than 3 short of the hole's x.
void SteerToRunLane(FieldPlayer& player, const FieldPlayer* obstacle)
{
    RunWithBallState& state = State(player);
    const core::Angle before = state.laneHeading;
    const FieldPoint spot = ScrimBallSpot();
    const float holeX = RunHoleTargetX(player);
    const bool aimAtHole = PlanCacheRunClass() && (PlayInfoRunHole() > 5 || Has(player, kConditionHoleAimWide)) &&
                           std::fabs(player.position.y - spot.y) > 0.5f &&
                           (std::fabs(player.position.x) + 3.0f < std::fabs(holeX) || Has(player, kConditionHoleAim));
    core::Angle heading = before;
    if (aimAtHole) {
        float aimY = spot.y;
        if (!Has(player, kConditionHoleAim)) {
            // The aim point climbs to the line as he nears the hole, so he runs sideways first and
            // turns up late. With the spot at (0, 0), the hole at x = 8 and the runner at (2, -6),
            // the share is 6 / 8 = 0.75, the aim is (8, -4.5) and the heading about 14 degrees.
            const float depth = spot.y - player.position.y;
            const float across = std::fabs(spot.x - holeX);
            const float share = across > 0.0f ? std::fabs(player.position.x - holeX) / across : 1.0f;
            aimY = spot.y - std::min(depth, share * depth);
        }
        heading = Direction(Ground(player), {holeX, aimY});
    } else {
        const float p = state.lanePressure[state.laneOctant];
        float next = state.lanePressure[(state.laneOctant + 1) & 7];
        float previous = state.lanePressure[(state.laneOctant + 7) & 7];
        if (p >= (ScrimFlag(0) ? -8.0f : 0.0f)) {
            // Equal neighbours would give no side to bend to. A defender within 4 breaks the tie:
            // the side away from him is made 1 lighter.
            if (next == previous) {
                float distance = 0.0f;
                const FieldPlayer* defender =
                    NearestPlayerAhead(player, 1 - player.team, 0, kPlayersPerSide, Degrees(135), distance, false);
                if (defender != nullptr && distance <= 4.0f) {
                    if (((EntityAngleTo(player, *defender) - player.heading) & core::kAngleMask) > core::kHalfTurn)
                        next -= 1.0f;
                    else
                        previous -= 1.0f;
                }
            }
            const float smaller = std::min(next, previous);
            // The bend shrinks as the better neighbour gets heavier than the current octant. A
            // difference of 6 gives 30 degrees and cos(30) * 22.5, about 19.5 degrees of bend;
            // equal pressure gives the full 22.5, half a sector, and a difference of 18 or more
            // gives none.
            const float d = (smaller - p) * 5.0f;
            if (d < 90.0f && next != previous) {
                const float bend = std::cos(d * 3.14159265f / 180.0f) * 22.5f;
                heading = (heading + (next < previous ? Degrees(bend) : -Degrees(bend))) & core::kAngleMask;
            }
        }
    }
    // With an obstacle given, a new heading that does not lead farther away from it than the old
    // one is thrown out and the lane stays.
    if (obstacle != nullptr) {
        const core::Angle toObstacle = EntityAngleTo(player, *obstacle);
        if (core::AngleDistance(heading, toObstacle) <= core::AngleDistance(before, toObstacle))
            return;
    }
    SetLane(state, heading);
}

// Turns the lane away from the nearest player in it and slows the carrier according to how close
// that player is. The player found goes out through obstacle even when he is too far off to turn
// for, since the pace and sideline steps read him too.
void AvoidObstacle(const RunLaneMap& lanes, FieldPlayer& player, RunWithBallState& state, FieldPlayer** obstacle)
{
    const RunLane* lane = BestRunLane(lanes);
    const float radius = lane != nullptr ? std::clamp(lane->width, 0.35f, 2.5f) : 2.5f;
    float distance = 0.0f;
    FieldPlayer* found = NearestInCorridorEitherSide(player, distance, Degrees(75), radius, 0.35f, state.laneHeading);
    *obstacle = found;
    if (found == nullptr || distance >= radius)
        return;
    // An engaged pair is avoided at its midpoint, so the runner goes round the whole block; a lone
    // player is avoided where he is predicted to be.
    const FieldPlayer* partner = IsPlayerEngaged(found) ? EngagementPartner(*found) : nullptr;
    core::Vec2T aim{};
    if (partner != nullptr)
        aim = {(found->position.x + partner->position.x) / 2, (found->position.y + partner->position.y) / 2};
    else
        aim = EntityPredictPosition(*found, 10.0f);
    const core::Angle toAim = Direction(Ground(player), aim);
    const core::Angle laneToAim = core::AngleDistance(state.laneHeading, toAim);
    if (laneToAim >= Degrees(25))
        return;
    // With a radius of 2.5 and a distance of 1 the closeness is 0.6 and the turn 0.6 * 75 = 45
    // degrees. The turn goes to the side opposite the aim point.
    const float closeness = 1.0f - std::min(1.0f, distance / radius);
    auto deflection = static_cast<core::Angle>(closeness * static_cast<float>(Degrees(75)));
    const bool aimClockwise = ((toAim - state.laneHeading) & core::kAngleMask) > core::kHalfTurn;
    if (partner != nullptr) {
        // A lane that points between the two of a block must clear the one on the side it turns to, not just the
        // point between them.
        const core::Angle toFound = EntityAngleTo(player, *found);
        const core::Angle toPartner = EntityAngleTo(player, *partner);
        const bool between =
            core::AngleDistance(toFound, state.laneHeading) + core::AngleDistance(state.laneHeading, toPartner) <=
            core::AngleDistance(toFound, toPartner);
        // Example: the found player is 10 degrees counterclockwise of the lane, his partner 20
        // clockwise, the aim clockwise. The turn is then counterclockwise, and the 10 degrees to
        // the found player are added so that it passes him.
        if (between) {
            const bool foundCounterclockwise = ((toFound - state.laneHeading) & core::kAngleMask) < core::kHalfTurn;
            const core::Angle onTurningSide = foundCounterclockwise == aimClockwise ? toFound : toPartner;
            deflection += core::AngleDistance(state.laneHeading, onTurningSide);
        }
    }
    const core::Angle turned = (state.laneHeading + (aimClockwise ? deflection : -deflection)) & core::kAngleMask;
    // 0xC00000 is 270 degrees, straight back toward his own goal. A turn that would end within the
    // limit of it is reduced by the angle from lane to aim, so 60 degrees with the aim 15 off
    // becomes 45. The limit is much wider for an opponent than for a team-mate.
    const core::Angle backLimit = found->team == player.team ? Degrees(35) : Degrees(85);
    if (core::AngleDistance(turned, 0xC00000) < backLimit && laneToAim < Degrees(65)) {
        deflection = std::max(0, deflection - laneToAim);
        SetLane(state, state.laneHeading + (aimClockwise ? deflection : -deflection));
    } else {
        SetLane(state, turned);
    }
    // Moving straight at the obstacle costs most, moving across its direction nothing: head on at
    // closeness 0.6, a full pace falls to 0.76, which is under 0.8 and makes the run cautious.
    // Angles are capped at 90 because the sine falls again beyond that and would slow a player
    // moving away.
    const core::Angle travelToAim = std::min(Degrees(90), core::AngleDistance(player.movementDirection, toAim));
    state.speedFraction -= state.speedFraction * 0.4f * closeness * (1.0f - core::AngleSin(travelToAim));
    // The team-mate he is in touch with is the second reference of his interaction record.
    const bool teammateInContact = found->team == player.team &&
                                   player.contactRecord.teammateContact == found->Handle() &&
                                   core::AngleDistance(toAim, player.heading) < Degrees(20);
    if (state.speedFraction < 0.8f || teammateInContact)
        state.runMode = kCautious;
}

// Keeps an upfield lane from running out of bounds. At x = -24.5 a lane of 120 degrees becomes 90;
// at x = -25.5 it becomes 78, which leads back toward the middle. Lanes pointing 90 degrees or
// more away from upfield are left alone.
void SidelineGuard(const FieldPlayer* obstacle, FieldPlayer& player, RunWithBallState& state)
{
    if (obstacle != nullptr && core::AngleDistance(EntityAngleTo(player, *obstacle), player.heading) < Degrees(45) &&
        std::hypot(obstacle->position.x - player.position.x, obstacle->position.y - player.position.y) < 2.0f) {
        // Percent chances, by evasive situation, of ignoring the sideline when someone is close
        // ahead. The table has six entries, so EvasiveSituation must stay within 0 to 5.
        static constexpr std::array<int32_t, 6> kSkip = {0, 35, 65, 15, 15, 0};
        const int32_t situation = EvasiveSituation(player);
        if (core::RandomInRange(core::RandomStream::Game, 100) < kSkip[static_cast<size_t>(situation)])
            return;
    }
    const bool drill = pending::ActivePracticeDrillId() == 4;
    const float inner = drill ? 3.5f : kSidelineBand;
    const float outer = drill ? 4.1f : kOuterSidelineBand;
    if (core::AngleDistance(state.laneHeading, core::kQuarterTurn) >= Degrees(90))
        return;
    const float x = player.position.x;
    const bool towardMinus = state.laneHeading > core::kQuarterTurn;
    // Beyond the outer band the lane turns inward and the carrier runs cautiously.
    if (x < -inner && towardMinus) {
        SetLane(state, x < -outer ? Degrees(78) : core::kQuarterTurn);
        if (x < -outer)
            state.runMode = kCautious;
    } else if (x > inner && !towardMinus) {
        SetLane(state, x > outer ? Degrees(102) : core::kQuarterTurn);
        if (x > outer)
            state.runMode = kCautious;
    }
}

void LeadBlockerPace(FieldPlayer& player, RunWithBallState& state, const FieldPlayer* obstacle)
{
    const FieldPlayer* lead = AsPlayer(EntityFromHandle(state.leadBlocker));
    const int32_t hole = PlayInfoRunHole();
    // True in just the cases where RunHoleTargetX swaps the hole. The runner is then headed away
    // from the called hole, so he does not pace himself behind its lead blocker.
    const bool aimed = PlanCacheRunClass() && ((hole > 5 && Has(player, kConditionHoleAim)) ||
                                               (hole < 6 && Has(player, kConditionHoleAimWide)));
    if (lead != nullptr && obstacle == nullptr && !aimed) {
        state.runMode = kCautious;
        // He slows only once he is almost as wide as the blocker and faster than him, matching the
        // blocker's speed but not dropping under 0.75. This keeps him from running past his block.
        if (std::fabs(player.position.x) > std::fabs(lead->position.x) - 0.5f && lead->speed < player.speed)
            state.speedFraction = std::max(0.75f, lead->speed * kSpeedToFraction);
        return;
    }
    if (state.runMode != kNormalRun || anim::AnimLayersPendingAnim(player.layers) == 33)
        return;
    const core::Angle off = core::AngleDistance(state.laneHeading, player.heading);
    if (off < Degrees(33))
        return;
    state.runMode = kCautious;
    // A sharp turn costs speed: at 60 degrees off, 0.8 * cos(30) is about 0.69; at 120 degrees 0.4
    // is raised to the floor of 0.5. Past 75 degrees the slowing is certain, between 33 and 75 it
    // needs a player within 3 ahead.
    const float slow = std::max(0.5f, 0.8f * core::AngleCos(off / 2));
    if (off > Degrees(75)) {
        state.speedFraction = slow;
        return;
    }
    float distance = 0.0f;
    // Opponents are looked at only when no team-mate is in the cone.
    const FieldPlayer* ahead = NearestPlayerAhead(player, player.team, 0, kPlayersPerSide, off, distance, false);
    if (ahead == nullptr)
        ahead = NearestPlayerAhead(player, 1 - player.team, 0, kPlayersPerSide, off, distance, false);
    if (ahead != nullptr && distance <= 3.0f)
        state.speedFraction = slow;
}

// False if an opponent is within 15 and farther upfield, or within the radius in whatever
// direction; one 10 behind does not count against a radius of 3.5. The pursuit order only tends to
// find such a player sooner. During a practice drill the answer is false.
bool GoalLineClear(const FieldPlayer& player, float radius)
{
    if (pending::PracticeDrillActive())
        return false;
    const PursuitState* pursuit = PursuitBlock();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const uint8_t index = pursuit != nullptr ? pursuit->orderByDistance[i].index : i;
        const FieldPlayer* d = PlayerRecordAt(static_cast<uint8_t>(1 - player.team), index);
        if (d == nullptr)
            continue;
        const float distance = std::hypot(d->position.x - player.position.x, d->position.y - player.position.y);
        if ((d->position.y > player.position.y && distance <= 15.0f) || distance <= radius)
            return false;
    }
    return true;
}

namespace {

/// The strut buttons of a user's carrier near the goal line: four styles on one byte, two on the next, and on a
/// third button a last style short of the goal line or else a dive into it.
bool UserStrut(FieldPlayer& player, bool kept)
{
    // A strut already under way survives a defender inside 3.5, but the six style buttons need 5
    // clear, so then only the third button still does something.
    if (!GoalLineClear(player, 3.5f) && !kept)
        return false;
    UserControlInput input{};
    ReadUserControlInput(player, input);
    uint8_t style = 0;
    // The first set bit wins: bits 4 to 7 of the first byte give styles 16 to 19, bits 0 and 1 of
    // the next give 20 and 21.
    if (GoalLineClear(player, 5.0f)) {
        for (uint8_t bit = 4; bit <= 7 && style == 0; ++bit)
            if (input.Bit(kStrutButtonsA, bit))
                style = static_cast<uint8_t>(kFirstStrutStyle + bit - 4);
        for (uint8_t bit = 0; bit <= 1 && style == 0; ++bit)
            if (input.Bit(kStrutButtonsB, bit))
                style = static_cast<uint8_t>(kFirstStrutStyle + 4 + bit);
    }
    if (style == 0 && input.Bit(kStrutButtonsB, 2)) {
        if (player.position.y < 48.0f) {
            style = kLastStrutStyle;
        } else {
            // Answers true whether or not the dive is taken, and does not ask again while a dive
            // already heads the script.
            if (player.script[0].Opcode() != kDiveCommand)
                static_cast<void>(TryDive(player, kStrutDive));
            return true;
        }
    }
    if (style == 0)
        return false;
    player.flags |= kPlayerUserSteered;
    RequestStyle(player, style);
    return true;
}

}  // namespace

// Decides on each call whether a carrier close to the goal may strut. Update calls it for
// game-steered carriers and RunWithBallCheck for a user's, so the strut timer is advanced from one
// place for each.
bool GoalLineStrut(FieldPlayer& player)
{
    const bool user = (player.flags & kPlayerUserSteered) != 0;
    const float toGoal = kGoalLineY - player.position.y;
    if (toGoal > (user ? 21.0f : 15.0f) || toGoal < 0.0f)
        return false;
    const bool upward = user ? player.movementDirection < core::kHalfTurn
                             : player.movementDirection > Degrees(30) && player.movementDirection < Degrees(150);
    if (player.speed <= 0.0f || !upward)
        return false;
    RunWithBallState& state = State(player);
    // Any of the strut range is kept, 19 included, though only the others count as struts for the sound cue.
    uint8_t style = MotionStyleOf(player);
    const bool kept = style >= kFirstStrutStyle && style <= kLastStrutStyle;
    float leeway = 4.0f;
    if (kept) {
        // The timer counts ticks: 2 a frame in normal play, 1 in slow motion.
        state.strutTimer = static_cast<uint8_t>(state.strutTimer + static_cast<int32_t>(MatchTimeStep()));
    } else {
        // Drawn before the user and distance tests, so a call that gets this far with no strut
        // under way uses up a Game stream number even if no strut follows. A user's buttons choose
        // the style instead of this draw.
        style = static_cast<uint8_t>(
            kFirstStrutStyle + core::RandomInRange(core::RandomStream::Game, kLastStrutStyle - kFirstStrutStyle + 1));
        // Starting takes more room than carrying on: 7 against 4. This stops the style from
        // flickering when a defender hovers near the limit.
        leeway = 7.0f;
        state.strutTimer = 0;
    }
    if (state.strutTimer == 35 && IsStrutStyle(RequestedStyle(player)))
        SoundEventPostPerson(53, player);
    if (user)
        return UserStrut(player, kept);
    const PursuitState* pursuit = PursuitBlock();
    const FieldPlayer* nearest =
        pursuit != nullptr ? PlayerRecordAt(static_cast<uint8_t>(1 - player.team), pursuit->orderByDistance[0].index)
                           : nullptr;
    if (nearest == nullptr)
        return false;
    const float distance = std::hypot(nearest->position.x - player.position.x, nearest->position.y - player.position.y);
    // More than the leeway is enough, or more than half of it when the carrier's Speed is over 8
    // points higher. A strut can thus start with the nearest defender 4 away if he is that much
    // slower.
    const bool outrun =
        distance > leeway || (R(*nearest, Rating::Speed) + 8 < R(player, Rating::Speed) && distance > leeway / 2);
    if (!outrun || player.position.y <= nearest->position.y || player.position.y > 50.5f ||
        std::fabs(player.position.x) > kSidelineX || player.style < 85)
        return false;
    RequestStyle(player, style);
    return true;
}

// Gives an aware player the sideline style just after the ball leaves state 4, when he is near a
// sideline or the far end line and heading out over it.
bool SidelineCatchStyle(RunWithBallState& state, FieldPlayer& player)
{
    if (state.sidelineAware == 0)
        return false;
    const BallRecord* ball = CurrentBall();
    // The mark follows the ball's tick count while it is in state 4, capped at 255 to fit a byte,
    // and then stays, so that since measures from it.
    if (ball != nullptr && BallGetState(ball, nullptr) == 4)
        state.catchMark = static_cast<uint8_t>(std::min<uint32_t>(BallStateTicks(ball), 255));
    if (BallHeldBy(&player) == nullptr)
        return false;
    const bool nearSideline =
        std::fabs(player.position.x) > kOuterSidelineBand &&
        core::AngleDistance(player.heading, player.position.x > 0 ? 0 : core::kHalfTurn) <= Degrees(45);
    const bool nearEndLine =
        player.position.y > 58.5f && core::AngleDistance(player.heading, core::kQuarterTurn) <= Degrees(45);
    const int32_t since = ball != nullptr ? static_cast<int32_t>(BallStateTicks(ball)) - state.catchMark : 255;
    // The latch lets a style begun inside 25 ticks go on after them. The count is not cleared
    // here, so one carry gets at most 20 such updates even if he leaves the sideline and returns.
    if ((nearSideline || nearEndLine) && (since < 25 || state.sidelineStyleLatch != 0) &&
        state.sidelineStyleCount < 20) {
        RequestStyle(player, kSidelineRunStyle);
        state.sidelineStyleLatch = 1;
        ++state.sidelineStyleCount;
        return true;
    }
    state.sidelineStyleLatch = 0;
    return false;
}

// Chosen only when a blocking team-mate is close ahead, the carrier faces within 45 degrees of
// upfield and he is already slow; at 0.46 of full pace or more he keeps his style.
bool SqueezeBehindBlock(RunWithBallState& state, FieldPlayer& player)
{
    (void)state;
    if (AsPlayer(CurrentBallHolder()) != &player)
        return false;
    float distance = 0.0f;
    const FieldPlayer* mate =
        NearestPlayerInCorridor(player, player.team, distance, Degrees(45), 1.5f, 0.5f, player.heading);
    if (mate == nullptr || !IsPlayerEngaged(mate) ||
        core::AngleDistance(player.heading, core::kQuarterTurn) > Degrees(45) ||
        player.speed * kSpeedToFraction >= 0.46f)
        return false;
    RequestStyle(player, kSqueezeStyle);
    return true;
}

// Makes a carrier deep in his own end zone stand and then take a knee. True means the knee has
// replaced the run, so Update must stop; while he only stands the answer is false.
bool EndZoneKneel(FieldPlayer& player, RunWithBallState& state)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || ScrimFlag(3) || (player.flags & kPlayerUserSteered) != 0)
        return false;
    float overshoot = 0.0f;
    const FieldPoint here{player.position.x, player.position.y};
    if (ClassifyFieldPosition(here, &overshoot) != FieldClass::EndZoneMinusY || player.position.y > -kGoalLineY - 3.0f)
        return false;
    const int32_t quarter = ClockQuarter();
    // A side that trails with under 3 left on the clock in quarter 2, 4 or 5 gets no knee on a
    // kick-off, so its returner brings the ball out.
    const bool lateKickOff = ScrimDown() == 0 && (quarter == 2 || quarter == 4 || quarter == 5) &&
                             ClockTimerCount(ClockTimer::GameClock) < 3 &&
                             ScrimScore(player.team) < ScrimScore(1 - player.team);
    if (lateKickOff)
        return false;
    // This overrides the mode Update put into the request earlier in the same update, which is why
    // it has to come after it.
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    // The countdown starts at 30 on the first frame of standing and drops from the next.
    if (state.kneeCountdown == 0)
        state.kneeCountdown = 30;
    else
        state.kneeCountdown = static_cast<uint8_t>(std::max(0, state.kneeCountdown - 2));
    // From 30 the count reaches 2 after fourteen steps, so the knee comes on the fifteenth
    // standing update. Acting below 3 also matters because a count of 0 would start again at 30.
    if (state.kneeCountdown < 3) {
        Replace(player, kTakeKneeCommand);
        return true;
    }
    return false;
}

bool IsStrutStyle(uint8_t code)
{
    return (code >= 16 && code <= 18) || (code >= 20 && code <= 22);
}

namespace {

constexpr int32_t kSoundGainCue = 43;
constexpr int32_t kSoundBreakawayCue = 44;
constexpr int32_t kSoundOpenFieldCue = 45;
constexpr uint32_t kCueBreakaway = 0x40;
constexpr uint32_t kCueOpenField = 0x2000;
constexpr uint32_t kHeldLongEnough = 40;
constexpr uint16_t kEventKickCaught = 10;
constexpr uint16_t kEventKickRecovered = 13;

/// Where the carrier's gain counts from, and the gain that makes it worth a cue; false when there is no reference.
bool GainReference(float& referenceY, int32_t& threshold)
{
    const auto kind = static_cast<int32_t>(CurrentPlayKind());
    referenceY = ScrimBallSpot().y;
    threshold = 5;
    // In these cases the gain runs from the ball spot, or from the kept turnover spot after a
    // change of possession, and must exceed 5.
    if (kind == 0 || ScrimState() >= 2 || kind > 6) {
        FieldPoint kept{};
        if (ScrimFlag(ScrimBit::TurnoverSpotKept) && ScrimTurnoverSpot(kept))
            referenceY = kept.y;
        return true;
    }
    if (kind == static_cast<int32_t>(PlayKind::PlaceKick)) {
        threshold = 30;
        return true;
    }
    // A kick's return counts from where the ball was last caught or recovered.
    threshold = 10;
    // Searched from the newest event back, so a kick touched several times counts from the last
    // catch or recovery. With neither on the list there is no reference and no gain cue.
    for (int32_t at = IGStateEventCount() - 1; at >= 0; --at) {
        const IGStateEvent* event = IGStateEventAt(at);
        if (event != nullptr && (event->code == kEventKickCaught || event->code == kEventKickRecovered)) {
            referenceY = event->y;
            return true;
        }
    }
    return false;
}

/// Every defender is ten yards or more behind the carrier.
bool EveryDefenderBehind(const FieldPlayer& player)
{
    // Missing records are skipped, so a side with no players on the field also counts as behind.
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(1 - player.team), index);
        if (defender != nullptr && player.position.y - defender->position.y < 10.0f)
            return false;
    }
    return true;
}

}  // namespace

// Posts the gain, breakaway and open field sounds. The last two are held back by bits in the
// presentation flags, and a breakaway also rules out the open field cue afterwards.
void RunCommentaryCues(FieldPlayer& player, RunWithBallState& state)
{
    (void)state;
    const float y = player.position.y;
    const float before = player.previousPosition.y;
    float referenceY = 0.0f;
    int32_t threshold = 0;
    if (GainReference(referenceY, threshold)) {
        const int32_t gain = static_cast<int32_t>(y) - static_cast<int32_t>(referenceY);
        // A cue needs a new five-yard mark: from 9.8 to 10.1 the quotient goes from 1 to 2, and
        // with a reference of 2.4 the gain is 10 - 2 = 8. Integer division gives 0 on both sides
        // of midfield, so crossing it is tested by sign.
        const bool newMark = static_cast<int32_t>(y) / 5 > static_cast<int32_t>(before) / 5 || (y < 0) != (before < 0);
        if (newMark && gain > threshold && y <= 48.0f)
            SoundEventPostPerson(kSoundGainCue, player, gain);
    }
    const BallRecord* ball = CurrentBall();
    const bool heldLong = ball != nullptr && BallStateTicks(ball) >= kHeldLongEnough;
    const bool allBehind = EveryDefenderBehind(player);
    uint32_t cues = pending::PresentationFlagsGet();
    if ((cues & kCueBreakaway) == 0 && allBehind && y < 21.0f && heldLong) {
        SoundEventPostPerson(kSoundBreakawayCue, player);
        // The local copy is updated as well, so the open field test just below sees the bit within
        // the same call.
        cues |= kCueBreakaway;
        pending::PresentationFlagsSet(cues);
    }
    if ((cues & (kCueOpenField | kCueBreakaway)) != 0 || allBehind || !heldLong || y <= before ||
        y <= ScrimBallSpot().y || y >= 45.0f)
        return;
    float near = 0.0f;
    if (NearestPlayerOfSide(player, 1 - player.team, 0, kPlayersPerSide, near) != nullptr && near <= 5.0f)
        return;
    // The open field is judged straight upfield, whichever way he is running.
    float ahead = 0.0f;
    if (NearestInCone(player, 1 - player.team, 0, kPlayersPerSide, core::kQuarterTurn, Degrees(45), ahead, false) !=
            nullptr &&
        ahead <= 10.0f)
        return;
    SoundEventPostPerson(kSoundOpenFieldCue, player);
    pending::PresentationFlagsSet(cues | kCueOpenField);
}

// Reads the script byte that Start copies into hold. Update clears only the copy, so this keeps
// its value for as long as the run heads the script; other commands give 0.
uint8_t RunCommandCarrying(const FieldPlayer& player)
{
    const AssignmentCommand& head = player.script[0];
    return head.Opcode() == kRunWithBallCommand ? head.bytes[1] : 0;
}

}  // namespace match
