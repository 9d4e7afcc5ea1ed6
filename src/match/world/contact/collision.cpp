#include "match/world/contact/collision.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/world/match_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

using core::Vec3Add;
using core::Vec3Dot;
using core::Vec3Normalize;
using core::Vec3Scale;
using core::Vec3Sub;

/// Turns a weight times a velocity change into an impulse.
constexpr float kImpulsePerVelocity = 335.40372f;
constexpr float kImpulseCap = 17833.662f;
constexpr uint8_t kNoKind = 11;
/// The low corner of a box that holds nothing, so that the first primitive added sets it.
constexpr float kEmptyBoxLow = 1e30f;
/// Yards by which two boxes must lie apart before their primitives are judged apart: far above the rounding of
/// coordinates of a field's size, far below any body part.
constexpr float kBoxMargin = 1e-3f;

/// The box around the bounding spheres of some of an object's primitives; empty while it holds none.
struct PrimBox {
    Vec3T low{kEmptyBoxLow, kEmptyBoxLow, kEmptyBoxLow};
    Vec3T high{-kEmptyBoxLow, -kEmptyBoxLow, -kEmptyBoxLow};

    void Add(const CldPrimitive& prim)
    {
        low = {std::min(low.x, prim.boundCentre.x - prim.boundRadius),
               std::min(low.y, prim.boundCentre.y - prim.boundRadius),
               std::min(low.z, prim.boundCentre.z - prim.boundRadius)};
        high = {std::max(high.x, prim.boundCentre.x + prim.boundRadius),
                std::max(high.y, prim.boundCentre.y + prim.boundRadius),
                std::max(high.z, prim.boundCentre.z + prim.boundRadius)};
    }
};

/// Whether two boxes lie apart by more than the rounding of the bounds test could bridge. A box that a NaN or an
/// infinity reached is never apart, so such a primitive is left to the exact test.
bool BoxesApart(const PrimBox& a, const PrimBox& b)
{
    return a.high.x + kBoxMargin < b.low.x || b.high.x + kBoxMargin < a.low.x || a.high.y + kBoxMargin < b.low.y ||
           b.high.y + kBoxMargin < a.low.y || a.high.z + kBoxMargin < b.low.z || b.high.z + kBoxMargin < a.low.z;
}

/// An object's primitives as the broad phase sees them: the box of those with a radius, and the box of the bare
/// ones, which can touch only a primitive with a radius; and the box of both, which is `finite` when no infinity or
/// NaN reached it.
struct PrimBounds {
    PrimBox solid;
    PrimBox bare;
    PrimBox whole;
    bool finite = false;
};

struct KindEntry {
    bool enabled = false;
    uint8_t primitiveCount = 0;
    CldRefresh refresh = nullptr;
};

/// A world's bounds as last worked out, with the primitives they were worked out from. Equal primitives, byte for
/// byte, give equal bounds, so a world whose primitives have not moved since keeps its bounds: the people's worlds
/// are collided with several others in a frame after one refresh, and the stadium's pieces never move.
struct WorldBounds {
    const CldWorldHeader* header = nullptr;
    bool known = false;
    std::vector<uint8_t> counts;  ///< each object's current primitives, none where it has no bank
    std::vector<CldPrimitive> prims;
    std::vector<PrimBounds> bounds;
};
/// Worlds whose bounds are kept: the players, the officials, the balls and the stadium, with room to spare.
constexpr size_t kKeptWorldBounds = 8;

struct CollisionState {
    std::array<KindEntry, kCldKindCount> kinds{};
    std::array<std::array<CldPairHandler, kCldKindCount>, kCldKindCount> pairs{};
    std::array<CldContact, kCldContactCapacity> contacts{};
    std::array<WorldBounds, kKeptWorldBounds> keptBounds{};
    size_t nextKept = 0;
    CldBroadPhase broadPhase = CldBroadPhase::On;
    CldBroadPhaseCounts counts;
};

/// The worlds named by number: the people's groups, which their blocks keep by number.
constexpr size_t kNamedWorlds = 8;
std::array<CldWorld, kNamedWorlds> namedWorlds{};
CollisionState state;

