/*
 * Draws the menu pictures from plain shapes and packs them into four resource files. The recipe
 * gives the shapes, sizes and neutral colours, and the league's teams file gives the team names
 * and colours. BuildMenuPictures reads both and checks the team settings, then builds one pack
 * whose items are themselves packs of pictures, and three team packs that TeamFile fills by
 * calling a drawing function for each team. The drawing functions start from a filled picture and
 * lay further shapes over it with Paint. CompileMenuPictures writes the results out.
 */
#include "content/pictures/pictures.h"

#include "content/pack/pack.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "pictures/menus.toml";
constexpr std::string_view kTeams = "league/teams.toml";
constexpr std::string_view kAllPictures = "ui_all.dat";
/// The libraries of "ui_all.dat": shared, front end, office, office screens.
constexpr size_t kLibraryCount = 4;
// The limit on edges read from the recipe. It also keeps the 32-bit sums in Blend far from
// overflow, as a channel times the height is at most 255 * 1024.
constexpr uint32_t kLargestEdge = 1024;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kClear = 0;

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

toml::table Parse(const fs::path& file)
{
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
}

// Reads the value as 64 bits and checks it before narrowing, so a negative number is refused
// instead of wrapping, while a colour such as 0xFF102030 still fits.
uint32_t Number(const fs::path& file, const toml::node& node, uint32_t lowest, uint32_t highest, std::string_view what)
{
    const std::optional<int64_t> value = node.value<int64_t>();
    if (!value || *value < lowest || *value > highest)
        throw Error(file, LineOf(node),
                    std::string(what) + " must be a number from " + std::to_string(lowest) + " to " +
                        std::to_string(highest));
    return static_cast<uint32_t>(*value);
}

uint32_t Field(const fs::path& file, const toml::table& table, std::string_view key, uint32_t lowest, uint32_t highest)
{
    const toml::node* node = table.get(key);
    if (!node)
        throw Error(file, LineOf(table), "\"" + std::string(key) + "\" is missing");
    return Number(file, *node, lowest, highest, key);
}

// These colours are full 0xAARRGGBB values whose alpha is kept as written, unlike the team
// colours, which NamedColour makes opaque.
std::array<uint32_t, 2> ColourPair(const fs::path& file, const toml::table& table)
{
    const toml::array* colours = table["colours"].as_array();
    if (!colours || colours->size() != 2)
        throw Error(file, LineOf(table), "\"colours\" must list two colours");
    return {Number(file, (*colours)[0], 0, 0xFFFFFFFF, "a colour"),
            Number(file, (*colours)[1], 0, 0xFFFFFFFF, "a colour")};
}

Picture Blank(uint32_t width, uint32_t height, uint32_t colour)
{
    return {width, height, std::vector<uint32_t>(size_t{width} * height, colour)};
}

/// Runs over every pixel with its coordinates.
void Paint(Picture& picture, const std::function<std::optional<uint32_t>(uint32_t, uint32_t)>& colourAt)
{
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            if (const std::optional<uint32_t> colour = colourAt(x, y))
                picture.pixels[size_t{y} * picture.width + x] = *colour;
}

// Mixes the four 8-bit channels, alpha included, one at a time so that none carries into the next.
// Division rounds down: from 0 to 255 in 4 steps, step 1 gives 63 and step 3 gives 191. The value
// of steps must not be zero, and step must not exceed it, or the unsigned subtraction wraps.
uint32_t Blend(uint32_t from, uint32_t to, uint32_t step, uint32_t steps)
{
    uint32_t colour = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (from >> shift) & 0xFF;
        const uint32_t b = (to >> shift) & 0xFF;
        colour |= ((a * (steps - step) + b * step) / steps) << shift;
    }
    return colour;
}

Picture Gradient(uint32_t width, uint32_t height, uint32_t top, uint32_t foot)
{
    Picture picture = Blank(width, height, top);
    // The row number runs from 0 to height - 1, so the first row is exactly the top colour and the
    // last stays one step short of the foot colour. A picture one row high is all top colour.
    Paint(picture, [&](uint32_t, uint32_t y) { return Blend(top, foot, y, height); });
    return picture;
}

Picture Frame(uint32_t width, uint32_t height, uint32_t fill, uint32_t border, uint32_t thickness)
{
    Picture picture = Blank(width, height, fill);
    Paint(picture, [&](uint32_t x, uint32_t y) -> std::optional<uint32_t> {
        // Adding the thickness to x, rather than taking it from the width, avoids unsigned wrap
        // when the border is wider than the picture; such a picture is all border. With width 8
        // and thickness 2, columns 0, 1, 6 and 7 are border.
        const bool edge = x < thickness || y < thickness || x + thickness >= width || y + thickness >= height;
        return edge ? std::optional(border) : std::nullopt;
    });
    return picture;
}

