/*
 * Paints small square pictures as palette indices and gathers them into the two texture packs.
 * Paint picks a painter by its pattern word and lays indices on a Canvas; the colours come
 * separately, from a palette built of 16-entry bands. CompileFigureTextures reads the settings,
 * then BodyItems and FaceItems number and name the pictures while an Items object for each pack
 * collects them and refuses a number used twice. What looks random comes from Grain, a pure
 * function of position and seed, so unchanged sources give unchanged pictures. Both Items objects
 * refer to the one Settings, which points at the parsed table, so these two must outlive them.
 */
#include "content/figures/figure_textures.h"

#include "content/pack/pack.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;
/// A band's four levels: shadow, midtone, base and highlight, which lie at entries 0, 5, 10 and 15 of the band.
using Levels = std::array<Rgb, 4>;

// The three bands fill entries 0 to 47 of a palette. Painters build their indices with At, so a
// change here moves the index and the palette side together.
constexpr uint32_t kBandEntries = 16;
constexpr uint32_t kPaletteEntries = 256;
constexpr int kShadow = 0;
constexpr int kMidtone = 5;
constexpr int kBase = 10;
constexpr int kHighlight = 15;
// The distance between two neighbouring named levels. PutBand relies on it, so the four level
// constants above have to stay multiples of it.
constexpr int kLevelStep = 5;
constexpr uint32_t kOpaque = 0xFF000000;

// The neutral bands a picture ships with: its own colour, its trim, and a white (shirt fronts and soles).
constexpr Levels kNeutral = {{{88, 88, 94}, {148, 148, 156}, {188, 188, 196}, {236, 236, 240}}};
constexpr Levels kTrim = {{{30, 36, 70}, {60, 70, 120}, {90, 100, 160}, {150, 160, 210}}};
constexpr Levels kWhite = {{{168, 168, 172}, {212, 212, 216}, {234, 234, 236}, {252, 252, 252}}};
constexpr Levels kDarkHair = {{{24, 18, 14}, {46, 34, 26}, {64, 48, 36}, {96, 74, 56}}};
constexpr Levels kHeadset = {{{16, 16, 18}, {36, 36, 40}, {58, 58, 64}, {120, 120, 128}}};
/// The lips are the skin reddened and darkened by these hundredths.
constexpr Rgb kLipTint = {88, 58, 58};

// What a band shows depends on the palette that goes with the picture: own colour, trim and white
// in the neutral palette, but skin, lips and dark hair in a face.
enum Band : uint8_t { kOwn = 0, kSecond = 1, kThird = 2 };

// The palette index of a level within a band: At(kSecond, kMidtone) is 16 + 5 = 21. The level is
// clamped to 0 to 15, so that light and grain added to it cannot reach into a neighbouring band.
uint8_t At(Band band, int level)
{
    return static_cast<uint8_t>(band * kBandEntries + static_cast<uint32_t>(std::clamp(level, 0, kHighlight)));
}

// Packs a colour as alpha, red, green, blue from the top byte down. The components are not masked,
// so they have to lie within 0 to 255.
uint32_t Word(const Rgb& c)
{
    return kOpaque | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]);
}

// Spreads four levels over the band's 16 entries by linear interpolation in whole numbers.
void PutBand(std::vector<uint32_t>& palette, Band band, const Levels& levels)
{
    for (int e = 0; e < static_cast<int>(kBandEntries); ++e) {
        // Held at 2 so that the last entry still has a level above it: entry 15 gives lower 2 and
        // t 5, which is exactly the highlight.
        const int lower = std::min(e / kLevelStep, 2);
        const int t = e - lower * kLevelStep;
        Rgb c{};
        // For entry 7, lower is 1 and t is 2; the neutral red is then (148 * 3 + 188 * 2) / 5 =
        // 164.
        for (size_t k = 0; k < 3; ++k)
            c[k] = (levels[lower][k] * (kLevelStep - t) + levels[lower + 1][k] * t) / kLevelStep;
        palette[band * kBandEntries + static_cast<uint32_t>(e)] = Word(c);
    }
}

// Entries 48 to 255 belong to no band and stay opaque black.
std::vector<uint32_t> NeutralPalette()
{
    std::vector<uint32_t> palette(kPaletteEntries, kOpaque);
    PutBand(palette, kOwn, kNeutral);
    PutBand(palette, kSecond, kTrim);
    PutBand(palette, kThird, kWhite);
    return palette;
}

