/*
 * Cuts glyphs out of a palettized atlas image and draws strings with them into an 8-bit texture
 * with smaller levels. A font is set up first, by FontInit directly or through FontByName, which
 * fills the atlas from a memory image and then calls it. The font keeps a pointer to the caller's
 * atlas, so the atlas must stay alive and in place while text is rendered. TextRender measures the
 * string, copies glyph columns as palette indices, then builds the levels and marks the texture
 * rebuilt.
 */
#include "render/textures/text_texture.h"

#include "core/image/memory_image.h"

#include <algorithm>

namespace render {
namespace {

constexpr size_t kSmallPaletteBytes = 128;
constexpr size_t kSmallPalette = 16;
constexpr size_t kLargePalette = 256;
constexpr char kLineFeed = '\n';
constexpr uint32_t kHalfScale = 2;

// Decides whether a pixel counts as ink when glyphs are cut. An index below 16 that the palette
// lacks counts as empty.
bool Opaque(const TextFont& font, uint8_t index)
{
    if (index >= kSmallPalette)
        return true;  // only the first 16 entries decide
    return index < font.palette.size() && font.palette[index][3] > kOpaqueAlpha;
}

// Reads without bounds checks, so the caller keeps top + height within the atlas.
bool ColumnHasInk(const TextFont& font, const IndexedImage& atlas, uint32_t column, uint32_t top, uint32_t height)
{
    for (uint32_t y = top; y < top + height; ++y)
        if (Opaque(font, atlas.pixels[size_t{y} * atlas.width + column]))
            return true;
    return false;
}

// Walks the atlas in strips of rowHeight, left to right, and makes one glyph of each unbroken run
// of inked columns. Glyphs must therefore be separated by an empty column: two that touch become
// one, and a gap inside a character splits it, shifting every later character in FontInit's map.
void ScanAtlas(TextFont& font, size_t wanted, uint32_t rowHeight, IndexedImage& atlas)
{
    uint32_t top = 0;
    uint32_t column = 0;
    // A zero rowHeight would never advance top. A partial strip at the bottom is ignored: with
    // height 40 and rowHeight 16, strips start at 0 and 16, and the last 8 rows are not scanned.
    while (font.glyphs.size() < wanted && rowHeight != 0 && top + rowHeight <= atlas.height) {
        while (column < atlas.width && !ColumnHasInk(font, atlas, column, top, rowHeight))
            ++column;
        if (column >= atlas.width) {
            column = 0;
            top += rowHeight;
            continue;
        }
        const uint32_t start = column;
        while (column < atlas.width && ColumnHasInk(font, atlas, column, top, rowHeight))
            ++column;
        TextGlyph glyph{column - start, rowHeight, start, top};
        // The glyph's top and bottom rows are overwritten in the atlas itself, after its columns
        // were measured, so the border cannot affect where this glyph ends.
        for (uint32_t x = start; x < column; ++x) {
            atlas.pixels[size_t{top} * atlas.width + x] = font.borderIndex;
            atlas.pixels[size_t{top + rowHeight - 1} * atlas.width + x] = font.borderIndex;
        }
        font.glyphs.push_back(glyph);
        if (column >= atlas.width) {
            column = 0;
            top += rowHeight;
        }
    }
}

const TextGlyph* GlyphOf(const TextFont& font, char c)
{
    // The cast keeps characters above 127 from becoming negative subscripts. kNoTextGlyph is never
    // a valid glyph number, because FontInit caps the glyph count at that value.
    const uint8_t index = font.characterMap[static_cast<uint8_t>(c)];
    return index < font.glyphs.size() ? &font.glyphs[index] : nullptr;
}

void Border(std::span<uint8_t> level, uint32_t width, uint32_t height, uint8_t border)
{
    if (width == 0 || height == 0)
        return;
    for (uint32_t x = 0; x < width; ++x) {
        level[x] = border;
        level[size_t{height - 1} * width + x] = border;
    }
    for (uint32_t y = 0; y < height; ++y) {
        level[size_t{y} * width] = border;
        level[size_t{y} * width + width - 1] = border;
    }
}

// Stores the levels one after another in texture.image: for 64x16, level 1 starts at byte 1024 and
// level 2 at 1280. Halving stops once a side reaches 1, so fewer than texture.levels may be built.
void BuildLevels(const TextFont& font, TextTexture& texture)
{
    std::vector<uint8_t> image(texture.image.begin(), texture.image.begin() + size_t{texture.width} * texture.height);
    uint32_t width = texture.width;
    uint32_t height = texture.height;
    Border(image, width, height, font.borderIndex);
    size_t previous = 0;
    for (uint32_t level = 1; level < texture.levels && width > 1 && height > 1; ++level) {
        const uint32_t smallerWidth = width / 2;
        const uint32_t smallerHeight = height / 2;
        const size_t start = image.size();
        image.resize(start + size_t{smallerWidth} * smallerHeight);
        for (uint32_t y = 0; y < smallerHeight; ++y)
            for (uint32_t x = 0; x < smallerWidth; ++x)
                image[start + size_t{y} * smallerWidth + x] = image[previous + size_t{2 * y} * width + 2 * x];
        // Sampling skips odd positions and can lose the right and bottom edges, so each level gets
        // its own border. The span is taken after the resize, which may move the buffer.
        Border(std::span(image).subspan(start), smallerWidth, smallerHeight, font.borderIndex);
        previous = start;
        width = smallerWidth;
        height = smallerHeight;
    }
    texture.image = std::move(image);
}

}  // namespace

void FontInit(TextFont& font, const TextFontDescription& description, std::span<const std::array<uint8_t, 4>> palette,
              IndexedImage& atlas)
{
    font = TextFont{};
    font.spaceWidth = description.spaceWidth;
    font.spacing = description.spacing;
    font.borderIndex = description.borderIndex;
    font.alignment = description.alignment;
    font.atlas = &atlas;
    // Entries are 4 bytes, so fewer than 32 colours give a 16-entry palette: 20 colours are cut to
    // 16, while 32 are padded to 256 with zero alpha.
    const size_t entries = palette.size_bytes() < kSmallPaletteBytes ? kSmallPalette : kLargePalette;
    font.palette.assign(entries, {0, 0, 0, 0});
    std::copy_n(palette.begin(), std::min(entries, palette.size()), font.palette.begin());
    font.characterMap.fill(kNoTextGlyph);
    const size_t wanted = std::min<size_t>(description.characters.size(), kNoTextGlyph);
    if (atlas.pixels.size() < size_t{atlas.width} * atlas.height)
        return;  // an atlas without its pixels has no glyphs
    ScanAtlas(font, wanted, description.rowHeight, atlas);
    // Pairs characters with glyphs by position. A repeated character keeps its last glyph, and
    // characters beyond the glyphs found stay unmapped.
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        font.characterMap[static_cast<uint8_t>(description.characters[i])] = static_cast<uint8_t>(i);
}

bool FontByName(TextFont& font, const TextFontDescription& description, const core::MemoryImage& image,
                std::string_view name, IndexedImage& atlas)
{
    constexpr uint16_t kIndexed8 = 9;
    constexpr uint32_t kEntryBytes = 4;
    const std::optional<uint32_t> index = image.FindTexture(name);
    const std::optional<core::MemImageTexture> texture = index ? image.Texture(*index) : std::nullopt;
    if (!texture || !texture->hasPalette || texture->levelCount == 0)
        return false;
    const std::optional<core::MemImageEntry> entry = image.Entry(texture->firstEntry);
    const std::optional<core::MemImagePalette> palette = image.Palette(texture->paletteIndex);
    const size_t area = entry ? size_t{entry->width} * entry->height : 0;
    // All checks come before the first write, so a failure leaves both font and atlas untouched.
    if (!entry || !palette || entry->pixelFormat != kIndexed8 || entry->codec != 0 || area == 0 ||
        entry->data.Size() != area || palette->data.Size() != palette->length || palette->length % kEntryBytes != 0)
        return false;
    std::vector<std::array<uint8_t, 4>> colours(palette->length / kEntryBytes);
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t argb = palette->data.U32(i * kEntryBytes);
        // Reorders to red, green, blue, alpha: 0x80102030 becomes {0x10, 0x20, 0x30, 0x80}.
        colours[i] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                      static_cast<uint8_t>(argb >> 24)};
    }
    const std::span<const std::byte> pixels = entry->data.Bytes();
    atlas.width = entry->width;
    atlas.height = entry->height;
    atlas.pixels.resize(area);
    std::ranges::transform(pixels, atlas.pixels.begin(), [](std::byte b) { return static_cast<uint8_t>(b); });
    FontInit(font, description, colours, atlas);
    return true;
}

