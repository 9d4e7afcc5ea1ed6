/*
 * Draws a background and one animation frame over it, first on the caller's thread and then from a
 * thread of its own. The loaders turn pictures into quads, background before frames;
 * LoadingScreenStart draws the opening frames, creates the lock and starts ThreadLoop;
 * LoadingScreenStop joins it and forgets the quads. Both threads reach the same static
 * LoadingState. The mutex decides who may use the device, and the device context is taken after
 * locking and given up before unlocking.
 */
#include "render/screen/loading_screen.h"

#include "pending/render.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "platform/window/window_events.h"
#include "render/device/device_layer.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/screen/primitive_batcher.h"
#include "render/textures/textures.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr float kVerticalScale = 2.1f;
constexpr uint32_t kOpaque = 255;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kAlphaShift = 24;
/// The player render waits this many frames after a loading frame, so that no figure is drawn half set up.
constexpr int32_t kPlayerRenderHoldFrames = 50;

uint32_t Rs(gfx::RenderState s)
{
    return static_cast<uint32_t>(s);
}

// The quads hold plain texture pointers owned elsewhere, so LoadingScreenStop has to run before
// those textures are released. The atomics are the values that both threads touch without the
// lock.
struct LoadingState {
    LoadingQuad background;
    std::vector<LoadingQuad> frames;
    uint32_t currentFrame = 0;
    uint16_t ticks = 0;
    uint16_t ticksPerFrame = 1;
    LoadingRect rect;
    int32_t mode = kLoadingModeNone;
    // Exists only between LoadingScreenStart and LoadingScreenStop; test running before using it.
    std::unique_ptr<std::mutex> lock;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> framesDrawn{0};
    platform::Thread thread;
};

LoadingState& Loading()
{
    static LoadingState state;
    return state;
}

uint32_t PowerOfTwoAtLeast(uint32_t n)
{
    uint32_t p = 2;
    while (p < n)
        p *= 2;
    return p;
}

// The corners and the texture coordinates run in the same order, so entry 2 of both is the bottom
// right, where the drawing code reads the far edges.
LoadingQuad MakeQuad(const LoadingPicture& picture, const LoadingRect& clip)
{
    LoadingQuad quad;
    quad.picture = picture;
    quad.corners = {{{clip.left, clip.top, 0},
                     {clip.right, clip.top, 0},
                     {clip.right, clip.bottom, 0},
                     {clip.left, clip.bottom, 0}}};
    auto [u, v] = LoadingPictureExtent(picture);
    quad.uv = {{{0, 0}, {u, 0}, {u, v}, {0, v}}};
    return quad;
}

void ClampAddressing()
{
    SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressU),
                          static_cast<uint32_t>(gfx::AddressMode::Clamp));
    SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressV),
                          static_cast<uint32_t>(gfx::AddressMode::Clamp));
}

void SetStageZeroModulate()
{
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp),
                               static_cast<uint32_t>(gfx::TextureOp::Modulate));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaOp),
                               static_cast<uint32_t>(gfx::TextureOp::Modulate));
}

// The device's context goes with the lock: whoever holds the lock holds the context.
void TakeDevice()
{
    if (gfx::Device* device = LayerDevice())
        device->MakeCurrent(false);
}

void GiveDeviceUp()
{
    if (gfx::Device* device = LayerDevice())
        device->MakeCurrent(true);
}

// The lock covers just the drawing. Counting and sleeping happen outside it, which gives the main
// thread its chance to take the device between two frames.
void ThreadLoop()
{
    LoadingState& s = Loading();
    while (!s.stop.load()) {
        {
            std::lock_guard<std::mutex> guard(*s.lock);
            TakeDevice();
            LoadingScreenDrawFrame(kOpaque);
            GiveDeviceUp();
        }
        s.framesDrawn.fetch_add(1);
        // With ticksPerFrame 10 the picture changes on every tenth pass, about 100 ms plus the
        // drawing time.
        if (++s.ticks >= s.ticksPerFrame) {
            s.ticks = 0;
            // An animation without frames would otherwise divide by zero.
            if (!s.frames.empty())
                s.currentFrame = (s.currentFrame + 1) % static_cast<uint32_t>(s.frames.size());
        }
        platform::Sleep(kLoadingTickMs);
    }
}

}  // namespace

// A 640 by 480 picture sits in a 1024 by 512 texture and gives 0.625 and 0.9375. An empty picture
// gives 0 and 0, since the divisor is at least 2.
std::array<float, 2> LoadingPictureExtent(const LoadingPicture& picture)
{
    return {static_cast<float>(picture.width) / static_cast<float>(PowerOfTwoAtLeast(picture.width)),
            static_cast<float>(picture.height) / static_cast<float>(PowerOfTwoAtLeast(picture.height))};
}

