/*
 * Creates textures, fills them from memory or from a height map, and keeps a running byte total of
 * the textures made here. Creation goes through CreateTextureCounted, which adds the texture's
 * bytes to the total, and ReleaseTextureCounted takes them off with the last reference. A texture
 * released by a plain Release stays in the total. DeviceTextureFromPixels builds on both and
 * copies each level with LoadSurfaceFromMemory, which copies rows but converts nothing.
 */
#include "render/device/device_layer.h"

#include "render/device/app_framework.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

using gfx::Format;

struct PixelSource {
    int32_t code;
    Format format;
    uint32_t bytes;
};
// Pixel codes without a row, such as kPixelRgb888 and kPixelAlpha8, make DeviceTextureFromPixels
// return null. The byte count describes the source pixels and steps through them, even when the
// texture is made in another format.
constexpr PixelSource kPixelSources[] = {
    {kPixelPalette8, Format::P8, 1},       {kPixelRgb565, Format::R5G6B5, 2},     {kPixelArgb8888, Format::A8R8G8B8, 4},
    {kPixelArgb1555, Format::A1R5G5B5, 2}, {kPixelArgb4444, Format::A4R4G4B4, 2},
};

/// The bytes of every texture made through the layer, for the memory meter.
struct TextureMemory {
    // Signed, as TextureMemoryAccount both adds to it and subtracts from it.
    int32_t textureBytes = 0;
};

TextureMemory& Memory()
{
    static TextureMemory state;
    return state;
}

}  // namespace

// Both textures must have 32-bit colour formats and equal top levels; only level 0 is read and
// written. The result stays InvalidCall unless both surfaces lock, and otherwise is that of
// unlocking the target.
gfx::Result ComputeNormalMap(gfx::Texture* texture, gfx::Texture* source, float amplitude)
{
    if (texture == nullptr || source == nullptr)
        return gfx::Result::InvalidCall;
    gfx::Surface* from = source->SurfaceLevel(0);
    gfx::Surface* to = texture->SurfaceLevel(0);
    gfx::Result result = gfx::Result::InvalidCall;
    gfx::SurfaceDesc in = from ? from->Desc() : gfx::SurfaceDesc{};
    gfx::SurfaceDesc out = to ? to->Desc() : gfx::SurfaceDesc{};
    bool formats = in.format == Format::A8R8G8B8 || in.format == Format::X8R8G8B8;
    formats = formats && (out.format == Format::A8R8G8B8 || out.format == Format::X8R8G8B8);
    gfx::LockedRect src;
    gfx::LockedRect dst;
    if (formats && in.width == out.width && in.height == out.height &&
        from->Lock(src, nullptr, gfx::kLockReadOnly) == gfx::Result::Ok) {
        if (to->Lock(dst, nullptr, 0) == gfx::Result::Ok) {
            auto height = [&](int64_t x, int64_t y) {
                // Edges wrap, as the map tiles.
                x = (x + in.width) % in.width;
                // Adding the size before the remainder also keeps an index of -1 in range. In a
                // map 64 high, row 64 reads row 0.
                y = (y + in.height) % in.height;
                uint32_t texel;
                std::memcpy(&texel, static_cast<uint8_t*>(src.bits) + y * src.pitch + x * 4, 4);
                return ((texel >> 16) & 0xFF) / 255.0f;
            };
            for (uint32_t y = 0; y < out.height; ++y)
                for (uint32_t x = 0; x < out.width; ++x) {
                    // The slope is a forward difference to the next texel right and down, so the
                    // last column and row depend on the wrapping above.
                    float dx = (height(x + 1, y) - height(x, y)) * amplitude;
                    float dy = (height(x, y + 1) - height(x, y)) * amplitude;
                    float length = std::sqrt(dx * dx + dy * dy + 1.0f);
                    // Maps -1..1 to 0..255, rounding to nearest. A flat spot has dx = dy = 0 and
                    // length 1, giving 128, 128, 255, or texel 0xFF8080FF. With dx = 1 and dy = 0
                    // the length is about 1.414, and the bytes are 37, 128, 218.
                    auto byte = [](float v) { return static_cast<uint32_t>((v * 0.5f + 0.5f) * 255.0f + 0.5f); };
                    uint32_t texel =
                        0xFF000000u | byte(-dx / length) << 16 | byte(-dy / length) << 8 | byte(1.0f / length);
                    std::memcpy(static_cast<uint8_t*>(dst.bits) + y * dst.pitch + x * 4, &texel, 4);
                }
            result = to->Unlock();
        }
        (void)from->Unlock();
    }
    // SurfaceLevel hands out counted surfaces, so both are given back on every path past the null
    // check, including when one was missing.
    ReleaseIfAny(from);
    ReleaseIfAny(to);
    return result;
}

