/*
 * Carries out the scripted moves that bring a man to a place and settle him there: legs by
 * distance and bearing, walks to a spot, the line-up before a snap and the stance after it. Start
 * routines decode the command at script[0] into the player's work area; update routines advance it
 * one step per call and return 1 once the command is over. Legs keep their state in work.moveBy,
 * while walks, line-up and stance share work.walker, whose stage fields carry progress between
 * calls. Within a walk, AvoidanceScan must store the most urgent encounter before AvoidanceSteer
 * bends the aim and slows the man by it.
 */
#include "match/assign/presnap/moves.h"

#include "anim/script.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/collision.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"
#include "match/world/presnap/critical_moments.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Reciprocal of kTopSpeed (5.6422014 * 0.17723578 = 1), so speed * kSpeedFraction turns a distance
// per tick into the 0 to 1 fraction that steering requests take. The two must change together.
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kTopSpeed = 0.17723578f;
constexpr float kTiny = 1.1920929e-7f;
/// Within this distance of his spot a walker walks at his slowest and, when his side-stepped aim lies behind him,
/// steers straight at the spot.
constexpr float kSidestepNear = 1.0f;
// Angles are integers with 2^24 units to the full turn: 16777216 / 360 is about 46603, and thirty
// degrees is a twelfth of the turn, 1398101. Sums can run past a full turn, so they are masked
// with kAngleMask before being stored.
constexpr core::Angle kOneDegree = 46603;
constexpr core::Angle kThirtyDegrees = 1398101;
constexpr uint16_t kAnimSetFeet = 167;
constexpr uint16_t kAnimWaitEnd = 186;
constexpr uint16_t kAnimTurn100 = 100;
constexpr uint16_t kAnimTurn115 = 115;
constexpr uint16_t kAnimBreak88 = 88;
constexpr uint16_t kAnimBreak110 = 110;
constexpr uint16_t kAnimStance86 = 86;
constexpr uint16_t kAnimStance85 = 85;
constexpr uint8_t kOpFace = 6;
constexpr uint8_t kOpLineUp = 7;
constexpr uint8_t kOpFormationStance = 86;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagLinedUp = 0x10;
constexpr uint32_t kFlagAfterPlaySequence = 1u << 18;
constexpr int32_t kDrillQuarterbackStill = 2;
constexpr uint16_t kTurnEndEvent = 0xC004;  ///< the clip event that ends a turn or step motion

// The usual path is Wait, Go, Arrive, Final, Done. A large turn on arrival goes through one of the
// two Turn stages instead and leaves by resumeStage.
enum WalkerStage : uint8_t {
    kWalkWait = 0,
    kWalkTurnBig = 1,
    kWalkTurnSmall = 2,
    kWalkGo = 3,
    kWalkArrive = 4,
    kWalkFinal = 5,
    kWalkDone = 6,
};

// Stages of the line-up as a whole, kept in lineUpStage apart from the walker's own stage; the
// walker's stages advance only while this one is kLineUpWalk.
enum LineUpStage : uint8_t { kLineUpBreak = 1, kLineUpWalk = 2, kLineUpStep = 3, kLineUpSettle = 4, kLineUpTurn = 5 };
/// The settle step of the line-up goes only where its end fits the spot.
constexpr int32_t kSettleToSpot = 0;

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

PlayPhase Phase()
{
    return CurrentPlayPhase();
}

// In these two phases nobody has to stand exactly right: MoveToSpot accepts a man within 1 yard
// instead of 0.05 and drops the turn to the final facing.
bool Late()
{
    return Phase() == PlayPhase::PostPlay || Phase() == PlayPhase::PlayCall;
}

uint16_t PendingAnim(FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

bool AnimEnded(const FieldPlayer& player)
{
    return (player.flags & kFlagAnimEnded) != 0;
}

void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, core::Angle facing, float speed)
{
    RequestSteer(player, mode, direction, facing, speed);
}

core::Vec2T Position(const FieldEntity& person)
{
    return {person.position.x, person.position.y};
}

core::Vec2T Velocity(const FieldEntity& person)
{
    return {person.motion.velocity.x, person.motion.velocity.y};
}

core::Angle AngleTo(const FieldEntity& person, core::Vec2T point)
{
    return core::AngleAtan2(point.y - person.position.y, point.x - person.position.x);
}

core::Vec2T Unit(core::Angle angle)
{
    return {core::AngleCos(angle), core::AngleSin(angle)};
}

/// Every other person a walker may run into: the players of both sides, the referees and the sideline staff.
template <typename Visit>
void ForEachObstacle(const FieldPlayer& mover, Visit visit)
{
    // A slot can be empty, so every lookup is tested before the visit. The mover is skipped
    // because he would otherwise find himself at distance zero.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (FieldPlayer* other = PlayerRecordAt(side, index); other != nullptr && other != &mover)
                visit(static_cast<FieldEntity&>(*other));
    for (uint8_t index = 0; index < kRefereeCount; ++index)
        if (FieldEntity* official = EntityFromRef({EntityKind::Referee, kRefereeTeam, index}))
            visit(*official);
    if (const StaffRoster* staff = GetStaffRoster())
        for (int32_t index = 0; index < staff->Total(); ++index)
            if (StaffCharacter* member = staff->MemberAt(index).first)
                visit(member->Entity());
}

FieldPlayer* PlayerOrNull(AssignEntity& entity)
{
    return AssignPlayer(entity);
}

}  // namespace

// ---- Moves by a distance and direction.

