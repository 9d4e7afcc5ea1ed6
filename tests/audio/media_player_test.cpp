#include "audio/movie/media_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace audio {
namespace {

/// A mono 16-bit WAVE file of a tone, `ms` long.
std::filesystem::path ToneFile(const std::string& name, uint32_t ms)
{
    constexpr uint32_t kRate = 22050;
    const uint32_t frames = kRate * ms / 1000;
    std::vector<int16_t> samples(frames);
    for (uint32_t k = 0; k < frames; ++k)
        samples[k] = static_cast<int16_t>((k / 25) % 2 == 0 ? 8000 : -8000);
    const uint32_t dataBytes = frames * 2;
    const auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return path;
}

class MediaPlayer : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { MediaPlayerClose(); }
};

TEST_F(MediaPlayer, StatesAllowOnlyTheirCalls)
{
    EXPECT_FALSE(MediaPlayerRun()) << "run in state 0";
    EXPECT_FALSE(MediaPlayerSetVolume(-500));
    EXPECT_FALSE(MediaFilePlay("/no/such/file.wav"));
    EXPECT_EQ(MediaPlayerState(), MediaState::None) << "a file that fails to render leaves state 0";
    EXPECT_FALSE(MediaPlayerRun());
    ASSERT_TRUE(MediaFilePlay(ToneFile("strandel-media-long.wav", 2000).string()));
    EXPECT_EQ(MediaPlayerState(), MediaState::Ready);
    EXPECT_FALSE(MediaPlayerStop()) << "stop in state 1";
    EXPECT_TRUE(MediaPlayerSetVolume(-1000));
    ASSERT_TRUE(MediaPlayerRun());
    EXPECT_TRUE(MediaPlayerIsRunning());
    ASSERT_TRUE(MediaPlayerPause());
    EXPECT_TRUE(MediaPlayerIsPaused());
    EXPECT_FALSE(MediaPlayerPause()) << "pause is not allowed from paused";
    ASSERT_TRUE(MediaPlayerStop());
    EXPECT_EQ(MediaPlayerState(), MediaState::Ready);
    ASSERT_TRUE(MediaPlayerRun());
    // Another file while one runs releases the old graph first.
    ASSERT_TRUE(MediaFilePlay(ToneFile("strandel-media-short.wav", 100).string()));
    EXPECT_EQ(MediaPlayerState(), MediaState::Ready);
    std::string tooLong(kMediaLongestName + 1, 'a');
    EXPECT_FALSE(MediaFilePlay(tooLong));
    EXPECT_FALSE(MediaPlayerIsOpen());
}

TEST_F(MediaPlayer, PollSeesTheEndOnlyWhileRunning)
{
    ASSERT_TRUE(MediaFilePlay(ToneFile("strandel-media-short.wav", 100).string()));
    ASSERT_TRUE(MediaPlayerRun());
    ASSERT_TRUE(MediaPlayerPause());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    MediaPlayerPoll();
    EXPECT_EQ(MediaPlayerState(), MediaState::Paused) << "poll in state 2 does nothing";
    ASSERT_TRUE(MediaPlayerRun());
    for (int k = 0; k < 200 && MediaPlayerState() != MediaState::Finished; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        MediaPlayerPoll();
    }
    EXPECT_EQ(MediaPlayerState(), MediaState::Finished);
    EXPECT_TRUE(MediaPlayerCanRun() && MediaPlayerCanPause() && MediaPlayerCanStop());
    ASSERT_TRUE(MediaPlayerStop());
    EXPECT_EQ(MediaPlayerState(), MediaState::Ready);
}

}  // namespace
}  // namespace audio
