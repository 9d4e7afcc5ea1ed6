// The frame steps: the work of one pass of the main loop in the front end and in a match. The loop has no fixed rate
// of its own; each step decides from the 60 Hz system clock whether simulation or interface steps are due, runs
// them in a fixed order, then draws and presents. When nothing is due the step waits for the window, so an idle
// menu does not spin a core.
#pragma once

#include <cstdint>

namespace shell {

/// The pacing and drawing that every frame step of the shell shares: two ticks a step at 60 ticks a second, a
/// quarter-second sleep while the window is inactive, the floating-point control word and the clear colour.
inline constexpr uint32_t kTicksPerStep = 2;
inline constexpr uint32_t kMsPerTick = 1000 / 60;
inline constexpr uint32_t kInactiveSleepMs = 250;
inline constexpr uint16_t kFpuWord = 0x0C7F;
inline constexpr uint32_t kClearColour = 0xFF000000;

/// The front end's pass; false once the front-end shell has left.
bool FrontEndFrameStep();
/// The office's pass while skivor creation or the office runs, paced as the front end is; the office's running flag.
bool OfficeFrame();
/// One frame of the menus, the pads, the music and the picture while a long step of the season holds the office's
/// frame, so that the screen stays alive; nothing outside such a step, nor from within one such frame.
void OfficeKeepAliveFrame();
/// Part of every front-end load: pacing and render options.
void FrontEndPrepare();
/// Run by the office's module start: its texture options, its pacing from now, and the render states it draws from.
void OfficeStartHook();
/// Run when the front-end shell starts: display mode, music, the view's render callback.
void FrontEndUiStarted();

/// Front-end pacing: how many interface steps a pass with this many system ticks since the last due one runs.
struct FrontEndPace {
    bool due = false;
    uint32_t steps = 0;
};
/// Below two ticks nothing is due; five steps or more are cut to one, so a stall brings no burst.
[[nodiscard]] FrontEndPace PaceFrontEnd(uint32_t elapsedTicks);

/// In-game pacing of one pass: whether the frame is due and whether it is drawn while the game runs behind.
struct InGamePace {
    bool due = false;
    bool skipDraw = false;
};
[[nodiscard]] InGamePace PaceInGame(uint32_t elapsedTicks, int32_t& lateFrames);

/// Overlay steps of a due frame: the accumulator and the step count for match ticks since the last due frame.
[[nodiscard]] int32_t OverlaySteps(int64_t matchTicks, int32_t& accumulator);

/// The 60 Hz clock value of the last frame step.
[[nodiscard]] uint32_t FrameStepLastTime();
void FrameStepSetLastTime(uint32_t ticks);
/// The count of logic updates; its reset also services the network link first in an online match.
void FrameStepCounterReset();
void FrameStepCounterAdd();
[[nodiscard]] uint32_t FrameStepCounter();
/// The frame-rate limit option as the last front-end load read it.
[[nodiscard]] uint8_t FrameStepSkipRender();
/// The processor's cycle counter in units of 1/360 of a millisecond at its clock rate; 0 when the rate is unknown.
[[nodiscard]] uint32_t CpuTimeUnits();
/// The line of the frame meter that is drawn next.
[[nodiscard]] int32_t* FrameMeterLineIndexAddress();
/// Stops the user's music and shuts the on-screen meters down, as the program closes.
void MediaAndMetersRelease();

/// Interface steps run since start; for tests and the benchmark.
[[nodiscard]] uint64_t FrontEndStepsRun();
[[nodiscard]] uint64_t FramesDrawn();

}  // namespace shell
