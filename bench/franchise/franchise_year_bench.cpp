// One franchise year as the career driver plays it: a career is played up to the year before, untimed, and the year
// itself is then played from its save by a fresh `strandel-sim --resume`, whose processor time and peak memory are
// measured. Year 2 and year 25 side by side show whether a long career slows the league down.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSeed = 1;
constexpr double kKilobytesPerMegabyte = 1024.0;

fs::path WorkFolder()
{
    return fs::temp_directory_path() / ("franchise_year_bench_" + std::to_string(getpid()));
}

/// What one run of the driver used.
struct DriverUse {
    double seconds = 0;  ///< user and system processor time
    double peakMegabytes = 0;
};

/// Runs the career driver beside this program with those arguments, its output dropped; nothing when it fails.
std::optional<DriverUse> RunDriver(std::vector<std::string> arguments)
{
    const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "strandel-sim").string();
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage use{};
    if (wait4(child, &status, 0, &use) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return DriverUse{seconds(use.ru_utime) + seconds(use.ru_stime),
                     static_cast<double>(use.ru_maxrss) / kKilobytesPerMegabyte};
}

std::vector<std::string> Career(int years, const fs::path& out)
{
    return {"--seed", std::to_string(kSeed), "--years", std::to_string(years), "--out", out.string()};
}

/// The folder of the seed's career saved after that many years, played once for all the benchmarks that ask.
const fs::path* SavedCareer(int years)
{
    static std::map<int, fs::path> made;
    const auto found = made.find(years);
    if (found != made.end())
        return &found->second;
    const fs::path folder = WorkFolder() / ("after_" + std::to_string(years));
    fs::remove_all(folder);
    if (!RunDriver(Career(years, folder)))
        return nullptr;
    return &made.emplace(years, folder).first->second;
}

/// Plays year `state.range(0)` of the seed's career, from the save of the year before.
void FranchiseYear(benchmark::State& state)
{
    const auto year = static_cast<int>(state.range(0));
    const fs::path out = WorkFolder() / ("year_" + std::to_string(year));
    std::vector<std::string> arguments = Career(1, out);
    if (year > 1) {
        const fs::path* saved = SavedCareer(year - 1);
        if (saved == nullptr) {
            state.SkipWithError("the career driver failed on the years before");
            return;
        }
        arguments.insert(arguments.end(), {"--resume", saved->string()});
    }
    for (auto _ : state) {
        fs::remove_all(out);
        const std::optional<DriverUse> use = RunDriver(arguments);
        if (!use) {
            state.SkipWithError("the career driver failed on the year");
            return;
        }
        state.SetIterationTime(use->seconds);
        state.counters["peak_rss_mb"] = use->peakMegabytes;
    }
}

BENCHMARK(FranchiseYear)->Arg(1)->Arg(2)->Arg(25)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
