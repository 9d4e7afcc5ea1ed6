/*
 * Runs the run-block command of a lineman or other blocker from its start to its replacement by
 * another command. The start fills a work record kept in the player; each update first tests
 * whether another command should take over, then steers and turns the record into a movement
 * request. Steering goes at the engagement partner when there is one, shaded toward the run hole
 * or the carrier, and otherwise to a useful spot near the carrier or the ball. Heading, speed,
 * style and facing pass through the shared work record, so later steps overwrite earlier ones and
 * their order matters. The last steps handle looking, swapping defenders, stepping over downed men
 * and piling on.
 */
#include "match/steps/line/run_block.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/contact/knock_downs.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/engagements.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/check_handlers.h"
#include "match/steps/line/pass_block.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// A full turn is 2^24 angle units, and 2^24 / 360 gives this factor.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

// The field runs along y: a quarter turn points to growing y, heading 0 to growing x. Headings
// above a half turn therefore lead back toward lower y.
constexpr core::Angle kDownfield = core::kQuarterTurn;
constexpr int32_t kNeverRedecide = 99999;
constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kTakeHandOffCommand = 27;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kFieldBallCommand = 57;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint8_t kHandOffPlanCommand = 26;
constexpr uint8_t kCatchTossCommand = 56;
constexpr uint8_t kCarryPathCommand = 67;
// Bounds for the point LeadCarrier runs to, so that a carrier near the end or the side of the
// field does not draw the blocker beyond them.
constexpr float kLeadPointMaxY = 53.0f;
constexpr float kLeadPointMaxX = 21.666666f;
constexpr float kLeadWideX = 16.666666f;
constexpr float kLeadSpeedShare = 0.9f;
constexpr float kEscortSpeedShare = 0.75f;
constexpr int32_t kConditionNoSeconds = 72;
constexpr int32_t kConditionToPassBlock = 73;
constexpr int32_t kConditionStraightUp = 70;
constexpr int32_t kConditionWide = 71;
constexpr int32_t kBallStateToss = 3;
constexpr int32_t kBallStateLoose = 5;
constexpr int32_t kBallStatePunt = 6;
// Floor for the speed left after a dodge, as a fraction of full speed, so a sharp dodge slows the
// blocker without halting him.
constexpr float kMinimumSpeed = 0.14678898f;
/// A look weight of 1 as the look turn takes it: 24-bit fixed point.
constexpr float kLookScale = static_cast<float>(core::kFullTurn);

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

// The reference points into the player's own record, so what one update writes is still there for
// the next.
RunBlockWork& Work(FieldPlayer& player)
{
    return player.work.runBlock;
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

// The mask keeps the result from 0 up to just under a full turn, which the quadrant tests on
// headings rely on. From (0, 0) to (0, 5) it is a quarter turn, and to (-5, 0) a half turn.
core::Angle Direction(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(core::Vec2T a, core::Vec2T b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// True when the new command now heads the script. The update returns soon after each call without
// touching the run-block work again, because the player is then on another command.
bool Replace(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
    return player.script[0].Opcode() == command.bytes[0];
}

// Leaves the player with no block mode at all, for when he stops run blocking. ToLooseRunBlock
// drops the contact too but keeps him in run-block mode.
void ReleaseAll(FieldPlayer& player)
{
    SetPlayerBlockMode(player, BlockMode::None);
    ReleaseContact(player);
}

void ToLooseRunBlock(FieldPlayer& player)
{
    // The contact goes first and the Released state is written after it, so that state does not
    // depend on what the release leaves behind.
    ReleaseContact(player);
    SetEngagementState(player, EngagementState::Released);
    SetPlayerBlockMode(player, BlockMode::RunBlock);
}

// Searches the scripts with AssignFind, so a command still waiting behind the current one counts
// too, unlike the tests of script[0] elsewhere. Empty player slots are skipped.
bool SideHasCommand(uint8_t side, uint8_t opcode)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(side, index);
        if (mate != nullptr && AssignFind(AssignKind::Player, mate->script.data(), opcode, 0) != kAssignNotFound)
            return true;
    }
    return false;
}

/// Turns the heading by the angle toward the target heading.
core::Angle TurnToward(core::Angle heading, core::Angle target, core::Angle amount)
{
    // The masked difference is at most a half turn when the target lies counterclockwise, also
    // across zero: from 350 to 10 degrees it is 20, so the amount is added. Nothing stops the turn
    // at the target; callers pass a share of the gap to avoid overshooting.
    return ((target - heading) & core::kAngleMask) <= core::kHalfTurn ? (heading + amount) & core::kAngleMask
                                                                      : (heading - amount) & core::kAngleMask;
}

/// What the steering at a defender leaves for the rest of the step: his predicted spot, whether the blocker leads
/// the carrier, and whether the slowdown for a wide turn is off.
struct SteerResult {
    core::Vec2T predicted{};
    bool lead = false;
    // When false, RunBlockSteer holds the speed to 0.4 or less for turns of more than 40 degrees.
    bool noCap = false;
};

/// The one the blocker blocks for: the ball holder, or while a toss is in the air the teammate who runs the carrying
/// path (command 67).
const FieldPlayer* BlockedFor(const FieldPlayer& p)
{
    // The holder's side is not checked here. LeadOrEscort is reached only when the command at the
    // head of his script is one of the running ones.
    if (const FieldPlayer* holder = AsPlayer(CurrentBallHolder()))
        return holder;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr || BallGetState(ball, nullptr) != kBallStateToss)
        return nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(p.team, index);
        if (mate != nullptr && mate != &p && mate->script[0].Opcode() == kCarryPathCommand)
            return mate;
    }
    return nullptr;
}

bool RunsTowardPlusX(const FieldPlayer& c)
{
    // Both bounds are strict, so a carrier moving exactly along y does not count as running toward
    // +x.
    return c.movementDirection < core::kQuarterTurn || c.movementDirection > 3 * core::kQuarterTurn;
}

/// Another run blocker of the side stands nearer the carrier.
bool OtherBlockerNearer(const FieldPlayer& p, const FieldPlayer& c, float dc)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(p.team, index);
        // Only mates whose current command is the run block compete, and a tie does not count as
        // nearer, so two blockers at equal distance may both lead.
        if (mate != nullptr && mate != &p && mate->script[0].Opcode() == kRunBlockCommand &&
            Distance(Ground(*mate), Ground(c)) < dc)
            return true;
    }
    return false;
}

