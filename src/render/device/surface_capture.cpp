/*
 * Reads the back buffer and texture surfaces through locks and hands their pixels to the image
 * converters, and blurs cube maps in system memory. Each surface obtained here is paired with an
 * unlock and a release, except where a function passes the locked surface on or parks it in the
 * list that UnlockTextureLevel searches. The blur copies the six faces into 32-bit working images,
 * filters them through CubeTexelRead and CubeTexelWrite, which step across cube edges, and
 * converts the result back into the still locked faces.
 */
#include "render/device/surface_capture.h"

#include "render/device/device_layer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace render {
namespace {

namespace gfx = platform::gfx;

// Where a step off a face lands: the face entered and the turns of the coordinates after the step.
constexpr uint32_t kTurnA = 0x200;  // (x, y) <- (y, w - 1 - x)
// Both turns are quarter turns, in opposite directions. For w = 16, kTurnB takes (3, 15) to (0, 3)
// and kTurnA takes (0, 3) back to (3, 15).
constexpr uint32_t kTurnB = 0x100;  // (x, y) <- (w - 1 - y, x), after kTurnA when both are set
constexpr uint32_t kFaceMask = 0xFF;
// The order matches the columns of kCubeEdges; rows are y and columns are x.
enum Edge { kRowBefore, kRowAfter, kColumnBefore, kColumnAfter };
// Indexed by the face being left, then by the edge crossed. Each entry holds the new face in its
// low byte and the turns above it.
constexpr std::array<std::array<uint32_t, 4>, 6> kCubeEdges{{
    {3 | kTurnB, 2 | kTurnA, 4, 5},
    {3 | kTurnA, 2 | kTurnB, 5, 4},
    {5, 4, 0 | kTurnB, 1 | kTurnA},
    {4, 5, 0 | kTurnA, 1 | kTurnB},
    {2, 3, 1, 0},
    {3, 2, 0, 1},
}};
constexpr uint32_t kOpaqueAlpha = 0xFF000000;

// Expects coordinates already brought back into 0 to w - 1 on the crossed axis. The temporaries
// are needed because each new coordinate depends on the old value of the other.
void Enter(uint32_t entry, int32_t w, int32_t& face, int32_t& x, int32_t& y)
{
    if (entry & kTurnA) {
        int32_t nx = y;
        int32_t ny = w - 1 - x;
        x = nx;
        y = ny;
    }
    if (entry & kTurnB) {
        int32_t nx = w - 1 - y;
        int32_t ny = x;
        x = nx;
        y = ny;
    }
    face = static_cast<int32_t>(entry & kFaceMask);
}

// The image borrows the locked bits, so it is valid just as long as the lock. Its format is null
// when FormatDescriptor has no entry, which callers have to check.
ImageDesc SurfaceImage(const gfx::SurfaceDesc& desc, const gfx::LockedRect& locked)
{
    return {static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height), locked.pitch,
            FormatDescriptor(desc.format), locked.bits};
}

bool Resample(const ImageDesc& from, const ImageDesc& to, bool average)
{
    return average ? ConvertImageBox(from, to) : ConvertImagePoint(from, to);
}

bool IsDisplayFormat(gfx::Format format)
{
    return IsDisplayRgbFormat(format) && FormatDescriptor(format) != nullptr;
}

}  // namespace

// The rectangle is copied out even when the lock fails, so the result must be checked before the
// bits are used.
gfx::Result LockSurfaceRect(gfx::Surface* surface, gfx::LockedRect* out, const gfx::Rect* rect, uint32_t flags)
{
    if (surface == nullptr)
        return gfx::Result::Failed;
    gfx::LockedRect locked;
    gfx::Result result = surface->Lock(locked, rect, flags);
    if (out != nullptr)
        *out = locked;
    return result;
}

void UnlockSurface(gfx::Surface* surface)
{
    if (surface != nullptr)
        (void)surface->Unlock();
}

namespace {
// Levels locked through LockTextureLevel, each with the surface that holds the lock until it is unlocked.
struct LockedLevel {
    gfx::Texture* texture;
    uint32_t level;
    gfx::Surface* surface;
};
// The surface reference taken at lock time is kept here, because the caller gets just the bits and
// UnlockTextureLevel has to find the same surface again.
std::vector<LockedLevel>& LockedLevels()
{
    static std::vector<LockedLevel> levels;
    return levels;
}
}  // namespace