/// Twice the squared distance of a pixel's centre from the picture's centre, in half pixels, so that all stays whole.
int64_t DistanceSquared(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // Measured in half pixels, a width of 4 puts the pixel centres at -3, -1, 1 and 3. The sum of
    // squares is therefore four times the squared distance in whole pixels, which Within matches
    // by multiplying its squared radius by 4.
    const int64_t dx = int64_t{2} * x + 1 - width;
    const int64_t dy = int64_t{2} * y + 1 - height;
    return dx * dx + dy * dy;
}

// The radius is in whole pixels. A radius of 0 still takes in the centre pixel when both edges are
// odd, and no pixel when either is even.
bool Within(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t radius)
{
    return DistanceSquared(x, y, width, height) <= int64_t{4} * radius * radius;
}

Picture Disc(uint32_t width, uint32_t height, uint32_t inside, uint32_t ring, uint32_t thickness)
{
    Picture picture = Blank(width, height, kClear);
    // The shorter edge sets the size, so the disc fits a picture that isn't square, and what lies
    // outside it stays clear.
    const uint32_t radius = std::min(width, height) / 2;
    // A ring as thick as the radius or thicker leaves an inner radius of 0 instead of wrapping
    // round. For a 64 by 64 picture with a ring of 6, the radius is 32 and the inner one 26.
    const uint32_t inner = radius > thickness ? radius - thickness : 0;
    Paint(picture, [&](uint32_t x, uint32_t y) -> std::optional<uint32_t> {
        // The inner disc has to be tested first, because its pixels also lie within the outer
        // radius.
        if (Within(x, y, width, height, inner))
            return inside;
        if (Within(x, y, width, height, radius))
            return ring;
        return std::nullopt;
    });
    return picture;
}

// Size and colours are needed by every shape and read first; border or ring is read only for the
// shape that uses it. A missing shape equals none of the names and ends in the error at the foot.
Picture LibraryPicture(const fs::path& file, const toml::table& entry)
{
    const std::optional<std::string> shape = entry["shape"].value<std::string>();
    const uint32_t width = Field(file, entry, "width", 1, kLargestEdge);
    const uint32_t height = Field(file, entry, "height", 1, kLargestEdge);
    const auto [first, second] = ColourPair(file, entry);
    if (shape == "gradient")
        return Gradient(width, height, first, second);
    if (shape == "frame")
        return Frame(width, height, first, second, Field(file, entry, "border", 1, kLargestEdge / 2));
    if (shape == "disc")
        return Disc(width, height, first, second, Field(file, entry, "ring", 1, kLargestEdge / 2));
    throw Error(file, LineOf(entry), "a picture's shape is gradient, frame or disc");
}

/// A library: a resource file whose item n is the texture image of picture n, named for it.
std::vector<std::byte> Library(const fs::path& file, const toml::table& library)
{
    const toml::array* pictures = library["picture"].as_array();
    if (!pictures || pictures->empty())
        throw Error(file, LineOf(library), "a library lists at least one picture");
    std::vector<PackItem> items;
    for (const toml::node& node : *pictures) {
        const toml::table* entry = node.as_table();
        const std::optional<std::string> name = entry ? (*entry)["name"].value<std::string>() : std::nullopt;
        if (!name || name->empty())
            throw Error(file, LineOf(node), "a picture needs a name");
        const Picture picture = LibraryPicture(file, *entry);
        items.push_back({*name, TextureImage(std::span(&picture, 1))});
    }
    return WritePack(items);
}

// Packs the libraries as items of an outer file, each item being a complete resource file made by
// Library. Their order in the recipe is their item number, so moving one changes the number it is
// found under.
std::vector<std::byte> AllPictures(const fs::path& file, const toml::table& recipe)
{
    const toml::array* libraries = recipe["library"].as_array();
    if (!libraries || libraries->size() != kLibraryCount)
        throw Error(file, "there must be " + std::to_string(kLibraryCount) + " libraries");
    std::vector<PackItem> items;
    for (const toml::node& node : *libraries) {
        const toml::table* library = node.as_table();
        const std::optional<std::string> name = library ? (*library)["name"].value<std::string>() : std::nullopt;
        if (!name)
            throw Error(file, LineOf(node), "a library needs a name");
        items.push_back({*name, Library(file, *library)});
    }
    return WritePack(items);
}

// What the team drawings need to know of a team, with both colours as 0xAARRGGBB. The entry for no
// team uses it too.
struct TeamColours {
    std::string name;
    uint32_t primary = 0;
    uint32_t secondary = 0;
};

