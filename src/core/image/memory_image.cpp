/*
 * Reads a texture package in place, after one pass that checks it and notes where its records lie.
 * Open sets the layout from the tag and runs Walk, which fills the entry and palette positions; a
 * chained layout can only be followed from its first record, so the readers use these lists
 * instead of walking again. Each reader then decodes its record from the block on demand and keeps
 * no copy of it, so a format written by SetEntryFormat shows in later reads. Extra blocks are the
 * exception: they are followed from the first one at each lookup, with their own range checks.
 */
#include "core/image/memory_image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace core {
namespace {

constexpr uint32_t kChainAlignment = 4;
// From this version on, entries and palettes lie in plain arrays; before it they are chained
// through their data unless the tag is the fixed one.
constexpr uint16_t kFirstFixedVersion = 2;
constexpr uint16_t kFirstRecordVersion = 1;

// Rounds up to the next multiple of 4: 66 becomes 68, and 68 stays. The sum is 64 bits wide, so a
// 32-bit offset plus a 32-bit length cannot wrap round to a small, plausible position.
uint64_t AlignChain(uint64_t offset)
{
    return (offset + kChainAlignment - 1) / kChainAlignment * kChainAlignment;
}

bool TagIs(const ByteView& block, ChunkTag tag)
{
    // A block shorter than the tag must fail the size test first, or memcmp would read past its
    // end.
    const ByteView stored = block.Sub(0, tag.size());
    return stored.Size() == tag.size() && std::memcmp(stored.Bytes().data(), tag.data(), tag.size()) == 0;
}

}  // namespace

std::optional<MemoryImage> MemoryImage::Open(ByteView block)
{
    MemoryImage image(block);
    // Must be set before Walk, which picks the record layout and the sub-table check by it.
    image.fixed_ = TagIs(block, kTagFixedMemoryImage);
    if ((!image.fixed_ && !TagIs(block, kTagMemoryImage)) || !image.Walk()) {
        SetLastErrorCode(ErrorCode::ImgMissingPart);
        return std::nullopt;
    }
    block.ClearFailure();
    return image;
}

// The order matters: the version decides how large the header must be, and the texture table must
// be known to fit before Texture reads it. Entries and palettes come before the textures, which
// are checked against their counts.
bool MemoryImage::Walk()
{
    const uint16_t version = block_.U16(kMemImageVersionAt);
    if (!block_.Holds(0, version >= kFirstRecordVersion ? kMemImageHeaderSize : kMemImageOldHeaderSize))
        return false;
    textureCount_ = block_.U16(kMemImageTextureCountAt);
    texturesAt_ = block_.U32(kMemImageTexturesAt);
    if (!block_.Holds(texturesAt_, uint64_t{textureCount_} * kMemImageTextureSize))
        return false;
    if (!WalkEntries(block_.U32(kMemImageEntriesAt), block_.U16(kMemImageEntryCountAt)) ||
        !WalkPalettes(block_.U32(kMemImagePalettesAt), block_.U16(kMemImagePaletteCountAt)))
        return false;
    for (uint32_t i = 0; i < textureCount_; ++i) {
        const std::optional<MemImageTexture> texture = Texture(i);
        // With 5 entries, a texture of 2 levels may start at entry 3 (3 + 2 = 5) but not at entry
        // 4.
        if (uint32_t{texture->firstEntry} + texture->levelCount > entryAt_.size())
            return false;
        if (texture->hasPalette && texture->paletteIndex >= paletteAt_.size())
            return false;
    }
    // Only the start of the records and the first extra block are checked here. Record16 and Block
    // check the rest at each lookup.
    if (version >= kFirstRecordVersion) {
        if (block_.U32(kMemImageRecordsAt) > block_.Size())
            return false;
        if (block_.U32(kMemImageBlocksAt) != 0 && !Block(0))
            return false;
    }
    return !block_.Failed();
}

// In an array the next record is 16 bytes on. In a chain it follows this record's data, rounded
// up: a record at 40 with 10 bytes of data at 56 puts the next one at 68.
bool MemoryImage::WalkEntries(uint32_t first, uint16_t count)
{
    const bool array = fixed_ || block_.U16(kMemImageVersionAt) >= kFirstFixedVersion;
    uint64_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteView record = block_.Sub(at, kMemImageEntrySize);
        const uint32_t stored = record.U32(kEntryStoredAt);
        const uint32_t data = record.U32(kEntryDataAt);
        if (block_.Failed() || record.Failed())
            return false;
        if (stored > 0 && !block_.Holds(data, stored))
            return false;
        // Without stored bytes, a fixed entry's data offset leads to a sub-table: the count at
        // byte 0, then offsets at 28, 52, 76 and so on. Each may point anywhere up to the block's
        // end.
        if (stored == 0 && fixed_) {
            const uint32_t subCount = block_.U32(data);
            for (uint32_t j = 0; j < subCount; ++j)
                if (block_.U32(uint64_t{data} + kSubTableFirstOffsetAt + uint64_t{j} * kSubTableStep) > block_.Size())
                    return false;
            if (block_.Failed())
                return false;
        }
        entryAt_.push_back(static_cast<uint32_t>(at));
        // A chained entry follows its data; one that would not move forward would loop for ever.
        const uint64_t next = array ? at + kMemImageEntrySize : AlignChain(uint64_t{data} + stored);
        // An array step passes by itself. A chained step must clear the whole current record, and
        // this is asked of the last entry too, though no record follows it.
        if (next < at + kMemImageEntrySize)
            return false;
        at = next;
    }
    return true;
}