/// A small hash of a pixel and the seed, for the grain of cloth and skin.
uint32_t Grain(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so the products may overflow and the result is
    // still the same on every platform.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

/// The canvas a painter lays indices on, row 0 at the top.
struct Canvas {
    uint32_t n;
    uint32_t seed;
    // Palette indices row by row. Whoever builds a canvas must size this to n * n, since the call
    // operator indexes it directly.
    std::vector<uint8_t> px;

    uint8_t& operator()(uint32_t x, uint32_t y) { return px[y * n + x]; }
    // The pixel's centre as a fraction of the side, so painters can give their shapes in 0 to 1
    // whatever the side: with n = 64, column 0 lies at 0.0078 and column 63 at 0.9922.
    [[nodiscard]] float Fx(uint32_t x) const { return (static_cast<float>(x) + 0.5f) / static_cast<float>(n); }
    [[nodiscard]] float Fy(uint32_t y) const { return (static_cast<float>(y) + 0.5f) / static_cast<float>(n); }
    // Visits the pixels row by row and hands each one over by reference, so a painter may read
    // what an earlier layer left there, change it, or leave it standing. Layers therefore cover
    // one another in the order of the calls.
    void Each(auto&& paint)
    {
        for (uint32_t y = 0; y < n; ++y)
            for (uint32_t x = 0; x < n; ++x)
                paint(x, y, (*this)(x, y));
    }
};

/// The cloth every garment starts from: the base level, lit from above, with a faint weave.
void Cloth(Canvas& c, Band band = kOwn)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        // The top quarter is one level lighter and the bottom fifth one darker. With the weave,
        // which darkens about one pixel in eight, cloth stays within levels 8 to 11.
        const int light = c.Fy(y) < 0.25f ? 1 : (c.Fy(y) > 0.8f ? -1 : 0);
        const int weave = (Grain(x, y, c.seed) & 7) == 0 ? -1 : 0;
        p = At(band, kBase + light + weave);
    });
}

// Flatter than cloth: no dark lower edge, and about one pixel in sixteen darkened, which keeps it
// within levels 9 to 11.
void Skin(Canvas& c)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        const int light = c.Fy(y) < 0.3f ? 1 : 0;
        p = At(kOwn, kBase + light - ((Grain(x, y, c.seed) & 15) == 0 ? 1 : 0));
    });
}

// Fills the full width between two heights. The lower bound belongs to the stripe and the upper
// one does not, so stripes that share a bound do not overlap. A stripe thinner than one pixel can
// fall between two pixel centres and paint nothing.
void Rows(Canvas& c, float from, float to, uint8_t index)
{
    c.Each([&](uint32_t, uint32_t y, uint8_t& p) {
        if (c.Fy(y) >= from && c.Fy(y) < to)
            p = index;
    });
}

// Fills a rectangle: from and to run across, top and bottom down, with the upper bounds excluded
// as in Rows.
void Columns(Canvas& c, float from, float to, float top, float bottom, uint8_t index)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        if (c.Fx(x) >= from && c.Fx(x) < to && c.Fy(y) >= top && c.Fy(y) < bottom)
            p = index;
    });
}

// Fills the pixels whose centres lie closer than r to the given point; r is a fraction of the
// side, like the centre.
void Disc(Canvas& c, float cx, float cy, float r, uint8_t index)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        if (std::hypot(c.Fx(x) - cx, c.Fy(y) - cy) < r)
            p = index;
    });
}

/// A jacket's front: the open V of a white shirt with a tie in the trim colour, the lapels' edges and two buttons.
void Lapels(Canvas& c)
{
    Cloth(c);
    constexpr float kDepth = 0.6f;
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        // Half the width of the V, which narrows from 0.22 at the top to nothing at kDepth. At
        // height 0.3 it is 0.11: the tie reaches 0.045 from the middle, the shirt 0.11 and the
        // lapel's edge 0.17.
        const float half = 0.22f * (1.0f - c.Fy(y) / kDepth);
        const float off = std::abs(c.Fx(x) - 0.5f);
        // Below the V the cloth must stay; without this return the tie would run on down to the
        // hem.
        if (c.Fy(y) >= kDepth)
            return;
        // Tested before the shirt, so the tie keeps its full width near the point, where the V is
        // already narrower than the tie.
        if (off < 0.045f)
            p = At(kSecond, kBase);
        else if (off < half)
            p = At(kThird, kBase);
        else if (off < half + 0.06f)
            p = At(kOwn, kMidtone);
    });
    Disc(c, 0.5f, 0.72f, 0.035f, At(kOwn, kShadow));
    Disc(c, 0.5f, 0.86f, 0.035f, At(kOwn, kShadow));
}

