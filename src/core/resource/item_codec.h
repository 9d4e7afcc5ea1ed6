// How resource items reach the codec registry: whole items decoded into memory of their known length, items fed to
// a decoder piece by piece as the file system delivers them, and items compressed for writing. Every decode must
// give exactly the item's unpacked length, or it fails.
#pragma once

#include "core/codec/codec_registry.h"
#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace core {

inline constexpr uint8_t kStoredCodec = static_cast<uint8_t>(GcmpCodecId::None);

/// The registry has a codec of that id.
[[nodiscard]] bool ItemCodecKnown(uint8_t codec);

/// Its decoder takes its input in pieces.
[[nodiscard]] bool ItemCodecTakesPieces(uint8_t codec);

/// Decodes a whole stored item into `output`, which is exactly its unpacked length, under a job label.
[[nodiscard]] ErrorCode ItemDecode(uint8_t codec, std::span<const std::byte> stored, std::span<std::byte> output,
                                   std::string_view label);

/// A decoder fed piece by piece into memory of the item's unpacked length.
class ItemPieceDecoder {
public:
    ItemPieceDecoder(uint8_t codec, std::span<std::byte> output);

    /// False once the data has shown itself damaged; the decode has then failed.
    [[nodiscard]] bool Feed(std::span<const std::byte> piece, bool last);

    /// Ok when the whole item, and no more, came out.
    [[nodiscard]] ErrorCode Finish();

private:
    GcmpBuffer input_;
    GcmpBuffer output_;
    std::unique_ptr<GcmpJob, GcmpJobCloser> job_;
    GcmpStatus status_ = GcmpStatus::Progress;
};

/// The compressed form, or nothing when the codec can't compress.
[[nodiscard]] std::optional<std::vector<std::byte>> ItemCompress(uint8_t codec, std::span<const std::byte> input);

}  // namespace core