// Gives the full-scale width of the whole string as a single line; a line feed gets no special
// treatment here.
uint32_t TextWidth(std::string_view text, const TextFont& font)
{
    uint32_t width = 0;
    for (const char c : text) {
        const TextGlyph* glyph = GlyphOf(font, c);
        width += glyph != nullptr ? std::max(glyph->width, font.spaceWidth) + font.spacing : font.spaceWidth;
    }
    return width;
}

uint32_t TextRender(const TextFont& font, TextTexture& texture, std::string_view text)
{
    const auto w = static_cast<int32_t>(texture.width);
    const auto h = static_cast<int32_t>(texture.height);
    texture.image.assign(size_t{texture.width} * texture.height, 0);
    const uint32_t measured = TextWidth(text, font);
    const auto textWidth = static_cast<int32_t>(measured);
    int32_t x = w / 2 - textWidth / 2;
    uint32_t scale = 1;
    int32_t space = static_cast<int32_t>(font.spaceWidth);
    // Text too wide to centre is drawn at half width, full height. With w 256 and a measured 300,
    // x is 128 - 150 = -22, so it restarts at 128 - 75 = 53.
    if (x <= 0) {
        space /= 2;
        scale = kHalfScale;
        x = textWidth / 4 < w / 2 ? w / 2 - textWidth / 4 : 1;
    }
    // Left alignment changes only the start; the scale chosen above stays.
    if (font.alignment == kTextAlignLeft)
        x = 1;
    int32_t y = 0;
    int32_t lastHeight = 0;
    for (const char c : text) {
        if (c == kLineFeed) {
            x = 1;
            // Moves down by the height of the last glyph drawn, so a line feed before any glyph
            // does not move down.
            y += lastHeight;
            continue;
        }
        const TextGlyph* glyph = GlyphOf(font, c);
        if (glyph == nullptr || font.atlas == nullptr) {
            x += space;
            continue;
        }
        const auto drawn = static_cast<int32_t>(glyph->width / scale);
        const auto height = static_cast<int32_t>(glyph->height);
        if (x + drawn > w || y + height > h)
            break;
        int32_t before = 0;
        int32_t after = 0;
        // Centres a narrow glyph in the space width: 5 columns in 8 get 1 before and 2 after.
        if (drawn < space) {
            before = (space - drawn) / 2;
            after = space - drawn - before;
        }
        x += before;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < drawn; ++column)
                texture.image[size_t(y + row) * texture.width + size_t(x + column)] =
                    font.atlas->pixels[size_t{glyph->row + row} * font.atlas->width + glyph->column + column * scale];
        x += drawn + after + static_cast<int32_t>(font.spacing);
        lastHeight = height;
    }
    BuildLevels(font, texture);
    texture.rebuilt = true;
    return measured;
}

// Keeps the dimensions and level count, so TextRender can fill the texture again.
void TextTextureRelease(TextTexture& texture)
{
    texture.image.clear();
    texture.rebuilt = false;
}

}  // namespace render
