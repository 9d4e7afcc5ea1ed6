#include "match/assign/rush/rush_steps.h"

#include "core/math/angle.h"
#include "match/assign/commands/command_state.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/rush/pass_rush.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr float kReferenceSpeed = 0.17723578f;
constexpr float kSpeedFraction = 5.6422014f;
/// Below this speed (yards a tick) a target counts as standing: his travel heading is the better guess.
constexpr float kStandingSpeed = 0.006f;
/// The rush speed of a rusher whose technique was slowed once the ball went to a far part of the field.
constexpr float kSlowedRushSpeed = 0.46f;
constexpr float kSpyDepth = 4.0f;
constexpr float kSpyDeepest = 52.0f;
constexpr float kSpyWidest = 24.67f;
constexpr float kSpyGap = 0.5f;
/// How far beyond the line a looping rusher swings wide before he turns in on the passer.
constexpr float kLoopDepth = 2.0f;
constexpr core::Angle kLoopSwing = Degrees(45.0f);
/// A holder within this reach, in front of the rusher, can be swiped at.
constexpr float kSwipeReach = 1.43f;
constexpr core::Angle kSwipeCone = Degrees(45.0f);
constexpr uint8_t kActionSwipeOnLeftArm = 44;
constexpr uint8_t kActionSwipeOnRightArm = 43;
constexpr uint8_t kCarryLeft = 1;
constexpr uint8_t kCarryRight = 2;
/// A passer in his pocket is not running for the sideline; his lead is not bent to it.
constexpr uint8_t kHolderInPocket = 2;
/// The paired steering of two locked players: each faces the other and keeps their spacing.
constexpr uint8_t kRequestLocked = 5;
/// A blocker heading within this of the line to his man is coming to meet him. These are the cones in which the
/// blocking start takes a man as coming to meet his blocker: the narrow one for a pass blocker, the wide one for any
/// other.
constexpr core::Angle kPassBlockMeetingCone = Degrees(45.0f);
constexpr core::Angle kMeetingCone = Degrees(90.0f);
/// Below this share of the top speed the blocking start takes a man as met whatever his heading.
constexpr float kSlowOffTheBall = 0.46f;

core::Angle Toward(const core::Vec3T& from, float x, float y)
{
    return core::AngleAtan2(y - from.y, x - from.x) & core::kAngleMask;
}

RushSteering SteeringOf(const RushWork& rush, int32_t direction)
{
    RushSteering steering;
    steering.speed = rush.rushSpeed;
    steering.direction = direction;
    // The pace byte holds the re-aim count, which restarts at the rated pace code: they agree on a re-aim update.
    steering.pace = static_cast<uint8_t>(std::max<int8_t>(rush.reaimCounter, 0));
    return steering;
}

/// The rushers of one play share their lane codes and whether the ball is past the line; each rusher keeps his own
/// lane code in his step state, which is the only entry of the group that his routines read or write.
RushGroup GroupOf(const FieldPlayer& player, const RushWork& rush)
{
    RushGroup group;
    if (player.index < group.lanes.size())
        group.lanes[player.index] = rush.laneCode;
    const BallRecord* ball = CurrentBall();
    group.ballPast = ball != nullptr && ball->position.y > ScrimBallSpot().y ? 1 : 0;
    return group;
}

void KeepLane(const FieldPlayer& player, RushWork& rush, const RushGroup& group)
{
    if (player.index < group.lanes.size())
        rush.laneCode = group.lanes[player.index];
}

uint8_t TechniqueOf(const FieldPlayer& player)
{
    const PursuitState* block = PursuitBlock();
    if (block == nullptr || player.index >= block->roles.size())
        return static_cast<uint8_t>(RushTechnique::Contain);
    return static_cast<uint8_t>(block->roles[player.index]);
}