/// A defender within 15 yards of the carrier on the side he runs to.
bool DefenderOnRunningSide(const FieldPlayer& p, const FieldPlayer& c)
{
    // A carrier moving exactly along y is taken as running toward -x, because the comparison is
    // strict.
    const bool plusX = core::AngleDistance(c.movementDirection, 0) < core::kQuarterTurn;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(1 - p.team), index);
        if (defender == nullptr || Distance(Ground(*defender), Ground(c)) >= 15.0f)
            continue;
        if (plusX ? defender->position.x > c.position.x : defender->position.x < c.position.x)
            return true;
    }
    return false;
}

/// The lead mode: the blocker runs to a point ahead of the carrier, on the side of the defence when one is near.
void LeadCarrier(RunBlockWork& w, const FieldPlayer& p, const FieldPlayer& c, SteerResult& result)
{
    const bool near = DefenderOnRunningSide(p, c);
    if (near)
        result.noCap = true;
    // The offset is in the carrier's running frame: x ahead of him, y to the side. With a defender
    // near, the point is 4 yards ahead; otherwise it is half a yard behind.
    core::Vec2T offset{near ? 4.0f : -0.5f, 2.0f};
    const core::Angle travel = c.movementDirection & core::kAngleMask;
    // For a carrier running toward -x the offset is rotated by the mirrored angle and then flipped
    // in x, which keeps the side part pointing downfield. At travel 180 degrees the rotation is
    // zero and (4, 2) becomes (-4, 2); a plain rotation would give (-4, -2), behind the play.
    if (core::AngleDistance(travel, 0) > core::kQuarterTurn) {
        offset = core::Vec2Rotate(offset, (core::kHalfTurn - travel) & core::kAngleMask);
        offset.x = -offset.x;
    } else {
        offset = core::Vec2Rotate(offset, travel);
    }
    core::Vec2T point{c.position.x + offset.x, c.position.y + offset.y};
    point.y = std::min(point.y, kLeadPointMaxY);
    point.x = std::clamp(point.x, -kLeadPointMaxX, kLeadPointMaxX);
    const core::Angle m = Direction(Ground(p), point);
    float sf = kLeadSpeedShare;
    const bool user = (p.flags & kPlayerUserSteered) != 0;
    bool setSpeed = false;
    // The lead point lies back and toward -x, so running at it would take the blocker backward. If
    // the carrier runs toward +x he matches that direction, or turns downfield once he is both
    // wide and outside the carrier; otherwise he slides straight along -x with the turn slowdown
    // back on.
    if (m > core::kHalfTurn && m < 3 * core::kQuarterTurn) {
        if (RunsTowardPlusX(c)) {
            w.moveHeading = p.position.x < kLeadWideX || p.position.x < c.position.x ? travel : kDownfield;
            if (!user)
                sf = kEscortSpeedShare;
            setSpeed = true;
        } else {
            w.moveHeading = core::kHalfTurn;
            result.noCap = false;
        }
    } else if (m > 3 * core::kQuarterTurn) {
        // Mirror image of the case above, for a lead point that lies back and toward +x.
        if (travel > core::kQuarterTurn && travel < 3 * core::kQuarterTurn) {
            w.moveHeading = p.position.x > -kLeadWideX || p.position.x > c.position.x ? travel : kDownfield;
            if (!user)
                sf = kEscortSpeedShare;
            setSpeed = true;
        } else {
            w.moveHeading = 0;
            result.noCap = false;
        }
    } else {
        w.moveHeading = m;
    }
    // Only a blocker who took over the carrier's direction is paced to him; otherwise the full
    // speed set by SteerAtDefender stands. A ratio of 0.5 with the share 0.75 gives 0.375, which
    // is raised to 0.46.
    if (setSpeed)
        w.speed = std::max(0.46f, sf * CarrierSpeedRatio(p, c));
}

/// Blocking for a carrier on the run: meet a defender who closes on him, lead him when the defender is out of his
/// path, or else stay beside him.
void LeadOrEscort(RunBlockWork& w, const FieldPlayer& p, const FieldPlayer& d, const FieldPlayer& c, core::Angle h,
                  float dist, SteerResult& result)
{
    const float dc = Distance(Ground(c), Ground(p));
    const float dcd = Distance(Ground(c), Ground(d));
    if (dc < 7.5f) {
        // A defender who is near the carrier and moving at speed is met on his path, which
        // replaces the shaded heading computed before.
        if (dcd < 10.0f && d.speed * kSpeedToFraction >= 0.46f) {
            const float ownTop = PlayerRunSpeed(p, 1.0f, 1.0f);
            const float theirTop = PlayerRunSpeed(d, 1.0f, 1.0f);
            // Expresses the defender's speed on the blocker's scale, so the intercept compares
            // shares of top speed. A defender at 3 with a top of 6 counts as 2.5 for a blocker
            // whose top is 5. The test guards the division when his top speed is zero.
            const float scaled = theirTop > 0.0f ? d.speed * ownTop / theirTop : d.speed;
            w.moveHeading =
                static_cast<core::Angle>(InterceptHeading(Ground(p), ownTop, Ground(d), 0, scaled,
                                                          static_cast<int32_t>(d.movementDirection), dist)) &
                core::kAngleMask;
            if (dist >= 5.0f)
                result.noCap = true;
        }
        // A defender over 5 yards from the carrier and more than 30 degrees off his direction is
        // no present threat. The nearest run blocker then leaves him and leads; the others keep on
        // at their own man.
        const bool outOfPath =
            dcd > 5.0f && core::AngleDistance(Direction(Ground(c), Ground(d)), c.movementDirection) > Degrees(30);
        if (outOfPath && !OtherBlockerNearer(p, c, dc)) {
            result.lead = true;
            LeadCarrier(w, p, c, result);
            return;
        }
    }
    if (dc >= 10.0f)
        return;
    const core::Angle k = Direction(Ground(p), Ground(c));
    const core::Angle hk = core::AngleDistance(h, k);
    // The carrier is close behind the blocker and faces him, with the defender on the far side.
    // Half of the shading is taken back, so the blocker goes more directly at the defender.
    if (dc < 5.0f && hk >= Degrees(125) && core::AngleDistance(c.heading, k) > Degrees(165)) {
        w.moveHeading = TurnToward(w.moveHeading, h, core::AngleDistance(w.moveHeading, h) / 2);
        return;
    }
    // Applies when carrier and current heading lie on the same side of the line to the defender
    // and the carrier is nearer to that line. With h at 90, the carrier at 110 and the heading at
    // 120 degrees, the heading becomes 100, halfway between defender and carrier.
    const bool kLeft = ((k - h) & core::kAngleMask) <= core::kHalfTurn;
    const bool moveLeft = ((w.moveHeading - h) & core::kAngleMask) <= core::kHalfTurn;
    if (hk < Degrees(75) && kLeft == moveLeft && hk < core::AngleDistance(w.moveHeading, h))
        w.moveHeading = TurnToward(h, k, hk / 2);
}

