// What the audio tests share: a library started on the file output, a small bank builder that writes the tag
// language by hand (so that the parser is checked against bytes it did not make), and a reader of the rendered file.
#pragma once

#include "audio/banks.h"
#include "audio/library.h"
#include "audio/output.h"
#include "audio/panning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace audio::testing {

inline constexpr uint32_t kRate = 44100;
inline constexpr uint32_t kWaveHeaderBytes = 44;

/// One tag with a big-endian number payload of `bytes` bytes.
struct Tag {
    uint8_t id;
    int32_t value;
    uint8_t bytes = 4;
};

inline void PutBe(std::vector<uint8_t>& out, int32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

/// A region: its tags and its channel-0 sample bytes, placed after the tags through tag 138.
struct RegionSpec {
    std::vector<Tag> tags;
    std::vector<uint8_t> samples;
};

/// A bank of one patch per entry; an empty patch leaves its offset 0.
inline std::vector<uint8_t> BuildBank(const std::vector<std::vector<RegionSpec>>& patches)
{
    std::vector<uint8_t> bank{'B', 'N', 'K', 'l', 0, 0};
    bank.push_back(static_cast<uint8_t>(patches.size()));
    bank.push_back(static_cast<uint8_t>(patches.size() >> 8));
    bank.resize(kSndBankHeaderSize + 4 * patches.size(), 0);
    for (size_t p = 0; p < patches.size(); ++p) {
        if (patches[p].empty())
            continue;
        const uint32_t entry = static_cast<uint32_t>(kSndBankHeaderSize + 4 * p);
        PutLe32(bank, entry, static_cast<uint32_t>(bank.size() - entry));
        bank.insert(bank.end(), {'P', 'T', 0, 0});
        std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>> fixups;
        for (size_t r = 0; r < patches[p].size(); ++r) {
            const RegionSpec& region = patches[p][r];
            for (const Tag& tag : region.tags) {
                bank.push_back(tag.id);
                bank.push_back(tag.bytes);
                PutBe(bank, tag.value, tag.bytes);
            }
            if (!region.samples.empty()) {
                bank.push_back(138);
                bank.push_back(4);
                fixups.emplace_back(static_cast<uint32_t>(bank.size()), &region.samples);
                PutBe(bank, 0, 4);
            }
            bank.push_back(r + 1 == patches[p].size() ? kSndTagEnd : kSndTagNextRegion);
        }
        for (auto [at, samples] : fixups) {
            const auto start = static_cast<int32_t>(bank.size() - at);
            for (int i = 0; i < 4; ++i)
                bank[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(start) >> (8 * (3 - i)));
            bank.insert(bank.end(), samples->begin(), samples->end());
        }
    }
    PutLe32(bank, 8, static_cast<uint32_t>(bank.size()));
    return bank;
}

/// 16-bit little-endian PCM bytes of a sine.
inline std::vector<uint8_t> SineBytes(double hz, uint32_t rate, uint32_t frames, double amplitude)
{
    std::vector<uint8_t> bytes;
    for (uint32_t n = 0; n < frames; ++n) {
        const auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * 3.141592653589793 * hz * n / rate)));
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

/// Starts the library on the file output, in stereo at 44100 Hz; stops it again at the end.
class AudioLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = (std::filesystem::temp_directory_path() /
                 ("strandel-audio-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav"))
                    .string();
        SndSetOutputKind(SndOutputKind::File, path_);
        SndConfig config;
        ASSERT_EQ(SndGetConfig(config), 0);
        config.rate = kRate;
        config.channels = Channels();
        config.lfe = 0;
        config.voices = 32;
        config.stealEqual = 1;
        ASSERT_EQ(SndSetConfig(config), 0);
        ASSERT_EQ(SndLibSetOutputMode(Channels() == 1 ? 0 : 1), 0);
        ASSERT_EQ(SndLibStart(0x00090600), 0);
    }
    void TearDown() override
    {
        SndLibShutdown();
        std::filesystem::remove(path_);
    }
    virtual uint8_t Channels() const { return 2; }

    /// Renders `frames` into the file and returns every sample written so far, interleaved.
    std::vector<int16_t> Render(uint32_t frames)
    {
        EXPECT_EQ(SndRenderToFile(frames), 0);
        SndLibShutdown();  // completes the file
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples;
        for (size_t i = kWaveHeaderBytes; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | bytes[i + 1] << 8));
        return samples;
    }

    std::string path_;
};

}  // namespace audio::testing
