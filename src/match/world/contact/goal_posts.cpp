/*
 * Gives the static goal structures their shape in the collision world and answers a ball that
 * meets one. Registration puts a refresh and a ball handler into the collision tables for each of
 * the two kinds; a refresh then writes an object's capsules into its current bank, with the
 * object's value choosing the end of the field. The handlers ignore the contacts they are given
 * and work from the ball's own position and the constants that also shape the capsules, so a
 * changed dimension reaches both. No state is kept here between calls.
 */
#include "match/world/contact/goal_posts.h"

#include "match/flow/phases/play_end.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

using core::Vec3Add;
using core::Vec3Dot;
using core::Vec3Scale;
using core::Vec3Sub;

/// The support stands a little behind the end line; the uprights stand in the plane where kicks are judged.
constexpr float kSupportBehind = 1.9f;
// Half the height plus a margin: 15 / 2 + 0.5 = 8.
constexpr float kPostExtent = kUprightTop / 2 + 0.5f;

struct Shape {
    Vec3T a;
    Vec3T b;
    float radius;
};

// The order matters: GoalPostShapes reads the uprights' plane from entry 1, the crossbar, because
// entry 0, the support, stands farther back. Any post number but 0 gives the -y end.
std::array<Shape, kGoalPostShapes> ShapesOf(uint32_t post)
{
    const float side = post == 0 ? 1.0f : -1.0f;
    const float plane = side * kGoalPostPlaneY;
    const float support = side * (kGoalPostPlaneY + kSupportBehind);
    return {{
        {{0, support, 0}, {0, support, kCrossbarHeight}, kSupportRadius},
        {{-kUprightHalfWidth, plane, kCrossbarHeight}, {kUprightHalfWidth, plane, kCrossbarHeight}, kGoalPostRadius},
        {{-kUprightHalfWidth, plane, kCrossbarHeight}, {-kUprightHalfWidth, plane, kUprightTop}, kGoalPostRadius},
        {{kUprightHalfWidth, plane, kCrossbarHeight}, {kUprightHalfWidth, plane, kUprightTop}, kGoalPostRadius},
    }};
}

Vec3T ClosestOnSegment(Vec3T a, Vec3T b, Vec3T point)
{
    const Vec3T axis = Vec3Sub(b, a);
    const float lengthSq = Vec3Dot(axis, axis);
    // The clamp keeps the point between the ends, and a segment of no length yields its first end
    // instead of a division by zero.
    const float t = lengthSq > 0 ? std::clamp(Vec3Dot(Vec3Sub(point, a), axis) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return Vec3Add(a, Vec3Scale(axis, t));
}

constexpr float kNetBarStep = (kNetTop - kCrossbarHeight) / kGoalNetShapes;
/// Half the net's thickness: the radius of its bars, which close the gaps between them.
constexpr float kNetHalfThickness = kNetBarStep / 2;

float NetPlaneY(uint32_t net)
{
    // The distance is added before the sign, so either net hangs on the far side of its posts from
    // the field, 0.1 beyond the support's axis (2.0 against 1.9).
    return (net == 0 ? 1.0f : -1.0f) * (kGoalPostPlaneY + kNetBehind);
}

/// The net as six bars across, stacked from the crossbar to its top, each thick enough to close the gap to the next.
std::array<Shape, kGoalNetShapes> NetShapesOf(uint32_t net)
{
    const float y = NetPlaneY(net);
    std::array<Shape, kGoalNetShapes> shapes{};
    for (uint8_t i = 0; i < kGoalNetShapes; ++i) {
        // The half step centres each bar in its own band, so the lowest bar's underside lies at
        // the crossbar's height and the highest bar's top at kNetTop.
        const float z = kCrossbarHeight + kNetBarStep * (static_cast<float>(i) + 0.5f);
        shapes[i] = {{-kNetHalfWidth, y, z}, {kNetHalfWidth, y, z}, kNetHalfThickness};
    }
    return shapes;
}

// Writes as many primitives as there are shapes without a bounds check, so the caller must first
// compare primCount. The bounding sphere sits at the segment's middle and reaches half its length
// plus the radius, which takes in the round ends.
void PlaceShapes(CldPrimitive* current, std::span<const Shape> shapes)
{
    for (size_t i = 0; i < shapes.size(); ++i) {
        CldPrimitive& prim = current[i];
        prim.endA = shapes[i].a;
        prim.endB = shapes[i].b;
        prim.radius = shapes[i].radius;
        prim.boundCentre = Vec3Scale(Vec3Add(shapes[i].a, shapes[i].b), 0.5f);
        prim.boundRadius =
            std::sqrt(Vec3Dot(Vec3Sub(shapes[i].b, shapes[i].a), Vec3Sub(shapes[i].b, shapes[i].a))) / 2 +
            shapes[i].radius;
    }
}

/// The ball of a pair of a ball and a static object, or null.
BallRecord* BallOfPair(const CldObject& a, const CldObject& b)
{
    const CldObject& ballObject = a.kind == static_cast<uint8_t>(CldKind::Ball) ? a : b;
    // The range is checked before the value is narrowed to a byte; otherwise 256 would pass as
    // ball 0.
    if (!BallsExist() || ballObject.value >= kBallCount)
        return nullptr;
    return &BallAt(static_cast<uint8_t>(ballObject.value));
}

}  // namespace

