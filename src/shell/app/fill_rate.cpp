#include "shell/app/fill_rate.h"

#include "platform/clock.h"
#include "platform/graphics/device.h"
#include "platform/threads.h"
#include "render/device/device_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace shell {
namespace {

namespace gfx = platform::gfx;

constexpr float kFailedScore = 1.0f;
constexpr uint32_t kLargestEdge = 1024;
constexpr uint8_t kGreyArgb8 = 0x80;
constexpr uint8_t kGreyArgb4 = 0x88;
constexpr uint32_t kSettleMs = 300;
constexpr int32_t kRuns = 2;
constexpr uint32_t kTriangles = 600;
constexpr uint32_t kIndexRepeats = 300;
constexpr float kScoreScale = 400.0f;
constexpr uint32_t kFullColourBits = 32;
constexpr float kShortestMs = 0.001f;  // a device that does no work still gives a finite score
constexpr float kMicrosecondsPerMs = 1000.0f;

constexpr float kFieldOfView = 1.57f;
constexpr float kAspect = 1.333f;
constexpr float kNear = 1.0f;
constexpr float kFar = 100.0f;

// Render and sampler state numbers, as the state caches take them.
constexpr uint32_t kZEnable = static_cast<uint32_t>(gfx::RenderState::ZEnable);
constexpr uint32_t kCullMode = static_cast<uint32_t>(gfx::RenderState::CullMode);
constexpr uint32_t kAlphaBlend = static_cast<uint32_t>(gfx::RenderState::AlphaBlendEnable);
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kCullCounterClockwise = 3;
constexpr uint32_t kLinear = 2;
constexpr std::array kFilters{static_cast<uint32_t>(gfx::SamplerState::MinFilter),
                              static_cast<uint32_t>(gfx::SamplerState::MagFilter),
                              static_cast<uint32_t>(gfx::SamplerState::MipFilter)};

/// Position, colour and one pair of texture coordinates: 24 bytes.
struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24);
constexpr uint32_t kQuadFvf = gfx::fvf::kXyz | gfx::fvf::kDiffuse | 1u << gfx::fvf::kTexCountShift;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr float kHalfWidth = 1.33f;
constexpr float kQuadDepth = 1.1f;
constexpr std::array<QuadVertex, 4> kQuad{{
    {-kHalfWidth, 1.0f, kQuadDepth, kRed, 0.0f, 0.0f},
    {kHalfWidth, 1.0f, kQuadDepth, kRed, 1.0f, 0.0f},
    {kHalfWidth, -1.0f, kQuadDepth, kRed, 1.0f, 1.0f},
    {-kHalfWidth, -1.0f, kQuadDepth, kRed, 0.0f, 1.0f},
}};

/// The corners 0, 1, 2, 3 over and over: one fan of 600 triangles, every one of them over the same pixels.
std::array<uint16_t, kIndexRepeats * 4> FanIndices()
{
    std::array<uint16_t, kIndexRepeats * 4> indices{};
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i % 4);
    return indices;
}

/// A left-handed perspective of the field of view, aspect and depth range.
gfx::Matrix4 Perspective()
{
    const float yScale = 1.0f / std::tan(kFieldOfView / 2.0f);
    gfx::Matrix4 m;
    m.m[0][0] = yScale / kAspect;
    m.m[1][1] = yScale;
    m.m[2][2] = kFar / (kFar - kNear);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -kNear * kFar / (kFar - kNear);
    m.m[3][3] = 0.0f;
    return m;
}