/// The generic step: the run-gap rule, a pursuit lane or the cut-back, kept inside the sidelines, and the speed
/// that the turn and the closing distance allow.
int32_t GenericStep(FieldPlayer& player, RushWork& rush, FieldPlayer* target, core::Vec3T aim, int32_t heading,
                    float distance)
{
    RushSteering steering = SteeringOf(rush, heading);
    RushGroup group = GroupOf(player, rush);
    const core::Vec2T point{aim.x, aim.y};
    int32_t direction = RushLaneDirection(player, target, steering, group, heading, point, distance);
    RushSidelineAdjust(player, steering, group, point, distance, heading, target, direction);
    const int32_t targetDirection =
        target != nullptr ? static_cast<int32_t>(target->movementDirection & core::kAngleMask) : direction;
    RushSpeedByTurn(target, player, steering, direction, targetDirection, distance);
    KeepLane(player, rush, group);
    rush.rushSpeed = steering.speed;
    return direction;
}

/// The contain and angle steps: the contain angle with the rusher's lane code (the angle techniques name their
/// lane); nullopt when the contain angle declines and leaves the heading as it was.
std::optional<int32_t> ContainStep(FieldPlayer& player, RushWork& rush, FieldPlayer* target, int32_t heading,
                                   float distance, uint8_t lane)
{
    if (target == nullptr)
        return std::nullopt;
    RushSteering steering = SteeringOf(rush, heading);
    const int32_t direction =
        RushContainAngle(player, steering, *target, heading, ScrimBallSpot().y, distance, lane) & core::kAngleMask;
    if (direction == (heading & static_cast<int32_t>(core::kAngleMask)))
        return std::nullopt;
    rush.rushSpeed = steering.speed;
    return direction;
}

/// Whether the target holds the ball beyond the line of scrimmage.
bool CarriedPastTheLine(const FieldPlayer* target)
{
    return target != nullptr && BallHeldBy(target) != nullptr && target->position.y > ScrimBallSpot().y;
}

/// The spy step: he mirrors the target across the field a few yards beyond the ball spot, hurrying when the gap
/// opens and easing into place as it closes.
int32_t SpyStep(FieldPlayer& player, RushWork& rush, const FieldPlayer* target, int32_t heading)
{
    if (target == nullptr)
        return heading;
    const FieldPoint spot = ScrimBallSpot();
    const float x = std::clamp(target->position.x, -kSpyWidest, kSpyWidest);
    const float y = std::min(spot.y + kSpyDepth, kSpyDeepest);
    const float gap = std::hypot(x - player.position.x, y - player.position.y);
    rush.rushSpeed = gap > kSpyGap ? 1.0f : gap / kSpyGap;
    return static_cast<int32_t>(Toward(player.position, x, y));
}

/// The loop step: he swings wide of his side of the line, away from the field's centre, until he is past it; then
/// he runs the generic rush in on the passer.
int32_t LoopStep(FieldPlayer& player, RushWork& rush, FieldPlayer* target, core::Vec3T aim, int32_t heading,
                 float distance)
{
    const int32_t direction = GenericStep(player, rush, target, aim, heading, distance);
    if (player.position.y < ScrimBallSpot().y - kLoopDepth)
        return direction;
    const bool rightSide = player.position.x >= ScrimBallSpot().x;
    // Down the field is 270 degrees for the rusher; swinging wide turns away from the centre of the field.
    const core::Angle swing = rightSide ? kLoopSwing : static_cast<core::Angle>(-kLoopSwing);
    return static_cast<int32_t>((static_cast<core::Angle>(direction) + swing) & core::kAngleMask);
}

}  // namespace

int32_t RushLead(FieldEntity& target, core::Vec2T velocity, float speed, core::Vec3T aim)
{
    int32_t heading = static_cast<int32_t>(target.movementDirection & core::kAngleMask);
    if (speed > kStandingSpeed)
        heading = static_cast<int32_t>(core::AngleAtan2(velocity.y, velocity.x) & core::kAngleMask);
    if (CurrentBallHolder() != &target)
        return heading;
    const uint8_t holderMode = BallHolderInPocket(target) ? kHolderInPocket : 0;
    return RushCutoffAngle(heading, {aim.x, aim.y}, aim.x, aim.y, target, holderMode) & core::kAngleMask;
}

