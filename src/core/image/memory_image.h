// Memory images: texture packages loaded as one block (usually a resource item) and used in place. Their header and
// tables hold offsets from the block's start. A package is checked whole when it is opened (every table, record and
// data range must lie inside the block, and the chained layouts must move forward), after which its readers use the
// one accessor, MemoryImage, whose every answer is a checked window of the block: offsets are never turned into
// addresses, so a package may be copied or moved as plain bytes.
// Packages are tagged "MMAP", or "CMMP" for the variant with fixed-size tables and sub-tables. All numbers are
// little-endian.
#pragma once

#include "core/byte_view.h"
#include "core/image/chunk_search.h"
#include "core/last_error.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

inline constexpr ChunkTag kTagMemoryImage = MakeChunkTag("MMAP");
inline constexpr ChunkTag kTagFixedMemoryImage = MakeChunkTag("CMMP");
/// An extra block that names the textures: the tag, a u32 count, then for each texture in order the u32 offset, from
/// the block's start, of its zero-terminated name. A package without one has no names.
inline constexpr ChunkTag kTagTextureNames = MakeChunkTag("NAME");
inline constexpr uint32_t kNamesCountAt = 4;
inline constexpr uint32_t kNamesOffsetsAt = 8;

/// Offsets of the package header.
inline constexpr uint32_t kMemImageVersionAt = 4;
inline constexpr uint32_t kMemImageFlagsAt = 6;
inline constexpr uint32_t kMemImageChannelsAt = 8;
inline constexpr uint32_t kMemImageTextureCountAt = 12;
inline constexpr uint32_t kMemImageEntryCountAt = 14;
inline constexpr uint32_t kMemImagePaletteCountAt = 16;
inline constexpr uint32_t kMemImageTexturesAt = 20;
inline constexpr uint32_t kMemImageEntriesAt = 24;
inline constexpr uint32_t kMemImagePalettesAt = 28;
inline constexpr uint32_t kMemImageRecordsAt = 32;  ///< version 1 and later
inline constexpr uint32_t kMemImageBlocksAt = 36;   ///< version 1 and later; 0 when there is none
inline constexpr uint32_t kMemImageHeaderSize = 40;
inline constexpr uint32_t kMemImageOldHeaderSize = 32;  ///< before version 1

inline constexpr uint16_t kMemImageRelocated = 0x0001;

inline constexpr uint32_t kMemImageTextureSize = 12;
inline constexpr uint32_t kMemImageEntrySize = 16;
inline constexpr uint32_t kMemImagePaletteSize = 12;
inline constexpr uint32_t kMemImageRecordSize = 16;
inline constexpr uint32_t kMemImageBlockHeaderSize = 8;

/// Offsets within the records.
inline constexpr uint32_t kEntryWidthAt = 0;
inline constexpr uint32_t kEntryHeightAt = 2;
inline constexpr uint32_t kEntryFormatAt = 4;
inline constexpr uint32_t kEntryCodecAt = 6;
inline constexpr uint32_t kEntryStoredAt = 8;
inline constexpr uint32_t kEntryDataAt = 12;
inline constexpr uint32_t kPaletteServedAt = 0;
inline constexpr uint32_t kPaletteFormatAt = 2;
inline constexpr uint32_t kPaletteLengthAt = 4;
inline constexpr uint32_t kPaletteDataAt = 8;

/// A "CMMP" sub-table: a count, then an offset in every 24-byte step from byte 28.
inline constexpr uint32_t kSubTableFirstOffsetAt = 28;
inline constexpr uint32_t kSubTableStep = 24;

struct MemImageTexture {
    bool hasPalette = false;
    uint16_t levelCount = 0;
    uint16_t firstEntry = 0;  ///< its levels are the entries from here on, one per level
    uint16_t paletteIndex = 0;
};

struct MemImageEntry {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t pixelFormat = 0;
    uint16_t codec = 0;  ///< of the codec registry; 0 is plain
    uint32_t storedLength = 0;
    ByteView data;    ///< the stored bytes; a "CMMP" entry of length 0 leads to its sub-table instead
    ByteView record;  ///< the 16 bytes of the entry itself
};

struct MemImagePalette {
    uint16_t servedFormat = 0;  ///< the pixel format it serves
    uint16_t paletteFormat = 0;
    uint32_t length = 0;
    ByteView data;
    ByteView record;
};

struct MemImageBlock {
    uint32_t length = 0;
    ByteView data;
};

class MemoryImage {
public:
    /// Checks the package; nothing, with ImgMissingPart as the last error, when it does not hold together or has
    /// another tag.
    [[nodiscard]] static std::optional<MemoryImage> Open(ByteView block);

    [[nodiscard]] bool IsFixedLayout() const { return fixed_; }
    [[nodiscard]] uint16_t Version() const { return block_.U16(kMemImageVersionAt); }
    [[nodiscard]] uint16_t TextureCount() const { return textureCount_; }
    [[nodiscard]] uint16_t EntryCount() const { return static_cast<uint16_t>(entryAt_.size()); }
    [[nodiscard]] uint16_t PaletteCount() const { return static_cast<uint16_t>(paletteAt_.size()); }

    /// The byte positions of red, green, blue and alpha within a pixel.
    [[nodiscard]] std::array<uint8_t, 4> Channels() const;

    /// Each is nothing for an index out of range.
    [[nodiscard]] std::optional<MemImageTexture> Texture(uint32_t index) const;
    [[nodiscard]] std::optional<MemImageEntry> Entry(uint32_t index) const;
    [[nodiscard]] std::optional<MemImagePalette> Palette(uint32_t index) const;

    /// The 16-byte records and the extra blocks belong to their users; nothing before version 1 or past the block.
    [[nodiscard]] std::optional<ByteView> Record16(uint32_t index) const;
    [[nodiscard]] std::optional<MemImageBlock> Block(uint32_t index) const;

    /// For a "CMMP" entry of stored length 0: the number of offsets of its sub-table, and the block from each.
    [[nodiscard]] uint32_t SubTableCount(uint32_t entry) const;
    [[nodiscard]] std::optional<ByteView> SubTableTarget(uint32_t entry, uint32_t index) const;

    /// The texture's name from the names block; none without the block, past its count, or for a name that does
    /// not end inside the block.
    [[nodiscard]] std::optional<std::string_view> TextureName(uint32_t index) const;
    /// The first texture whose name matches, ignoring case.
    [[nodiscard]] std::optional<uint32_t> FindTexture(std::string_view name) const;

    /// After a decode the entry takes the decoded pixels' format. Its stored length keeps measuring the bytes at its
    /// data offset, as every check of the package relies on it; the pixels themselves lie in the caller's memory.
    /// False for a block that is read only.
    bool SetEntryFormat(uint32_t entry, uint16_t pixelFormat) const;

    [[nodiscard]] const ByteView& Bytes() const { return block_; }

private:
    explicit MemoryImage(ByteView block) : block_(block) {}
    [[nodiscard]] bool Walk();
    [[nodiscard]] bool WalkEntries(uint32_t first, uint16_t count);
    [[nodiscard]] bool WalkPalettes(uint32_t first, uint16_t count);

    ByteView block_;
    bool fixed_ = false;
    uint16_t textureCount_ = 0;
    uint32_t texturesAt_ = 0;
    std::vector<uint32_t> entryAt_;  ///< where each entry record lies
    std::vector<uint32_t> paletteAt_;
};

/// Checks the package and marks it done; a package that is marked, or whose tag is another, is left alone. The
/// offsets stay offsets: MemoryImage resolves them on access.
ErrorCode RelocateMemoryImage(ByteView block);

}  // namespace core