/// The test texture, the largest square the device allows up to 1024, every level filled with mid grey.
gfx::Texture* MakeTestTexture(gfx::Device& device)
{
    const gfx::Caps& caps = device.Capabilities();
    const uint32_t edge = std::min({caps.maxTextureWidth, caps.maxTextureHeight, kLargestEdge});
    if (edge == 0)
        return nullptr;
    const bool fullColour = device.CheckTextureFormat(gfx::Format::A8R8G8B8);
    const gfx::Format format = fullColour ? gfx::Format::A8R8G8B8 : gfx::Format::A4R4G4B4;
    const uint8_t fill = fullColour ? kGreyArgb8 : kGreyArgb4;
    gfx::Texture* texture = render::CreateTextureCounted(edge, edge, 0, 0, format, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    for (uint32_t level = 0; level < texture->LevelCount(); ++level) {
        gfx::Surface* surface = texture->SurfaceLevel(level);
        gfx::LockedRect locked;
        if (surface == nullptr || surface->Lock(locked, nullptr, 0) != gfx::Result::Ok) {
            if (surface != nullptr)
                surface->Release();
            (void)render::ReleaseTextureCounted(texture);  // its answer is the count left, not a failure
            return nullptr;
        }
        const gfx::SurfaceDesc desc = surface->Desc();
        std::memset(locked.bits, fill, static_cast<size_t>(locked.pitch) * desc.height);
        (void)surface->Unlock();  // a locked surface always unlocks; the level is filled either way
        surface->Release();
    }
    return texture;
}

/// Waits until the device has drawn everything, by locking what it draws into.
bool WaitForTheDrawing()
{
    gfx::Surface* target = render::GetRenderTargetSurface();
    if (target == nullptr)
        return false;
    gfx::LockedRect locked;
    const bool read = target->Lock(locked, nullptr, gfx::kLockReadOnly) == gfx::Result::Ok;
    // The lock was only there to wait for the drawing; unlocking a locked target cannot fail to matter.
    if (read)
        (void)target->Unlock();
    target->Release();
    return read;
}

/// One run: the milliseconds from the draw to the picture's completion; none when a step fails.
std::optional<float> TimeOneRun(gfx::Device& device, gfx::Texture* texture)
{
    static const std::array<uint16_t, kIndexRepeats* 4> kIndices = FanIndices();
    render::DevSetTransform(gfx::TransformSlot::World, gfx::Matrix4{});
    render::DevSetTransform(gfx::TransformSlot::View, gfx::Matrix4{});
    render::DevSetTransform(gfx::TransformSlot::Projection, Perspective());
    render::SetRenderStateCached(kZEnable, 1);
    render::SetRenderStateCached(kCullMode, kCullNone);
    render::SetRenderStateCached(kAlphaBlend, 1);
    for (const uint32_t filter : kFilters)
        render::SetSamplerStateCached(0, filter, kLinear);
    render::SetTextureCached(0, texture);
    (void)render::SetFVFCached(kQuadFvf);  // its answer is the format bound before, which the restore resets
    if (device.BeginScene() != gfx::Result::Ok)
        return std::nullopt;
    const uint64_t start = platform::Microseconds();
    const gfx::Result drawn =
        render::DevDrawIndexedPrimitiveUP(gfx::Primitive::TriangleFan, 0, kQuad.size(), kTriangles, kIndices.data(),
                                          gfx::Format::Index16, kQuad.data(), sizeof(QuadVertex));
    const bool ended = device.EndScene() == gfx::Result::Ok;
    const bool finished = drawn == gfx::Result::Ok && ended && WaitForTheDrawing();
    const uint64_t end = platform::Microseconds();
    if (!finished)
        return std::nullopt;
    return static_cast<float>(end - start) / kMicrosecondsPerMs;
}

/// The states the game draws with, whatever the measurement left.
void RestoreStates()
{
    for (const uint32_t filter : kFilters)
        render::SetSamplerStateCached(0, filter, kLinear);
    render::SetRenderStateCached(kZEnable, 1);
    render::SetRenderStateCached(kCullMode, kCullCounterClockwise);
    render::SetRenderStateCached(kAlphaBlend, 0);
    render::SetTextureCached(0, nullptr);
}

}  // namespace

float MeasureFillRate()
{
    gfx::Device* device = render::LayerDevice();
    if (device == nullptr)
        return kFailedScore;
    gfx::Texture* texture = MakeTestTexture(*device);
    if (texture == nullptr)
        return kFailedScore;
    // Thread and process priority stay as they are: an ordinary process may not raise its own.
    platform::Sleep(kSettleMs);
    std::optional<float> milliseconds;
    {
        const platform::ProcessorPin pin;
        for (int32_t run = 0; run < kRuns; ++run) {
            milliseconds = TimeOneRun(*device, texture);
            if (!milliseconds)
                break;
        }
    }
    RestoreStates();
    (void)render::ReleaseTextureCounted(texture);  // its answer is the count left, not a failure
    if (!milliseconds)
        return kFailedScore;
    float score = kScoreScale / std::max(*milliseconds, kShortestMs);
    if (render::FormatBitsPerPixel(render::BackBufferFormat()) < kFullColourBits)
        score /= 2.0f;
    return score;
}

}  // namespace shell
