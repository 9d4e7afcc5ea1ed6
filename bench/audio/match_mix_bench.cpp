// The mixer's share of a core during a match: a headless match of the starter league with the game's sound data, the
// match set's frame callbacks and the crowd running, and every frame's two ticks of sound mixed. It reports the time
// the mixing takes against the time the sound lasts, and the voices that were playing.
#include "audio/front/crowd.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/music.h"
#include "audio/front/sound_data.h"
#include "audio/front/sound_events.h"
#include "audio/library.h"
#include "audio/voices.h"
#include "core/memory/heap.h"
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/world/events/sound_hooks.h"
#include "support/franchise/starter_franchise.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using namespace audio;

// Sound is mixed from inside a running match. The observer handed to PlayHeadlessMatch starts the
// match's sound on frame 1, steps the sound director, then renders one match frame of output under
// the library's lock, timing only that last part. Its totals live in locals captured by reference
// and become counters once the match returns. The registry and sound heap come first, then the
// output kind, the sound system and the hooks; teardown stops the match's sound and drops the
// hooks before the system stops.
constexpr uint32_t kRate = 44100;
// 44100 / 30 gives 1470 sample frames, the sound that lasts exactly one match frame.
constexpr uint32_t kFramesPerMatchFrame = kRate / 30;

void MatchMix(benchmark::State& state)
{
    const test::StarterFranchise franchise;
    // The checks short-circuit, so neither the registry nor the heap is attempted when the starter
    // franchise has failed.
    if (!franchise.Failure().empty() || !core::CreateStateBlockRegistry(1) ||
        core::MemHeapCreate({"SOUND", core::MemHeapId::Sound, core::SystemMemory{}, 1u << 20, 16}) !=
            core::ErrorCode::Ok) {
        state.SkipWithError(franchise.Failure().empty() ? "the sound's heaps could not be made"
                                                        : franchise.Failure().c_str());
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "strandel-match-mix-bench.wav").string();
    for (auto _ : state) {
        SndSetOutputKind(SndOutputKind::File, path);
        const SndFrontConfig config;
        if (SndSystemStart(&config) != 0 || !SndIsReady()) {
            state.SkipWithError("the sound could not start");
            // Leaving by break rather than return still runs the file removal and the registry's
            // release below the loop.
            break;
        }
        SndDirectorHooks hooks;
        hooks.inMatch = [] { return true; };
        hooks.playPhase = [] { return static_cast<int32_t>(match::CurrentPlayPhase()); };
        SndSetDirectorHooks(hooks);
        SndBindMatchHooks();
        // Sized after the start, when the output's channel count is read, and reused by every
        // frame so that no allocation falls in the timed part.
        std::vector<int16_t> block(static_cast<size_t>(kFramesPerMatchFrame) * SndOutputChannels());
        double mixSeconds = 0;
        int64_t mixedFrames = 0;
        int peakVoices = 0;
        double voiceSum = 0;
        match::HeadlessMatchOptions options{.homeTeam = 1, .awayTeam = 2, .seed = 1};
        options.quarterOption = 0;
        // At 1470 sample frames each, 9000 match frames are 300 seconds of sound.
        options.frameLimit = 9000;
        options.observer = [&](int64_t frame) {
            if (frame == 1) {
                MatchSoundStart();
                // The settings as a new user has them: every kind of sound at its full level.
                for (int category = 0; category < kSndCategoryCount; ++category)
                    SndCategorySetLevel(category, 99);
            }
            SndDirectorFrame(2);
            // The clock starts after the director's step, so its work is not counted, while taking
            // the lock is.
            const auto start = std::chrono::steady_clock::now();
            SndLock();
            SndRender(block.data(), kFramesPerMatchFrame);
            SndUnlock();
            mixSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            mixedFrames += kFramesPerMatchFrame;
            const int voices = SndVoicesInUse();
            peakVoices = std::max(peakVoices, voices);
            voiceSum += voices;
        };
        const match::HeadlessMatchOutcome outcome = match::PlayHeadlessMatch(options);
        MatchSoundStop();
        SndUnbindMatchHooks();
        SndSetDirectorHooks({});
        (void)SndSystemStop();
        const double soundSeconds = static_cast<double>(mixedFrames) / kRate;
        state.counters["match_frames"] = static_cast<double>(outcome.frames);
        state.counters["mix_core_share"] = soundSeconds > 0 ? mixSeconds / soundSeconds : 0;
        // A second holds 100 ticks of 10 ms. If 300 seconds of sound took 3 seconds to mix, the
        // share would be 0.01 and this 3,000,000 / 30,000 = 100 microseconds.
        state.counters["us_per_10ms_tick"] = soundSeconds > 0 ? mixSeconds * 1e6 / (soundSeconds * 100) : 0;
        state.counters["voices_mean"] = outcome.frames > 0 ? voiceSum / static_cast<double>(outcome.frames) : 0;
        state.counters["voices_peak"] = peakVoices;
    }
    std::filesystem::remove(path);
    core::DestroyStateBlockRegistry();
}
// One iteration is a whole match, so the reported time includes the simulation; the mixer's own
// cost is in the counters.
BENCHMARK(MatchMix)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
