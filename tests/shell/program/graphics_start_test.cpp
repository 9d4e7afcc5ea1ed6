// The real program started on hosts that cannot give it OpenGL 3.3: a driver that offers an older version, and a
// video driver with no OpenGL at all. Each run says why it cannot go on, names what the host said, and ends at once
// with a non-zero exit; nothing hangs. Each run is a process of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr auto kMostRunTime = std::chrono::seconds(30);
constexpr auto kPollEvery = std::chrono::milliseconds(20);

struct Host {
    const char* what;
    const char* videoDriver;
    const char* glVersion;   ///< what the software driver claims to offer, or null for its own
    const char* hostSaying;  ///< a piece of what the host's reason must hold
};

constexpr Host kHosts[] = {
    {"a driver that offers OpenGL 3.0", "offscreen", "3.0", "OpenGL 3.3 is not available"},
    {"a video driver with no OpenGL", "dummy", nullptr, "("},
};

struct Outcome {
    std::optional<int> exitCode;  ///< nothing when a signal ended it
    bool hung = false;
    std::string errors;
};

Outcome RunOn(const Host& host, const fs::path& folder)
{
    const fs::path errors = folder / "errors.txt";
    const pid_t child = fork();
    if (child == 0) {
        freopen(errors.c_str(), "w", stderr);
        setenv("SDL_VIDEODRIVER", host.videoDriver, 1);
        if (host.glVersion != nullptr)
            setenv("MESA_GL_VERSION_OVERRIDE", host.glVersion, 1);
        setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
        unsetenv("STRANDEL_QUIET");
        const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "strandel").string();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > kMostRunTime) {
            outcome.hung = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    outcome.errors = text.str();
    return outcome;
}

TEST(GraphicsStart, WithNoUsableOpenGlTheProgramSaysSoAndExitsNonZero)
{
    const fs::path folder = fs::temp_directory_path() / ("GraphicsStart_" + std::to_string(getpid()));
    for (const Host& host : kHosts) {
        SCOPED_TRACE(host.what);
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        const Outcome outcome = RunOn(host, folder);
        EXPECT_FALSE(outcome.hung);
        ASSERT_TRUE(outcome.exitCode) << "ended by a signal: " << outcome.errors;
        EXPECT_NE(*outcome.exitCode, 0) << outcome.errors;
        EXPECT_NE(outcome.errors.find("Could not initialize OpenGL 3.3"), std::string::npos) << outcome.errors;
        EXPECT_NE(outcome.errors.find(host.hostSaying), std::string::npos) << outcome.errors;
        EXPECT_NE(outcome.errors.find("will now exit."), std::string::npos) << outcome.errors;
    }
    fs::remove_all(folder);
}

}  // namespace