uint8_t MoveByStart(AssignEntity& entity)
{
    // Turns the command's bytes into an end point once, from where the man stands now: byte 1 is
    // the distance, byte 2 the direction, byte 3 the speed. The updates then work from the stored
    // target, so being pushed aside does not shift the end of the leg.
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    MoveByState& move = player->work.moveBy;
    core::Angle direction = OperandDirection(command.bytes[2]);
    // The stored direction belongs to the ends as they were at set-up, so it is turned round if
    // the sides have swapped since. The sum may pass a full turn; the mask below brings it back
    // into range.
    if (ScrimEndsChangedThisPlay())
        direction += core::kHalfTurn;
    float distance = OperandDistance(command.bytes[1]);
    // An active strategy replaces the scripted distance. Code 5 is tested first, so it wins with
    // 5.5 yards when 12 or 4 is active as well.
    if (StrategyActive(player->strategy.codes, *player, 5))
        distance = 5.5f;
    else if (StrategyActive(player->strategy.codes, *player, 12) || StrategyActive(player->strategy.codes, *player, 4))
        distance = 2.0f;
    move.direction = direction & core::kAngleMask;
    move.distance = distance;
    move.speed = OperandFraction(command.bytes[3]);
    const core::Vec2T step = Unit(move.direction);
    core::Vec2T target = {player->position.x + distance * step.x, player->position.y + distance * step.y};
    if (Phase() == PlayPhase::PrePlay || Phase() == PlayPhase::DuringPlay)
        ClampMoveTarget(*player, target, move.direction);
    move.target = {target.x, target.y};
    move.mirrorApplied = 0;
    // Decided once, from the distance after any strategy override. When set, the leg ends through
    // the set-feet animation rather than by running past the target.
    move.stopAtTarget = QuarterbackDropCheck(*player, distance) ? 1 : 0;
    // With the pass lane blocked already, the command is over before its first step.
    return PassLaneBlocked(*player) ? 1 : 0;
}

namespace {

bool TargetBehind(const FieldPlayer& player, const MoveByState& move)
{
    // Projects the way still to go onto the leg's bearing, so the leg ends when the man crosses
    // the line through the target square to that bearing, however far to the side he is. Bearing
    // +y, target y 10, man at y 10.2: the product is -0.2 and the leg is done, even 3 yards wide
    // of the point.
    const core::Vec2T to = {move.target[0] - player.position.x, move.target[1] - player.position.y};
    return core::Vec2Dot(to, Unit(move.direction)) <= 0.0f;
}

}  // namespace

namespace {

/// Where a leg's runner heads: at the leg's end point, or on along its bearing. A bearing move heads at its end
/// point, so that a back who has run his path waits there for the hand-off instead of running on out of the
/// quarterback's reach, and a pre-snap move ends on its spot, where the other side's set expects the man.
enum class LegSteer : uint8_t { AtEnd, OnBearing };

// One step of a leg. The order of the tests matters: a running wait or set-feet animation holds
// the man first, then user control ends the command, and only then is the target adjusted and a
// steering request made.
uint8_t MoveByStep(AssignEntity& entity, LegSteer steer)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    MoveByState& move = player->work.moveBy;
    (void)QueueAfterPlayReaction(*player, 1);
    if (PendingAnim(*player) == kAnimWaitEnd && !AnimEnded(*player))
        return 0;
    if (pending::ActivePracticeDrillId() == kDrillQuarterbackStill && player->playingPosition == 0)
        move.distance = 0.0f;
    // The set-feet animation was started below when he reached the end of his drop. It holds the
    // command until it ends, unless the user takes over or the pass lane is blocked.
    if (PendingAnim(*player) == kAnimSetFeet) {
        if (!AnimEnded(*player) && !UserSteered(*player) && !PassLaneBlocked(*player))
            return 0;
        // The ended flag is cleared here so that the next command does not take it for the end of
        // its own animation. The request carries on with his present direction and speed, which
        // avoids a jolt between commands.
        player->flags &= ~kFlagAnimEnded;
        Request(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
        return 1;
    }
    if (UserSteered(*player))
        return 1;
    const PlayKind kind = CurrentPlayKind();
    const bool kick = kind == PlayKind::KickOff || kind == PlayKind::Punt || kind == PlayKind::SafetyFreeKick ||
                      kind == PlayKind::OnsideKick;
    if (kick) {
        // On a kick in flight, a man of the receiving side whose target is less than 1 yard beyond
        // the ball's aim point gets a target 3.5 yards beyond it. With the aim at y 60, a target
        // at 50 becomes 63.5. That already passes the test, so it stays put until the aim point
        // moves more than 2.5 yards further.
        const BallRecord* ball = CurrentBall();
        // In flight is the ball's landing data being valid, which is what gives it an aim point.
        if (ball != nullptr && (ball->flags & kBallInFlight) != 0 && player->team == ScrimSnapDefenseSide() &&
            ScrimState() == 1 && move.target[1] < ball->aimPoint.y + 1.0f)
            move.target[1] = ball->aimPoint.y + 3.5f;
        RequestStyle(*player, player->team == ScrimSnapOffenseSide() && move.speed > 0.8f ? 1 : 0);
    }
    // Clamped again on each call, because the kick adjustment above may have moved the target
    // since the start clamped it.
    core::Vec2T target = {move.target[0], move.target[1]};
    if (Phase() == PlayPhase::PrePlay || Phase() == PlayPhase::DuringPlay)
        ClampMoveTarget(*player, target, move.direction);
    move.target = {target.x, target.y};
    // A ball holder in the pocket, or one with a pass pending, is steered by the pocket logic,
    // which gets the leg's bearing and speed but not its end point. The end tests further down
    // still apply to him.
    const bool holder = BallHeldBy(player) != nullptr;
    if (holder && (BallHolderInPocket(*player) || HasPendingPassPlay(*player) != 0)) {
        (void)PocketSteer(*player, move.direction, move.speed);
        if (PassLaneBlocked(*player))
            return 1;
    } else {
        // Within a hundredth of a yard the angle to the target is meaningless and would swing from
        // call to call, so the heading falls back to the leg's bearing.
        constexpr float kAtTheEnd = 0.01f;
        const bool atEnd = core::Vec2DistanceSq(Position(*player), target) < kAtTheEnd * kAtTheEnd;
        const core::Angle heading =
            steer == LegSteer::AtEnd && !atEnd ? AngleTo(*player, target) & core::kAngleMask : move.direction;
        Request(*player, 1, heading, heading, move.speed);
    }
    // Within 1 yard of the target the set-feet animation starts and the flag is cleared, so it
    // starts once. The result stays 0 even then: the set-feet branch at the top, not the passing
    // of the target, is what normally ends such a leg.
    if (move.stopAtTarget != 0) {
        if (core::Vec2DistanceSq(Position(*player), target) <= 1.0f) {
            StartAnimation167(*player);
            move.stopAtTarget = 0;
        }
        return 0;
    }
    return TargetBehind(*player, move) ? 1 : 0;
}

}  // namespace

uint8_t MoveByUpdate(AssignEntity& entity)
{
    return MoveByStep(entity, LegSteer::AtEnd);
}

