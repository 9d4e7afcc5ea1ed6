// The MAD encoder: turns planar YUV 4:2:0 pictures into the frame chunks that the game's MAD decoder reads. Key
// frames code every block intra; predicted frames copy each macroblock from the reference picture with a motion
// vector and brightness offsets wherever that comes close, and code the rest intra. The encoder decodes each chunk
// it makes with the game's own decoder, so its reference is the very picture the game will hold.
#pragma once

#include "audio/movie/movie_container.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

inline constexpr double kMadFramesPerSecond = 29.97;

/// A picture: width x height luma bytes, then the two chroma planes of a quarter of that each.
struct YuvPicture {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> y;
    std::vector<uint8_t> u;
    std::vector<uint8_t> v;

    YuvPicture() = default;
    YuvPicture(uint16_t w, uint16_t h);
    /// Sets the pixel from red, green and blue (full-range, as the display converts back).
    void SetRgb(uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue);
};

class MadEncoder {
public:
    /// Sizes are multiples of 16; the quantizer scale is 1 to 127, smaller for finer pictures.
    MadEncoder(uint16_t width, uint16_t height, int8_t quantizer);

    /// One frame chunk of that kind ("MADk", "MADm" or "MADe"), header included and padded to 4 bytes. The motion
    /// hint is a vector (within -16..16) that the picture's content moved by since the reference, tried beside none.
    [[nodiscard]] std::vector<std::byte> Encode(const YuvPicture& picture, audio::MovieChunkKind kind,
                                                std::array<int32_t, 2> motionHint = {0, 0});

    /// The picture the decoder holds after the last chunk.
    [[nodiscard]] const YuvPicture& Decoded() const { return decoded_; }

private:
    uint16_t width_;
    uint16_t height_;
    int8_t quantizer_;
    YuvPicture reference_;
    YuvPicture decoded_;
    bool haveReference_ = false;
};

/// A whole stream: chunks back to back, the first a key frame, then a key frame every `keyEvery` frames and between
/// them frames that alternate between becoming the reference and not; the end chunk closes it.
[[nodiscard]] std::vector<std::byte> MadEncodeStream(const std::vector<YuvPicture>& pictures, int8_t quantizer,
                                                     uint32_t keyEvery,
                                                     const std::vector<std::array<int32_t, 2>>& motion = {});

}  // namespace content
