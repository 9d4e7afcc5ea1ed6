#include "content/common/texture_image.h"

#include "content/common/job.h"
#include "core/image/memory_image.h"

#include <cstring>
#include <limits>

namespace content {
namespace {

/// The image layout whose entries lie one after the other, with records and blocks.
constexpr uint16_t kImageVersion = 2;
/// The texture kind of 32-bit pixels, each a little-endian 0xAARRGGBB word.
constexpr uint16_t kArgb32 = 32;
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint32_t kChannelOrder[] = {3, 2, 1, 0};
constexpr size_t kLevelsAt = 2;
constexpr size_t kFirstEntryAt = 4;

void Put16(std::vector<std::byte>& bytes, size_t at, uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Put32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

std::vector<std::byte> TextureImage(std::span<const Picture> pictures)
{
    constexpr uint32_t kMost = std::numeric_limits<uint16_t>::max();
    if (pictures.size() > kMost)
        throw std::runtime_error("a texture image holds at most 65535 pictures");
    const auto count = static_cast<uint32_t>(pictures.size());
    const uint32_t texturesAt = core::kMemImageHeaderSize;
    const uint32_t entriesAt = texturesAt + count * core::kMemImageTextureSize;
    size_t total = entriesAt + size_t{count} * core::kMemImageEntrySize;
    for (const Picture& picture : pictures) {
        if (picture.width == 0 || picture.height == 0 || picture.width > kMost || picture.height > kMost ||
            picture.pixels.size() != size_t{picture.width} * picture.height)
            throw std::runtime_error("a picture's edges must be 1 to 65535 pixels and its pixels fill them");
        total += picture.pixels.size() * kBytesPerPixel;
    }
    if (total > std::numeric_limits<uint32_t>::max())
        throw std::runtime_error("a texture image must stay below 4 GB");
    std::vector<std::byte> bytes(total);
    std::memcpy(bytes.data(), core::kTagMemoryImage.data(), core::kTagMemoryImage.size());
    Put16(bytes, core::kMemImageVersionAt, kImageVersion);
    for (uint32_t c = 0; c < std::size(kChannelOrder); ++c)
        bytes[core::kMemImageChannelsAt + c] = static_cast<std::byte>(kChannelOrder[c]);
    Put16(bytes, core::kMemImageTextureCountAt, static_cast<uint16_t>(count));
    Put16(bytes, core::kMemImageEntryCountAt, static_cast<uint16_t>(count));
    Put32(bytes, core::kMemImageTexturesAt, texturesAt);
    Put32(bytes, core::kMemImageEntriesAt, entriesAt);
    auto dataAt = static_cast<uint32_t>(entriesAt + count * core::kMemImageEntrySize);
    for (uint32_t i = 0; i < count; ++i) {
        const Picture& picture = pictures[i];
        const size_t texture = texturesAt + size_t{i} * core::kMemImageTextureSize;
        Put16(bytes, texture + kLevelsAt, 1);
        Put16(bytes, texture + kFirstEntryAt, static_cast<uint16_t>(i));
        const size_t entry = entriesAt + size_t{i} * core::kMemImageEntrySize;
        const auto stored = static_cast<uint32_t>(picture.pixels.size() * kBytesPerPixel);
        Put16(bytes, entry + core::kEntryWidthAt, static_cast<uint16_t>(picture.width));
        Put16(bytes, entry + core::kEntryHeightAt, static_cast<uint16_t>(picture.height));
        Put16(bytes, entry + core::kEntryFormatAt, kArgb32);
        Put32(bytes, entry + core::kEntryStoredAt, stored);
        Put32(bytes, entry + core::kEntryDataAt, dataAt);
        std::memcpy(bytes.data() + dataAt, picture.pixels.data(), stored);
        dataAt += stored;
    }
    return bytes;
}

}  // namespace content
