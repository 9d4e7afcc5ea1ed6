// What the codec tests share: a started registry (the test program's environment makes the Main heap), sample data,
// and the run-to-end calls on vectors.
#pragma once

#include "core/codec/codec_registry.h"
#include "core/memory/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace core::codec_test {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kTestHeapSize = 256U << 20;

// Runs the registry once for each test suite and not for each test, so the tests of a suite share
// it. The shutdown must succeed, or the next suite in the same program could not count on a fresh
// start.
class CodecTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Stops early if less than 128 MiB lies in one free block, rather than letting a codec
        // fail later for want of memory.
        ASSERT_GE(MemLargestFree(MemHeapId::Main), kTestHeapSize / 2);
        ASSERT_EQ(GcmpInit(), ErrorCode::Ok);
    }

    static void TearDownTestSuite() { EXPECT_EQ(GcmpShutdown(), ErrorCode::Ok); }
};

inline uint8_t Id(GcmpCodecId codec)
{
    return static_cast<uint8_t>(codec);
}

inline Bytes FromText(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A smaller alphabet keeps the values below it and so brings more repeats; 256 allows every byte
// value.
inline Bytes RandomBytes(size_t size, uint32_t seed, uint32_t alphabet = 256)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random() % alphabet);
    return bytes;
}

/// Text-like data with repeats near and far, runs, and stretches of noise: what matchers and coders meet in packs.
inline Bytes MixedBytes(size_t size, uint32_t seed)
{
    static constexpr std::string_view kWords[] = {"quarterback ", "the ", "season ", "of ", "draft ", "trade ",
                                                  "injury ",      "and ", "yards ",  "\n",  "0x21! ", "field "};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        // Six kinds in ten are words, one is a run, one repeats earlier bytes and two are noise.
        // With fewer than two bytes written, the repeat falls through to noise.
        const uint32_t kind = random() % 10;
        if (kind < 6) {
            const std::string_view word = kWords[random() % std::size(kWords)];
            bytes.insert(bytes.end(), word.begin(), word.end());
        } else if (kind < 7) {
            bytes.insert(bytes.end(), random() % 400, static_cast<uint8_t>(random()));
        } else if (kind < 8 && bytes.size() > 1) {
            const size_t from = random() % bytes.size();
            const size_t length = std::min<size_t>(random() % 300, bytes.size() - from);
            bytes.insert(bytes.end(), bytes.begin() + static_cast<ptrdiff_t>(from),
                         bytes.begin() + static_cast<ptrdiff_t>(from + length));
        } else {
            for (uint32_t n = random() % 64; n > 0; --n)
                bytes.push_back(static_cast<uint8_t>(random()));
        }
    }
    // The last stretch may overshoot, so the data is cut to the size asked for.
    bytes.resize(size);
    return bytes;
}

inline Bytes Compress(GcmpCodecId codec, const Bytes& input)
{
    Bytes output;
    // EXPECT and not ASSERT, because ASSERT works only in functions that return void.
    EXPECT_EQ(GcmpCompressBytes(Id(codec), input, output), ErrorCode::Ok);
    return output;
}

// The error is returned unchecked so that tests can expect a refusal. An expected size of 0 means
// that the caller doesn't know it.
inline ErrorCode Decompress(GcmpCodecId codec, const Bytes& input, Bytes& output, size_t expectedSize = 0)
{
    return GcmpDecompressBytes(Id(codec), input, expectedSize, output);
}

}  // namespace core::codec_test