void LoadingScreenLoadBackground(std::span<const LoadingPicture> set)
{
    // An empty set still yields a full-screen quad, with no texture bound.
    LoadingPicture picture = set.empty() ? LoadingPicture{} : set[0];
    Loading().background = MakeQuad(picture, {-1, 1, 1, -1});
}

// On a 640 by 480 background, x 320 becomes 0 and x 640 becomes 1, while y 240 becomes 1 - 1.05 =
// -0.05. Y is subtracted because pixels count downwards and clip space upwards. Both sizes must be
// above zero.
LoadingRect LoadingRectToClip(const LoadingRect& rect, uint32_t backgroundWidth, uint32_t backgroundHeight)
{
    float w = static_cast<float>(backgroundWidth);
    float h = static_cast<float>(backgroundHeight);
    return {2 / w * rect.left - 1, 2 / w * rect.right - 1, 1 - kVerticalScale / h * rect.top,
            1 - kVerticalScale / h * rect.bottom};
}

void LoadingScreenLoadFrames(std::span<const LoadingPicture> set, uint32_t count, const LoadingRect& rect)
{
    LoadingState& s = Loading();
    s.frames.clear();
    s.currentFrame = 0;
    s.rect = rect;
    // The rectangle is scaled by the background's size, so LoadingScreenLoadBackground has to come
    // first.
    const LoadingPicture& background = s.background.picture;
    LoadingRect clip = LoadingRectToClip(rect, background.width, background.height);
    for (uint32_t i = 0; i < count; ++i) {
        // A picture missing from the set gives a quad that binds no texture.
        LoadingPicture picture = i + 1 < set.size() ? set[i + 1] : LoadingPicture{};
        s.frames.push_back(MakeQuad(picture, clip));
    }
}

void LoadingScreenDrawQuad(uint8_t alpha, const LoadingQuad& quad)
{
    SetTextureCached(0, quad.picture.texture);
    ClampAddressing();
    // The alpha lands in the empty top byte: 128 gives 0x80FFFFFF.
    uint32_t colour = kWhite + (uint32_t{alpha} << kAlphaShift);
    PrimRectTextured(quad.corners[0][0], quad.corners[1][0], quad.corners[0][1], quad.corners[2][1], 0, quad.uv[2][0],
                     0, quad.uv[2][1], colour);
    // The batcher does not track textures, so the quad must go out before the next one binds its
    // own.
    PrimBatchFlush();
}

void LoadingScreenDrawFrame(uint8_t alpha)
{
    LoadingState& s = Loading();
    gfx::Device* device = LayerDevice();
    if (device == nullptr || device->TestCooperativeLevel() != gfx::Result::Ok)
        return;
    // The device test has just passed, so the scene begins; its end below stays paired either way.
    (void)DeviceBeginScene(true);
    ApplyDefaultsAndDepthBits();
    const bool fog = FogEnable(false);
    const BlendMode blend = CurrentBlendMode();
    // A mode that sets no states (none chosen yet) would leave this frame's blending on, and the menus drawn next
    // rely on theirs: the states themselves are put back as well.
    const uint32_t blending = RenderStateShadow(Rs(gfx::RenderState::AlphaBlendEnable));
    const uint32_t source = RenderStateShadow(Rs(gfx::RenderState::SrcBlend));
    const uint32_t destination = RenderStateShadow(Rs(gfx::RenderState::DestBlend));
    // The picture's own slot records are taken from the state heap, out of the way of the loads it covers.
    const std::optional<core::MemHeapId> heap = TextureSlotHeap(core::MemHeapId::State);
    // Without a depth test the order of drawing decides what is on top: background first, then the
    // frame.
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetStageZeroModulate();
    SetBlendMode(BlendMode::Alpha);
    const char* pipeline = s.mode == kLoadingModeStock ? "stock" : "screenspace";
    VertexShaderPush(pipeline);
    // The batcher binds a pipeline by its own stored name when it flushes, so pushing the pipeline
    // alone would not be enough.
    PrimBatchSetShader(pipeline);
    LoadingScreenDrawQuad(alpha, s.background);
    if (s.currentFrame < s.frames.size())
        LoadingScreenDrawQuad(alpha, s.frames[s.currentFrame]);
    // Ending the scene fails only when none is open, and a failed present is a lost device, which the next frame's
    // device test skips.
    (void)DeviceEndScene();
    (void)DevicePresent();
    VertexShaderPop();
    VertexShaderSetTop("stock");
    PrimBatchSetShader("stock");
    (void)TextureSlotHeap(heap);  // the heap chosen here, handed back
    // The mode comes back first and the three saved states after it, so that the saved values win
    // over whatever the mode sets.
    SetBlendMode(blend);
    SetRenderStateCached(Rs(gfx::RenderState::DestBlend), destination);
    SetRenderStateCached(Rs(gfx::RenderState::SrcBlend), source);
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), blending);
    SetStageZeroModulate();
    // Culling and depth testing return to fixed values, not to saved ones.
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CounterClockwise));
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
    (void)FogEnable(fog);  // the setting from before the frame, put back
    pending::HoldPlayerRender(kPlayerRenderHoldFrames);
    // Leaves no loading picture bound in slot 0 once the frame is done.
    SetTextureCached(0, nullptr);
}