void Zip(Canvas& c)
{
    Cloth(c);
    Rows(c, 0, 0.1f, At(kSecond, kBase));
    // Painted after the collar, so the zip runs through it to the top.
    Columns(c, 0.47f, 0.53f, 0, 1, At(kOwn, kHighlight));
}

void Trousers(Canvas& c)
{
    Cloth(c);
    Columns(c, 0.48f, 0.52f, 0.1f, 1, At(kOwn, kMidtone + 2));
    // The waistband and the hem go on last; the hem covers the lower end of the seam.
    Rows(c, 0, 0.08f, At(kOwn, kMidtone));
    Rows(c, 0.95f, 1, At(kOwn, kMidtone + 1));
}

void Shoes(Canvas& c)
{
    // Starts from level 8 or 9 instead of from Cloth, so the leather has no light from above.
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) { p = At(kOwn, 8 + ((Grain(x, y, c.seed) & 7) == 0 ? 1 : 0)); });
    Rows(c, 0.82f, 1, At(kOwn, 1));
    // The three lace bars, light against the shoe.
    for (float row : {0.2f, 0.32f, 0.44f})
        Columns(c, 0.38f, 0.62f, row, row + 0.05f, At(kOwn, kHighlight - 2));
}

void Sneakers(Canvas& c)
{
    // The shoe itself lies in the white band and the two stripes in the own band, so recolouring
    // the own band changes the stripes and leaves the shoe white.
    Cloth(c, kThird);
    Rows(c, 0.45f, 0.55f, At(kOwn, kBase));
    Rows(c, 0.6f, 0.66f, At(kOwn, kBase));
    Rows(c, 0.82f, 1, At(kThird, kHighlight));
}

void Badge(Canvas& c)
{
    Cloth(c);
    // The larger disc goes first: what the smaller one leaves uncovered becomes the badge's darker
    // rim.
    Disc(c, 0.5f, 0.45f, 0.22f, At(kSecond, kMidtone));
    Disc(c, 0.5f, 0.45f, 0.17f, At(kSecond, kBase));
}

void Eye(Canvas& c)
{
    c.Each([&](uint32_t, uint32_t, uint8_t& p) { p = At(kSecond, 1); });  // the white of the eye
    // The discs shrink from here on, so each leaves a ring of the one before: the iris's dark rim,
    // the iris and the pupil. The glint comes last and lies off centre, across the pupil's edge.
    Disc(c, 0.5f, 0.5f, 0.34f, At(kOwn, kMidtone));
    Disc(c, 0.5f, 0.5f, 0.28f, At(kOwn, kBase));
    Disc(c, 0.5f, 0.5f, 0.13f, At(kOwn, kShadow));
    Disc(c, 0.42f, 0.4f, 0.06f, At(kOwn, kHighlight));
}

void Hair(Canvas& c)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        // The row is left out of the hash, so a whole column shares its shade and reads as a
        // strand. The strand gives levels 7 to 11; the tips and the grain take off up to 4 more.
        const uint32_t strand = Grain(x, 0, c.seed) % 5;
        const int tip = c.Fy(y) > 0.85f ? -2 : 0;
        p = At(kOwn, static_cast<int>(7 + strand) + tip - ((Grain(x, y, c.seed) & 7) == 0 ? 2 : 0));
    });
}

void Brows(Canvas& c)
{
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) { p = At(kOwn, 4 + static_cast<int>(Grain(x, y, c.seed) % 3)); });
}

