/*
 * Builds the stadiums' sky domes from a TOML recipe and packs them into one file, each at its item
 * number. The recipe gives skies and two rules that derive more from them; AllSkies joins both,
 * checks them and sorts them by item, an order that the packing relies on. CompileSky then paints
 * a square picture, of clouds or of a roof, writes the dome as model text that names the picture,
 * and compiles the two into a model. Faults in the recipe are thrown as Error, and the pack is
 * written only after every sky has compiled.
 */
#include "content/stadium/skies.h"

#include "content/common/texture_image.h"
#include "content/model/model.h"
#include "content/pack/pack.h"
#include "render/lighting/sky_lights.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "stadiums/skies.toml";
constexpr std::string_view kOutput = "stadata.dat";
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kColourMask = 0xFFFFFF;
constexpr uint32_t kWhite = 0xFFFFFF;
/// The dome reaches a little below the horizon, so that no gap shows under it behind the lowest stands.
constexpr float kBelowHorizonDegrees = 6.0f;
constexpr float kZenithDegrees = 90.0f;
/// How much lighter than the horizon the clouds are, and how fast their edges fade.
constexpr float kCloudLightening = 0.35f;
constexpr float kCloudEdge = 0.18f;
/// The noise of the clouds: this many cells across the picture, over this many octaves.
constexpr uint32_t kCloudCells = 8;
constexpr uint32_t kCloudOctaves = 3;
/// A roof's girders take this share of each bay, and its bays darken toward the horizon by this much.
constexpr float kGirderShare = 0.12f;
constexpr float kGirderShade = 0.45f;

// Settings shared by all domes: rings count from the lower edge up to the zenith, segments go once
// round, and picture is the side of the square picture in pixels.
struct Layout {
    float radius = 0;
    uint32_t rings = 0;
    uint32_t segments = 0;
    uint32_t picture = 0;
    uint32_t seed = 0;
};

struct Sky {
    uint32_t item = 0;
    std::string name;
    uint32_t zenith = 0;
    uint32_t horizon = 0;
    float clouds = 0;
    uint32_t girders = 0;  ///< a roof: its bays across the picture; 0 for an open sky
    // The place in the recipe, for messages; a derived sky keeps its base's line.
    size_t line = 0;
};

/// A rule that makes more skies from some of the recipe's: each listed item gives one at item + offset, its colours
/// mixed toward the rule's colour (both ends, or the horizon alone) and, for a rule with clouds, at least that cover.
struct Variant {
    std::string suffix;
    uint32_t offset = 0;
    uint32_t colour = 0;
    float mix = 0;
    std::optional<float> clouds;
    bool horizonOnly = false;
    std::vector<uint32_t> of;
};

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

toml::table ReadRecipe(const fs::path& file)
{
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
}

// A missing key, a value that is no whole number and one out of range all end in the same error.
// It gives the table's line, since a missing key has none of its own.
int64_t Whole(const fs::path& file, const toml::table& table, std::string_view key, int64_t lowest, int64_t highest)
{
    const std::optional<int64_t> value = table[key].value<int64_t>();
    if (!value || *value < lowest || *value > highest)
        throw Error(file, LineOf(table),
                    std::string(key) + " must be a whole number from " + std::to_string(lowest) + " to " +
                        std::to_string(highest));
    return *value;
}

float Share(const fs::path& file, const toml::table& table, std::string_view key)
{
    const std::optional<double> value = table[key].value<double>();
    if (!value || *value < 0 || *value > 1)
        throw Error(file, LineOf(table), std::string(key) + " must be a number from 0 to 1");
    return static_cast<float>(*value);
}

// The reference points into root, which must outlive it.
const toml::table& Section(const fs::path& file, const toml::table& root, std::string_view key)
{
    const toml::table* table = root[key].as_table();
    if (table == nullptr)
        throw Error(file, "the recipe has no [" + std::string(key) + "] table");
    return *table;
}