uint8_t MoveByOnBearingUpdate(AssignEntity& entity)
{
    return MoveByStep(entity, LegSteer::OnBearing);
}

// The plain form of the leg: it keeps to the bearing, with no clamp, pocket or kick handling.
// Under user control it returns 0, where MoveByStep returns 1, so the command stays current and
// resumes if control is given back.
uint8_t MoveByStraightUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    if (UserSteered(*player))
        return 0;
    MoveByState& move = player->work.moveBy;
    Request(*player, 2, move.direction, move.direction, move.speed);
    return TargetBehind(*player, move) ? 1 : 0;
}

// Event 1 turns a leg in progress through the field's origin: a target of (3, -20) becomes (-3,
// 20) and the bearing gains half a turn. Target and bearing must turn together, or TargetBehind
// would end the leg at once or not at all. Other events change nothing.
uint8_t MoveByMirror(AssignEntity& entity, int32_t event)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr || event != 1)
        return 0;
    MoveByState& move = player->work.moveBy;
    move.target = {-move.target[0], -move.target[1]};
    move.direction = (move.direction + core::kHalfTurn) & core::kAngleMask;
    return 0;
}

uint8_t WalkerMirror(AssignEntity& entity, int32_t event)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr || event != 1)
        return 0;
    WalkerState& walker = player->work.walker;
    walker.target = {-walker.target[0], -walker.target[1]};
    walker.turnFacing = (walker.turnFacing + core::kHalfTurn) & core::kAngleMask;
    walker.finalFacing = (walker.finalFacing + core::kHalfTurn) & core::kAngleMask;
    // A man still waiting keeps the rest of his delay; one who has set off has no use for it.
    if (walker.stage != kWalkWait)
        walker.countdown = 0;
    return 0;
}

// ---- Huddles and moves to a point.

uint8_t HuddleStart(AssignEntity& entity)
{
    // The huddle is an ordinary walk to a computed spot with no side-step (0). Its countdown is
    // set after MoveToPointInit and has a random part, so the men do not all set off on the same
    // tick.
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    core::Vec2T spot{};
    core::Angle facing = 0;
    HuddleSpot(spot, facing, *player, false, true);
    WalkerState& walker = player->work.walker;
    MoveToPointInit(walker, *player, spot, facing, 0.0f);
    walker.countdown = static_cast<int16_t>(core::RandomInRange(core::RandomStream::Game, 40) + 20);
    walker.huddle0 = 0;
    walker.huddle1 = 0;
    walker.huddle2 = 0;
    return 0;
}

uint8_t MoveToPointStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    // The bytes are signed, x in quarter yards and y in half yards, which reaches from -32 to
    // 31.75 across and from -64 to 63.5 along the field. A first byte of 0xF8 is -8, hence x = -2.
    // The cast to int8_t is essential: without it 0xF8 would read as 248, or 62 yards.
    const core::Vec2T target = {static_cast<float>(static_cast<int8_t>(command.bytes[1])) * 0.25f,
                                static_cast<float>(static_cast<int8_t>(command.bytes[2])) * 0.5f};
    MoveToPointInit(player->work.walker, *player, target, OperandHeading(command.bytes[3]), -1.0f);
    return 0;
}

uint8_t MoveToPointUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    return MoveToSpot(*player) ? 1 : 0;
}

// ---- The walker.

void ClosestApproach(FieldEntity& obstacle, FieldPlayer& mover, float radius)
{
    // Works out when this obstacle and the mover, both holding their present velocities, come
    // within a clearance c of each other. It replaces the walker's stored encounter if this one is
    // more urgent, so AvoidanceScan must have reset that record before the first call.
    WalkerState& walker = mover.work.walker;
    const core::Vec2T dp = {obstacle.position.x - mover.position.x, obstacle.position.y - mover.position.y};
    if (core::Vec2Length(dp) >= radius)
        return;
    // A man lining up may pass closer to others. The clearance grows with the obstacle's speed:
    // one at top speed adds 1, giving 3 yards on an ordinary walk, and 5.5 is the ceiling.
    const float clearance = mover.script[0].Opcode() == kOpLineUp ? 0.5f : 2.0f;
    float c = std::min(core::Vec2Length(Velocity(obstacle)) * kSpeedFraction + clearance, 5.5f);
    // When both move, the cosine of the angle between their directions adjusts c: 3 yards shrinks
    // to 2 for men going the same way and grows to 4 for men meeting head on. The floor of 1.5 can
    // also raise a small line-up clearance.
    if (obstacle.speed > 0.0f && mover.speed > 0.0f) {
        const core::Angle between = core::AngleDistance(obstacle.movementDirection, mover.movementDirection);
        c = std::max(c - core::AngleCos(between), 1.5f);
    }
    // Comes last so that it overrides everything above: before the snap the men form up close
    // together, and larger clearances would keep them from their places.
    if (Phase() == PlayPhase::PrePlay)
        c = 0.5f;
    const auto small = [](float v) { return std::fabs(v) < kTiny ? 0.0f : v; };
    const core::Vec2T dv = {small(obstacle.motion.velocity.x - mover.motion.velocity.x),
                            small(obstacle.motion.velocity.y - mover.motion.velocity.y)};
    // With no relative motion the gap never changes, so there is no meeting to time.
    if (dv.x == 0.0f && dv.y == 0.0f)
        return;
    // |dp + dv t| = c: a t^2 + b t + k = 0.
    const float a = std::max(core::Vec2LengthSq(dv), kTiny);
    // Example: obstacle 10 yards ahead, closing at 0.2 per tick, c = 2. Then a = 0.04, b = -4, k =
    // 96, the discriminant is 0.64 and t = (4 - 0.8) / 0.08 = 40 ticks, when the gap is 10 - 8 =
    // 2.
    const float b = 2.0f * core::Vec2Dot(dp, dv);
    const float k = core::Vec2LengthSq(dp) - c * c;
    const float discriminant = b * b - 4.0f * a * k;
    // No real root means that the two pass each other without coming within c.
    if (discriminant < kTiny)
        return;
    const float root = std::sqrt(discriminant);
    float t = (-b - root) / (2.0f * a);
    // A negative first root means the clearance was entered in the past. If the second is negative
    // too, they have already parted; otherwise they are inside it now and the encounter counts as
    // immediate, t = 0.
    if (t < 0.0f) {
        if ((-b + root) / (2.0f * a) < 0.0f)
            return;
        t = 0.0f;
    }
    const float distance = core::Vec2Length(dp);
    // The soonest encounter wins, and at equal times the nearer obstacle. This decides between
    // several men already inside the clearance, who all have t = 0.
    if (t > walker.avoidance.time || (t == walker.avoidance.time && distance >= walker.avoidance.distance))
        return;
    const core::Vec2T obstacleThen = {obstacle.position.x + obstacle.motion.velocity.x * t,
                                      obstacle.position.y + obstacle.motion.velocity.y * t};
    const core::Vec2T moverThen = {mover.position.x + mover.motion.velocity.x * t,
                                   mover.position.y + mover.motion.velocity.y * t};
    const core::Vec2T apart = {moverThen.x - obstacleThen.x, moverThen.y - obstacleThen.y};
    const float apartLength = core::Vec2Length(apart);
    if (apartLength > c + kTiny)
        return;
    walker.avoidance.time = t;
    walker.avoidance.distance = distance;
    // Unit vector from the obstacle to the mover at the moment of meeting, which is the way to
    // push him. If both would be on the same point there is no direction, and zero avoids a
    // division by nothing.
    walker.avoidance.vector = apartLength > kTiny ? std::array<float, 2>{apart.x / apartLength, apart.y / apartLength}
                                                  : std::array<float, 2>{0.0f, 0.0f};
}

