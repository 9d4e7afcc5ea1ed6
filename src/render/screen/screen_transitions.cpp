/*
 * Runs one full-screen transition at a time as a small state machine, and keeps a separate centred
 * image. ScreenTransitionStart only records the request; the first tick hooks DrawOnView into the
 * main view, later ticks move the counter, and the last one unhooks it, reports the end and frees
 * the screen copy. Between ticks the view's callback reaches Handle with the Draw phase, which
 * paints from the progress that the tick stored. All of it shares the one record behind
 * Transition(), and the drawing goes through the primitive batcher, whose collected vertices must
 * be flushed before device states change.
 */
#include "render/screen/screen_transitions.h"

#include "core/memory/heap.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/device/surface_capture.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/views.h"
#include "render/screen/primitive_batcher.h"

#include <algorithm>
#include <array>

namespace render {
namespace {

namespace gfx = platform::gfx;

// The transition draws over the finished view, after its list.
constexpr uint32_t kTransitionStage = 2;

// Adapts ScreenTransitionDraw, which takes an untyped pointer, to the view's callback signature.
// The same function is passed when adding and removing, as it identifies the entry.
void DrawOnView(ViewT* view)
{
    ScreenTransitionDraw(view);
}

constexpr float kAlphaScale = 255.0f;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr uint32_t kAlphaShift = 24;
constexpr float kImageScreenWidth = 800.0f;
constexpr float kImageScreenHeight = 600.0f;
constexpr uint32_t kImageMatrixRegisters = 4;

struct TransitionState {
    TransitionType type = TransitionType::None;
    // Ticks done so far. The transition ends when a tick finds it equal to frames, which is how
    // ScreenTransitionRelease forces the end.
    uint32_t counter = 0;
    uint32_t frames = 0;
    void* view = nullptr;
    uint32_t argument = 0;
    // What the drawing uses. It falls from 1 towards 0 for every type but the held fade-out, where
    // it rises; the callback is given its own, rising value.
    float progress = 0;
    TransitionCallback callback = nullptr;
    // Set only for the fade-out that holds: the counter then stops one short of frames, so only
    // ScreenTransitionRelease ends it.
    bool hold = false;
    gfx::Texture* copy = nullptr;
    bool started = false;
    bool enabled = true;
    ScreenImage image;
    bool imageLoaded = false;
    bool imageVisible = false;
};

TransitionState& Transition()
{
    static TransitionState state;
    return state;
}

uint32_t Rs(gfx::RenderState s)
{
    return static_cast<uint32_t>(s);
}

// Clamped before scaling so that the result fits the top byte of a colour; the fraction is
// dropped, so 0.5 gives 127.
uint32_t AlphaOf(float progress)
{
    return static_cast<uint32_t>(std::clamp(progress, 0.0f, 1.0f) * kAlphaScale);
}

void ReleaseCopy()
{
    if (Transition().copy != nullptr)
        (void)ReleaseTextureCounted(Transition().copy);
    // Cleared so that the next transition takes a new copy: GrabScreen returns early while a
    // texture is held.
    Transition().copy = nullptr;
}

// The old picture, copied from the back buffer at the first draw of a type that shows it.
void GrabScreen()
{
    TransitionState& s = Transition();
    if (s.copy != nullptr)
        return;
    gfx::Surface* back = GetBackBufferSurface(0);
    if (back == nullptr)
        return;
    gfx::SurfaceDesc desc = back->Desc();
    // The description was copied out above, so the reference to the back buffer can go before the
    // texture is created.
    back->Release();
    uint32_t size = ScreenCopySize(desc.width, desc.height);
    s.copy = CreateTextureCounted(size, size, 1, 0, desc.format, gfx::Pool::Managed);
    if (s.copy != nullptr && !CaptureBackBufferToTexture(s.copy, true))
        ReleaseCopy();
    pending::HoldPlayerRender(kHoldWhileCopied);
}

// States of a full-screen pass; restored by EndPass.
struct Pass {
    bool fog;
};

// Sets blending over whatever is on the screen, with depth and culling off. Nothing here flushes,
// so vertices still pending in the batcher would be drawn with these states. Only the fog switch
// is remembered; EndPass puts fixed values in the others.
Pass BeginPass(bool textured)
{
    Pass pass{FogEnable(false)};
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 1);
    SetBlendMode(BlendMode::Alpha);
    if (textured) {
        SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp),
                                   static_cast<uint32_t>(gfx::TextureOp::Modulate));
        SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaOp),
                                   static_cast<uint32_t>(gfx::TextureOp::Modulate));
        SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressU),
                              static_cast<uint32_t>(gfx::AddressMode::Clamp));
        SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressV),
                              static_cast<uint32_t>(gfx::AddressMode::Clamp));
        SetTextureCached(0, Transition().copy);
    }
    PrimBatchSetShader("screenspace");
    return pass;
}