// Looks a colour's name up in the palette. Palette values are plain 0xRRGGBB, and the alpha is
// added here, so 0x102030 becomes 0xFF102030.
uint32_t NamedColour(const fs::path& file, const toml::table& palette, const toml::node& name)
{
    const std::optional<std::string> key = name.value<std::string>();
    const toml::node* colour = key ? palette.get(*key) : nullptr;
    if (!colour)
        throw Error(file, LineOf(name), "a team's colour must be one of [colours]");
    return kOpaque | Number(file, *colour, 0, 0xFFFFFF, "a colour");
}

/// The teams in the order of their slots, whose ids count from 1: conference by conference, division by division.
std::vector<TeamColours> ReadTeams(const fs::path& file)
{
    const toml::table root = Parse(file);
    const toml::table* palette = root["colours"].as_table();
    if (!palette)
        throw Error(file, "[colours] is missing");
    std::vector<TeamColours> teams;
    const toml::array* conferences = root["conference"].as_array();
    // A missing or wrongly typed list counts as an empty one at each of the three levels, so a gap
    // in the file isn't an error until no team at all is found.
    for (const toml::node& conference : conferences ? *conferences : toml::array{}) {
        const toml::array* divisions =
            conference.as_table() ? (*conference.as_table())["division"].as_array() : nullptr;
        for (const toml::node& division : divisions ? *divisions : toml::array{}) {
            const toml::array* members = division.as_table() ? (*division.as_table())["teams"].as_array() : nullptr;
            for (const toml::node& team : members ? *members : toml::array{}) {
                const toml::table* entry = team.as_table();
                const toml::array* colours = entry ? (*entry)["colours"].as_array() : nullptr;
                const std::optional<std::string> name = entry ? (*entry)["name"].value<std::string>() : std::nullopt;
                if (!colours || colours->size() != 2 || !name)
                    throw Error(file, LineOf(team), "a team needs a name and two colours");
                // The place in this list decides the item number in the team files, where teams[0]
                // becomes item 1. Adding or moving a team in the league's file shifts those after
                // it.
                teams.push_back(
                    {*name, NamedColour(file, *palette, (*colours)[0]), NamedColour(file, *palette, (*colours)[1])});
            }
        }
    }
    if (teams.empty())
        throw Error(file, "no teams are listed");
    return teams;
}

/// A banner: the primary colour with a band of the secondary across its middle third and a thin edge above and below.
Picture Sideline(uint32_t width, uint32_t height, const TeamColours& team)
{
    Picture picture = Blank(width, height, team.primary);
    // At least one row, so that pictures lower than 16 rows keep their edge.
    const uint32_t edge = std::max(1u, height / 16);
    Paint(picture, [&](uint32_t, uint32_t y) -> std::optional<uint32_t> {
        // The foot of the band is measured from the bottom, which keeps it centred when the height
        // doesn't divide by 3. At height 64 the band is rows 21 to 42, and the edges are rows 0 to
        // 3 and 60 to 63.
        const bool band = y >= height / 3 && y < height - height / 3;
        const bool rim = y < edge || y + edge >= height;
        return band || rim ? std::optional(team.secondary) : std::nullopt;
    });
    return picture;
}

/// A badge: a disc of the primary colour in a ring of the secondary, with a dot of the secondary at its centre.
Picture Logo(uint32_t size, const TeamColours& team)
{
    // At size 64 the ring is 6 pixels thick around an inner radius of 26, and the dot has a radius
    // of 10. The dot is painted second, since it lies on the inner disc and would be covered
    // otherwise.
    Picture picture = Disc(size, size, team.primary, team.secondary, std::max(1u, size / 10));
    Paint(picture, [&](uint32_t x, uint32_t y) -> std::optional<uint32_t> {
        return Within(x, y, size, size, size / 6) ? std::optional(team.secondary) : std::nullopt;
    });
    return picture;
}

