// The ball against the people and surfaces it meets: the ball's capsule, the sweep that finds where along its last
// move it first touched a body part, the contact normal bent toward the ground by the part that hit it, and the
// deflection that follows when no rule takes the contact.
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/players/helmet.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/contact/collision.h"
#include "match/world/match_services.h"
#include "match/world/people/motion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

using core::Vec3Add;
using core::Vec3Length;
using core::Vec3Normalize;
using core::Vec3Scale;
using core::Vec3Sub;

constexpr float kBallExtent = 0.8333333f;
constexpr float kBallBoundRadius = 0.16666667f;
/// Half the length of the capsule's segment: with the ball's radius it reaches a sixth of a yard along the axis.
constexpr float kCapsuleHalfSegment = 0.056142404f;
constexpr int32_t kSweepHalvings = 4;
/// A move longer than this in one frame is a placing of the ball, not a flight.
constexpr float kMostSwept = 2.0f;
constexpr float kNoContact = 10000.0f;
constexpr float kMaxRelativeSpeed = 0.2f;
constexpr float kMinRandomisedSpeed = 0.04f;
constexpr float kMaxHorizontalSpeed = 0.17f;
constexpr float kMaxDownSpeed = -0.2f;
constexpr float kMaxUpSpeed = 0.05f;
constexpr uint32_t kNoBallTouchFlag = 1u << 4;
/// The line of scrimmage as the hands near it see it: from 5 yards behind the spot to 2 beyond, 10 to either side.
constexpr float kLineBehind = 5.0f;
constexpr float kLineAhead = 2.0f;
constexpr float kLineWide = 10.0f;

/// Whether the point lies within the capsule of the part, grown by the ball's radius.
bool InsidePart(Vec3T point, const CldPrimitive& part)
{
    const Vec3T axis = Vec3Sub(part.endB, part.endA);
    const float lengthSq = core::Vec3Dot(axis, axis);
    const float t =
        lengthSq > 0 ? std::clamp(core::Vec3Dot(Vec3Sub(point, part.endA), axis) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const Vec3T nearest = Vec3Add(part.endA, Vec3Scale(axis, t));
    return Vec3Length(Vec3Sub(point, nearest)) < part.radius + kBallBoundRadius;
}

/// How far a contact with each kind of body part bends the normal toward the ground.
float BendWeight(uint8_t part)
{
    if (part > 10)
        return 0.5f;
    switch (part) {
    case 0:
        return 0.2f;
    case 1:
    case 3:
    case 5:
    case 7:
        return 0.25f;
    case 6:
    case 8:
        return 0.35f;
    default:
        return 0.5f;
    }
}

bool IsHand(uint8_t part)
{
    return part == 2 || part == 4 || part == 9 || part == 10;
}

bool NearLineOfScrimmage(Vec3T ball)
{
    const FieldPoint spot = ScrimBallSpot();
    return ball.y >= spot.y - kLineBehind && ball.y <= spot.y + kLineAhead &&
           std::abs(ball.x) <= std::abs(spot.x) + kLineWide;
}

/// A hand swatting at a ball near the line: the blocking animations and the rushers' batting styles knock it up or
/// down at random.
bool SwatsAtTheLine(const FieldEntity& person)
{
    const uint16_t anim = person.CurrentAnimId();
    const uint8_t style = MotionStyleOf(person);
    return (anim >= 66 && anim <= 68) || style == 11 || style == 12 || style == 42;
}

Vec3T ContactNormal(const BallRecord& ball, const FieldEntity& person, const CldPrimitive& previous, uint8_t part)
{
    const core::SegmentPoint closest = core::ClosestPointOnSegment(previous.endA, previous.endB, ball.position);
    const Vec3T normal = Vec3Normalize(Vec3Sub(ball.position, closest.closest));
    Vec3T target = {0, 0, -1};
    float weight = BendWeight(part);
    if (IsHand(part) && normal.z > 0 && NearLineOfScrimmage(ball.position)) {
        if (SwatsAtTheLine(person)) {
            target = {0, 0, 2 * core::RandomUnit(core::RandomStream::Game) - 1};
            weight = 0.25f;
        } else {
            // Neither a block nor a batting style: the ball rolls off the hand along the part's capsule.
            weight = std::clamp(closest.t, 0.0f, 1.0f);
        }
    }
    return Vec3Normalize(Vec3Add(normal, Vec3Scale(Vec3Sub(target, normal), weight)));
}

struct SweepResult {
    Vec3T point;
    bool touched = false;
    float distance = 0;
};

bool CapsulesTouch(Vec3T a1, Vec3T b1, float r1, const CldPrimitive& part)
{
    Vec3T midpoint;
    const float reach = r1 + part.radius;
    return SegmentsClosest(a1, b1, part.endA, part.endB, midpoint) < reach * reach;
}

/// The ends of the ball's own capsule about its long axis where it stands.
std::array<Vec3T, 2> BallCapsuleEnds(const BallRecord& ball)
{
    Vec3T axis{};
    core::QuatRotateAdd(axis, {0, 0, kCapsuleHalfSegment}, ball.orientation);
    return {Vec3Add(ball.position, axis), Vec3Sub(ball.position, axis)};
}

/// Puts the ball's capsule back along its last move and halves the step four times toward the first touch. The
/// capsule is the ball's own where it stands, also when the collision test took the pass's path.
SweepResult BallSweep(const CldPrimitive& ballPrim, const CldPrimitive& part, const BallRecord& ball)
{
    Vec3T step = Vec3Sub(ball.position, ball.prevPosition);
    const std::array<Vec3T, 2> ends = BallCapsuleEnds(ball);
    Vec3T a = Vec3Sub(ends[0], step);
    Vec3T b = Vec3Sub(ends[1], step);
    Vec3T point = ball.prevPosition;
    SweepResult result;
    bool touching = CapsulesTouch(a, b, ballPrim.radius, part);
    result.touched = touching;
    result.point = point;
    for (int32_t i = 0; i < kSweepHalvings; ++i) {
        step = Vec3Scale(step, 0.5f);
        const float sign = touching ? -1.0f : 1.0f;
        a = Vec3Add(a, Vec3Scale(step, sign));
        b = Vec3Add(b, Vec3Scale(step, sign));
        point = Vec3Add(point, Vec3Scale(step, sign));
        touching = CapsulesTouch(a, b, ballPrim.radius, part);
        if (!touching)
            result.point = point;
    }
    result.distance = Vec3Length(Vec3Sub(result.point, ball.prevPosition));
    return result;
}

void Deflect(BallRecord& ball, Vec3T normal, Vec3T surfaceMotion, float restitution, bool randomise)
{
    BallMarkContactPose(ball);
    BallDeflect(normal, surfaceMotion, ball, restitution, randomise);
}

}  // namespace

