/*
 * Keeps the run's state in one file-local record, which the functions here read and write without
 * a lock. A fatal report stores its message there, prints it, may show a box, then clears the
 * running flag as an ordinary quit does. The quiet setting silences notes and the box, but not the
 * fatal line.
 */
#include "shell/app/program.h"

#include "platform/window/window_events.h"

#include <cstdio>
#include <cstdlib>

namespace shell {
namespace {

constexpr size_t kCommandLineLength = 1023;

struct Program {
    std::string commandLine;
    bool running = false;
    std::optional<std::string> fatal;
};
Program program;

bool Quiet()
{
    // Any non-empty value counts, even "0".
    const char* quiet = std::getenv("STRANDEL_QUIET");
    return quiet != nullptr && *quiet != '\0';
}

}  // namespace

void SaveCommandLine(std::string_view line)
{
    program.commandLine = line.substr(0, kCommandLineLength);
}

const std::string& SavedCommandLine()
{
    return program.commandLine;
}

bool CommandLineHasSwitch(std::string_view word)
{
    return program.commandLine.find(word) != std::string::npos;
}

void SetRunning(bool running)
{
    program.running = running;
}

bool IsRunning()
{
    return program.running;
}

void RequestQuit()
{
    program.running = false;
}

void ReportFatal(std::string_view message, FatalShown shown)
{
    if (program.fatal)
        return;
    // Stored before the box opens, so a report made meanwhile stops at the test above; the copy
    // also supplies the terminator that a view may lack.
    program.fatal = std::string(message);
    std::fprintf(stderr, "strandel: %s\n", program.fatal->c_str());
    // Tests run with no one to close the box.
    if (!Quiet() && shown == FatalShown::No)
        platform::ShowMessageBox(platform::MessageKind::Error, "Strandel", program.fatal->c_str());
    RequestQuit();
}

std::optional<std::string> FatalMessage()
{
    return program.fatal;
}

void ClearFatal()
{
    // The running flag stays as it is; only a later report can be recorded again.
    program.fatal.reset();
}

std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

void LogNote(std::string_view note)
{
    if (!Quiet())
        std::fprintf(stderr, "strandel: %.*s\n", static_cast<int>(note.size()), note.data());
}

}  // namespace shell