// Each successful call needs one UnlockTextureLevel with the same texture and level. A failed lock
// releases the surface at once and leaves no entry behind.
void* LockTextureLevel(gfx::Texture* texture, uint32_t level, int32_t* pitch)
{
    gfx::Surface* surface = texture != nullptr ? texture->SurfaceLevel(level) : nullptr;
    if (surface == nullptr)
        return nullptr;
    gfx::LockedRect locked;
    if (surface->Lock(locked, nullptr, 0) != gfx::Result::Ok) {
        surface->Release();
        return nullptr;
    }
    LockedLevels().push_back({texture, level, surface});
    if (pitch != nullptr)
        *pitch = locked.pitch;
    return locked.bits;
}

void UnlockTextureLevel(gfx::Texture* texture, uint32_t level)
{
    auto& levels = LockedLevels();
    auto found = std::find_if(levels.begin(), levels.end(),
                              [&](const LockedLevel& l) { return l.texture == texture && l.level == level; });
    if (found == levels.end())
        return;
    (void)found->surface->Unlock();
    // The release and the erase come in this order because the entry holds the pointer being
    // released. An unknown texture or level was ignored above.
    found->surface->Release();
    levels.erase(found);
}

gfx::Surface* LockBackBuffer(gfx::LockedRect* out, gfx::SurfaceDesc* desc)
{
    gfx::Surface* back = GetBackBufferSurface(0);
    if (back == nullptr)
        return nullptr;
    gfx::LockedRect locked;
    if (back->Lock(locked, nullptr, gfx::kLockReadOnly) != gfx::Result::Ok) {
        back->Release();
        return nullptr;
    }
    if (out != nullptr)
        *out = locked;
    if (desc != nullptr)
        *desc = back->Desc();
    return back;
}

// Without storage, the caller must supply the size, pitch and pixel memory. Either way the image's
// format must be set beforehand, since it decides the conversion and the pitch.
bool CaptureBackBuffer(ImageDesc& image, std::vector<uint8_t>* storage, bool average)
{
    gfx::LockedRect locked;
    gfx::SurfaceDesc desc;
    gfx::Surface* back = LockBackBuffer(&locked, &desc);
    if (back == nullptr || locked.bits == nullptr) {
        if (back != nullptr)
            back->Release();
        return false;
    }
    ImageDesc source = SurfaceImage(desc, locked);
    bool ok = source.format != nullptr && image.format != nullptr;
    if (ok && storage != nullptr) {
        image.width = source.width;
        image.height = source.height;
        // Rows follow each other without padding: 640 pixels at 32 bits give a pitch of 2560
        // bytes.
        image.pitch = image.width * (image.format->bits / 8);
        storage->assign(static_cast<size_t>(image.pitch) * static_cast<size_t>(image.height), 0);
        image.pixels = storage->data();
    }
    ok = ok && Resample(source, image, average);
    (void)back->Unlock();
    back->Release();
    return ok;
}

std::optional<CapturedPicture> CaptureBackBufferPicture(uint32_t width, uint32_t height, bool filtered)
{
    // Through 32 bits a pixel, because nearest-pixel scaling leaves 24-bit images at their size.
    constexpr size_t kCaptureBytes = 4;
    constexpr size_t kPictureBytes = 3;
    ImageDesc image{static_cast<int32_t>(width), static_cast<int32_t>(height),
                    static_cast<int32_t>(width * kCaptureBytes), &kFormatRgba32, nullptr};
    std::vector<uint8_t> storage(size_t{width} * height * kCaptureBytes);
    image.pixels = storage.data();
    // A zero in either dimension selects the back buffer's own size. The storage made above is
    // then empty, and CaptureBackBuffer sizes it and repoints the image.
    bool ownSize = width == 0 || height == 0;
    if (!CaptureBackBuffer(image, ownSize ? &storage : nullptr, filtered))
        return std::nullopt;
    CapturedPicture picture{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), {}};
    size_t pixels = size_t{picture.width} * picture.height;
    picture.rgb.resize(pixels * kPictureBytes);
    // Drops the fourth byte of each pixel: a 640 by 480 capture shrinks from 1,228,800 to 921,600
    // bytes.
    for (size_t i = 0; i < pixels; ++i)
        std::memcpy(&picture.rgb[i * kPictureBytes], &storage[i * kCaptureBytes], kPictureBytes);
    return picture;
}

