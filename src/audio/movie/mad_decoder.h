// The MAD video decoder: the game's own movie format. Frames are planar YUV 4:2:0 pictures of 16 x 16 macroblocks;
// a key frame ("MADk") codes every 8 x 8 block as an intra block (a first coefficient and run and level codes, an
// inverse DCT in 16.16 fixed point), a predicted frame copies blocks from the reference picture with a motion vector
// and a brightness offset, or codes them intra. "MADm" becomes the new reference, "MADe" does not.
//
// A damaged chunk (a code that is no code, a run past the last coefficient, bits past the chunk's end, a size that
// is not the stream's) fails its frame, which is not shown; a predicted frame with no reference to build on fails
// too. Motion vectors that point outside the reference read its nearest edge pixels.
#pragma once

#include "audio/movie/mad_tables.h"
#include "audio/movie/movie_container.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace audio {

/// The frame rate and size that a stream's first chunk declares.
struct MadStreamInfo {
    float framesPerSecond = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

/// The stream's information from a frame chunk; none when the chunk is too short or its size is not a multiple of
/// 16 from 16 to the largest edge.
[[nodiscard]] std::optional<MadStreamInfo> MadReadStreamInfo(std::span<const std::byte> chunk);

/// The dequantization factors in 16.16 fixed point for a quantizer scale, by position in the block.
[[nodiscard]] std::array<int32_t, kMadBlockArea> MadDequantTable(int32_t scale);

/// The inverse DCT of one block of dequantized 16.16 coefficients (row x 8 + column), written as clamped pixels.
void MadInverseDct(std::span<const int64_t, kMadBlockArea> coefficients, uint8_t* out, uint32_t pitch);

/// The planes of one picture.
struct MadPlanes {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
};
struct MadConstPlanes {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
};

/// Decodes one frame chunk of the stream's size into the output; a predicted frame needs the reference. False for
/// a damaged chunk, a tag that is no frame, a size other than the stream's or a predicted frame without reference.
[[nodiscard]] bool MadDecodePicture(std::span<const std::byte> chunk, uint16_t width, uint16_t height,
                                    const MadConstPlanes* reference, const MadPlanes& out);

/// The decoder the player's chunk source makes for a MAD stream; install it with MovieSetMadFactory.
[[nodiscard]] std::unique_ptr<MovieDecoder> MadDecoderCreate(MovieChunkSource& source);

}  // namespace audio