/// The seven kinds that the "Cld" module fills at its start. The owners of the body, post, scene and engine shapes
/// install their refreshes with CldKindSet; a kind without one keeps its primitives as they were placed.
struct KindRow {
    CldKind kind;
    uint8_t primitiveCount;
    CldRefresh refresh;
};
constexpr KindRow kKindRows[] = {
    {CldKind::Player, 11, nullptr},    {CldKind::Ball, 1, BallCapsuleRefresh}, {CldKind::Person, 11, nullptr},
    {CldKind::GoalPost, 4, nullptr},   {CldKind::StadiumPiece, 1, nullptr},    {CldKind::GoalNet, 0, nullptr},
    {CldKind::PlayEngine, 1, nullptr},
};

CldPairHandler& PairCell(uint8_t a, uint8_t b)
{
    const uint8_t low = std::min(a, b);
    const uint8_t high = std::max(a, b);
    return state.pairs[low][high];
}

bool KindValid(uint8_t kind)
{
    return kind < kCldKindCount;
}

/// Signed distance of a point from the plane through `origin` with the unit `normal`.
float PlaneDistance(Vec3T point, Vec3T origin, Vec3T normal)
{
    return Vec3Dot(Vec3Sub(point, origin), normal);
}

bool ReachesPlane(const CldPrimitive& prim, Vec3T origin, Vec3T normal)
{
    return PlaneDistance(prim.endA, origin, normal) < prim.radius ||
           PlaneDistance(prim.endB, origin, normal) < prim.radius;
}

bool BoundsMeet(const CldPrimitive& a, const CldPrimitive& b)
{
    const float reach = a.boundRadius + b.boundRadius;
    return core::Vec3DistanceSq(a.boundCentre, b.boundCentre) <= reach * reach;
}

/// The pair code of two primitives' numbers: the first in the low byte.
uint16_t PairCode(uint8_t i, uint8_t j)
{
    return static_cast<uint16_t>(i | (j << 8));
}

Capsule CapsuleOf(const CldPrimitive& prim)
{
    return {prim.endA, prim.radius, prim.endB};
}

void TestPrimitivePair(const CldPrimitive& a, const CldPrimitive& b, uint8_t i, uint8_t j)
{
    (void)CapsulesContact(CapsuleOf(a), CapsuleOf(b), PairCode(i, j));  // its contacts go into the open list
}

