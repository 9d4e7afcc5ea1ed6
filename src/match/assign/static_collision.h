// The static collision set of a match (the state block 'scol': the two goal posts, the two goal nets and the
// collidable stadium pieces, in that order) and the contact responses that turn a detected contact into changed
// velocities, positions and contact records. Detection is the collision worlds' own; this file says how their contacts
// are answered. An impulse size is capped at kImpulseCap.
#pragma once

#include "core/state/state_blocks.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;

inline constexpr core::FourCc kStaticCollisionTag{0x73636F6C};  // 'scol'
inline constexpr float kImpulseCap = 17833.662f;
inline constexpr float kImpulsePerVelocity = 335.40372f;
inline constexpr float kContactRestitution = 0.5f;
/// Share of the momentum that a single contact step of two soft contact kinds exchanges.
inline constexpr float kSoftContactShare = 0.35f;

/// The contacts of two moving people in one frame: the steps, and each step's contact kind of each person.
struct ContactSteps {
    uint8_t count = 0;
    std::array<std::array<uint8_t, 2>, 8> kinds{};
};

/// Registers 'scol' (engine module start) with its init, free, compare, save and restore.
[[nodiscard]] core::StateBlock* ScolRegister();
/// Clears the block and builds the world: posts, nets, then one object per collidable scene object.
void ScolInit(core::StateBlock& block);
void ScolFree(core::StateBlock& block);
/// The number of static objects (4 plus the collidable scene objects); 0 while no world exists.
[[nodiscard]] uint32_t ScolStaticCount();

/// Two moving people in contact over the frame's contact steps.
void ContactResolvePair(FieldEntity& a, FieldEntity& b, const ContactSteps& contacts);
/// A person against a static object at the point.
void ContactStatic(FieldEntity& person, const Vec3& point);
/// The bounce of ContactStatic: the velocity reflected on the normal with restitution 0.5.
void ContactStaticBounce(FieldEntity& person, const Vec3& point);
/// Two people that the entity update found in contact: set back the approaching ones, then push.
void ContactPairCheck(FieldEntity& a, FieldEntity& b);
/// The soft push between two people.
void ContactPairPush(FieldEntity& a, FieldEntity& b);
/// Books an impulse on a person's contact record, with the source that gave it (none for a static object).
void ContactApply(const Vec2& impulse, const FieldEntity* source, FieldEntity& person);

}  // namespace match
