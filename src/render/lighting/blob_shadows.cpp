/*
 * Keeps a list of soft ground shadows and draws them as flat patches just above their owners'
 * feet. Starting clears the list and may load a picture. Shadows are then added with pointers to
 * the owner's position and visibility flag, which are read again at each draw, so a moving owner
 * needs no update call. Drawing uses textured squares grouped by picture when one is loaded,
 * otherwise fans that fade towards the rim. All calls share one file-level state, and adding is
 * refused until it has been started.
 */
#include "render/lighting/blob_shadows.h"

#include "render/device/device_layer.h"
#include "render/models/model_instances.h"
#include "render/models/render_context.h"
#include "render/screen/primitive_batcher.h"
#include "render/textures/textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace render {
namespace {

namespace gfx = platform::gfx;

/// The patch's rim, as a few straight sides: the people are low-polygon too.
constexpr int32_t kRimSides = 12;
/// How dark the centre of a patch of full intensity is, as an alpha.
constexpr float kCentreAlpha = 150.0f;
/// The bias towards the eye that keeps an office shadow above the carpet it lies on.
constexpr float kOfficeDepthBias = 2.0f;
/// A hair above the owner's feet, so that a flat floor at the same height does not flicker through.
constexpr float kLift = 0.01f;

/// The picture's stage and the share of a colour's alpha channel in one.
constexpr uint32_t kPictureStage = 0;
constexpr float kFullAlpha = 255.0f;

struct BlobState {
    bool running = false;
    bool shown = true;
    uint32_t colour = kBlobColourOffice;
    ModelSlot picture;
    std::vector<BlobShadow> items;
};
BlobState blobs;

// The top byte of the colour as a share from 0 to 1; 0x80 gives 128 / 255, about 0.5.
float ColourStrength()
{
    return static_cast<float>(blobs.colour >> 24) / kFullAlpha;
}

uint32_t Rs(gfx::RenderState s)
{
    return static_cast<uint32_t>(s);
}

// A null `ownerShown` means there is no flag to follow, so the shadow counts as shown. The
// position check here is what lets the draw functions dereference it unchecked.
bool Visible(const BlobShadow& shadow)
{
    return shadow.enabled && shadow.position != nullptr && (shadow.ownerShown == nullptr || *shadow.ownerShown);
}

// Twelve triangles of 30 degrees meet at the centre; the rim's alpha is 0, so interpolation makes
// the fade. Only the alpha of the shadows' colour counts here, the patch itself being black.
void DrawFan(const BlobShadow& shadow)
{
    const core::Vec3T& at = *shadow.position;
    const float radius = shadow.side * 0.5f;
    const float z = at.z + kLift;
    // The clamp keeps the result within 0 to 150, so it fits the top byte after the shift.
    // Intensity 1 with a colour alpha of 128 gives 128 / 255 * 150, cut to 75.
    const auto alpha =
        static_cast<uint32_t>(std::clamp(shadow.intensity, 0.0f, 1.0f) * ColourStrength() * kCentreAlpha);
    const uint32_t centre = alpha << 24;
    constexpr uint32_t kClearRim = 0;
    for (int32_t side = 0; side < kRimSides; ++side) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kRimSides;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side + 1) / kRimSides;
        PrimTriangleColours({at.x, at.y, z}, centre, {at.x + radius * std::cos(a0), at.y + radius * std::sin(a0), z},
                            kClearRim, {at.x + radius * std::cos(a1), at.y + radius * std::sin(a1), z}, kClearRim);
    }
}

/// A square of the picture as wide as the shadow's side, in the shadows' colour.
void DrawPicture(const BlobShadow& shadow)
{
    const core::Vec3T& at = *shadow.position;
    const float half = shadow.side * 0.5f;
    const float z = at.z + kLift;
    // The shadow's intensity plays no part here, unlike in the fan; the darkness comes from the
    // picture and the common colour.
    PrimQuadTextured({at.x - half, at.y - half, z}, {0, 0}, {at.x + half, at.y - half, z}, {1, 0},
                     {at.x + half, at.y + half, z}, {1, 1}, {at.x - half, at.y + half, z}, {0, 1}, blobs.colour);
}

/// The picture's texture of that kind, or the first one when the model has fewer; none without pictures.
size_t PictureIndex(BlobPicture picture)
{
    const size_t index = static_cast<size_t>(picture);
    return index < blobs.picture.textures.textures.textures.size() ? index : 0;
}

// Null is the sign that fans must be drawn instead. Because the index falls back to 0, a texture
// found for one kind means that one is found for every kind.
TextureRecord* PictureTexture(BlobPicture picture = BlobPicture::Plain)
{
    Model& set = blobs.picture.textures.textures;
    return blobs.picture.loaded && !set.textures.empty() ? &set.textures[PictureIndex(picture)] : nullptr;
}

// The texture's index also picks the model part whose palette is used; null when the model has
// fewer parts.
ClutRecord* PicturePalette(BlobPicture picture)
{
    const Model& set = blobs.picture.textures.textures;
    const size_t index = PictureIndex(picture);
    return index < set.parts.size() ? ModelPartClut(&set.parts[index], 0) : nullptr;
}

