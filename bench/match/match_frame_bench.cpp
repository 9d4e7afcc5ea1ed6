// The match's frame with no window: the phase machine, the clock and the rules of one frame, and one whole headless
// match of the starter league's first two teams, which says why when the field cannot play it yet.
#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/flow/challenge.h"
#include "match/flow/drive_log.h"
#include "match/flow/game_clock.h"
#include "match/flow/headless_match.h"
#include "match/flow/match_state.h"
#include "match/flow/penalties.h"
#include "match/flow/play_info.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "support/franchise/sim_league.h"

#include <benchmark/benchmark.h>

namespace {

using namespace match;

/// The match's own blocks, as a match starts them, with the phases begun.
class FlowBlocks {
public:
    FlowBlocks()
    {
        ok_ = core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 64u << 20, 32}) ==
                  core::ErrorCode::Ok &&
              core::CreateStateBlockRegistry(2) && MatchStateCreate() != nullptr &&
              core::CreateRandomStreams(core::kRandomStreamCount, 1) != nullptr &&
              ClockInit(QuarterLengthFromOption(14), kModuleClockTick) != nullptr && ScrimmageInit() != nullptr &&
              PenaltyInit() != nullptr && PlayInfoInit() != nullptr && CameraBlockRegister(0) != nullptr &&
              SideControlStart() != nullptr && GamePlayPhasesStart();
        if (!ok_)
            return;
        ChallengeInit();
        DriveLogClearAll();
        MatchPhasesBegin();
    }
    ~FlowBlocks()
    {
        GamePlayPhasesStop();
        SideControlStop();
        CameraBlockRelease();
        PlayInfoRelease();
        PenaltyRelease();
        ScrimmageRelease();
        MatchStateDestroy();
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

void MatchFlowFrame(benchmark::State& state)
{
    FlowBlocks blocks;
    if (!blocks.Ok()) {
        state.SkipWithError("the match's blocks could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdatePlayPhaseFrame(2));
}
BENCHMARK(MatchFlowFrame)->Unit(benchmark::kMicrosecond);

void HeadlessMatch(benchmark::State& state)
{
    franchise::test::SimLeague league;
    league.AddTeam({1, 90, 1});
    league.AddTeam({2, 90, 2});
    const bool heap =
        core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 64u << 20, 32}) == core::ErrorCode::Ok;
    if (!heap || !core::CreateStateBlockRegistry(2)) {
        state.SkipWithError("the heaps or the state block registry could not be made");
        return;
    }
    for (auto _ : state) {
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch({.homeTeam = 1, .awayTeam = 2, .seed = 1});
        if (!outcome.finished) {
            state.SkipWithError(outcome.stopReason.c_str());
            break;
        }
        state.counters["frames"] = static_cast<double>(outcome.frames);
    }
    core::DestroyStateBlockRegistry();
    core::MemShutdown();
}
BENCHMARK(HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
