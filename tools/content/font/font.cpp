/*
 * Turns TOML recipes into packed 4-bit bitmap fonts with FreeType. CompileFonts reads and checks
 * each recipe, hands it to CompileFont and gathers the results behind a directory item.
 * CompileFont rasterises the whole character list, lets Pack give each glyph its place in the
 * atlas and collects the kerning; only then can it size the buffer and write header, glyph table,
 * kerning and image at computed offsets. Coverage becomes 4-bit indices in Rasterise, so later
 * steps deal in values from 0 to 15. Faults are thrown as Error with the recipe's path, before
 * fonts.dat is written.
 */
#include "content/font/font.h"

#include "content/pack/pack.h"
#include "render/screen/bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kAtlasWidth = 512;
constexpr uint32_t kGlyphGap = 1;
constexpr int kCoverageLevels = 15;
constexpr int kRampLevels = 7;
// With an outline the sixteen indices are split: 0 to 7 for the edge, 8 to 15 for the body. This
// base must stay one above kRampLevels or the two ramps overlap.
constexpr uint8_t kBodyBase = 8;
constexpr uint8_t kDepthCode4Bit = 1;
constexpr char kMagic[] = "SFNT";
constexpr int kSubpixels = 64;  // outline units are 26.6 fixed point

struct Raster {
    uint16_t code = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;
    // Counted upwards from the baseline to the top row, as FreeType gives it; CompileFont turns it
    // into a distance down from the line's top.
    int32_t top = 0;
    int32_t advance = 0;
    // Holds raw coverage only inside Rasterise, which overwrites it with indices from 0 to 15; the
    // nibble packing relies on that range.
    std::vector<uint8_t> coverage;  // 0..255, rows from the top
    // Place in the atlas, zero until Pack sets it.
    uint32_t u = 0;
    uint32_t v = 0;
};

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// Adds half a pixel and shifts, so halves go up: 95 units give 1 pixel, 96 give 2, and -32 gives
// 0.
int Rounded(FT_Pos value)
{
    return static_cast<int>((value + kSubpixels / 2) >> 6);
}

// Grows a glyph by a pixel on every side and gives each pixel the strongest coverage around it.
std::vector<uint8_t> Dilate(const Raster& glyph, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t best = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Output pixel (x, y) lies over glyph pixel (x - 1, y - 1), because the grown
                    // image starts one pixel further left and up. Neighbours outside the glyph are
                    // skipped and so count as zero.
                    const int sx = static_cast<int>(x) - 1 + dx;
                    const int sy = static_cast<int>(y) - 1 + dy;
                    if (sx >= 0 && sy >= 0 && sx < static_cast<int>(glyph.width) && sy < static_cast<int>(glyph.height))
                        best = std::max(best, glyph.coverage[size_t(sy) * glyph.width + size_t(sx)]);
                }
            out[size_t{y} * width + x] = best;
        }
    return out;
}

// Scales coverage to an index, rounding to the nearest step. Without an outline, 128 gives (1920 +
// 127) / 255 = 8. With one, any non-zero body wins over the edge: body 1 gives 8 and body 255
// gives 15, while body 0 with edge 255 gives 7.
uint8_t Index(uint8_t body, uint8_t edge, bool outline)
{
    if (!outline)
        return static_cast<uint8_t>((body * kCoverageLevels + 127) / 255);
    if (body != 0)
        return static_cast<uint8_t>(kBodyBase + (body * kRampLevels + 127) / 255);
    return static_cast<uint8_t>((edge * kRampLevels + 127) / 255);
}