Layout ReadLayout(const fs::path& file, const toml::table& root)
{
    constexpr int64_t kFarthest = 10000;
    constexpr int64_t kMostRings = 32;
    constexpr int64_t kMostSegments = 64;
    constexpr int64_t kLargestPicture = 256;
    Layout layout;
    layout.radius = static_cast<float>(Whole(file, root, "radius", 1, kFarthest));
    // DomeText writes one more row and column of vertices than there are rings and segments, so
    // these limits allow 33 * 65 = 2145 vertices.
    layout.rings = static_cast<uint32_t>(Whole(file, root, "rings", 1, kMostRings));
    layout.segments = static_cast<uint32_t>(Whole(file, root, "segments", 3, kMostSegments));
    // The lower bound gives each of the widest cloud cells at least one pixel, and keeps picture -
    // 1, a divisor in both painters, above zero.
    layout.picture = static_cast<uint32_t>(Whole(file, root, "picture", kCloudCells, kLargestPicture));
    layout.seed = static_cast<uint32_t>(Whole(file, root, "seed", 0, UINT32_MAX));
    return layout;
}

// Only the range is checked here. AllSkies rejects a number that no sky has, and also one listed
// twice, since that would put two skies at one item.
std::vector<uint32_t> Items(const fs::path& file, const toml::table& table)
{
    const toml::array* list = table["of"].as_array();
    if (list == nullptr || list->empty())
        throw Error(file, LineOf(table), "a rule names the items it is made \"of\"");
    std::vector<uint32_t> items;
    for (const toml::node& node : *list) {
        const std::optional<int64_t> item = node.value<int64_t>();
        if (!item || *item < 0 || *item > UINT16_MAX)
            throw Error(file, LineOf(node), "\"of\" lists item numbers");
        items.push_back(static_cast<uint32_t>(*item));
    }
    return items;
}

// colour is the name of the key that holds the rule's colour, not the colour itself. The section's
// name becomes the suffix, so "rain" gives _RAIN.
Variant ReadVariant(const fs::path& file, const toml::table& root, std::string_view key, std::string_view colour,
                    bool horizonOnly)
{
    const toml::table& table = Section(file, root, key);
    Variant variant;
    variant.suffix = "_" + std::string(key);
    std::ranges::transform(variant.suffix, variant.suffix.begin(),
                           [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    variant.offset = static_cast<uint32_t>(Whole(file, table, "offset", 1, UINT16_MAX));
    variant.colour = static_cast<uint32_t>(Whole(file, table, colour, 0, kColourMask));
    variant.mix = Share(file, table, "mix");
    if (table.contains("clouds"))
        variant.clouds = Share(file, table, "clouds");
    variant.horizonOnly = horizonOnly;
    variant.of = Items(file, table);
    return variant;
}

std::vector<Sky> ReadSkies(const fs::path& file, const toml::table& root)
{
    const toml::array* list = root["sky"].as_array();
    if (list == nullptr || list->empty())
        throw Error(file, "the recipe has no [[sky]]");
    std::vector<Sky> skies;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        if (table == nullptr)
            throw Error(file, LineOf(node), "a [[sky]] is a table");
        Sky sky;
        sky.line = LineOf(*table);
        sky.item = static_cast<uint32_t>(Whole(file, *table, "item", 0, UINT16_MAX));
        const std::optional<std::string> name = (*table)["name"].value<std::string>();
        if (!name || name->empty())
            throw Error(file, sky.line, "a sky has a name");
        sky.name = *name;
        sky.zenith = static_cast<uint32_t>(Whole(file, *table, "zenith", 0, kColourMask));
        sky.horizon = static_cast<uint32_t>(Whole(file, *table, "horizon", 0, kColourMask));
        // Girders make the sky a roof: its clouds key is then not read and the cover stays 0.
        // Without girders the clouds key is required.
        if (table->contains("girders")) {
            constexpr int64_t kMostGirders = 32;
            sky.girders = static_cast<uint32_t>(Whole(file, *table, "girders", 1, kMostGirders));
        } else {
            sky.clouds = Share(file, *table, "clouds");
        }
        skies.push_back(sky);
    }
    return skies;
}

// Blends each of the three bytes on its own, as blending the whole number would carry between
// channels. The top byte of the result is 0, so painters add the alpha. From black to white at
// 0.35 a channel comes to 89.25, which gives 0x595959.
uint32_t Mix(uint32_t from, uint32_t to, float share)
{
    uint32_t mixed = 0;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const float a = static_cast<float>(from >> shift & 0xFF);
        const float b = static_cast<float>(to >> shift & 0xFF);
        const auto channel = static_cast<uint32_t>(std::lround(a + (b - a) * std::clamp(share, 0.0f, 1.0f)));
        mixed |= std::min<uint32_t>(channel, 0xFF) << shift;
    }
    return mixed;
}

