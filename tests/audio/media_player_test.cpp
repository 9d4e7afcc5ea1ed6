#include "audio/movie/media_player.h"
#include "platform/audio/compressed_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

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
    // Each test runs in a process of its own, side by side with the others: a name of this process's own keeps one
    // from rewriting the file while another is opening it.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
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

constexpr int kMp3Rate = 44100;
constexpr double kMp3Tone = 1000.0;
constexpr double kMp3Level = 0.5;

/// The bytes of an MPEG audio file of a mono tone, `ms` long, encoded by the host's encoder and headed by an ID3v2
/// tag whose body holds a false frame sync, as tagged files often do.
std::vector<std::byte> Mp3Tone(uint32_t ms)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (codec == nullptr)
        return {};
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = kMp3Rate;
    context->bit_rate = 128000;
    context->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&context->ch_layout, 1);
    std::vector<std::byte> out = {std::byte{'I'}, std::byte{'D'}, std::byte{'3'}, std::byte{3}, std::byte{0},
                                  std::byte{0},   std::byte{0},   std::byte{0},   std::byte{0}, std::byte{16}};
    for (int k = 0; k < 16; ++k)
        out.push_back(k % 4 == 0 ? std::byte{0xFF} : std::byte{0xFB});
    if (avcodec_open2(context, codec, nullptr) != 0) {
        avcodec_free_context(&context);
        return {};
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const auto take = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            const auto* bytes = reinterpret_cast<const std::byte*>(packet->data);
            out.insert(out.end(), bytes, bytes + packet->size);
            av_packet_unref(packet);
        }
    };
    const int total = static_cast<int>(kMp3Rate * ms / 1000);
    for (int at = 0; at < total; at += context->frame_size) {
        frame->nb_samples = context->frame_size;
        frame->format = context->sample_fmt;
        frame->sample_rate = kMp3Rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (av_frame_get_buffer(frame, 0) != 0)
            break;
        for (int k = 0; k < frame->nb_samples; ++k) {
            const double value = at + k < total ? kMp3Level * std::sin(2 * M_PI * kMp3Tone * (at + k) / kMp3Rate) : 0;
            if (context->sample_fmt == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame->data[0])[k] = static_cast<float>(value);
            else if (context->sample_fmt == AV_SAMPLE_FMT_S32P)
                reinterpret_cast<int32_t*>(frame->data[0])[k] = static_cast<int32_t>(value * 2147483647.0);
            else
                reinterpret_cast<int16_t*>(frame->data[0])[k] = static_cast<int16_t>(value * 32767);
        }
        if (avcodec_send_frame(context, frame) == 0)
            take();
        av_frame_unref(frame);
    }
    if (avcodec_send_frame(context, nullptr) == 0)
        take();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return out;
}

std::filesystem::path WriteFile(const std::string& name, const std::vector<std::byte>& bytes)
{
    // Each test runs in a process of its own, side by side with the others: a name of this process's own keeps one
    // from rewriting the file while another is opening it.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

TEST(CompressedAudio, AnMp3DecodesToItsToneAndDamageFailsCleanly)
{
    const std::vector<std::byte> file = Mp3Tone(1500);
    ASSERT_FALSE(file.empty()) << "the host has no MPEG audio encoder to make the test's file";
    platform::DecodedAudio decoded;
    std::string error;
    ASSERT_TRUE(platform::DecodeMpegAudio(file, decoded, error)) << error;
    EXPECT_EQ(decoded.rate, kMp3Rate);
    EXPECT_EQ(decoded.channels, 1);
    const auto frames = static_cast<int>(decoded.samples.size());
    // The encoder pads the start and the end by up to a few frames of 1152 samples.
    EXPECT_GE(frames, kMp3Rate * 3 / 2);
    EXPECT_LE(frames, kMp3Rate * 3 / 2 + 4 * 1152);
    // Over the middle second: the tone's crossings and its level, as encoded.
    int crossings = 0;
    double sumSquares = 0;
    const int from = kMp3Rate / 4;
    for (int k = from; k < from + kMp3Rate; ++k) {
        crossings += (decoded.samples[k] < 0) != (decoded.samples[k + 1] < 0) ? 1 : 0;
        sumSquares += static_cast<double>(decoded.samples[k]) * decoded.samples[k];
    }
    EXPECT_NEAR(crossings, 2 * kMp3Tone, 4);
    EXPECT_NEAR(std::sqrt(sumSquares / kMp3Rate), kMp3Level * 32767 / std::sqrt(2.0), 800);

    // A damaged frame in the middle is passed over and the rest still plays.
    std::vector<std::byte> damaged = file;
    for (size_t k = damaged.size() / 2; k < damaged.size() / 2 + 400; ++k)
        damaged[k] = std::byte{0x5A};
    ASSERT_TRUE(platform::DecodeMpegAudio(damaged, decoded, error)) << error;
    EXPECT_GT(decoded.samples.size(), static_cast<size_t>(kMp3Rate));

    // No frames at all, a file cut to its tag, and nothing: each fails with words, never an empty success.
    const std::vector<std::byte> noise(5000, std::byte{0x33});
    const std::vector<std::byte> tagOnly(file.begin(), file.begin() + 26);
    for (const auto& bad : {noise, tagOnly, std::vector<std::byte>{}}) {
        error.clear();
        EXPECT_FALSE(platform::DecodeMpegAudio(bad, decoded, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(decoded.samples.empty());
    }
}

TEST_F(MediaPlayer, AnMp3TrackPlaysToItsEnd)
{
    const std::vector<std::byte> file = Mp3Tone(200);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(MediaFilePlay(WriteFile("strandel-media-tone.mp3", file).string()));
    ASSERT_TRUE(MediaPlayerRun());
    for (int k = 0; k < 200 && MediaPlayerState() != MediaState::Finished; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        MediaPlayerPoll();
    }
    EXPECT_EQ(MediaPlayerState(), MediaState::Finished);
    EXPECT_FALSE(
        MediaFilePlay(WriteFile("strandel-media-noise.mp3", std::vector<std::byte>(3000, std::byte{7})).string()));
    EXPECT_EQ(MediaPlayerState(), MediaState::None);
}

}  // namespace
}  // namespace audio
