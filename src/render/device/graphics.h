// The graphics facade: how the game loop, the view renderer and the interface start and end a frame, present it
// and ask for the screen size. Its one piece of design is the render lock, held from the start of a frame to its
// end, so that a thread that must touch render resources can wait for the frame being drawn to finish.
//
// Beside it sits the guard that starts and stops the facade as the "Glib" library, a call that runs at once or
// after the open frame, and one frame-end callback slot (a screenshot asks for one).
#pragma once

#include <cstdint>

namespace render {

/// What the start of the graphics library reports.
enum GlibResult : uint32_t { kGlibOk = 0, kGlibStartedAlready = 0xE0001, kGlibNotStarted = 0xE0002 };

/// A call that takes one value.
using GlibCall = void (*)(int32_t value);

/// The widescreen layout's frame size.
constexpr int32_t kWidescreenWidth = 640;
constexpr int32_t kWidescreenHeight = 336;

/// Starts the facade; refuses a second start.
uint32_t GlibInit(int32_t config);
uint32_t GlibShutdown();
/// True while started; the render-lock operations do nothing otherwise.
[[nodiscard]] bool GlibReady();
/// Runs the call at once, or after the frame while one is open.
void GlibRunOrDefer(GlibCall call, int32_t value);
/// Replaces what the slot held; a one-shot callback empties the slot when it has run at a frame's end.
void GlibSetFrameEndCallback(GlibCall call, int32_t value, bool oneShot);
void GlibClearFrameEndCallback();
[[nodiscard]] int32_t GlibFrameValue();

/// The facade's own start and stop, run by the library guard.
uint32_t GfxInitState(int32_t config);
uint32_t GfxShutdownState();
/// False, with no lock taken, while the device is lost; true holds the render lock until GfxEndFrame.
[[nodiscard]] bool GfxBeginFrame();
void GfxEndFrame();
/// The end of a drawn frame, once its scene is closed and before it is shown: the calls held back during the frame,
/// then the frame-end callback. GfxEndFrame runs it; so does a frame that is drawn without the facade's frame.
void GfxRunFrameEndCalls();
/// Presents and toggles the frame parity; the parity before, in the low byte.
uint8_t GfxFlip();
[[nodiscard]] int32_t GfxScreenWidth();
[[nodiscard]] int32_t GfxScreenHeight();
void GfxSetScreenWidth(int32_t width);
void GfxSetScreenHeight(int32_t height);
void GfxSetFrameMode(int32_t mode);
[[nodiscard]] int32_t GfxFrameMode();
/// Returns once the frame being drawn on another thread has ended.
void GfxSyncRenderLock();
/// Holds the render lock, so that no frame is drawn while the device changes, until RenderUnlock.
void RenderLock();
void RenderUnlock();
void GfxLockAndBeginScene();
void GfxQueueDepthClear();
void GfxSetScissor(int32_t x, int32_t width, int32_t y, int32_t height);
[[nodiscard]] int32_t GfxWidescreenQueryA();
[[nodiscard]] int32_t GfxWidescreenQueryB();
[[nodiscard]] int32_t GfxWidescreenWidth();
[[nodiscard]] int32_t GfxWidescreenHeight();
[[nodiscard]] int32_t GfxReservedValue();
/// True between GfxEndFrame and the deferred flush of the frame that follows.
[[nodiscard]] bool GfxFrameDrawn();
void GfxClearFrameDrawn();
/// The game's floating-point control word as the loop last set it; the word set before comes back. The host's
/// rounding is never changed: every cast of the game already truncates, as the word asks.
uint16_t SetFpuControlWord(uint16_t word);

}  // namespace render