Sky Derived(const Sky& base, const Variant& variant)
{
    Sky sky = base;
    sky.item = base.item + variant.offset;
    sky.name = base.name + variant.suffix;
    sky.horizon = Mix(base.horizon, variant.colour, variant.mix);
    if (!variant.horizonOnly)
        sky.zenith = Mix(base.zenith, variant.colour, variant.mix);
    // The rule's cover is a floor: 0.9 raises a sky of 0.4 to 0.9 and leaves one of 0.95 as it is.
    if (variant.clouds)
        sky.clouds = std::max(sky.clouds, *variant.clouds);
    return sky;
}

/// The recipe's skies and, in rule order, those that the rules make of them (a rule may build on an earlier one's).
std::vector<Sky> AllSkies(const fs::path& file, std::vector<Sky> skies, const std::vector<Variant>& variants)
{
    for (const Variant& variant : variants) {
        // Collected apart, so that a rule finds only the skies that stood before it ran. If rain
        // adds 10 and wide adds 20, item 3 gives 13, and wide may then list both 3 and 13 to give
        // 23 and 33.
        std::vector<Sky> made;
        for (const uint32_t item : variant.of) {
            const auto base = std::ranges::find(skies, item, &Sky::item);
            if (base == skies.end())
                throw Error(file, "the rule " + variant.suffix + " names item " + std::to_string(item) +
                                      ", which no sky has");
            if (base->girders != 0)
                throw Error(file, base->line, "a roof has no rainy or wide sky of its own");
            made.push_back(Derived(*base, variant));
        }
        skies.insert(skies.end(), made.begin(), made.end());
    }
    // Sorting puts equal items side by side for the check below and the highest item last, where
    // CompileStadiumData reads it to size the pack.
    std::ranges::sort(skies, {}, &Sky::item);
    for (size_t i = 1; i < skies.size(); ++i)
        if (skies[i].item == skies[i - 1].item)
            throw Error(file, skies[i].line, "two skies take item " + std::to_string(skies[i].item));
    return skies;
}