/// Steering toward the defender with the run hole's shading.
SteerResult SteerAtDefender(RunBlockWork& w, FieldPlayer& p, const FieldPlayer& d, core::Angle& facing0)
{
    SteerResult result;
    const FieldPoint spot = ScrimBallSpot();
    core::Vec2T& pr = result.predicted;
    PredictPlayerPosition(d, pr, 10.0f);
    if (d.CurrentAnimId() == 86 && std::fabs(p.position.x - pr.x) > 1.0f)
        pr.y -= 0.75f;
    const core::Angle h = Direction(Ground(p), pr);
    const float dist = Distance(Ground(p), pr);
    // Close in, a zero count makes the next steering call decide again. RunBlockSteer has already
    // set the count from the ratings, so this has to come after it.
    if (dist < 2.5f)
        w.redecideCountdown = 0;
    // Defaults of a straight run at full speed toward the predicted spot. The steps below only
    // adjust them, and h stays as the unshaded line to measure against.
    w.moveHeading = h;
    w.speed = 1.0f;
    w.style = 1;
    facing0 = h;
    const FieldPlayer* carrier = BlockedFor(p);
    if (carrier != nullptr && carrier->script[0].Opcode() != kCatchTossCommand) {
        const FieldPlayer* reference = carrier;
        const uint8_t head = carrier->script[0].Opcode();
        // On these commands a wide receiver shades relative to the teammate named in the low four
        // bits of the command's second byte: a value of 35 names player 3. An empty slot leaves
        // the carrier as the reference.
        if ((head == kHandOffPlanCommand || (head >= 96 && head <= 99)) &&
            p.playingPosition == static_cast<uint8_t>(PositionCode::WR))
            if (const FieldPlayer* named = PlayerRecordAt(carrier->team, carrier->script[0].bytes[1] % 16))
                reference = named;
        const core::Angle g = Direction(Ground(*reference), Ground(p));
        const core::Angle f = Direction(Ground(*reference), Ground(d));
        // A third of the angle between the line to the defender and the blocker's bearing from the
        // reference, at most 13 degrees. Against a slow defender it is halved, and within 2 yards
        // dropped, so the blocker goes straight in.
        core::Angle shade = std::min(core::AngleDistance(h, g) / 3, Degrees(13));
        if (d.speed * kSpeedToFraction <= 0.46f)
            shade = dist < 2.0f ? 0 : shade / 2;
        // Shades to the reference's side of the defender. With the reference at (0, 0), the
        // blocker at (-1, 3) and the defender at (1, 6), g is about 108 and f about 81 degrees; an
        // h of 56 then turns clockwise by the full 13 to 43. The result may leave the angle range,
        // and RunBlockUpdate masks it for the request.
        w.moveHeading = ((g - f) & core::kAngleMask) <= core::kHalfTurn ? w.moveHeading - shade : w.moveHeading + shade;
    }
    const uint16_t animation = d.CurrentAnimId();
    const bool engageAnimation = animation == 74 || animation == 220 || (animation >= 207 && animation <= 209) ||
                                 animation == 219 || animation == 218 || animation == 73 || animation == 33;
    // Hole numbers above 5 count as outside here; RunBlockHandOver works only with those below 6,
    // so the two rules do not meet on one play.
    const bool outsideRun = PlanCacheRunClass() && PlayInfoRunHole() > 5;
    const float hx = PlayInfoRunHoleX();
    if (d.speed == 0.0f || !engageAnimation) {
        w.style = 0;
        // Slows into contact from full speed at 1.75 yards down to 0.46 at none; at 0.875 yards
        // the speed is 0.73.
        if (dist < 1.75f)
            w.speed = dist / 1.75f * 0.54f + 0.46f;
        // Early in an outside run, a blocker inside the hole and less than 3 yards from it leans a
        // quarter of the way toward it. A lane 40 degrees off the defender's line turns him by 10.
        if (outsideRun && BlockClock() < 60 && std::fabs(hx) > std::fabs(p.position.x) &&
            std::fabs(p.position.x - hx) < 3.0f) {
            const core::Angle lane = Direction(Ground(p), {hx, spot.y});
            const core::Angle m = core::AngleDistance(h, lane);
            if (m < Degrees(90))
                w.moveHeading = TurnToward(w.moveHeading, lane, m / 4);
        }
    } else if (core::AngleDistance(h, d.movementDirection) <= Degrees(155)) {
        // Reached when the defender is not coming nearly head-on; beyond 155 degrees the
        // full-speed defaults stay as they are. The slowdown is milder than for a standing man:
        // 0.9 at 0.875 yards.
        if (dist <= 1.75f) {
            w.style = 0;
            w.speed = dist / 1.75f * 0.2f + 0.8f;
        } else {
            const bool lineman = p.playingPosition >= 4 && p.playingPosition <= 9;
            // Close to contact and early in the block, half of the shading is removed so that
            // these positions do not slip past their man.
            if (dist < 2.5f && BlockClock() < 45 && (lineman || p.playingPosition == 24))
                w.moveHeading = TurnToward(w.moveHeading, h, core::AngleDistance(w.moveHeading, h) / 2);
            // On an outside run, a blocker still near the line with a defender more than 3 yards
            // past it favours the hole over the man, provided he faces downfield and stands inside
            // the hole.
            if (BlockClock() < 60 && dist > 2.0f && outsideRun && !ScrimFlag(0) &&
                core::AngleDistance(p.heading, kDownfield) < Degrees(90) && std::fabs(p.position.x) < std::fabs(hx) &&
                pr.y - spot.y > 3.0f && p.position.y - spot.y < 1.5f) {
                const core::Angle lane = Direction(Ground(p), {hx, spot.y});
                const core::Angle m = core::AngleDistance(h, lane);
                const core::Angle off = core::AngleDistance(w.moveHeading, h);
                if (m < Degrees(145) && off < m) {
                    if (m < off)
                        w.moveHeading = h;
                    // Half the angle between the defender's line and the lane, with at least 35
                    // degrees counted: an m of 60 turns him by 30, an m of 20 by 17.5.
                    w.moveHeading = TurnToward(w.moveHeading, lane, std::max(m, Degrees(35)) / 2);
                }
            }
        }
    }
    // Comes last because blocking for a man already running with the ball overrides the shading
    // and lane rules above.
    if (carrier != nullptr) {
        const uint8_t head = carrier->script[0].Opcode();
        if (head == kRunWithBallCommand || head == 34 || head == 35 || head == 36)
            LeadOrEscort(w, p, d, *carrier, h, dist, result);
    }
    return result;
}

}  // namespace

