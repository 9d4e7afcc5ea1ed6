/*
 * Converts, scales and edits images of 4 to 32 bits per pixel, and rates how costly a conversion
 * would be. ConvertImage is the centre: it tries a plain copy and a 555 to 565 path first, and
 * otherwise takes each pixel through ReadPixel, Decode to four RGBA bytes, Encode and WritePixel.
 * Palettized formats name their palette by id, so that palette must be in the palette table during
 * the call. The scaling functions do their format changes through ConvertImage. A shared switch
 * for palettized destinations affects both SameFormat and PixelFormatCost.
 */
#include "render/textures/pixel_formats.h"

#include "render/textures/palette_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace render {

// Two byte orders occur in the 32-bit formats: kFormatRgba32 has red in the lowest byte and
// kFormatArgb32 has blue there. The 24-bit pair kFormatRgb24 and kFormatRgb24Device differs in the
// same way.
const PixelFormat kFormatRgba32{32, kFormatMasks, 0, 0, 0, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, -1};
const PixelFormat kFormatRgb24{24, kFormatMasks, 0, 0, 0, 0xFF, 0xFF00, 0xFF0000, 0, -1};
const PixelFormat kFormatArgb1555{16, kFormatMasks, 0, 0, 0, 0x7C00, 0x3E0, 0x1F, 0x8000, -1};
const PixelFormat kFormatRgb565{16, kFormatMasks, 0, 0, 0, 0xF800, 0x7E0, 0x1F, 0, -1};
const PixelFormat kFormatArgb4444{16, kFormatMasks, 0, 0, 0, 0xF00, 0xF0, 0xF, 0xF000, -1};
const PixelFormat kFormatRgb24Device{24, kFormatMasks, 0, 0, 0, 0xFF0000, 0xFF00, 0xFF, 0, -1};
const PixelFormat kFormatArgb32{32, kFormatMasks, 0, 0, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, -1};

namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr uint8_t kOpaque = 0xFF;
constexpr uint32_t kGreen555 = 0x3E0;
constexpr uint32_t kGreen565 = 0x7E0;
constexpr uint32_t kBit15 = 0x8000;
constexpr int32_t kLookupThreshold = 256;

struct ConverterState {
    int32_t heap = 1;
    bool palettizedDiffer = false;
};

ConverterState& Converter()
{
    static ConverterState state;
    return state;
}

int Shift(uint32_t mask)
{
    // The distance from bit 7 to the mask's highest bit: 8 for 0xF800, 3 for 0x7E0, -3 for 0x1F. A
    // negative result means the field lies below a byte's top and has to be shifted the other way.
    return mask == 0 ? 0 : 31 - std::countl_zero(mask) - 7;
}

uint8_t Extract(uint32_t pixel, uint32_t mask)
{
    int shift = Shift(mask);
    uint32_t bits = pixel & mask;
    return static_cast<uint8_t>(shift >= 0 ? bits >> shift : bits << -shift);
}

uint32_t Place(uint8_t value, uint32_t mask)
{
    int shift = Shift(mask);
    uint32_t v = value;
    // The mask cuts off the bits that do not fit: 0xFF into mask 0x7E0 is 0x7F8 after the shift
    // and 0x7E0 after the cut. A zero mask yields 0, which drops the channel.
    return (shift >= 0 ? v << shift : v >> -shift) & mask;
}

bool Palettized(const PixelFormat& f)
{
    return (f.flags & kFormatPalettized) != 0;
}

bool Keyed(const PixelFormat& f)
{
    return (f.flags & kFormatColourKey) != 0;
}

// What a conversion reads and writes: the formats and their palettes.
struct Pair {
    // Held by reference, so both formats must outlive the pair.
    const PixelFormat& from;
    const PixelFormat& to;
    const PaletteDesc* fromPalette = nullptr;
    const PaletteDesc* toPalette = nullptr;
    // One destination index for each source palette entry; empty unless BuildRemap has run, and
    // Encode tests for that.
    std::vector<int32_t> remap;
};