PrimBounds BoundsOf(CldWorld world, const CldObject& object)
{
    PrimBounds bounds;
    const CldPrimitive* prims = CldCurrentPrims(world, object);
    for (uint8_t i = 0; prims != nullptr && i < object.primCount; ++i)
        (prims[i].radius > 0 ? bounds.solid : bounds.bare).Add(prims[i]);
    const auto finite = [](const Vec3T& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    bounds.finite =
        finite(bounds.solid.low) && finite(bounds.solid.high) && finite(bounds.bare.low) && finite(bounds.bare.high);
    bounds.whole.low = {std::min(bounds.solid.low.x, bounds.bare.low.x),
                        std::min(bounds.solid.low.y, bounds.bare.low.y),
                        std::min(bounds.solid.low.z, bounds.bare.low.z)};
    bounds.whole.high = {std::max(bounds.solid.high.x, bounds.bare.high.x),
                         std::max(bounds.solid.high.y, bounds.bare.high.y),
                         std::max(bounds.solid.high.z, bounds.bare.high.z)};
    return bounds;
}

/// True when no primitive of one object can meet one of the other: the pair test would then find no contact and
/// call no handler. Only objects that both have primitives are judged; without them the handler runs on the
/// objects' bounds alone.
bool PrimitivesApart(const PrimBounds& a, const PrimBounds& b)
{
    // Boxes of finite corners that lie apart hold boxes that lie apart as far, so the one test of the whole boxes
    // answers for the three where it finds them apart.
    if (a.finite && b.finite && BoxesApart(a.whole, b.whole))
        return true;
    return BoxesApart(a.solid, b.solid) && BoxesApart(a.solid, b.bare) && BoxesApart(a.bare, b.solid);
}

/// An orthonormal frame whose third axis is the unit normal.
struct NormalFrame {
    Vec3T u;
    Vec3T v;
    Vec3T n;
};

NormalFrame FrameOf(Vec3T normal)
{
    NormalFrame frame{};
    frame.n = Vec3Normalize(normal);
    const Vec3T helper = std::abs(frame.n.z) < 0.9f ? Vec3T{0, 0, 1} : Vec3T{1, 0, 0};
    frame.u = Vec3Normalize(core::Vec3Cross(helper, frame.n));
    frame.v = core::Vec3Cross(frame.n, frame.u);
    return frame;
}

Vec3T ToFrame(const NormalFrame& frame, Vec3T world)
{
    return {Vec3Dot(world, frame.u), Vec3Dot(world, frame.v), Vec3Dot(world, frame.n)};
}

Vec3T FromFrame(const NormalFrame& frame, Vec3T local)
{
    return Vec3Add(Vec3Add(Vec3Scale(frame.u, local.x), Vec3Scale(frame.v, local.y)), Vec3Scale(frame.n, local.z));
}

/// The one-dimensional exchange: new velocities of two bodies of velocities ua, ub and weights ma, mb.
void Exchange(float ua, float ma, float ub, float mb, float e, float& va, float& vb)
{
    const float c = ma != 0 ? mb / ma : 0;
    vb = (ub * (c - e) + ua * (1 + e)) / (c + 1);
    va = vb + e * (ub - ua);
}

/// Rotation in the ground plane that brings the normal onto +y.
core::Vec2T RotateGround(core::Vec2T v, core::Angle angle)
{
    return core::Vec2Rotate(v, angle);
}

/// How many of an object's primitives its bounds are taken from: none when it has no bank.
uint8_t BoundedCount(CldWorld world, const CldObject& object)
{
    return CldCurrentPrims(world, object) != nullptr ? object.primCount : 0;
}

/// Whether the world's primitives are, byte for byte, those its kept bounds were worked out from.
bool SamePrimitives(const WorldBounds& kept, CldWorld world)
{
    if (!kept.known || kept.counts.size() != world.header->count)
        return false;
    size_t at = 0;
    for (uint16_t i = 0; i < world.header->count; ++i) {
        const CldObject& object = world.objects[i];
        const uint8_t count = BoundedCount(world, object);
        if (kept.counts[i] != count)
            return false;
        if (count > 0 &&
            std::memcmp(kept.prims.data() + at, CldCurrentPrims(world, object), count * sizeof(CldPrimitive)) != 0)
            return false;
        at += count;
    }
    return true;
}

void FillBounds(WorldBounds& kept, CldWorld world)
{
    kept.known = true;
    kept.counts.resize(world.header->count);
    kept.prims.clear();
    kept.bounds.resize(world.header->count);
    for (uint16_t i = 0; i < world.header->count; ++i) {
        const CldObject& object = world.objects[i];
        kept.counts[i] = BoundedCount(world, object);
        if (kept.counts[i] > 0) {
            const CldPrimitive* prims = CldCurrentPrims(world, object);
            kept.prims.insert(kept.prims.end(), prims, prims + kept.counts[i]);
        }
        kept.bounds[i] = BoundsOf(world, object);
    }
}

/// The bounds of every object of the world, worked out again only where its primitives moved. The kept bounds of
/// `inUse` are never given up to make room.
const WorldBounds& WorldBoundsOf(CldWorld world, const WorldBounds* inUse)
{
    WorldBounds* kept = nullptr;
    for (WorldBounds& entry : state.keptBounds)
        if (entry.header == world.header)
            kept = &entry;
    if (kept == nullptr) {
        kept = &state.keptBounds[state.nextKept];
        state.nextKept = (state.nextKept + 1) % kKeptWorldBounds;
        if (kept == inUse) {
            kept = &state.keptBounds[state.nextKept];
            state.nextKept = (state.nextKept + 1) % kKeptWorldBounds;
        }
        kept->header = world.header;
        kept->known = false;
    }
    if (!SamePrimitives(*kept, world))
        FillBounds(*kept, world);
    return *kept;
}

/// The pair test up to its handler: the handler when it is due, with the contacts in the list, or null.
CldPairHandler PairContacts(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b)
{
    if ((a.flags & kCldEnabled) == 0 || (b.flags & kCldEnabled) == 0 || !KindValid(a.kind) || !KindValid(b.kind))
        return nullptr;
    const CldPairHandler handler = PairCell(a.kind, b.kind);
    if (handler == nullptr)
        return nullptr;
    if (a.topZ < b.bottomZ || a.bottomZ > b.topZ)
        return nullptr;
    const float reach = a.extent + b.extent;
    if (core::Vec2DistanceSq({a.centre.x, a.centre.y}, {b.centre.x, b.centre.y}) > reach * reach)
        return nullptr;
    ContactListBegin(state.contacts);
    const CldPrimitive* primsA = CldCurrentPrims(worldA, a);
    const CldPrimitive* primsB = CldCurrentPrims(worldB, b);
    if (primsA != nullptr && primsB != nullptr) {
        Vec3T normal = Vec3Normalize(Vec3Sub(a.centre, b.centre));
        const Vec3T middle = Vec3Scale(Vec3Add(a.centre, b.centre), 0.5f);
        std::array<bool, 256> marked{};
        for (uint8_t i = 0; i < a.primCount; ++i) {
            if (!ReachesPlane(primsA[i], middle, normal))
                continue;
            marked[i] = true;
            for (uint8_t j = 0; j < b.primCount; ++j)
                if (BoundsMeet(primsA[i], primsB[j]))
                    TestPrimitivePair(primsA[i], primsB[j], i, j);
        }
        for (uint8_t j = 0; j < b.primCount; ++j) {
            if (!ReachesPlane(primsB[j], middle, Vec3Scale(normal, -1)))
                continue;
            for (uint8_t i = 0; i < a.primCount; ++i)
                if (!marked[i] && BoundsMeet(primsA[i], primsB[j]))
                    TestPrimitivePair(primsA[i], primsB[j], i, j);
        }
        if (ContactList().empty())
            return nullptr;
    }
    return handler;
}

}  // namespace

