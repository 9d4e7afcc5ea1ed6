/*
 * Turns a texture record into device-ready pixels by a fixed chain of steps. The source layout is
 * described, swizzled texels are put back into rows, odd sizes are padded, a target format is
 * chosen, the size is fitted to the device and the levels are converted one by one. A Surface
 * carries the current level through these steps, pointing either into the record's own pixels or
 * into a buffer owned by TextureConvertForUpload. The format is chosen before the fitting, because
 * the fitting reads the conversion code which that choice leaves in the record. The one piece of
 * shared state is the reduced-mode switch, read when the limits are worked out.
 */
#include "render/textures/texture_upload.h"

#include "render/device/device_layer.h"
#include "render/textures/morton_swizzle.h"
#include "render/textures/palette_table.h"
#include "render/textures/pixel_formats.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace render {
namespace {

// Five bits for each colour with the top bit as alpha, and below it four bits for each of the four
// channels. The closing -1 is the palette id, meaning that there is none.
const PixelFormat kUpload1555{16, kFormatMasks, 0, 0, 0, 0x7C00, 0x3E0, 0x1F, 0x8000, -1};
const PixelFormat kUpload4444{16, kFormatMasks, 0, 0, 0, 0xF00, 0xF0, 0xF, 0xF000, -1};

// The texels of a swizzled record begin this many bytes after its pixel pointer; Unswizzle skips
// them once, not once per level.
constexpr uint32_t kSwizzledDataOffset = 128;
constexpr uint32_t kReducedSide = 256;
constexpr int32_t kReducedAspect = 8;
// DXT formats store blocks of 4 x 4 texels, so FitsDevice raises the wanted sides to at least this
// when the record is to be compressed.
constexpr uint32_t kCompressedMinimumSide = 4;
constexpr int32_t kPaletteBitsOf32 = 32;
constexpr uint32_t kPaletteEntryBits = 32;

struct UploadState {
    bool reduced = false;
};

UploadState& Upload()
{
    static UploadState state;
    return state;
}

// One level being processed: the rows of an image of the given layout.
struct Surface {
    // width, height and pixels describe the current level and change together in Advance; the
    // format stays the same down the chain.
    uint32_t width = 0;
    uint32_t height = 0;
    PixelFormat format;
    const uint8_t* pixels = nullptr;