int32_t RushTechniqueHeading(FieldPlayer& player, RushWork& rush, FieldPlayer* target, core::Vec3T aim,
                             int32_t intercept, float distance)
{
    const auto technique = static_cast<RushTechnique>(TechniqueOf(player));
    switch (technique) {
    case RushTechnique::Contain:
    case RushTechnique::ContainWide:
        if (const std::optional<int32_t> heading =
                ContainStep(player, rush, target, intercept, distance, rush.laneCode))
            return *heading;
        return GenericStep(player, rush, target, aim, intercept, distance);
    case RushTechnique::Spy:
        // The spy's spot a few yards beyond the line keeps him in front of a target who is still behind it. Once the
        // ball is carried past the line the spot lies level with the carrier or behind him, and a spy easing into it
        // would stand while the carrier runs by: he joins the pursuit, as the role says, with the generic step.
        if (CarriedPastTheLine(target))
            return GenericStep(player, rush, target, aim, intercept, distance);
        return SpyStep(player, rush, target, intercept);
    case RushTechnique::AngleByField:
    case RushTechnique::AngleCutOff:
    case RushTechnique::AngleInside:
    case RushTechnique::AngleOutside:
        return ContainStep(player, rush, target, intercept, distance, static_cast<uint8_t>(technique))
            .value_or(intercept);
    case RushTechnique::Generic:
        return GenericStep(player, rush, target, aim, intercept, distance);
    case RushTechnique::Loop:
        return LoopStep(player, rush, target, aim, intercept, distance);
    case RushTechnique::Slowed:
        rush.rushSpeed = kSlowedRushSpeed;
        return intercept;
    }
    return intercept;
}

void RushHeadingFacing(RushWork& rush, int32_t heading)
{
    rush.rushHeading = heading & static_cast<int32_t>(core::kAngleMask);
    rush.rushFacing = rush.rushHeading;
}

bool RushMoveChoice(FieldPlayer& player, RushWork& rush, core::Vec3T aim)
{
    rush.loopSpeed = -1.0f;
    if (IsPlayerEngaged(&player))
        return false;
    if (static_cast<RushTechnique>(TechniqueOf(player)) == RushTechnique::Loop &&
        player.position.y >= ScrimBallSpot().y - kLoopDepth) {
        rush.loopSpeed = rush.rushSpeed;
        rush.requestedAction = 0;
        return true;
    }
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || holder->team == player.team)
        return false;
    const float reach = std::hypot(holder->position.x - player.position.x, holder->position.y - player.position.y);
    const core::Angle bearing = Toward(player.position, aim.x, aim.y);
    if (reach > kSwipeReach || core::AngleDistance(bearing, player.heading) > kSwipeCone)
        return false;
    if (holder->sideMarker == kCarryLeft)
        rush.requestedAction = kActionSwipeOnLeftArm;
    else if (holder->sideMarker == kCarryRight)
        rush.requestedAction = kActionSwipeOnRightArm;
    else
        return false;
    return true;
}

/// Whether the blocker and the rusher are coming together: the blocker on his way to block the rusher, not moving
/// across or past him, and the rusher heading into him as the blocking start wants (or still slow off the ball). A
/// rusher who heads away from the blocker trailing him cannot be met by that start, so the two are not meeting.
bool ComingToBlock(const FieldPlayer& blocker, const FieldPlayer& rusher, const RushSteering& steering)
{
    const core::Angle cone =
        EngagementOf(blocker).blockMode == BlockMode::PassBlock ? kPassBlockMeetingCone : kMeetingCone;
    const core::Angle toRusher = Toward(blocker.position, rusher.position.x, rusher.position.y);
    if (core::AngleDistance(toRusher, blocker.request.direction) >= cone)
        return false;
    const core::Angle toBlocker = Toward(rusher.position, blocker.position.x, blocker.position.y);
    const auto heading = static_cast<core::Angle>(steering.direction) & core::kAngleMask;
    return steering.speed < kSlowOffTheBall || core::AngleDistance(toBlocker, heading) < cone;
}

