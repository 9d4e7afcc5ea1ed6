// The rush steering that follows from geometry alone: the rated pace, the contain angle, the spread of the
// rushers across the field and the speed a turn or a close target allows.
#include "match/assign/rush/pass_rush.h"

#include "core/math/angle.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/steps/carrier/carrier_moves.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace match {
namespace {

// Bends a rusher's heading and sets his speed and mode from where he, his target and the aim point
// stand, writing speed and mode into the RushSteering record and handing the heading back. Angles
// run from 0 along +x through 90 along +y, so 270 points back toward lower y. The generic step
// picks a lane heading, passes it through RushSidelineAdjust and only then calls RushSpeedByTurn,
// because the allowed speed depends on the final turn. Within a function later writes replace
// earlier ones, so the order of the tests is part of the result.
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr uint8_t kOpScramble = 35;
constexpr uint8_t kEngaged = 4;
constexpr int32_t kBallStateKicked = 6;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint32_t kFlagHoldsAngle = 1u << 17;
constexpr uint32_t kFlagClosingTarget = 1u << 23;
constexpr float kRunPace = 0.46f;
constexpr int32_t kBallStatePass = 4;
constexpr uint16_t kAnimPocketStep = 69;
constexpr uint16_t kAnimSidestep = 67;
// The three limits are half the field's width in yards, one yard inside it and half a yard inside
// it.
constexpr float kSidelineBand = 26.666666f;
constexpr float kSidelineNear = 25.666666f;
constexpr float kSidelineClamp = 26.166666f;
constexpr float kRushGoalLineY = 50.0f;

bool Engaged(const FieldPlayer& player)
{
    return player.engagement.state == kEngaged;
}

core::Angle Toward(const FieldEntity& from, float x, float y)
{
    return core::AngleAtan2(y - from.position.y, x - from.position.x);
}

core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return Toward(from, to.position.x, to.position.y);
}

int32_t BallStateNow()
{
    const BallRecord* ball = CurrentBall();
    // The -1 for a missing ball matches none of the states tested here, so callers need no null
    // check.
    return ball == nullptr ? -1 : ball->state;
}

core::Angle TurnToward(core::Angle a, core::Angle b, float share)
{
    return core::AngleBlend(a, b, share) & core::kAngleMask;
}

uint8_t LaneOf(const RushGroup& group, const FieldPlayer& player)
{
    // An index outside the table yields lane 0, which none of the lane tests on this result match.
    return player.index < group.lanes.size() ? group.lanes[player.index] : 0;
}

}  // namespace

// Better ratings give a lower code: 90 and 70 average 80, and 175 shifted right by 4 is 10. The
// re-aim counter restarts at this code.
uint8_t RatedPaceCode(FieldPlayer& player)
{
    const int32_t sum = static_cast<int32_t>(player.RatingOf(Rating::ManCoverage)) +
                        static_cast<int32_t>(player.RatingOf(Rating::Agility));
    return static_cast<uint8_t>(static_cast<uint32_t>(255 - sum / 2) >> 4);
}

// Returning the heading unchanged means declining: the contain step then drops the speed and mode
// set here, and the contain techniques fall back on the generic step.
int32_t RushContainAngle(FieldPlayer& player, RushSteering& steering, FieldEntity& target, int32_t direction,
                         float spotY, float distance, uint8_t lane)
{
    const float px = player.position.x;
    const float tx = target.position.x;
    if (player.position.y < spotY || distance > 5.5f || target.sideMarker == 1 || std::fabs(px) > std::fabs(tx))
        steering.mode = 1;
    const FieldPlayer* targetPlayer = AsPlayer(&target);
    if (targetPlayer != nullptr && targetPlayer->script[0].Opcode() == kOpScramble &&
        ScrambleInProgress(*targetPlayer) != 0)
        return direction;
    if (distance < 1.0f && BallHolderInPocket(target))
        return direction;
    const float depth = player.position.y - target.position.y;
    if (depth <= 1.0f)
        return direction;
    const float dy = std::min(depth, 35.0f);
    // The turn grows evenly with depth up to 60 degrees at 35 yards, so a depth of 7 gives 12
    // degrees. The cap on dy keeps it from growing further.
    const core::Angle turn = Degrees((1.0f - (35.0f - dy) * 0.028571429f) * 60.0f);
    // For a rusher heading toward lower y, subtracting swings him toward -x and adding toward +x.
    // This test runs first, so a target on the -x side wins even over lane 6.
    if ((px > 3.08f && lane == 3) || lane == 5 || tx < px)
        return (direction - turn) & core::kAngleMask;
    if ((px < -3.08f && lane == 3) || lane == 6 || tx > px)
        return (direction + turn) & core::kAngleMask;
    return direction;
}

