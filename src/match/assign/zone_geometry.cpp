// The zone defender's geometry against a receiver and a ball in the air: the edge of his zone, the depth a faster
// receiver earns, and the reference points of his reaction to the ball.
#include "match/assign/zone_coverage.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr core::Angle kFortyFiveDegrees = core::kFullTurn / 8;
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kRunPace = 0.46f;

core::Angle DirectionOf(float x, float y)
{
    return core::AngleAtan2(y, x) & core::kAngleMask;
}

}  // namespace

// Within the half width, a receiver running along x picks the edge he is heading for; otherwise
// the defender's own side decides. With the point at 0, a half width of 5 and the defender at -2,
// a receiver running in direction 0 gives 5 and a standing one gives -5.
void ZoneEdgeX(FieldPlayer& defender, FieldPlayer& receiver, Vec2 point, float& x, float halfWidth)
{
    if (std::fabs(defender.position.x - point.x) <= halfWidth) {
        // The scaled comparison is met from a raw speed of about 0.0815.
        const bool running = receiver.speed * kSpeedFraction >= kRunPace;
        if (running && core::AngleDistance(receiver.movementDirection, 0) <= kFortyFiveDegrees) {
            x = point.x + halfWidth;
            return;
        }
        if (running && core::AngleDistance(receiver.movementDirection, core::kHalfTurn) <= kFortyFiveDegrees) {
            x = point.x - halfWidth;
            return;
        }
    }
    x = defender.position.x <= point.x ? point.x - halfWidth : point.x + halfWidth;
}

bool ReceiverSpeedEdge(const Vec2* point, float& extraDepth, FieldPlayer& receiver, FieldPlayer& defender)
{
    extraDepth = 0;
    const int32_t theirs = receiver.RatingOf(Rating::Speed);
    const int32_t own = defender.RatingOf(Rating::Speed);
    if (theirs > own)
        extraDepth = static_cast<float>(theirs * 99 / 255 - own * 99 / 255) * 0.2f;
    const float y = point != nullptr ? point->y : defender.position.y;
    // The result tells only whether the receiver is within 3 in y of the reference, independently
    // of the depth earned.
    return std::fabs(y - receiver.position.y) <= 3.0f;
}

// The aim, receiver and landing vectors start at the defender; only the last direction and
// distance start at the receiver.
void BallReactionTarget(FieldPlayer& defender, BallGeometry& geometry, FieldPlayer& receiver, const BallInfo& ball)
{
    const float dx = defender.position.x;
    const float dy = defender.position.y;
    geometry.toAim = {ball.aim.x - dx, ball.aim.y - dy};
    geometry.aimDirection = DirectionOf(geometry.toAim.x, geometry.toAim.y);
    geometry.toReceiver = {receiver.position.x - dx, receiver.position.y - dy};
    geometry.receiverDirection = DirectionOf(geometry.toReceiver.x, geometry.toReceiver.y);
    geometry.receiverDistance = std::hypot(geometry.toReceiver.x, geometry.toReceiver.y);
    geometry.toLanding = {ball.landing.x - dx, ball.landing.y - dy};
    geometry.landingDirection = DirectionOf(geometry.toLanding.x, geometry.toLanding.y);
    geometry.landingDistance = std::hypot(geometry.toLanding.x, geometry.toLanding.y);
    const float rx = ball.landing.x - receiver.position.x;
    const float ry = ball.landing.y - receiver.position.y;
    geometry.receiverLandingDirection = DirectionOf(rx, ry);
    geometry.receiverLandingDistance = std::hypot(rx, ry);
}

void BallReactionPlayReceiver(Vec2& aim, const BallInfo& ball, Vec2& anchor, FieldPlayer* receiver,
                              FieldPlayer& defender)
{
    aim = ball.landing;
    // The anchor leans a third of the x gap towards the defender, at most 2: a gap of 3 shifts it
    // by 1, a gap of 9 by 2.
    const float shift = std::clamp((defender.position.x - aim.x) / 3.0f, -2.0f, 2.0f);
    anchor = {aim.x + shift, aim.y};
    // The anchor sits 4 beyond the receiver in y but stays near the landing point. For a landing
    // at 20, a receiver at 10 gives 19, one at 17 gives 21 and one at 30 gives 22. Without a
    // receiver it keeps the landing's y.
    if (receiver != nullptr)
        anchor.y = std::clamp(receiver->position.y + 4.0f, aim.y - 1.0f, aim.y + 2.0f);
}

}  // namespace match
