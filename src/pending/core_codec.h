// Stands in for the codec registry of core/codec until it is built: it knows only codec 0, the stored form, and
// refuses every other codec id, so that a compressed item fails to load with an error instead of giving wrong bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pending {

inline constexpr uint8_t kStoredCodec = 0;

[[nodiscard]] inline bool CodecKnown(uint8_t codec)
{
    return codec == kStoredCodec;
}

/// Whether the decoder takes its input in pieces as it arrives.
[[nodiscard]] inline bool CodecTakesPieces(uint8_t)
{
    return false;
}

/// The bytes decoded into `output`; nothing when the codec is unknown or the input is damaged.
[[nodiscard]] inline std::optional<size_t> CodecDecodeAll(uint8_t codec, std::span<const std::byte> input,
                                                          std::span<std::byte> output)
{
    if (codec != kStoredCodec || input.size() > output.size())
        return std::nullopt;
    std::ranges::copy(input, output.begin());
    return input.size();
}

/// A decoder fed piece by piece; only the codecs that take pieces have one.
class CodecPieceDecoder {
public:
    CodecPieceDecoder(uint8_t, std::span<std::byte>) {}
    [[nodiscard]] bool Feed(std::span<const std::byte>, bool) { return false; }
    [[nodiscard]] std::optional<size_t> Finish() { return std::nullopt; }
};

/// The compressed form; nothing when the codec is unknown.
[[nodiscard]] inline std::optional<std::vector<std::byte>> CodecCompressAll(uint8_t codec,
                                                                            std::span<const std::byte> input)
{
    if (codec != kStoredCodec)
        return std::nullopt;
    return std::vector<std::byte>(input.begin(), input.end());
}

}  // namespace pending
