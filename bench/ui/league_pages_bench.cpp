// The league pages as a tenth year finds them: the season statistics tables filled to nine tenths of their room with
// ten seasons of figures, the week's box scores and the teams' season lines. One benchmark opens each page (its
// spawn, its build and the cells of one screen of rows) and one sorts each page by each of its columns in turn.
// With STRANDEL_CAREER naming the folder of a career that `strandel-sim --out` saved, both run on that career as its
// save loads, the figures being those its seasons left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "ui/league/box_score.h"

#include "tenth_year.h"

namespace {

constexpr int32_t kShownRows = 13;

const std::array<const char*, 11> kPageKinds{"kglschedule",   "teamstandings", "teamrankings",   "teamstats",
                                             "leagueleaders", "boxscores",     "teamboxscores",  "awards",
                                             "draft",         "playerstatsz",  "playerboxscores"};

std::string Call(const char* native, std::vector<kiv::KivValue*> arguments)
{
    std::array<char, 1024> answer{};
    (void)kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments);
    return answer.data();
}

std::string Call(const char* sheet, const char* native, std::vector<int32_t> numbers = {})
{
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString(sheet)};
    for (const int32_t n : numbers)
        arguments.push_back(kiv::KivNewInteger(n));
    return Call(native, arguments);
}

void Component(const char* function, const char* path, const char* kind)
{
    std::array<char, 256> answer{};
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path), kiv::KivNewString("SkvUI"),
                                          kiv::KivNewString("SkivorSpreadsheetController")};
    if (kind != nullptr)
        arguments.push_back(kiv::KivNewString(kind));
    (void)kiv::KivCallFunctionValues(function, answer, "ScreenFactory", arguments);
}

/// What the screen does when a page opens: the widget, the page's build, and the cells of one screen of rows.
void OpenPage(const char* kind)
{
    Component("SpawnComponent", "bench", kind);
    (void)Call("bench", "Initialize");
    const int32_t columns = std::atoi(Call("bench", "RetrieveNumColumns").c_str());
    for (int32_t row = 0; row <= kShownRows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(Call("bench", "RetrieveCellData", {row, column}));
}

void ClosePage()
{
    (void)Call("bench", "Shutdown");
    Component("KillComponent", "bench", nullptr);
}

void LeaguePageOpens(benchmark::State& state)
{
    bench::TenthYearMenus year;
    if (!year.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const char* kind = kPageKinds[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind);
    ui::BoxScoreSetGame(0, 0, 0, 1, 21, 17);
    for (auto _ : state) {
        OpenPage(kind);
        state.PauseTiming();
        state.counters["rows"] = std::atoi(Call("bench", "RetrieveNumRows").c_str());
        ClosePage();
        state.ResumeTiming();
    }
}
BENCHMARK(LeaguePageOpens)->DenseRange(0, kPageKinds.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(5);

void LeaguePageSorts(benchmark::State& state)
{
    bench::TenthYearMenus year;
    if (!year.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const char* kind = kPageKinds[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind);
    OpenPage(kind);
    // The team statistics page sorts its players, whose first list is the passers.
    if (std::string(kind) == "teamstats") {
        (void)Call("bench", "ToggleChangedRight", {1});
        (void)Call("bench", "ToggleChangedRight", {1});
    }
    const int32_t columns = std::atoi(Call("bench", "RetrieveNumColumns").c_str());
    state.counters["rows"] = std::atoi(Call("bench", "RetrieveNumRows").c_str());
    int32_t column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Call("bench", "SortByColumn", {column, 0}));
        for (int32_t row = 0; row <= kShownRows; ++row)
            for (int32_t c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(Call("bench", "RetrieveCellData", {row, c}));
        column = (column + 1) % std::max(columns, 1);
    }
    ClosePage();
}
BENCHMARK(LeaguePageSorts)->DenseRange(0, kPageKinds.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