/// Paints the pattern onto the canvas; false for a pattern no painter knows.
bool Paint(std::string_view pattern, Canvas& c)
{
    // These patterns share the cloth as their ground and differ in what is laid over it; "plain"
    // adds nothing. A word listed here without a step of its own below would come out as plain
    // cloth.
    if (pattern == "plain" || pattern == "knit" || pattern == "sleeve" || pattern == "collar" || pattern == "stripes" ||
        pattern == "hoops" || pattern == "hood" || pattern == "quilted" || pattern == "wet") {
        Cloth(c);
        if (pattern == "knit")
            c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
                if (x % 3 == 0)
                    p = At(kOwn, kBase - 1);
                // Tested after the ribs, so the waistband replaces them with its own finer ribbing
                // of alternating columns.
                if (c.Fy(y) > 0.88f)
                    p = At(kOwn, x % 2 == 0 ? kMidtone + 2 : kMidtone + 3);
            });
        if (pattern == "sleeve")
            Rows(c, 0.86f, 1, At(kOwn, kHighlight - 2));
        if (pattern == "collar") {
            Rows(c, 0, 0.1f, At(kSecond, kBase));
            Columns(c, 0.46f, 0.54f, 0.1f, 0.35f, At(kOwn, kMidtone + 2));
            Disc(c, 0.5f, 0.18f, 0.025f, At(kOwn, kHighlight));
            Disc(c, 0.5f, 0.28f, 0.025f, At(kOwn, kHighlight));
        }
        if (pattern == "stripes" || pattern == "hoops") {
            // Counted in pixels, not in fractions: stripes are 2 rows thick and hoops 4, whatever
            // the side, so a larger picture shows more of them.
            const uint32_t period = pattern == "stripes" ? 4 : 8;
            c.Each([&](uint32_t, uint32_t y, uint8_t& p) {
                if ((y / (period / 2)) % 2 == 1)
                    p = At(kSecond, kBase);
            });
        }
        if (pattern == "hood") {
            Rows(c, 0, 0.18f, At(kOwn, kMidtone + 1));
            Columns(c, 0.38f, 0.42f, 0.18f, 0.42f, At(kOwn, kHighlight));
            Columns(c, 0.58f, 0.62f, 0.18f, 0.42f, At(kOwn, kHighlight));
        }
        if (pattern == "quilted") {
            c.Each([&](uint32_t, uint32_t y, uint8_t& p) {
                if (y % 6 == 5)
                    p = At(kOwn, kMidtone);
            });
            Columns(c, 0.47f, 0.53f, 0, 1, At(kOwn, kHighlight));
        }
        // Replaces every pixel of the cloth: dark throughout, with a bright drop on about one
        // pixel in eleven.
        if (pattern == "wet")
            c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
                p = (Grain(x, y, c.seed) % 11) == 0 ? At(kOwn, kHighlight) : At(kOwn, kMidtone + 1);
            });
        return true;
    }
    if (pattern == "skin")
        Skin(c);
    else if (pattern == "lapels" || pattern == "pinstripe") {
        Lapels(c);
        if (pattern == "pinstripe")
            c.Each([&](uint32_t x, uint32_t, uint8_t& p) {
                // Indices below 16 are the own band, so the stripes run over the jacket, its lapel
                // edges and buttons but leave the shirt and tie alone.
                if (x % 4 == 0 && p < kBandEntries)
                    p = At(kOwn, kHighlight - 1);
            });
    } else if (pattern == "zip")
        Zip(c);
    else if (pattern == "trousers")
        Trousers(c);
    else if (pattern == "shoes")
        Shoes(c);
    else if (pattern == "sneakers")
        Sneakers(c);
    else if (pattern == "badge")
        Badge(c);
    else if (pattern == "band") {
        Cloth(c);
        Rows(c, 0.62f, 0.74f, At(kSecond, kMidtone));
    } else if (pattern == "eye")
        Eye(c);
    else if (pattern == "hair")
        Hair(c);
    else if (pattern == "brows")
        Brows(c);
    else if (pattern == "headset" || pattern == "glasses") {
        c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
            // The headset gets a lighter frame one pixel wide; glasses are a single dark level
            // throughout.
            const bool edge = x == 0 || y == 0 || x + 1 == c.n || y + 1 == c.n;
            p = At(kOwn, pattern == "glasses" ? 2 : (edge ? kBase : kMidtone));
        });
    } else
        return false;
    return true;
}

/// The features of a face, chosen by its seed.
struct FaceFeatures {
    // Width and heights are fractions of the picture's side.
    float mouthWidth;
    float mouthRow;
    float noseLength;
    bool stubble;
    bool moustache;
    // A beard takes the place of stubble, but may come together with a moustache.
    bool beard;
};