// Resets the work, takes the hold time from the command, writes a first request and may queue a
// turn out of the stance. It returns 0 in each case, even when the slot is empty.
uint8_t RunBlockStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 0;
    RunBlockWork& w = Work(*player);
    w = {};
    const uint8_t call = BlockSlideDirection();
    // The pending animation is read before the after-play reaction is queued, and it later decides
    // whether a stance turn fits.
    const uint16_t animation = anim::AnimLayersPendingAnim(player->layers);
    // Zero ticks means an untimed block, and timed records this once, because holdTicks itself
    // counts down afterward.
    w.holdTicks = HoldTimeTicks(player->script[0].bytes[1], Has(*player, kConditionNoSeconds));
    w.timed = w.holdTicks != 0 ? 1 : 0;
    w.stop = 0;
    (void)QueueAfterPlayReaction(*player, 0);
    // A user-steered blocker starts with his present speed and heading, so the change of command
    // does not jerk him out of the user's control.
    if ((player->flags & kPlayerUserSteered) != 0) {
        w.speed = player->speed * kSpeedToFraction;
        w.moveHeading = player->heading;
        w.facingHeading = player->heading;
        w.style = RequestedStyle(*player);
        w.redecideCountdown = 0;
        player->request = {w.speed, w.moveHeading, w.facingHeading, static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
    } else {
        w.redecideCountdown = 0;
        // The count falls by 2 per steering call, so with a live ball a 45 alone keeps the
        // starting values for 22 calls; the random part spreads the blockers.
        if (pending::PracticeDrillActive() && DrillStandStill())
            w.redecideCountdown = 45 + core::RandomInRange(core::RandomStream::Game, 46);
        if (IsBallNotLive())
            w.redecideCountdown = kNeverRedecide;
        w.moveHeading = player->heading;
        w.facingHeading = player->heading;
        w.speed = 1.0f;
        w.style = 1;
        player->request = {w.speed, w.moveHeading, w.facingHeading, static_cast<uint8_t>(RequestMode::Strafe), 0};
    }
    // An existing run-block link is kept when the command starts again. Any other state is reset
    // to loose, so no stale contact is carried into the new block.
    const EngagementState state = PlayerEngagementState(*player);
    const bool blocking = EngagementOf(*player).blockMode == BlockMode::RunBlock &&
                          (state == EngagementState::Assigned || state == EngagementState::SecondLevel ||
                           state == EngagementState::Engaged);
    if (!blocking)
        ToLooseRunBlock(*player);
    const FieldPoint spot = ScrimBallSpot();
    bool turned = false;
    if (Has(*player, kConditionStraightUp)) {
        w.moveHeading = Direction(Ground(*player), {spot.x, spot.y + 1.0f});
        turned = true;
    } else if (Has(*player, kConditionWide)) {
        // Aims 3 yards farther out than he stands, on his own side of the ball, and one yard past
        // it. With the ball at (0, 0) and the player at (2, -1) the target is (5, 1), about 34
        // degrees. A player level with the ball in x goes toward -x.
        const float x = player->position.x > spot.x ? player->position.x + 3.0f : player->position.x - 3.0f;
        w.moveHeading = Direction(Ground(*player), {x, spot.y + 1.0f});
        turned = true;
    }
    // Slide calls 3 and 4 turn any blocker, 5 and 6 all but position 7. Without one of the two
    // conditions above, the turn is queued with the heading the work already holds.
    if (turned || call == 3 || call == 4 || ((call == 5 || call == 6) && player->playingPosition != 7)) {
        if (animation == 85)
            QueueBlockStanceTurn(*player, 8, w.moveHeading);
        else if (animation == 86 || (animation == 34 && (turned || call == 3 || call == 4)))
            QueueBlockStanceTurn(*player, 9, w.moveHeading);
    }
    return 0;
}