// Leaves in walker.avoidance the one encounter AvoidanceSteer will react to. Obstacles further off
// than the target, or than 15 yards, are ignored, since he stops before reaching them.
void AvoidanceScan(float& speedFactor, FieldPlayer& player, Vec2 target)
{
    WalkerState& walker = player.work.walker;
    const float radius = std::min(core::Vec2Distance(Position(player), target), 15.0f);
    // 180 ticks stands for no encounter: the steering horizon never exceeds 180, so a record left
    // at this value is ignored.
    walker.avoidance = {{0.0f, 0.0f}, 180.0f, 1000.0f};
    if (speedFactor <= 0.0f)
        return;
    // On a down, a man lining up within 1.5 yards of the ball's line is pushed back to his own
    // side before anything else: the offense toward -y, the defense toward +y. Time 0 makes it the
    // most urgent encounter possible, so the other people need not be scanned.
    if (player.script[0].Opcode() == kOpLineUp && ScrimDown() != 0 &&
        std::fabs(player.position.y - ScrimBallSpot().y) <= 1.5f) {
        const core::Angle home = player.team == ScrimOffenseSide() ? 3 * core::kQuarterTurn : core::kQuarterTurn;
        const core::Vec2T unit = Unit(home);
        walker.avoidance = {{unit.x, unit.y}, 0.0f, 0.0f};
        return;
    }
    ForEachObstacle(player, [&](FieldEntity& obstacle) { ClosestApproach(obstacle, player, radius); });
}

// Bends the aim away from the stored encounter and lowers speedFactor for the detour. Both
// arguments are changed in place and stay untouched if the encounter lies beyond the horizon.
void AvoidanceSteer(FieldPlayer& player, Vec2& target, float& speedFactor)
{
    WalkerState& walker = player.work.walker;
    const float radius = std::min(core::Vec2Distance(Position(player), target), 15.0f);
    // Ticks needed to cover the radius at this speed, at most 180: 15 yards at full speed is 15 /
    // 0.17723578, about 85 ticks. A meeting later than that would come after he has arrived. The
    // test for a tiny speed guards the division.
    const float horizon = speedFactor <= kTiny ? 180.0f : std::min(radius / (speedFactor * kTopSpeed), 180.0f);
    const float time = walker.avoidance.time;
    if (time >= horizon)
        return;
    const core::Angle toTarget = AngleTo(player, target);
    const core::Vec2T r0 = Unit(toTarget);
    // Both weights are constant for near encounters and then fall off with time, without a jump: 2
    // / 3.6363635 = 0.55 and 4 / 6.1538463 = 0.65. At 20 ticks they are down to 0.1 and 0.2.
    const float h = time < 3.6363635f ? 0.55f : 2.0f / time;
    const float k = time < 6.1538463f ? 0.65f : 4.0f / time;
    const core::Vec2T avoid = {walker.avoidance.vector[0], walker.avoidance.vector[1]};
    const float along = core::Vec2Dot(avoid, r0);
    core::Vec2T across = {avoid.x - along * r0.x, avoid.y - along * r0.y};
    const float acrossLength = core::Vec2Length(across);
    // The sideways part is scaled to exactly k however small it was, so even an almost head-on
    // push gives a clear side to pass on. At 20 ticks, heading (1, 0) with a push of (0, 1) gives
    // r = (1, 0.2), a detour of about 11 degrees.
    if (acrossLength > kTiny)
        across = {across.x / acrossLength * k, across.y / acrossLength * k};
    else
        across = {0.0f, 0.0f};
    const core::Vec2T r = {r0.x + along * h * r0.x + across.x, r0.y + along * h * r0.y + across.y};
    const core::Angle newDirection = core::AngleAtan2(r.y, r.x);
    const core::Angle d = core::AngleDistance(toTarget, newDirection);
    // Skipped when the direction is unchanged, which would make the division below one by zero.
    if (d != 0) {
        // Whole-number ratio of the turn he has yet to make to the size of the detour. A man still
        // heading straight for the target gets 1 and slows by how much r is shorter than 1; one
        // already on the new course gets 0 and keeps his speed. Heading away gives larger values,
        // which can bring him to a stop.
        const int32_t q = core::AngleDistance(player.movementDirection, newDirection) / d;
        const float length = std::min(core::Vec2Length(r), 1.0f);
        speedFactor *= std::max(0.0f, 1.0f - static_cast<float>(q) * (1.0f - length));
    }
    target = {player.position.x + r.x * radius, player.position.y + r.y * radius};
}

namespace {

// The aim is changed in place, but the slowed speed goes only into walker.avoidanceSpeed; the
// caller's speed keeps its value until the caller picks the other up.
void AvoidAndSteer(FieldPlayer& player, core::Vec2T& aim, float& speed)
{
    WalkerState& walker = player.work.walker;
    AvoidanceScan(speed, player, aim);
    float avoided = speed;
    AvoidanceSteer(player, aim, avoided);
    walker.avoidanceSpeed = avoided;
}

}  // namespace

