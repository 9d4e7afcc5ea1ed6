/*
 * Fills the state tables a device begins with, ends the life of counted objects, and pads a
 * display's mode list. StartStates writes only into arrays its caller owns, overwriting every
 * entry, so it can serve at creation and again at a reset. Release works on the count inside the
 * object itself. OfferCommonSizes appends to the caller's list and leaves the entries already
 * there in place.
 */
#include "platform/graphics/device.h"

#include <algorithm>

namespace platform::gfx {
namespace {

struct StateValue {
    RenderState state;
    uint32_t value;
};

// The states every device starts with and returns to at a reset.
const StateValue kRenderStateStart[] = {
    {RenderState::ZEnable, 1},
    {RenderState::FillMode, static_cast<uint32_t>(FillMode::Solid)},
    {RenderState::ShadeMode, static_cast<uint32_t>(ShadeMode::Gouraud)},
    {RenderState::ZWriteEnable, 1},
    {RenderState::LastPixel, 1},
    {RenderState::SrcBlend, static_cast<uint32_t>(Blend::One)},
    {RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero)},
    {RenderState::CullMode, static_cast<uint32_t>(Cull::CounterClockwise)},
    {RenderState::ZFunc, static_cast<uint32_t>(Compare::LessEqual)},
    {RenderState::AlphaFunc, static_cast<uint32_t>(Compare::Always)},
    {RenderState::FogEnd, 0x3F800000},      // 1.0
    {RenderState::FogDensity, 0x3F800000},  // 1.0
    {RenderState::StencilFail, static_cast<uint32_t>(StencilOp::Keep)},
    {RenderState::StencilZFail, static_cast<uint32_t>(StencilOp::Keep)},
    {RenderState::StencilPass, static_cast<uint32_t>(StencilOp::Keep)},
    {RenderState::StencilFunc, static_cast<uint32_t>(Compare::Always)},
    {RenderState::StencilMask, 0xFFFFFFFF},
    {RenderState::StencilWriteMask, 0xFFFFFFFF},
    {RenderState::TextureFactor, 0xFFFFFFFF},
    {RenderState::Clipping, 1},
    {RenderState::Lighting, 1},
    {RenderState::ColorVertex, 1},
    {RenderState::LocalViewer, 1},
    {RenderState::DiffuseMaterialSource, static_cast<uint32_t>(MaterialSource::Diffuse)},
    {RenderState::SpecularMaterialSource, static_cast<uint32_t>(MaterialSource::Specular)},
    {RenderState::PointSize, 0x3F800000},  // 1.0
    {RenderState::MultisampleAntialias, 1},
    {RenderState::ColorWriteEnable, 0xF},
    {RenderState::BlendOp, static_cast<uint32_t>(BlendOp::Add)},
};

// The state's stored number is its index in RenderStates; the highest named one, DepthBias at 195,
// stays below the 256 entries.
uint32_t Rs(RenderState state)
{
    return static_cast<uint32_t>(state);
}

// The sizes a program may ask for that every display of old offered.
constexpr std::array<std::pair<uint32_t, uint32_t>, 6> kCommonSizes{
    {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1280, 1024}}};

}  // namespace

void StartStates(RenderStates& render, StageStates& stages, SamplerStates& samplers, bool depthBuffer)
{
    // Clearing first drops values from earlier use and leaves states without a table row at 0,
    // such as AlphaBlendEnable and FogEnable.
    render.fill(0);
    for (const StateValue& start : kRenderStateStart)
        render[Rs(start.state)] = start.value;
    // Must follow the loop, whose table row sets ZEnable to 1 even when there is no depth buffer.
    render[Rs(RenderState::ZEnable)] = depthBuffer ? 1 : 0;
    for (uint32_t stage = 0; stage < kMaxSamplers; ++stage) {
        auto& s = stages[stage];
        s.fill(0);
        // The generic value parameter lets one helper take enum values as well as the plain stage
        // number. Stage 3 gets TexCoordIndex 3: coordinate set 3, with the source bits at 0 for
        // the vertex.
        auto set = [&s](StageState type, auto value) { s[static_cast<uint32_t>(type)] = static_cast<uint32_t>(value); };
        set(StageState::ColorOp, stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        set(StageState::ColorArg1, TextureArg::Texture);
        set(StageState::ColorArg2, TextureArg::Current);
        set(StageState::AlphaOp, stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        set(StageState::AlphaArg1, TextureArg::Texture);
        set(StageState::AlphaArg2, TextureArg::Current);
        set(StageState::TexCoordIndex, stage);
        set(StageState::ColorArg0, TextureArg::Current);
        set(StageState::AlphaArg0, TextureArg::Current);
        set(StageState::ResultArg, TextureArg::Current);
        auto& sampler = samplers[stage];
        // MipFilter stays at 0, which is Filter::None.
        sampler.fill(0);
        sampler[static_cast<uint32_t>(SamplerState::AddressU)] = static_cast<uint32_t>(AddressMode::Wrap);
        sampler[static_cast<uint32_t>(SamplerState::AddressV)] = static_cast<uint32_t>(AddressMode::Wrap);
        sampler[static_cast<uint32_t>(SamplerState::AddressW)] = static_cast<uint32_t>(AddressMode::Wrap);
        sampler[static_cast<uint32_t>(SamplerState::MagFilter)] = static_cast<uint32_t>(Filter::Point);
        sampler[static_cast<uint32_t>(SamplerState::MinFilter)] = static_cast<uint32_t>(Filter::Point);
        sampler[static_cast<uint32_t>(SamplerState::MaxAnisotropy)] = 1;
    }
}

// The count starts at 1 for the creator, so a new object goes at its first Release unless AddRef
// came before. The object must come from new, and a caller must not touch it after giving up its
// own reference.
uint32_t Resource::Release()
{
    // Kept in a local because references_ is gone once the object is deleted.
    uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

void OfferCommonSizes(std::vector<DisplayMode>& modes, const DisplayMode& desktop)
{
    // Only sizes are compared, so entries differing in refresh rate or format still count as the
    // desktop's. An empty list also passes.
    const bool onlyDesktopSize = std::all_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
        return m.width == desktop.width && m.height == desktop.height;
    });
    if (!onlyDesktopSize || desktop.width == 0)
        return;
    // A 1366x768 desktop gains 640x480, 800x600 and 1024x768 in each format, six entries; 1152x864
    // is too tall. A second call then finds smaller sizes and adds nothing.
    for (Format format : {Format::X8R8G8B8, Format::R5G6B5})
        for (auto [width, height] : kCommonSizes)
            if (width <= desktop.width && height <= desktop.height &&
                (width != desktop.width || height != desktop.height))
                modes.push_back({width, height, desktop.refreshRate, format});
}

}  // namespace platform::gfx