// Tests that end or replace the command come first and return at once, so the steering below acts
// only on a player who is still run blocking. An empty slot returns 1.
uint8_t RunBlockUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    FieldPlayer& p = *player;
    RunBlockWork& w = Work(p);
    if (Has(p, kConditionToPassBlock)) {
        SetPlayerBlockMode(p, BlockMode::PassBlock);
        ReleaseContact(p);
        Replace(p, AssignmentCommand{{kPassBlockCommand, 0, 0, 0}});
        return 1;
    }
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if ((PlayTypeOffenseIs4or6() || PlayListFlagIs1()) && !Has(p, kConditionNoSeconds)) {
        const bool holderRuns = holder != nullptr && AssignFind(AssignKind::Player, holder->script.data(),
                                                                kRunWithBallCommand, 0) != kAssignNotFound;
        // On these play types the block goes on only while the holder has command 1 in his script
        // or someone on the side still has the hand-off to take.
        if (!holderRuns && !SideHasCommand(p.team, kTakeHandOffCommand))
            return 1;
    }
    // The blocker himself has the ball: he lets go of his man before turning into the carrier.
    if (BallHeldBy(&p) != nullptr) {
        ReleaseAll(p);
        Replace(p, AssignmentCommand{{kRunWithBallCommand, 0, 0, 0}});
        static_cast<void>(RecordPlayerReplayEvent(p));
        return 1;
    }
    BallRecord* ball = CurrentBall();
    const int32_t ballState = ball != nullptr ? BallGetState(ball, nullptr) : 0;
    // Only the ground distance counts, so a ball bouncing high overhead is still within reach. On
    // an onside kick flag 11 must be set first.
    if (ballState == kBallStateLoose && CurrentPlayPhase() == PlayPhase::DuringPlay && ball != nullptr) {
        core::Vec3T where{};
        BallGetPosition(ball, where);
        if (Distance(Ground(p), {where.x, where.y}) < 3.0f &&
            (CurrentPlayKind() != PlayKind::OnsideKick || ScrimFlag(11))) {
            Replace(p, AssignmentCommand{{kFieldBallCommand, BallIndexOf(ball), 0, 0}});
            return 0;
        }
    }
    // A timed block keeps him run blocking until its time is used up, even if the play has turned
    // into a pass.
    if (RunBlockToPassBlock(p) && !Has(p, kConditionNoSeconds) && (w.timed == 0 || w.holdTicks < 1)) {
        ReleaseAll(p);
        Replace(p, AssignmentCommand{{kPassBlockCommand, 0, 0, 0}});
        return 0;
    }
    if (TryBlockFinish(p))
        return 0;
    (void)QueueAfterPlayReaction(p, 1);
    // Read once and kept: the tests further down use this value even after a release just below. A
    // man let go at the whistle is therefore still treated as engaged for this update and does not
    // steer.
    const EngagementState state = PlayerEngagementState(p);
    if (IsBallNotLive()) {
        // After the play a free blocker stops at once, while an engaged one lets go with roughly a
        // one in ten chance per update, so pairs break up at different moments. The random draw
        // happens only for engaged players.
        if (state != EngagementState::Engaged || core::RandomInRange(core::RandomStream::Game, 101) < 10) {
            ReleaseAll(p);
            w.stop = 1;
        }
    } else if (state == EngagementState::None) {
        ToLooseRunBlock(p);
    }
    // Returns before any request is written, leaving movement to the user. The hold time does not
    // run down for him either.
    if ((p.flags & kPlayerUserSteered) != 0)
        return 0;
    core::Vec3T aim{};
    const bool flying = BallAimPoint(ball, aim);
    // Where the ball is now decides the follow, not where a ball in the air will come down.
    core::Vec3T where{};
    if (ball != nullptr)
        BallGetPosition(ball, where);
    // The play is over 15 yards past him, too far to block for, so he changes to command 18.
    if (ball != nullptr && where.y - p.position.y > 15.0f && !PlayTypeSideIs21()) {
        Replace(p, AssignmentCommand{{kPassPlayCommand, 2, 0, 0}});
        return 1;
    }
    uint8_t result = 0;
    // The player in the way is looked for along the heading he is moving on before this update's steering, and only
    // by a blocker who steers this update.
    float ahead = 0.0f;
    FieldPlayer* obstacle = nullptr;
    // His side is no longer on offence. During a punt, while flag 0 is unset, he keeps running
    // downfield; otherwise he drops the block and rushes.
    if (p.team != ScrimOffenseSide()) {
        if (ballState == kBallStatePunt && !ScrimFlag(0)) {
            w.moveHeading = kDownfield;
            w.facingHeading = kDownfield;
        } else {
            ReleaseAll(p);
            Replace(p, AssignmentCommand{{kRushCommand, 0, 0, 0}});
            return 1;
        }
    } else if (state == EngagementState::Engaged) {
        // An engaged blocker is not steered. The zero count lets him decide on the first call
        // after he comes free.
        w.redecideCountdown = 0;
    } else {
        FieldPlayer* d = EngagementPartner(p);
        const FieldPoint spot = ScrimBallSpot();
        // Near the spot where a punt comes down he ignores his defender, and the null pointer
        // sends RunBlockSteer to RunBlockFree.
        if (flying && (ScrimFlag(2) || aim.y - spot.y < 20.0f) && ballState == kBallStatePunt &&
            Distance(Ground(p), {aim.x, aim.y}) <= 15.0f)
            d = nullptr;
        if (core::AngleDistance(w.moveHeading & core::kAngleMask, p.movementDirection) < Degrees(15))
            obstacle = NearestInCorridorEitherSide(p, ahead, Degrees(15), 2.5f, 0.5f, w.moveHeading);
        // The hand-over comes after steering and looking because it may break the link to the
        // defender both of them use.
        RunBlockSteer(w, p, d);
        RunBlockLookAt(d, p);
        if (d != nullptr)
            static_cast<void>(RunBlockHandOver(*d, p));
    }
    // Headings are masked here because the shading may have left the range. A stopped blocker gets
    // a slow request along his own heading instead of the work values.
    if (w.stop == 0)
        p.request = {w.speed, w.moveHeading & core::kAngleMask, w.facingHeading & core::kAngleMask,
                     static_cast<uint8_t>(RequestMode::Strafe), 0};
    else
        p.request = {0.5f, p.heading, p.heading, static_cast<uint8_t>(RequestMode::Loop), 0};
    RequestStyle(p, w.style);
    if (w.timed != 0) {
        // Ticks run in steps of 2 per update, the same as the redecide count. The rest is written
        // back to the command, so its hold byte shows the time left.
        w.holdTicks -= 2;
        p.script[0].bytes[1] = HoldTimeCode(w.holdTicks);
        // The block ends with its hold time, but this update may still step over a downed man or pile on.
        if (w.holdTicks < 1) {
            ReleaseAll(p);
            result = 1;
        }
    }
    // A downed man in the way is stepped over about half the time: slowly and very close after the
    // play, or at speed while not near the ball holder.
    if (obstacle != nullptr && (obstacle->flags & kPlayerDown) != 0 &&
        core::RandomInRange(core::RandomStream::Game, 101) > 50) {
        const float fraction = p.speed * kSpeedToFraction;
        const bool slowStep = fraction >= 0.3f && IsBallNotLive() && ahead <= 1.25f;
        const bool fastStep = fraction >= 0.6f && obstacle != holder &&
                              (holder == nullptr || Distance(Ground(p), Ground(*holder)) > 3.0f);
        // Returning here drops a result of 1 that the hold time may have set above.
        if ((slowStep || fastStep) && AssignPushOpcode36(p))
            return 0;
    }
    (void)RunBlockPileOn(p);
    return result;
}

