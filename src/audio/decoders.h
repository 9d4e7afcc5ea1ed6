// Sample decoders: the first node of each voice's chain, turning stored channel data into float samples at the
// source rate. Signed PCM (8 and 16 bit) and an ADPCM of 28 samples in 15 bytes are decoded; each in a one-shot,
// looped and streamed variant. Every read is bounded by the data's end: damaged data ends the sound, it is never
// read past.
#pragma once

#include "audio/mixer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace audio {

inline constexpr int kSndAdpcmBlockBytes = 15;
inline constexpr int kSndAdpcmBlockSamples = 28;
inline constexpr uint8_t kSndAdpcmRawBlock = 0xEE;
inline constexpr int kSndAdpcmRawBlockBytes = 61;

/// The ADPCM channel state: two previous samples and what is left of a partly used block.
struct SndXaDecoder {
    float s1 = 0, s2 = 0;
    std::array<float, kSndAdpcmBlockSamples> leftover{};
    int leftoverCount = 0;
    int leftoverPosition = 0;
    /// Decodes one block at `data` into 28 samples; the bytes used, or 0 when the block runs past `end`.
    int DecodeBlock(const uint8_t* data, const uint8_t* end, float* out);
};

/// Makes the decoder node of a codec family and variant; null for the families without a decoder (the voice then
/// stays silent) and for data that cannot be decoded.
[[nodiscard]] std::unique_ptr<SndNode> SndMakeDecoder(uint8_t codec, SndDecoderVariant variant,
                                                      const SndDecoderStart& start);
/// Whether a codec has a decoder here.
[[nodiscard]] bool SndCodecDecodable(uint8_t codec);
/// Bytes of stored data for `frames` frames of a codec (ADPCM in whole blocks).
[[nodiscard]] uint64_t SndCodecBytes(uint8_t codec, uint32_t frames);

}  // namespace audio
