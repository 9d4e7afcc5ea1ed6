// The knocked-off helmet: one helmet prop a match (the loose-helmet prop of the props block) that takes a hit
// player's helmet look, flies off his head, falls, bounces off the ground and off the players it meets and comes to
// rest, while the player is drawn without his helmet, until it is put back. The module remembers whose helmet it is;
// the prop's motion lives in the props block.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;
struct PropRecord;

/// What the game camera follows of a flying helmet.
struct HelmetCameraBounds {
    core::Vec3T position;
    float zLow = 0;
    float zHigh = 0;
    float radius = 0;
};

/// One stripe layer's texture placement: its scale and its offset, in the renderer's fixed-point texture units.
struct HelmetStripeLayer {
    int32_t scale = 0;
    int32_t offset = 0;
};
/// A helmet's stripes: its two stripe layers (the render options 45 and 46) and the stripe option (37) that picks the
/// pattern's texture, moved on for a one-digit number.
struct HelmetStripes {
    std::array<HelmetStripeLayer, 2> layers;
    int32_t patternOption = 0;
};
/// Plain keeps the second layer unscaled and unmoved whatever the pattern.
enum class HelmetStripeMode : int32_t { Pattern = 0, PlainSecond = 1 };
[[nodiscard]] HelmetStripes SetHelmetStripes(int32_t pattern, HelmetStripeMode mode, int32_t number);

/// Remembers the prop and puts it at rest, helmet on.
void SetupHelmetProp(PropRecord& prop);
void ReleaseHelmetProp();
/// Sends the player's helmet flying off his head with the hitter's motion; nothing when it is off already.
void KnockHelmetOff(FieldPlayer& player, const FieldPlayer& hitter);
/// Whether a hit may knock the player's helmet off: his own is on his head and no other helmet is off.
[[nodiscard]] bool HelmetMayComeOff(const FieldPlayer& player);
void CopyHelmetLook(FieldPlayer& player);
void HideHelmetOnPlayer();
void RestoreHelmet();
void ReapplyHelmetState();
void SaveHelmetRenderWords();
/// One frame of the flying helmet: gravity, the ground, and after its first ticks the players' bodies.
void HelmetTick();
[[nodiscard]] bool HelmetIsOff();
/// The side of the player whose helmet is off, 0 when none.
[[nodiscard]] int32_t HelmetOwnerSide();
/// The player whose helmet it is; player 0 of side 0 when none.
[[nodiscard]] FieldPlayer* HelmetOwnerModel();
[[nodiscard]] PropRecord* HelmetProp();
void HelmetCameraTarget(HelmetCameraBounds& target);

/// The restitution of a player's body part (capsule) that a ball or a loose helmet hits.
[[nodiscard]] float BodyPartRestitution(uint8_t part);
/// The downward blend of the normal by the body part a loose helmet hits.
[[nodiscard]] float HelmetPartBlend(uint8_t part);

}  // namespace match