uint32_t ReadPixel(const ImageDesc& image, int32_t x, int32_t y)
{
    // The row offset is computed as a signed value, so a negative pitch walks upwards through
    // memory.
    const uint8_t* row = static_cast<const uint8_t*>(image.pixels) + static_cast<ptrdiff_t>(y) * image.pitch;
    switch (image.format->bits) {
    case 4: {
        uint8_t b = row[x / 2];
        bool left = x % 2 == 0;
        bool lowFirst = (image.format->flags & kFormatLowNibbleFirst) != 0;
        // For byte 0xA5 the left pixel is 0xA and the right one 5; with the low nibble first they
        // trade places.
        return left != lowFirst ? b >> 4 : b & 0xF;
    }
    case 8:
        return row[x];
    case 16: {
        // Copied rather than read through a wider pointer, since a row need not be aligned for it.
        uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return v;
    }
    case 24:
        // Put together byte by byte, because a 4-byte read at the last pixel would run past the
        // row.
        return row[x * 3] | row[x * 3 + 1] << 8 | static_cast<uint32_t>(row[x * 3 + 2]) << 16;
    default: {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    }
    }
}

void WritePixel(const ImageDesc& image, int32_t x, int32_t y, uint32_t value)
{
    uint8_t* row = static_cast<uint8_t*>(image.pixels) + static_cast<ptrdiff_t>(y) * image.pitch;
    switch (image.format->bits) {
    case 4: {
        uint8_t& b = row[x / 2];
        // Two pixels share the byte, so the neighbour's half is kept.
        b = x % 2 == 0 ? static_cast<uint8_t>((b & 0x0F) | (value & 0xF) << 4)
                       : static_cast<uint8_t>((b & 0xF0) | (value & 0xF));
        break;
    }
    case 8:
        row[x] = static_cast<uint8_t>(value);
        break;
    case 16: {
        auto v = static_cast<uint16_t>(value);
        std::memcpy(row + x * 2, &v, 2);
        break;
    }
    case 24:
        // Three single bytes, so the first byte of the next pixel is left alone.
        row[x * 3] = static_cast<uint8_t>(value);
        row[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
        break;
    default:
        std::memcpy(row + x * 4, &value, 4);
        break;
    }
}

Rgba Entry(const PaletteDesc& palette, uint32_t index)
{
    // An index beyond the palette reads as transparent black instead of reaching past the entries.
    if (index >= static_cast<uint32_t>(palette.count))
        return {0, 0, 0, 0};
    uint32_t e = static_cast<const uint32_t*>(palette.data)[index];
    return {static_cast<uint8_t>(e), static_cast<uint8_t>(e >> 8), static_cast<uint8_t>(e >> 16),
            static_cast<uint8_t>(e >> 24)};
}

Rgba Decode(const Pair& p, uint32_t pixel)
{
    const PixelFormat& f = p.from;
    if (Palettized(f)) {
        Rgba c = Entry(*p.fromPalette, pixel);
        // The key is compared with the raw index, not with the colour, so another entry of the
        // same colour stays visible.
        if (Keyed(f) && pixel == static_cast<uint32_t>(f.colourKey))
            c[3] = 0;
        return c;
    }
    // A format without an alpha mask decodes as opaque. Here too the key test below uses the raw
    // pixel value.
    Rgba c{Extract(pixel, f.redMask), Extract(pixel, f.greenMask), Extract(pixel, f.blueMask),
           f.alphaMask == 0 ? kOpaque : Extract(pixel, f.alphaMask)};
    if (Keyed(f) && pixel == static_cast<uint32_t>(f.colourKey))
        c[3] = 0;
    return c;
}

uint32_t Distance(const Rgba& a, const Rgba& b)
{
    // Green differences weigh four times and red twice as much as blue or alpha: a step of 10
    // costs 400 in green, 200 in red and 100 in blue. No root is taken, as only the order of the
    // distances matters.
    auto d = [&](int i) { return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]); };
    return static_cast<uint32_t>(2 * d(0) * d(0) + 4 * d(1) * d(1) + d(2) * d(2) + d(3) * d(3));
}

