// The real program started beside each of its data files removed or cut short in turn: a file it cannot do without
// ends the run at once with a message that names it, one it can do without is skipped, and nothing crashes or
// hangs. Each run is a process of its own, with the program and its data copied into a folder of the test's. Then
// every data file, removed and cut short in turn, on the road from the title through a new career into the office:
// the run gets there, or ends with a message that names the file; it never crashes or hangs.

#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/module_work.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr auto kMostRunTime = std::chrono::seconds(30);
constexpr std::string_view kIntroMovie = "cameo1.dat";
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
        // The program reads beside itself, so it is copied with what lies beside it (the data files, the matrix
        // library's folder); those are links but for the data file under test, which becomes a copy of its own.
        fs::copy_file(BuiltFolder() / "strandel", folder_ / "strandel");
        for (const fs::directory_entry& entry : fs::directory_iterator(BuiltFolder())) {
            const std::string name = entry.path().filename().string();
            // The intro is left out: it plays for four seconds before the loading files are read, and these runs
            // are asked to quit sooner.
            if (name != "strandel" && name != kIntroMovie)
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

/// The game's data files beside the program: every resource file and database that the build compiles.
std::vector<std::string> BuiltDataFiles()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(BuiltFolder())) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && (extension == ".dat" || extension == ".db" || extension == ".qkl"))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// How a run on the road into the office ended, as the child process's exit status tells it.
enum class RoadEnd : int { InOffice = 0, Refused = 1, QuitBeforeOffice = 3, OtherCode = 4 };

/// Ticks on the main menu before the new career is chosen, in the office before the run quits, and in all before
/// a run that never reaches the office is ended.
constexpr uint64_t kMenuTicks = 10;
constexpr uint64_t kOfficeTicks = 60;
constexpr uint64_t kMostRoadTicks = 4000;
/// The processes that run at once, and the time that one may take before it counts as hung.
constexpr size_t kRunsAtOnce = 3;
constexpr auto kMostRoadTime = std::chrono::seconds(180);

/// In the child: drives the game in-process from the title into a new career's office, then quits; never returns.
[[noreturn]] void DriveIntoTheOffice(const fs::path& folder)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("STRANDEL_QUIET");
    setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    platform::SetHostFolders(folder.string() + "/", folder / "home" / "strandel");
    uint64_t ticks = 0;
    uint64_t menuTicks = 0;
    uint64_t officeTicks = 0;
    uint64_t titleTicks = 0;
    const auto tick = [&] {
        ++ticks;
        road::PressThroughTitle(titleTicks);
        const bool onMenu = shell::GetGroupState(shell::Group::MainFE) == shell::State::FeMainMenu &&
                            !shell::IsGroupActive(shell::Group::OffField);
        menuTicks = onMenu ? menuTicks + 1 : 0;
        if (menuTicks == kMenuTicks)
            (void)shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::NewCareer));
        if (shell::IsGroupActive(shell::Group::OffField))
            ++officeTicks;
        if (officeTicks == kOfficeTicks || ticks == kMostRoadTicks)
            shell::RequestQuit();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    if (const std::optional<std::string> fatal = shell::FatalMessage())
        std::fprintf(stderr, "%s\n", fatal->c_str());
    std::fflush(stderr);
    RoadEnd end = RoadEnd::OtherCode;
    if (code == shell::kExitNormal)
        end = officeTicks >= kOfficeTicks ? RoadEnd::InOffice : RoadEnd::QuitBeforeOffice;
    else if (code == shell::kExitRefused)
        end = RoadEnd::Refused;
    _exit(static_cast<int>(end));
}

/// One case of the road: its folder of data (links but for the file under test), its process and its outcome.
struct RoadCase {
    std::string file;
    bool cut = false;
    fs::path folder;
    pid_t child = 0;
    std::chrono::steady_clock::time_point start;
    Outcome outcome;
    bool done = false;
};