Raster Rasterise(FT_Face face, uint16_t code, const FontRecipe& recipe, const fs::path& where)
{
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        throw Error(where, "the face cannot draw character " + std::to_string(code));
    // The slot belongs to the face and is overwritten by the next load, so the bitmap is copied
    // out here.
    const FT_GlyphSlot slot = face->glyph;
    Raster glyph;
    glyph.code = code;
    glyph.width = slot->bitmap.width;
    glyph.height = slot->bitmap.rows;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = Rounded(slot->advance.x);
    glyph.coverage.resize(size_t{glyph.width} * glyph.height);
    // Copied row by row because FreeType's rows are pitch bytes apart, which may be more than the
    // width.
    for (uint32_t y = 0; y < glyph.height; ++y)
        std::memcpy(glyph.coverage.data() + size_t{y} * glyph.width, slot->bitmap.buffer + y * slot->bitmap.pitch,
                    glyph.width);
    if (recipe.outline) {
        // The copy keeps the code and the advance, so an outline widens the picture without
        // spreading the text. Left falls by one and top rises by one to keep the body where it
        // was.
        Raster grown = glyph;
        grown.width = glyph.width + 2;
        grown.height = glyph.height + 2;
        grown.left = glyph.left - 1;
        grown.top = glyph.top + 1;
        const std::vector<uint8_t> edge = Dilate(glyph, grown.width, grown.height);
        grown.coverage.assign(edge.size(), 0);
        for (uint32_t y = 0; y < grown.height; ++y)
            for (uint32_t x = 0; x < grown.width; ++x) {
                const bool inside = x >= 1 && y >= 1 && x <= glyph.width && y <= glyph.height;
                const uint8_t body = inside ? glyph.coverage[size_t{y - 1} * glyph.width + (x - 1)] : 0;
                grown.coverage[size_t{y} * grown.width + x] = Index(body, edge[size_t{y} * grown.width + x], true);
            }
        return grown;
    }
    for (uint8_t& value : glyph.coverage)
        value = Index(value, 0, false);
    return glyph;
}

// Gives 1 for 0, keeps exact powers, and otherwise goes up: 300 gives 512.
uint32_t PowerOfTwoAtLeast(uint32_t value)
{
    uint32_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// Shelves across a fixed width; gives the image height.
uint32_t Pack(std::vector<Raster>& glyphs)
{
    uint32_t x = 0, y = 0, shelf = 0;
    for (Raster& glyph : glyphs) {
        // The gap counts towards the width: at x = 500 a glyph 11 wide just fits (512), and one 12
        // wide starts a new shelf. Glyphs keep their order, and a shelf is as tall as its tallest
        // glyph.
        if (x + glyph.width + kGlyphGap > kAtlasWidth) {
            x = 0;
            y += shelf + kGlyphGap;
            shelf = 0;
        }
        glyph.u = x;
        glyph.v = y;
        x += glyph.width + kGlyphGap;
        shelf = std::max(shelf, glyph.height);
    }
    // Shelves of 20 and 18 rows put the second at y = 21, so 21 + 18 + 1 = 40 rows are used and
    // the image is 64 high.
    return PowerOfTwoAtLeast(y + shelf + kGlyphGap);
}

// Writes sizeof(T) bytes in the machine's own byte order, so the argument's type decides the
// field's size; hence the casts at the calls. The copy allows unaligned offsets, but nothing
// checks the bounds: the buffer must already be full size.
template <typename T>
void Put(std::vector<std::byte>& out, size_t at, T value)
{
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Throws rather than letting a metric wrap: an advance of 130 does not fit int8_t and stops the
// font.
template <typename T>
T Narrow(long value, const fs::path& where, const char* what)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw Error(where, std::string(what) + " does not fit the font format at this size");
    return static_cast<T>(value);
}

}  // namespace

std::vector<uint16_t> FontCharacters()
{
    std::vector<uint16_t> characters;
    constexpr uint16_t kLastAscii = 126;
    constexpr uint16_t kFirstLatin1 = 161;
    constexpr uint16_t kLastLatin1 = 255;
    // Both runs ascend and codes 127 to 160 are left out. This order becomes the order of the
    // glyph table and of the kerning pairs.
    for (uint16_t c = render::kFontFirstCode; c <= kLastAscii; ++c)
        characters.push_back(c);
    for (uint16_t c = kFirstLatin1; c <= kLastLatin1; ++c)
        characters.push_back(c);
    return characters;
}