void BallCapsuleRefresh(CldWorld world, CldObject& object)
{
    if (!BallsExist() || object.value >= kBallCount)
        return;
    const BallRecord& ball = BallAt(static_cast<uint8_t>(object.value));
    CldPrimitive* current = CldCurrentPrims(world, object);
    if (current == nullptr)
        return;
    if ((object.flags & kCldInitialised) == 0) {
        object.extent = kBallExtent;
        object.flags |= kCldInitialised;
        for (CldPrimitive* prim : {current, CldPreviousPrims(world, object)}) {
            prim->boundRadius = kBallBoundRadius;
            prim->radius = kBallRadius;
        }
    }
    const Vec3T moved = Vec3Sub(ball.position, ball.prevPosition);
    const float movedLength = Vec3Length(moved);
    // Only the pass in play on its way: a caught pass that its catcher is still securing keeps its state in his
    // hands, where it moves with them, and a ball of an earlier play left rolling keeps the state it had.
    if (&ball == CurrentBall() && ball.state == static_cast<int32_t>(BallState::Pass) && ball.holder == kNoEntity &&
        movedLength > 2 * kCapsuleHalfSegment && movedLength < kMostSwept) {
        // A pass covers half a yard and more between two looks at the bodies, farther than a hand and the ball
        // reach across: tested where it stands, it would pass through the hands it was thrown to. Its capsule spans
        // the whole of the frame's path, and the sweep finds where along it the first touch came.
        const Vec3T middle = Vec3Add(ball.prevPosition, Vec3Scale(moved, 0.5f));
        object.extent = std::max(kBallExtent, movedLength / 2 + kBallBoundRadius);
        object.centre = middle;
        object.bottomZ = middle.z - object.extent;
        object.topZ = middle.z + object.extent;
        current->boundCentre = middle;
        current->boundRadius = movedLength / 2 + kBallBoundRadius;
        current->endA = ball.position;
        current->endB = ball.prevPosition;
        return;
    }
    object.extent = kBallExtent;
    object.centre = ball.position;
    object.bottomZ = ball.position.z - object.extent;
    object.topZ = ball.position.z + object.extent;
    current->boundCentre = ball.position;
    current->boundRadius = kBallBoundRadius;
    const std::array<Vec3T, 2> ends = BallCapsuleEnds(ball);
    current->endA = ends[0];
    current->endB = ends[1];
}

