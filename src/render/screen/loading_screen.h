// The loading screen: while the game loads, a thread of its own keeps a full-screen background on the screen with
// a small animation over it, drawn straight to the device. The thread draws only inside the loading screen's lock;
// the main thread takes the same lock around any device work while the screen may run, and the device's context
// goes with the lock to whichever thread holds it.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <span>

namespace render {

/// A picture of the loading set: its texture and its size in pixels (the texture may be larger).
struct LoadingPicture {
    platform::gfx::Texture* texture = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// One picture as drawn: clip-space corners (top-left, top-right, bottom-right, bottom-left) and the texture
/// coordinates of the image part of its texture.
struct LoadingQuad {
    LoadingPicture picture;
    std::array<std::array<float, 3>, 4> corners{};
    std::array<std::array<float, 2>, 4> uv{};
};

/// The animation's place on the background, in background pixels.
struct LoadingRect {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// Loading mode 3 draws with the "stock" pipeline, any other with "screenspace"; -1 means none runs.
constexpr int32_t kLoadingModeNone = -1;
constexpr int32_t kLoadingModeStock = 3;
constexpr uint32_t kLoadingTickMs = 10;
constexpr uint32_t kFadeStep = 2;

/// The background is picture 0 of the set, the animation frames the ones after it.
void LoadingScreenLoadBackground(std::span<const LoadingPicture> set);
void LoadingScreenLoadFrames(std::span<const LoadingPicture> set, uint32_t count, const LoadingRect& rect);
/// Background pixels to clip space; the vertical scale is 2.1, not 2, as the pictures were laid out.
LoadingRect LoadingRectToClip(const LoadingRect& rect, uint32_t backgroundWidth, uint32_t backgroundHeight);
/// U and V of a picture: its size over the smallest power of two, at least 2, that holds it.
std::array<float, 2> LoadingPictureExtent(const LoadingPicture& picture);
void LoadingScreenDrawQuad(uint8_t alpha, const LoadingQuad& quad);
/// Skipped while the device cannot draw.
void LoadingScreenDrawFrame(uint8_t alpha);
/// Draws every frame once transparent, fades in when asked, then starts the thread; it advances the animation
/// every ticksPerFrame ticks of kLoadingTickMs.
void LoadingScreenStart(int32_t mode, bool fadeIn, uint16_t ticksPerFrame);
/// Stops and joins the thread, frees the lock and forgets the pictures; the mode goes back to none. The keys and
/// mouse messages that came during the loading are dropped, and the number dropped is the answer; every other
/// window message stays for the game.
uint32_t LoadingScreenStop();
void LoadingScreenReset();
/// Enter and leave the lock when a loading screen runs, else nothing.
void LoadingScreenLock();
void LoadingScreenUnlock();
/// Holds the loading screen's lock for a scope of device work on the main thread.
class LoadingScreenGuard {
public:
    LoadingScreenGuard() { LoadingScreenLock(); }
    ~LoadingScreenGuard() { LoadingScreenUnlock(); }
    LoadingScreenGuard(const LoadingScreenGuard&) = delete;
    LoadingScreenGuard& operator=(const LoadingScreenGuard&) = delete;
};
[[nodiscard]] int32_t LoadingMode();
[[nodiscard]] uint32_t LoadingCurrentFrame();
/// Frames the thread has drawn since the start.
[[nodiscard]] uint32_t LoadingFramesDrawn();
[[nodiscard]] const LoadingQuad& LoadingBackground();

}  // namespace render
