// The zone defender's geometry against a receiver and a ball in the air: the edge of his zone, the depth a faster
// receiver earns, the reference points of his reaction to the ball, and a deep defender's cushion point.
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/engine/coverage/coverage_matchups.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Turns positions, headings, speed ratings and ball data into target points, directions and a pace
// factor for a zone defender. Each function works from the players it is handed and answers
// through reference or pointer outputs. The two ball reaction functions measure first from the
// defender and then around the landing spot. DeepCushionPoint also writes the defender's deepZone
// work, so it has an effect beyond its output point.
constexpr core::Angle kFortyFiveDegrees = core::kFullTurn / 8;
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kRunPace = 0.46f;
constexpr uint8_t kOpRoute = 19;
constexpr uint8_t kOpRouteBreak = 20;
constexpr uint8_t kOpRouteCut = 23;

constexpr core::Angle Degrees(int32_t degrees)
{
    return degrees * (core::kFullTurn / 360);
}

bool Fast(const FieldEntity& person)
{
    return person.speed * kSpeedFraction >= 0.8f;
}

/// The receiver's man defender stands within reach of him.
bool ManDefenderWithin(const FieldPlayer& receiver, float reach)
{
    const FieldPlayer* man = NearestDefenderAssignedTo(receiver);
    return man != nullptr &&
           std::hypot(man->position.x - receiver.position.x, man->position.y - receiver.position.y) <= reach;
}

core::Angle DirectionOf(float x, float y)
{
    // The mask folds the result into a single turn, so a negative arctangent becomes its positive
    // equivalent.
    return core::AngleAtan2(y, x) & core::kAngleMask;
}

}  // namespace

void ZoneEdgeX(FieldPlayer& defender, FieldPlayer& receiver, Vec2 point, float& x, float halfWidth)
{
    // Within the half width, a receiver running mostly sideways decides the edge. With point.x 10,
    // halfWidth 4 and the defender at 8, a run towards +x gives 14; without a sideways run the
    // defender's own side gives 6.
    if (std::fabs(defender.position.x - point.x) <= halfWidth) {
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
    // Both ratings are scaled to 0-99 and truncated before the subtraction: 255 against 204 gives
    // 99 - 79 = 20, hence 4.0 extra depth, while 200 against 199 gives 77 - 77 and no extra. A
    // slower or equal receiver leaves it at 0.
    if (theirs > own)
        extraDepth = static_cast<float>(theirs * 99 / 255 - own * 99 / 255) * 0.2f;
    const float y = point != nullptr ? point->y : defender.position.y;
    // The answer concerns depth alone and does not depend on the speed comparison above; a null
    // point means the defender's own y is used.
    return std::fabs(y - receiver.position.y) <= 3.0f;
}

// Overwrites every field of the geometry. Vectors run from the defender, except the last direction
// and distance, which run from the receiver to the landing spot.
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
    // The anchor leans a third of the way towards the defender, at most 2: an offset of 3 shifts
    // it by 1, an offset of 9 by 2.
    const float shift = std::clamp((defender.position.x - aim.x) / 3.0f, -2.0f, 2.0f);
    anchor = {aim.x + shift, aim.y};
    // With the landing at y 30, a receiver at 24 gives 28, raised to 29, and one at 35 gives 39,
    // cut to 32. Without a receiver the anchor keeps the landing depth.
    if (receiver != nullptr)
        anchor.y = std::clamp(receiver->position.y + 4.0f, aim.y - 1.0f, aim.y + 2.0f);
}

void DeepCushionPoint(FieldPlayer& receiver, FieldPlayer& defender, Vec2* out)
{
    DeepZoneWork& work = defender.work.deepZone;
    const float rx = receiver.position.x;
    // Starts one unit to the defender's side of the receiver, and 4 deeper in y when a man
    // defender is within 5 of him, otherwise 1 short.
    Vec2 p{rx <= defender.position.x ? rx + 1.0f : rx - 1.0f,
           ManDefenderWithin(receiver, 5.0f) ? receiver.position.y + 4.0f : receiver.position.y - 1.0f};
    const Vec2 v{p.x - defender.position.x, p.y - defender.position.y};
    const float length = std::hypot(v.x, v.y);
    const core::Angle a = core::AngleAtan2(v.y, v.x) & core::kAngleMask;
    const core::Angle heading = receiver.heading & core::kAngleMask;
    // The pace is set even when out is null. It drops to 0.6 when the receiver's heading nearly
    // opposes the defender's path; under 1.5 away, the pace is matched to the receiver instead.
    if (length >= 1.5f)
        work.zoneSpeed = core::AngleDistance(heading, a) <= Degrees(145) ? 1.0f : 0.6f;
    else
        work.zoneSpeed = SpeedMatchFactor(defender, receiver);
    const core::Angle off = core::AngleDistance(a, heading);
    if (off >= Degrees(90) && length > 8.0f) {
        const bool plusX = defender.position.x > 0;
        const bool racingSideline =
            std::fabs(defender.position.x) > 21.666666f && Fast(defender) &&
            core::AngleDistance(defender.movementDirection, plusX ? 0 : core::kHalfTurn) <= Degrees(25);
        if (!racingSideline) {
            // Aims 5 ahead of the receiver along his heading, then keeps x at least 1 on the
            // defender's side of him: with rx 5, a lead x of 10 and the defender at 2, the result
            // is 4.
            Vec2 q{rx + 5.0f * core::AngleCos(heading), receiver.position.y + 5.0f * core::AngleSin(heading)};
            if (defender.position.x <= rx)
                q.x = std::min(q.x, rx) - 1.0f;
            else
                q.x = std::max(q.x, rx) + 1.0f;
            // Keeps the target from falling below the defender's own y.
            q.y = std::max(q.y, defender.position.y);
            const core::Angle toQ =
                core::AngleAtan2(q.y - defender.position.y, q.x - defender.position.x) & core::kAngleMask;
            // If even the lead point lies against the receiver's heading, the defender holds his
            // spot with zero pace.
            if (core::AngleDistance(toQ, heading) > Degrees(90)) {
                q = {defender.position.x, defender.position.y};
                work.zoneSpeed = 0;
            }
            p = q;
        }
    } else if (off > Degrees(10)) {
        const uint8_t op = receiver.script[0].Opcode();
        if (op == kOpRoute || op == kOpRouteCut || (op == kOpRouteBreak && receiver.speed * kSpeedFraction >= 0.46f)) {
            // Turns from the receiver's heading towards the target by the gap between both
            // players' headings, held to 10-30 degrees. With heading 90, target direction 130 and
            // defender heading 75, the step goes at 105 degrees, at most 5 long.
            const core::Angle t = std::clamp(core::AngleDistance(heading, defender.heading), Degrees(10), Degrees(30));
            const core::Angle step = ((a - heading) & core::kAngleMask) <= core::kHalfTurn ? heading + t : heading - t;
            const float stepLength = std::min(length, 5.0f);
            p = {defender.position.x + stepLength * core::AngleCos(step),
                 defender.position.y + stepLength * core::AngleSin(step)};
        }
    }
    if (out != nullptr)
        *out = p;
}

}  // namespace match