void CldReset(int32_t)
{
    const CldBroadPhase broadPhase = state.broadPhase;
    const CldBroadPhaseCounts counts = state.counts;
    state = CollisionState{};
    state.broadPhase = broadPhase;
    state.counts = counts;
}

void CldSetBroadPhase(CldBroadPhase mode)
{
    state.broadPhase = mode;
    state.counts = {};
}

CldBroadPhaseCounts CldBroadPhaseCounted()
{
    return state.counts;
}

void CldKindsRegister()
{
    for (const KindRow& row : kKindRows)
        CldKindSet(static_cast<uint8_t>(row.kind), row.primitiveCount, row.refresh);
}

void CldKindsUnregister()
{
    for (const KindRow& row : kKindRows)
        CldKindClear(static_cast<uint8_t>(row.kind));
}

void CldKindSet(uint8_t kind, uint8_t primitiveCount, CldRefresh refresh)
{
    if (KindValid(kind))
        state.kinds[kind] = {true, primitiveCount, refresh};
}

void CldKindClear(uint8_t kind)
{
    if (KindValid(kind))
        state.kinds[kind] = {};
}

bool CldKindEnabled(uint8_t kind)
{
    return KindValid(kind) && state.kinds[kind].enabled;
}

void CldPairSet(uint8_t kindA, uint8_t kindB, CldPairHandler handler)
{
    if (KindValid(kindA) && KindValid(kindB))
        PairCell(kindA, kindB) = handler;
}

void CldPairClear(uint8_t kindA, uint8_t kindB)
{
    CldPairSet(kindA, kindB, nullptr);
}

CldWorld CldWorldCreate(uint16_t capacity, uint16_t stateCapacity)
{
    CldWorld world;
    world.header = new CldWorldHeader{capacity, 0, stateCapacity, 0};
    world.objects = new CldObject[capacity]();
    if (stateCapacity > 0) {
        world.bankA = new CldPrimitive[stateCapacity]();
        world.bankB = new CldPrimitive[stateCapacity]();
    }
    return world;
}

void CldWorldFree(CldWorld& world)
{
    delete[] world.bankA;
    delete[] world.bankB;
    delete[] world.objects;
    delete world.header;
    world = {};
}

uint16_t CldWorldName(CldWorld world)
{
    for (size_t i = 0; i < kNamedWorlds; ++i) {
        if (namedWorlds[i].header == nullptr || namedWorlds[i].header == world.header) {
            namedWorlds[i] = world;
            return static_cast<uint16_t>(i);
        }
    }
    return kNoCldWorld;
}

CldWorld CldWorldById(uint16_t id)
{
    return id < kNamedWorlds ? namedWorlds[id] : CldWorld{};
}

void CldWorldForget(uint16_t id)
{
    if (id < kNamedWorlds)
        namedWorlds[id] = {};
}

