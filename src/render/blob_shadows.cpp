/*
 * Keeps a list of flat ground shadows and draws each as a ring of blended triangles, dark at the
 * centre and clear at the rim. An entry holds pointers to its owner's position and shown flag,
 * read again at every draw, so a shadow follows its owner without updates. The owner must
 * therefore remove the entry before that storage goes away. BlobShadowsStart has to come before
 * the first addition, and BlobShadowsStop drops all entries.
 */
#include "render/blob_shadows.h"

#include "render/device_layer.h"
#include "render/primitive_batcher.h"
#include "render/render_context.h"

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

// Adding and drawing both need running; shown holds back only the drawing and leaves the entries
// in place.
struct BlobState {
    bool running = false;
    bool shown = true;
    std::vector<BlobShadow> items;
};
BlobState blobs;

uint32_t Rs(gfx::RenderState s)
{
    return static_cast<uint32_t>(s);
}

bool Visible(const BlobShadow& shadow)
{
    // A null ownerShown means the owner counts as shown at all times.
    return shadow.enabled && shadow.position != nullptr && (shadow.ownerShown == nullptr || *shadow.ownerShown);
}

void DrawOne(const BlobShadow& shadow)
{
    const core::Vec3T& at = *shadow.position;
    const float radius = shadow.side * 0.5f;
    const float z = at.z + kLift;
    // Clamping first keeps the alpha within 0 to 150: intensity 0.5 gives 75, and 3.0 still gives
    // 150.
    const auto alpha = static_cast<uint32_t>(std::clamp(shadow.intensity, 0.0f, 1.0f) * kCentreAlpha);
    // The alpha sits in the top byte and the colour below it stays black, so 75 becomes
    // 0x4B000000.
    const uint32_t centre = alpha << 24;
    constexpr uint32_t kClearRim = 0;
    for (int32_t side = 0; side < kRimSides; ++side) {
        // Twelve sides make steps of 30 degrees: side 3 runs from 90 to 120.
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kRimSides;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side + 1) / kRimSides;
        PrimTriangleColours({at.x, at.y, z}, centre, {at.x + radius * std::cos(a0), at.y + radius * std::sin(a0), z},
                            kClearRim, {at.x + radius * std::cos(a1), at.y + radius * std::sin(a1), z}, kClearRim);
    }
}

}  // namespace

void BlobShadowsStart()
{
    blobs.items.clear();
    // Room for the full number is taken now and BlobShadowAdd stops at that number, so adding
    // never moves the entries.
    blobs.items.reserve(kMostBlobShadows);
    blobs.running = true;
    blobs.shown = true;
}

void BlobShadowsStop()
{
    blobs = BlobState{};
}

bool BlobShadowsRunning()
{
    return blobs.running;
}

bool BlobShadowAdd(int32_t ownerKind, const core::Vec3T* position, const bool* ownerShown, const void* owner,
                   bool fourLightRig)
{
    // Owners are not checked for duplicates: one added twice has two entries, and removing or
    // disabling it reaches only the first.
    if (!blobs.running || ownerKind < 0 || ownerKind >= kBlobOwnerKinds || position == nullptr ||
        blobs.items.size() >= kMostBlobShadows)
        return false;
    blobs.items.push_back({.ownerKind = ownerKind,
                           .position = position,
                           .ownerShown = ownerShown,
                           .owner = owner,
                           .side = fourLightRig ? kBlobSideFourLights : kBlobSide});
    return true;
}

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

bool BlobShadowsShow(bool shown)
{
    // The old setting is returned so that a caller can put it back later.
    return std::exchange(blobs.shown, shown);
}

std::span<const BlobShadow> BlobShadows()
{
    // The span looks straight into the list, so take it afresh after any addition, removal, start
    // or stop.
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
    // Sends out what is already batched before the states below change, so that it is not drawn
    // with the shadows' settings.
    PrimBatchFlush();
    PrimBatchSetShader("stock");
    SetRenderStateCached(Rs(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    SetRenderStateCached(Rs(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    // Shadows leave no depth behind, so overlapping patches blend instead of cutting each other
    // off.
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 0);
    if (ground == BlobGround::Office) {
        SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
        DepthBiasSetAt(kOfficeDepthBias);
    } else {
        // Other ground has no depth test, so these patches cover whatever was drawn before them
        // and must come before anything that should stand over them.
        SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 0);
    }
    PrimBatchBegin(gfx::Primitive::TriangleList, BatchModulate::On, BatchTexture::Off);
    for (const BlobShadow& shadow : blobs.items)
        if (Visible(shadow))
            DrawOne(shadow);
    PrimBatchEnd();
    // Fixed values are set here, not the ones found on entry; lighting and the blend factors stay
    // as the shadows set them.
    DepthBiasClear();
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CounterClockwise));
}

}  // namespace render
