// The program entry and its main loop. The entry prepares the process (the single-instance lock, the quit signals,
// the minimum-system check, the window and device), then the loop brings the module manager and the groups up in
// their start states, ticks the manager until something asks the program to quit, and takes everything down in
// order. The exit code is 0 after a normal run.
#pragma once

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

/// The loop's own part: set-up, groups up, ticks until the running flag clears, groups down.
void RunMainLoop(const std::function<void()>& afterTick);
/// Ticks run by the last loop.
[[nodiscard]] uint64_t MainLoopTicks();

}  // namespace shell