    // Rows are rounded up to whole bytes and have no other padding: 5 texels of 4 bits are 20
    // bits, so 3 bytes.
    [[nodiscard]] uint32_t Pitch() const { return (width * static_cast<uint32_t>(format.bits) + 7) / 8; }
    [[nodiscard]] size_t Bytes() const { return size_t{Pitch()} * height; }
    void Advance()
    {
        // The pointer must move before the sides are halved, since Bytes() is worked out from the
        // current size. This relies on the levels lying one after the other without gaps.
        pixels += Bytes();
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    [[nodiscard]] ImageDesc Image() const
    {
        // The description holds the address of this surface's format, so it may be used only while
        // the surface lives and is not reassigned. The const is cast away because ImageDesc serves
        // both reading and writing; the callers here use this one as a source.
        return {static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<int32_t>(Pitch()), &format,
                const_cast<uint8_t*>(pixels)};
    }
};

// Keeps the address of the format it is given, so that format has to outlive the description;
// passing a temporary would leave it dangling.
ImageDesc WritableImage(uint32_t width, uint32_t height, const PixelFormat& format, uint8_t* pixels)
{
    return {static_cast<int32_t>(width), static_cast<int32_t>(height),
            static_cast<int32_t>((width * static_cast<uint32_t>(format.bits) + 7) / 8), &format, pixels};
}

// Uses the same rounding as Surface::Pitch. The two must agree, or the offsets summed here would
// drift from those that Advance reaches.
size_t LevelBytes(uint32_t width, uint32_t height, int32_t bits)
{
    return size_t{(width * static_cast<uint32_t>(bits) + 7) / 8} * height;
}

struct SourceLayout {
    PixelFormat format;
    bool swizzled = false;
};

// The lowest bit of the type marks a palettized source, which is refused without a clut. The
// clut's palette slot goes into the format as its palette id, so the clut should have its device
// palette before this is called.
std::optional<SourceLayout> DescribeSource(const TextureRecord& record, const ClutRecord* clut)
{
    const bool palettized = (record.type & 1) != 0;
    if (palettized && clut == nullptr)
        return std::nullopt;
    const int32_t palette = clut != nullptr ? static_cast<int32_t>(clut->paletteSlot) : -1;
    const PixelFormat indexed8{8, kFormatPalettized, 0, 0, 0, 0, 0, 0, 0, palette};
    switch (static_cast<TextureType>(record.type)) {
    case TextureType::Palettized4: {
        PixelFormat indexed4{4, kFormatPalettized, 0, 0, 0, 0, 0, 0, 0, palette};
        // Decides which half of a byte is the left texel: with the flag set, the low nibble comes
        // first.
        if ((record.flags & kTextureFlagLowNibbleLeft) != 0)
            indexed4.flags |= kFormatLowNibbleFirst;
        return SourceLayout{indexed4, false};
    }
    case TextureType::Palettized8:
    case TextureType::PalettizedAs8:
        return SourceLayout{indexed8, false};
    case TextureType::SwizzledPalettized8:
        return SourceLayout{indexed8, true};
    case TextureType::Swizzled32:
        return SourceLayout{kFormatArgb32, true};
    case TextureType::Argb32:
        return SourceLayout{kFormatArgb32, false};
    default:
        return std::nullopt;
    }
}

// The stored console levels turned into rows, one level after the other.
bool Unswizzle(const TextureRecord& record, const PixelFormat& format, std::vector<uint8_t>& out)
{
    // Only 8-bit and 32-bit layouts are marked as swizzled in DescribeSource, so this division is
    // exact and gives 1 or 4.
    const uint32_t bytesPerPixel = static_cast<uint32_t>(format.bits) / 8;
    size_t total = 0;
    uint32_t w = record.width;
    uint32_t h = record.height;
    for (uint32_t level = 0; level < record.levels; ++level) {
        total += LevelBytes(w, h, format.bits);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    out.assign(total, 0);
    const uint8_t* stored = record.pixels + kSwizzledDataOffset;
    size_t at = 0;
    w = record.width;
    h = record.height;
    for (uint32_t level = 0; level < record.levels; ++level) {
        // Input and output levels have equal byte counts, so one running offset serves both sides.
        const size_t bytes = LevelBytes(w, h, format.bits);
        if (!UnswizzleBox({stored + at, bytes}, w, h, 1, {out.data() + at, bytes}, bytesPerPixel))
            return false;
        at += bytes;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    return true;
}

// A copy of the first level, top-left in a zero-filled image of power-of-two sides.
void PadToPowerOfTwo(Surface& surface, std::vector<uint8_t>& out)
{
    // The copy goes row by row because the pitch grows: a 100 x 60 image of 8 bits becomes 128 x
    // 64, where each copied row of 100 bytes is followed by 28 zero bytes and 4 zero rows close
    // the image. In a palettized image those zeros are index 0, so the padding shows that palette
    // entry.
    const uint32_t width = NextPowerOfTwo(surface.width);
    const uint32_t height = NextPowerOfTwo(surface.height);
    const uint32_t fromPitch = surface.Pitch();
    const size_t toPitch = (size_t{width} * static_cast<uint32_t>(surface.format.bits) + 7) / 8;
    out.assign(toPitch * height, 0);
    for (uint32_t y = 0; y < surface.height; ++y)
        std::memcpy(out.data() + y * toPitch, surface.pixels + size_t{y} * fromPitch, fromPitch);
    surface.width = width;
    surface.height = height;
    // The surface now points into the caller's buffer, which must stay alive and unchanged until
    // the conversion is done.
    surface.pixels = out.data();
}

struct Target {
    uint16_t code = 0;
    PixelFormat format;
};

// A requested code comes first, then device palettes for sources of at most 8 bits, then 16 bits
// when the setting or the device calls for it, else 32 bits. Among the 16-bit formats, full alpha
// takes 4444 and the rest take 1555, which spends more bits on colour.
Target ChooseUploadFormat(uint16_t requested, const PixelFormat& source, AlphaKind alpha, TextureRecord& record)
{
    Target target;
    if (requested == kUploadArgb1555)
        target = {requested, kUpload1555};
    else if (requested == kUploadArgb4444)
        target = {requested, kUpload4444};
    else if (requested == kUploadArgb8888)
        target = {requested, kFormatArgb32};
    else if (source.bits <= 8 && PalettizedTexturesInUse())
        target = {kUploadPalette8,
                  PixelFormat{8, kFormatPalettized | kFormatIndicesAsIs, 0, 0, 0, 0, 0, 0, 0, source.paletteId}};
    else if (TextureDepthModeSetting() == TextureDepthMode::Bits16 || !TextureFormatSupported(kFormatIndexA8R8G8B8))
        target = alpha == AlphaKind::Full ? Target{kUploadArgb4444, kUpload4444} : Target{kUploadArgb1555, kUpload1555};
    else
        target = {kUploadArgb8888, kFormatArgb32};
    // Cleared first, so that a code from an earlier conversion cannot linger when compression is
    // now off or unsupported.
    record.conversion = 0;
    // Compression overrides what was chosen above, a requested code included: the pixels are made
    // in 32 bits and the record's conversion code tells the device layer which block format to
    // build. It cannot displace the palette format, as PalettizedTexturesInUse is false while
    // compression is on.
    if (TextureCompression() && (record.flags & kTextureFlagNoCompression) == 0) {
        if (alpha == AlphaKind::Opaque && TextureFormatSupported(kFormatIndexDxt1)) {
            target = {kUploadArgb8888, kFormatArgb32};
            record.conversion = kConvertToDxt1;
        } else if (alpha != AlphaKind::Opaque && TextureFormatSupported(kFormatIndexDxt3)) {
            target = {kUploadArgb8888, kFormatArgb32};
            record.conversion = kConvertToDxt3;
        }
    }
    return target;
}

// Reduced mode replaces the device's own limits and does not ask for them. An aspect of 0 or less
// is taken by FitsDevice as no limit.
void DeviceLimits(uint32_t& maxWidth, uint32_t& maxHeight, int32_t& aspect)
{
    if (Upload().reduced) {
        maxWidth = maxHeight = kReducedSide;
        aspect = kReducedAspect;
        return;
    }
    MaxTextureSize(maxWidth, maxHeight);
    TextureAspectLimit(aspect);
    // A device that reports no limit holds any size.
    if (maxWidth == 0)
        maxWidth = UINT32_MAX;
    if (maxHeight == 0)
        maxHeight = UINT32_MAX;
}

// The size the device can hold; true when it is the surface's own.
bool FitsDevice(const Surface& surface, uint32_t& width, uint32_t& height, uint32_t conversion)
{
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    int32_t aspect = 0;
    DeviceLimits(maxWidth, maxHeight, aspect);
    // Cutting a side to its maximum can upset the aspect, so the shorter side is doubled
    // afterwards. With limits of 256 and 8, a 1024 x 16 surface is first cut to 256 x 16, a ratio
    // of 16, and then becomes 256 x 32.
    width = std::min(surface.width, maxWidth);
    height = std::min(surface.height, maxHeight);
    if (aspect > 0) {
        const auto limit = static_cast<uint32_t>(aspect);
        while (width / height > limit)
            height *= 2;
        while (height / width > limit)
            width *= 2;
    }
    if (conversion != 0) {
        width = std::max(width, kCompressedMinimumSide);
        height = std::max(height, kCompressedMinimumSide);
    }
    return width == surface.width && height == surface.height;
}

// Drops top levels or resamples until the device can hold the texture; false when resampling fails.
bool FitToDevice(TextureRecord& record, Surface& surface, uint32_t& levels, std::vector<uint8_t>& resampled)
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t drop = 0;
    if (FitsDevice(surface, width, height, record.conversion)) {
        // A texture that fits may still lose top levels through the global bias. A bias below zero
        // drops nothing.
        drop = TextureLevelBias();
        if (drop < 0)
            return true;
    } else if (levels == 1) {
        // With a single level there is nothing to drop, so the image is resampled. It is written
        // to a separate buffer because the surface is still being read.
        std::vector<uint8_t> smaller(LevelBytes(width, height, surface.format.bits));
        PixelFormat format = surface.format;
        format.flags &= ~kFormatLowNibbleFirst;
        // The resampled rows are written in the cleared layout, read from the stored one.
        if (!ConvertImageBox(surface.Image(), WritableImage(width, height, format, smaller.data())))
            return false;
        resampled = std::move(smaller);
        surface = {width, height, format, resampled.data()};
    } else {
        uint32_t maxWidth = 0;
        uint32_t maxHeight = 0;
        int32_t aspect = 0;
        DeviceLimits(maxWidth, maxHeight, aspect);
        uint32_t w = surface.width;
        uint32_t h = surface.height;
        // Halves until both sides are within the maxima but keeps at least one level: 1024 x 512
        // under a limit of 256 passes 512 x 256 and ends at 256 x 128, so two levels are dropped.
        while ((w > maxWidth || h > maxHeight) && drop < static_cast<int32_t>(levels) - 1) {
            w = std::max(w / 2, 1u);
            h = std::max(h / 2, 1u);
            ++drop;
        }
    }
    // The record's own limit caps both kinds of drop, the one from the bias and the one from the
    // device's maxima.
    drop = std::min<int32_t>(drop, record.dropLimit);
    for (int32_t i = 0; i < drop && levels > 1; ++i) {
        surface.Advance();
        --levels;
    }
    return true;
}

// Every level converted, and the missing ones built by area from the last stored level when the record asks.
std::optional<UploadPixels> ConvertLevels(const TextureRecord& record, Surface source, uint32_t levels,
                                          const Target& target)
{
    // The source is taken by value, so walking down its levels leaves the caller's surface alone.
    // When levels are to be built the chain runs to 1 x 1 from the fitted size: 64 x 16 gives 7
    // levels, however many were stored.
    const bool build = (record.flags & kTextureFlagBuildLevels) != 0;
    const uint32_t total = build ? FullChainLevels(source.width, source.height) : levels;
    UploadPixels out;
    out.width = source.width;
    out.height = source.height;
    out.levels = total;
    out.code = target.code;
    size_t bytes = 0;
    uint32_t w = source.width;
    uint32_t h = source.height;
    for (uint32_t i = 0; i < total; ++i) {
        bytes += LevelBytes(w, h, target.format.bits);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    out.bytes.assign(bytes, 0);
    Surface dest{source.width, source.height, target.format, out.bytes.data()};
    Surface last = source;
    for (uint32_t i = 0; i < total; ++i) {
        const ImageDesc to = WritableImage(dest.width, dest.height, target.format, const_cast<uint8_t*>(dest.pixels));
        // Stored levels are converted one to one. Missing ones are made straight from the last
        // stored level and not from the level just built, so rounding does not add up down the
        // chain.
        const bool ok = i < levels ? ConvertImage(source.Image(), to) : ConvertImageBox(last.Image(), to);
        if (!ok)
            return std::nullopt;
        if (i < levels) {
            // Remembered before advancing, because after the last stored level the source points
            // past the end of the stored pixels.
            last = source;
            source.Advance();
        }
        dest.Advance();
    }
    return out;
}

}  // namespace

// A count of 0 means the full chain: 8 x 4 gives 32 + 8 + 2 + 1 = 43 texels.
size_t ChainPixelCount(uint32_t width, uint32_t height, uint32_t levels)
{
    const uint32_t count = levels == 0 ? FullChainLevels(width, height) : levels;
    size_t texels = 0;
    for (uint32_t i = 0; i < count; ++i) {
        texels += size_t{width} * height;
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return texels;
}

// The longer side decides, since the shorter one stays at 1 once it gets there: 256 x 64 has 9
// levels.
uint32_t FullChainLevels(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
        ++levels;
    }
    return levels;
}

// A power of two is returned unchanged and 0 gives 1; 100 gives 128. The second test stops at the
// highest bit, where another shift would give 0 and the loop would never end, so larger values
// also give 0x80000000.
uint32_t NextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n && p != 0x80000000u)
        p <<= 1;
    return p;
}

bool IsPowerOfTwoSize(const TextureRecord& record)
{
    // Clearing the lowest set bit leaves nothing only for a power of two: 64 & 63 is 0, but 96 &
    // 95 is 64. Zero would pass that test and is ruled out separately.
    const auto pow2 = [](uint32_t n) { return n != 0 && (n & (n - 1)) == 0; };
    return pow2(record.width) && pow2(record.height);
}

bool IsPalettizedType(uint32_t type)
{
    switch (static_cast<TextureType>(type)) {
    case TextureType::Palettized4:
    case TextureType::Palettized8:
    case TextureType::SwizzledPalettized8:
    case TextureType::PalettizedAs8:
        return true;
    default:
        return false;
    }
}

AlphaKind SourceAlphaKind(const TextureRecord& record, const ClutRecord* clut)
{
    // Without a palette that describes its alpha, the source counts as having full alpha, so no
    // alpha is lost in the choice of format.
    if ((record.type & 1) == 0 || clut == nullptr || clut->format == 0)
        return AlphaKind::Full;
    // One-bit alpha is tested first and wins when a format carries both flags.
    if ((clut->format & kClutOneBitAlpha) != 0)
        return AlphaKind::OneBit;
    if ((clut->format & kClutFullAlpha) != 0)
        return AlphaKind::Full;
    return AlphaKind::Opaque;
}

std::optional<UploadPixels> TextureConvertForUpload(TextureRecord& record, const ClutRecord* clut, uint16_t requested,
                                                    UploadFit fit)
{
    std::optional<SourceLayout> layout = DescribeSource(record, clut);
    if (!layout || record.pixels == nullptr || record.width == 0 || record.height == 0 || record.levels == 0)
        return std::nullopt;
    // These buffers belong here because the surface may point into one of them until ConvertLevels
    // has finished.
    std::vector<uint8_t> unswizzled;
    std::vector<uint8_t> padded;
    std::vector<uint8_t> resampled;
    Surface source{record.width, record.height, layout->format, record.pixels};
    if (layout->swizzled) {
        if (!Unswizzle(record, layout->format, unswizzled))
            return std::nullopt;
        source.pixels = unswizzled.data();
    }
    uint32_t levels = record.levels;
    if (!IsPowerOfTwoSize(record)) {
        // The stored smaller levels were made for the unpadded size and no longer match, so only
        // the first is kept; the rest are built again if the record asks for it.
        levels = 1;
        PadToPowerOfTwo(source, padded);
    }
    const Target target = ChooseUploadFormat(requested, source.format, SourceAlphaKind(record, clut), record);
    if (fit == UploadFit::On && !FitToDevice(record, source, levels, resampled))
        return std::nullopt;
    return ConvertLevels(record, source, levels, target);
}

platform::gfx::Texture* TextureCreateDevice(TextureRecord& record, uint16_t& format, const ClutRecord* clut)
{
    std::optional<UploadPixels> pixels = TextureConvertForUpload(record, clut, 0, UploadFit::On);
    if (!pixels)
        return nullptr;
    // Written once the conversion has succeeded, even if the device texture then cannot be made; a
    // failed conversion leaves the caller's value alone.
    format = pixels->code;
    return DeviceTextureFromPixels(pixels->bytes.data(), pixels->width, pixels->height, pixels->code, pixels->levels,
                                   record.conversion);
}

void ClutCreate(ClutRecord& clut)
{
    // Format 0 is the console format and is let through without a bit count; another format must
    // state 32 bits, or the clut stays without a palette.
    const int32_t bits = clut.format & kClutBitsMask;
    if (clut.format != 0 && bits != kPaletteBitsOf32)
        return;
    PaletteDesc desc;
    desc.count = clut.count;
    desc.bits = static_cast<int32_t>(kPaletteEntryBits);
    desc.alphaMask = 0xFF000000;
    desc.greenMask = 0xFF00;
    // The masks say how an entry is read. The word 0xFF112233 has red 0x11 and blue 0x33 in this
    // branch, but red 0x33 and blue 0x11 in the other. Console entries also start
    // kConsoleDataOffset bytes into the data.
    if (clut.format == 0 || (clut.format & kClutArgbWords) != 0) {
        desc.redMask = 0xFF0000;
        desc.blueMask = 0xFF;
        desc.data = clut.format == 0 && clut.entries != nullptr ? clut.entries + kConsoleDataOffset : clut.entries;
    } else {
        desc.redMask = 0xFF;
        desc.blueMask = 0xFF0000;
        desc.data = clut.entries;
    }
    const int32_t id = desc.data != nullptr ? PaletteCreate(desc) : kNoPalette;
    clut.paletteSlot = id == kNoPalette ? kNoPaletteSlot : static_cast<uint32_t>(id);
}

std::optional<UploadPixels> TextureCompose(TextureRecord& a, ClutRecord* clutA, TextureRecord& b, ClutRecord* clutB)
{
    // Palettes made here for the conversion are given back at the end.
    std::vector<ClutRecord*> made;
    // A clut that already has a palette is left out of the list and keeps it. When both textures
    // share one clut, the second pass finds the slot filled, so it is released only once.
    for (ClutRecord* clut : {clutA, clutB}) {
        if (clut != nullptr && clut->paletteSlot == kNoPaletteSlot) {
            ClutCreate(*clut);
            if (clut->paletteSlot != kNoPaletteSlot)
                made.push_back(clut);
        }
    }
    std::optional<UploadPixels> under = TextureConvertForUpload(a, clutA, kUploadArgb8888, UploadFit::Off);
    std::optional<UploadPixels> over = TextureConvertForUpload(b, clutB, kUploadArgb8888, UploadFit::Off);
    // Released before the results are checked, so that the early return below does not leave these
    // palettes behind.
    for (ClutRecord* clut : made)
        ClutReleaseSlot(*clut);
    if (!under || !over || under->width != over->width || under->height != over->height)
        return std::nullopt;
    uint32_t w = over->width;
    uint32_t h = over->height;
    size_t at = 0;
    const uint32_t levels = std::min(under->levels, over->levels);
    for (uint32_t i = 0; i < levels; ++i) {
        // Both chains have equal sizes and 32-bit texels, so a level lies at the same offset in
        // each. The blended result is left in the upper image, which is the one returned.
        const ImageDesc background = WritableImage(w, h, kFormatArgb32, under->bytes.data() + at);
        const ImageDesc image = WritableImage(w, h, kFormatArgb32, over->bytes.data() + at);
        FlattenOverBackground(background, image);
        at += LevelBytes(w, h, kFormatArgb32.bits);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    over->levels = levels;
    return over;
}

void TextureSetReducedMode(bool on)
{
    // Takes effect at the next conversion; device textures already built keep their size until
    // they are released and made again.
    Upload().reduced = on;
}

}  // namespace render