FaceFeatures FeaturesOf(uint32_t seed)
{
    const uint32_t h = Grain(seed, seed * 7 + 1, seed);
    return {0.22f + static_cast<float>(h % 5) * 0.03f,
            0.74f + static_cast<float>((h >> 3) % 3) * 0.02f,
            0.14f + static_cast<float>((h >> 5) % 3) * 0.03f,
            (h >> 8) % 4 == 0,
            (h >> 10) % 6 == 0,
            (h >> 12) % 9 == 0};
}

/// The lower left corner of a face stays plain skin: the head's sides and back are mapped onto it.
constexpr float kPlainCorner = 0.125f;

/// A face on the front of the head, in its own skin: cheeks and jaw in shadow, the nose, the mouth, and for some a
/// moustache, stubble or a beard in dark hair.
Picture PaintFace(uint32_t side, uint32_t seed, const Levels& skin)
{
    Canvas c{side, seed, std::vector<uint8_t>(size_t{side} * side)};
    const FaceFeatures f = FeaturesOf(seed);
    c.Each([&](uint32_t x, uint32_t y, uint8_t& p) {
        const float fx = c.Fx(x);
        const float fy = c.Fy(y);
        int level = kBase;
        // The tests below run in order and a later one replaces the level, so a brow pixel at the
        // edge of the face takes the brow's shade, not the edge's.
        if (fx < 0.1f || fx > 0.9f)
            level = kBase - 2;
        if (fy > 0.9f)
            level = kBase - 2;
        if (fy > 0.28f && fy < 0.33f && std::abs(fx - 0.5f) > 0.06f)
            level = kBase - 1;  // the brow ridge
        if (fy > 0.6f && fy < 0.7f && std::abs(fx - 0.5f) > 0.2f && std::abs(fx - 0.5f) < 0.32f)
            level = kBase + 1;  // the cheeks
        if ((Grain(x, y, seed) & 31) == 0)
            --level;
        p = At(kOwn, level);
        // Stubble is a shadow of the skin about the jaw; a beard is hair.
        if (f.stubble && !f.beard && fy > 0.7f && (Grain(x, y, seed + 1) % 4) == 0)
            p = At(kOwn, kMidtone + 1);
        // About two pixels in three, with skin showing between them. The grain uses seed + 1 so
        // that the hair does not follow the skin's own speckles. The mouth is painted afterwards
        // and so stays clear of the beard.
        if (f.beard && fy > 0.66f && (Grain(x, y, seed + 1) % 3) != 0)
            p = At(kThird, kMidtone);
    });
    // The nose ends at a fixed height and grows upwards: a length of 0.17 starts it at 0.45.
    const float noseTop = 0.62f - f.noseLength;
    Columns(c, 0.44f, 0.47f, noseTop, 0.62f, At(kOwn, kMidtone + 2));
    Columns(c, 0.53f, 0.56f, noseTop, 0.62f, At(kOwn, kMidtone + 2));
    Columns(c, 0.47f, 0.53f, 0.58f, 0.63f, At(kOwn, kHighlight - 2));
    // The mouth is centred: a width of 0.28 runs from 0.36 to 0.64. The lower lip is lighter and
    // 0.03 shorter at both ends.
    const float lo = 0.5f - f.mouthWidth / 2;
    const float hi = 0.5f + f.mouthWidth / 2;
    Columns(c, lo, hi, f.mouthRow, f.mouthRow + 0.035f, At(kSecond, kMidtone));
    Columns(c, lo + 0.03f, hi - 0.03f, f.mouthRow + 0.035f, f.mouthRow + 0.075f, At(kSecond, kBase));
    if (f.moustache)
        Columns(c, lo - 0.02f, hi + 0.02f, f.mouthRow - 0.05f, f.mouthRow, At(kThird, kShadow + 2));
    // Comes after all other painting, to clear shade, stubble and beard from the corner. AppendBox
    // in figures.cpp gives the head's other faces the point 0.06, 0.94, which has to stay inside
    // this square.
    Columns(c, 0, kPlainCorner, 1 - kPlainCorner, 1, At(kOwn, kBase));
    // The pixels are moved out here, so nothing can be painted on the canvas after this line.
    Picture picture{side, side, {}, std::move(c.px), std::vector<uint32_t>(kPaletteEntries, kOpaque)};
    PutBand(picture.palette, kOwn, skin);
    Levels lips{};
    // A skin level of 200, 150, 120 gives lips of 176, 87, 69; red loses least, which is what
    // reddens them.
    for (size_t level = 0; level < lips.size(); ++level)
        for (size_t k = 0; k < 3; ++k)
            lips[level][k] = skin[level][k] * kLipTint[k] / 100;
    PutBand(picture.palette, kSecond, lips);
    PutBand(picture.palette, kThird, kDarkHair);
    return picture;
}