// Advances the walk by one call and returns true once it is done, as it does on later calls while
// the stage stays there. The steering request is left for others to act on, so distance and facing
// are measured afresh each time.
bool MoveToSpot(FieldPlayer& player)
{
    WalkerState& walker = player.work.walker;
    const core::Vec2T target = {walker.target[0], walker.target[1]};
    core::Vec2T aim = target;
    const float d = core::Vec2Distance(Position(player), target);
    SidestepTarget(player, walker.finalFacing, aim, walker.sidestepRate);
    // The side-step shapes the approach so that he comes in along his final facing. A large side-step (the slow
    // kicker carrying the ball to the tee, the quarterback lining up deep, a move to a point: 2 to 4 yards), a step or
    // two past the spot and a few degrees off its line, puts his aim a yard behind him, and at his slowest walk his run
    // cycle turns too little to close on the spot. He would circle it for ever and the play never come; in the last
    // yard, with the aim behind him, he walks straight to the spot.
    if (d <= kSidestepNear && core::Vec2Dot({aim.x - player.position.x, aim.y - player.position.y},
                                            {target.x - player.position.x, target.y - player.position.y}) < 0.0f)
        aim = target;
    float speed = MoveToPointSpeed(player, walker, d);
    const bool late = Late();
    const float step = MatchTimeStep();
    switch (walker.stage) {
    case kWalkWait:
        walker.countdown = static_cast<int16_t>(walker.countdown - step);
        // This call only prepares the avoidance and changes stage; the first steering request goes
        // out on the next one.
        if (walker.countdown <= 0) {
            AvoidAndSteer(player, aim, speed);
            walker.stage = kWalkGo;
        }
        break;
    case kWalkGo: {
        // Obstacles are avoided only beyond this distance. Closer in, bending the aim would keep
        // him from a spot with others standing near it, so he goes at it directly.
        const float far = Phase() == PlayPhase::PostPlay ? 15.0f : 3.0f;
        if (d > far) {
            // The avoidance hands back the speed factor itself, already slowed for the obstacle it steers round.
            AvoidAndSteer(player, aim, speed);
            speed = walker.avoidanceSpeed;
        } else if (late && ContactRecordOf(player).touched != 0) {
            // Late in the play, a man in contact gives up the spot and takes the place where he
            // stands as his target. The distance d was measured earlier in this call, so the
            // arrival normally registers on the next one.
            walker.target = {player.position.x, player.position.y};
        }
        if (d < (late ? 1.0f : 0.05f)) {
            player.request.speed = 0.0f;
            walker.stage = kWalkArrive;
        } else {
            const core::Angle toward = AngleTo(player, aim);
            Request(player, BallHeldBy(&player) != nullptr ? 2 : 9, toward, toward, speed);
            if (speed == 1.0f)
                RequestStyle(player, 1);
        }
        break;
    }
    case kWalkArrive: {
        const core::Angle off = core::AngleDistance(walker.finalFacing, player.heading);
        // A stance that follows takes care of a small turn itself, but not of a big one.
        const bool stanceNext = player.script[1].Opcode() == kOpFormationStance;
        // Up to one degree counts as aligned. A turn of 20 degrees is made here if no formation
        // stance follows and left to the stance if one does; a turn of 50 degrees is made here in
        // either case.
        if (!late && off > kOneDegree && (off > kThirtyDegrees || !stanceNext)) {
            if (off > kThirtyDegrees) {
                walker.turnFacing = walker.finalFacing;
                // The kind of turn depends on room: within 8 yards of the ball's line for the
                // offense, or 2 for the defense, the small turn (mode 7) is used on a down, and
                // the big one (mode 6) elsewhere.
                const float alongBall = std::fabs(ScrimBallSpot().y - player.position.y);
                const bool offense = player.team == ScrimOffenseSide();
                const bool big =
                    Phase() == PlayPhase::PostPlay || ScrimDown() == 0 || alongBall > (offense ? 8.0f : 2.0f);
                walker.stage = big ? kWalkTurnBig : kWalkTurnSmall;
                // After an animated turn the walk is simply over; the Final stage is skipped.
                walker.resumeStage = kWalkDone;
                Request(player, big ? 6 : 7, walker.finalFacing, walker.finalFacing, big ? 1.0f : 1.5f);
            } else {
                // A small turn is made on the spot without an animation of its own. The stage
                // stays at Arrive, so the request is repeated until he is within a degree.
                Request(player, 3, walker.finalFacing, walker.finalFacing, 0.0f);
            }
            break;
        }
        walker.stage = kWalkFinal;
        break;
    }
    case kWalkFinal:
        // Covers a man who drifted off the spot while turning: he shuffles back to it while
        // keeping his final facing.
        if (d < 0.05f || late) {
            player.request.speed = 0.0f;
            walker.stage = kWalkDone;
        } else {
            Request(player, 3, AngleTo(player, target), walker.finalFacing, speed);
        }
        break;
    case kWalkTurnBig:
    case kWalkTurnSmall: {
        const uint16_t pending = PendingAnim(player);
        // A turn stage ends on the animation's end or when some other animation has taken over, so
        // a lost turn cannot hold the walk for ever. Clip 100 has its request renewed on each
        // call, while clip 115 is left to run out.
        if (AnimEnded(player)) {
            player.flags &= ~kFlagAnimEnded;
            player.request.speed = 0.0f;
            walker.stage = walker.resumeStage;
        } else if (pending == kAnimTurn100) {
            const bool big = walker.stage == kWalkTurnBig;
            Request(player, big ? 6 : 7, walker.turnFacing, walker.turnFacing, big ? 1.0f : 1.5f);
        } else if (pending != kAnimTurn115) {
            player.request.speed = 0.0f;
            walker.stage = walker.resumeStage;
        }
        break;
    }
    default:
        break;
    }
    walker.speedFactor = std::max(0.0f, walker.speedFactor);
    return walker.stage == kWalkDone;
}

bool WalkerArrived(const WalkerState& walker)
{
    return walker.stage == kWalkDone;
}

