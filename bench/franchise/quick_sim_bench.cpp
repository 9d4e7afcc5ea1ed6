// One simulated game with its results written: the score, the points by period, the summary and the statistics.
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/sim_league.h"

#include <benchmark/benchmark.h>

namespace {

using namespace franchise;

void QuickSimGameWritten(benchmark::State& state)
{
    test::SimLeague league;
    league.AddTeam({1, 90, 1});
    league.AddTeam({2, 90, 2});
    league.SetGame(1, 2, 5, 17);
    QuickSimRandomOpen();
    FranRandomReseed(1);
    for (auto _ : state) {
        state.PauseTiming();
        (void)StatClearGame();
        (void)DbDelete("TWQS"_cc, {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(QuickSimDriver());
    }
    QuickSimRandomClose();
}
BENCHMARK(QuickSimGameWritten)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
