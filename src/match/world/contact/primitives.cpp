// The geometric tests of collision primitives: closest points of segments, and the overlaps of cylinders, spheres
// and capsules against planes.
#include "match/world/match_services.h"

#include "match/world/contact/collision.h"

#include <algorithm>
#include <cmath>

namespace match {

using core::Vec3T;

namespace {

using core::Vec3Add;
using core::Vec3Dot;
using core::Vec3Scale;
using core::Vec3Sub;

/// Below this the segments count as parallel, or a segment as a point.
constexpr float kParallelEpsilon = 1.1920929e-7f;

float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

/// The open contact list: the array it fills and how much of it is filled.
struct ContactListState {
    // The span only points at the caller's array, which has to live from ContactListBegin until
    // ContactListEnd.
    std::span<CldContact> array;
    size_t count = 0;
};
ContactListState contactList;

}  // namespace

// Returns the squared distance, with s and t as the places of the nearest points along each
// segment, 0 to 1. For (0,0,0)-(4,0,0) against (1,3,0)-(1,1,0), s is 16 / 64 = 0.25 and t comes
// out as 6 / 4 = 1.5; t is cut to 1, s stays 0.25, and the result is 1 with the midpoint (1, 0.5,
// 0).
float SegmentsClosest(Vec3T a1, Vec3T b1, Vec3T a2, Vec3T b2, Vec3T& midpoint)
{
    const Vec3T d1 = Vec3Sub(b1, a1);
    const Vec3T d2 = Vec3Sub(b2, a2);
    const Vec3T r = Vec3Sub(a1, a2);
    const float a = Vec3Dot(d1, d1);
    const float e = Vec3Dot(d2, d2);
    const float f = Vec3Dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kParallelEpsilon && e <= kParallelEpsilon) {
        s = 0;
        t = 0;
    } else if (a <= kParallelEpsilon) {
        t = Clamp01(f / e);
    } else {
        const float c = Vec3Dot(d1, r);
        if (e <= kParallelEpsilon) {
            s = Clamp01(-c / a);
        } else {
            const float b = Vec3Dot(d1, d2);
            // Zero when the segments are parallel. The test below scales the epsilon by a * e, so
            // it depends on the angle between the segments and not on their lengths.
            const float denominator = a * e - b * b;
            // Parallel segments take the first one's start and the nearest point of the other.
            s = denominator > kParallelEpsilon * a * e ? Clamp01((b * f - c * e) / denominator) : 0;
            t = (b * s + f) / e;
            // A t outside the segment is moved to the nearer end, and s has to be worked out again
            // for that end, or the pair would no longer be the closest.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const Vec3T p1 = Vec3Add(a1, Vec3Scale(d1, s));
    const Vec3T p2 = Vec3Add(a2, Vec3Scale(d2, t));
    midpoint = Vec3Scale(Vec3Add(p1, p2), 0.5f);
    return core::Vec3DistanceSq(p1, p2);
}

bool CylindersOverlap(float aBottom, float aTop, core::Vec2T aCentre, float aRadius, float bBottom, float bTop,
                      core::Vec2T bCentre, float bRadius)
{
    if (aTop < bBottom || aBottom > bTop)
        return false;
    const float reach = aRadius + bRadius;
    return core::Vec2DistanceSq(aCentre, bCentre) <= reach * reach;
}

bool SpheresOverlap(Vec3T a, float ra, Vec3T b, float rb)
{
    return core::Vec3DistanceSq(a, b) <= (ra + rb) * (ra + rb);
}

// Testing the two ends is enough, since the distance to a plane changes evenly along the axis.
// planeNormal has to have unit length to compare with the radius, and a capsule behind the plane
// also counts as near.
bool CapsuleNearPlane(Vec3T planePoint, Vec3T planeNormal, const Capsule& capsule)
{
    return Vec3Dot(Vec3Sub(capsule.a, planePoint), planeNormal) < capsule.radius ||
           Vec3Dot(Vec3Sub(capsule.b, planePoint), planeNormal) < capsule.radius;
}

void CapsuleFromPoints(CapsuleAxis& capsule, Vec3T p, Vec3T q)
{
    const Vec3T d = Vec3Sub(q, p);
    const float length = std::sqrt(Vec3Dot(d, d));
    capsule.axis = length > kParallelEpsilon ? Vec3Scale(d, 1.0f / length) : Vec3T{};
    capsule.centre = Vec3Scale(Vec3Add(p, q), 0.5f);
}

void ContactListBegin(std::span<CldContact> array)
{
    contactList = {array, 0};
}

std::span<const CldContact> ContactList()
{
    return contactList.array.first(contactList.count);
}

size_t ContactListEnd()
{
    const size_t count = contactList.count;
    contactList = {};
    return count;
}

bool CapsulesContact(const Capsule& c1, const Capsule& c2, uint16_t pairCode)
{
    const float reach = c1.radius + c2.radius;
    if (reach * reach <= 0)
        return false;
    Vec3T midpoint;
    if (SegmentsClosest(c1.a, c1.b, c2.a, c2.b, midpoint) >= reach * reach)
        return false;
    // A full or closed list drops the record, but the contact is still reported.
    if (contactList.count < contactList.array.size()) {
        constexpr uint16_t kByte = 0xFF;
        // The pair code is split into its low and high byte: 0x0A05 is stored as 5 and 10.
        contactList.array[contactList.count++] = {midpoint, static_cast<uint8_t>(pairCode & kByte),
                                                  static_cast<uint8_t>(pairCode >> 8)};
    }
    return true;
}

int32_t YardsBand(float yards)
{
    if (yards >= 8)
        return 2;
    if (yards >= 2)
        return 1;
    if (yards <= -2)
        return 3;
    return 0;
}

}  // namespace match
