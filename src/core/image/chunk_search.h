// A search through a sequence of tagged chunks: each begins with a four-character tag, as stored, and a 32-bit
// little-endian size that counts the whole chunk, these 8 bytes included. A chunk with the end tag closes the
// sequence. A size below 8, a chunk that runs past the bytes given, or a sequence with no end tag is refused.
#pragma once

#include "core/byte_view.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

inline constexpr uint32_t kChunkHeaderSize = 8;

using ChunkTag = std::array<char, 4>;

constexpr ChunkTag MakeChunkTag(std::string_view text)
{
    return {text[0], text[1], text[2], text[3]};
}

/// The whole n-th chunk (from 0) with the tag, header included; nothing when the end tag comes first or the sequence
/// is damaged.
[[nodiscard]] std::optional<ByteView> ChunkFind(const ByteView& chunks, ChunkTag tag, ChunkTag endTag, uint32_t n);

/// The bytes of a chunk after its header.
[[nodiscard]] ByteView ChunkPayload(const ByteView& chunk);

}  // namespace core