// --- the looks tables that the pictures follow ---

/// The rows of a table of content/tables/looks/ by their header's column names; comment lines begin with "#".
std::vector<std::map<std::string, std::string>> ReadRows(const fs::path& file)
{
    std::istringstream in(ReadText(file));
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so that an error names the line as an editor shows
        // it.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        // Fields are split at plain commas, with no quoting. An empty last field yields no cell,
        // so such a row counts one field short.
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        // The first line that is neither blank nor a comment is the header; it becomes no row.
        if (header.empty()) {
            header = cells;
            continue;
        }
        if (cells.size() != header.size())
            throw Error(file, number,
                        "the row has " + std::to_string(cells.size()) + " fields, the header " +
                            std::to_string(header.size()));
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (size_t i = 0; i < cells.size(); ++i)
            row[header[i]] = cells[i];
    }
    return rows;
}

// Turns a missing column, text that is no number and a number too large for an int into errors
// that name the table.
int Number(const fs::path& file, const std::map<std::string, std::string>& row, const std::string& column)
{
    const auto found = row.find(column);
    if (found == row.end())
        throw Error(file, "the table has no column " + column);
    try {
        return std::stoi(found->second);
    } catch (const std::exception&) {
        throw Error(file, column + " holds \"" + found->second + "\", not a number");
    }
}

/// Every skin tone of the skin table by its id.
std::map<int, Levels> SkinTones(const fs::path& file)
{
    std::map<int, Levels> tones;
    // One line for each of the four levels, in the order of Levels, and within it red, green and
    // blue. The position alone decides where a column's value lands.
    static constexpr std::array<std::array<const char*, 3>, 4> kColumns = {{
        {"CSRD", "CSGR", "CSBU"},
        {"CMRD", "CMGR", "CMBL"},
        {"CPRD", "CPGR", "CPBU"},
        {"CHRD", "CHGR", "CHBL"},
    }};
    for (const auto& row : ReadRows(file)) {
        Levels levels{};
        for (size_t level = 0; level < kColumns.size(); ++level)
            for (size_t k = 0; k < 3; ++k)
                levels[level][k] = Number(file, row, kColumns[level][k]);
        // If an id comes twice, the later row wins.
        tones[Number(file, row, "CSID")] = levels;
    }
    return tones;
}

// --- the two files ---

struct Settings {
    fs::path file;
    // Not owned: the table lives in CompileFigureTextures.
    const toml::table* table;
    uint32_t side;
};

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

// Reads a required number. The error gives the line of the enclosing table, because a missing key
// has no line of its own.
int64_t Integer(const Settings& s, const toml::table& table, std::string_view key)
{
    const std::optional<int64_t> value = table[key].value<int64_t>();
    if (!value || *value < 0)
        throw Error(s.file, LineOf(table), "\"" + std::string(key) + "\" must be a number of 0 or more");
    return *value;
}

// Reads a required text; an empty one counts as missing. It shares its name with the colour packer
// above, and the arguments tell them apart.
std::string Word(const Settings& s, const toml::table& table, std::string_view key)
{
    const std::optional<std::string> value = table[key].value<std::string>();
    if (!value || value->empty())
        throw Error(s.file, LineOf(table), "\"" + std::string(key) + "\" is missing");
    return *value;
}

// The reference points into the parsed document and lasts as long as that does.
const toml::table& Section(const Settings& s, std::string_view key)
{
    const toml::table* section = (*s.table)[key].as_table();
    if (section == nullptr)
        throw Error(s.file, "the section [" + std::string(key) + "] is missing");
    return *section;
}

/// The items of one file at their numbers, each named and holding one picture.
class Items {
public:
    explicit Items(const Settings& settings) : s_(settings) {}