/// Small integer hashing for the clouds' noise: the same seed, cell and octave always give the same value.
float Lattice(uint32_t seed, uint32_t x, uint32_t y)
{
    uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 16 bits give a value from 0 to 1, both ends included.
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

/// Value noise that wraps round the dome: the picture's left and right edges meet.
float CloudNoise(uint32_t seed, float u, float v)
{
    float sum = 0;
    float weight = 1;
    float total = 0;
    uint32_t cells = kCloudCells;
    // The octaves use 8, 16 and 32 cells with weights 1, 0.5 and 0.25; dividing by the sum of the
    // weights, 1.75, brings the result back to 0..1.
    for (uint32_t octave = 0; octave < kCloudOctaves; ++octave) {
        const float x = u * static_cast<float>(cells);
        const float y = v * static_cast<float>(cells);
        const auto x0 = static_cast<uint32_t>(x);
        const auto y0 = static_cast<uint32_t>(y);
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        const uint32_t octaveSeed = seed + octave * 7919u;
        // The remainder sends the column past the last back to column 0, which closes the seam.
        // Rows do not wrap: at v = 1 their indices run past the cell count, which works because
        // values are hashed and not read from a table.
        const auto at = [&](uint32_t cx, uint32_t cy) { return Lattice(octaveSeed, cx % cells, cy); };
        const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        sum += (top + (bottom - top) * fy) * weight;
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

/// The sky's colour at a height of the picture: t 0 at the zenith, 1 at the horizon, the horizon's colour rising
/// faster near the ground.
uint32_t Gradient(const Sky& sky, float t)
{
    // Squaring t keeps the zenith's colour longer: halfway down, only a quarter of the horizon's
    // colour is mixed in.
    return Mix(sky.zenith, sky.horizon, t * t);
}

Picture PaintOpenSky(const Sky& sky, const Layout& layout, uint32_t seed)
{
    Picture picture{layout.picture, layout.picture, {}, {}, {}};
    picture.pixels.resize(static_cast<size_t>(layout.picture) * layout.picture);
    // Clouds take their tint from the horizon, so a rule that recolours the horizon recolours them
    // too.
    const uint32_t cloud = Mix(sky.horizon, kWhite, kCloudLightening);
    for (uint32_t y = 0; y < layout.picture; ++y) {
        // Rows divide by picture - 1, so that the last row is exactly the horizon; columns divide
        // by picture, because the column after the last is the first one again.
        const float t = static_cast<float>(y) / static_cast<float>(layout.picture - 1);
        const uint32_t base = Gradient(sky, t);
        for (uint32_t x = 0; x < layout.picture; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(layout.picture);
            // With clouds at 0.4 the threshold below is 0.6, so noise of 0.69 gives a cover of 0.5
            // and noise from 0.78 up gives full cloud.
            const float noise = CloudNoise(seed, u, t);
            // The cover is the share of the sky above the threshold; its edge fades over a short band.
            const float cover = std::clamp((noise - (1.0f - sky.clouds)) / kCloudEdge, 0.0f, 1.0f);
            picture.pixels[static_cast<size_t>(y) * layout.picture + x] = kOpaque | Mix(base, cloud, cover);
        }
    }
    return picture;
}

Picture PaintRoof(const Sky& sky, const Layout& layout)
{
    Picture picture{layout.picture, layout.picture, {}, {}, {}};
    picture.pixels.resize(static_cast<size_t>(layout.picture) * layout.picture);
    // The width of a bay in pixels may be fractional, hence the float remainders below. With 128
    // pixels and 4 girders it is 32, and a girder takes pixels 0 to 3, as 3/32 is below 0.12 and
    // 4/32 is not.
    const float bay = static_cast<float>(layout.picture) / static_cast<float>(sky.girders);
    for (uint32_t y = 0; y < layout.picture; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(layout.picture - 1);
        const uint32_t panel = Gradient(sky, t);
        // The girder is the panel's colour taken 45 percent of the way to black: a channel of 200
        // becomes 110.
        const uint32_t girder = Mix(panel, 0, kGirderShade);
        for (uint32_t x = 0; x < layout.picture; ++x) {
            const float across = std::fmod(static_cast<float>(x), bay) / bay;
            const float down = std::fmod(static_cast<float>(y), bay) / bay;
            const bool onGirder = across < kGirderShare || down < kGirderShare;
            picture.pixels[static_cast<size_t>(y) * layout.picture + x] = kOpaque | (onGirder ? girder : panel);
        }
    }
    return picture;
}

/// The dome's picture is named for its item: texture names hold at most 15 characters, the skies' own names more.
std::string PictureName(const Sky& sky)
{
    // The prefix takes 8 characters, which leaves 7 for the number. The material and the texture
    // image both get the name from here, so that they agree.
    return "SKYDOME_" + std::to_string(sky.item);
}

/// The half sphere with the second axis round and the third up, seen from inside: every triangle is written both
/// ways round, so that the dome shows whichever faces the renderer keeps.
std::string DomeText(const Sky& sky, const Layout& layout)
{
    std::ostringstream text;
    text << "model " << sky.name << "\nmaterial sky pass=stock/OnePass texture=" << PictureName(sky)
         << "\nbuffer dome plain\n";
    const float degrees = std::numbers::pi_v<float> / 180.0f;
    for (uint32_t ring = 0; ring <= layout.rings; ++ring) {
        const float share = static_cast<float>(ring) / static_cast<float>(layout.rings);
        // Elevation climbs from -6 to 90 degrees in equal steps, 12 degrees each with 8 rings. The
        // picture spans the same range, so the true horizon lies at 1 - 6/96 = 0.9375 of its
        // height.
        const float elevation = (-kBelowHorizonDegrees + (kZenithDegrees + kBelowHorizonDegrees) * share) * degrees;
        // The last segment repeats the first one's position with a texture coordinate of 1 instead
        // of 0. With a shared vertex the last strip would run backwards through the whole picture.
        for (uint32_t segment = 0; segment <= layout.segments; ++segment) {
            const float round = static_cast<float>(segment) / static_cast<float>(layout.segments);
            const float angle = round * 2.0f * std::numbers::pi_v<float>;
            const std::array<float, 3> direction{std::cos(elevation) * std::cos(angle),
                                                 std::cos(elevation) * std::sin(angle), std::sin(elevation)};
            // Position, inward normal, then texture coordinates. The second coordinate is 1 on the
            // lowest ring and 0 at the zenith, because the painters put the zenith in row 0.
            text << "v " << direction[0] * layout.radius << ' ' << direction[1] * layout.radius << ' '
                 << direction[2] * layout.radius << ' ' << -direction[0] << ' ' << -direction[1] << ' ' << -direction[2]
                 << ' ' << round << ' ' << 1.0f - share << '\n';
        }
    }
    text << "cluster dome material=sky\ni";
    const uint32_t row = layout.segments + 1;
    for (uint32_t ring = 0; ring < layout.rings; ++ring) {
        for (uint32_t segment = 0; segment < layout.segments; ++segment) {
            // a and b lie on the lower ring, c and d above them. Each cell gives two triangles and
            // the same two reversed, 12 indices in all.
            const uint32_t a = ring * row + segment;
            const uint32_t b = a + 1;
            const uint32_t c = a + row;
            const uint32_t d = c + 1;
            text << ' ' << a << ' ' << c << ' ' << b << ' ' << b << ' ' << c << ' ' << d;
            text << ' ' << a << ' ' << b << ' ' << c << ' ' << b << ' ' << d << ' ' << c;
        }
    }
    text << '\n';
    return text.str();
}

CompiledSky CompileSky(const fs::path& file, const Sky& sky, const Layout& layout)
{
    // A roof uses no noise. Adding the item to the seed gives each open sky clouds of its own that
    // stay the same from run to run.
    const Picture picture =
        sky.girders != 0 ? PaintRoof(sky, layout) : PaintOpenSky(sky, layout, layout.seed + sky.item);
    const std::string pictureName = PictureName(sky);
    const std::vector<std::byte> textures = TextureImage(std::span(&picture, 1), std::span(&pictureName, 1));
    CompiledModel model = CompileModelText(DomeText(sky, layout), file, textures);
    // The picture's side, the rings and the segments set in the recipe drive this size, so those
    // are what to lower when a dome does not fit.
    if (model.image.size() > render::kSkyModelBytes)
        throw Error(file, sky.line,
                    "the dome " + sky.name + " takes " + std::to_string(model.image.size()) +
                        " bytes, more than the sky's " + std::to_string(render::kSkyModelBytes));
    return {sky.item, sky.name, std::move(model.image)};
}

}  // namespace

std::vector<CompiledSky> CompileSkies(const fs::path& recipe)
{
    const toml::table root = ReadRecipe(recipe);
    const Layout layout = ReadLayout(recipe, root);
    // Rain must come before wide: rules run in this order, and only a later one can build on the
    // skies of an earlier one.
    const std::vector<Variant> variants = {ReadVariant(recipe, root, "rain", "grey", false),
                                           ReadVariant(recipe, root, "wide", "haze", true)};
    std::vector<CompiledSky> compiled;
    for (const Sky& sky : AllSkies(recipe, ReadSkies(recipe, root), variants))
        compiled.push_back(CompileSky(recipe, sky, layout));
    return compiled;
}

void CompileStadiumData(const Job& job)
{
    const fs::path recipe = job.source / kRecipe;
    // A source without the recipe is no error; the output is just not written.
    if (!fs::exists(recipe))
        return;
    const std::vector<CompiledSky> skies = CompileSkies(recipe);
    // One entry for each number up to the highest: with skies at 2 and 5 there are six, and 0, 1,
    // 3 and 4 keep their default. back() needs at least one sky, which ReadSkies ensures by
    // throwing on an empty list.
    std::vector<PackItem> items(skies.back().item + 1);
    for (const CompiledSky& sky : skies)
        items[sky.item] = {sky.name, sky.model};
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