void EndPass(const Pass& pass, bool textured)
{
    // Must come first: the quad is still only collected in the batcher, and would otherwise be
    // drawn with the stock shader and no texture.
    PrimBatchFlush();
    PrimBatchSetShader("stock");
    if (textured) {
        SetTextureCached(0, nullptr);
        SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp),
                                   static_cast<uint32_t>(gfx::TextureOp::Modulate));
        SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaOp),
                                   static_cast<uint32_t>(gfx::TextureOp::Modulate));
    }
    SetBlendMode(BlendMode::Opaque);
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::ZWriteEnable), 1);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CounterClockwise));
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 0);
    (void)FogEnable(pass.fog);  // the switch from before the pass, put back
}

// The copy on a clip-space rectangle, with the alpha given.
void DrawCopy(float left, float right, float top, float bottom, uint32_t alpha)
{
    Pass pass = BeginPass(true);
    // The shift binds tighter than the or: alpha 127 gives 0x7FFFFFFF, white at about half
    // strength.
    uint32_t colour = kWhite | alpha << kAlphaShift;
    PrimQuadTextured({left, top, kTransitionDepth}, {0, 0}, {right, top, kTransitionDepth}, {1, 0},
                     {right, bottom, kTransitionDepth}, {1, 1}, {left, bottom, kTransitionDepth}, {0, 1}, colour);
    EndPass(pass, true);
}

// The top byte of the argument is dropped and replaced by the alpha, so 0xFF102030 at alpha 127 is
// drawn as 0x7F102030.
void DrawColour(uint32_t argument, uint32_t alpha)
{
    Pass pass = BeginPass(false);
    PrimRect(-1, 1, 1, -1, (argument & kColourMask) | alpha << kAlphaShift);
    EndPass(pass, false);
}

// The share still to run: with 4 frames the counters 0 to 3 give 1, 0.75, 0.5 and 0.25. Zero
// frames would divide by zero and count as 1.
float Progress(const TransitionState& s)
{
    return s.frames == 0 ? 1.0f : 1.0f - static_cast<float>(s.counter) / static_cast<float>(s.frames);
}

// One handler per type: told the phase, it accepts with true. While transitions are off each accepts and does
// nothing.
bool Handle(TransitionType type, TransitionPhase phase)
{
    TransitionState& s = Transition();
    // Returns before the progress is updated, so ScreenTransitionProgress keeps its last value
    // while the callback is still told of each step.
    if (!s.enabled)
        return true;
    // Relies on the order of the enum values: the four types that show the old picture come first
    // and stand together.
    bool copies = type >= TransitionType::CrossFade && type <= TransitionType::Shrink;
    if (phase == TransitionPhase::Advance) {
        // The divisor is one less than frames because ScreenTransitionStart added one: a fade of
        // 30 runs with 31, the counter stops at 30, and 30 / 30 holds the colour at full strength.
        if (type == TransitionType::FadeOutToColourAndHold && s.hold)
            s.progress = s.frames > 1 ? static_cast<float>(s.counter) / static_cast<float>(s.frames - 1) : 1.0f;
        else if (type == TransitionType::FadeOutToColourAndHold)
            s.progress = s.frames == 0 ? 1.0f : static_cast<float>(s.counter) / static_cast<float>(s.frames);
        else
            s.progress = Progress(s);
        return true;
    }
    if (phase != TransitionPhase::Draw)
        return true;
    if (copies)
        GrabScreen();
    float p = s.progress;
    switch (type) {
    case TransitionType::CrossFade:
        DrawCopy(-1, 1, 1, -1, AlphaOf(p));
        break;
    case TransitionType::Zoom:
        // Grows from the exact screen at 1 to twice its size at 0 while fading: at 0.5 the
        // rectangle runs from -1.5 to 1.5 with alpha 127.
        DrawCopy(p - 2, 2 - p, 2 - p, p - 2, AlphaOf(p));
        break;
    case TransitionType::Slide:
        // Covers the screen at 1 and moves off to the right as the progress falls to 0.
        DrawCopy(-1 + 2 * (1 - p), 1 + 2 * (1 - p), 1, -1, AlphaOf(1));
        break;
    case TransitionType::Shrink:
        // Closes in on the centre at full opacity; at 0.5 it covers the middle half of the width
        // and height.
        DrawCopy(-p, p, p, -p, AlphaOf(1));
        break;
    case TransitionType::FadeInFromColour:
    case TransitionType::FadeOutToColourAndHold:
        DrawColour(s.argument, AlphaOf(p));
        break;
    case TransitionType::None:
        return false;
    }
    return true;
}