std::vector<std::byte> CompileFont(const FontRecipe& recipe, const fs::path& where)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throw Error(where, "the font rasteriser cannot start");
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), recipe.face.c_str(), 0, &rawFace) != 0)
        throw Error(where, "the face \"" + recipe.face.string() + "\" cannot be read");
    // Declared after the library so that it is destroyed first; FT_Done_FreeType also frees the
    // library's faces, and the face must not be released after that.
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    // Must precede the metrics, glyph loads and kerning below, which all depend on the chosen
    // size. Width 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(recipe.pixels)) != 0)
        throw Error(where, "the face has no size of " + std::to_string(recipe.pixels) + " pixels");

    const int ascender = Rounded(face->size->metrics.ascender);
    const int lineHeight = Rounded(face->size->metrics.height);
    const std::vector<uint16_t> characters = FontCharacters();
    std::vector<Raster> glyphs;
    for (uint16_t code : characters)
        glyphs.push_back(Rasterise(face.get(), code, recipe, where));
    const uint32_t imageHeight = Pack(glyphs);

    std::vector<render::KerningPair> pairs;
    if (FT_HAS_KERNING(face.get()))
        for (uint16_t first : characters)
            for (uint16_t second : characters) {
                FT_Vector kern{};
                (void)FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), first),
                                     FT_Get_Char_Index(face.get(), second), FT_KERNING_DEFAULT, &kern);
                // Pairs that round to no whole pixel are left out, which keeps the table to those
                // that move a glyph.
                if (const int adjustment = Rounded(kern.x); adjustment != 0)
                    pairs.push_back({first, second, Narrow<int8_t>(adjustment, where, "a kerning pair")});
            }

    const uint32_t glyphTable = render::kFontHeaderBytes;
    const uint32_t kerning = glyphTable + static_cast<uint32_t>(glyphs.size()) * render::kFontGlyphBytes;
    // The 4 is the pair count, an int32_t written ahead of the pairs even when there are none.
    const uint32_t image = kerning + 4 + static_cast<uint32_t>(pairs.size()) * render::kFontKerningPairBytes;
    const size_t pixels = size_t{kAtlasWidth} * imageHeight;
    // Two pixels share a byte. The vector starts zeroed, which the OR of the nibbles below needs
    // and which leaves the gaps between glyphs at index 0.
    std::vector<std::byte> out(image + render::kFontImageHeaderBytes + (pixels + 1) / 2);
    std::memcpy(out.data(), kMagic, 4);
    Put(out, render::kFontGlyphCountOffset, static_cast<uint16_t>(glyphs.size()));
    Put(out, render::kFontFlagsOffset, static_cast<uint8_t>(recipe.outline ? render::kFontOutline : 0));
    Put(out, render::kFontMetricBOffset, Narrow<uint8_t>(ascender, where, "the ascender"));
    Put(out, render::kFontLineHeightOffset, Narrow<uint8_t>(lineHeight, where, "the line height"));
    Put(out, render::kFontGlyphTableOffset, static_cast<int32_t>(glyphTable));
    Put(out, render::kFontKerningOffset, static_cast<int32_t>(kerning));
    Put(out, render::kFontImageOffset, static_cast<int32_t>(image));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Raster& g = glyphs[i];
        const size_t at = glyphTable + i * render::kFontGlyphBytes;
        Put(out, at, g.code);
        Put(out, at + 2, Narrow<uint8_t>(g.width, where, "a glyph's width"));
        Put(out, at + 3, Narrow<uint8_t>(g.height, where, "a glyph's height"));
        // The plain casts hold: u is below 512, and v is below the image height, which must pass
        // the uint16_t check further down. As a power of two that height is at most 32768, so v
        // fits int16_t.
        Put(out, at + 4, static_cast<int16_t>(g.u));
        Put(out, at + 6, static_cast<int16_t>(g.v));
        Put(out, at + 8, Narrow<int8_t>(g.advance, where, "an advance"));
        Put(out, at + 9, Narrow<int8_t>(g.left, where, "a glyph's left side"));
        // Rows from the line's top down to the glyph: ascender 15 and top 11 give 4. An outline
        // can make this negative, hence the signed type.
        Put(out, at + 10, Narrow<int8_t>(ascender - g.top, where, "a glyph's top"));
    }
    Put(out, kerning, static_cast<int32_t>(pairs.size()));
    for (size_t i = 0; i < pairs.size(); ++i) {
        const size_t at = kerning + 4 + i * render::kFontKerningPairBytes;
        Put(out, at, pairs[i].first);
        Put(out, at + 2, pairs[i].second);
        Put(out, at + 4, pairs[i].adjustment);
    }
    Put(out, image + render::kFontImageWidthOffset, static_cast<uint16_t>(kAtlasWidth));
    Put(out, image + render::kFontImageHeightOffset, Narrow<uint16_t>(imageHeight, where, "the image"));
    Put(out, image + render::kFontImageDepthOffset, kDepthCode4Bit);
    auto* packed = reinterpret_cast<uint8_t*>(out.data() + image + render::kFontImageHeaderBytes);
    for (const Raster& g : glyphs)
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x) {
                const size_t pixel = size_t{g.v + y} * kAtlasWidth + g.u + x;
                // Even pixels take the low nibble and odd ones the high: pixel 5 goes to byte 2,
                // shifted by 4.
                packed[pixel / 2] |= static_cast<uint8_t>(g.coverage[size_t{y} * g.width + x] << (4 * (pixel % 2)));
            }
    return out;
}