void PrepareRoadCase(RoadCase& road, const fs::path& root, int32_t number)
{
    road.folder = root / ("case" + std::to_string(number));
    fs::create_directories(road.folder / "home");
    for (const fs::directory_entry& entry : fs::directory_iterator(BuiltFolder())) {
        const std::string name = entry.path().filename().string();
        if (name == road.file) {
            if (!road.cut)
                continue;
            const auto size = fs::file_size(entry.path());
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes(size / 2, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            std::ofstream(road.folder / name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            continue;
        }
        if (entry.is_regular_file() || entry.is_directory())
            fs::create_symlink(entry.path(), road.folder / name);
    }
}

void StartRoadCase(RoadCase& road)
{
    road.start = std::chrono::steady_clock::now();
    road.child = fork();
    if (road.child == 0) {
        if (!freopen((road.folder / "errors.txt").c_str(), "w", stderr))
            _exit(static_cast<int>(RoadEnd::OtherCode));
        DriveIntoTheOffice(road.folder);
    }
}

/// Collects the case's end once its process has ended or overrun its time; true when it is over.
bool PollRoadCase(RoadCase& road)
{
    int status = 0;
    const pid_t ended = waitpid(road.child, &status, WNOHANG);
    if (ended == 0) {
        if (std::chrono::steady_clock::now() - road.start < kMostRoadTime)
            return false;
        road.outcome.hung = true;
        kill(road.child, SIGKILL);
        waitpid(road.child, &status, 0);
    }
    if (WIFEXITED(status))
        road.outcome.exitCode = WEXITSTATUS(status);
    std::ifstream in(road.folder / "errors.txt");
    std::stringstream text;
    text << in.rdbuf();
    road.outcome.errors = text.str();
    road.done = true;
    return true;
}

void RunRoadCases(std::vector<RoadCase>& cases)
{
    size_t next = 0;
    std::vector<RoadCase*> running;
    while (next < cases.size() || !running.empty()) {
        while (running.size() < kRunsAtOnce && next < cases.size()) {
            StartRoadCase(cases[next]);
            running.push_back(&cases[next++]);
        }
        std::erase_if(running, [](RoadCase* road) { return PollRoadCase(*road); });
        std::this_thread::sleep_for(kPollEvery);
    }
}

TEST_F(DataFiles, EachOneRemovedOrCutShortOnTheRoadIntoTheOfficeIsNamedOrSkippedNeverACrashOrAHang)
{
    const std::vector<std::string> files = BuiltDataFiles();
    ASSERT_GE(files.size(), shell::RequiredDataFiles().size());
    std::vector<RoadCase> cases;
    for (const std::string& file : files)
        for (const bool cut : {false, true})
            cases.push_back({.file = file, .cut = cut});
    for (size_t n = 0; n < cases.size(); ++n)
        PrepareRoadCase(cases[n], folder_, static_cast<int32_t>(n));
    RunRoadCases(cases);
    int32_t reachedOffice = 0;
    for (const RoadCase& road : cases) {
        SCOPED_TRACE(road.file + (road.cut ? " cut short" : " removed"));
        const Outcome& outcome = road.outcome;
        EXPECT_FALSE(outcome.hung) << outcome.errors;
        ASSERT_TRUE(outcome.exitCode) << "ended by a signal: " << outcome.errors;
        const auto end = static_cast<RoadEnd>(*outcome.exitCode);
        EXPECT_TRUE(end == RoadEnd::InOffice || end == RoadEnd::Refused)
            << "exit " << *outcome.exitCode << ": " << outcome.errors;
        if (end == RoadEnd::Refused) {
            EXPECT_NE(outcome.errors.find(road.file), std::string::npos) << outcome.errors;
        }
        reachedOffice += end == RoadEnd::InOffice ? 1 : 0;
        std::fprintf(stderr, "%-20s %-10s %s\n", road.file.c_str(), road.cut ? "cut short" : "removed",
                     end == RoadEnd::InOffice ? "reached the office" : "ended naming it");
    }
    EXPECT_GT(reachedOffice, 0) << "some files are not needed on the way, or are read only later";
}

}  // namespace