BlobPicture PictureOf(const BlobShadow& shadow, BlobGround ground)
{
    // The office ground decides first, so the four-light mark has no effect there.
    if (ground == BlobGround::Office)
        return BlobPicture::Office;
    return shadow.fourLightRig ? BlobPicture::FourLights : BlobPicture::Plain;
}

/// The shadows of one picture, in one batch with that picture bound.
void DrawPictures(BlobGround ground, BlobPicture picture)
{
    bool bound = false;
    for (const BlobShadow& shadow : blobs.items) {
        if (!Visible(shadow) || PictureOf(shadow, ground) != picture)
            continue;
        // Binding waits for the first matching shadow, so a picture nobody uses costs neither a
        // bind nor a batch.
        if (!bound) {
            (void)TextureBind(kPictureStage, *PictureTexture(picture), PicturePalette(picture));
            PrimBatchBegin(gfx::Primitive::TriangleList, BatchModulate::On, BatchTexture::On);
            bound = true;
        }
        DrawPicture(shadow);
    }
    // The queued squares must go out before the next picture is bound.
    if (bound)
        PrimBatchFlush();
}

}  // namespace

void BlobShadowsStart(uint32_t colour, std::span<const std::byte> picture)
{
    blobs.items.clear();
    // Together with the limit checked when adding, this keeps the list from reallocating as
    // shadows are added.
    blobs.items.reserve(kMostBlobShadows);
    blobs.running = true;
    blobs.shown = true;
    blobs.colour = colour;
    ModelSlotRelease(blobs.picture);
    // A model that loads but holds no texture is released again, which leaves the fans in use.
    if (!picture.empty() && ModelSlotLoad(blobs.picture, picture, 0) == ModelResult::Ok && PictureTexture() == nullptr)
        ModelSlotRelease(blobs.picture);
}

void BlobShadowsStop()
{
    ModelSlotRelease(blobs.picture);
    blobs.items = {};
    blobs.running = false;
    blobs.shown = true;
    blobs.colour = kBlobColourOffice;
}

bool BlobShadowsRunning()
{
    return blobs.running;
}

uint32_t BlobShadowsColour()
{
    return blobs.colour;
}

bool BlobShadowsTextured()
{
    return PictureTexture() != nullptr;
}

// The pointers are stored, not what they point to, so they must stay valid until the shadow is
// removed or the list cleared. Repeated owners are not detected.
bool BlobShadowAdd(int32_t ownerKind, const core::Vec3T* position, const bool* ownerShown, const void* owner,
                   bool fourLightRig)
{
    if (!blobs.running || ownerKind < 0 || ownerKind >= kBlobOwnerKinds || position == nullptr ||
        blobs.items.size() >= kMostBlobShadows)
        return false;
    blobs.items.push_back({.ownerKind = ownerKind,
                           .position = position,
                           .ownerShown = ownerShown,
                           .owner = owner,
                           .side = fourLightRig ? kBlobSideFourLights : kBlobSide,
                           .fourLightRig = fourLightRig});
    return true;
}

// Only the first entry of that owner goes; an unknown owner changes nothing. Later entries move
// down by one, which shifts what an earlier `BlobShadows` span shows.
void BlobShadowRemove(const void* owner)
{
    const auto found = std::ranges::find(blobs.items, owner, &BlobShadow::owner);
    if (found != blobs.items.end())
        blobs.items.erase(found);
}

void BlobShadowSetEnabled(const void* owner, bool enabled)
{
    const auto found = std::ranges::find(blobs.items, owner, &BlobShadow::owner);
    if (found != blobs.items.end())
        found->enabled = enabled;
}

// Returns the previous setting, so that a caller can put it back afterwards.
bool BlobShadowsShow(bool shown)
{
    return std::exchange(blobs.shown, shown);
}

std::span<const BlobShadow> BlobShadows()
{
    return blobs.items;
}

size_t BlobShadowsVisible()
{
    if (!blobs.running || !blobs.shown)
        return 0;
    return static_cast<size_t>(std::ranges::count_if(blobs.items, Visible));
}

void BlobShadowsDraw(BlobGround ground)
{
    if (BlobShadowsVisible() == 0)
        return;
    // Geometry queued earlier has to be drawn under the old states before they change below.
    PrimBatchFlush();
    PrimBatchSetShader("stock");
    SetRenderStateCached(Rs(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    SetRenderStateCached(Rs(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    // Patches leave no depth behind, so overlapping ones blend instead of hiding each other.
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 0);
    // In the office, furniture in front can hide a shadow through the depth test. Elsewhere the
    // test is off and patches cover whatever is already drawn there, so the draw order matters.
    if (ground == BlobGround::Office) {
        SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
        DepthBiasSetAt(kOfficeDepthBias);
    } else {
        SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 0);
    }
    if (PictureTexture() != nullptr) {
        for (const BlobPicture picture : {BlobPicture::Plain, BlobPicture::FourLights, BlobPicture::Office})
            DrawPictures(ground, picture);
    } else {
        PrimBatchBegin(gfx::Primitive::TriangleList, BatchModulate::On, BatchTexture::Off);
        for (const BlobShadow& shadow : blobs.items)
            if (Visible(shadow))
                DrawFan(shadow);
    }
    // Fixed values are set from here on, not those found on entry; lighting and the blend factors
    // stay as set above.
    PrimBatchEnd();
    DepthBiasClear();
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CounterClockwise));
}

}  // namespace render