bool CaptureBackBufferToTexture(gfx::Texture* texture, bool average)
{
    gfx::LockedRect locked;
    gfx::SurfaceDesc desc;
    gfx::Surface* back = LockBackBuffer(&locked, &desc);
    if (back == nullptr)
        return false;
    bool ok = false;
    gfx::Surface* level = texture != nullptr ? texture->SurfaceLevel(0) : nullptr;
    gfx::LockedRect target;
    if (level != nullptr && level->Lock(target, nullptr, 0) == gfx::Result::Ok) {
        ImageDesc to = SurfaceImage(level->Desc(), target);
        bool converted = to.format != nullptr && Resample(SurfaceImage(desc, locked), to, average);
        // The unlock stands first in the condition so that it runs even when the conversion
        // failed.
        ok = level->Unlock() == gfx::Result::Ok && converted;
    }
    if (level != nullptr)
        level->Release();
    (void)back->Unlock();
    back->Release();
    return ok;
}

// Walks every level of the six faces and converts between the formats of the two surfaces, so the
// cubes need not share one. A level counts as copied when both locks, the conversion and the
// destination's unlock succeed.
bool CopyCubeTexture(gfx::CubeTexture* dest, gfx::CubeTexture* source, bool)
{
    if (dest == nullptr || source == nullptr || dest->LevelCount() != source->LevelCount())
        return false;
    bool ok = true;
    for (uint32_t face = 0; face < gfx::kCubeFaceCount; ++face)
        for (uint32_t level = 0; level < source->LevelCount(); ++level) {
            gfx::Surface* from = source->FaceSurface(static_cast<gfx::CubeFace>(face), level);
            gfx::Surface* to = dest->FaceSurface(static_cast<gfx::CubeFace>(face), level);
            gfx::LockedRect a;
            gfx::LockedRect b;
            bool copied = false;
            if (from != nullptr && to != nullptr && from->Lock(a, nullptr, gfx::kLockReadOnly) == gfx::Result::Ok) {
                if (to->Lock(b, nullptr, 0) == gfx::Result::Ok) {
                    copied = ConvertImage(SurfaceImage(from->Desc(), a), SurfaceImage(to->Desc(), b));
                    copied = to->Unlock() == gfx::Result::Ok && copied;
                }
                (void)from->Unlock();
            }
            ok = ok && copied;
            ReleaseIfAny(from);
            ReleaseIfAny(to);
        }
    return ok;
}

// Brings any coordinate onto the cube and changes face, x and y in place. On face 0 with w = 16,
// (x -1, y 5) becomes (15, 5) on face 4, and (x 3, y -1) becomes (0, 3) on face 3. The outer loop
// repeats because a turn can move an overrun from one axis to the other. The size must be
// positive, or the loop would not end.
void CubeTexelWalk(int32_t w, int32_t& y, int32_t& face, int32_t& x)
{
    while (x < 0 || y < 0 || x >= w || y >= w) {
        while (x < 0) {
            x += w;
            Enter(kCubeEdges[static_cast<size_t>(face)][kColumnBefore], w, face, x, y);
        }
        while (y < 0) {
            y += w;
            Enter(kCubeEdges[static_cast<size_t>(face)][kRowBefore], w, face, x, y);
        }
        while (x >= w) {
            x -= w;
            Enter(kCubeEdges[static_cast<size_t>(face)][kColumnAfter], w, face, x, y);
        }
        while (y >= w) {
            y -= w;
            Enter(kCubeEdges[static_cast<size_t>(face)][kRowAfter], w, face, x, y);
        }
    }
}

uint32_t CubeTexelRead(const CubeFaces& faces, int32_t y, int32_t face, int32_t x)
{
    CubeTexelWalk(faces.size, y, face, x);
    return faces.texels[static_cast<size_t>(face)][static_cast<size_t>(y * faces.size + x)];
}