bool HasHandler(TransitionType type)
{
    return type >= TransitionType::CrossFade && type <= TransitionType::FadeOutToColourAndHold;
}

void Tell(TransitionPhase phase, float progress)
{
    if (Transition().callback != nullptr)
        Transition().callback(phase, progress);
}

}  // namespace

uint32_t ScreenCopySize(uint32_t width, uint32_t height)
{
    uint32_t size = kScreenCopyLargest;
    // An 800 x 600 buffer gives 512, and 640 x 480 gives 256, since 512 exceeds the height. The
    // lower bound of 1 ends the loop for a side of zero.
    while (size > 1 && (size > width || size > height))
        size /= 2;
    return size;
}

void ScreenTransitionInit(void* mainView)
{
    TransitionState& s = Transition();
    // A different view is taken only after ScreenTransitionShutdown has cleared the flag.
    if (s.started)
        return;
    s.type = TransitionType::None;
    s.counter = 0;
    s.frames = 0;
    s.view = mainView;
    s.started = true;
}

void ScreenTransitionShutdown()
{
    TransitionState& s = Transition();
    if (!s.started)
        return;
    ScreenTransitionRelease();
    ReleaseCopy();
    s.started = false;
}

bool CanStartScreenTransition(uint32_t)
{
    // Ignores its argument and compares the largest single free block, not the total; exactly the
    // needed size is refused.
    return core::MemLargestFree(core::MemHeapId::Main) > kTransitionMemoryNeeded;
}

void ScreenTransitionStart(TransitionType type, uint32_t frames, uint32_t drawArgument, TransitionCallback callback)
{
    ScreenTransitionRelease();
    bool colour = type == TransitionType::FadeInFromColour || type == TransitionType::FadeOutToColourAndHold;
    // The colour fades take no screen copy and skip the memory test. A refused type gets the End
    // call without a Start, and the transition that was running has already been ended.
    if (!colour && !CanStartScreenTransition(0)) {
        if (callback != nullptr)
            callback(TransitionPhase::End, 1.0f);
        return;
    }
    TransitionState& s = Transition();
    s.type = type;
    s.counter = 0;
    s.frames = frames;
    s.argument = drawArgument;
    s.callback = callback;
    s.progress = 0;
    if (type == TransitionType::FadeOutToColourAndHold) {
        s.hold = true;
        // The extra frame gives the counter a place to rest at the requested length.
        ++s.frames;
    }
}

void ScreenTransitionTick()
{
    TransitionState& s = Transition();
    if (!HasHandler(s.type))
        return;
    // With zero frames the same tick goes on past the advance block, so start and end both happen
    // in it.
    if (s.counter == 0) {
        if (!Handle(s.type, TransitionPhase::Start)) {
            s.type = TransitionType::None;
            return;
        }
        Tell(TransitionPhase::Start, 0.0f);
        // A view whose callback list is full draws no transition; the transition still runs and reports its end.
        (void)ViewAddRenderCallback(static_cast<ViewT*>(s.view), kTransitionStage, DrawOnView, 0);
    }
    if (s.counter < s.frames) {
        (void)Handle(s.type, TransitionPhase::Advance);
        if (s.hold) {
            Tell(TransitionPhase::Advance, s.frames > 1 ? static_cast<float>(s.counter) / (s.frames - 1) : 1.0f);
            if (s.counter + 1 < s.frames)
                ++s.counter;
        } else {
            // With 4 frames the callback hears 0, 0.25, 0.5 and 0.75, then 1 from the end phase on
            // the fifth tick.
            Tell(TransitionPhase::Advance, static_cast<float>(s.counter) / static_cast<float>(s.frames));
            ++s.counter;
        }
        return;
    }
    // Unhooked before the copy is released, so the view no longer calls a draw that would use that
    // texture.
    ViewRemoveRenderCallback(static_cast<ViewT*>(s.view), DrawOnView);
    (void)Handle(s.type, TransitionPhase::End);
    Tell(TransitionPhase::End, 1.0f);
    ReleaseCopy();
    s.type = TransitionType::None;
    pending::HoldPlayerRender(kHoldAfterTransition);
}

