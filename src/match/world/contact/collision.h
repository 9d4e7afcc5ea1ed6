// Collision worlds: every thing on the field that can touch another is a collision object of some kind in a world,
// and a pair of kinds that meet is answered by the handler in the 8 x 8 pair table. A world is a flat record (header,
// objects, two banks of primitive records) that its owner keeps in a state block, so a snapshot holds it whole; the
// objects name their primitives by index and bank, never by address. The kind and pair tables belong to the "Cld"
// module and live from its start to its stop. Main thread only.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace match {

struct FieldEntity;
struct BallRecord;

using core::Vec3T;

/// Collision kinds of objects; the pair table is indexed by two of them.
enum class CldKind : uint8_t { Player, Ball, Person, GoalPost, StadiumPiece, GoalNet, PlayEngine, Spare };
inline constexpr size_t kCldKindCount = 8;
inline constexpr size_t kCldContactCapacity = 128;

/// One body part or shape: a capsule (the segment a..b swollen by the radius) inside a bounding sphere.
struct CldPrimitive {
    Vec3T boundCentre;
    float boundRadius = 0;
    Vec3T endA;
    float radius = 0;
    Vec3T endB;
};

enum CldObjectFlag : uint16_t { kCldEnabled = 1 << 0, kCldInitialised = 1 << 1 };

struct CldObject {
    Vec3T centre;
    float bottomZ = 0;
    float topZ = 0;
    float extent = 0;         ///< vertical half extent and horizontal radius
    uint16_t firstPrim = 0;   ///< index of the first primitive in each bank
    uint8_t currentBank = 0;  ///< 0 bank A holds the current primitives, 1 bank B
    uint8_t primCount = 0;
    uint32_t value = 0;  ///< the owner's index, or a person's entity handle
    uint16_t flags = 0;
    uint8_t kind = 0;
    uint8_t spare = 0;
};

struct CldWorldHeader {
    uint16_t capacity = 0;
    uint16_t count = 0;
    uint16_t stateCapacity = 0;
    uint16_t stateUsed = 0;
};

/// A world as its operations see it: the header and arrays of whatever record holds it.
struct CldWorld {
    CldWorldHeader* header = nullptr;
    CldObject* objects = nullptr;
    CldPrimitive* bankA = nullptr;
    CldPrimitive* bankB = nullptr;
};

/// A world of fixed room held inside a state-block record.
template <size_t Objects, size_t Primitives>
struct CldWorldStorage {
    CldWorldHeader header{Objects, 0, Primitives, 0};
    std::array<CldObject, Objects> objects{};
    std::array<CldPrimitive, Primitives> bankA{};
    std::array<CldPrimitive, Primitives> bankB{};

    CldWorld View() { return {&header, objects.data(), bankA.data(), bankB.data()}; }
};

struct CldContact {
    Vec3T point;
    uint8_t primA = 0;
    uint8_t primB = 0;
};

using CldRefresh = void (*)(CldWorld world, CldObject& object);
using CldPairHandler = void (*)(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                                std::span<const CldContact> contacts);

/// A moving body for the momentum exchanges: its velocity and weight in, its new velocity and impulse out.
struct CldBody {
    Vec3T velocity;
    float weight = 0;
    Vec3T newVelocity;
    Vec3T impulse;
};

/// The contact record kept in a person's entity for the contact responses: 68 bytes.
struct CldContactRecord {
    uint8_t touched = 0;
    uint8_t teammateCount = 0;
    uint8_t opponentCount = 0;
    uint8_t kindFlags = 0;
    Vec3T impulse;
    Vec3T torque;
    float largest = 0;
    std::array<float, 2> sums{};
    uint32_t strongestOpponent = 0;  ///< entity handles
    uint32_t teammateContact = 0;
    uint32_t lastOpponent = 0;
    std::array<uint8_t, 2> kinds{11, 11};  ///< the stored pair of contact kinds, 11 none
    std::array<uint8_t, 2> spare{};
    std::array<float, 3> contactValues{};
};
static_assert(sizeof(CldContactRecord) == 68);

/// Empties the kind table, the pair table and the contact list.
void CldReset(int32_t value);
void CldKindsRegister();
void CldKindsUnregister();
void CldKindSet(uint8_t kind, uint8_t primitiveCount, CldRefresh refresh);
void CldKindClear(uint8_t kind);
[[nodiscard]] bool CldKindEnabled(uint8_t kind);
/// The cell of the sorted pair, whichever order the kinds come in.
void CldPairSet(uint8_t kindA, uint8_t kindB, CldPairHandler handler);
void CldPairClear(uint8_t kindA, uint8_t kindB);

