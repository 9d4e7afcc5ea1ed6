// The block codec's decoder against zlib's inflate, each decoding its own compression of the same data into a buffer
// that has room for all of it.
#include "core/codec/codec_registry.h"
#include "core/memory/heap.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

namespace core {
namespace {

// One sample is compressed once by each codec, and the two benchmarks then time only the decoding.
// They share a fixture that is built on first use and kept until the program ends, with the heap
// and codec registry it started. Each iteration decodes into a buffer of exactly the plain size
// and ends the benchmark with an error if the call fails or the length differs; the decoded bytes
// themselves are not compared.
constexpr uint32_t kBenchHeapSize = 256U << 20;
constexpr size_t kSampleSize = 4U << 20;

// Text-like records with near and far repeats, runs and some noise.
std::vector<uint8_t> Sample()
{
    static constexpr std::string_view kWords[] = {"quarterback", "linebacker", "season",   "draft", "trade", "injury",
                                                  "yards",       "touchdown",  "contract", "team",  "week",  "coach"};
    // mt19937 yields the same sequence on every platform, so the fixed seed keeps the sample, and
    // with it the ratios, repeatable.
    std::mt19937 random(77);
    std::vector<uint8_t> bytes;
    while (bytes.size() < kSampleSize) {
        // Of twenty kinds, 0 to 13 add a word, 14 and 15 a number, 16 and 17 a repeat of earlier
        // bytes, and the rest noise. Until more than 1000 bytes exist, the repeat kinds fall
        // through to noise too.
        const uint32_t kind = random() % 20;
        if (kind < 14) {
            const std::string_view word = kWords[random() % std::size(kWords)];
            bytes.insert(bytes.end(), word.begin(), word.end());
            bytes.push_back(kind < 2 ? '\n' : ',');
        } else if (kind < 16) {
            const std::string number = std::to_string(random() % 100000);
            bytes.insert(bytes.end(), number.begin(), number.end());
        } else if (kind < 18 && bytes.size() > 1000) {
            // The second remainder keeps the distance below the current size, so the start cannot
            // fall before the first byte. With 1001 bytes and a draw of 29999, 29999 % 1001 is 970
            // and the start is 1001 - 1 - 970 = 30.
            const size_t from = bytes.size() - 1 - random() % 30000 % bytes.size();
            const size_t length = std::min<size_t>(20 + random() % 200, bytes.size() - from);
            bytes.insert(bytes.end(), bytes.begin() + static_cast<ptrdiff_t>(from),
                         bytes.begin() + static_cast<ptrdiff_t>(from + length));
        } else {
            for (uint32_t n = random() % 32; n > 0; --n)
                bytes.push_back(static_cast<uint8_t>(random()));
        }
    }
    // The last piece may run past the target, so the excess is cut off.
    bytes.resize(kSampleSize);
    return bytes;
}

// `plain` is filled by its initialiser before the constructor's body reads it. Each early return
// leaves `ready` false, which is how the benchmarks learn of a failed set-up.
struct Fixture {
    std::vector<uint8_t> plain = Sample();
    std::vector<uint8_t> block;
    std::vector<uint8_t> deflated;
    bool ready = false;

    Fixture()
    {
        if (MemInit({"MAIN", MemHeapId::Main, SystemMemory{}, kBenchHeapSize}) != ErrorCode::Ok ||
            GcmpInit() != ErrorCode::Ok)
            return;
        if (GcmpCompressBytes(static_cast<uint8_t>(GcmpCodecId::Lzh1), plain, block) != ErrorCode::Ok)
            return;
        // compress2 reads `size` as the room available and writes back the length used, so the
        // buffer starts at zlib's worst case and is cut down afterwards.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        deflated.resize(size);
        if (compress2(deflated.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION) !=
            Z_OK)
            return;
        deflated.resize(size);
        ready = true;
    }
};

Fixture& TheFixture()
{
    // A function's static is built at the first call, so a run that selects neither benchmark
    // skips the compression.
    static Fixture fixture;
    return fixture;
}

void BlockCodecDecode(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    std::vector<uint8_t> out(f.plain.size());
    for (auto _ : state) {
        // Both descriptors are made anew for each pass, since the output one is read back after
        // the call as its result.
        GcmpBuffer input{.data = f.block.data(), .size = static_cast<uint32_t>(f.block.size())};
        GcmpBuffer output{.data = out.data(), .size = static_cast<uint32_t>(out.size())};
        // Comparing the pointer as well catches a result delivered in some buffer other than
        // `out`.
        if (GcmpDecompressAll(static_cast<uint8_t>(GcmpCodecId::Lzh1), input, output) != ErrorCode::Ok ||
            output.data != out.data() || output.size != f.plain.size()) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Counting plain bytes rather than compressed ones makes the two throughputs directly
    // comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
    // Compressed over plain, so smaller is better: 1 MiB for the 4 MiB sample would give 0.25.
    state.counters["ratio"] = static_cast<double>(f.block.size()) / static_cast<double>(f.plain.size());
}

void ZlibInflate(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    std::vector<uint8_t> out(f.plain.size());
    for (auto _ : state) {
        // uncompress overwrites `size` with the decoded length, so the capacity is set again for
        // every pass.
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, f.deflated.data(), static_cast<uLong>(f.deflated.size())) != Z_OK ||
            size != f.plain.size()) {
            state.SkipWithError("inflate failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
    state.counters["ratio"] = static_cast<double>(f.deflated.size()) / static_cast<double>(f.plain.size());
}

BENCHMARK(ZlibInflate);
BENCHMARK(BlockCodecDecode);

}  // namespace
}  // namespace core