void BallPersonContact(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                       std::span<const CldContact> contacts)
{
    const bool personFirst = a.kind != static_cast<uint8_t>(CldKind::Ball);
    CldObject& personObject = personFirst ? a : b;
    CldObject& ballObject = personFirst ? b : a;
    const CldWorld personWorld = personFirst ? worldA : worldB;
    const CldWorld ballWorld = personFirst ? worldB : worldA;
    if (!BallsExist() || ballObject.value >= kBallCount)
        return;
    BallRecord& ball = BallAt(static_cast<uint8_t>(ballObject.value));
    FieldEntity* person = EntityFromHandle(personObject.value);
    if (person == nullptr || (person->flags & kNoBallTouchFlag) != 0)
        return;
    const CldPrimitive* ballPrim = CldCurrentPrims(ballWorld, ballObject);
    const CldPrimitive* parts = CldCurrentPrims(personWorld, personObject);
    if (ballPrim == nullptr || parts == nullptr)
        return;
    const auto partOf = [&](const CldContact& contact) { return personFirst ? contact.primA : contact.primB; };
    float best = kNoContact;
    size_t bestIndex = contacts.size();
    Vec3T bestPoint = ball.prevPosition;
    int32_t alreadyTouched = 0;
    for (size_t i = contacts.size(); i-- > 0;) {
        const uint8_t part = partOf(contacts[i]);
        if (part >= personObject.primCount)
            continue;
        const SweepResult sweep = BallSweep(*ballPrim, parts[part], ball);
        if (sweep.touched)
            ++alreadyTouched;
        if (sweep.distance < best) {
            best = sweep.distance;
            bestIndex = i;
            bestPoint = sweep.point;
        }
    }
    if (bestIndex == contacts.size())
        return;
    if (alreadyTouched > 1) {
        for (size_t i = contacts.size(); i-- > 0;)
            if (partOf(contacts[i]) < personObject.primCount)
                BallPersonTouch(ball, *person, personWorld, personObject, partOf(contacts[i]), &bestPoint);
        return;
    }
    BallPersonTouch(ball, *person, personWorld, personObject, partOf(contacts[bestIndex]), &bestPoint);
}

void BallPersonTouch(BallRecord& ball, FieldEntity& person, CldWorld world, const CldObject& object, uint8_t bodyPart,
                     const Vec3T* point)
{
    const CldPrimitive* now = CldCurrentPrims(world, object);
    const CldPrimitive* before = CldPreviousPrims(world, object);
    if (now == nullptr || before == nullptr || bodyPart >= object.primCount)
        return;
    const CldPrimitive& partNow = now[bodyPart];
    const CldPrimitive& partBefore = before[bodyPart];
    if (!CldApproaching(ball.position, ball.prevPosition, partNow.boundCentre, partBefore.boundCentre, nullptr,
                        nullptr))
        return;
    if (BallTouch(ball, person, bodyPart))
        return;
    // A ball that began the tick inside the part (a body that moved onto it) has no outside to be put back to:
    // put back and turned, it would hang in the air inside the body for ever. It goes on its way out.
    if (InsidePart(ball.prevPosition, partBefore))
        return;
    ball.lastToucher = person.Handle();
    const Vec3T normal = ContactNormal(ball, person, partBefore, bodyPart);
    ball.position = point != nullptr ? *point : ball.prevPosition;
    Deflect(ball, normal, Vec3Sub(partNow.boundCentre, partBefore.boundCentre), BodyPartRestitution(bodyPart), true);
}

void BallSurfaceContact(BallRecord& ball, Vec3T surfacePoint, Vec3T surfaceMotion, float restitution, bool putBack,
                        const Vec3T* point)
{
    if (!CldApproaching(ball.position, ball.prevPosition, surfacePoint, Vec3Sub(surfacePoint, surfaceMotion), nullptr,
                        nullptr))
        return;
    if (putBack)
        ball.position = point != nullptr ? *point : ball.prevPosition;
    const Vec3T from = point != nullptr ? *point : ball.position;
    const Vec3T normal = Vec3Normalize(Vec3Sub(from, surfacePoint));
    Deflect(ball, normal, surfaceMotion, restitution, putBack);
}

void BallDeflect(Vec3T normal, Vec3T surfaceVelocity, BallRecord& ball, float restitution, bool randomise)
{
    CldBody body;
    body.velocity = Vec3Sub(ball.velocity, surfaceVelocity);
    body.weight = kBallWeight;
    CldBounceSurface(body, normal, restitution);
    Vec3T w = body.newVelocity;
    if (randomise && Vec3Length(w) < kMinRandomisedSpeed) {
        Vec3T kick = CldRandomDeflection(normal, kMinRandomisedSpeed);
        if (kick.z > 0)
            kick.z = 0;
        w = Vec3Add(w, kick);
    }
    const float speed = Vec3Length(w);
    // A ball at rest against the surface has no direction to keep, and nothing to limit.
    if (speed > kMaxRelativeSpeed)
        w = Vec3Scale(w, kMaxRelativeSpeed / speed);
    Vec3T v = Vec3Add(w, surfaceVelocity);
    v.x = std::clamp(v.x, -kMaxHorizontalSpeed, kMaxHorizontalSpeed);
    v.y = std::clamp(v.y, -kMaxHorizontalSpeed, kMaxHorizontalSpeed);
    v.z = std::clamp(v.z, kMaxDownSpeed, kMaxUpSpeed);
    ball.velocity = v;
}

}  // namespace match