// The same two layouts as in WalkEntries, with 12-byte records. A palette's data range is checked
// even when its length is 0, since Palette takes a window of it regardless.
bool MemoryImage::WalkPalettes(uint32_t first, uint16_t count)
{
    const bool array = fixed_ || block_.U16(kMemImageVersionAt) >= kFirstFixedVersion;
    uint64_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteView record = block_.Sub(at, kMemImagePaletteSize);
        const uint32_t length = record.U32(kPaletteLengthAt);
        const uint32_t data = record.U32(kPaletteDataAt);
        if (block_.Failed() || record.Failed() || !block_.Holds(data, length))
            return false;
        paletteAt_.push_back(static_cast<uint32_t>(at));
        const uint64_t next = array ? at + kMemImagePaletteSize : AlignChain(uint64_t{data} + length);
        if (next < at + kMemImagePaletteSize)
            return false;
        at = next;
    }
    return true;
}

std::array<uint8_t, 4> MemoryImage::Channels() const
{
    return {block_.U8(kMemImageChannelsAt), block_.U8(kMemImageChannelsAt + 1), block_.U8(kMemImageChannelsAt + 2),
            block_.U8(kMemImageChannelsAt + 3)};
}

// Walk already calls this, so it may rely only on the texture count and table offset, which are
// set and checked by then. Any nonzero first field means that the texture has a palette.
std::optional<MemImageTexture> MemoryImage::Texture(uint32_t index) const
{
    if (index >= textureCount_)
        return std::nullopt;
    const ByteView record = block_.Sub(texturesAt_ + uint64_t{index} * kMemImageTextureSize, kMemImageTextureSize);
    constexpr uint32_t kLevelsAt = 2;
    constexpr uint32_t kFirstAt = 4;
    constexpr uint32_t kPaletteAt = 8;
    return MemImageTexture{record.U16(0) != 0, record.U16(kLevelsAt), record.U16(kFirstAt), record.U16(kPaletteAt)};
}

std::optional<MemImageEntry> MemoryImage::Entry(uint32_t index) const
{
    if (index >= entryAt_.size())
        return std::nullopt;
    MemImageEntry entry;
    entry.record = block_.Sub(entryAt_[index], kMemImageEntrySize);
    entry.width = entry.record.U16(kEntryWidthAt);
    entry.height = entry.record.U16(kEntryHeightAt);
    entry.pixelFormat = entry.record.U16(kEntryFormatAt);
    entry.codec = entry.record.U16(kEntryCodecAt);
    entry.storedLength = entry.record.U32(kEntryStoredAt);
    const uint32_t data = entry.record.U32(kEntryDataAt);
    // A sub-table's size is not stored, so its window runs to the end of the block. In the other
    // layout an entry of length 0 keeps an empty window.
    if (entry.storedLength > 0)
        entry.data = block_.Sub(data, entry.storedLength);
    else if (fixed_)
        entry.data = block_.From(data);
    return entry;
}

std::optional<MemImagePalette> MemoryImage::Palette(uint32_t index) const
{
    if (index >= paletteAt_.size())
        return std::nullopt;
    MemImagePalette palette;
    palette.record = block_.Sub(paletteAt_[index], kMemImagePaletteSize);
    palette.servedFormat = palette.record.U16(kPaletteServedAt);
    palette.paletteFormat = palette.record.U16(kPaletteFormatAt);
    palette.length = palette.record.U32(kPaletteLengthAt);
    palette.data = block_.Sub(palette.record.U32(kPaletteDataAt), palette.length);
    return palette;
}

