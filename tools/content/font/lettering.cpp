/*
 * Draws the letterings of one TOML recipe as 16-colour pictures in which a glyph is found by its
 * columns rather than from a table of positions. ReadRecipe checks the entries, then DrawLettering
 * opens each face and has DrawGlyph trim every character to one unbroken run of columns. Atlas
 * sets these runs in bands with clear columns between them. CompileLettering packs all the
 * pictures as item 0 and a short text description of each lettering after it. Glyph order must
 * follow the character string throughout, since the description gives only that string.
 */
#include "content/font/lettering.h"

#include "content/common/texture_image.h"
#include "content/pack/pack.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <toml++/toml.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "lettering/lettering.toml";
constexpr std::string_view kOutput = "lettering.dat";
constexpr std::string_view kFaceFolder = "/usr/share/fonts/truetype/dejavu";
constexpr uint32_t kAtlasWidth = 256;
constexpr uint32_t kGlyphGap = 2;
constexpr int kLargestRow = 128;
constexpr int kLargestGap = 64;
constexpr size_t kPaletteEntries = 16;
// Used both ways: coverage divided by it gives an index, and an index times it gives the palette's
// opacity, so the two must agree. 255 / 17 = 15 is the last of the 16 entries.
constexpr uint32_t kCoverageStep = 17;  // 15 levels of 255
constexpr uint32_t kWhite = 0x00FFFFFF;
/// Indices whose colour is more than this opaque count as a glyph's, as the game's scan reads them.
constexpr uint8_t kFirstOpaqueIndex = 2;
constexpr uint8_t kBorderIndex = 0;
constexpr int kSubpixels = 64;

struct Lettering {
    std::string name;
    fs::path face;
    // Both the em size given to FreeType and the height of a row in the picture.
    int pixels = 0;
    std::string characters;
    int space = 0;
    int spacing = 0;
    bool left = false;
};

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

// Refuses a missing key as well as a value out of range. The range is tested on the 64-bit value,
// before the cast could wrap it. The error gives the table's line, since a missing key has none of
// its own.
int Whole(const fs::path& file, const toml::table& table, std::string_view key, int lowest, int highest)
{
    const std::optional<int64_t> value = table[key].value<int64_t>();
    if (!value || *value < lowest || *value > highest)
        throw Error(file, LineOf(table),
                    std::string(key) + " must be a number from " + std::to_string(lowest) + " to " +
                        std::to_string(highest));
    return static_cast<int>(*value);
}

std::vector<Lettering> ReadRecipe(const fs::path& file)
{
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    const toml::array* list = root["lettering"].as_array();
    // Unlike the fonts folder, which may be absent, this recipe must list at least one entry.
    if (!list || list->empty())
        throw Error(file, "no [[lettering]] is listed");
    std::vector<Lettering> letterings;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        if (!table)
            throw Error(file, LineOf(node), "a lettering is a table");
        Lettering l;
        l.name = (*table)["name"].value_or(std::string());
        const std::string face = (*table)["face"].value_or(std::string());
        l.characters = (*table)["characters"].value_or(std::string());
        const std::string align = (*table)["align"].value_or(std::string());
        // Missing strings were read as empty, so one test covers both absent and blank. Align has
        // no default: anything but "left" or "centre" is refused.
        if (l.name.empty() || face.empty() || l.characters.empty() || (align != "left" && align != "centre"))
            throw Error(file, LineOf(*table), "a lettering needs a name, a face, its characters and an align");
        l.face = fs::path(face).is_absolute() ? fs::path(face) : fs::path(kFaceFolder) / face;
        l.pixels = Whole(file, *table, "pixels", 1, kLargestRow);
        l.space = Whole(file, *table, "space", 1, kLargestGap);
        l.spacing = Whole(file, *table, "spacing", 0, kLargestGap);
        l.left = align == "left";
        letterings.push_back(std::move(l));
    }
    return letterings;
}

/// One glyph as indices, cut to the row height; its columns must form one run of glyph columns.
struct Glyph {
    uint32_t width = 0;
    std::vector<uint8_t> indices;  // row height x width
};