/// A helmet from the front: the upper three quarters of a disc in the primary colour, a stripe of the secondary down
/// its middle, and two bars of the face mask across its lower part.
Picture Helmet(uint32_t size, uint32_t mask, const TeamColours& team)
{
    Picture picture = Blank(size, size, kClear);
    const uint32_t radius = size / 2;
    // The shell stops at this row. At size 64 that is row 48, with a radius of 32, a stripe
    // reaching 4 pixels to each side of the middle and bars 3 rows thick.
    const uint32_t shellFoot = size - size / 4;
    const uint32_t stripe = std::max(1u, size / 16);
    const uint32_t bar = std::max(1u, size / 20);
    // The top rows of the two bars. At size 64 they are 38 and 44, so the bars cover rows 38 to 40
    // and 44 to 46, just above the shell's foot at 48.
    const std::array barsAt{size / 2 + size / 10, size / 2 + size / 5};
    Paint(picture, [&](uint32_t x, uint32_t y) -> std::optional<uint32_t> {
        const bool shell = y < shellFoot && Within(x, y, size, size, radius);
        // Leaving early keeps the pixels outside the shell clear and also clips the bars and the
        // stripe to its outline.
        if (!shell)
            return std::nullopt;
        const bool onBar = std::ranges::any_of(barsAt, [&](uint32_t at) { return y >= at && y < at + bar; });
        if (onBar && x >= size / 4 && x < size - size / 4)
            return mask;
        // Written as x + stripe >= radius to stay clear of unsigned subtraction. At size 64 it
        // covers columns 28 to 35 and ends above row 32, before the first bar.
        const bool onStripe = x + stripe >= radius && x < radius + stripe && y < size / 2;
        return onStripe ? team.secondary : team.primary;
    });
    return picture;
}

/// A team file: item 0 for no team in the neutral colours, then item n for the team with id n.
std::vector<std::byte> TeamFile(const std::vector<TeamColours>& teams, const TeamColours& neutral,
                                const std::function<Picture(const TeamColours&)>& draw)
{
    std::vector<PackItem> items;
    const auto add = [&](const TeamColours& team) {
        const Picture picture = draw(team);
        items.push_back({team.name, TextureImage(std::span(&picture, 1))});
    };
    // The neutral entry has to go in first: it takes item 0 and so moves the first team to item 1,
    // in step with ids that count from 1.
    add(neutral);
    std::ranges::for_each(teams, add);
    return WritePack(items);
}

}  // namespace

std::vector<PictureFile> BuildMenuPictures(const fs::path& source)
{
    const fs::path recipeFile = source / kRecipe;
    const toml::table recipe = Parse(recipeFile);
    const std::vector<TeamColours> teams = ReadTeams(source / kTeams);
    // This and the tables taken from it below point into the parsed recipe, which must outlive
    // them.
    const toml::table* look = recipe["teams"].as_table();
    if (!look)
        throw Error(recipeFile, "[teams] is missing");
    const toml::table* sideline = (*look)["sideline"].as_table();
    const toml::table* logo = (*look)["logo"].as_table();
    const toml::table* helmet = (*look)["helmet"].as_table();
    if (!sideline || !logo || !helmet)
        throw Error(recipeFile, LineOf(*look), "[teams] needs sideline, logo and helmet");
    const uint32_t bannerWidth = Field(recipeFile, *sideline, "width", 1, kLargestEdge);
    const uint32_t bannerHeight = Field(recipeFile, *sideline, "height", 1, kLargestEdge);
    const uint32_t logoSize = Field(recipeFile, *logo, "size", 1, kLargestEdge);
    const uint32_t helmetSize = Field(recipeFile, *helmet, "size", 1, kLargestEdge);
    // The mask and the two neutral colours are used with the alpha they are written with, so an
    // opaque one needs its FF in the recipe.
    const uint32_t mask = Field(recipeFile, *look, "mask", 0, 0xFFFFFFFF);
    const toml::array* neutralColours = (*look)["neutral"].as_array();
    if (!neutralColours || neutralColours->size() != 2)
        throw Error(recipeFile, LineOf(*look), "\"neutral\" must list two colours");
    const TeamColours neutral{"no team", Number(recipeFile, (*neutralColours)[0], 0, 0xFFFFFFFF, "a colour"),
                              Number(recipeFile, (*neutralColours)[1], 0, 0xFFFFFFFF, "a colour")};
    // The drawing functions capture the sizes and the mask by reference. That holds because
    // TeamFile calls them before it returns and keeps no copy.
    return {
        {std::string(kAllPictures), AllPictures(recipeFile, recipe)},
        {"ui_sliv.dat",
         TeamFile(teams, neutral, [&](const TeamColours& t) { return Sideline(bannerWidth, bannerHeight, t); })},
        {"ui_tmlo.dat", TeamFile(teams, neutral, [&](const TeamColours& t) { return Logo(logoSize, t); })},
        {"ui_hlmt.dat", TeamFile(teams, neutral, [&](const TeamColours& t) { return Helmet(helmetSize, mask, t); })},
    };
}

void CompileMenuPictures(const Job& job)
{
    // The four files are built in memory before the first is written, so an error in the recipe or
    // the teams file is thrown before this step has put out anything.
    for (const PictureFile& file : BuildMenuPictures(job.source))
        WriteOutput(job, file.name, {reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()});
}

}  // namespace content