// Decides whether the run look gives way to pass protection. On a pass plan it does so at once,
// except that on play types 4 and 6 it waits while the holder is still on command 96 or the
// hand-off.
bool RunBlockToPassBlock(const FieldPlayer& player)
{
    if (IsBallNotLive())
        return false;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (PlanCachePass()) {
        if (ScrimFlag(14) || ScrimFlag(1) || ScrimFlag(0))
            return false;
        if (!PlayTypeOffenseIs4or6() || holder == nullptr)
            return true;
        const uint8_t head = holder->script[0].Opcode();
        return head != 96 && head != kTakeHandOffCommand;
    }
    // Without a pass plan only play type 14 qualifies, during the hand-off commands and for
    // blockers less than 6 yards to the side of the ball spot.
    if (!PlayTypeOffenseIs14() || holder == nullptr)
        return false;
    const uint8_t head = holder->script[0].Opcode();
    if (head != 26 && head != 27 && !(head >= 96 && head <= 98))
        return false;
    return std::fabs(player.position.x - ScrimBallSpot().x) < 6.0f;
}

// Decides afresh only when the count drops below zero or the ball is dead; between decisions the
// stored heading and speed stay in force, which gives the blocker a reaction delay.
void RunBlockSteer(RunBlockWork& work, FieldPlayer& player, const FieldPlayer* defender)
{
    work.redecideCountdown -= 2;
    const bool live = !IsBallNotLive();
    if (work.redecideCountdown >= 0 && live) {
        if (!live)
            work.speed = std::min(work.speed, 0.46f);
        return;
    }
    core::Angle facing0 = player.heading;
    if (pending::PracticeDrillActive() && DrillStandStill()) {
        work.stop = 1;
    } else {
        // Better ratings shorten the delay. An average of 100 gives 155 / 32 + 2 = 6, so three
        // calls pass before the fourth decides; an average of 50 gives 8. Set before the steering,
        // which may zero it close to a defender.
        work.redecideCountdown =
            (255 - (player.RatingOf(Rating::Awareness) + player.RatingOf(Rating::RunBlock)) / 2) / 32 + 2;
        // RunBlockFree does its own dodging and facing, so the steps of the other branch are not
        // repeated for it.
        if (defender == nullptr) {
            RunBlockFree(work, player);
        } else {
            const SteerResult steer = SteerAtDefender(work, player, *defender, facing0);
            RunBlockDodge(player, work);
            const FieldPoint spot = ScrimBallSpot();
            // Either the move would be a sharp turn away from his facing, or he is near the ball
            // behind the line, would run backward, and his man is already predicted past the line.
            const bool turnedAway = core::AngleDistance(work.moveHeading, player.heading) > Degrees(100) ||
                                    (std::fabs(player.position.x - spot.x) < 4.5f &&
                                     core::AngleDistance(work.moveHeading, kDownfield) > Degrees(90) &&
                                     player.position.y < spot.y && spot.y < steer.predicted.y);
            // Such a defender is given up and the steering redone as if there were none. A blocker
            // who leads the carrier keeps his path.
            if (!steer.lead && !ScrimFlag(0) && player.position.y < spot.y + 3.0f && turnedAway) {
                RunBlockFree(work, player);
                facing0 = player.heading;
            }
            work.facingHeading = work.moveHeading;
            const core::Angle off = core::AngleDistance(work.moveHeading, player.heading);
            // The speed drops with the angle: a turn of 80 degrees gives 0.4 times the cosine of
            // 20, about 0.38. noCap spares a blocker who has ground to make up.
            if (off > Degrees(40) && !steer.noCap) {
                work.speed = std::min(work.speed, 0.4f * core::AngleCos(off / 4));
                work.style = 0;
            }
        }
        // He is moving backward relative to his body, and the wanted facing is far off his motion
        // too. He halts, turns to facing0 and decides again on the next call instead of sliding
        // the wrong way.
        if (player.speed > 0.0088617895f &&
            core::AngleDistance(player.movementDirection, player.heading) > Degrees(90) &&
            core::AngleDistance(player.movementDirection, work.facingHeading) > Degrees(80)) {
            work.facingHeading = facing0;
            work.speed = 0.0f;
            work.redecideCountdown = 0;
        }
    }
    if (!live)
        work.speed = std::min(work.speed, 0.46f);
}