gfx::Texture* CreateTextureCounted(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, gfx::Format format,
                                   gfx::Pool pool)
{
    D3DApp* app = D3DAppInstance();
    if (app == nullptr || app->device == nullptr)
        return nullptr;
    gfx::Texture* texture = nullptr;
    if (app->device->CreateTexture(width, height, levels, usage, format, pool, texture) != gfx::Result::Ok)
        return nullptr;
    // Counted from the finished texture and not from the arguments, so the total follows the
    // levels the device really made.
    TextureMemoryAccount(texture, true);
    return texture;
}

// Sums the levels from their own descriptions, so adding and removing the same texture cancel out.
// At 4 bytes a texel, a 4x4 texture with its full chain counts 64 + 16 + 4 = 84 bytes.
void TextureMemoryAccount(gfx::BaseTexture* texture, bool add)
{
    if (texture == nullptr)
        return;
    int64_t bytes = 0;
    for (uint32_t level = 0; level < texture->LevelCount(); ++level) {
        gfx::SurfaceDesc desc = texture->LevelDesc(level);
        // The 64-bit first factor keeps the whole product from wrapping at 32 bits.
        bytes += int64_t{FormatBitsPerPixel(desc.format) / 8} * desc.width * desc.height;
    }
    Memory().textureBytes += static_cast<int32_t>(add ? bytes : -bytes);
}

uint32_t ReleaseTextureCounted(gfx::Texture* texture)
{
    if (texture == nullptr)
        return 0;
    // The extra reference turns Release into a way to read the count while the texture still
    // exists. If the caller holds the last one, the count goes 1, 2, 1; the bytes are taken off
    // while the levels can still be described, and the final Release returns 0.
    texture->AddRef();
    if (texture->Release() == 1)
        TextureMemoryAccount(texture, false);
    return texture->Release();
}

int32_t TextureMemoryTotal()
{
    return Memory().textureBytes;
}

gfx::Result LoadSurfaceFromMemory(gfx::Surface* surface, const void* source, gfx::Format format, uint32_t pitch,
                                  uint32_t width, uint32_t height)
{
    if (surface == nullptr || source == nullptr)
        return gfx::Result::InvalidCall;
    gfx::SurfaceDesc desc = surface->Desc();
    if (desc.format != format)
        return gfx::Result::NotAvailable;
    uint32_t bytes = FormatBitsPerPixel(format) / 8;
    gfx::LockedRect locked;
    gfx::Result result = surface->Lock(locked, nullptr, 0);
    if (result != gfx::Result::Ok)
        return result;
    // Limits the copy to the smaller of the two sizes; a smaller source leaves the rest of the
    // surface unwritten.
    uint32_t rows = std::min(height, desc.height);
    uint32_t rowBytes = std::min(width, desc.width) * bytes;
    // Source and surface advance by their own pitches, because a locked surface may pad its rows.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                    static_cast<const uint8_t*>(source) + y * pitch, rowBytes);
    return surface->Unlock();
}

gfx::Texture* DeviceTextureFromPixels(const void* pixels, uint32_t width, uint32_t height, int32_t pixelCode,
                                      uint32_t levels, uint32_t conversion)
{
    const PixelSource* source = nullptr;
    for (const PixelSource& row : kPixelSources)
        if (row.code == pixelCode)
            source = &row;
    if (source == nullptr || pixels == nullptr)
        return nullptr;
    Format format = source->format;
    // A compressed format is chosen only when the device supports it; otherwise the request is
    // ignored and the pixels keep their own format.
    if (conversion == kConvertToDxt1 && TextureFormatSupported(kFormatIndexDxt1))
        format = Format::Dxt1;
    else if (conversion == kConvertToDxt3 && TextureFormatSupported(kFormatIndexDxt3))
        format = Format::Dxt3;
    gfx::Texture* texture = CreateTextureCounted(width, height, levels, 0, format, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    const auto* from = static_cast<const uint8_t*>(pixels);
    // Stops at the shorter of the requested levels and the chain the texture has.
    for (uint32_t level = 0; level < levels && level < texture->LevelCount(); ++level) {
        gfx::Surface* surface = texture->SurfaceLevel(level);
        if (surface != nullptr) {
            gfx::Result loaded =
                LoadSurfaceFromMemory(surface, from, source->format, width * source->bytes, width, height);
            surface->Release();
            // A level that cannot take the pixels (a compressed one: the layer has no encoder) spoils the whole
            // texture, which must not be drawn with what happened to be in its memory.
            if (loaded == gfx::Result::NotAvailable) {
                ReleaseTextureCounted(texture);
                return nullptr;
            }
        }
        // Levels are packed without padding, so the step uses the size before halving. A 64x16
        // image of 4-byte pixels moves on 4096 bytes, then 1024 for its 32x8 level. It steps even
        // if the surface was missing, keeping later levels aligned.
        from += size_t{width} * height * source->bytes;
        // Sizes stop at 1, so 8x2 continues as 4x1, 2x1 and 1x1.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return texture;
}

}  // namespace render