/// A world in the default heap, all zero.
[[nodiscard]] CldWorld CldWorldCreate(uint16_t capacity, uint16_t stateCapacity);
void CldWorldFree(CldWorld& world);
inline constexpr uint16_t kNoCldWorld = 0xFFFF;
/// Names a world by a small number for records that keep it (a block's collision group); kNoCldWorld when the
/// table of named worlds is full.
[[nodiscard]] uint16_t CldWorldName(CldWorld world);
/// The named world; an empty view for kNoCldWorld or a number that names none.
[[nodiscard]] CldWorld CldWorldById(uint16_t id);
void CldWorldForget(uint16_t id);
/// The next object; null when the world is full (the owner sizes its world for every object it adds).
CldObject* CldWorldAdd(CldWorld world, uint8_t kind, uint32_t value);
[[nodiscard]] CldPrimitive* CldCurrentPrims(CldWorld world, const CldObject& object);
[[nodiscard]] CldPrimitive* CldPreviousPrims(CldWorld world, const CldObject& object);
/// Swaps each object's banks, then runs its kind's refresh.
void CldWorldRefresh(CldWorld world);
/// CldWorldCollide passes over the pairs whose primitives lie apart, which would find no contact. Checked passes
/// over the same pairs but tests each of them in full (calling no handler) and counts those that would have found
/// one: the proof that the passing over changes nothing, on the real engine.
enum class CldBroadPhase { On, Checked };
struct CldBroadPhaseCounts {
    uint64_t passedOver = 0;
    uint64_t missed = 0;  ///< pairs passed over that would have called their handler; Checked only
};
/// Sets the mode and zeroes the counts; both are kept across CldReset, being how the program collides, not a
/// match's state.
void CldSetBroadPhase(CldBroadPhase mode);
[[nodiscard]] CldBroadPhaseCounts CldBroadPhaseCounted();
/// Every unordered pair of one world, or every object of a against every object of b, in the order of the objects.
void CldWorldCollide(CldWorld a, CldWorld b);
void CldPairTest(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b);
void CldWorldMirror(CldWorld world);
/// 0 when both objects and their primitives in both banks are equal.
[[nodiscard]] int32_t CldObjectCompare(CldWorld worldA, const CldObject& a, CldWorld worldB, const CldObject& b);

/// One-dimensional exchange along x of the bodies' velocities.
void CldExchange1(CldBody& a, CldBody& b, float restitution);
void CldExchange2(CldBody& a, CldBody& b, Vec3T normal, float restitution);
void CldBounce2(CldBody& body, Vec3T normal, float restitution);
void CldExchange3(CldBody& a, CldBody& b, Vec3T normal, float restitution);
void CldBounceSurface(CldBody& body, Vec3T normal, float restitution);
void CldBounceBack(CldBody& body, float restitution);
/// A random direction about the normal, of that length; three draws of the game stream.
[[nodiscard]] Vec3T CldRandomDeflection(Vec3T normal, float length);
/// Whether either body, given by its current and previous centre, moves toward the other.
bool CldApproaching(Vec3T aNow, Vec3T aBefore, Vec3T bNow, Vec3T bBefore, bool* aApproaches, bool* bApproaches);

/// The impulse size booked, capped at 17833.662.
float CldRecordImpulse(CldContactRecord& record, Vec3T impulse, Vec3T point, Vec3T centre);
void CldRecordKinds(uint8_t which, CldContactRecord& record, const std::array<uint8_t, 2>& kinds,
                    const std::array<float, 3>& values);
void CldRecordKindFlags(uint8_t kind, CldContactRecord& record, uint8_t otherKind);
void CldRecordReset(CldContactRecord& record);
/// The kind of the record's strongest contact this frame, the interaction's kind; 11 when nobody was touched.
[[nodiscard]] int32_t CldRecordKind(const CldContactRecord& record);

void PlayerLinksClear(FieldEntity& person);
/// The slot taken (or already holding it); 2 when both are full.
int32_t PlayerLinkPartner(FieldEntity& person, const FieldEntity& other);
void PlayerUnlinkPartner(FieldEntity& person, const FieldEntity& other);
[[nodiscard]] bool PlayerIsPartner(const FieldEntity& other, const FieldEntity& person);

/// The pair handler of person against ball.
void BallPersonContact(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                       std::span<const CldContact> contacts);
/// One contact of a body part of the person (his object in his world) with the ball, put back to the point.
void BallPersonTouch(BallRecord& ball, FieldEntity& person, CldWorld world, const CldObject& object, uint8_t bodyPart,
                     const Vec3T* point);
/// The ball against a point of a surface (goal posts, stadium pieces).
void BallSurfaceContact(BallRecord& ball, Vec3T surfacePoint, Vec3T surfaceMotion, float restitution, bool putBack,
                        const Vec3T* point);
/// The ball's new velocity after bouncing off a surface moving at that velocity.
void BallDeflect(Vec3T normal, Vec3T surfaceVelocity, BallRecord& ball, float restitution, bool randomise);
/// The static collision world of the stadium, kept in the block 'scol'; empty while there is none.
[[nodiscard]] CldWorld ScolWorld();
/// The refresh of ball objects: the capsule along the ball's long axis.
void BallCapsuleRefresh(CldWorld world, CldObject& object);

}  // namespace match
