// The program entry and its main loop. The entry prepares the process (the single-instance lock, the quit signals,
// the minimum-system check, the window and device), then the loop brings the module manager and the groups up in
// their start states, ticks the manager until something asks the program to quit, and takes everything down in
// order. The exit code is 0 after a normal run, and after a machine found unfit to run the game.
#pragma once

#include "platform/memory_status.h"

#include <cstdint>
#include <functional>
#include <string>

namespace shell {

/// The exit codes of a run.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitNotStarted = -1;  ///< another instance runs, or no window or device could be made
inline constexpr int kExitRefused = 1;      ///< the user chose not to go on, or the run could not go on

struct ProgramOptions {
    std::string commandLine;
    /// A device that draws nothing, for runs with no screen to show; the window system still delivers input.
    bool noPicture = false;
    /// Runs once after every tick of the loop (tests drive the game through it).
    std::function<void()> afterTick;
};

[[nodiscard]] int RunProgram(const ProgramOptions& options);

/// What the start-up finds of the machine: fit, unfit (an error: the run ends), weak (a warning: the user may go
/// on) or short of free memory now (the user may go on).
enum class SystemVerdict : uint8_t { Fit, Unfit, Weak, LowMemory };
struct SystemCheck {
    SystemVerdict verdict = SystemVerdict::Fit;
    std::string message;  ///< the text to show; empty when fit
};
// The thresholds of the check.
inline constexpr uint64_t kMegabyte = 1024 * 1024;
inline constexpr uint64_t kLeastFreeMemory = 210 * kMegabyte;  ///< free physical memory and swap together
inline constexpr uint64_t kWarnTotalMemory = 224 * kMegabyte;
inline constexpr int32_t kLeastProcessorMhz = 795;
inline constexpr uint64_t kLowMemoryTotal = 120 * kMegabyte;
inline constexpr uint64_t kLowMemoryFree = 16 * kMegabyte;
inline constexpr uint32_t kLowMemoryLoadPercent = 70;
/// The minimum-system check on the host's figures: errors first, then warnings, then the low-memory question.
[[nodiscard]] SystemCheck CheckMinimumSystem(const platform::MemoryStatus& memory, int32_t processorMhz);

/// The loop's own part: set-up, groups up, ticks until the running flag clears, groups down.
void RunMainLoop(const std::function<void()>& afterTick);
/// Ticks run by the last loop.
[[nodiscard]] uint64_t MainLoopTicks();

}  // namespace shell