    // Paints a pattern in the neutral palette and files it under its number; faces, which bring
    // their own palette, go straight to PutPicture.
    void Put(int64_t number, const std::string& name, std::string_view pattern, uint32_t seed)
    {
        Canvas canvas{s_.side, seed, std::vector<uint8_t>(size_t{s_.side} * s_.side)};
        if (!Paint(pattern, canvas))
            throw Error(s_.file, "no painter draws the pattern \"" + std::string(pattern) + "\" (for " + name + ")");
        PutPicture(number, name, {s_.side, s_.side, {}, std::move(canvas.px), NeutralPalette()});
    }
    void PutPicture(int64_t number, const std::string& name, const Picture& picture)
    {
        const auto at = static_cast<size_t>(number);
        if (taken_.contains(at))
            throw Error(s_.file, name + " takes item " + std::to_string(number) + ", which " + taken_[at] + " holds");
        taken_[at] = name;
        // Numbers may come in any order and leave gaps. A first item 5 makes the list 6 long, with
        // 0 to 4 left as empty items until something takes them.
        if (items_.size() <= at)
            items_.resize(at + 1);
        items_[at] = {name, TextureImage(std::span(&picture, 1))};
    }
    [[nodiscard]] const std::vector<PackItem>& All() const { return items_; }

private:
    const Settings& s_;
    std::vector<PackItem> items_;
    // The holder of each number by name: it tells a taken item from a gap and lets the error name
    // both claimants.
    std::map<size_t, std::string> taken_;
};

/// The garment pieces that may have a picture of their own, by the garment table's flag and the piece word.
constexpr std::array<std::pair<const char*, const char*>, 7> kPieces = {{
    {"GRTS", "SHORTS"},
    {"GRTH", "TSHIRT"},
    {"GRTL", "SLEEVE"},
    {"GRTJ", "JACKET"},
    {"GRTP", "PANTLEGS"},
    {"GRTE", "SHOES"},
    {"GRTA", "HAT"},
}};

void BodyItems(const Settings& s, Items& items, const fs::path& looks)
{
    const toml::array* body = (*s.table)["body"].as_array();
    if (body == nullptr)
        throw Error(s.file, "the [[body]] items are missing");
    // Counts up with the items in the order of the file, so inserting one changes the grain of
    // those after it.
    uint32_t seed = 1;
    for (const toml::node& node : *body) {
        const toml::table* item = node.as_table();
        if (item == nullptr)
            throw Error(s.file, LineOf(node), "a [[body]] item is a table");
        items.Put(Integer(s, *item, "number"), Word(s, *item, "name"), Word(s, *item, "pattern"), seed++);
    }
    const toml::table& decals = Section(s, "decals");
    const int64_t count = Integer(s, decals, "count");
    // Chest and sleeve decals take two runs of count items each, and the runs must not overlap:
    // with a count of 8, chest numbers from 10 fill 10 to 17. They share one seed, so the teams'
    // decals start out alike.
    for (int64_t team = 0; team < count; ++team) {
        const std::string pattern = Word(s, decals, "pattern");
        items.Put(Integer(s, decals, "chest") + team, "SKIVORTEX_DECAL_" + std::to_string(team), pattern, seed);
        items.Put(Integer(s, decals, "sleeve") + team, "SKIVORTEX_DECAL3_" + std::to_string(team), pattern, seed);
    }
    const toml::table& garments = Section(s, "garments");
    // Garment numbers are handed out in the order of the table's rows and, within a row, of
    // kPieces. Adding a garment or setting a flag can therefore shift the numbers that follow.
    int64_t next = Integer(s, garments, "garment_first");
    const fs::path table = looks / "COGR.csv";
    std::map<std::string, bool> made;
    for (const auto& row : ReadRows(table)) {
        const std::string& word = row.at("GRTN");
        if (word == "NONE")
            continue;
        // Looked up before the flags are read, so a word needs a pattern even if its row asks for
        // no piece.
        const std::optional<std::string> pattern = garments[word].value<std::string>();
        if (!pattern)
            throw Error(s.file, LineOf(garments), "[garments] gives no pattern for the texture word " + word);
        for (const auto& [flag, piece] : kPieces) {
            const std::string name = "SKIVORTEX_" + word + "_" + piece;
            // Rows may share a texture word; a piece gets its picture from the first row that
            // flags it, and later rows use up no number.
            if (Number(table, row, flag) == 0 || made[name])
                continue;
            made[name] = true;
            const int64_t number = next++;
            items.Put(number, name, *pattern, static_cast<uint32_t>(number));
        }
    }
}

