// The layout of packed resource files and quick-load packs, shared by their readers and writers.
// A resource file is a sequence of chunks: a four-character tag, a 32-bit length that counts the whole chunk with
// its 8-byte header, and the payload. It starts with "TERF" (the header), then the name hashes, the directory, the
// codec table and the item bytes ("DATA") in any order. Items lie in index order, each at a multiple of the
// alignment within "DATA", an empty one taking one alignment unit.
#pragma once

#include "core/image/chunk_search.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

inline constexpr ChunkTag kTagHeader = MakeChunkTag("TERF");
inline constexpr ChunkTag kTagHash1 = MakeChunkTag("HSH1");
inline constexpr ChunkTag kTagHash2 = MakeChunkTag("HSH2");
inline constexpr ChunkTag kTagDirectory = MakeChunkTag("DIR1");
inline constexpr ChunkTag kTagData = MakeChunkTag("DATA");
inline constexpr ChunkTag kTagCodecs = MakeChunkTag("COMP");
inline constexpr ChunkTag kTagCodecsExpanded = MakeChunkTag("XPMC");  ///< lengths first, then one byte per codec
inline constexpr ChunkTag kTagPackFiles = MakeChunkTag("FILS");
inline constexpr ChunkTag kTagPackDetails = MakeChunkTag("DTLS");
inline constexpr ChunkTag kTagPackHeader = MakeChunkTag("QKLD");

/// Offsets within the "TERF" chunk.
inline constexpr uint32_t kHeaderVersionAt = 8;
inline constexpr uint32_t kHeaderByteOrderAt = 10;
inline constexpr uint32_t kHeaderSpareAt = 11;
inline constexpr uint32_t kHeaderAlignmentAt = 12;
inline constexpr uint32_t kHeaderItemCountAt = 14;
inline constexpr uint32_t kHeaderChunkSize = 16;

inline constexpr uint32_t kDirectoryEntrySize = 8;  ///< u32 offset from the "DATA" header, u32 stored length
inline constexpr uint32_t kCodecEntrySize = 8;      ///< u32 codec word (low byte the id), u32 unpacked length
inline constexpr uint32_t kExpandedCodecEntrySize = 5;
inline constexpr uint32_t kHashHeaderSize = 12;  ///< u32 type, u32 parameter length, u32 width
inline constexpr uint32_t kLongestItemCount = 0xFFFF;

enum class ResHashType : uint32_t {
    Polynomial = 1,  ///< "HSH1": 32 bits, letters upper-cased, a stored multiplier
    Checksum = 2,    ///< "HSH2": 16 bits, case matters
};

inline constexpr uint32_t kPolynomialHashWidth = 4;
inline constexpr uint32_t kChecksumHashWidth = 2;

/// h = h * multiplier + toupper(c) over the bytes as signed values, wrapping at 32 bits.
[[nodiscard]] uint32_t ResPolynomialHash(std::string_view name, uint32_t multiplier);

/// Three running 8-bit sums; the hash is s1 + 256 * s2.
[[nodiscard]] uint16_t ResChecksumHash(std::string_view name);

/// Quick-load packs: the third u32 of the pack is the length D of its directory region, a sequence of chunks of
/// which "FILS" (u32 count, then names of 48 bytes, sorted) and "DTLS" (u32 count, then entries of 12 bytes sorted
/// by kind, file and item) are used. Pack offsets in "DTLS" count from D.
inline constexpr uint32_t kPackDirectoryLengthAt = 8;
inline constexpr uint32_t kPackNameSize = 48;
inline constexpr uint32_t kPackDetailSize = 12;

enum class ResPackKind : uint16_t {
    Headers = 0,  ///< the chunks from "TERF" up to and with the "DATA" chunk header; item 0
    Item = 1,     ///< one item's stored bytes
    Data = 2,     ///< the whole "DATA" chunk; item kResPackWholeData
};

inline constexpr uint32_t kResPackWholeData = 0xFFFFFFFF;

}  // namespace core