// Steers a blocker without a defender, in three cases: toward a spot beside the carrier, coasting
// when the play is dead, or toward the ball's aim point.
void RunBlockFree(RunBlockWork& work, FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    const FieldEntity* carrier = CurrentBallHolder();
    // During a toss nobody holds the ball, so its target stands in as the carrier.
    if (carrier == nullptr && ball != nullptr && BallGetState(ball, nullptr) == kBallStateToss)
        carrier = CurrentBallTarget();
    const bool kickOff = ScrimDown() == 0;
    work.style = 0;
    bool facingRule = true;
    const FieldPlayer* c = AsPlayer(carrier);
    if (c != nullptr) {
        if (c->script[0].Opcode() == kRunWithBallCommand) {
            core::Vec2T t{};
            // A spot 3 yards from the carrier on the blocker's own side, kept off the sidelines.
            t.x = std::clamp(c->position.x < player.position.x ? c->position.x + 3.0f : c->position.x - 3.0f,
                             -24.666666f, 24.666666f);
            const PursuitState* pursuit = PursuitBlock();
            const FieldPlayer* k = pursuit != nullptr ? PlayerRecordAt(static_cast<uint8_t>(1 - player.team),
                                                                       pursuit->orderByDistance[0].index)
                                                      : nullptr;
            // When the first man in the pursuit order is behind the carrier, the blocker drops to
            // 2 yards behind the carrier to meet him, and the kick-off facing below is switched
            // off.
            if (k != nullptr && k->position.y < c->position.y) {
                t.y = c->position.y - 2.0f;
                facingRule = false;
            } else if (c->position.y > player.position.y) {
                // A trailing blocker aims ahead of the carrier, farther when the carrier runs
                // nearly straight downfield. For a carrier at (0, 10) heading downfield and a
                // blocker at (2, 6) the spot is (3, 16).
                t.y = c->position.y + 3.0f;
                if (c->movementDirection > Degrees(45) && c->movementDirection < Degrees(135))
                    t.y += 3.0f;
            } else {
                t.y = player.position.y + 3.0f;
            }
            work.moveHeading = Direction(Ground(player), t);
        } else {
            core::Angle heading = player.heading;
            // Before the carrier runs, the blocker drifts downfield within 45 degrees of straight:
            // a heading of 200 becomes 135, and 350 becomes 45.
            if (heading < Degrees(45) || heading > Degrees(135))
                heading = core::AngleDistance(heading, Degrees(45)) <= core::AngleDistance(heading, Degrees(135))
                              ? Degrees(45)
                              : Degrees(135);
            work.moveHeading = heading;
        }
        work.speed = 0.8f;
        // Behind the carrier or far to his side, the heading bends a third of the way downfield.
        // Headings already leading back are left alone, since bending those would swing him
        // around.
        if (player.position.y < c->position.y || std::fabs(player.position.x - c->position.x) > 8.0f) {
            if ((work.moveHeading & core::kAngleMask) < core::kHalfTurn)
                work.moveHeading =
                    TurnToward(work.moveHeading, kDownfield, core::AngleDistance(work.moveHeading, kDownfield) / 3);
            if (ScrimFlag(0) && !kickOff)
                work.speed = 0.46f;
        }
        RunBlockDodge(player, work);
        // Means a heading toward lower y. A kick-off blocker in front of the carrier who moves
        // that way keeps facing downfield and so backs up; the dodge has to run first because the
        // facing copies its heading.
        const bool upfield = (work.moveHeading & core::kAngleMask) > core::kHalfTurn;
        work.facingHeading =
            kickOff && facingRule && upfield && player.position.y > c->position.y ? kDownfield : work.moveHeading;
        return;
    }
    if (IsBallNotLive()) {
        work.moveHeading = player.heading;
        work.speed = player.speed * kSpeedToFraction;
        work.facingHeading = work.moveHeading;
        return;
    }
    work.speed = 0.8f;
    core::Vec3T aim{};
    core::Vec3T velocity{};
    const bool flying = BallAimPoint(ball, aim);
    if (flying)
        BallGetVelocity(ball, velocity);
    const int32_t state = ball != nullptr ? BallGetState(ball, nullptr) : 0;
    if (state == 4)
        work.speed = 0.46f;
    core::Vec2T target{aim.x, aim.y};
    // For a kick-off that is coming down he goes 8 yards beyond the aim point, halfway across to
    // it, which puts him in front of the catch.
    if (kickOff && velocity.z < 0.0f) {
        target = {(aim.x + player.position.x) / 2, aim.y + 8.0f};
    } else if (state != 4) {
        // A spot 5 yards from the aim point on the line to the blocker, which leaves the ball
        // room: an aim at (0, 20) and a blocker at (0, 8) give (0, 15).
        const core::Angle back = Direction({aim.x, aim.y}, Ground(player));
        const core::SinCos way = core::AngleSinCos(back);
        target = {aim.x + way.cos * 5.0f, aim.y + way.sin * 5.0f};
    } else {
        target = {(aim.x + player.position.x) / 2, aim.y + 4.0f};
    }
    work.moveHeading = Direction(Ground(player), target);
    // On plays outside the run class he stands once within a yard of his spot. The dodge comes
    // after, so he can still be moved out of someone's way.
    if (!PlanCacheRunClass() && Distance(Ground(player), target) < 1.0f)
        work.speed = 0.0f;
    RunBlockDodge(player, work);
    work.facingHeading = work.moveHeading;
}

// Turns the chosen heading away from a player in the path and slows for the turn. The caller must
// have set the heading first and should copy it to the facing afterward.
void RunBlockDodge(FieldPlayer& player, RunBlockWork& work)
{
    float distance = 0.0f;
    const FieldPlayer* other = NearestInCorridorEitherSide(player, distance, Degrees(80), 3.0f, 0.5f, work.moveHeading);
    // His own defender and the ball holder are never dodged, since the first is the man to hit and
    // the second the man to stay with.
    if (other == nullptr || distance >= 3.0f || other == EngagementPartner(player) ||
        AsPlayer(CurrentBallHolder()) == other)
        return;
    const EngagementState state = PlayerEngagementState(*other);
    const bool engaged =
        state == EngagementState::Engaged || state == EngagementState::LinkedA || state == EngagementState::LinkedB;
    // A free teammate matters only within 1.5 yards; opponents and locked pairs already at 3.
    const float limit = other->team == player.team && !engaged ? 1.5f : 3.0f;
    if (distance >= limit)
        return;
    core::Vec2T aim{};
    const FieldPlayer* partner = engaged ? EngagementPartner(*other) : nullptr;
    bool throughPair = false;
    if (partner != nullptr) {
        // A locked pair is treated as one obstacle centred between the two men. The heading runs
        // between them when its angles to both add up to no more than the angle they span: men at
        // 80 and 100 degrees and a heading of 95 give 15 + 5 = 20.
        aim = {(other->position.x + partner->position.x) / 2, (other->position.y + partner->position.y) / 2};
        const core::Angle toOther = EntityAngleTo(player, *other);
        const core::Angle toPartner = EntityAngleTo(player, *partner);
        throughPair =
            core::AngleDistance(toOther, work.moveHeading) + core::AngleDistance(work.moveHeading, toPartner) <=
            core::AngleDistance(toOther, toPartner);
    } else {
        PredictPlayerPosition(*other, aim, 10.0f);
    }
    const core::Angle k = Direction(Ground(player), aim);
    if (core::AngleDistance(k, work.moveHeading) >= Degrees(55))
        return;
    // The nearer the obstacle, the sharper the turn: 48 degrees at 1 yard, 16 at 2 and none from
    // 2.5 on.
    auto turn = static_cast<core::Angle>((1.0f - std::min(0.4f * distance, 1.0f)) * static_cast<float>(Degrees(80)));
    // A heading through the pair first has to clear the nearer man, so the angle to him is added.
    if (throughPair && partner != nullptr)
        turn += std::min(core::AngleDistance(work.moveHeading, EntityAngleTo(player, *other)),
                         core::AngleDistance(work.moveHeading, EntityAngleTo(player, *partner)));
    // The turn goes away from the obstacle: one lying clockwise of the heading sends him
    // counterclockwise.
    const bool kClockwise = ((k - work.moveHeading) & core::kAngleMask) > core::kHalfTurn;
    const core::Angle turned = (work.moveHeading + (kClockwise ? turn : -turn)) & core::kAngleMask;
    const core::Angle off = core::AngleDistance(turned, player.heading);
    if (off <= Degrees(25)) {
        if (distance < 2.1f && core::AngleDistance(k, player.heading) < Degrees(45))
            work.style = 0;
    } else {
        // A turn far from his facing costs speed: at 60 degrees, 0.8 times the cosine of 15, about
        // 0.77. This replaces the earlier speed, even one of zero.
        work.speed = std::max(kMinimumSpeed, 0.8f * core::AngleCos(off / 4));
        work.style = 0;
    }
    work.moveHeading = turned;
}

