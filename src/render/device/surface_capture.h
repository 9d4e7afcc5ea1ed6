// Surface capture and cube-map filtering: locking surfaces and texture levels, copying the back buffer into an
// image or a texture with resampling, copying a whole cube texture, and softening a cube texture with a box filter
// that continues across the cube's edges.
#pragma once

#include "platform/graphics/device.h"
#include "render/textures/pixel_formats.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace render {

/// Failed for a null surface.
platform::gfx::Result LockSurfaceRect(platform::gfx::Surface* surface, platform::gfx::LockedRect* out,
                                      const platform::gfx::Rect* rect, uint32_t flags);
void UnlockSurface(platform::gfx::Surface* surface);
/// The whole level's bits, or null.
void* LockTextureLevel(platform::gfx::Texture* texture, uint32_t level, int32_t* pitch);
void UnlockTextureLevel(platform::gfx::Texture* texture, uint32_t level);
/// The back buffer locked for reading; the caller unlocks and releases it. Null when it cannot be had.
platform::gfx::Surface* LockBackBuffer(platform::gfx::LockedRect* out, platform::gfx::SurfaceDesc* desc);
/// The back buffer into the image, resampled to its size by area (average) or by nearest pixel. With storage, the
/// image takes the back buffer's size and a tight pitch, its pixels held by storage.
bool CaptureBackBuffer(ImageDesc& image, std::vector<uint8_t>* storage, bool average);
bool CaptureBackBufferToTexture(platform::gfx::Texture* texture, bool average);

/// A copy of the finished frame: rows from the top, three bytes a pixel in red, green, blue order.
struct CapturedPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};
/// The back buffer resampled to the size given (0 by 0: its own), by area when filtered and by nearest pixel
/// otherwise; nothing while there is no device or its back buffer cannot be read.
[[nodiscard]] std::optional<CapturedPicture> CaptureBackBufferPicture(uint32_t width, uint32_t height, bool filtered);
/// False when either is null or their level counts differ; a failed face or level makes it false and the rest
/// is still copied.
bool CopyCubeTexture(platform::gfx::CubeTexture* dest, platform::gfx::CubeTexture* source, bool fromSystemMemory);

/// Faces of a cube in order +X, -X, +Y, -Y, +Z, -Z, each a square 32-bit ARGB image of the same size.
struct CubeFaces {
    int32_t size = 0;
    std::array<std::vector<uint32_t>, 6> texels;
};
/// The texel at (y, x) of the face, stepping over the cube's edges into the neighbouring faces.
uint32_t CubeTexelRead(const CubeFaces& faces, int32_t y, int32_t face, int32_t x);
void CubeTexelWrite(CubeFaces& faces, int32_t y, int32_t face, int32_t x, uint32_t value);
/// The same walk on the faces' working images of the blur.
void CubeTexelWalk(int32_t size, int32_t& y, int32_t& face, int32_t& x);
/// A box filter of n taps across rows, then across columns, scaled by 1/n + boost, in place.
bool CubeTextureBlur(platform::gfx::CubeTexture* cube, int32_t taps, float boost);
/// The filter on faces already in memory.
void CubeFacesBlur(CubeFaces& faces, int32_t taps, float boost);

}  // namespace render
