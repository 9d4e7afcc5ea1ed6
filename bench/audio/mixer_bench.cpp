// The mixer's cost: a second of output with a match's worth of voices (crowd beds, effects, a stream), reported as
// the share of one core that real-time playback would take.
#include "audio/banks.h"
#include "audio/library.h"
#include "audio/voices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// A sound bank is assembled in memory, registered with the library, and played by as many voices
// as the benchmark's argument asks for. The patches loop, so the voices are started once and each
// iteration only renders another second from them under the library's lock. Rate and voice limit
// are set before the library starts, and it is shut down at the end so that the next argument
// starts it afresh.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kSourceRate = 22050;
constexpr uint32_t kFrames = 22050 * 4;

// Appends the low `bytes` bytes of the value, highest first: 22050 in four bytes becomes 00 00 56
// 22. The cast to unsigned comes before the shift, and `bytes` must not exceed 4, the width of the
// value.
void PutBe(std::vector<uint8_t>& out, int32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// One looping 16-bit patch and one looping ADPCM patch of noise-like data.
std::vector<uint8_t> BenchBank()
{
    std::vector<uint8_t> bank{'B', 'N', 'K', 'l', 0, 0, 2, 0};
    // The 28 bytes end with two four-byte patch entries, at 20 and 24; a third patch would need a
    // longer header.
    bank.resize(28, 0);
    std::vector<std::vector<uint8_t>> bodies;
    for (int codec : {8, 10}) {
        std::vector<uint8_t> tags{'P', 'T', 0, 0};
        const std::pair<uint8_t, int32_t> list[] = {{130, 1},   {132, kSourceRate}, {133, kFrames},
                                                    {134, 100}, {135, kFrames - 1}, {160, codec}};
        for (auto [id, value] : list) {
            tags.push_back(id);
            tags.push_back(4);
            PutBe(tags, value, 4);
        }
        tags.insert(tags.end(), {138, 4});
        // The 5 covers this value's own four bytes and the single 255 after them, so a tag added
        // in between would need a larger number.
        PutBe(tags, 5, 4);  // the samples follow the end tag
        tags.push_back(255);
        uint32_t seed = 12345;
        // The 16-bit patch takes two bytes a frame, 176400 in all. The ADPCM one packs 28 frames
        // into 15 bytes, rounded up to whole blocks: 88200 / 28 is 3150 blocks, or 47250 bytes.
        const size_t bytes = codec == 8 ? kFrames * 2 : (kFrames + 27) / 28 * 15;
        for (size_t i = 0; i < bytes; ++i) {
            // The fixed seed gives the same data on every run. The top byte is used because the
            // low bits of such a generator repeat after short periods.
            seed = seed * 1664525 + 1013904223;
            uint8_t b = static_cast<uint8_t>(seed >> 24);
            if (codec == 10 && i % 15 == 0)
                b = static_cast<uint8_t>(0x10 | (b & 0x03) | 0x08);  // filter 1, shift 8..11
            tags.push_back(b);
        }
        bodies.push_back(std::move(tags));
    }
    for (size_t p = 0; p < bodies.size(); ++p) {
        const uint32_t entry = static_cast<uint32_t>(20 + 4 * p);
        // Offsets count from the entry itself, not from the bank's start, and must be taken before
        // the body is appended. The first is 28 - 20 = 8. They are stored lowest byte first,
        // unlike the tag values.
        const uint32_t offset = static_cast<uint32_t>(bank.size() - entry);
        for (int i = 0; i < 4; ++i)
            bank[entry + i] = static_cast<uint8_t>(offset >> (8 * i));
        bank.insert(bank.end(), bodies[p].begin(), bodies[p].end());
    }
    return bank;
}

void BM_MixerSecondOfOutput(benchmark::State& state)
{
    const auto voices = static_cast<int>(state.range(0));
    audio::SndSetOutputKind(audio::SndOutputKind::File,
                            (std::filesystem::temp_directory_path() / "strandel-mixer-bench.wav").string());
    audio::SndConfig config;
    (void)audio::SndGetConfig(config);
    config.rate = kRate;
    // Leaves room for the largest argument, 48 voices.
    config.voices = 64;
    (void)audio::SndSetConfig(config);
    if (audio::SndLibStart(0) != 0) {
        state.SkipWithError("the library did not start");
        return;
    }
    static const std::vector<uint8_t> bank = BenchBank();
    int slot = -1;
    if (audio::SndRegisterBank(slot, bank) != 0) {
        state.SkipWithError("the bench bank did not register");
        return;
    }
    for (int v = 0; v < voices; ++v) {
        audio::SndPlayParams params;
        // The product wraps at 65536, which spreads the voices over the whole range: voice 16 gets
        // 65584 - 65536 = 48.
        params.azimuth = static_cast<uint16_t>(v * 4099);
        params.key = static_cast<uint8_t>(54 + v % 12);  // every voice resamples
        // Patches alternate by v % 2, so the filtered voices, all even, play the 16-bit patch.
        if (v % 4 == 0)
            params.lowPassHz = 4000;
        (void)audio::SndPlay(slot, static_cast<uint32_t>(v % 2), params);
    }
    std::vector<int16_t> out(static_cast<size_t>(kRate) * 2);
    for (auto _ : state) {
        audio::SndLock();
        audio::SndRender(out.data(), kRate);
        audio::SndUnlock();
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration is one second of sound: its time in seconds is the share of a core.
    state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Read before the shutdown, while the looping voices still play.
    state.counters["voices"] = audio::SndVoicesInUse();
    audio::SndLibShutdown();
}
BENCHMARK(BM_MixerSecondOfOutput)->Arg(8)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
