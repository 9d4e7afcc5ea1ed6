#include "render/figures/figure_passes.h"

#include "render/device/device_layer.h"
#include "render/lighting/scene_lights.h"

#include <algorithm>
#include <array>
#include <utility>

namespace render {
namespace {

namespace gfx = platform::gfx;

template <typename E>
constexpr uint32_t N(E value)
{
    return static_cast<uint32_t>(value);
}

/// Surfaces whose alpha is this low are not drawn at all.
constexpr uint32_t kAlphaCutout = 16;
/// A fading figure's depth pass keeps the surfaces whose alpha reaches this share of its fade.
constexpr float kFadeReference = 240.0f;

constexpr RenderStateValue kBlendedStates[] = {
    {N(gfx::RenderState::AlphaBlendEnable), 1},
    {N(gfx::RenderState::SrcBlend), N(gfx::Blend::SrcAlpha)},
    {N(gfx::RenderState::DestBlend), N(gfx::Blend::InvSrcAlpha)},
    {N(gfx::RenderState::CullMode), N(gfx::Cull::None)},
    {N(gfx::RenderState::AlphaTestEnable), 1},
    {N(gfx::RenderState::AlphaFunc), N(gfx::Compare::Greater)},
    {N(gfx::RenderState::AlphaRef), kAlphaCutout},
    // A fading figure's colour pass meets the depth its own depth pass wrote.
    {N(gfx::RenderState::ZFunc), N(gfx::Compare::LessEqual)},
    {kStateListEnd, 0},
};

constexpr size_t kFadeReferenceEntry = 6;
struct PassesState {
    /// The depth-only kind: the destination is kept whatever the figure's colour, and its alpha reference is
    /// rewritten for each fading figure.
    std::array<RenderStateValue, 9> fading{{
        {N(gfx::RenderState::AlphaBlendEnable), 1},
        {N(gfx::RenderState::SrcBlend), N(gfx::Blend::Zero)},
        {N(gfx::RenderState::DestBlend), N(gfx::Blend::One)},
        {N(gfx::RenderState::CullMode), N(gfx::Cull::None)},
        {N(gfx::RenderState::AlphaTestEnable), 1},
        {N(gfx::RenderState::AlphaFunc), N(gfx::Compare::GreaterEqual)},
        {N(gfx::RenderState::AlphaRef), static_cast<uint32_t>(kFadeReference)},
        {N(gfx::RenderState::ZFunc), N(gfx::Compare::LessEqual)},
        {kStateListEnd, 0},
    }};
    std::array<RenderStateSet, 3> sets{};
    uint32_t sceneAlpha = 0;
};
PassesState passes;

/// A run draws with its records' vertex alpha; the scene's comes back after it.
void FigureRunAlpha(int32_t phase, const ClusterTemplate& look)
{
    if (phase != 0) {
        passes.sceneAlpha = GetGlobalAlpha();
        SetGlobalAlpha(static_cast<uint8_t>(std::min<uint32_t>(look.block[kFigureAlphaWord], 0xFF)));
        return;
    }
    SetGlobalAlpha(static_cast<uint8_t>(passes.sceneAlpha >> 24));
}

RenderStateSet& SetOf(FigurePass pass)
{
    RenderStateSet& set = passes.sets[static_cast<size_t>(pass)];
    set.states = pass == FigurePass::Fading ? passes.fading.data() : kBlendedStates;
    set.callback = FigureRunAlpha;
    return set;
}

struct SurfaceSubmission {
    FigureSurface surface;
    FigureSubmission submission;
};
constexpr SurfaceSubmission kHeadSubmissions[] = {
    {FigureSurface::Eye, {FigurePass::Group, 4}},        {FigureSurface::Skin, {FigurePass::Group, 6}},
    {FigureSurface::Brow, {FigurePass::Group, 7}},       {FigureSurface::Hair, {FigurePass::Record, 7}},
    {FigureSurface::Headwear, {FigurePass::Record, 10}},
};
constexpr FigureSubmission kHeadOther{FigurePass::Record, 8};
constexpr FigureSubmission kBody{FigurePass::Record, 5};

}  // namespace

const RenderStateSet& FigurePassStates(FigurePass pass)
{
    return SetOf(pass);
}

void FigurePassSetFade(float fade)
{
    const float reference = std::clamp(fade, 0.0f, 1.0f) * kFadeReference;
    passes.fading[kFadeReferenceEntry].value = static_cast<uint32_t>(reference);
}

uint32_t FigurePassFadeReference()
{
    return passes.fading[kFadeReferenceEntry].value;
}

FigureSubmission FigureSubmissionOf(FigureModelPart part, std::optional<FigureSurface> surface)
{
    if (part == FigureModelPart::Body)
        return kBody;
    for (const SurfaceSubmission& row : kHeadSubmissions)
        if (surface == row.surface)
            return row.submission;
    return kHeadOther;
}

}  // namespace render
