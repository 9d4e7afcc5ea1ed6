// What the front end's tests share: the memory manager and resource library started, a resource file held in
// memory whose items the test chooses, the front end started on the file output, and the rendered samples read back.
#pragma once

#include "../audio_fixture.h"
#include "audio/front/front_end.h"
#include "audio/library.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace audio::testing {

/// A bank of one patch per entry, each a 16-bit mono sine of `frames` frames at 22050 Hz.
inline std::vector<uint8_t> SineBank(std::initializer_list<double> hertz, uint32_t frames = 2205)
{
    std::vector<std::vector<RegionSpec>> patches;
    for (double hz : hertz) {
        RegionSpec region;
        region.tags = {{130, 1}, {132, 22050}, {133, static_cast<int32_t>(frames)}, {160, 8, 1}};
        region.samples = SineBytes(hz, 22050, frames, 20000);
        patches.push_back({region});
    }
    return BuildBank(patches);
}

/// The root-mean-square level of interleaved stereo samples between two frames.
inline double Level(const std::vector<int16_t>& samples, size_t firstFrame, size_t lastFrame)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = firstFrame * 2; i < lastFrame * 2 && i < samples.size(); ++i, ++count)
        sum += static_cast<double>(samples[i]) * samples[i];
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 96u << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::MemHeapCreate({"SOUND", core::MemHeapId::Sound, core::SystemMemory{}, 1u << 20, 16}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        path_ = (std::filesystem::temp_directory_path() /
                 ("strandel-front-" + std::to_string(::getpid()) + "-" + name + ".wav"))
                    .string();
        SndSetOutputKind(SndOutputKind::File, path_);
    }
    void TearDown() override
    {
        (void)SndSystemStop();
        if (file_ != nullptr)
            (void)core::ResClose(file_);
        (void)core::ResShutdown();
        core::MemShutdown();
        std::filesystem::remove(path_);
    }
    /// Starts the front end with the game's configuration.
    void Start()
    {
        const SndFrontConfig config;
        ASSERT_EQ(SndSystemStart(&config), 0);
        ASSERT_TRUE(SndIsReady());
    }
    /// Opens a resource file of these items, held by the test.
    core::ResFileT* OpenItems(const std::vector<std::vector<uint8_t>>& items)
    {
        core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size())});
        for (const std::vector<uint8_t>& item : items)
            (void)core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(item)), 0);
        image_ = core::ResWriterFinish(writer);
        file_ = core::ResOpenMemory(image_, "sounds.mem");
        return file_;
    }
    /// Renders and stops the front end; every sample written, interleaved stereo.
    std::vector<int16_t> Render(uint32_t frames)
    {
        EXPECT_EQ(SndRenderToFile(frames), 0);
        (void)SndSystemStop();
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples;
        for (size_t i = kWaveHeaderBytes; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | bytes[i + 1] << 8));
        return samples;
    }

    std::string path_;
    std::vector<std::byte> image_;
    core::ResFileT* file_ = nullptr;
};

}  // namespace audio::testing