int32_t RushSpreadTarget(std::span<FieldPlayer* const> rushers, FieldPlayer& player, RushSteering& steering,
                         int32_t direction, float x, float distance)
{
    steering.mode = 1;
    if (distance <= 10.0f)
        return direction;
    // The slot comes from the rusher's place in the span, so reordering the span moves the rushers
    // across the field.
    const auto at = std::find(rushers.begin(), rushers.end(), &player);
    if (at == rushers.end())
        return direction;
    const int32_t n = static_cast<int32_t>(rushers.size());
    const int32_t i = static_cast<int32_t>(at - rushers.begin());
    const bool wide = std::fabs(x) > 6.16f;
    // When x is more than 6.16 from the centre, the spread is four yards narrower and shifted four
    // yards to that side. A step is two elevenths of the width, about 4.85 yards for the full one.
    const float width = wide ? 22.666666f : 26.666666f;
    const float offset = wide ? std::copysign(3.9999993f, x) : 0.0f;
    const float step = width * 0.18181819f;
    const float slot = offset + (i > n / 2 ? step * (0.5f - static_cast<float>(i - n / 2))
                                           : width - step * (static_cast<float>(i) + 0.5f));
    return Toward(player, slot, player.position.y - 10.0f);
}

void RushSpeedByTurn(FieldEntity* target, FieldPlayer& player, RushSteering& steering, int32_t direction,
                     int32_t targetDirection, float distance)
{
    if (player.CurrentAnimId() != kAnimStartRun) {
        const core::Angle off = core::AngleDistance(direction, player.heading);
        if (off > Degrees(33)) {
            // A sharper turn costs more speed: a 90 degree turn gives 0.71, which the 0.8 factor
            // below lowers to about 0.57.
            const float half = core::AngleCos(off / 2);
            if (target == nullptr || (target->flags & kPlayerLeftPocketByUser) != 0 || BallHolderInPocket(*target))
                steering.speed = half * 0.8f;
            else if (target->CurrentAnimId() == kAnimStartRun && distance <= 4.0f)
                steering.speed = half * kRunPace;
            else
                steering.speed =
                    half *
                    (core::AngleCos(core::AngleDistance(player.heading, targetDirection) / 2) * 0.34f + kRunPace);
            steering.mode = 0;
        }
    }
    if (target == nullptr)
        return;
    if (distance <= 4.25f &&
        ((target->flags & kFlagClosingTarget) != 0 || BallStateNow() == kBallStateKicked || ScrimFlag(2))) {
        steering.mode = 8;
        steering.speed = kRunPace;
        // The two tests overlap on purpose of order: at 2.125 yards the rusher stops, and inside
        // 1.75 an unengaged one creeps at 0.23, while an engaged one stays at 0.
        if (distance <= 2.125f)
            steering.speed = 0;
        if (distance < 1.75f && !Engaged(player))
            steering.speed = 0.23f;
    }
    const FieldPlayer* scrambler = AsPlayer(target);
    if (scrambler != nullptr && scrambler->script[0].Opcode() == kOpScramble && distance <= 5.0f &&
        (player.flags & kFlagHoldsAngle) == 0 && player.position.y > target->position.y) {
        const core::Angle side = scrambler->script[0].bytes[2] == 2 ? core::kHalfTurn : 0;
        // All three must hold: the scrambler faces roughly toward lower y, the rusher is moving
        // well off the line to him, and he is moving against the side of the scramble. Only speeds
        // above 0.8 are then cut.
        if (core::AngleDistance(target->heading, Degrees(270)) < Degrees(85) &&
            core::AngleDistance(player.movementDirection, Toward(player, *target)) > Degrees(45) &&
            core::AngleDistance(player.movementDirection, side) > Degrees(90)) {
            steering.mode = 5;
            if (steering.speed > 0.8f)
                steering.speed = kRunPace;
        }
    }
}

int32_t RushCutBack(const RushGroup& group, int32_t direction, FieldPlayer& player, FieldEntity* target,
                    RushSteering& steering, Vec2 point, float distance)
{
    const FieldPoint spot = ScrimBallSpot();
    const float py = player.position.y;
    if (py < point.y || distance > 5.5f || (target != nullptr && target->sideMarker == 1)) {
        const uint8_t role = player.playingPosition;
        const bool passDefense = role >= 10 && role <= 12 && BallStateNow() == kBallStatePass && spot.y < point.y;
        steering.mode = passDefense ? 0 : 1;
    }
    if (target == nullptr)
        return direction;
    const core::Angle toPoint = Toward(player, point.x, point.y);
    if (LaneOf(group, player) == 8)
        direction = TurnToward(direction, toPoint, 0.25f);
    const bool flaggedInPocket = (target->flags & kPlayerLeftPocketByUser) != 0;
    // Negated, this admits a rusher not yet past the ball spot whose target is flagged or still in
    // the pocket.
    if (!(py > spot.y || (!flaggedInPocket && !BallHolderInPocket(*target)))) {
        if (distance > 3.0f)
            steering.mode = 1;
        const FieldPlayer* passer = AsPlayer(target);
        // A passer counts as slow below 60 percent of the rusher's speed rating: against a 90 the
        // limit is 54.
        const bool slowPasser = passer != nullptr && passer->playingPosition == 0 &&
                                static_cast<float>(passer->RatingOf(Rating::Speed)) <
                                    0.6f * static_cast<float>(player.RatingOf(Rating::Speed));
        if (!flaggedInPocket || target->CurrentAnimId() == kAnimPocketStep || slowPasser) {
            steering.mode = 1;
            direction = TurnToward(direction, toPoint, 0.5f);
        }
        // These two tests override the mode chosen above, and a nonzero play kind variant has the
        // last word.
        if (core::AngleDistance(toPoint, player.heading) > Degrees(25))
            steering.mode = 0;
        if (CurrentPlayKindVariant() != 0)
            steering.mode = 1;
    }
    // This blend adds to the earlier ones: after one half blend it closes half of what remains,
    // three quarters in all.
    if (py < point.y && core::AngleDistance(target->movementDirection, Degrees(270)) < Degrees(55))
        direction = TurnToward(direction, toPoint, 0.5f);
    return direction;
}