// Call it with no loading thread running, since it replaces the mutex such a thread would be
// using. Everything drawn here happens before the thread exists and so needs no lock.
void LoadingScreenStart(int32_t mode, bool fadeIn, uint16_t ticksPerFrame)
{
    LoadingState& s = Loading();
    s.mode = mode;
    // Zero is raised to 1, a new picture on each tick.
    s.ticksPerFrame = std::max<uint16_t>(ticksPerFrame, 1);
    if (mode == kLoadingModeStock) {
        SetClearColor(0);
        (void)DeviceClear();
    }
    // The draw shows whichever frame currentFrame names, so it is moved by hand and set back to 0
    // afterwards.
    for (uint32_t i = 0; i < s.frames.size(); ++i) {
        s.currentFrame = i;
        LoadingScreenDrawFrame(0);
    }
    s.currentFrame = 0;
    if (fadeIn) {
        // Alpha runs 0, 2, up to 254: 128 frames and at least about 1.3 seconds. The counter is
        // wider than a byte because 254 + 2 would wrap to 0 and never end the loop.
        for (uint32_t alpha = 0; alpha < kOpaque; alpha += kFadeStep) {
            LoadingScreenDrawFrame(static_cast<uint8_t>(alpha));
            platform::Sleep(kLoadingTickMs);
        }
    } else {
        LoadingScreenDrawFrame(kOpaque);
    }
    // The fade stops at 254, so this frame brings it to full opacity.
    LoadingScreenDrawFrame(kOpaque);
    s.lock = std::make_unique<std::mutex>();
    s.stop = false;
    s.framesDrawn = 0;
    s.running = true;
    // The context must be free before the new thread tries to take it.
    GiveDeviceUp();
    s.thread = platform::ThreadStart("loading screen", ThreadLoop);
}

namespace {
bool IsInput(platform::WindowMessage message)
{
    using platform::WindowMessage;
    switch (message) {
    case WindowMessage::KeyDown:
    case WindowMessage::KeyUp:
    case WindowMessage::MouseMove:
    case WindowMessage::LeftDown:
    case WindowMessage::LeftUp:
    case WindowMessage::LeftDoubleClick:
    case WindowMessage::RightDown:
    case WindowMessage::RightUp:
    case WindowMessage::RightDoubleClick:
    case WindowMessage::Wheel:
        return true;
    default:
        return false;
    }
}

/// What was typed or clicked at a picture that could not answer is not meant for the screen that follows it.
uint32_t DropLoadingInput()
{
    std::vector<platform::WindowEvent> kept;
    uint32_t dropped = 0;
    // The queue is emptied before anything is posted back; posting inside the loop could hand the
    // same event to the next poll. Kept events retain their order.
    while (const std::optional<platform::WindowEvent> event = platform::PollWindowEvent()) {
        if (IsInput(event->message))
            ++dropped;
        else
            kept.push_back(*event);
    }
    for (const platform::WindowEvent& event : kept)
        platform::PostWindowEvent(event);
    return dropped;
}
}  // namespace

// Must not be called while holding the loading lock: the join would wait for a thread that is
// itself waiting for that lock.
uint32_t LoadingScreenStop()
{
    LoadingState& s = Loading();
    if (s.running) {
        s.stop = true;
        s.thread.join();
        s.thread = {};
        s.running = false;
        // The mutex goes only after the join, when the thread can no longer be using it.
        s.lock.reset();
        // The thread gave the context up after its last frame, so the caller takes it back here.
        TakeDevice();
    }
    s.frames.clear();
    s.background = {};
    const uint32_t dropped = DropLoadingInput();
    s.mode = kLoadingModeNone;
    return dropped;
}

// Changes the mode alone; a running thread and the loaded quads stay.
void LoadingScreenReset()
{
    Loading().mode = kLoadingModeNone;
}

// The mutex is not recursive, so a thread must not enter twice. Starting or stopping the screen
// between lock and unlock would break the pair, as both test running.
void LoadingScreenLock()
{
    LoadingState& s = Loading();
    if (!s.running)
        return;
    s.lock->lock();
    TakeDevice();
}

void LoadingScreenUnlock()
{
    LoadingState& s = Loading();
    if (!s.running)
        return;
    // Given up while still locked, so the thread that locks next finds the context free.
    GiveDeviceUp();
    s.lock->unlock();
}

int32_t LoadingMode()
{
    return Loading().mode;
}

uint32_t LoadingCurrentFrame()
{
    return Loading().currentFrame;
}

uint32_t LoadingFramesDrawn()
{
    return Loading().framesDrawn.load();
}

const LoadingQuad& LoadingBackground()
{
    return Loading().background;
}

}  // namespace render
