// Plays the fuzzer's bytes as a movie stream, and decodes them as one MAD frame against a reference picture: a
// damaged stream ends or skips its frames, never reading outside its chunks or the pictures.
#include "audio/movie/mad_decoder.h"
#include "audio/movie/movie_player.h"
#include "core/system.h"
#include "platform/clock.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr int32_t kMostPasses = 2000;
// Shared by the calls of one playback and set back to zero before the next, since the test is a
// plain function.
int32_t passes = 0;

// Serves as the loop's continue test: calls 1 to 1999 answer true and call 2000 answers false,
// which bounds the playback of one input.
bool Bounded(int32_t)
{
    return ++passes < kMostPasses;
}

void DecodeOneFrame(std::span<const std::byte> bytes)
{
    const std::optional<audio::MadStreamInfo> info = audio::MadReadStreamInfo(bytes);
    // Widening one factor to size_t keeps the product from overflowing, and the limit of 65536
    // pixels holds each buffer below to 98304 bytes.
    if (!info || size_t{info->width} * info->height > 256u * 256u)
        return;
    const size_t area = size_t{info->width} * info->height;
    std::vector<uint8_t> reference(area * 3 / 2, 100);
    std::vector<uint8_t> out(area * 3 / 2);
    // The planes lie end to end: for 16 x 16, area is 256, luma starts at 0, and the quarter-size
    // planes start at 256 and 320 of 384 bytes.
    const audio::MadConstPlanes from{reference.data(), reference.data() + area, reference.data() + area * 5 / 4};
    const audio::MadPlanes to{out.data(), out.data() + area, out.data() + area * 5 / 4};
    (void)audio::MadDecodePicture(bytes, info->width, info->height, &from, to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initializer runs once per process, so later inputs reuse the started system.
    static const bool started = [] {
        platform::FixMicroseconds(1'000'000);
        audio::MovieSetMadFactory(audio::MadDecoderCreate);
        return core::SysInit() == core::ErrorCode::Ok;
    }();
    if (!started)
        std::abort();
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    DecodeOneFrame(bytes);
    std::vector<std::byte> memory(core::StreamRingOverhead(2, 2, 2) + (1u << 20));
    core::StreamChannelT* ring = core::StreamRingCreate(2, 2, 2, memory);
    if (ring == nullptr || !core::StreamRouteSet(ring, 1, audio::kMovieSoundTagMask, audio::kMovieSoundTagValue, 1) ||
        !core::StreamRouteSet(ring, 2, 0, 0, 2))
        std::abort();
    if (size > 0 && core::StreamQueueMemory(ring, bytes, audio::kMovieEndTag) != 0) {
        passes = 0;
        (void)audio::MoviePlayLoop(core::StreamChannel(ring, 2), core::StreamChannel(ring, 1), 0, Bounded, 0);
    }
    core::StreamRingDestroy(ring);
    return 0;
}