void FaceItems(const Settings& s, Items& items, const fs::path& looks)
{
    const toml::table& faces = Section(s, "faces");
    const auto seed = static_cast<uint32_t>(Integer(s, faces, "seed"));
    const std::map<int, Levels> tones = SkinTones(looks / "CHST.csv");
    // Finds a tone by id; the second argument is the file to blame when the id is unknown.
    const auto toneOf = [&](int id, const fs::path& from) {
        const auto found = tones.find(id);
        if (found == tones.end())
            throw Error(from, "the skin tone " + std::to_string(id) + " is not in CHST");
        return found->second;
    };
    constexpr int kDefaultTone = 3;
    items.PutPicture(Integer(s, faces, "default_face"), "SKIVORFACE_DEFAULT",
                     PaintFace(s.side, seed, toneOf(kDefaultTone, s.file)));
    const int64_t first = Integer(s, faces, "first_numbered");
    const fs::path faceTable = looks / "CSTF.csv";
    for (const auto& row : ReadRows(faceTable)) {
        // A person's face number is the table's id: the figures show item first_numbered + CHFC.
        const int face = Number(faceTable, row, "CHFI");
        items.PutPicture(
            first + face, "SKIVORFACE_NUMBER" + std::to_string(face),
            PaintFace(s.side, seed + static_cast<uint32_t>(face), toneOf(Number(faceTable, row, "CSID"), faceTable)));
    }
    items.Put(Integer(s, faces, "default_hair"), "SKIVORHAIR_DEFAULT", "hair", seed);
    items.Put(Integer(s, faces, "default_brows"), "SKIVORBROWS_DEFAULT", "brows", seed);
    int64_t hair = Integer(s, faces, "hair_first");
    int64_t brows = Integer(s, faces, "brows_first");
    const fs::path hairTable = looks / "CHHR.csv";
    constexpr int kEyebrowType = 2;
    for (const auto& row : ReadRows(hairTable)) {
        const bool eyebrow = Number(hairTable, row, "HRTD") == kEyebrowType;
        // Two counters run side by side over one table: with hair from 200 and brows from 300, the
        // rows hair, brow, hair become 200, 300 and 201. A run that grows into a taken number is
        // refused by PutPicture.
        const int64_t number = eyebrow ? brows++ : hair++;
        items.Put(number, row.at("HRTX"), eyebrow ? "brows" : "hair", seed + static_cast<uint32_t>(number));
    }
}

}  // namespace

// Gives the same picture that Items::Put stores for an equal pattern, side and seed.
Picture PaintFigureTexture(std::string_view pattern, uint32_t side, uint32_t seed)
{
    Canvas canvas{side, seed, std::vector<uint8_t>(size_t{side} * side)};
    if (!Paint(pattern, canvas))
        throw std::runtime_error("no painter draws the pattern \"" + std::string(pattern) + "\"");
    return {side, side, {}, std::move(canvas.px), NeutralPalette()};
}

// Both packs are filled before the first is written, so a fault in the face data stops the run
// before this function writes either file.
void CompileFigureTextures(const Job& job)
{
    const fs::path file = job.source / "figures" / "textures.toml";
    toml::table table;
    try {
        table = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    Settings settings{file, &table, 0};
    // Set in a second step because Integer needs the settings to name the file in its errors.
    settings.side = static_cast<uint32_t>(Integer(settings, table, "side"));
    if (settings.side == 0 || settings.side > kPaletteEntries)
        throw Error(file, "\"side\" must be 1 to 256 pixels");
    const fs::path looks = job.source / "tables" / "looks";
    Items body(settings);
    BodyItems(settings, body, looks);
    Items faces(settings);
    FaceItems(settings, faces, looks);
    for (const auto& [name, items] : {std::pair{"skivor_tx.dat", &body}, std::pair{"skivface.dat", &faces}}) {
        // Must stay alive through the next call, which is handed a view of these bytes.
        const std::vector<std::byte> pack = WritePack(items->All());
        WriteOutput(job, name, {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
    }
}

}  // namespace content
