// A movie's sound track: the chunks of the movie file whose tags begin "SC" go to the sound reader, and the movie
// plays them through a file stream on that reader while its frames are shown.
#include "audio/movie/mad_decoder.h"
#include "audio/movie/movie_container.h"
#include "audio/movie/movie_display.h"
#include "audio/movie/movie_player.h"
#include "content/clips/mad_encoder.h"
#include "core/stream/stream_ring.h"
#include "core/system.h"
#include "front/front_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace audio::testing {
namespace {

constexpr uint32_t kTrackRate = 22050;
constexpr uint32_t kChunkFrames = 2205;
constexpr int kTrackChunks = 10;
constexpr double kToneHz = 1000;

void PutLe(std::vector<std::byte>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

void Chunk(std::vector<std::byte>& out, const char* tag, const std::vector<uint8_t>& body)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
    PutLe(out, static_cast<uint32_t>(8 + body.size()));
    for (uint8_t b : body)
        out.push_back(static_cast<std::byte>(b));
}

/// A second of a mono tone in 16-bit chunks: header, data chunks, end.
std::vector<std::byte> SoundTrack()
{
    std::vector<uint8_t> header{'P', 'T', 0, 0};
    for (auto [id, value] : {std::pair<uint8_t, int32_t>{132, static_cast<int32_t>(kTrackRate)}, {130, 1}, {160, 8}}) {
        header.push_back(id);
        header.push_back(4);
        PutBe(header, value, 4);
    }
    header.push_back(kSndTagEnd);
    std::vector<std::byte> track;
    Chunk(track, "SCHl", header);
    const std::vector<uint8_t> tone = SineBytes(kToneHz, kTrackRate, kChunkFrames * kTrackChunks, 12000);
    for (int c = 0; c < kTrackChunks; ++c) {
        std::vector<uint8_t> body;
        for (uint32_t v : {kChunkFrames, 0u})
            for (int i = 0; i < 4; ++i)
                body.push_back(static_cast<uint8_t>(v >> (8 * i)));
        const auto first = tone.begin() + static_cast<ptrdiff_t>(c * kChunkFrames * 2);
        body.insert(body.end(), first, first + kChunkFrames * 2);
        Chunk(track, "SCDl", body);
    }
    Chunk(track, "SCEl", {});
    return track;
}

class MovieSound : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        platform::FixMicroseconds(1'000'000);
        ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
        MovieSetMadFactory(MadDecoderCreate);
        Start();
    }
    void TearDown() override
    {
        MovieDisplayWatch({});
        (void)core::SysShutdown();
        platform::FixMicroseconds(std::nullopt);
        FrontEnd::TearDown();
    }
};

TEST_F(MovieSound, AMoviesSoundTrackIsHeardWhileItsFramesAreShown)
{
    std::vector<content::YuvPicture> pictures;
    for (int f = 0; f < 24; ++f) {
        content::YuvPicture p(32, 16);
        std::fill(p.y.begin(), p.y.end(), static_cast<uint8_t>(40 + 6 * f));
        pictures.push_back(p);
    }
    std::vector<std::byte> movie = SoundTrack();
    const std::vector<std::byte> video = content::MadEncodeStream(pictures, 2, 6);
    movie.insert(movie.end(), video.begin(), video.end());
    std::vector<std::byte> memory(core::StreamRingOverhead(2, 2, 2) + (1u << 20));
    core::StreamChannelT* ring = core::StreamRingCreate(2, 2, 2, memory);
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(core::StreamRouteSet(ring, 1, kMovieSoundTagMask, kMovieSoundTagValue, 1));
    ASSERT_TRUE(core::StreamRouteSet(ring, 2, 0, 0, 2));
    ASSERT_NE(core::StreamQueueMemory(ring, movie, kMovieEndTag), 0u);
    // The output drains a frame's worth of sound for every frame shown, as the device would in that time.
    constexpr uint32_t kOutputPerFrame = kRate / 30;
    int shown = 0;
    MovieDisplayWatch([&](const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, uint32_t) {
        ++shown;
        EXPECT_EQ(SndRenderToFile(kOutputPerFrame), 0);
    });
    const MoviePlayReport report =
        MoviePlayLoop(core::StreamChannel(ring, 2), core::StreamChannel(ring, 1), 0, nullptr, 0);
    core::StreamRingDestroy(ring);
    EXPECT_EQ(report.framesFailed, 0);
    ASSERT_GE(shown, 20);
    const std::vector<int16_t> heard = Render(0);
    // After the first frame, every frame's stretch of the output holds the tone.
    for (int frame = 1; frame + 1 < shown; ++frame) {
        const size_t first = static_cast<size_t>(frame) * kOutputPerFrame;
        EXPECT_GT(Level(heard, first, first + kOutputPerFrame), 2000.0) << "frame " << frame;
    }
}

}  // namespace
}  // namespace audio::testing
