// The static collision set of a match (the state block 'scol') and the contact responses that turn a detected
// contact into changed velocities, positions and contact records: two moving people, a person against a static
// object, and the soft push between two people. Detection is the collision worlds' own; this file says how their
// contacts are answered.
//
// The set is one collision world held whole in the block, so a snapshot keeps it: the two goal posts (kind 3, values
// 0 and 1), the two goal nets (kind 5, values 0 and 1) and one stadium piece (kind 4) per collidable scene object,
// whose value is the scene object's index, in that order; object i of the world is entry i of the object list. A
// person's contact record is a record of its own in his entity. An impulse size is capped at kImpulseCap.
#pragma once

#include "core/four_cc.h"
#include "core/math/vector.h"
#include "match/world/contact/collision.h"

#include <array>
#include <cstdint>
#include <span>

namespace core {
struct StateBlock;
}

namespace match {

struct FieldEntity;

inline constexpr core::FourCc kStaticCollisionTag{0x73636F6C};  // 'scol'
inline constexpr float kImpulseCap = 17833.662f;
/// Turns a weight times a velocity change into an impulse.
inline constexpr float kImpulsePerVelocity = 335.40372f;
inline constexpr float kContactRestitution = 0.5f;
/// The share of momentum that a single contact step of two soft contact kinds exchanges.
inline constexpr float kSoftContactShare = 0.35f;
/// The fixed objects: two goal posts and two goal nets.
inline constexpr uint16_t kFixedStaticObjects = 4;
/// Room for the stadium's collidable pieces; a stadium with more keeps the first ones.
inline constexpr uint16_t kMaxCollidablePieces = 60;
inline constexpr uint16_t kStaticObjectRoom = kFixedStaticObjects + kMaxCollidablePieces;
inline constexpr uint16_t kStaticStateRoom = kMaxCollidablePieces + 8;

/// The 'scol' block: the world and the object list.
struct StaticCollisionBlock {
    CldWorldStorage<kStaticObjectRoom, kStaticStateRoom> world;
    std::array<uint16_t, kStaticObjectRoom> objectList;
    uint16_t staticCount;
};

/// The contacts of two moving people in one frame: each step's contact kinds (one per person) and its point.
struct ContactSteps {
    static constexpr size_t kMaxSteps = 8;
    uint8_t count = 0;
    std::array<std::array<uint8_t, 2>, kMaxSteps> kinds{};
    std::array<core::Vec3T, kMaxSteps> points{};
};

/// Registers 'scol' (engine module "Statcoll" start) with its init, free, compare and checksum, save and restore,
/// and builds the set from the stadium's collidable scene objects; null when the block cannot be had.
[[nodiscard]] core::StateBlock* ScolRegister();
/// Forgets the block as its state group goes, so that nothing collides with a world that is gone.
void ScolForget();
/// Clears the block and builds the world: posts, nets, then one object per collidable scene object.
void ScolInit(StaticCollisionBlock& block);
/// Empties the world and the list; the static count becomes 0.
void ScolFree(StaticCollisionBlock& block);
/// The block while it exists, else null.
[[nodiscard]] StaticCollisionBlock* ScolBlock();
/// The number of static objects (4 plus the collidable scene objects); 0 while no block exists.
[[nodiscard]] uint16_t ScolStaticCount();
/// The world's view for the collision passes; a null view while no block exists.
[[nodiscard]] CldWorld ScolWorld();

/// A person's contact record, which the refresh of his body clears each frame.
[[nodiscard]] CldContactRecord& ContactRecordOf(FieldEntity& person);

/// The contact steps of the contacts the collision code found between two people: one step a contact, with the
/// primitive each person touched with as his contact kind (0 is the body, whose touch stops a person); the first
/// kMaxSteps are kept.
[[nodiscard]] ContactSteps ContactStepsOf(std::span<const CldContact> contacts);
/// Two moving people in contact over the frame's contact steps.
void ContactResolvePair(FieldEntity& a, FieldEntity& b, const ContactSteps& contacts);
/// A person against a static object at the point.
void ContactStatic(FieldEntity& person, core::Vec3T point);
/// The bounce of ContactStatic: the velocity reflected on the normal with restitution 0.5.
void ContactStaticBounce(FieldEntity& person, core::Vec3T point);
/// Two people that the entity update found in contact: the approaching ones are set back, then both are pushed.
void ContactPairCheck(FieldEntity& a, FieldEntity& b);
/// The soft push between two people.
void ContactPairPush(FieldEntity& a, FieldEntity& b);
/// Books an impulse on a person's contact record, with the person who gave it (none for a static object).
void ContactApply(core::Vec2T impulse, const FieldEntity* source, FieldEntity& person);

}  // namespace match