// Rewrites a move or route leg (opcodes 3 and 19) so that its start, run again from the present
// position, makes for the same target. It returns the direction byte, unchanged for other
// commands.
uint8_t EncodeMoveFromTarget(FieldPlayer& player)
{
    constexpr uint8_t kOpMove = 3;
    constexpr uint8_t kOpRouteLeg = 19;
    AssignmentCommand& head = player.script[0];
    if (head.Opcode() != kOpMove && head.Opcode() != kOpRouteLeg)
        return head.bytes[2];
    const MoveByState& move = player.work.moveBy;
    const core::Vec2T to = {move.target[0] - player.position.x, move.target[1] - player.position.y};
    // Distance is stored in eighths of a yard, rounded down: 5.5 yards gives 44. The byte tops out
    // at 255, so anything over 31.875 yards is shortened.
    head.bytes[1] = static_cast<uint8_t>(std::clamp(core::Vec2Length(to) * 8.0f, 0.0f, 255.0f));
    // The move's start turns a stored direction by half a turn when the field has turned since the set-up; the
    // stored bytes carry that half turn too, so that the restarted leg heads where this one does.
    core::Angle direction = core::AngleAtan2(to.y, to.x);
    if (ScrimEndsChangedThisPlay())
        direction += core::kHalfTurn;
    // Dropping 17 of the 24 bits leaves 128 steps to the turn, about 2.8 degrees each; a quarter
    // turn is stored as 32.
    head.bytes[2] = static_cast<uint8_t>((direction & core::kAngleMask) >> 17);
    return head.bytes[2];
}

// Puts the man on his spot at once instead of walking him there, and leaves the walker in a state
// from which the next MoveToSpot finishes immediately.
void PlaceAtSpot(FieldPlayer& player)
{
    WalkerState& walker = player.work.walker;
    player.position.x = walker.target[0];
    player.position.y = walker.target[1];
    // Equal positions keep the jump from looking like a very fast movement over one step.
    player.previousPosition = player.position;
    player.heading = walker.finalFacing;
    for (anim::AnimTrack& track : player.Tracks())
        track.heading = walker.finalFacing;
    // Target and facing are saved across the reset, which also drops any old countdown, turn or
    // avoidance. With stage Final and distance 0, the next call goes straight to Done.
    const core::Angle facing = walker.finalFacing;
    const std::array<float, 2> target = walker.target;
    walker = WalkerState{};
    walker.target = target;
    walker.finalFacing = facing;
    walker.stage = kWalkFinal;
    walker.resumeStage = kWalkFinal;
    anim::AnimLayersStopAll(player.layers, player.trackList, player.Tracks(), &player);
    StartAnim(player, kFreeMoveAnims[0]);
    SetActionByte(player, 1);
}

// ---- Lining up.

namespace {

/// Starts a huddle-break animation, played a little quicker than it was made, as the men hurry out of the huddle.
void StartBreakAnim(FieldPlayer& player, uint16_t animation)
{
    constexpr float kBreakRate = 1.3f;
    StartAnim(player, animation);
    for (anim::AnimTrack& track : player.Tracks())
        if (track.animId == animation && track.state == anim::TrackState::Active)
            anim::AnimCursorSetSpeed(track.cursor, 1.0f / kBreakRate);
}

/// The huddle-break animation toward the spot, when the stance allows one; whether it started.
bool LineUpBreakAnim(FieldPlayer& player)
{
    const WalkerState& walker = player.work.walker;
    const bool right = player.position.x > walker.target[0];
    const uint16_t pending = PendingAnim(player);
    player.links = {0xFF, 0xFF, 0xFF, 0xFF};
    if (pending == kAnimStance86) {
        player.links[0] = right ? 3 : 6;
        StartBreakAnim(player, kAnimBreak88);
        return true;
    }
    if (pending == kAnimStance85) {
        player.links[0] = right ? 3 : 6;
        player.links[1] = right ? 1 : 9;
        player.links[2] = player.playingPosition == 4 ? 3 : 5;
        // Close to the ball's line this overrides the choice by side made just above.
        if (std::fabs(walker.target[1] - ScrimBallSpot().y) <= 2.0f)
            player.links[1] = 9;
        StartBreakAnim(player, kAnimBreak110);
        return true;
    }
    return false;
}

// Finds the formation spot, sets up the walk to it and decides how long the man waits before
// leaving. It runs at the start of the line-up and again after a break clip, since the clip may
// have moved him.
void LineUpPlan(FieldPlayer& player)
{
    WalkerState& walker = player.work.walker;
    const uint8_t stage = walker.lineUpStage;
    core::Vec2T spot{};
    FormationSpotForPlayer(player, spot);
    const core::Angle facing = PlayerFormationSetUp(player).facing;
    // A quarterback more than 2 yards short of his spot gets a side-step of 4, so that he comes in
    // along his facing; everyone else walks straight.
    const bool quarterbackDeep =
        player.playingPosition == 0 && Phase() == PlayPhase::PrePlay && spot.y - player.position.y > 2.0f;
    MoveToPointInit(walker, player, spot, facing, quarterbackDeep ? 4.0f : 0.0f);
    // MoveToPointInit works on the same walker, so the line-up's stage is saved before it and put
    // back here.
    walker.lineUpStage = stage;
    constexpr float kStanding = 0.0088617895f;
    const bool onSpot = core::Vec2Distance(Position(player), spot) < 0.05f;
    // The threshold is 5 percent of top speed. A man already moving is not stopped to wait, and
    // one on his spot has nothing to wait for.
    if (player.speed >= kStanding || onSpot) {
        walker.countdown = 0;
        return;
    }
    int32_t countdown = core::RandomInRange(core::RandomStream::Game, 40) + 10;
    if (ScrimOffenseSideFlag() || OffenseAnyPlayerSet()) {
        walker.countdown = static_cast<int16_t>(countdown);
        return;
    }
    if (player.team != ScrimOffenseSide()) {
        if (player.index == 5)
            countdown += 60;
        walker.countdown = static_cast<int16_t>(countdown);
        return;
    }
    // The offense leaves in waves by rank: ranks 1 and 4 wait 80, ranks 2 and 3 wait 120, and
    // those above 5 wait 4 ticks longer for each yard upfield. The position then adds its share,
    // so rank 1 in position 4 gets 80 + 30 plus a small random part.
    const int32_t rank = OffenseReseatRank(player);
    if (rank > 5)
        countdown += static_cast<int32_t>((spot.y - player.position.y) * 4.0f);
    else if (rank == 1 || rank == 4)
        countdown = 80;
    else if (rank == 2 || rank == 3)
        countdown = 120;
    else
        countdown = 40;
    countdown += core::RandomInRange(core::RandomStream::Game, 10);
    switch (player.playingPosition) {
    case 1:
        countdown += 80;
        break;
    case 2:
        countdown += 13;
        break;
    case 4:
        countdown += 30;
        break;
    case 7:
    case 24:
        // Replaces the whole sum, random part included, so these two positions leave first
        // whatever their rank.
        countdown = 8;
        break;
    default:
        break;
    }
    walker.countdown = static_cast<int16_t>(countdown);
}

// A face command anywhere in the script decides the facing, then a formation stance. With neither,
// the offense faces +y and the defense -y, toward each other.
core::Angle LineUpFacing(FieldPlayer& player)
{
    const uint16_t face = AssignFind(AssignKind::Player, player.script.data(), kOpFace, 0);
    if (face != kAssignNotFound)
        return OperandHeading(player.script[face].bytes[1]);
    const uint16_t stance = AssignFind(AssignKind::Player, player.script.data(), kOpFormationStance, 0);
    if (stance != kAssignNotFound)
        return OperandHeading(player.script[stance].bytes[2]);
    return player.team == ScrimOffenseSide() ? core::kQuarterTurn : 3 * core::kQuarterTurn;
}

}  // namespace