CldObject* CldWorldAdd(CldWorld world, uint8_t kind, uint32_t value)
{
    if (world.header == nullptr || world.header->count >= world.header->capacity || !KindValid(kind))
        return nullptr;
    const uint8_t primitives = state.kinds[kind].primitiveCount;
    if (primitives > 0 && world.header->stateUsed + primitives > world.header->stateCapacity)
        return nullptr;
    CldObject& object = world.objects[world.header->count++];
    object = {};
    object.value = value;
    object.flags = kCldEnabled;
    object.kind = kind;
    object.primCount = primitives;
    object.firstPrim = world.header->stateUsed;
    world.header->stateUsed = static_cast<uint16_t>(world.header->stateUsed + primitives);
    return &object;
}

CldPrimitive* CldCurrentPrims(CldWorld world, const CldObject& object)
{
    if (object.primCount == 0 || world.bankA == nullptr)
        return nullptr;
    return (object.currentBank == 0 ? world.bankA : world.bankB) + object.firstPrim;
}

CldPrimitive* CldPreviousPrims(CldWorld world, const CldObject& object)
{
    if (object.primCount == 0 || world.bankA == nullptr)
        return nullptr;
    return (object.currentBank == 0 ? world.bankB : world.bankA) + object.firstPrim;
}

void CldWorldRefresh(CldWorld world)
{
    if (world.header == nullptr)
        return;
    for (uint16_t i = 0; i < world.header->count; ++i) {
        CldObject& object = world.objects[i];
        object.currentBank ^= 1;
        if (KindValid(object.kind) && state.kinds[object.kind].refresh != nullptr)
            state.kinds[object.kind].refresh(world, object);
    }
}

void CldWorldCollide(CldWorld a, CldWorld b)
{
    if (a.header == nullptr || b.header == nullptr)
        return;
    // The pairs are taken in the order of the objects, and every pair whose primitives can meet is tested in full.
    // The bounds are taken once: only the refreshes move primitives, never a pair's handler.
    const WorldBounds& keptA = WorldBoundsOf(a, nullptr);
    const bool oneWorld = a.objects == b.objects;
    const std::vector<PrimBounds>& boundsA = keptA.bounds;
    const std::vector<PrimBounds>& boundsB = oneWorld ? boundsA : WorldBoundsOf(b, &keptA).bounds;
    for (uint16_t i = 0; i < a.header->count; ++i) {
        for (uint16_t j = oneWorld ? static_cast<uint16_t>(i + 1) : uint16_t{0}; j < b.header->count; ++j) {
            const bool judged =
                a.objects[i].primCount > 0 && b.objects[j].primCount > 0 && a.bankA != nullptr && b.bankA != nullptr;
            if (!judged || !PrimitivesApart(boundsA[i], boundsB[j])) {
                CldPairTest(a, a.objects[i], b, b.objects[j]);
                continue;
            }
            ++state.counts.passedOver;
            if (state.broadPhase == CldBroadPhase::Checked && PairContacts(a, a.objects[i], b, b.objects[j]) != nullptr)
                ++state.counts.missed;
        }
    }
}

void CldPairTest(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b)
{
    const CldPairHandler handler = PairContacts(worldA, a, worldB, b);
    if (handler != nullptr)
        handler(worldA, a, worldB, b, ContactList());
    (void)ContactListEnd();  // the handler has read the list; its count is not needed
}

void CldWorldMirror(CldWorld world)
{
    if (world.header == nullptr)
        return;
    const auto flip = [](Vec3T& v) {
        v.x = -v.x;
        v.y = -v.y;
    };
    for (uint16_t i = 0; i < world.header->count; ++i) {
        CldObject& object = world.objects[i];
        flip(object.centre);
        for (CldPrimitive* prims : {CldCurrentPrims(world, object), CldPreviousPrims(world, object)}) {
            if (prims == nullptr)
                continue;
            for (uint8_t p = 0; p < object.primCount; ++p) {
                flip(prims[p].boundCentre);
                flip(prims[p].endA);
                flip(prims[p].endB);
            }
        }
    }
}

