/*
 * Packs pictures into one buffer: header, texture records, entry records, palette records, then
 * the pixel data with each palette straight after its indices, and last the optional names block.
 * TextureImage walks the pictures twice, first to check them and add up their sizes, then to write
 * them at offsets fixed in between. Both walks must count the same bytes, since the writes go to
 * given offsets without a bounds check. Faults in the input are thrown as std::runtime_error
 * before the image is allocated.
 */
#include "content/common/texture_image.h"

#include "content/common/job.h"
#include "core/image/memory_image.h"

#include <cstring>
#include <limits>

namespace content {
namespace {

/// The image layout whose entries and palettes are arrays, with records and blocks.
constexpr uint16_t kImageVersion = 2;
/// Texture kinds: 32-bit pixels, each a little-endian 0xAARRGGBB word, and 8-bit palette indices.
constexpr uint16_t kArgb32 = 32;
constexpr uint16_t kIndexed8 = 9;
/// The palette format of 32-bit entries.
constexpr uint16_t kPalette32 = 3;
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint32_t kBytesPerEntry = 4;
constexpr uint32_t kChannelOrder[] = {3, 2, 1, 0};
// Byte offsets inside one texture record, added to the start of that record.
constexpr size_t kHasPaletteAt = 0;
constexpr size_t kLevelsAt = 2;
constexpr size_t kFirstEntryAt = 4;
constexpr size_t kPaletteIndexAt = 8;
// Limits the edges and the number of pictures alike, because both are stored in 16-bit fields.
constexpr uint32_t kMost = std::numeric_limits<uint16_t>::max();

// The caller must have sized the vector to hold the value at that offset. Copying by memcpy lets
// the offset be unaligned and keeps the host's byte order.
void Put16(std::vector<std::byte>& bytes, size_t at, uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Put32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The palette alone decides the kind. A picture with indices but no palette counts as full-colour,
// and Check then refuses it.
bool Indexed(const Picture& picture)
{
    return !picture.palette.empty();
}

// Counts the pixel data without the palette: a picture of 4 by 2 stores 8 bytes when indexed and
// 32 otherwise.
size_t StoredBytes(const Picture& picture)
{
    return Indexed(picture) ? picture.indices.size() : picture.pixels.size() * kBytesPerPixel;
}

void Check(const Picture& picture)
{
    // One factor is widened first, so that with a 64-bit size_t edges of 65536 by 65536 do not
    // wrap to an area of 0 before the edges are tested.
    const size_t area = size_t{picture.width} * picture.height;
    // The vector of the other kind must be empty, so a picture that carries both pixels and
    // indices is refused.
    const bool filled = Indexed(picture) ? picture.indices.size() == area && picture.pixels.empty()
                                         : picture.pixels.size() == area && picture.indices.empty();
    if (picture.width == 0 || picture.height == 0 || picture.width > kMost || picture.height > kMost || !filled)
        throw std::runtime_error("a picture's edges must be 1 to 65535 pixels and its pixels fill them");
    constexpr size_t kSmallPalette = 16;
    constexpr size_t kLargePalette = 256;
    if (Indexed(picture) && picture.palette.size() != kSmallPalette && picture.palette.size() != kLargePalette)
        throw std::runtime_error("an indexed picture's palette has 16 or 256 entries");
}

/// The names block: tag, count, the offsets of the names from the block's start, the names.
std::vector<std::byte> NamesBlock(std::span<const std::string> names)
{
    const size_t table = core::kNamesOffsetsAt + names.size() * sizeof(uint32_t);
    // Each name takes one byte more than its length for a closing zero. The block starts out
    // zeroed, so that byte is never written. With the names "ab" and "c", the first starts at
    // `table`, the second at `table` + 3, and the block ends at `table` + 5.
    size_t total = table;
    for (const std::string& name : names)
        total += name.size() + 1;
    std::vector<std::byte> block(total);
    std::memcpy(block.data(), core::kTagTextureNames.data(), core::kTagTextureNames.size());
    Put32(block, core::kNamesCountAt, static_cast<uint32_t>(names.size()));
    size_t at = table;
    for (size_t i = 0; i < names.size(); ++i) {
        Put32(block, core::kNamesOffsetsAt + i * sizeof(uint32_t), static_cast<uint32_t>(at));
        std::memcpy(block.data() + at, names[i].data(), names[i].size());
        at += names[i].size() + 1;
    }
    return block;
}

}  // namespace

std::vector<std::byte> TextureImage(std::span<const Picture> pictures, std::span<const std::string> names)
{
    if (pictures.size() > kMost)
        throw std::runtime_error("a texture image holds at most 65535 pictures");
    if (!names.empty() && names.size() != pictures.size())
        throw std::runtime_error("a texture image names every picture or none");
    const auto count = static_cast<uint32_t>(pictures.size());
    uint32_t paletteCount = 0;
    size_t total = 0;
    for (const Picture& picture : pictures) {
        Check(picture);
        total += StoredBytes(picture) + picture.palette.size() * kBytesPerEntry;
        // Each picture adds at most one palette, so this count fits 16 bits whenever the number of
        // pictures does.
        paletteCount += Indexed(picture) ? 1 : 0;
    }
    const uint32_t texturesAt = core::kMemImageHeaderSize;
    const uint32_t entriesAt = texturesAt + count * core::kMemImageTextureSize;
    const uint32_t palettesAt = entriesAt + count * core::kMemImageEntrySize;
    const uint32_t dataAt = palettesAt + paletteCount * core::kMemImagePaletteSize;
    const std::vector<std::byte> namesBlock = names.empty() ? std::vector<std::byte>{} : NamesBlock(names);
    total += dataAt;
    // Rounds up to a multiple of 4: 101 becomes 104, and 104 stays. This also pads an image
    // without names.
    total = (total + 3) / 4 * 4;  // the names block begins on a word, as every block of the chain does
    const size_t blockAt = total;
    if (!namesBlock.empty())
        total += core::kMemImageBlockHeaderSize + namesBlock.size();
    // No offset or length written below exceeds the total, so this test is what keeps their casts
    // to 32 bits from losing anything. It has to come before the allocation.
    if (total > std::numeric_limits<uint32_t>::max())
        throw std::runtime_error("a texture image must stay below 4 GB");

    // The buffer starts zeroed, and the code below relies on it: padding, the palette fields of
    // full-colour textures and the block offset of an image without names are left as they are.
    std::vector<std::byte> bytes(total);
    std::memcpy(bytes.data(), core::kTagMemoryImage.data(), core::kTagMemoryImage.size());
    Put16(bytes, core::kMemImageVersionAt, kImageVersion);
    for (uint32_t c = 0; c < std::size(kChannelOrder); ++c)
        bytes[core::kMemImageChannelsAt + c] = static_cast<std::byte>(kChannelOrder[c]);
    Put16(bytes, core::kMemImageTextureCountAt, static_cast<uint16_t>(count));
    Put16(bytes, core::kMemImageEntryCountAt, static_cast<uint16_t>(count));
    Put16(bytes, core::kMemImagePaletteCountAt, static_cast<uint16_t>(paletteCount));
    Put32(bytes, core::kMemImageTexturesAt, texturesAt);
    Put32(bytes, core::kMemImageEntriesAt, entriesAt);
    // Without palettes the offset is 0, as `palettesAt` would then point at the pixel data.
    Put32(bytes, core::kMemImagePalettesAt, paletteCount != 0 ? palettesAt : 0);
    size_t data = dataAt;
    // Counts indexed pictures only, so it can lag behind i: a full-colour picture followed by two
    // indexed ones gives palettes 0 and 1 to textures 1 and 2.
    uint16_t palette = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Picture& picture = pictures[i];
        const size_t texture = texturesAt + size_t{i} * core::kMemImageTextureSize;
        Put16(bytes, texture + kLevelsAt, 1);
        Put16(bytes, texture + kFirstEntryAt, static_cast<uint16_t>(i));
        const size_t entry = entriesAt + size_t{i} * core::kMemImageEntrySize;
        const auto stored = static_cast<uint32_t>(StoredBytes(picture));
        Put16(bytes, entry + core::kEntryWidthAt, static_cast<uint16_t>(picture.width));
        Put16(bytes, entry + core::kEntryHeightAt, static_cast<uint16_t>(picture.height));
        Put16(bytes, entry + core::kEntryFormatAt, Indexed(picture) ? kIndexed8 : kArgb32);
        Put32(bytes, entry + core::kEntryStoredAt, stored);
        Put32(bytes, entry + core::kEntryDataAt, static_cast<uint32_t>(data));
        // The cast gives both arms of the conditional one type, since indices and pixels have
        // different element types.
        std::memcpy(bytes.data() + data,
                    Indexed(picture) ? static_cast<const void*>(picture.indices.data()) : picture.pixels.data(),
                    stored);
        data += stored;
        if (!Indexed(picture))
            continue;
        Put16(bytes, texture + kHasPaletteAt, 1);
        Put16(bytes, texture + kPaletteIndexAt, palette);
        const size_t record = palettesAt + size_t{palette} * core::kMemImagePaletteSize;
        const auto length = static_cast<uint32_t>(picture.palette.size() * kBytesPerEntry);
        Put16(bytes, record + core::kPaletteServedAt, kIndexed8);
        Put16(bytes, record + core::kPaletteFormatAt, kPalette32);
        Put32(bytes, record + core::kPaletteLengthAt, length);
        Put32(bytes, record + core::kPaletteDataAt, static_cast<uint32_t>(data));
        std::memcpy(bytes.data() + data, picture.palette.data(), length);
        data += length;
        ++palette;
    }
    if (!namesBlock.empty()) {
        Put32(bytes, core::kMemImageBlocksAt, static_cast<uint32_t>(blockAt));
        // The block's header holds the length of its contents and then their offset from the start
        // of the image, while the name offsets inside count from the start of the contents.
        Put32(bytes, blockAt, static_cast<uint32_t>(namesBlock.size()));
        Put32(bytes, blockAt + sizeof(uint32_t), static_cast<uint32_t>(blockAt + core::kMemImageBlockHeaderSize));
        std::memcpy(bytes.data() + blockAt + core::kMemImageBlockHeaderSize, namesBlock.data(), namesBlock.size());
    }
    return bytes;
}

}  // namespace content