void CubeTexelWrite(CubeFaces& faces, int32_t y, int32_t face, int32_t x, uint32_t value)
{
    CubeTexelWalk(faces.size, y, face, x);
    faces.texels[static_cast<size_t>(face)][static_cast<size_t>(y * faces.size + x)] = value;
}

void CubeFacesBlur(CubeFaces& faces, int32_t taps, float boost)
{
    if (taps <= 0 || faces.size <= 0)
        return;
    // A boost of 0 gives the plain average. Four taps of 100 sum to 400 and give 100; with a boost
    // of 0.25 the scale is 0.5 and the result 200. Results above 255 are clamped, and alpha is set
    // to opaque.
    float scale = 1.0f / static_cast<float>(taps) + boost;
    int32_t half = taps / 2;
    auto pack = [scale](std::array<uint32_t, 3> sum) {
        auto channel = [scale](uint32_t s) {
            return std::min(static_cast<uint32_t>(static_cast<float>(s) * scale), 255u);
        };
        return kOpaqueAlpha | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);
    };
    // Both passes write into the image they read, so texels already written feed later sums.
    for (bool rows : {true, false})
        for (int32_t face = 0; face < 6; ++face)
            for (int32_t y = 0; y < faces.size; ++y)
                for (int32_t x = 0; x < faces.size; ++x) {
                    std::array<uint32_t, 3> sum{};
                    for (int32_t t = 0; t < taps; ++t) {
                        // The window starts half a width back: three taps cover offsets -1 to 1,
                        // four taps cover -2 to 1. Offsets past the face are resolved by
                        // CubeTexelRead.
                        uint32_t texel = rows ? CubeTexelRead(faces, y, face, x - half + t)
                                              : CubeTexelRead(faces, y - half + t, face, x);
                        sum[0] += texel >> 16 & 0xFF;
                        sum[1] += texel >> 8 & 0xFF;
                        sum[2] += texel & 0xFF;
                    }
                    CubeTexelWrite(faces, y, face, x, pack(sum));
                }
}

// Filters level 0 alone, and just for square faces in a format the converters know. All faces stay
// locked throughout, because the filter reads across edges and needs every face at once.
bool CubeTextureBlur(gfx::CubeTexture* cube, int32_t taps, float boost)
{
    if (cube == nullptr)
        return false;
    gfx::SurfaceDesc desc = cube->LevelDesc(0);
    if (!IsDisplayFormat(desc.format) || desc.width != desc.height)
        return false;
    std::array<gfx::Surface*, 6> surfaces{};
    std::array<gfx::LockedRect, 6> locked{};
    bool ok = true;
    for (uint32_t f = 0; f < 6 && ok; ++f) {
        surfaces[f] = cube->FaceSurface(static_cast<gfx::CubeFace>(f), 0);
        ok = surfaces[f] != nullptr && surfaces[f]->Lock(locked[f], nullptr, 0) == gfx::Result::Ok;
        // A face that failed to lock is released here, so that the loop at the end finds just
        // locked surfaces and does not unlock this one.
        if (!ok)
            ReleaseAndClear(surfaces[f]);
    }
    CubeFaces faces;
    faces.size = static_cast<int32_t>(desc.width);
    for (uint32_t f = 0; f < 6 && ok; ++f) {
        faces.texels[f].assign(desc.width * desc.height, 0);
        ImageDesc work{faces.size, faces.size, faces.size * 4, &kFormatArgb32, faces.texels[f].data()};
        ok = ConvertImage(SurfaceImage(desc, locked[f]), work);
    }
    if (ok) {
        CubeFacesBlur(faces, taps, boost);
        for (uint32_t f = 0; f < 6 && ok; ++f) {
            ImageDesc work{faces.size, faces.size, faces.size * 4, &kFormatArgb32, faces.texels[f].data()};
            ok = ConvertImage(work, SurfaceImage(desc, locked[f]));
        }
    }
    for (gfx::Surface*& surface : surfaces) {
        if (surface != nullptr) {
            // Unlocks first and combines afterwards, so that an earlier failure does not leave the
            // remaining faces locked.
            ok = surface->Unlock() == gfx::Result::Ok && ok;
            ReleaseAndClear(surface);
        }
    }
    return ok;
}

}  // namespace render