// Must run after CldReset, which empties the tables these entries go into.
void GoalPostsRegister()
{
    CldKindSet(static_cast<uint8_t>(CldKind::GoalPost), kGoalPostShapes, GoalPostShapes);
    CldPairSet(static_cast<uint8_t>(CldKind::Ball), static_cast<uint8_t>(CldKind::GoalPost), BallHitsGoalPost);
    CldKindSet(static_cast<uint8_t>(CldKind::GoalNet), kGoalNetShapes, GoalNetShapes);
    CldPairSet(static_cast<uint8_t>(CldKind::Ball), static_cast<uint8_t>(CldKind::GoalNet), BallHitsGoalNet);
}

void GoalNetShapes(CldWorld world, CldObject& object)
{
    CldPrimitive* current = CldCurrentPrims(world, object);
    if (current == nullptr || object.primCount < kGoalNetShapes)
        return;
    const std::array<Shape, kGoalNetShapes> shapes = NetShapesOf(object.value);
    object.centre = {0, shapes[0].a.y, (kCrossbarHeight + kNetTop) / 2};
    object.bottomZ = kCrossbarHeight;
    object.topZ = kNetTop;
    // One number serves as both vertical half extent and horizontal radius, so the half width and
    // half height are summed to cover either.
    object.extent = kNetHalfWidth + (kNetTop - kCrossbarHeight) / 2;
    object.flags |= kCldInitialised;
    PlaceShapes(current, shapes);
}

void BallHitsGoalNet(CldWorld, CldObject& a, CldWorld, CldObject& b, std::span<const CldContact>)
{
    // The pair may come in either order, so the net is found by its kind.
    const CldObject& net = a.kind == static_cast<uint8_t>(CldKind::GoalNet) ? a : b;
    BallRecord* ball = BallOfPair(a, b);
    if (ball == nullptr)
        return;
    // The bars only give the net its reach in the collision set; the ball meets it as a hanging sheet, which takes
    // its pace across the plane and leaves its fall alone. Met on a bar's round face, it would be held up there
    // against its weight, out of every official's reach.
    const float netY = NetPlaneY(net.value);
    const float reach = kNetHalfThickness + kBallRadius;
    const Vec3T& at = ball->position;
    if (std::fabs(at.x) > kNetHalfWidth + kBallRadius || at.z < kCrossbarHeight - kBallRadius ||
        at.z > kNetTop + kBallRadius || std::fabs(at.y - netY) >= reach)
        return;
    // The side comes from the previous position, so a ball already past the plane is put back
    // where it came from. For net 0, a ball from the field has side -1; its y velocity of 20 gives
    // -20, below 0, and is stopped, while one moving away keeps its pace.
    const float side = ball->prevPosition.y < netY ? -1.0f : 1.0f;
    ball->position.y = netY + side * reach;
    ball->velocity.x *= kNetRestitution;
    if (ball->velocity.y * side < 0)
        ball->velocity.y = 0;
}

void GoalPostShapes(CldWorld world, CldObject& object)
{
    CldPrimitive* current = CldCurrentPrims(world, object);
    if (current == nullptr || object.primCount < kGoalPostShapes)
        return;
    const std::array<Shape, kGoalPostShapes> shapes = ShapesOf(object.value);
    const float planeY = shapes[1].a.y;
    object.centre = {0, planeY, kUprightTop / 2};
    object.bottomZ = 0;
    object.topZ = kUprightTop;
    object.extent = kPostExtent;
    object.flags |= kCldInitialised;
    for (uint8_t i = 0; i < kGoalPostShapes; ++i) {
        CldPrimitive& prim = current[i];
        prim.endA = shapes[i].a;
        prim.endB = shapes[i].b;
        prim.radius = shapes[i].radius;
        prim.boundCentre = Vec3Scale(Vec3Add(shapes[i].a, shapes[i].b), 0.5f);
        prim.boundRadius =
            std::sqrt(Vec3Dot(Vec3Sub(shapes[i].b, shapes[i].a), Vec3Sub(shapes[i].b, shapes[i].a))) / 2 +
            shapes[i].radius;
    }
}

void BallHitsGoalPost(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b, std::span<const CldContact>)
{
    static_cast<void>(worldA);
    static_cast<void>(worldB);
    const bool ballFirst = a.kind == static_cast<uint8_t>(CldKind::Ball);
    const CldObject& ballObject = ballFirst ? a : b;
    const CldObject& post = ballFirst ? b : a;
    if (!BallsExist() || ballObject.value >= kBallCount)
        return;
    BallRecord& ball = BallAt(static_cast<uint8_t>(ballObject.value));
    float best = 1e9f;
    Vec3T surface{};
    bool touched = false;
    for (const Shape& shape : ShapesOf(post.value)) {
        const Vec3T axisPoint = ClosestOnSegment(shape.a, shape.b, ball.position);
        const Vec3T out = Vec3Sub(ball.position, axisPoint);
        const float distance = std::sqrt(Vec3Dot(out, out));
        // Distances are to the axes, and a tie keeps the earlier shape, as where the crossbar and
        // an upright share an end.
        if (distance >= shape.radius + kBallRadius || distance >= best)
            continue;
        best = distance;
        touched = true;
        // Moves from the axis out to the shape's surface: at distance 0.03 from an upright of
        // radius 0.06 the offset is doubled. A ball centred on the axis has no direction, so the
        // axis point itself serves.
        surface = distance > 0 ? Vec3Add(axisPoint, Vec3Scale(out, shape.radius / distance)) : axisPoint;
    }
    // Bounces once, after the loop, so a ball touching two shapes in a corner is not deflected
    // twice.
    if (touched)
        BallSurfaceContact(ball, surface, {0, 0, 0}, kGoalPostRestitution, true, nullptr);
}

}  // namespace match
