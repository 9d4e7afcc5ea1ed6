// Start-up: the whole program from its entry to the title screen, in processor time (the work, not the waits of a
// paced loop), and the processor time of an idle menu per second of wall time.

#include "platform/paths.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void PrepareHost()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("STRANDEL_QUIET", "1", 1);
    const auto home = std::filesystem::temp_directory_path() / ("shell_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    platform::SetHostFolders(std::nullopt, home / "strandel");
}

/// Runs the program until the title screen shows, then for the idle time asked, and quits.
void BootToTitle(benchmark::State& state)
{
    PrepareHost();
    const auto idle = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        const double start = ProcessSeconds();
        double atTitle = 0;
        double idleWork = 0;
        std::chrono::steady_clock::time_point titleShown{};
        const int code = shell::RunProgram({.afterTick = [&] {
            if (atTitle == 0 && shell::GetGroupState(shell::Group::MainFE) == shell::State::FePressStart) {
                atTitle = ProcessSeconds();
                titleShown = std::chrono::steady_clock::now();
            }
            if (atTitle != 0 && std::chrono::steady_clock::now() - titleShown >= idle) {
                idleWork = ProcessSeconds() - atTitle;
                shell::RequestQuit();
            }
        }});
        if (code != shell::kExitNormal) {
            state.SkipWithError("the program did not run");
            return;
        }
        state.SetIterationTime(atTitle - start);
        state.counters["idle_cpu_share"] = idleWork / std::chrono::duration<double>(idle).count();
    }
}
BENCHMARK(BootToTitle)->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