int32_t CldObjectCompare(CldWorld worldA, const CldObject& a, CldWorld worldB, const CldObject& b)
{
    const auto same = [](Vec3T x, Vec3T y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
    if (a.kind != b.kind || a.flags != b.flags || a.value != b.value || a.primCount != b.primCount ||
        a.firstPrim != b.firstPrim || a.currentBank != b.currentBank || !same(a.centre, b.centre) ||
        a.bottomZ != b.bottomZ || a.topZ != b.topZ || a.extent != b.extent)
        return 1;
    for (int32_t bank = 0; bank < 2; ++bank) {
        const CldPrimitive* pa = bank == 0 ? CldCurrentPrims(worldA, a) : CldPreviousPrims(worldA, a);
        const CldPrimitive* pb = bank == 0 ? CldCurrentPrims(worldB, b) : CldPreviousPrims(worldB, b);
        if ((pa == nullptr) != (pb == nullptr))
            return 1;
        for (uint8_t p = 0; pa != nullptr && p < a.primCount; ++p)
            if (!same(pa[p].boundCentre, pb[p].boundCentre) || pa[p].boundRadius != pb[p].boundRadius ||
                !same(pa[p].endA, pb[p].endA) || pa[p].radius != pb[p].radius || !same(pa[p].endB, pb[p].endB))
                return 1;
    }
    return 0;
}

void CldExchange1(CldBody& a, CldBody& b, float restitution)
{
    float va = 0;
    float vb = 0;
    Exchange(a.velocity.x, a.weight, b.velocity.x, b.weight, restitution, va, vb);
    a.newVelocity = {va, a.velocity.y, a.velocity.z};
    b.newVelocity = {vb, b.velocity.y, b.velocity.z};
    a.impulse = {(va - a.velocity.x) * a.weight * kImpulsePerVelocity, 0, 0};
    b.impulse = {(vb - b.velocity.x) * b.weight * kImpulsePerVelocity, 0, 0};
}

void CldExchange2(CldBody& a, CldBody& b, Vec3T normal, float restitution)
{
    const core::Angle turn = core::kQuarterTurn - core::AngleAtan2(normal.y, normal.x);
    const core::Vec2T ua = RotateGround({a.velocity.x, a.velocity.y}, turn);
    const core::Vec2T ub = RotateGround({b.velocity.x, b.velocity.y}, turn);
    float va = 0;
    float vb = 0;
    Exchange(ua.y, a.weight, ub.y, b.weight, restitution, va, vb);
    const core::Vec2T na = RotateGround({ua.x, va}, -turn);
    const core::Vec2T nb = RotateGround({ub.x, vb}, -turn);
    const core::Vec2T ia = RotateGround({0, (va - ua.y) * a.weight * kImpulsePerVelocity}, -turn);
    const core::Vec2T ib = RotateGround({0, (vb - ub.y) * b.weight * kImpulsePerVelocity}, -turn);
    a.newVelocity = {na.x, na.y, a.velocity.z};
    b.newVelocity = {nb.x, nb.y, b.velocity.z};
    a.impulse = {ia.x, ia.y, 0};
    b.impulse = {ib.x, ib.y, 0};
}

void CldBounce2(CldBody& body, Vec3T normal, float restitution)
{
    const core::Angle turn = core::kQuarterTurn - core::AngleAtan2(normal.y, normal.x);
    const core::Vec2T u = RotateGround({body.velocity.x, body.velocity.y}, turn);
    const float vy = -restitution * u.y;
    const core::Vec2T v = RotateGround({u.x, vy}, -turn);
    const core::Vec2T impulse = RotateGround({0, (vy - u.y) * body.weight * kImpulsePerVelocity}, -turn);
    body.newVelocity = {v.x, v.y, body.velocity.z};
    body.impulse = {impulse.x, impulse.y, 0};
}

void CldExchange3(CldBody& a, CldBody& b, Vec3T normal, float restitution)
{
    const NormalFrame frame = FrameOf(normal);
    const Vec3T ua = ToFrame(frame, a.velocity);
    const Vec3T ub = ToFrame(frame, b.velocity);
    float va = 0;
    float vb = 0;
    Exchange(ua.z, a.weight, ub.z, b.weight, restitution, va, vb);
    a.newVelocity = FromFrame(frame, {ua.x, ua.y, va});
    b.newVelocity = FromFrame(frame, {ub.x, ub.y, vb});
    a.impulse = FromFrame(frame, {0, 0, (va - ua.z) * a.weight * kImpulsePerVelocity});
    b.impulse = FromFrame(frame, {0, 0, (vb - ub.z) * b.weight * kImpulsePerVelocity});
}

void CldBounceSurface(CldBody& body, Vec3T normal, float restitution)
{
    const NormalFrame frame = FrameOf(normal);
    const Vec3T u = ToFrame(frame, body.velocity);
    if (u.z > 0) {
        body.newVelocity = FromFrame(frame, {u.x / 2, u.y / 2, u.z});
        body.impulse = {};
        return;
    }
    body.newVelocity = FromFrame(frame, {u.x / 2, u.y / 2, -u.z * restitution});
    body.impulse = FromFrame(frame, {0, 0, (-u.z - u.z * restitution) * body.weight * kImpulsePerVelocity});
}

void CldBounceBack(CldBody& body, float restitution)
{
    body.newVelocity = Vec3Scale(body.velocity, -restitution);
    body.impulse = Vec3Scale(Vec3Sub(body.newVelocity, body.velocity), body.weight * kImpulsePerVelocity);
}

Vec3T CldRandomDeflection(Vec3T normal, float length)
{
    const float u1 = core::RandomUnit(core::RandomStream::Game);
    const float u2 = core::RandomUnit(core::RandomStream::Game);
    const float u3 = core::RandomUnit(core::RandomStream::Game);
    const Vec3T local = Vec3Scale(Vec3Normalize({u1 - 0.5f, u2 - 0.5f, u3 * 0.5f}), length);
    return FromFrame(FrameOf(normal), local);
}

bool CldApproaching(Vec3T aNow, Vec3T aBefore, Vec3T bNow, Vec3T bBefore, bool* aApproaches, bool* bApproaches)
{
    const auto approaches = [](Vec3T now, Vec3T before, Vec3T otherBefore) {
        const Vec3T motion = Vec3Sub(now, before);
        if (motion.x == 0 && motion.y == 0)
            return false;
        return Vec3Dot(motion, Vec3Sub(before, otherBefore)) < 0;
    };
    const bool a = approaches(aNow, aBefore, bBefore);
    const bool b = approaches(bNow, bBefore, aBefore);
    if (aApproaches != nullptr)
        *aApproaches = a;
    if (bApproaches != nullptr)
        *bApproaches = b;
    return a || b;
}

float CldRecordImpulse(CldContactRecord& record, Vec3T impulse, Vec3T point, Vec3T centre)
{
    record.touched = 1;
    record.impulse = Vec3Add(record.impulse, impulse);
    record.torque = Vec3Add(record.torque, core::Vec3Cross(Vec3Sub(point, centre), impulse));
    const float size = std::min(core::Vec3Length(impulse), kImpulseCap);
    record.largest = std::max(record.largest, size);
    record.sums[0] += size;
    record.sums[1] += size;
    return size;
}

void CldRecordKindFlags(uint8_t kind, CldContactRecord& record, uint8_t otherKind)
{
    struct KindBit {
        uint8_t otherKind;
        uint8_t bit;
    };
    constexpr KindBit kBits[] = {{1, 4}, {2, 0}, {3, 5}, {4, 1}, {9, 3}, {10, 2}};
    if (kind != 2 && kind != 4 && kind != 9 && kind != 10)
        return;
    for (const KindBit& row : kBits)
        if (row.otherKind == otherKind)
            record.kindFlags = static_cast<uint8_t>(record.kindFlags | (1u << row.bit));
}

void CldRecordKinds(uint8_t which, CldContactRecord& record, const std::array<uint8_t, 2>& kinds,
                    const std::array<float, 3>& values)
{
    // Which pair counts for more is not fixed by the contact kinds themselves: the pair of lower kind numbers (the
    // head and hands before the body) wins, and any pair wins over none.
    const auto priority = [](const std::array<uint8_t, 2>& pair) {
        return (pair[0] >= kNoKind ? 0 : kNoKind - pair[0]) + (pair[1] >= kNoKind ? 0 : kNoKind - pair[1]);
    };
    CldRecordKindFlags(kinds[0], record, kinds[1]);
    if (which > 1 || priority(kinds) <= priority(record.kinds))
        return;
    record.kinds = kinds;
    record.contactValues = values;
}

void CldRecordReset(CldContactRecord& record)
{
    record.touched = 0;
    record.kindFlags = 0;
    record.impulse = {};
    record.torque = {};
    record.largest = 0;
    record.sums = {};
    record.teammateCount = 0;
    record.opponentCount = 0;
    record.strongestOpponent = 0;
    record.teammateContact = 0;
    record.lastOpponent = 0;
    record.kinds = {kNoKind, kNoKind};
}

int32_t CldRecordKind(const CldContactRecord& record)
{
    return record.touched != 0 ? record.kinds[0] : kNoKind;
}

}  // namespace match