uint8_t LineUpStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    WalkerState& walker = player->work.walker;
    walker.lineUpStage = 0;
    walker.turned = 0;
    walker.hurried = 0;
    // The plan must come before the break animation, which compares the man's position with
    // walker.target to pick its side.
    LineUpPlan(*player);
    walker.lineUpStage = LineUpBreakAnim(*player) ? kLineUpBreak : kLineUpWalk;
    player->flags &= ~kFlagAfterPlaySequence;
    return 0;
}

uint8_t LineUpUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    // The line-up stands still while a play is being called, with its stage and countdown kept as
    // they are.
    if (Phase() == PlayPhase::PlayCall)
        return 0;
    WalkerState& walker = player->work.walker;
    switch (walker.lineUpStage) {
    case kLineUpBreak:
        player->flags &= ~kFlagAfterPlaySequence;
        // Only clip 88 is waited for; with the other break clip the walk is planned on the first
        // update. The countdown is zeroed because the man is already under way.
        if (PendingAnim(*player) == kAnimBreak88 && !AnimEnded(*player))
            return 0;
        LineUpPlan(*player);
        walker.countdown = 0;
        walker.lineUpStage = kLineUpWalk;
        return 0;
    case kLineUpWalk:
        break;
    case kLineUpStep:
        // The clip itself brought him into place, so the command ends here without the walker
        // reaching Done.
        if (AnimEnded(*player)) {
            player->flags &= ~(kFlagAnimEnded | kFlagLinedUp);
            return 1;
        }
        player->flags &= ~kFlagAfterPlaySequence;
        return 0;
    case kLineUpSettle:
        if (AnimEnded(*player)) {
            Request(*player, 1, player->heading, player->heading, 0.0f);
            return 1;
        }
        player->flags &= ~kFlagAfterPlaySequence;
        return 0;
    case kLineUpTurn:
        if (AnimEnded(*player))
            walker.lineUpStage = kLineUpWalk;
        return 0;
    default:
        walker.lineUpStage = kLineUpWalk;
        return 0;
    }
    // Walking to the spot.
    const core::Angle facing = LineUpFacing(*player);
    player->flags &= ~kFlagAfterPlaySequence;
    const core::Vec2T spot = {walker.target[0], walker.target[1]};
    const FieldPoint ball = ScrimBallSpot();
    const bool defense = player->team != ScrimOffenseSide();
    const float spotArray[2] = {spot.x, spot.y};
    // A deep defender, the kicker and his holder at a kick-off and the role-20 man shuffle into their spots.
    constexpr uint8_t kKickerRole = 19;
    constexpr uint8_t kShuffleRole = 20;
    constexpr uint8_t kHolderRole = 23;
    const uint8_t role = player->playingPosition;
    const bool shuffle = (defense && spot.y > ball.y + 2.0f) ||
                         (ScrimDown() == 0 && (role == kKickerRole || role == kHolderRole)) || role == kShuffleRole;
    // The first value tells the step animation whether this man shuffles into place; the other
    // three are not used by this choice.
    const std::array<int32_t, 4> startValues = {shuffle ? 1 : 0, 0, 0, 0};
    // Within 3.5 yards a fitted clip may replace the rest of the walk. A quarterback whose spot is
    // 3 yards or more from the ball's line tries the settle clip, everyone else the step clip. If
    // none fits he walks on, and the choice is tried again on the next call.
    if (core::Vec2Distance(Position(*player), spot) <= 3.5f) {
        int32_t entry = 0;
        const bool nearBall = std::fabs(spot.y - ball.y) < 3.0f;
        if (nearBall || player->playingPosition != 0) {
            if (ChooseLineUpStep(*player, entry, spotArray, facing)) {
                StartStepAnim(*player, entry, startValues);
                walker.lineUpStage = kLineUpStep;
                return 0;
            }
        } else if (LineUpSettleAnim(*player, entry, spotArray, kSettleToSpot, facing)) {
            StartStepAnim(*player, entry, startValues);
            walker.lineUpStage = kLineUpSettle;
            return 0;
        }
    }
    // When time is short the offense halves its remaining wait, so 100 ticks become 50. The
    // hurried flag limits this to once; otherwise it would be halved on each call.
    if (walker.hurried == 0 && GetPrePlayTempo() == PrePlayTempo::Late && !defense) {
        walker.hurried = 1;
        walker.countdown = static_cast<int16_t>(walker.countdown / 2);
    }
    // Just before he sets off he gets one chance to turn toward the spot with an animation. The
    // flag is set even if no clip is chosen, so the attempt is not repeated.
    if (walker.turned == 0 && walker.countdown <= 2) {
        walker.turned = 1;
        // True for a man at most 1.5 yards behind the ball and 9 to its side, whose spot and the
        // ball lie the same way across. With the ball at x 0, a man at -5 bound for -2 gives 3 * 5
        // = 15, so he starts walking without the turn clip.
        const bool besideBall = player->position.y < ball.y && ball.y - player->position.y <= 1.5f &&
                                std::fabs(player->position.x - ball.x) <= 9.0f &&
                                (spot.x - player->position.x) * (ball.x - player->position.x) >= 0.0f;
        int32_t entry = 0;
        if (!besideBall && ChooseTurnStep(*player, entry, spotArray, AngleTo(*player, spot), false)) {
            StartStepAnim(*player, entry);
            walker.lineUpStage = kLineUpTurn;
            return 0;
        }
    }
    // He keeps his present direction and speed on this path and MoveToSpot is not called, so the
    // walk does not advance.
    if (RequestedStyle(*player) != 0 && ScrimOffenseSideFlag()) {
        Request(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
        return 0;
    }
    if (MoveToSpot(*player)) {
        player->flags &= ~kFlagLinedUp;
        Request(*player, 1, player->heading, player->heading, 0.0f);
        return 1;
    }
    return 0;
}