// The first names block decides: an index it cannot answer gives nothing, even if another such
// block follows. The result points into the package's memory and is valid only as long as that
// memory is.
std::optional<std::string_view> MemoryImage::TextureName(uint32_t index) const
{
    for (uint32_t b = 0;; ++b) {
        const std::optional<MemImageBlock> names = Block(b);
        if (!names)
            return std::nullopt;
        if (!TagIs(names->data, kTagTextureNames))
            continue;
        const ByteView& data = names->data;
        const uint64_t slot = kNamesOffsetsAt + uint64_t{index} * sizeof(uint32_t);
        // The count comes from the data and may claim more slots than the block holds, so the slot
        // is checked as well. Index 2 has its slot at 8 + 2 * 4 = 16.
        if (index >= data.U32(kNamesCountAt) || !data.Holds(slot, sizeof(uint32_t)))
            return std::nullopt;
        // Counted from the start of the names block, tag included, not from the start of the
        // package.
        const uint32_t at = data.U32(slot);
        if (data.Failed() || at >= data.Size())
            return std::nullopt;
        const std::span<const std::byte> rest = data.Bytes().subspan(at);
        const auto end = std::find(rest.begin(), rest.end(), std::byte{0});
        if (end == rest.end())
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(end - rest.begin()));
    }
}

std::optional<uint32_t> MemoryImage::FindTexture(std::string_view name) const
{
    const auto same = [name](std::string_view other) {
        // Sizes are compared first because std::equal takes its length from one side only. The
        // casts matter because tolower is undefined for negative char values other than EOF.
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (uint32_t i = 0; i < textureCount_; ++i) {
        const std::optional<std::string_view> named = TextureName(i);
        if (named && same(*named))
            return i;
    }
    return std::nullopt;
}

std::optional<ByteView> MemoryImage::Record16(uint32_t index) const
{
    // An image without records leaves their offset 0, which would read the image's own header as records.
    if (Version() < kFirstRecordVersion || block_.U32(kMemImageRecordsAt) == 0)
        return std::nullopt;
    // The end of the block is the only upper limit, so a caller must know how many records there
    // are: an index beyond them yields whatever 16 bytes lie there.
    const uint64_t at = block_.U32(kMemImageRecordsAt) + uint64_t{index} * kMemImageRecordSize;
    if (!block_.Holds(at, kMemImageRecordSize))
        return std::nullopt;
    return block_.Sub(at, kMemImageRecordSize);
}

// Each block has an 8-byte header of length and data offset, and the next header follows the data,
// rounded up to 4. The chain has no count: it ends where a header or its data no longer fits, or
// where a step would not move forward, which also keeps the loop finite.
std::optional<MemImageBlock> MemoryImage::Block(uint32_t index) const
{
    if (Version() < kFirstRecordVersion || block_.U32(kMemImageBlocksAt) == 0)
        return std::nullopt;
    uint64_t at = block_.U32(kMemImageBlocksAt);
    for (uint32_t i = 0;; ++i) {
        if (!block_.Holds(at, kMemImageBlockHeaderSize))
            return std::nullopt;
        const uint32_t length = block_.U32(at);
        const uint32_t data = block_.U32(at + sizeof(uint32_t));
        if (!block_.Holds(data, length))
            return std::nullopt;
        if (i == index)
            return MemImageBlock{length, block_.Sub(data, length)};
        const uint64_t next = AlignChain(uint64_t{data} + length);
        if (next <= at)
            return std::nullopt;
        at = next;
    }
}

// Gives 0 for a missing entry, one with stored bytes or another layout, so the index test in
// SubTableTarget turns all of these away before it dereferences the entry.
uint32_t MemoryImage::SubTableCount(uint32_t entry) const
{
    const std::optional<MemImageEntry> found = Entry(entry);
    return found && fixed_ && found->storedLength == 0 ? found->data.U32(0) : 0;
}

std::optional<ByteView> MemoryImage::SubTableTarget(uint32_t entry, uint32_t index) const
{
    if (index >= SubTableCount(entry))
        return std::nullopt;
    const ByteView table = Entry(entry)->data;
    // The offset counts from the start of the package, not of the sub-table.
    return block_.From(table.U32(kSubTableFirstOffsetAt + uint64_t{index} * kSubTableStep));
}

// Writes into the package's own bytes, so later Entry calls see the new format while a
// MemImageEntry taken earlier keeps the old number.
bool MemoryImage::SetEntryFormat(uint32_t entry, uint16_t pixelFormat) const
{
    if (entry >= entryAt_.size())
        return false;
    return block_.Sub(entryAt_[entry], kMemImageEntrySize).SetU16(kEntryFormatAt, pixelFormat);
}

ErrorCode RelocateMemoryImage(ByteView block)
{
    const bool known = TagIs(block, kTagMemoryImage) || TagIs(block, kTagFixedMemoryImage);
    if (!known || (block.U16(kMemImageFlagsAt) & kMemImageRelocated))
        return SetLastErrorCode(ErrorCode::Ok);
    // Opened only for its checks. The mark is written after they pass, so a rejected package stays
    // unmarked and is checked again next time.
    if (!MemoryImage::Open(block))
        return GetLastErrorCode();
    block.SetU16(kMemImageFlagsAt, block.U16(kMemImageFlagsAt) | kMemImageRelocated);
    return SetLastErrorCode(ErrorCode::Ok);
}

}  // namespace core
