// The match's frame with no window: the phase machine, the clock and the rules of one frame, and one whole headless
// match of the starter league's first two teams with the frames it takes, the time of a frame and where it goes.
#include "anim/bank_table.h"
#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "office/people/match_members.h"

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "support/franchise/starter_franchise.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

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

/// The phases of play by their number, for the breakdown of where a match's time goes.
constexpr std::array<const char*, kPlayPhaseCount> kPhaseNames = {"none",      "pre_game",  "pre_play", "during_play",
                                                                  "post_play", "play_call", "break",    "game_end",
                                                                  "drill",     "overtime",  "review",   "popup"};

size_t PhaseSlot(PlayPhase phase)
{
    return std::min(static_cast<size_t>(phase), kPhaseNames.size() - 1);
}

/// One whole match of 15-minute quarters: the frames it takes, the time of a frame, the share of the time spent in
/// each phase of play, the program's processor time and its peak memory. A match that cannot be played to its end yet
/// still reports how far it went, with the reason as its label.
void HeadlessMatch(benchmark::State& state)
{
    const test::StarterFranchise franchise;
    if (!franchise.Failure().empty() || !core::CreateStateBlockRegistry(1)) {
        state.SkipWithError(franchise.Failure().empty() ? "the state block registry could not be made"
                                                        : franchise.Failure().c_str());
        return;
    }
    for (auto _ : state) {
        std::array<double, kPhaseNames.size()> phaseSeconds{};
        PlayPhase phase = PlayPhase::None;
        auto last = std::chrono::steady_clock::now();
        HeadlessMatchOptions options{.homeTeam = 1, .awayTeam = 2, .seed = 1};
        // As strandel-sim plays one: the clock runs on while the computers' teams huddle, and the match plays its
        // actor scenes.
        options.betweenPlays = BetweenPlaysClock::RunsOn;
        office::MatchScenesBind(anim::AnimBankResContext, true);
        options.observer = [&](int64_t) {
            const auto now = std::chrono::steady_clock::now();
            phaseSeconds[PhaseSlot(phase)] += std::chrono::duration<double>(now - last).count();
            phase = CurrentPlayPhase();
            last = now;
        };
        const auto start = std::chrono::steady_clock::now();
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["frames"] = static_cast<double>(outcome.frames);
        state.counters["plays"] = outcome.plays;
        state.counters["us_per_frame"] = outcome.frames > 0 ? seconds * 1e6 / static_cast<double>(outcome.frames) : 0;
        double framed = 0;
        for (const double s : phaseSeconds)
            framed += s;
        for (size_t slot = 0; slot < kPhaseNames.size(); ++slot)
            if (phaseSeconds[slot] > 0)
                state.counters[std::string("share_") + kPhaseNames[slot]] = phaseSeconds[slot] / framed;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto cpuSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        state.counters["cpu_s"] = cpuSeconds(usage.ru_utime) + cpuSeconds(usage.ru_stime);
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        if (!outcome.finished)
            state.SetLabel("unfinished: " + outcome.stopReason);
    }
    core::DestroyStateBlockRegistry();
}
BENCHMARK(HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