// The nearest entry of the destination's usable range; the first of equal distances wins.
uint32_t Nearest(const PixelFormat& f, const PaletteDesc& palette, const Rgba& c, int32_t skip)
{
    int32_t first = (f.flags & kFormatPaletteRange) ? f.paletteFirst : 0;
    int32_t count = (f.flags & kFormatPaletteRange) ? f.paletteCount : palette.count;
    // The range is clipped to the palette's real size. With nothing left to search, the first
    // index of the range is returned.
    count = std::min(count, palette.count - first);
    uint32_t best = static_cast<uint32_t>(first);
    uint32_t bestDistance = UINT32_MAX;
    for (int32_t i = 0; i < count; ++i) {
        // The caller passes the destination's key index here, so that a visible colour is not
        // matched to the entry that means transparent.
        if (first + i == skip)
            continue;
        uint32_t distance = Distance(c, Entry(palette, static_cast<uint32_t>(first + i)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint32_t>(first + i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

uint32_t Encode(const Pair& p, const Rgba& c, uint32_t sourcePixel)
{
    const PixelFormat& f = p.to;
    // Transparency is settled before any colour match, so a fully transparent pixel becomes the
    // key whatever its colour.
    if (Keyed(f) && c[3] == 0)
        return static_cast<uint32_t>(f.colourKey);
    if (!p.remap.empty())
        return static_cast<uint32_t>(p.remap[sourcePixel]);
    if (Palettized(f)) {
        // Indices marked to be kept go through unchanged, and the decoded colour is ignored.
        if (p.from.flags & kFormatIndicesAsIs)
            return sourcePixel;
        return Nearest(f, *p.toPalette, c, Keyed(f) ? f.colourKey : -1);
    }
    return Place(c[0], f.redMask) | Place(c[1], f.greenMask) | Place(c[2], f.blueMask) | Place(c[3], f.alphaMask);
}

bool SameFormat(const PixelFormat& a, const PixelFormat& b)
{
    if (&a == &b)
        return true;
    // Just these two flags are compared here; the others play a part only where they are tested
    // below.
    if (a.bits != b.bits ||
        (a.flags & (kFormatMasks | kFormatPalettized)) != (b.flags & (kFormatMasks | kFormatPalettized)))
        return false;
    if (Palettized(b)) {
        // With the switch on, a palettized destination equals the source only when both are the
        // very same format object, which was answered above.
        if (Converter().palettizedDiffer)
            return false;
        // The test looks at the flag of a alone, so the order of the arguments matters: a is the
        // source.
        return (a.flags & kFormatIndicesAsIs) || a.paletteId == b.paletteId;
    }
    if (a.redMask != b.redMask || a.greenMask != b.greenMask || a.blueMask != b.blueMask || a.alphaMask != b.alphaMask)
        return false;
    return Keyed(a) == Keyed(b) && (!Keyed(a) || a.colourKey == b.colourKey);
}

bool SupportedPair(int32_t from, int32_t to)
{
    // A 4-bit destination can be reached only from 32 bits. Copies of 4 bits to the same format do
    // not get this far, as ConvertImage handles them before asking.
    if (from == 32)
        return to == 4 || to == 8 || to == 16 || to == 24 || to == 32;
    bool fromKnown = from == 4 || from == 8 || from == 16 || from == 24;
    return fromKnown && (to == 8 || to == 16 || to == 24 || to == 32);
}

// Palette to palette: one lookup per pixel instead of a colour match.
void BuildRemap(Pair& p)
{
    const PixelFormat& f = p.to;
    int32_t count = p.fromPalette->count;
    p.remap.assign(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        Rgba c = Entry(*p.fromPalette, static_cast<uint32_t>(i));
        // The source's key entry counts as transparent, and so maps to the destination's key if it
        // has one; otherwise its colour is matched with an alpha of 0.
        if (Keyed(p.from) && i == p.from.colourKey)
            c[3] = 0;
        if (Keyed(f) && c[3] == 0)
            p.remap[static_cast<size_t>(i)] = f.colourKey;
        else
            p.remap[static_cast<size_t>(i)] =
                static_cast<int32_t>(Nearest(f, *p.toPalette, c, Keyed(f) ? f.colourKey : -1));
    }
    if (Keyed(p.from) && p.from.colourKey < count && Keyed(f))
        p.remap[static_cast<size_t>(p.from.colourKey)] = f.colourKey;
}

bool StraightCopy(const ImageDesc& s, const ImageDesc& d, int32_t w, int32_t h)
{
    // Rounded up to whole bytes: 5 pixels of 4 bits take 3 bytes. Padding beyond them is not
    // touched, and source and destination may differ in pitch.
    size_t bytes = (static_cast<size_t>(s.format->bits) * static_cast<size_t>(w) + 7) / 8;
    for (int32_t y = 0; y < h; ++y)
        std::memmove(static_cast<uint8_t*>(d.pixels) + static_cast<ptrdiff_t>(y) * d.pitch,
                     static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch, bytes);
    return true;
}

// 555 to 565: red and green move up a bit; pixels without the alpha bit (or equal to the key) take the key.
void Convert555To565(const ImageDesc& s, const ImageDesc& d, int32_t w, int32_t h)
{
    const PixelFormat& from = *s.format;
    const PixelFormat& to = *d.format;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = ReadPixel(s, x, y);
            // 0x7FFF becomes 0xFFDF: red and green move up together, blue stays, and the new
            // lowest bit of green is 0. The old bit 15 ends up at bit 16, which the final 0xFFFF
            // cuts away.
            uint32_t out = ((p >> 5) << 6) | (p & 0x1F);
            if (Keyed(to)) {
                // With a keyed source either the key or a cleared alpha bit makes a pixel
                // transparent; without a key, bit 15 alone decides.
                bool transparent =
                    Keyed(from) ? (p == static_cast<uint32_t>(from.colourKey) || (from.alphaMask != 0 && !(p & kBit15)))
                                : !(p & kBit15);
                if (transparent)
                    out = static_cast<uint32_t>(to.colourKey);
            }
            WritePixel(d, x, y, out & 0xFFFF);
        }
}

bool Validate(const ImageDesc& image)
{
    if (image.pixels == nullptr || image.format == nullptr)
        return false;
    // A palettized format is usable only while its palette is in the table, because later steps
    // use the palette without testing for null.
    return !Palettized(*image.format) || PaletteData(image.format->paletteId) != nullptr;
}

}  // namespace

void SetPalettizedDestinationsDiffer(bool on)
{
    Converter().palettizedDiffer = on;
}

int32_t SetImageHeap(int32_t heap)
{
    // The old value is handed back so that a caller can restore it.
    int32_t previous = Converter().heap;
    Converter().heap = heap;
    return previous;
}

bool ConvertImage(const ImageDesc& source, const ImageDesc& dest)
{
    if (!Validate(source) || !Validate(dest))
        return false;
    // Nothing is scaled here: the common top-left area is converted and the rest of the
    // destination keeps its pixels. An empty area counts as success.
    int32_t w = std::min(source.width, dest.width);
    int32_t h = std::min(source.height, dest.height);
    if (w <= 0 || h <= 0)
        return true;
    const PixelFormat& from = *source.format;
    const PixelFormat& to = *dest.format;
    // This comes before the check of supported depths, so equal 4-bit formats can be copied. Two
    // 8-bit formats that both keep their indices are copied even when their palettes differ.
    if (SameFormat(from, to) ||
        (from.bits == 8 && to.bits == 8 && (from.flags & kFormatIndicesAsIs) && (to.flags & kFormatIndicesAsIs)))
        return StraightCopy(source, dest, w, h);
    if (!SupportedPair(from.bits, to.bits))
        return false;
    // The two layouts are recognised by their green masks alone, since a green of five or six bits
    // is what sets them apart.
    if (from.bits == 16 && to.bits == 16 && from.greenMask == kGreen555 && to.greenMask == kGreen565 &&
        !Palettized(from) && !Palettized(to)) {
        Convert555To565(source, dest, w, h);
        return true;
    }
    Pair p{from, to};
    p.fromPalette = Palettized(from) ? PaletteData(from.paletteId) : nullptr;
    p.toPalette = Palettized(to) ? PaletteData(to.paletteId) : nullptr;
    // Indices that are to be kept need no remap; an empty one lets Encode pass them through.
    if (Palettized(from) && Palettized(to) && !(from.flags & kFormatIndicesAsIs))
        BuildRemap(p);
    // An 8-bit palette into 16 bits is turned into a table once when the image is large enough to pay for it.
    std::vector<uint32_t> lookup;
    // 16 by 16 is exactly 256 pixels and still goes pixel by pixel; 17 by 16 is 272 and uses the
    // table.
    if (Palettized(from) && from.bits == 8 && to.bits == 16 && !Palettized(to) && w * h > kLookupThreshold) {
        lookup.resize(256);
        // All 256 values are filled in, as a pixel may hold an index beyond the palette; those
        // decode as transparent black.
        for (uint32_t i = 0; i < 256; ++i)
            lookup[i] = Encode(p, Decode(p, i), i);
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t pixel = ReadPixel(source, x, y);
            WritePixel(dest, x, y, lookup.empty() ? Encode(p, Decode(p, pixel), pixel) : lookup[pixel & 0xFF]);
        }
    return true;
}

bool ConvertPaletteEntries(const uint8_t* indices, const PixelFormat& source, void* dest, const PixelFormat& destFormat,
                           int32_t count)
{
    // The indices are treated as an image of one row with one byte per pixel. The const is cast
    // away only to fit the descriptor, as the source is just read.
    ImageDesc from{count, 1, count, &source, const_cast<uint8_t*>(indices)};
    ImageDesc to{count, 1, count * ((destFormat.bits + 7) / 8), &destFormat, dest};
    return ConvertImage(from, to);
}

bool ConvertImageBox(const ImageDesc& source, const ImageDesc& dest)
{
    if (!Validate(source) || !Validate(dest) || source.width <= 0 || source.height <= 0 || dest.width <= 0 ||
        dest.height <= 0)
        return false;
    // The averaging is done on RGBA words, because palette indices and packed fields cannot be
    // averaged directly.
    std::vector<uint32_t> from(static_cast<size_t>(source.width) * static_cast<size_t>(source.height));
    ImageDesc wide{source.width, source.height, source.width * 4, &kFormatRgba32, from.data()};
    if (!ConvertImage(source, wide))
        return false;
    std::vector<uint32_t> to(static_cast<size_t>(dest.width) * static_cast<size_t>(dest.height));
    // 64-bit values keep the products of two sizes below from overflowing.
    int64_t sw = source.width;
    int64_t sh = source.height;
    int64_t dw = dest.width;
    int64_t dh = dest.height;
    for (int64_t y = 0; y < dh; ++y)
        for (int64_t x = 0; x < dw; ++x) {
            // Source pixel i covers [i * dw, (i + 1) * dw) in destination units scaled by dw; the overlap with
            // [x * sw, (x + 1) * sw) is its weight.
            std::array<double, 4> sum{};
            double area = 0;
            // Going from 3 rows to 2, row 0 takes source rows 0 and 1 with weights 2 and 1, and
            // row 1 takes rows 1 and 2 with weights 1 and 2. The -1 in the upper limit leaves out
            // a row that only touches the edge.
            for (int64_t sy = y * sh / dh; sy <= ((y + 1) * sh - 1) / dh; ++sy) {
                double wy = static_cast<double>(std::min((sy + 1) * dh, (y + 1) * sh) - std::max(sy * dh, y * sh));
                for (int64_t sx = x * sw / dw; sx <= ((x + 1) * sw - 1) / dw; ++sx) {
                    double wx = static_cast<double>(std::min((sx + 1) * dw, (x + 1) * sw) - std::max(sx * dw, x * sw));
                    uint32_t texel = from[static_cast<size_t>(sy * sw + sx)];
                    // Each channel, alpha included, is averaged on its own; colours are not
                    // weighted by alpha.
                    for (int c = 0; c < 4; ++c)
                        sum[static_cast<size_t>(c)] += wx * wy * ((texel >> (8 * c)) & 0xFF);
                    area += wx * wy;
                }
            }
            uint32_t out = 0;
            // Dividing by the summed weights brings the channel back to 0 to 255, and rounding
            // keeps an evenly coloured area at its exact value.
            for (int c = 0; c < 4; ++c)
                out |= static_cast<uint32_t>(std::min(255.0, std::round(sum[static_cast<size_t>(c)] / area)))
                       << (8 * c);
            to[static_cast<size_t>(y * dw + x)] = out;
        }
    ImageDesc box{dest.width, dest.height, dest.width * 4, &kFormatRgba32, to.data()};
    // Palette matching and colour keys come in only now, applied to the averaged colours.
    return ConvertImage(box, dest);
}

namespace {

// Stricter than SameFormat: flags, palette and key must all agree, since the caller goes on to
// copy raw pixel values.
bool SameLayout(const PixelFormat& a, const PixelFormat& b)
{
    return a.bits == b.bits && a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask && a.paletteId == b.paletteId &&
           a.colourKey == b.colourKey;
}

}  // namespace

bool ConvertImagePoint(const ImageDesc& source, const ImageDesc& dest)
{
    if (!Validate(source) || !Validate(dest) || dest.width <= 0 || dest.height <= 0)
        return false;
    ImageDesc from = source;
    std::vector<uint8_t> temporary;
    // Pixels are copied as they are below, so any other layout, not just another depth, is converted first.
    if (!SameLayout(*source.format, *dest.format)) {
        // Rounded up to whole bytes, so an odd number of 4-bit pixels still gets its last half
        // byte.
        int32_t pitch = (source.width * dest.format->bits + 7) / 8;
        temporary.resize(static_cast<size_t>(pitch) * static_cast<size_t>(source.height));
        from = {source.width, source.height, pitch, dest.format, temporary.data()};
        if (!ConvertImage(source, from))
            return false;
    }
    if (dest.format->bits == 24 || dest.format->bits == 4)
        return ConvertImage(from, dest);
    // From 4 columns to 8 the step is 0.5, so the source columns read are 0, 0, 1, 1, 2, 2, 3, 3.
    float stepX = static_cast<float>(source.width) / static_cast<float>(dest.width);
    float stepY = static_cast<float>(source.height) / static_cast<float>(dest.height);
    for (int32_t y = 0; y < dest.height; ++y)
        for (int32_t x = 0; x < dest.width; ++x) {
            // The upper limit catches a product that float rounding has pushed up to the source
            // width.
            auto sx = std::min(static_cast<int32_t>(std::floor(static_cast<float>(x) * stepX)), source.width - 1);
            auto sy = std::min(static_cast<int32_t>(std::floor(static_cast<float>(y) * stepY)), source.height - 1);
            WritePixel(dest, x, y, ReadPixel(from, sx, sy));
        }
    return true;
}

void FlipImageVertical(const ImageDesc& image)
{
    if (image.pixels == nullptr)
        return;
    // The size of a row is needed without its direction. Whole pitches are swapped, padding
    // included.
    std::vector<uint8_t> row(static_cast<size_t>(std::abs(image.pitch)));
    auto* p = static_cast<uint8_t*>(image.pixels);
    // Half the height is enough, as each step swaps two rows; the middle row of an odd height
    // stays where it is.
    for (int32_t y = 0; y < image.height / 2; ++y) {
        uint8_t* top = p + static_cast<ptrdiff_t>(y) * image.pitch;
        uint8_t* bottom = p + static_cast<ptrdiff_t>(image.height - 1 - y) * image.pitch;
        std::memcpy(row.data(), top, row.size());
        std::memcpy(top, bottom, row.size());
        std::memcpy(bottom, row.data(), row.size());
    }
}

void FlipImageRows(const ImageDesc& image)
{
    FlipImageVertical(image);
}

void FlipImageColumns(const ImageDesc& image)
{
    if (image.pixels == nullptr || image.format == nullptr)
        return;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width / 2; ++x) {
            // Both pixels are read before either is written, since each write replaces the other's
            // source.
            uint32_t a = ReadPixel(image, x, y);
            uint32_t b = ReadPixel(image, image.width - 1 - x, y);
            WritePixel(image, x, y, b);
            WritePixel(image, image.width - 1 - x, y, a);
        }
}

void FlattenOverBackground(const ImageDesc& background, const ImageDesc& image)
{
    if (background.pixels == nullptr || image.pixels == nullptr)
        return;
    for (int32_t y = 0; y < std::min(image.height, background.height); ++y)
        for (int32_t x = 0; x < std::min(image.width, background.width); ++x) {
            uint32_t p = ReadPixel(image, x, y);
            uint32_t b = ReadPixel(background, x, y);
            // The image must be 32 bits with alpha in the top byte. The background's own alpha is
            // not used, and the result is written into the image as opaque.
            uint32_t a = p >> 24;
            uint32_t out = 0xFF000000;
            for (int c = 0; c < 3; ++c) {
                uint32_t pc = (p >> (8 * c)) & 0xFF;
                uint32_t bc = (b >> (8 * c)) & 0xFF;
                // Both products are rounded down after dividing by 256, so white over white gives
                // 254 and a channel cannot carry into the next one.
                out |= (pc * a / 256 + bc * (255 - a) / 256) << (8 * c);
            }
            WritePixel(image, x, y, out);
        }
}

void TintImage(const ImageDesc& image, uint32_t argb)
{
    if (image.pixels == nullptr)
        return;
    // The tint's channels in the image's RGBA order.
    std::array<uint32_t, 4> tint{argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24};
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t p = ReadPixel(image, x, y);
            uint32_t out = 0;
            // A tint of 255 leaves a channel as it is, while 128 turns 200 into 200 x 128 / 255 =
            // 100. Alpha is scaled like the colours.
            for (int c = 0; c < 4; ++c)
                out |= (((p >> (8 * c)) & 0xFF) * tint[static_cast<size_t>(c)] / 255) << (8 * c);
            WritePixel(image, x, y, out);
        }
}

bool HalveImage(const ImageDesc& source, const ImageDesc& dest)
{
    if (source.pixels == nullptr || dest.pixels == nullptr || source.format == nullptr)
        return false;
    int32_t bits = source.format->bits;
    if (bits != 8 && bits != 16 && bits != 32)
        return false;
    // The top-left pixel of each 2 by 2 block is kept and nothing is averaged, so palette indices
    // stay meaningful. Raw values are copied without conversion, so both images need the same
    // layout. A width of 5 gives 2 columns.
    for (int32_t y = 0; y < std::min(dest.height, source.height / 2); ++y)
        for (int32_t x = 0; x < std::min(dest.width, source.width / 2); ++x)
            WritePixel(dest, x, y, ReadPixel(source, 2 * x, 2 * y));
    return true;
}

bool ParsePixelFormat(PixelFormat& format, std::string_view text)
{
    struct Part {
        char channel;
        int bits;
    };
    std::vector<Part> parts;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    skipSpaces();
    while (i < text.size()) {
        // Letters may be in either case; anything but the four channels, a padding letter for
        // instance, refuses the text.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (c != 'R' && c != 'G' && c != 'B' && c != 'A')
            return false;
        ++i;
        int bits = 0;
        size_t digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            bits = bits * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        // A letter without a number is refused, so "R" alone does not count as a channel of no
        // bits.
        if (digits == 0 || bits > 32)
            return false;
        parts.push_back({c, bits});
        skipSpaces();
    }
    int total = 0;
    for (const Part& p : parts)
        total += p.bits;
    if (parts.empty() || total > 32)
        return false;
    // The caller's format is changed only from here on, after all checks have passed.
    format = {};
    format.flags = kFormatMasks;
    format.paletteId = -1;
    // The depth is simply the sum of the channels, so "R5G5B5" gives 15, not 16.
    format.bits = total;
    // The first channel gets the highest bits. For "R5G6B5" the shift goes from 16 to 11, 5 and 0,
    // which gives 0xF800, 0x7E0 and 0x1F, the masks of kFormatRgb565.
    int shift = total;
    for (const Part& p : parts) {
        shift -= p.bits;
        // A 32-bit channel is handled apart because shifting a 32-bit value by 32 is undefined.
        uint32_t mask = p.bits == 32 ? 0xFFFFFFFFu : ((1u << p.bits) - 1) << shift;
        (p.channel == 'R'   ? format.redMask
         : p.channel == 'G' ? format.greenMask
         : p.channel == 'B' ? format.blueMask
                            : format.alphaMask) = mask;
    }
    return true;
}

bool ConvertImageByFormatText(void* dest, const void* source, std::string_view sourceText, std::string_view destText,
                              int32_t width)
{
    PixelFormat from;
    PixelFormat to;
    if (!ParsePixelFormat(from, sourceText) || !ParsePixelFormat(to, destText))
        return false;
    // A single row, which ConvertImage treats like any other image. The descriptors point at the
    // two local formats, which last for the call.
    ImageDesc s{width, 1, (width * from.bits + 7) / 8, &from, const_cast<void*>(source)};
    ImageDesc d{width, 1, (width * to.bits + 7) / 8, &to, dest};
    return ConvertImage(s, d);
}

uint32_t PixelFormatCost(const PixelFormat& source, const PixelFormat& dest)
{
    if (SameFormat(source, dest))
        return 0;
    // A destination with fewer bits is refused, except for the step from 32 to 16.
    if (dest.bits < source.bits && !(source.bits == 32 && dest.bits == 16))
        return kConversionRefused;
    if (Palettized(dest) && Converter().palettizedDiffer)
        return kConversionRefused;
    if (Palettized(source) && Palettized(dest) && (source.flags & kFormatPaletteAlpha))
        return kConversionRefused;
    auto width = [](uint32_t mask) { return std::popcount(mask); };
    bool narrowColour = width(dest.redMask) <= 3 && width(dest.greenMask) <= 3 && width(dest.blueMask) <= 3;
    // Formats with at most three bits per colour but five or more of alpha are taken only for
    // sources flagged as having palette alpha.
    if (!Palettized(dest) && narrowColour && width(dest.alphaMask) >= 5 && !(source.flags & kFormatPaletteAlpha))
        return kConversionRefused;
    double error = 0;
    if (Palettized(source) && !Palettized(dest)) {
        const PaletteDesc* palette = PaletteData(source.paletteId);
        // A keyed source needs an alpha channel in the destination, as its transparency would
        // otherwise be lost.
        if (palette == nullptr || (Keyed(source) && dest.alphaMask == 0))
            return kConversionRefused;
        std::array<int, 4> widths{width(dest.redMask), width(dest.greenMask), width(dest.blueMask),
                                  width(dest.alphaMask)};
        for (int32_t i = 0; i < palette->count; ++i) {
            Rgba c = Entry(*palette, static_cast<uint32_t>(i));
            std::array<double, 4> d{};
            for (size_t k = 0; k < 4; ++k) {
                // With 5 bits kept, the lowest 3 are cleared: 0xAD becomes 0xA8, a loss of 5. A
                // channel with no mask keeps nothing and loses its whole value.
                int keep = std::min(widths[k], 8);
                int cut = c[k] & ~((1 << (8 - keep)) - 1);
                d[k] = c[k] - cut;
            }
            // The losses are weighted by how bright each colour appears, green the most; alpha
            // counts in full. The sum is then averaged over the palette, so its size does not
            // matter.
            error += std::sqrt(0.30 * d[0] * d[0] + 0.59 * d[1] * d[1] + 0.11 * d[2] * d[2] + d[3] * d[3]);
        }
        error /= std::max(palette->count, 1);
    } else if (!Palettized(source) && Palettized(dest)) {
        // A flat error, since matching to a palette depends on the image and cannot be judged from
        // the formats.
        error = 1;
    } else if (Palettized(source) && Palettized(dest)) {
        const PaletteDesc* a = PaletteData(source.paletteId);
        const PaletteDesc* b = PaletteData(dest.paletteId);
        if (a == nullptr || b == nullptr || (dest.bits < source.bits && b->count < a->count))
            return kConversionRefused;
        error = 0;
    } else {
        std::array<std::pair<uint32_t, uint32_t>, 4> masks{{{source.redMask, dest.redMask},
                                                            {source.greenMask, dest.greenMask},
                                                            {source.blueMask, dest.blueMask},
                                                            {source.alphaMask, dest.alphaMask}}};
        double lost = 0;
        // Only lost bits count, and a channel that gains bits does not make up for another. From
        // kFormatRgba32 to kFormatRgb565 the loss is 3 + 2 + 3 + 8 = 16, which makes the error 8.
        for (auto [s, d] : masks)
            lost += std::max(0, width(s) - width(d));
        error = lost / 2;
    }
    // For that pair this is 16 / 32 x (8 x 65536 + 256) = 262272. The 256 keeps conversions
    // without loss above 0, and among them the smaller destination is cheaper.
    double cost = static_cast<double>(dest.bits) / source.bits * (error * 65536 + 256);
    // Very large costs stop one short of kConversionRefused, so that a possible conversion is not
    // taken for a refused one.
    return cost >= static_cast<double>(kConversionRefused) ? kConversionRefused - 1 : static_cast<uint32_t>(cost);
}

namespace {

struct ConversionTables {
    std::vector<uint8_t> table;
    std::vector<uint32_t> cache;
};
ConversionTables conversionTables;

}  // namespace

void PixelConversionStart()
{
    // A second start without a stop between leaves the tables as they are.
    if (!conversionTables.table.empty())
        return;
    conversionTables.table.assign(kPixelConversionTableBytes, 0xFF);
    conversionTables.cache.assign(kPixelConversionCacheEntries, 0);
}

void PixelConversionStop()
{
    // Spans obtained from PixelConversionTable must not be used after this.
    conversionTables = {};
}

std::span<const uint8_t> PixelConversionTable()
{
    // Empty before the start and after the stop.
    return conversionTables.table;
}

size_t PixelConversionCacheSize()
{
    return conversionTables.cache.size();
}

}  // namespace render