void RunBlockLookAt(const FieldPlayer* defender, FieldPlayer& player)
{
    if (defender == nullptr || PlayerEngagementState(player) == EngagementState::Engaged)
        return;
    const core::Angle e = EntityAngleTo(player, *defender);
    const float f = Distance(Ground(player), Ground(*defender));
    // A defender this far round is beyond what the head turn is used for, so no look is set.
    if (core::AngleDistance(e, player.heading) >= Degrees(110))
        return;
    float weight = 0.0f;
    int32_t slot = 0;
    if (player.position.y < defender->position.y) {
        // The weight falls with distance. A defender downfield gets 0.5 at 2.5 yards and, through
        // slot 1, 0.6 at 5 yards.
        if (f < 3.0f) {
            weight = 1.0f - std::max(f - 1.0f, 0.0f) / 3.0f;
        } else if (f < 10.0f) {
            weight = 1.0f - std::max(f - 1.0f, 0.0f) * 0.1f;
            slot = 1;
        }
    } else if (f < 4.0f) {
        // A defender level with him or behind draws the look only within 4 yards, with 0.5 at 3
        // yards.
        weight = 1.0f - std::max(f - 1.0f, 0.0f) * 0.25f;
    }
    if (weight != 0.0f)
        PlayerSetLookTurn(player, e, static_cast<int32_t>(weight * kLookScale), 2, slot);
}

// Lets two blockers whose paths cross swap men on an inside run. It only loosens both and names no
// new partners; true means that both links were dropped.
bool RunBlockHandOver(FieldPlayer& defender, FieldPlayer& player)
{
    const CldContactRecord& record = player.contactRecord;
    if (!(PlanCacheRunClass() && PlayInfoRunHole() < 6 && !ScrimFlag(0)) || CldRecordKind(record) == kNoInteraction)
        return false;
    // The opponent he touches or, failing that, the one a touched teammate is blocking. His own
    // defender does not count, as there would be nobody to swap with.
    FieldPlayer* r = AsPlayer(EntityFromHandle(record.strongestOpponent));
    if (r == nullptr) {
        const FieldPlayer* second = AsPlayer(EntityFromHandle(record.teammateContact));
        r = second != nullptr ? EngagementPartner(*second) : nullptr;
    }
    if (r == nullptr || r == &defender)
        return false;
    core::Vec2T predicted{};
    PredictPlayerPosition(defender, predicted, 10.0f);
    const core::Angle toR = EntityAngleTo(player, *r);
    // The other opponent has to stand ahead of him and nearly in line with his own defender, so
    // that he is in the way.
    if (core::AngleDistance(toR, player.heading) >= Degrees(60) ||
        core::AngleDistance(Direction(Ground(player), predicted), toR) >= Degrees(35))
        return false;
    FieldPlayer* r2 = EngagementPartner(*r);
    if (r2 == nullptr)
        return false;
    // Looks ahead by five times the defender's velocity to judge where the other blocker would
    // have to go.
    const core::Vec2T lead = {defender.position.x + 5.0f * defender.motion.velocity.x,
                              defender.position.y + 5.0f * defender.motion.velocity.y};
    const EngagementState state = PlayerEngagementState(*r2);
    const bool linked =
        state == EngagementState::Assigned || state == EngagementState::Engaged || state == EngagementState::HasBlocker;
    // If the other blocker sees both opponents in nearly the same direction, or has no link to
    // give up, a swap gains nothing.
    if (core::AngleDistance(Direction(Ground(*r2), lead), EntityAngleTo(*r2, *r)) <= Degrees(35) || !linked)
        return false;
    ToLooseRunBlock(*r2);
    ToLooseRunBlock(player);
    return true;
}

// Lets a blocker who touches the downed play fall onto it; true when the knock-down was queued. It
// needs a holder with flag 0x10000 set and contact of one of three kinds.
bool RunBlockPileOn(FieldPlayer& player)
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    const CldContactRecord& record = player.contactRecord;
    const int32_t type = CldRecordKind(record);
    if (holder == nullptr || type == kNoInteraction || (holder->flags & 0x10000) == 0)
        return false;
    if (type != 0 && type != 5 && type != 7)
        return false;
    FieldPlayer* r = AsPlayer(EntityFromHandle(record.teammateContact));
    // The touched teammate counts only if he is the holder. Otherwise the touched opponent is
    // taken, if he is the holder himself or is on command 17.
    if (r != holder) {
        r = AsPlayer(EntityFromHandle(record.strongestOpponent));
        if (r == nullptr || (r->script[0].Opcode() != 17 && r != holder))
            return false;
    }
    // About three times in four, and only when he comes from behind: the direction to the other
    // man must lie within 90 degrees of that man's own motion.
    if (core::RandomInRange(core::RandomStream::Game, 101) > 74 ||
        core::AngleDistance(EntityAngleTo(player, *r), r->movementDirection) > Degrees(90))
        return false;
    return PushKnockDownFromContact(player, *r);
}

}  // namespace match