// ---- The formation stance and the small commands.

uint8_t StanceStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    if (UserSteered(*player) && Phase() != PlayPhase::PostPlay)
        return 1;
    WalkerState& state = player->work.walker;
    // Clears what the walk before it left behind: StanceUpdate reads turned to recognise its first
    // call and uses timer and speedFactor for its own turn.
    state = WalkerState{};
    constexpr uint8_t kCenter = 7;
    if (player->team == ScrimOffenseSide() && player->playingPosition == kCenter) {
        const int32_t partner = SnapPartnerIndex(player->team);
        // The range is tested before the cast, since a negative index would turn into a large
        // positive one. The link is made in both directions so that either man can find the other.
        if (partner >= 0 && partner < kPlayersPerSide)
            if (FieldPlayer* other = PlayerRecordAt(player->team, static_cast<uint8_t>(partner))) {
                (void)PlayerLinkPartner(*player, *other);
                (void)PlayerLinkPartner(*other, *player);
            }
    }
    return 0;
}

namespace {

/// How long the stance's turn takes: the delay its track still waits, else, for a track that plays at once (as a
/// stance just started does), the time of its clip's turn-end event, which for a clip without one is the clip's whole
/// length; 0 (no turn) when the stance plays on no track.
float StanceTurnTicks(FieldPlayer& player, uint16_t animation)
{
    // Call this after the stance has been started, since it looks the clip up among the player's
    // tracks.
    const uint16_t index = anim::AnimTrackFind(player.trackList, player.Tracks(), animation, 0);
    if (index == anim::kNoTrack || index >= player.Tracks().size())
        return 0.0f;
    const anim::AnimTrack& track = player.Tracks()[index];
    if (track.delay > 0.0f)
        return track.delay;
    return track.cursor.script != nullptr ? anim::AnimEventTime(track.cursor.script, kTurnEndEvent) : 0.0f;
}

}  // namespace

// The first call starts the stance clip and plans the turn to the commanded facing; later calls
// carry the turn out and count it down. The ball holder, or a man already within a degree, gets no
// turn, and the ball holder no clip either.
uint8_t StanceUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    WalkerState& state = player->work.walker;
    const AssignmentCommand& command = player->script[0];
    if (state.turned != 0 && UserSteered(*player))
        return 1;
    if (state.turned == 0) {
        state.turned = 1;
        RequestSteerMode(*player, 0);
        player->flags &= ~kFlagAnimEnded;
        SetActionByte(*player, 1);
        if (BallHeldBy(player) != nullptr)
            return 0;
        player->links = {0xFF, 0xFF, 0xFF, 0xFF};
        StartAnim(*player, command.bytes[1]);
        const core::Angle target = OperandHeading(command.bytes[2]);
        const core::Angle off = core::AngleDistance(target, player->heading);
        if (off < kOneDegree)
            return 0;
        float duration = StanceTurnTicks(*player, command.bytes[1]);
        duration = std::min(duration, 75.0f);
        if (duration <= 0.0f)
            return 0;
        // Left when the counter-clockwise way to the target is under half a turn, so he turns the
        // shorter way.
        const bool left = ((target - player->heading) & core::kAngleMask) < core::kHalfTurn;
        state.timer = static_cast<int32_t>(duration);
        // Here speedFactor holds an angle per tick, positive to the left, not a share of top
        // speed. A quarter turn of 4194304 units over 32 ticks gives 131072 per tick.
        state.speedFactor = static_cast<float>(left ? off : -off) / duration;
        return 0;
    }
    state.timer -= static_cast<int32_t>(MatchTimeStep());
    if (state.timer <= 0)
        return 1;
    const core::Angle turn = static_cast<core::Angle>(state.speedFactor * MatchTimeStep());
    player->heading = (player->heading + turn) & core::kAngleMask;
    // Each track has a heading of its own, which must follow the player's or the clips would keep
    // pointing the old way.
    for (anim::AnimTrack& track : player->Tracks())
        track.heading = player->heading;
    return 0;
}

// Waits until a flag bit is set on a teammate: byte 1 is his index, byte 2 the bit number. Bit 4,
// for instance, is kFlagLinedUp. A bad index or a missing man ends the wait at once, so the script
// cannot hang on somebody who is not there.
uint8_t WaitForSignalUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    if (command.bytes[1] >= kPlayersPerSide)
        return 1;
    const FieldPlayer* mate = PlayerRecordAt(player->team, command.bytes[1]);
    if (mate == nullptr)
        return 1;
    // Masking with 31 keeps the shift within the 32 flag bits whatever the byte holds.
    if ((mate->flags >> (command.bytes[2] & 31) & 1) != 0)
        return 1;
    if (command.bytes[3] != 0)
        (void)QueueAfterPlayReaction(*player, 1);
    return 0;
}

// Never finishes by itself; it keeps checking for a reaction until something else moves the script
// on.
uint8_t AfterPlayCheckOnly(AssignEntity& entity)
{
    if (FieldPlayer* player = PlayerOrNull(entity))
        (void)QueueAfterPlayReaction(*player, 1);
    return 0;
}

uint8_t ReactionCodeStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOrNull(entity);
    if (player == nullptr)
        return 1;
    // The test for a current ball comes first because without one both sides of the comparison
    // could be null, and a man without a ball would pass for its holder.
    const bool holder = CurrentBall() != nullptr && BallHeldBy(player) == CurrentBall();
    StartAnimation165(*player, player->script[0].bytes[1], holder ? 1 : 2);
    return 0;
}

}  // namespace match