Glyph DrawGlyph(FT_Face face, char character, const Lettering& l, int ascender, const fs::path& file)
{
    if (FT_Load_Char(face, static_cast<unsigned char>(character), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        throw Error(file, "the face cannot draw '" + std::string(1, character) + "'");
    const FT_GlyphSlot slot = face->glyph;
    Glyph glyph{slot->bitmap.width, std::vector<uint8_t>(size_t{slot->bitmap.width} * l.pixels, 0)};
    const int top = ascender - slot->bitmap_top;
    for (uint32_t y = 0; y < slot->bitmap.rows; ++y) {
        const int row = top + static_cast<int>(y);
        if (row < 0 || row >= l.pixels)
            continue;
        for (uint32_t x = 0; x < glyph.width; ++x)
            glyph.indices[size_t(row) * glyph.width + x] =
                static_cast<uint8_t>(slot->bitmap.buffer[y * slot->bitmap.pitch + x] / kCoverageStep);
    }
    // The game finds a glyph by its columns, so faint edge columns are dropped and a gap inside is a fault.
    const auto opaque = [&](uint32_t x) {
        for (int y = 0; y < l.pixels; ++y)
            if (glyph.indices[size_t(y) * glyph.width + x] >= kFirstOpaqueIndex)
                return true;
        return false;
    };
    uint32_t first = 0;
    while (first < glyph.width && !opaque(first))
        ++first;
    uint32_t end = glyph.width;
    while (end > first && !opaque(end - 1))
        --end;
    // Reached by a blank character, by one too faint to count, or by one cut away entirely with
    // its rows, so a space cannot be listed among the characters.
    if (first == end)
        throw Error(file, "'" + std::string(1, character) + "' of " + l.name + " draws nothing");
    // A clear column inside would read as the end of the glyph and shift every later character by
    // one. A character made of two upright strokes with a gap between them is refused here.
    for (uint32_t x = first; x < end; ++x)
        if (!opaque(x))
            throw Error(file, "'" + std::string(1, character) + "' of " + l.name + " falls apart in columns");
    // Only whole columns are trimmed; the rows stay, so glyphs keep their common baseline.
    Glyph cut{end - first, std::vector<uint8_t>(size_t{end - first} * l.pixels)};
    for (int y = 0; y < l.pixels; ++y)
        std::copy_n(glyph.indices.begin() + size_t(y) * glyph.width + first, cut.width,
                    cut.indices.begin() + size_t(y) * cut.width);
    return cut;
}

/// The glyphs side by side in bands of the row height, each band as wide as the atlas.
Picture Atlas(const std::vector<Glyph>& glyphs, const Lettering& l, const fs::path& file)
{
    // Places are worked out first because the picture's height depends on the number of bands.
    std::vector<std::pair<uint32_t, uint32_t>> places;  // column, band
    uint32_t x = 0;
    uint32_t band = 0;
    for (const Glyph& glyph : glyphs) {
        // The widest glyph allowed is 254. A wider one would not fit even at the start of a band,
        // and its rows would run over into the next.
        if (glyph.width + kGlyphGap > kAtlasWidth)
            throw Error(file, l.name + " has a glyph wider than its picture");
        if (x + glyph.width + kGlyphGap > kAtlasWidth) {
            x = 0;
            ++band;
        }
        // Half the gap goes on each side: a glyph 10 wide takes columns 1 to 10, the next starts
        // at 13, and columns 11 and 12 stay clear to part them.
        places.emplace_back(x + kGlyphGap / 2, band);
        x += glyph.width + kGlyphGap;
    }
    Picture picture{kAtlasWidth, (band + 1) * static_cast<uint32_t>(l.pixels), {}, {}, {}};
    picture.indices.assign(size_t{picture.width} * picture.height, kBorderIndex);
    for (size_t g = 0; g < glyphs.size(); ++g) {
        const auto [column, row] = places[g];
        for (int y = 0; y < l.pixels; ++y)
            std::copy_n(glyphs[g].indices.begin() + size_t(y) * glyphs[g].width, glyphs[g].width,
                        picture.indices.begin() + (size_t{row} * l.pixels + y) * picture.width + column);
    }
    picture.palette.resize(kPaletteEntries);
    // White throughout, with only the opacity rising: index 0 is fully clear, 2 gives 0x22FFFFFF
    // and 15 gives 0xFFFFFFFF.
    for (uint32_t i = 0; i < kPaletteEntries; ++i)
        picture.palette[i] = (i * kCoverageStep) << 24 | kWhite;
    return picture;
}

Picture DrawLettering(FT_Library library, const Lettering& l, const fs::path& file)
{
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library, l.face.c_str(), 0, &rawFace) != 0)
        throw Error(file, "the face \"" + l.face.string() + "\" cannot be read");
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(l.pixels)) != 0)
        throw Error(file, "the face has no size of " + std::to_string(l.pixels) + " pixels");
    // Drops any fraction of a pixel, where CompileFont rounds.
    const int ascender = static_cast<int>(face->size->metrics.ascender / kSubpixels);
    std::vector<Glyph> glyphs;
    for (const char character : l.characters)
        glyphs.push_back(DrawGlyph(face.get(), character, l, ascender, file));
    return Atlas(glyphs, l, file);
}

// Characters on the first line, then five numbers: row height, space, spacing, border index, and 1
// for left or 0 for centre. "ABC" at 32 pixels with space 10 and spacing 2, aligned left, gives
// "ABC", a line break and "32 10 2 0 1". No terminating null is stored.
std::vector<std::byte> Description(const Lettering& l)
{
    const std::string text = l.characters + "\n" + std::to_string(l.pixels) + " " + std::to_string(l.space) + " " +
                             std::to_string(l.spacing) + " " + std::to_string(kBorderIndex) + " " +
                             (l.left ? "1" : "0") + "\n";
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

}  // namespace

void CompileLettering(const Job& job)
{
    const fs::path file = job.source / kRecipe;
    const std::vector<Lettering> letterings = ReadRecipe(file);
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throw Error(file, "the font rasteriser cannot start");
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    // Holds item 0 open for the pictures, which are complete only after the loop. Picture i
    // therefore belongs to the description in item i + 1, and both lists must grow together.
    std::vector<PackItem> items(1);
    for (const Lettering& l : letterings) {
        pictures.push_back(DrawLettering(library.get(), l, file));
        names.push_back(l.name);
        items.push_back({l.name, Description(l)});
    }
    items.front() = {"pictures", TextureImage(pictures, names)};
    const std::vector<std::byte> out = WritePack(items);
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(out.data()), out.size()});
}

}  // namespace content
