// The real program started beside each of its data files removed or cut short in turn: a file it cannot do without
// ends the run at once with a message that names it, one it can do without is skipped, and nothing crashes or
// hangs. Each run is a process of its own, with the program and its data copied into a folder of the test's.

#include "shell/modules/module_work.h"

#include <gtest/gtest.h>
#include <signal.h>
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
constexpr auto kHealthyRunTime = std::chrono::milliseconds(1500);
constexpr auto kPollEvery = std::chrono::milliseconds(20);

fs::path BuiltFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

struct Outcome {
    std::optional<int> exitCode;  ///< nothing when a signal ended it
    bool hung = false;
    std::string errors;
};

enum class Ending : uint8_t { OnItsOwn, AskedToQuit };

class DataFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("DataFiles_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "home");
        // The program reads beside itself, so it is copied with its data; the data files are links but for the one
        // under test, which becomes a copy of its own.
        fs::copy_file(BuiltFolder() / "strandel", folder_ / "strandel");
        for (const fs::directory_entry& entry : fs::directory_iterator(BuiltFolder())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && (name.ends_with(".dat") || name.ends_with(".db")))
                fs::create_symlink(entry.path(), folder_ / name);
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Remove(std::string_view name) { fs::remove(folder_ / name); }

    void CutShort(std::string_view name)
    {
        const fs::path file = folder_ / name;
        const fs::path source = fs::read_symlink(file);
        fs::remove(file);
        const auto size = fs::file_size(source);
        std::ifstream in(source, std::ios::binary);
        std::string bytes(size / 2, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void Garbage(std::string_view name) { std::ofstream(folder_ / name, std::ios::binary) << "not a resource file"; }

    Outcome Run(Ending ending)
    {
        const fs::path errors = folder_ / "errors.txt";
        const pid_t child = fork();
        if (child == 0) {
            freopen(errors.c_str(), "w", stderr);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("XDG_DATA_HOME", (folder_ / "home").c_str(), 1);
            unsetenv("STRANDEL_QUIET");
            const std::string program = (folder_ / "strandel").string();
            execl(program.c_str(), program.c_str(), "nopicture", static_cast<char*>(nullptr));
            _exit(127);
        }
        Outcome outcome;
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        bool asked = false;
        while (waitpid(child, &status, WNOHANG) == 0) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            if (ending == Ending::AskedToQuit && !asked && elapsed > kHealthyRunTime) {
                kill(child, SIGTERM);
                asked = true;
            }
            if (elapsed > kMostRunTime) {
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

    fs::path folder_;
};

TEST_F(DataFiles, WithAllOfThemTheGameRunsUntilAskedToQuit)
{
    const Outcome outcome = Run(Ending::AskedToQuit);
    EXPECT_FALSE(outcome.hung);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
}

TEST_F(DataFiles, ARequiredFileMissingOrCutShortEndsTheRunNamingIt)
{
    for (std::string_view name : shell::RequiredDataFiles()) {
        for (bool cut : {false, true}) {
            SCOPED_TRACE(std::string(name) + (cut ? " cut short" : " removed"));
            TearDown();
            SetUp();
            if (cut)
                CutShort(name);
            else
                Remove(name);
            const Outcome outcome = Run(Ending::AskedToQuit);
            EXPECT_FALSE(outcome.hung);
            ASSERT_TRUE(outcome.exitCode) << "ended by a signal: " << outcome.errors;
            EXPECT_EQ(*outcome.exitCode, 1) << outcome.errors;
            EXPECT_NE(outcome.errors.find(name), std::string::npos) << outcome.errors;
        }
    }
}

TEST_F(DataFiles, AnOptionalFileMissingIsSkippedAndADamagedOneNamed)
{
    for (std::string_view name : {"gamedata.dat", "loaddata.dat", "fe.qkl", "mcdata.dat"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Remove(name);
        const Outcome skipped = Run(Ending::AskedToQuit);
        EXPECT_EQ(skipped.exitCode, 0) << skipped.errors;
        EXPECT_NE(skipped.errors.find(name), std::string::npos) << skipped.errors;

        Garbage(name);
        const Outcome damaged = Run(Ending::AskedToQuit);
        EXPECT_FALSE(damaged.hung);
        EXPECT_EQ(damaged.exitCode, 1) << damaged.errors;
        EXPECT_NE(damaged.errors.find(std::string(name) + " is damaged"), std::string::npos) << damaged.errors;
    }
}

TEST_F(DataFiles, ALoadingFileCutShortEndsTheRunNamingIt)
{
    CutShort("loaddata.dat");
    const Outcome outcome = Run(Ending::AskedToQuit);
    EXPECT_FALSE(outcome.hung);
    ASSERT_TRUE(outcome.exitCode) << "ended by a signal: " << outcome.errors;
    EXPECT_EQ(*outcome.exitCode, 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find("loaddata.dat"), std::string::npos) << outcome.errors;
}

}  // namespace
