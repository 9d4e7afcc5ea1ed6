/*
 * Turns packed font bytes into drawable text, with one library object holding the decoded fonts,
 * the three palettes and the current text style. DecodeFont checks and unpacks a file, Insert
 * files the result under an id, and LLFontCreate hands out an instance that borrows that data.
 * LLFontPrepareTextures must then run once before LLFontDraw can show anything. Layout, measuring
 * and wrapping walk the text with the same Cursor and Place helpers, so they agree on fallback
 * glyphs and kerning. LLFontDraw lays the text out, then sends the quads through DrawRun once or
 * twice, depending on the font's outline flag and the shadow style bit.
 */
#include "render/screen/bitmap_font.h"

#include "core/byte_view.h"
#include "core/math/matrix_stack.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"
#include "render/screen/primitive_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace render {
namespace {

namespace gfx = platform::gfx;
using core::ErrorCode;

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kSpace = 32;
// One entry for each value a 4-bit pixel can take, so a decoded pixel indexes a palette without a
// range check.
constexpr uint32_t kPaletteEntries = 16;
constexpr uint8_t kFull = 255;

// A font and the resource item it came from. While file is set, the entry holds that item, which
// goes back through ResReleaseItem when the font is replaced, unloaded or shut down.
struct LoadedFont {
    core::ResFileT* file = nullptr;  // null for a font the caller handed over
    uint32_t item = 0;
    std::unique_ptr<FontData> data;
};

// State shared by all fonts and instances. Instances point into it, both at the FontData inside
// fonts and at the three palettes, and the style applies to whatever is drawn next, not to one
// font.
struct FontLibrary {
    std::mutex lock;
    bool started = false;
    uint32_t capacity = 0;
    std::map<uint32_t, LoadedFont> fonts;
    uint8_t loadAttempts = 0;
    FontPalette main, outline, inner;
    bool palettes = false;
    TextStyle style;
};

// Built on first use, so calls made before LLFontInit find a valid object with started false.
FontLibrary& Library()
{
    static FontLibrary library;
    return library;
}

// Lets an exit set the last-error code and return it in one expression.
ErrorCode Report(ErrorCode code)
{
    return core::SetLastErrorCode(code);
}

// Gives 1 for 0, keeps exact powers and rounds the rest up: 128 stays 128, 200 becomes 256.
// Callers pass 16-bit image sizes, so the result is at most 65536 and the shift cannot overflow.
uint32_t PowerOfTwoAtLeast(uint32_t value)
{
    uint32_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// Reads one 12-byte record, of which the last byte is not used. Positions, advance and offsets are
// stored as unsigned bytes and words and become signed here, so a stored advance of 255 means -1.
std::optional<FontGlyph> ReadGlyph(const core::ByteView& record)
{
    FontGlyph glyph{record.U16(0),
                    record.U8(2),
                    record.U8(3),
                    static_cast<int16_t>(record.U16(4)),
                    static_cast<int16_t>(record.U16(6)),
                    static_cast<int8_t>(record.U8(8)),
                    static_cast<int8_t>(record.U8(9)),
                    static_cast<int8_t>(record.U8(10))};
    // A single test after the reads covers them all, since the view remembers a read that fell
    // outside it.
    if (record.Failed())
        return std::nullopt;
    return glyph;
}

bool DecodeImage(const core::ByteView& file, uint32_t offset, FontData& font)
{
    const core::ByteView header = file.Sub(offset, kFontImageHeaderBytes);
    font.imageWidth = header.U16(kFontImageWidthOffset);
    font.imageHeight = header.U16(kFontImageHeightOffset);
    font.depthCode = header.U8(kFontImageDepthOffset);
    // Widened before multiplying: two 16-bit sizes would otherwise be multiplied as int, which
    // 65535 by 65535 overflows.
    const uint64_t pixels = uint64_t{font.imageWidth} * font.imageHeight;
    // Rounded up so that an odd last pixel still has its byte: 5 pixels need 3 bytes.
    const uint64_t bytes = (pixels + 1) / 2;
    if (header.Failed() || !file.Holds(uint64_t{offset} + kFontImageHeaderBytes, bytes))
        return false;
    // Sized only after the file is known to hold the packed bytes, so a false size in the header
    // cannot cause a large allocation. Rows are packed without padding: in an image 3 pixels wide,
    // the second row starts at pixel 3, the high half of byte 1.
    font.pixels.resize(pixels);
    const std::byte* packed = file.Address() + offset + kFontImageHeaderBytes;
    // Two pixels a byte, the left one in the low half.
    for (uint64_t i = 0; i < pixels; ++i)
        font.pixels[i] = static_cast<uint8_t>((static_cast<uint8_t>(packed[i / 2]) >> (4 * (i % 2))) & 0xF);
    return true;
}

// The table is a 32-bit count followed by 8-byte pairs, of which the first 5 bytes are read. The
// whole table is checked against the file before the loop, which bounds both the reads and the
// growth of the vector. A count of 0 is accepted.
bool DecodeKerning(const core::ByteView& file, uint32_t offset, FontData& font)
{
    const auto count = static_cast<int32_t>(file.U32(offset));
    if (file.Failed() || count < 0 || !file.Holds(uint64_t{offset} + 4, uint64_t(count) * kFontKerningPairBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t at = uint64_t{offset} + 4 + uint64_t(i) * kFontKerningPairBytes;
        font.kerning.push_back({file.U16(at), file.U16(at + 2), static_cast<int8_t>(file.U8(at + 4))});
    }
    font.hasKerning = true;
    return true;
}

// The colour is full white in each entry and only alpha follows the ramp, so the texture carries
// coverage and the vertex colour gives the text its tint.
FontPalette Ramp(const char* name, uint8_t (*alpha)(uint32_t index))
{
    FontPalette palette;
    palette.name = name;
    for (uint32_t i = 0; i < kPaletteEntries; ++i)
        palette.entries[i] = {kFull, kFull, kFull, alpha(i)};
    return palette;
}

// Climbs over indices 0 to 7 and stays full from 8 on: 3 gives 3 * 255 / 7 = 109, and 7 to 15 give
// 255. The outline is therefore solid beneath the pixels that InlineRamp shows.
uint8_t OutlineRamp(uint32_t i)
{
    constexpr uint32_t kOutlineSteps = 7;
    return i < 8 ? static_cast<uint8_t>(i * kFull / kOutlineSteps) : kFull;
}

// The upper half of the range: 0 to 8 give 0, 12 gives 4 * 255 / 7 = 145 and 15 gives 255. Drawn
// over the outline run, it fades the inner colour in where the outline is already solid.
uint8_t InlineRamp(uint32_t i)
{
    constexpr uint32_t kInlineSteps = 7;
    return i < 8 ? 0 : static_cast<uint8_t>((i - 8) * kFull / kInlineSteps);
}

// Linear over the whole range, 17 a step: 0 gives 0, 8 gives 136, 15 gives 255.
uint8_t MainRamp(uint32_t i)
{
    return static_cast<uint8_t>(i * kFull / (kPaletteEntries - 1));
}

// Builds a one-level texture with the image in its top left corner. The size is rounded as in
// LLFontCreate; the two must stay the same or the texture coordinates will miss the glyphs. The
// caller owns the result; on failure the surface and texture are released here and null is
// returned.
gfx::Texture* TextureThrough(const FontData& font, const FontPalette& palette)
{
    const uint32_t width = PowerOfTwoAtLeast(font.imageWidth);
    const uint32_t height = PowerOfTwoAtLeast(font.imageHeight);
    gfx::Texture* texture = CreateTextureCounted(width, height, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    gfx::Surface* surface = texture->SurfaceLevel(0);
    gfx::LockedRect locked;
    if (surface == nullptr || surface->Lock(locked, nullptr, 0) != gfx::Result::Ok) {
        if (surface != nullptr)
            surface->Release();
        (void)ReleaseTextureCounted(texture);
        return nullptr;
    }
    for (uint32_t y = 0; y < height; ++y) {
        // The pitch is in bytes and may exceed width * 4, so each row address is computed from it
        // and not from the previous row.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t{y} * locked.pitch);
        for (uint32_t x = 0; x < width; ++x) {
            // Texels beyond the image, present when its size is not a power of two, stay fully
            // transparent.
            uint32_t argb = 0;
            if (x < font.imageWidth && y < font.imageHeight) {
                const auto& entry = palette.entries[font.pixels[size_t{y} * font.imageWidth + x]];
                argb = uint32_t{entry[3]} << 24 | uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2];
            }
            row[x] = argb;
        }
    }
    (void)surface->Unlock();
    surface->Release();
    return texture;
}

// The pen position on the current line and the character before it. A previous of 0 means the
// start of a line, where no kerning applies; resetting the whole cursor at a line break keeps
// pairs from forming across lines.
struct Cursor {
    int32_t x = 0;
    uint16_t previous = 0;
};

// The glyph a character draws with, after the fallback; the kerning before it is added to the cursor.
const FontGlyph* Place(FontData& font, Cursor& cursor, uint16_t code, uint32_t flags)
{
    // A carriage return without a glyph of its own gets no fallback, so it draws nothing and takes
    // no width. Other unknown characters show the fallback glyph if the font has one. Kerning is
    // looked up by the character codes in the text, not by the fallback's code, and the advance is
    // left to the caller.
    const FontGlyph* glyph = FontFindGlyph(font, code);
    if (glyph == nullptr && code != kCarriageReturn)
        glyph = FontFindGlyph(font, kFallbackGlyph);
    if (glyph != nullptr && !(flags & kLayoutNoKerning) && cursor.previous != 0)
        cursor.x += FontKerning(font, cursor.previous, code);
    cursor.previous = code;
    return glyph;
}

// Alpha goes in the top byte, then red, green and blue. Components are clamped to 0..1 first, as
// an out-of-range value would spill into its neighbour, and then truncated: 0.5 becomes 127.
uint32_t PackColour(const Colour4& c)
{
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void State(gfx::RenderState state, uint32_t value)
{
    SetRenderStateCached(static_cast<uint32_t>(state), value);
}

// A plain copy of the elements, which relies on both matrix types having the same element type and
// order.
gfx::Matrix4 ToDevice(const core::Mat4& m)
{
    gfx::Matrix4 out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

// Draws one pass of laid-out quads in one colour. A transparent colour or a texture that was not
// prepared skips the pass silently, before any device state is touched.
void DrawRun(const FontInstance& instance, const FontTexture& texture, const Colour4& colour,
             const std::vector<GlyphQuad>& quads, const core::Mat4& transform)
{
    if (colour.a <= 0 || texture.texture == nullptr)
        return;
    const TextStyle& style = Library().style;
    SetTextureCached(0, texture.texture);
    const gfx::Matrix4 world = ToDevice(transform);
    VSSetWorldMatrix(&world);
    State(gfx::RenderState::AlphaBlendEnable, 1);
    State(gfx::RenderState::SrcBlend, static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    State(gfx::RenderState::DestBlend, static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    // Text does not write depth, so a second run at the same place is not rejected by the first,
    // even with the depth test on.
    State(gfx::RenderState::ZWriteEnable, 0);
    const bool depth = (style.bits & kStyleDepthTest) != 0;
    State(gfx::RenderState::ZEnable, depth ? 1 : 0);
    if (depth)
        State(gfx::RenderState::ZFunc, static_cast<uint32_t>(gfx::Compare::GreaterEqual));
    const uint32_t argb = PackColour(colour);
    PrimBatchBegin(gfx::Primitive::TriangleList, BatchModulate::On, BatchTexture::On);
    for (const GlyphQuad& q : quads) {
        // Glyph positions are in image pixels, and the inverses are of the rounded texture size.
        // For an image 200 wide the texture is 256 wide, so a glyph at u 64 of width 16 spans 0.25
        // to 0.3125.
        const float u0 = q.u * instance.inverseWidth;
        const float u1 = (q.u + q.width) * instance.inverseWidth;
        const float v0 = q.v * instance.inverseHeight;
        const float v1 = (q.v + q.height) * instance.inverseHeight;
        PrimRectTextured(static_cast<float>(q.x), static_cast<float>(q.x + q.width), static_cast<float>(q.y),
                         static_cast<float>(q.y + q.height), u0, u1, v0, v1, argb);
    }
    PrimBatchEnd();
    // From here on the state is put back to fixed values, not to what it was before the run. Code
    // that draws after text can count on these values only.
    VSSetWorldMatrix(nullptr);
    State(gfx::RenderState::ZEnable, 1);
    State(gfx::RenderState::ZFunc, static_cast<uint32_t>(gfx::Compare::Less));
    State(gfx::RenderState::AlphaBlendEnable, 0);
    State(gfx::RenderState::ZWriteEnable, 1);
}

// The offset goes into elements 12 to 14, where this renderer's matrices keep their translation.
core::Mat4 Translated(const core::Mat4& base, float x, float y, float z)
{
    core::Mat4 move = core::Mat4Identity();
    move[3][0] = x;
    move[3][1] = y;
    move[3][2] = z;
    return core::Mat4Mul(base, move);
}

}  // namespace

std::unique_ptr<FontData> DecodeFont(std::span<const std::byte> bytes)
{
    // The size test comes first because the header fields end exactly at byte 32; after it, none
    // of the header reads can fall outside the file.
    const core::ByteView file = core::ByteView::ReadOnly(bytes);
    if (file.Size() < kFontHeaderBytes)
        return nullptr;
    auto font = std::make_unique<FontData>();
    const uint16_t count = file.U16(kFontGlyphCountOffset);
    font->flags = file.U8(kFontFlagsOffset);
    font->metricB = file.U8(kFontMetricBOffset);
    font->lineHeight = file.U8(kFontLineHeightOffset);
    // Offsets are read as signed so that values of 2^31 and above show up as negative and are
    // refused. The glyph table size is computed in 64 bits, so it cannot wrap before the check.
    const auto glyphs = static_cast<int32_t>(file.U32(kFontGlyphTableOffset));
    const auto kerning = static_cast<int32_t>(file.U32(kFontKerningOffset));
    const auto image = static_cast<int32_t>(file.U32(kFontImageOffset));
    if (glyphs < 0 || kerning < 0 || image < 0 || !file.Holds(uint32_t(glyphs), uint64_t{count} * kFontGlyphBytes))
        return nullptr;
    // The image has to be decoded before the glyph loop, which tests glyph rectangles against the
    // image size.
    if (!DecodeImage(file, static_cast<uint32_t>(image), *font))
        return nullptr;
    // An offset of 0 means the font has no kerning table.
    if (kerning != 0 && !DecodeKerning(file, static_cast<uint32_t>(kerning), *font))
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const auto glyph = ReadGlyph(file.Sub(uint64_t(glyphs) + uint64_t{i} * kFontGlyphBytes, kFontGlyphBytes));
        // Keeps the glyph's rectangle inside the image, so its texture coordinates never reach the
        // padding or leave the texture. Offsets and advance are free to be negative.
        if (!glyph || glyph->u < 0 || glyph->v < 0 || glyph->u + glyph->width > font->imageWidth ||
            glyph->v + glyph->height > font->imageHeight)
            return nullptr;
        // Strictly ascending: a repeated code is refused as well.
        if (!font->glyphs.empty() && font->glyphs.back().code >= glyph->code)
            return nullptr;  // the search needs them in order
        font->glyphs.push_back(*glyph);
    }
    return font;
}

FontPalette MainClut()
{
    return Ramp("Main CLUT", MainRamp);
}

FontPalette OutlineClut()
{
    return Ramp("Outline CLUT", OutlineRamp);
}

FontPalette InlineClut()
{
    return Ramp("Inline CLUT", InlineRamp);
}

// Releases textures only and does not touch the borrowed font data, so an instance may be
// destroyed after its font was unloaded.
FontInstance::~FontInstance()
{
    LLFontReleaseTextures(*this);
}

// Starts with an empty library, the default style and freshly built palettes. A second call
// without a shutdown between fails and leaves the loaded fonts alone.
ErrorCode LLFontInit(const FontConfig& config)
{
    FontLibrary& l = Library();
    std::lock_guard guard(l.lock);
    if (l.started)
        return Report(ErrorCode::FontAlreadyStarted);
    l.capacity = config.capacity;
    l.fonts.clear();
    l.loadAttempts = 0;
    l.style = TextStyle{};
    l.main = MainClut();
    l.outline = OutlineClut();
    l.inner = InlineClut();
    l.started = true;
    return Report(ErrorCode::Ok);
}

// Gives the resource items back before dropping the entries that name them. Clearing the map frees
// the FontData that instances point to, so no instance may lay out or draw text afterwards.
ErrorCode FontShutdown()
{
    FontLibrary& l = Library();
    std::lock_guard guard(l.lock);
    if (!l.started)
        return Report(ErrorCode::FontNotStarted);
    for (auto& [id, font] : l.fonts)
        if (font.file != nullptr)
            (void)core::ResReleaseItem(font.file, font.item);
    l.fonts.clear();
    l.palettes = false;
    l.started = false;
    l.style = TextStyle{};
    return Report(ErrorCode::Ok);
}

bool FontLibraryStarted()
{
    return Library().started;
}

namespace {

// Shared by both load paths. Decoding comes before any change to the map, so a damaged file leaves
// a font already loaded under that id in place. On success the entry takes over the caller's hold
// on the item; on failure the caller keeps it.
ErrorCode Insert(uint32_t id, core::ResFileT* file, std::span<const std::byte> bytes)
{
    FontLibrary& l = Library();
    std::unique_ptr<FontData> data = DecodeFont(bytes);
    if (!data)
        return Report(ErrorCode::FontDamaged);
    // Replacing a loaded id adds no entry, so it is allowed even when the library is full.
    if (l.fonts.size() >= l.capacity && !l.fonts.contains(id))
        return Report(ErrorCode::PoolEmpty);
    if (l.fonts.empty())
        l.palettes = true;  // the palettes come with the first font and go with the last
    LoadedFont& entry = l.fonts[id];
    if (entry.file != nullptr)
        (void)core::ResReleaseItem(entry.file, entry.item);
    // The assignment frees the replaced font's data. Instances created from it must be created
    // again.
    entry = {file, id, std::move(data)};
    return Report(ErrorCode::Ok);
}

}  // namespace

ErrorCode FontLoad(core::ResFileT* file, uint32_t item)
{
    FontLibrary& l = Library();
    if (!l.started)
        return Report(ErrorCode::FontNotStarted);
    ++l.loadAttempts;
    std::byte* data = core::ResGetItem(file, item, core::MemHeapId::Main);
    if (data == nullptr)
        return core::GetLastErrorCode();
    // The item stays held while the font is loaded; it is released here only when Insert refused
    // it.
    const ErrorCode result = Insert(item, file, {data, core::ResGetItemSize(file, item)});
    if (result != ErrorCode::Ok)
        (void)core::ResReleaseItem(file, item);
    // Set again so that the thread's last code is the font result and not one left by the release.
    return Report(result);
}

ErrorCode FontLoadMemory(uint32_t id, std::span<const std::byte> bytes)
{
    if (!Library().started)
        return Report(ErrorCode::FontNotStarted);
    ++Library().loadAttempts;
    return Insert(id, nullptr, bytes);
}

// Frees the decoded data as well as the resource item, so instances of this font must not be used
// for text after it.
ErrorCode LLFontUnload(uint32_t id)
{
    FontLibrary& l = Library();
    if (!l.started)
        return Report(ErrorCode::FontNotStarted);
    auto found = l.fonts.find(id);
    if (found == l.fonts.end())
        return Report(ErrorCode::FontNotFound);
    if (found->second.file != nullptr)
        (void)core::ResReleaseItem(found->second.file, found->second.item);
    l.fonts.erase(found);
    if (l.fonts.empty())
        l.palettes = false;
    return Report(ErrorCode::Ok);
}

// Also false while the library is not started, since the map is empty then.
bool LLFontIsLoaded(uint32_t id)
{
    return Library().fonts.contains(id);
}

// Gives an instance without textures: it can measure and lay out at once, but drawing shows
// nothing until LLFontPrepareTextures succeeds. The font pointer is borrowed and lasts until the
// font is unloaded or replaced.
std::unique_ptr<FontInstance> LLFontCreate(uint32_t id)
{
    FontLibrary& l = Library();
    if (!l.started) {
        Report(ErrorCode::FontNotStarted);
        return nullptr;
    }
    auto found = l.fonts.find(id);
    if (found == l.fonts.end()) {
        Report(ErrorCode::FontNotFound);
        return nullptr;
    }
    auto instance = std::make_unique<FontInstance>();
    instance->id = id;
    instance->font = found->second.data.get();
    instance->inverseWidth = 1.0f / static_cast<float>(PowerOfTwoAtLeast(instance->font->imageWidth));
    instance->inverseHeight = 1.0f / static_cast<float>(PowerOfTwoAtLeast(instance->font->imageHeight));
    Report(ErrorCode::Ok);
    return instance;
}

// All or nothing: textures from an earlier call are released first, so calling again does not leak
// them, and one failure releases those already made.
bool LLFontPrepareTextures(FontInstance& instance)
{
    FontLibrary& l = Library();
    LLFontReleaseTextures(instance);
    if (instance.font == nullptr)
        return false;
    const std::pair<FontTexture*, const FontPalette*> rows[] = {
        {&instance.main, &l.main}, {&instance.outline, &l.outline}, {&instance.inner, &l.inner}};
    for (const auto& [row, palette] : rows) {
        row->texture = TextureThrough(*instance.font, *palette);
        row->palette = palette;
        if (row->texture == nullptr) {
            LLFontReleaseTextures(instance);
            return false;
        }
    }
    return true;
}

// Clears each row after releasing it, so a second call, such as the destructor's, finds nothing
// left to release.
void LLFontReleaseTextures(FontInstance& instance)
{
    for (FontTexture* row : {&instance.main, &instance.outline, &instance.inner}) {
        if (row->texture != nullptr)
            (void)ReleaseTextureCounted(row->texture);
        *row = {};
    }
}

const FontGlyph* FontFindGlyph(const FontData& font, uint16_t code)
{
    // With codes running on from 32 without gaps, code 65 sits in slot 33 and is found at once.
    // After a gap the slot holds some other code, and the binary search takes over. For codes
    // below 32 the subtraction wraps, but the first test in the condition rejects them.
    const size_t direct = static_cast<size_t>(code) - kFontFirstCode;
    if (code >= kFontFirstCode && direct < font.glyphs.size() && font.glyphs[direct].code == code)
        return &font.glyphs[direct];
    const auto found = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                        [](const FontGlyph& glyph, uint16_t c) { return glyph.code < c; });
    return found != font.glyphs.end() && found->code == code ? &*found : nullptr;
}

// The first lookup shrinks the table in the shared FontData, so it affects all instances of the
// font and happens once. The search is linear and the first matching pair wins.
int32_t FontKerning(FontData& font, uint16_t first, uint16_t second)
{
    if (!font.hasKerning)
        return 0;
    if (!font.kerningCompacted) {
        std::erase_if(font.kerning, [](const KerningPair& pair) { return pair.adjustment == 0; });
        font.kerningCompacted = true;
    }
    for (const KerningPair& pair : font.kerning)
        if (pair.first == first && pair.second == second)
            return pair.adjustment;
    return 0;
}

void FontResetStyle()
{
    Library().style = TextStyle{};
}

ErrorCode FontSetColours(uint32_t selector, float r, float g, float b, float a)
{
    if (selector > 1)
        return Report(ErrorCode::FontBadColour);
    (selector == 0 ? Library().style.main : Library().style.second) = {r, g, b, a};
    return Report(ErrorCode::Ok);
}

void FontStyleSet(uint32_t bits)
{
    Library().style.bits |= bits;
}

void FontStyleClear(uint32_t bits)
{
    Library().style.bits &= ~bits;
}

void FontSetShadowOffset(float x, float y, float z)
{
    Library().style.shadow[0] = x;
    Library().style.shadow[1] = y;
    Library().style.shadow[2] = z;
}

// A reference to the live style, so later setter calls show through it; copy it to keep a
// snapshot.
const TextStyle& FontStyle()
{
    return Library().style;
}

// The quads are emptied first, also when nothing is laid out. Text longer than kFontTextLimit
// gives 0 quads with the last error at Ok.
uint32_t LLFontLayout(FontInstance& instance, std::string_view text, uint32_t flags, int32_t maxWidth,
                      std::vector<GlyphQuad>& quads)
{
    quads.clear();
    if (!Library().started) {
        Report(ErrorCode::FontNotStarted);
        return 0;
    }
    Report(ErrorCode::Ok);
    if (instance.font == nullptr || text.size() > kFontTextLimit)
        return 0;
    FontData& font = *instance.font;
    Cursor cursor;
    int32_t line = 0;
    size_t lineStart = 0;
    auto align = [&] {
        const int32_t shift = (flags & kLayoutCentre) ? cursor.x / 2 : ((flags & kLayoutRight) ? cursor.x : 0);
        for (size_t q = lineStart; q < quads.size(); ++q)
            quads[q].x -= shift;
        lineStart = quads.size();
    };
    auto newLine = [&] {
        align();
        cursor = Cursor{};
        ++line;
    };
    for (const char c : text) {
        // Through uint8_t first, as a plain char may be signed: byte 181 would otherwise turn into
        // 65461 and miss its glyph.
        const auto code = static_cast<uint16_t>(static_cast<uint8_t>(c));
        if (code == kLineFeed) {
            newLine();
            continue;
        }
        // Tested before a character is placed, so the one that crosses the width stays on its
        // line. With a limit of 20 and advances of 8, the third glyph ends at 24 and the fourth
        // starts the next line.
        if (maxWidth > 0 && cursor.x > maxWidth)
            newLine();
        const FontGlyph* glyph = Place(font, cursor, code, flags);
        if (glyph == nullptr)
            continue;
        quads.push_back({cursor.x + glyph->xOffset, line * font.lineHeight + glyph->yOffset, glyph->width,
                         glyph->height, glyph->u, glyph->v});
        cursor.x += glyph->advance;
    }
    align();
    return static_cast<uint32_t>(quads.size());
}

// The widest line, broken at line feeds only, with no width or length limit. Trailing spaces
// count. To measure wrapped text, run LLFontWrap on it first.
int32_t LLFontMeasure(FontInstance& instance, std::string_view text, uint32_t flags)
{
    if (!Library().started) {
        Report(ErrorCode::FontNotStarted);
        return 0;
    }
    Report(ErrorCode::Ok);
    if (instance.font == nullptr)
        return 0;
    FontData& font = *instance.font;
    Cursor cursor;
    int32_t widest = 0;
    for (const char c : text) {
        const auto code = static_cast<uint16_t>(static_cast<uint8_t>(c));
        if (code == kLineFeed) {
            widest = std::max(widest, cursor.x);
            cursor = Cursor{};
            continue;
        }
        if (const FontGlyph* glyph = Place(font, cursor, code, flags))
            cursor.x += glyph->advance;
    }
    return std::max(widest, cursor.x);
}

// The advance alone, without kerning, using the same fallback rule as Place.
int32_t LLFontAdvance(FontInstance& instance, uint16_t character)
{
    if (instance.font == nullptr)
        return 0;
    const FontGlyph* glyph = FontFindGlyph(*instance.font, character);
    if (glyph == nullptr && character != kCarriageReturn)
        glyph = FontFindGlyph(*instance.font, kFallbackGlyph);
    return glyph != nullptr ? glyph->advance : 0;
}

int32_t LLFontLineHeight(const FontInstance& instance)
{
    return instance.font != nullptr ? instance.font->lineHeight : 0;
}

int32_t LLFontMetricB(const FontInstance& instance)
{
    return instance.font != nullptr ? instance.font->metricB : 0;
}

// Edits the text so that line feeds mark the breaks. It keeps the last space on the line and the
// pen position just after it; when the width is crossed, that space becomes the break and the part
// already placed after it moves to the new line. A trailing line feed counts as one more line, and
// empty text has 0 lines.
WrapResult LLFontWrap(FontInstance& instance, std::string& text, uint32_t flags, int32_t maxWidth)
{
    WrapResult result;
    if (instance.font == nullptr)
        return result;
    FontData& font = *instance.font;
    Cursor cursor;
    size_t lastSpace = std::string::npos;
    int32_t afterSpace = 0;
    result.lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<uint16_t>(static_cast<uint8_t>(text[i]));
        if (code == kLineFeed) {
            result.widest = std::max(result.widest, cursor.x);
            cursor = Cursor{};
            lastSpace = std::string::npos;
            ++result.lines;
            continue;
        }
        if (maxWidth > 0 && cursor.x > maxWidth) {
            if (lastSpace != std::string::npos) {
                text[lastSpace] = static_cast<char>(kLineFeed);
                // The line ends before the space, so its advance is taken off. With a limit of 20
                // and advances of 8, "a bc" crosses at c with the pen at 24 and afterSpace 16: the
                // first line is 8 wide, and b keeps its 8 on the second.
                result.widest = std::max(result.widest, afterSpace - LLFontAdvance(instance, kSpace));
                cursor.x -= afterSpace;
            } else {
                // No space on the line: it ends before this character.
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char>(kLineFeed));
                result.widest = std::max(result.widest, cursor.x);
                cursor = Cursor{};
                ++result.lines;
                lastSpace = std::string::npos;
                // The inserted line feed now sits at i, so the loop's increment lands on the same
                // character again, which is then placed on the new line. The line was counted
                // here, as the feed itself is not visited.
                continue;
            }
            ++result.lines;
            lastSpace = std::string::npos;
        }
        if (code == kSpace) {
            lastSpace = i;
            afterSpace = 0;
        }
        if (const FontGlyph* glyph = Place(font, cursor, code, flags))
            cursor.x += glyph->advance;
        if (code == kSpace)
            afterSpace = cursor.x;
    }
    result.widest = std::max(result.widest, cursor.x);
    result.height = static_cast<int32_t>(result.lines) * font.lineHeight;
    return result;
}

// Draws relative to the top of the matrix stack, or to the identity when there is none. Without
// quads it returns Ok and draws nothing; with them, Layout has already shown that instance.font is
// set.
ErrorCode LLFontDraw(FontInstance& instance, std::string_view text, uint32_t flags, int32_t maxWidth, float x, float y,
                     float z)
{
    FontLibrary& l = Library();
    if (!l.started)
        return Report(ErrorCode::FontNotStarted);
    std::vector<GlyphQuad> quads;
    if (LLFontLayout(instance, text, flags, maxWidth, quads) == 0)
        return Report(ErrorCode::Ok);
    const core::Mat4* top = core::MatStackTop();
    const core::Mat4 base = Translated(top != nullptr ? *top : core::Mat4Identity(), x, y, z);
    // Later runs blend over earlier ones, so the order matters: outline in the second colour, then
    // the inner part in the main colour. Plain fonts draw the shadow first and the text over it.
    // Outline fonts ignore the drop shadow bit.
    if (instance.font->flags & kFontOutline) {
        FontStyleSet(kStyleOutlineDraw);
        DrawRun(instance, instance.outline, l.style.second, quads, base);
        DrawRun(instance, instance.inner, l.style.main, quads, base);
        FontStyleClear(kStyleOutlineDraw);
    } else {
        if (l.style.bits & kStyleDropShadow)
            DrawRun(instance, instance.main, l.style.second, quads,
                    Translated(base, l.style.shadow[0], l.style.shadow[1], l.style.shadow[2]));
        DrawRun(instance, instance.main, l.style.main, quads, base);
    }
    return Report(ErrorCode::Ok);
}

}  // namespace render
