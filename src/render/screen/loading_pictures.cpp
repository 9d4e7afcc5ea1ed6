/*
 * Turns the pictures of a memory image into managed device textures and keeps them in image order.
 * Load opens the image, takes the first level of each texture and hands it to MakeTexture, which
 * checks, pads and uploads it. A single failure empties the whole set, so callers see either all
 * pictures or none. Clear gives the textures back, so quads made from Pictures() must be dropped
 * before it runs.
 */
#include "render/screen/loading_pictures.h"

#include "core/byte_view.h"
#include "core/image/memory_image.h"
#include "render/device/device_layer.h"

#include <cstring>

namespace render {
namespace {

namespace gfx = platform::gfx;

/// The kind of 32-bit pixels, each a little-endian 0xAARRGGBB word, as the device's A8R8G8B8 lays them out.
constexpr uint16_t kArgb32 = 32;
constexpr uint32_t kBytesPerPixel = 4;

// 640 gives 1024, 512 stays 512 and 1 gives 2. LoadingPictureExtent derives its texture
// coordinates by the same rule, so the two must change together.
uint32_t PowerOfTwoAtLeast(uint32_t n)
{
    uint32_t p = 2;
    while (p < n)
        p *= 2;
    return p;
}

/// A texture of power-of-two edges with the picture in its top left corner, as the loading screen's texture
/// coordinates expect; the rest is transparent.
gfx::Texture* MakeTexture(const core::MemImageEntry& entry)
{
    if (entry.pixelFormat != kArgb32 || entry.codec != 0 || entry.width == 0 || entry.height == 0)
        return nullptr;
    const size_t row = size_t{entry.width} * kBytesPerPixel;
    // The copy below reads row * height bytes, so shorter data is refused before a texture is
    // made.
    if (entry.data.Size() < row * entry.height)
        return nullptr;
    const uint32_t width = PowerOfTwoAtLeast(entry.width);
    const uint32_t height = PowerOfTwoAtLeast(entry.height);
    gfx::Texture* texture = CreateTextureCounted(width, height, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    gfx::Surface* surface = texture->SurfaceLevel(0);
    gfx::LockedRect locked;
    const bool written = surface != nullptr && surface->Lock(locked, nullptr, 0) == gfx::Result::Ok;
    if (written) {
        const std::byte* source = entry.data.Bytes().data();
        auto* bits = static_cast<std::byte*>(locked.bits);
        for (uint32_t y = 0; y < height; ++y) {
            // Lines are stepped by the device's pitch, which may be larger than width * 4.
            std::byte* line = bits + ptrdiff_t{locked.pitch} * y;
            // Zeroing the full line first makes the padding right of the picture and below it
            // transparent.
            std::memset(line, 0, size_t{width} * kBytesPerPixel);
            if (y < entry.height)
                std::memcpy(line, source + row * y, row);
        }
        (void)surface->Unlock();
    }
    // SurfaceLevel adds a reference, which is given back whether or not the lock worked.
    if (surface != nullptr)
        surface->Release();
    if (!written) {
        (void)ReleaseTextureCounted(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

bool LoadingPictureSet::Load(std::span<const std::byte> image)
{
    // The old pictures go first, even if the new image then fails to open.
    Clear();
    const std::optional<core::MemoryImage> opened = core::MemoryImage::Open(core::ByteView::ReadOnly(image));
    if (!opened)
        return false;
    for (uint32_t index = 0; index < opened->TextureCount(); ++index) {
        const std::optional<core::MemImageTexture> texture = opened->Texture(index);
        const std::optional<core::MemImageEntry> entry =
            texture && texture->levelCount > 0 ? opened->Entry(texture->firstEntry) : std::nullopt;
        gfx::Texture* made = entry ? MakeTexture(*entry) : nullptr;
        if (made == nullptr) {
            Clear();
            return false;
        }
        // The picture's own size is stored, not the padded texture's.
        pictures_.push_back({made, entry->width, entry->height});
    }
    return true;
}

void LoadingPictureSet::Clear()
{
    for (LoadingPicture& picture : pictures_)
        (void)ReleaseTextureCounted(picture.texture);
    pictures_.clear();
}

}  // namespace render