void ScreenTransitionRelease()
{
    TransitionState& s = Transition();
    if (!HasHandler(s.type))
        return;
    // Cleared here because ScreenTransitionStart only ever sets it; left on, the next transition
    // would be held too.
    s.hold = false;
    // Makes the tick below take the end path. If no tick has run yet and frames is not zero, the
    // callback hears End without Start.
    s.counter = s.frames;
    ScreenTransitionTick();
    pending::HoldPlayerRender(kHoldAfterTransition);
}

void ScreenTransitionDraw(void*)
{
    if (HasHandler(Transition().type))
        (void)Handle(Transition().type, TransitionPhase::Draw);
}

bool SetScreenTransitionsEnabled(bool on)
{
    bool previous = Transition().enabled;
    Transition().enabled = on;
    return previous;
}

TransitionType ScreenTransitionType()
{
    return Transition().type;
}

float ScreenTransitionProgress()
{
    return Transition().progress;
}

// Takes over the texture reference, which FreeScreenImage later releases. Loading hides the image,
// so ShowScreenImage(true) has to follow it.
void LoadScreenImage(const ScreenImage& image)
{
    Transition().image = image;
    Transition().imageLoaded = image.texture != nullptr;
    Transition().imageVisible = false;
}

void FreeScreenImage()
{
    TransitionState& s = Transition();
    if (s.image.texture != nullptr)
        (void)ReleaseTextureCounted(s.image.texture);
    s.image = {};
    s.imageLoaded = false;
    s.imageVisible = false;
}

void ShowScreenImage(bool visible)
{
    Transition().imageVisible = visible;
}

void DrawScreenImage(const ScreenImage& image, float x, float y, uint32_t colour)
{
    float halfW = kImageScreenWidth / 2;
    float halfH = kImageScreenHeight / 2;
    // Pixels to clip space, with y turned over: x 400 gives 0, y 0 gives 1 and y 600 gives -1.
    float cx = (x - halfW) / halfW;
    float cy = (halfH - y) / halfH;
    // Half the width in clip units, which span 2: an image 200 wide gives 0.25, and from -0.25 to
    // 0.25 is a quarter of the screen.
    float w = static_cast<float>(image.width) / kImageScreenWidth;
    float h = static_cast<float>(image.height) / kImageScreenHeight;
    SetTextureCached(0, image.texture);
    PrimRectTextured(cx - w, cx + w, cy + h, cy - h, 0, 1, 0, 1, colour);
    // Drawn at once, because the caller changes the texture and the states right after.
    PrimBatchFlush();
}

void ScreenImageFrame()
{
    TransitionState& s = Transition();
    if (!s.imageLoaded || !s.imageVisible)
        return;
    PrimBatchSetShader("stock");
    // The image is placed in clip space: the view and projection that the stock pipeline mirrors are identities.
    for (uint32_t reg : {kRegView, kRegProjection}) {
        VSConstantIdentity(reg);
        VSConstantsCommit(reg, kImageMatrixRegisters);
    }
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 1);
    DrawScreenImage(s.image, kImageScreenWidth / 2, kImageScreenHeight / 2, 0xFFFFFFFF);
    SetTextureCached(0, nullptr);
    SetRenderStateCached(Rs(gfx::RenderState::AlphaBlendEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CounterClockwise));
    SetRenderStateCached(Rs(gfx::RenderState::ZEnable), 1);
}

}  // namespace render
