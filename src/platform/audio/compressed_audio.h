// Decoding of the compressed sound files that the user's own music comes in: MPEG audio (layers I to III, the
// ".mp3" files), through the host's codec library. A file is decoded whole into 16-bit interleaved samples at its
// own rate and channel count; the caller converts them to its output.
//
// Always: a file that yields no sound, changes its rate or channel count part way, or runs longer than the longest
// track taken fails with the host's words for the reason; a damaged frame in the middle of good ones is skipped, as
// a player of such files skips it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// The longest sound a file may decode to, in seconds at its own rate.
inline constexpr uint32_t kLongestDecodedSeconds = 20 * 60;

struct DecodedAudio {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  ///< interleaved, `channels` to a frame
};

/// Decodes a whole MPEG audio file (an ID3v2 tag at its head is passed over); false with `error` set on failure.
[[nodiscard]] bool DecodeMpegAudio(std::span<const std::byte> file, DecodedAudio& out, std::string& error);

}  // namespace platform