void RushPlainStep(FieldPlayer& player, RushWork& rush, float distance, FieldPlayer* target)
{
    // The step bends this update's request only: the rush heading is the technique's, kept until the next re-aim, so
    // that the turns round the traffic do not add up from one update to the next.
    RushSteering steering = SteeringOf(rush, rush.rushHeading);
    RushAvoidTraffic(player, steering);
    // The rusher bends round his blocker while that blocker moves across or past him, or only trails him as he slants
    // away. The one coming to block him, whom he heads into, he meets, and the blocking start decides whether they
    // lock: bent away from him, he would slide off every block before it could begin. Unbent when slanting away, he
    // would run free past the blocker given him, whom that start can never let take him.
    FieldPlayer* blocker = EngagementPartner(player);
    if (blocker != nullptr && blocker->team != player.team && !IsPlayerEngaged(&player) &&
        !ComingToBlock(*blocker, player, steering)) {
        const core::Vec3T aim = target != nullptr ? target->position : player.position;
        const float apart =
            std::hypot(blocker->position.x - player.position.x, blocker->position.y - player.position.y);
        // The bend works in yards a tick, as the blocker's reach is measured.
        float speed = steering.speed * kReferenceSpeed;
        core::Vec2T vector{};
        RushAroundBlocker(steering, *blocker, player, vector, speed, {aim.x, aim.y}, apart);
        steering.speed = speed * kSpeedFraction;
    }
    player.request.direction = static_cast<core::Angle>(steering.direction) & core::kAngleMask;
    player.request.facing = static_cast<core::Angle>(rush.rushFacing) & core::kAngleMask;
    player.request.speed = steering.speed;
    if (target != nullptr)
        RushLook(*target, player, distance);
}

bool RushHurryWanted(const FieldPlayer& player)
{
    constexpr std::array<int32_t, 4> kHurryConditions = {52, 34, 58, 64};
    return std::any_of(kHurryConditions.begin(), kHurryConditions.end(),
                       [&](int32_t code) { return ConditionHolds(player.strategy.codes, player, code); });
}

void RushStepAndHurry(FieldPlayer& player, RushWork& rush, bool hurry)
{
    rush.pressureHeading = rush.rushHeading;
    if (hurry)
        CpuBigHitAttempt(player);
}

void RushContact(FieldPlayer* target, FieldPlayer& rusher, float distance)
{
    // Locked with his blocker, the rusher keeps the paired steering of their engagement, facing his man at their
    // spacing and pushing as the contest says, until a shed or a break frees him: were he to run on round him toward
    // the passer, or straight into him, the two would fall apart at once and the lock would mean nothing.
    if (PlayerEngagementState(rusher) == EngagementState::Engaged) {
        if (EngagementPartner(rusher) != nullptr) {
            const BlockEngagement& work = EngagementOf(rusher);
            RequestSteer(rusher, kRequestLocked, work.pushAngle, work.engageFacing, work.advantage);
        }
        return;
    }
    if (target == nullptr)
        return;
    const RushWork& rush = rusher.work.rush;
    RushSteering steering = SteeringOf(rush, static_cast<int32_t>(rusher.request.direction & core::kAngleMask));
    steering.speed = rusher.request.speed;
    RushClosing(rusher, steering, distance, *target);
    rusher.request.direction = static_cast<core::Angle>(steering.direction) & core::kAngleMask;
    rusher.request.speed = steering.speed;
}

}  // namespace match
