// What the whole run shares: the saved command line and its switch words, the running flag that the main loop
// tests, and the first fatal failure, which ends the run with its message and a non-zero exit code once the tick in
// progress has finished. Main thread only.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

/// Keeps the command line, cut to the length that the switch tests search.
void SaveCommandLine(std::string_view line);
[[nodiscard]] const std::string& SavedCommandLine();
/// A substring test, as the switches ("exepath", "vrammeter", "memmeter") have always been matched.
[[nodiscard]] bool CommandLineHasSwitch(std::string_view word);

void SetRunning(bool running);
[[nodiscard]] bool IsRunning();
/// The loop ends after the tick in progress.
void RequestQuit();

/// The exit code of a run that cannot go on. The first failure is the one kept and shown.
inline constexpr int kExitFailure = 1;
/// Shows the message (a message box when the host can show one, and the error stream), and ends the run.
enum class FatalShown : bool { No, Already };
void ReportFatal(std::string_view message, FatalShown shown = FatalShown::No);
[[nodiscard]] std::optional<std::string> FatalMessage();
void ClearFatal();

/// The parts joined into one message.
[[nodiscard]] std::string Joined(std::initializer_list<std::string_view> parts);

/// Lines for the log of the run: files skipped, subsystems that did not come up.
void LogNote(std::string_view note);

}  // namespace shell
