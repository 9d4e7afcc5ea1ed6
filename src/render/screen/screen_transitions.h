// Screen transitions: short full-screen effects between two pictures. The old picture fades, zooms, slides or
// shrinks away over the new one, or the screen fades from or to a flat colour. One runs at a time; the game loop
// advances it once a frame, the main view's render callback draws it, and it reports its progress to an optional
// callback. Also here: the centred screen image that the camera code shows and hides.
#pragma once

#include "platform/graphics/device.h"

#include <cstdint>

namespace render {

enum class TransitionType : int32_t {
    None = 0,
    CrossFade = 1,
    Zoom = 2,
    Slide = 3,
    Shrink = 4,
    FadeInFromColour = 5,
    FadeOutToColourAndHold = 6,
};
enum class TransitionPhase : int32_t { Start = 0, Advance = 1, Draw = 2, End = 3 };

/// Told the phase and the progress: 0 at the start, rising to 1 at the end.
using TransitionCallback = void (*)(TransitionPhase phase, float progress);

/// The largest free block the screen copy needs of the main heap.
constexpr size_t kTransitionMemoryNeeded = 0x300000;
constexpr uint32_t kScreenCopyLargest = 512;
constexpr float kTransitionDepth = 0.01f;
constexpr int32_t kHoldAfterTransition = 2;
constexpr int32_t kHoldWhileCopied = 1000;

/// Remembers the main view; the first call only.
void ScreenTransitionInit(void* mainView);
void ScreenTransitionShutdown();
/// Ends a running transition first. Types that copy the screen start only with memory for the copy; otherwise
/// the callback is told the end at once.
void ScreenTransitionStart(TransitionType type, uint32_t frames, uint32_t drawArgument, TransitionCallback callback);
[[nodiscard]] bool CanStartScreenTransition(uint32_t bytes);
/// Once a frame, from the game loop.
void ScreenTransitionTick();
/// Ends a running transition, a held one included.
void ScreenTransitionRelease();
/// The main view's render callback: draws the running transition.
void ScreenTransitionDraw(void* view = nullptr);
/// Gives the setting before. While off every transition runs its course and draws nothing.
bool SetScreenTransitionsEnabled(bool on);
[[nodiscard]] TransitionType ScreenTransitionType();
[[nodiscard]] float ScreenTransitionProgress();
/// The size of the screen copy for a back buffer: 512, halved until it fits both sides.
[[nodiscard]] uint32_t ScreenCopySize(uint32_t width, uint32_t height);

/// The centred image: a texture with its size in pixels.
struct ScreenImage {
    platform::gfx::Texture* texture = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};
/// Takes the image to show; loaded and hidden.
void LoadScreenImage(const ScreenImage& image);
void FreeScreenImage();
void ShowScreenImage(bool visible);
/// At (x, y) of an 800 x 600 screen, in the colour given.
void DrawScreenImage(const ScreenImage& image, float x, float y, uint32_t colour);
/// Per frame: the image, when loaded and visible, centred in opaque white.
void ScreenImageFrame();

}  // namespace render
