// Every screen of the table opened on a tenth year of the league: from the request, through the frames that bring its
// level up, until its movie has spawned its widgets and the count of live widget controllers has stood still for a
// few frames. The time is the processor's (the frames run back to back, with no pacing); `frames` counts the frames
// it took and `first` is the time of the first open, which also reads the screen's movie. A second benchmark opens
// each screen of the roster family and steps every toggle of its sort bar through all its values, each step
// re-sorting the list and reading one screen of its rows; `worst` is the longest step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/framework/widget_registry.h"

#include "tenth_year.h"

namespace {

using ui::LevelState;

constexpr int32_t kDefaultLevel = 2;
/// Frames within which a level must come up or go.
constexpr int32_t kMostFrames = 120;
/// Frames with no change in the widget count after which a screen has settled.
constexpr int32_t kQuietFrames = 3;
/// Rows of the roster grid on one screen.
constexpr int32_t kShownRows = 13;
/// The screens of the roster family, whose lists the sort bar orders: the player roster, the depth chart, the
/// salary cap, the injury report and the draft notebook.
constexpr std::array kRosterScreens{29, 18, 25, 31, 94};

int32_t LevelOf(int32_t screen)
{
    const int32_t level = ui::ScreenTableLevel(screen);
    return level != 0 ? level : kDefaultLevel;
}

/// Runs frames until the level is in the state; the frames run, or -1 when it never got there.
int32_t FramesUntil(int32_t level, LevelState state)
{
    ui::ScreenLevelManager& manager = *ui::GetScreenLevelManager();
    for (int32_t frame = 0; frame < kMostFrames; ++frame) {
        if (manager.StateOf(level) == state)
            return frame;
        ui::GameUiFrame();
    }
    return manager.StateOf(level) == state ? kMostFrames : -1;
}

/// Runs frames until the live widgets stop changing; the frames run.
int32_t FramesUntilSettled()
{
    int32_t frames = 0;
    int32_t quiet = 0;
    int32_t widgets = ui::LiveWidgetInstanceCount();
    while (quiet < kQuietFrames && frames < kMostFrames) {
        ui::GameUiFrame();
        ++frames;
        const int32_t now = ui::LiveWidgetInstanceCount();
        quiet = now == widgets ? quiet + 1 : 0;
        widgets = now;
    }
    return frames;
}

void ScreenOpens(benchmark::State& state)
{
    bench::TenthYearMenus menus;
    if (!menus.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const int32_t screen = static_cast<int32_t>(state.range(0));
    const int32_t level = LevelOf(screen);
    state.SetLabel(std::string(ui::ScreenTableMovie(screen)));
    ui::ScreenLevelManager& manager = *ui::GetScreenLevelManager();
    bool first = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!manager.RequestScreen(screen, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr)) {
            state.SkipWithError("the request was refused");
            return;
        }
        const int32_t upFrames = FramesUntil(level, LevelState::Shown);
        if (upFrames < 0) {
            state.SkipWithError("the screen never came up");
            return;
        }
        const int32_t frames = upFrames + FramesUntilSettled();
        state.PauseTiming();
        if (first) {
            state.counters["first"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            first = false;
        }
        state.counters["frames"] = frames;
        state.counters["widgets"] = ui::LiveWidgetInstanceCount();
        (void)manager.CloseLevel(level, nullptr);
        if (FramesUntil(level, LevelState::Empty) < 0) {
            state.SkipWithError("the screen never went");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(ScreenOpens)->DenseRange(1, ui::kMaxScreenId)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string Call(const char* object, const char* native, std::vector<int32_t> numbers = {})
{
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString("bench")};
    for (const int32_t n : numbers)
        arguments.push_back(kiv::KivNewInteger(n));
    std::array<char, 512> answer{};
    (void)kiv::KivCallFunctionValues(native, answer, object, arguments);
    return answer.data();
}

/// One step of a sort toggle and the rows that the grid then shows; the rows of the list that it leaves.
int32_t SortStep(int32_t toggle)
{
    (void)Call("SkvUISkivorRosterSort_GS", "ChangeToggleValueRight", {toggle});
    for (int32_t row = 0; row < kShownRows; ++row) {
        benchmark::DoNotOptimize(Call("SkvUISkivorRosterGrid_GS", "RetrievePlayerData", {row}));
        benchmark::DoNotOptimize(Call("SkvUISkivorRosterGrid_GS", "RetrievePlayerLastName", {row}));
    }
    return std::atoi(Call("SkvUISkivorRosterGrid_GS", "RetrieveNumPlayers").c_str());
}

void RosterSorts(benchmark::State& state)
{
    bench::TenthYearMenus menus;
    if (!menus.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const int32_t screen = kRosterScreens[static_cast<size_t>(state.range(0))];
    const int32_t level = LevelOf(screen);
    state.SetLabel(std::string(ui::ScreenTableMovie(screen)));
    ui::ScreenLevelManager& manager = *ui::GetScreenLevelManager();
    if (!manager.RequestScreen(screen, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr) ||
        FramesUntil(level, LevelState::Shown) < 0) {
        state.SkipWithError("the screen never came up");
        return;
    }
    (void)FramesUntilSettled();
    const int32_t toggles = std::atoi(Call("SkvUISkivorRosterSort_GS", "RetrieveNumToggles").c_str());
    double worst = 0;
    int32_t steps = 0;
    // A toggle may filter the list as well as sort it: the longest list that a step sorted tells what was measured.
    int32_t mostRows = std::atoi(Call("SkvUISkivorRosterGrid_GS", "RetrieveNumPlayers").c_str());
    for (auto _ : state) {
        for (int32_t toggle = 0; toggle < toggles; ++toggle) {
            const auto start = std::chrono::steady_clock::now();
            const int32_t rows = SortStep(toggle);
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            mostRows = std::max(mostRows, rows);
            ++steps;
        }
    }
    state.counters["toggles"] = toggles;
    state.counters["rows"] = std::atoi(Call("SkvUISkivorRosterGrid_GS", "RetrieveNumPlayers").c_str());
    state.counters["mostRows"] = mostRows;
    state.counters["worst"] = worst;
    (void)manager.CloseLevel(level, nullptr);
    (void)FramesUntil(level, LevelState::Empty);
}
BENCHMARK(RosterSorts)->DenseRange(0, kRosterScreens.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