// The directory stores a name's length in one byte.
constexpr size_t kMaxDirectoryName = 255;

void CompileFonts(const Job& job)
{
    const fs::path folder = job.source / "fonts";
    if (!fs::is_directory(folder))
        return;
    // Item 0 is the directory that the menus find their fonts by: the count, then for each font its name
    // (length first) and its size; the fonts follow as items 1 to n.
    std::vector<PackItem> items(1);
    // Two bytes are held for the count, which is known only after the loop. An entry then follows
    // per font: "menu" at 16 pixels takes six bytes, 4, the four letters and 16.
    std::vector<std::byte> directory(2);
    for (const fs::path& file : FilesBelow(folder, ".toml")) {
        toml::table table;
        try {
            table = toml::parse_file(file.string());
        } catch (const toml::parse_error& error) {
            throw Error(file, error.source().begin.line, error.description());
        }
        FontRecipe recipe;
        recipe.name = table["name"].value_or(file.stem().string());
        const std::optional<std::string> face = table["face"].value<std::string>();
        if (!face)
            throw Error(file, "names no \"face\"");
        recipe.face =
            fs::path(*face).is_absolute() ? fs::path(*face) : "/usr/share/fonts/truetype/dejavu" / fs::path(*face);
        recipe.pixels = table["pixels"].value_or(16);
        recipe.outline = table["outline"].value_or(false);
        // Checked before any rasterising; the upper limit also lets the size fit its single
        // directory byte.
        if (recipe.pixels < 6 || recipe.pixels > 96)
            throw Error(file, "\"pixels\" runs from 6 to 96");
        if (recipe.name.empty() || recipe.name.size() > kMaxDirectoryName)
            throw Error(file, "a font's \"name\" has 1 to 255 characters");
        items.push_back({recipe.name, CompileFont(recipe, file)});
        directory.push_back(static_cast<std::byte>(recipe.name.size()));
        for (char c : recipe.name)
            directory.push_back(static_cast<std::byte>(c));
        directory.push_back(static_cast<std::byte>(recipe.pixels));
    }
    const size_t count = items.size() - 1;
    // Low byte first: 300 fonts give 0x2C, 0x01.
    directory[0] = static_cast<std::byte>(count & 0xFF);
    directory[1] = static_cast<std::byte>(count >> 8);
    items[0] = {"directory", directory};
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, "fonts.dat", {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