// The direction is changed in place through up to four steps. The last two assign a fixed heading
// and discard whatever the earlier ones worked out.
void RushSidelineAdjust(FieldPlayer& player, RushSteering& steering, const RushGroup& group, Vec2 point, float distance,
                        int32_t reference, FieldEntity* target, int32_t& direction)
{
    const float px = player.position.x;
    const core::Angle toPoint = Toward(player, point.x, point.y);
    if (target != nullptr && point.y < player.position.y && LaneOf(group, player) != 9 &&
        core::AngleDistance(reference, Degrees(90)) < Degrees(70) && std::fabs(px) > kSidelineNear &&
        std::fabs(px) < std::fabs(point.x)) {
        const core::Angle quarter = core::AngleDistance(direction, toPoint) / 4;
        // For a rusher heading toward lower y this turns him infield. At positive x, a heading of
        // 280 with the point at 320 becomes 270.
        direction = (px > 0 ? direction - quarter : direction + quarter) & core::kAngleMask;
    }
    if (target != nullptr &&
        ((target->CurrentAnimId() == kAnimStartRun && distance < 3.0f) ||
         (target->CurrentAnimId() == kAnimSidestep && core::AngleDistance(reference, Degrees(270)) < Degrees(90))))
        direction = TurnToward(direction, toPoint, 0.5f);
    if (std::fabs(px) > kSidelineBand) {
        const bool back = (direction & core::kAngleMask) >= core::kHalfTurn;
        // Outside the band he is sent diagonally infield while keeping his up or down sense: at x
        // = 27 a heading of 300 becomes 225. The full speed set next can still be lowered by
        // RushSpeedByTurn.
        direction = px > 0 ? (back ? Degrees(225) : Degrees(135)) : (back ? Degrees(315) : Degrees(45));
        steering.speed = 1.0f;
        steering.mode = 0;
    }
    if (BallStateNow() == kBallStateKicked && distance <= 1.75f && !Engaged(player))
        direction = Degrees(90);
}

// Follows a ray from the point and returns the bearing from (x, y) to where it ends. RushLead
// passes the aim point for both, so there the result differs from the input only through the
// clamping.
int32_t RushCutoffAngle(int32_t direction, Vec2 point, float x, float y, FieldEntity& target, uint8_t holderMode)
{
    if (CurrentBallHolder() == nullptr || holderMode == 2)
        return direction;
    (void)target;
    const float cx = core::AngleCos(direction);
    const float sy = core::AngleSin(direction);
    // The target's path from the point: the first of the sideline band and the goal line that it meets.
    float along = std::numeric_limits<float>::max();
    // The threshold avoids dividing by almost zero when the path runs parallel to the sideline. A
    // negative t means the line lies behind the path and is ignored.
    if (std::fabs(cx) > 1e-6f) {
        const float band = cx > 0 ? kSidelineBand : -kSidelineBand;
        const float t = (band - point.x) / cx;
        if (t >= 0)
            along = std::min(along, t);
    }
    if (sy > 1e-6f) {
        const float t = (kRushGoalLineY - point.y) / sy;
        if (t >= 0)
            along = std::min(along, t);
    }
    // Neither line is met, as when the path runs straight toward lower y, so the heading stands.
    if (along == std::numeric_limits<float>::max())
        return direction;
    // From (10, 20) at 45 degrees the band comes first, after about 23.6 yards. The x of 26.67 is
    // clamped to 26.17, y is 36.67, and the bearing becomes about 46 degrees.
    const float ix = std::clamp(point.x + cx * along, -kSidelineClamp, kSidelineClamp);
    const float iy = std::min(point.y + sy * along, kRushGoalLineY);
    return core::AngleAtan2(iy - y, ix - x) & core::kAngleMask;
}

}  // namespace match
