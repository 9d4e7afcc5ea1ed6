// Blob shadows: a soft dark patch on the ground under each registered person (the people at the sideline and in the
// office, the officials, the players of the menus), so that a figure stands on the floor instead of floating over
// it. The list holds at most 256 people; each entry follows its owner's position, which must outlive the entry, and
// draws only while the owner is shown. With the stadium's shadow picture a patch is a square of that picture on the
// ground; without it, a low fan of triangles, dark at its centre and clear at its rim. Either is drawn in the
// shadows' colour, whose alpha is their strength: full in the office, faint in a match. Main thread only.
#pragma once

#include "core/math/vector.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

inline constexpr size_t kMostBlobShadows = 256;
/// Owner kinds are the entity kinds of the people; kinds from 8 on have no shadow.
inline constexpr int32_t kBlobOwnerKinds = 8;
/// The side of the patch: wide under the four lights of a night stadium, narrow elsewhere.
inline constexpr float kBlobSideFourLights = 3.0f;
inline constexpr float kBlobSide = 1.2f;

struct BlobShadow {
    int32_t ownerKind = 0;
    const core::Vec3T* position = nullptr;
    const bool* ownerShown = nullptr;  ///< none: the owner is always shown
    const void* owner = nullptr;
    float side = kBlobSide;
    bool fourLightRig = false;
    float intensity = 1.0f;
    bool enabled = true;
};

/// The shadows' colour: opaque white in the office, white at 48 parts of 255 in a match.
inline constexpr uint32_t kBlobColourOffice = 0xFFFFFFFF;
inline constexpr uint32_t kBlobColourMatch = 0x30FFFFFF;

/// The textures of the pictures' model: the plain shadow, the one under a four-light rig, and the office's.
enum class BlobPicture : uint8_t { Plain = 0, FourLights = 1, Office = 2 };

/// Makes the empty list in the colour given and shows its shadows; a list already there is emptied. The pictures are
/// a model image whose textures are the shadows; none, or one that is no model or has no texture, leaves the fans. A
/// picture that the model lacks is drawn with its first.
void BlobShadowsStart(uint32_t colour = kBlobColourOffice, std::span<const std::byte> picture = {});
/// Empties the list and lets the picture go.
void BlobShadowsStop();
[[nodiscard]] bool BlobShadowsRunning();
[[nodiscard]] uint32_t BlobShadowsColour();
/// True while the shadows are drawn with the stadium's picture.
[[nodiscard]] bool BlobShadowsTextured();
/// Adds the owner's shadow; false without a list, when it is full, or for an owner kind that has none.
bool BlobShadowAdd(int32_t ownerKind, const core::Vec3T* position, const bool* ownerShown, const void* owner,
                   bool fourLightRig);
/// Takes the owner's shadow off the list; nothing when it has none.
void BlobShadowRemove(const void* owner);
void BlobShadowSetEnabled(const void* owner, bool enabled);
/// Shows or hides every shadow of the list and answers what was set before.
bool BlobShadowsShow(bool shown);
[[nodiscard]] std::span<const BlobShadow> BlobShadows();
/// The shadows that would be drawn now: the list is shown, and each is enabled and its owner shown.
[[nodiscard]] size_t BlobShadowsVisible();

/// Where the shadows are drawn decides how they meet the ground: in the office they take the depth test with a
/// bias towards the eye, so that the floor does not swallow them and the furniture still hides them; elsewhere the
/// ground is drawn flat and they lie over it.
enum class BlobGround : uint8_t { Office, Field };
/// Draws the visible shadows with the device's current view; the world transform is the identity.
void BlobShadowsDraw(BlobGround ground);

}  // namespace render
