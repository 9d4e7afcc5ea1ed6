#include "content/office/team_textures.h"

#include "content/common/job.h"
#include "core/image/block_letters.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kOpaque = 0xFF000000;
/// The art indices of one run; art index a is the team of logo number a - 1.
constexpr size_t kArts = 33;
/// The office's lights that a window view is drawn in: day, evening, night and a small stadium's day.
constexpr size_t kLightVariants = 4;
enum class Light : uint8_t { Day, Evening, Night, SmallStadium };

// The office's own tones, which the plain office shows where no team is dressed.
constexpr uint32_t kPlainPrimary = 0xFF6E737A;
constexpr uint32_t kPlainSecondary = 0xFFDCDCD8;
constexpr uint32_t kPlainWall = 0xFFE4E0D8;
constexpr uint32_t kFrame = 0xFF3A2A1C;
constexpr uint32_t kGrass = 0xFF2F7D3A;
constexpr uint32_t kMaskGrey = 0xFF9CA0A6;

/// A drawing of one kind of surface for a team.
using Draw = Picture (*)(const OfficeTeam& team);

Picture Blank(uint32_t width, uint32_t height, uint32_t colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(size_t{width} * height, colour);
    return picture;
}

void Put(Picture& picture, int64_t x, int64_t y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    picture.pixels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)] = colour;
}

void Fill(Picture& picture, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour)
{
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
            Put(picture, x, y, colour);
}

/// A colour lightened (share above 0) or darkened (below 0) toward white or black.
uint32_t Tone(uint32_t colour, float share)
{
    uint32_t out = kOpaque;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const auto channel = static_cast<float>((colour >> shift) & 0xFF);
        const float target = share > 0 ? 255.0f : 0.0f;
        const float mixed = channel + (target - channel) * std::abs(share);
        out |= static_cast<uint32_t>(std::clamp(mixed, 0.0f, 255.0f) + 0.5f) << shift;
    }
    return out;
}

/// The largest scale up to `most` at which the text fits the width, at least 1.
uint32_t ScaleToFit(std::string_view text, uint32_t width, uint32_t most)
{
    return core::BlockLettersScaleToFit(text, width, most);
}

/// Letters centred on (cx, cy); characters that have no glyph leave a gap.
void Letters(Picture& picture, std::string_view text, int64_t cx, int64_t cy, uint32_t scale, uint32_t colour)
{
    core::DrawBlockLetters({picture.pixels, picture.width, picture.height}, text, cx, cy, scale, colour);
}

/// Whether a badge carries the team's mark: not where it lies on the floor, whose pictures read mirrored.
enum class Marked : uint8_t { No, Yes };

/// The team's badge: a disc of its first colour in a ring of its second, with its mark across the middle.
void Badge(Picture& picture, int64_t cx, int64_t cy, int64_t radius, const OfficeTeam& team,
           Marked marked = Marked::Yes)
{
    const int64_t ring = std::max<int64_t>(2, radius / 7);
    for (int64_t y = cy - radius; y <= cy + radius; ++y) {
        for (int64_t x = cx - radius; x <= cx + radius; ++x) {
            const int64_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 > radius * radius)
                continue;
            const bool onRing = d2 > (radius - ring) * (radius - ring);
            Put(picture, x, y, onRing ? team.secondary : team.primary);
        }
    }
    if (marked == Marked::No) {
        Fill(picture, cx - radius / 3, cy - radius / 3, cx + radius / 3, cy + radius / 3, team.secondary);
        return;
    }
    const auto inside = static_cast<uint32_t>(2 * (radius - ring) - 2);
    Letters(picture, team.mark, cx, cy, ScaleToFit(team.mark, inside, 3), team.secondary);
}

Picture Logo(const OfficeTeam& team)
{
    Picture picture = Blank(64, 64, Tone(team.secondary, 0.7f));
    Fill(picture, 0, 0, 64, 3, kFrame);
    Fill(picture, 0, 61, 64, 64, kFrame);
    Fill(picture, 0, 0, 3, 64, kFrame);
    Fill(picture, 61, 0, 64, 64, kFrame);
    Badge(picture, 32, 32, 26, team);
    return picture;
}

/// A helmet from the side, facing right: a dome in the team's first colour with a stripe of its second over the top,
/// shown in a light case.
Picture Helmet(const OfficeTeam& team)
{
    Picture picture = Blank(64, 64, 0xFFE8E8E4);
    const int64_t cx = 30;
    const int64_t cy = 36;
    const int64_t radius = 22;
    for (int64_t y = cy - radius; y <= cy + 12; ++y) {
        for (int64_t x = cx - radius; x <= cx + radius; ++x) {
            const int64_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 > radius * radius)
                continue;
            const bool stripe = std::abs(x - cx) < 3;
            Put(picture, x, y, stripe ? team.secondary : team.primary);
        }
    }
    // The ear hole, and the face mask's bars at the front.
    Fill(picture, cx - 9, cy, cx - 4, cy + 5, Tone(team.primary, -0.5f));
    for (const int64_t bar : {cy + 2, cy + 8})
        Fill(picture, cx + radius - 8, bar, cx + radius + 6, bar + 2, kMaskGrey);
    Fill(picture, cx + radius + 4, cy + 2, cx + radius + 6, cy + 10, kMaskGrey);
    return picture;
}

/// The face mask in the team's second colour over its first.
Picture Visor(const OfficeTeam& team)
{
    Picture picture = Blank(32, 32, Tone(team.primary, -0.35f));
    for (const int64_t bar : {8, 16, 24})
        Fill(picture, 2, bar - 1, 30, bar + 2, team.secondary);
    Fill(picture, 14, 4, 18, 30, team.secondary);
    return picture;
}

/// A wide mural: the badge at the left, the team's name on its first colour, bands of its second above and below.
Picture Mural(const OfficeTeam& team)
{
    Picture picture = Blank(128, 64, team.primary);
    Fill(picture, 0, 0, 128, 7, team.secondary);
    Fill(picture, 0, 57, 128, 64, team.secondary);
    Badge(picture, 28, 32, 20, team);
    Letters(picture, team.name, 88, 32, ScaleToFit(team.name, 76, 2), team.secondary);
    return picture;
}

/// A rug of the team's first colour with a border of its second and the badge in the middle.
Picture Rug(const OfficeTeam& team)
{
    Picture picture = Blank(64, 64, team.secondary);
    Fill(picture, 4, 4, 60, 60, team.primary);
    Fill(picture, 7, 7, 57, 9, team.secondary);
    Fill(picture, 7, 55, 57, 57, team.secondary);
    Badge(picture, 32, 32, 18, team, Marked::No);
    return picture;
}

/// The sky over a stadium in a light, from the top of the picture to the horizon.
uint32_t Sky(Light light, float height)
{
    switch (light) {
    case Light::Evening:
        return Tone(0xFFE08040, -0.5f * height);
    case Light::Night:
        return Tone(0xFF141E3C, -0.3f * height);
    default:
        return Tone(0xFF78B4E6, 0.35f * (1.0f - height));
    }
}

/// A stadium's bowl from outside in the team's colours: sky, tiers of stands in its first colour with a rim of its
/// second, and a strip of field seen through its opening. `scale` shrinks it toward the horizon.
Picture Stadium(uint32_t width, uint32_t height, const OfficeTeam& team, Light light, float scale)
{
    Picture picture = Blank(width, height, 0);
    const auto horizon = static_cast<int64_t>(height * 3 / 4);
    for (int64_t y = 0; y < static_cast<int64_t>(height); ++y) {
        const float up = static_cast<float>(y) / static_cast<float>(horizon);
        const uint32_t colour = y < horizon ? Sky(light, up) : Tone(kGrass, -0.3f);
        Fill(picture, 0, y, width, y + 1, colour);
    }
    const float small = light == Light::SmallStadium ? 0.7f : 1.0f;
    const auto half = static_cast<int64_t>(static_cast<float>(width) * 0.42f * scale * small);
    const auto tall = static_cast<int64_t>(static_cast<float>(height) * 0.55f * scale * small);
    const int64_t cx = width / 2;
    const uint32_t stands = light == Light::Night ? Tone(team.primary, -0.4f) : team.primary;
    for (int64_t y = horizon - tall; y < horizon; ++y) {
        // The bowl widens toward its foot; every third row is a tier's shadow.
        const float down = static_cast<float>(y - (horizon - tall)) / static_cast<float>(std::max<int64_t>(1, tall));
        const auto reach = static_cast<int64_t>(static_cast<float>(half) * (0.8f + 0.2f * down));
        const uint32_t row = (y - (horizon - tall)) % 3 == 2 ? Tone(stands, -0.25f) : stands;
        Fill(picture, cx - reach, y, cx + reach, y + 1, row);
    }
    Fill(picture, cx - half * 4 / 5, horizon - tall, cx + half * 4 / 5, horizon - tall + std::max<int64_t>(1, tall / 8),
         team.secondary);
    if (light == Light::Night || light == Light::Evening)
        for (const int64_t at : {cx - half, cx + half - 2})
            Fill(picture, at, horizon - tall - 3, at + 2, horizon - tall - 1, 0xFFFFF4C0);
    return picture;
}

/// A framed picture of the team's stadium by day.
Picture StadiumPicture(const OfficeTeam& team)
{
    Picture picture = Stadium(64, 64, team, Light::Day, 1.0f);
    Fill(picture, 0, 0, 64, 4, kFrame);
    Fill(picture, 0, 60, 64, 64, kFrame);
    Fill(picture, 0, 0, 4, 64, kFrame);
    Fill(picture, 60, 0, 64, 64, kFrame);
    return picture;
}

/// A drape in folds of the team's first colour, with a hem of its second.
Picture Drape(const OfficeTeam& team)
{
    Picture picture = Blank(32, 64, team.primary);
    for (uint32_t x = 0; x < 32; ++x) {
        const float fold = std::sin(static_cast<float>(x) * 0.8f) * 0.18f;
        Fill(picture, x, 0, x + 1, 58, Tone(team.primary, fold));
    }
    Fill(picture, 0, 58, 32, 64, team.secondary);
    return picture;
}

/// The team's name in its first colour, shadowed in its second, on the wall's tone.
Picture Lettering(const OfficeTeam& team)
{
    // The game paints the same plate again when the team takes a new name.
    Picture picture = Blank(128, 32, kPlainWall);
    core::DrawNamePlate({picture.pixels, picture.width, picture.height}, team.name,
                        {.ground = kPlainWall, .ink = team.primary, .shadow = team.secondary});
    return picture;
}

struct Run {
    std::string_view material;
    Draw draw;
};
// In the order of the team file's runs.
constexpr Run kRuns[] = {{"LOGO_LG_CO", Logo}, {"HELMET_COL", Helmet}, {"VISOR_COL", Visor},
                         {"MURAL_COL", Mural}, {"RUG_COL", Rug},       {"STAPCS_COL", StadiumPicture},
                         {"DRAPE_COL", Drape}, {"FONT_COL", Lettering}};
constexpr std::string_view kWindowMaterials[] = {"STADIUMBG1", "STADIUMBG2"};
constexpr uint32_t kWindowWidth = 64;
constexpr uint32_t kWindowHeight = 32;
/// How much smaller the far view's stadium is.
constexpr float kFarScale = 0.45f;

Picture WindowView(size_t far, const OfficeTeam& team, Light light)
{
    return Stadium(kWindowWidth, kWindowHeight, team, light, far != 0 ? kFarScale : 1.0f);
}

const OfficeTeam& Plain()
{
    static const OfficeTeam plain{"", "", kPlainPrimary, kPlainSecondary};
    return plain;
}

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

uint32_t NamedColour(const fs::path& file, const toml::table& palette, const toml::node& name)
{
    const std::optional<std::string> key = name.value<std::string>();
    const toml::node* colour = key ? palette.get(*key) : nullptr;
    const std::optional<int64_t> value = colour != nullptr ? colour->value<int64_t>() : std::nullopt;
    if (!value || *value < 0 || *value > 0xFFFFFF)
        throw Error(file, LineOf(name), "a team's colour must be one of [colours]");
    return kOpaque | static_cast<uint32_t>(*value);
}

std::string Text(const fs::path& file, const toml::table& team, std::string_view key)
{
    const std::optional<std::string> text = team[key].value<std::string>();
    if (!text || text->empty())
        throw Error(file, LineOf(team), "a team needs its \"" + std::string(key) + "\"");
    return *text;
}

}  // namespace

std::vector<OfficeTeam> ReadOfficeTeams(const fs::path& file)
{
    toml::table root;
    try {
        root = toml::parse(ReadText(file), file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    const toml::table* palette = root["colours"].as_table();
    if (palette == nullptr)
        throw Error(file, "[colours] is missing");
    std::vector<OfficeTeam> teams;
    const toml::array* conferences = root["conference"].as_array();
    for (const toml::node& conference : conferences != nullptr ? *conferences : toml::array{}) {
        const toml::array* divisions =
            conference.as_table() != nullptr ? (*conference.as_table())["division"].as_array() : nullptr;
        for (const toml::node& division : divisions != nullptr ? *divisions : toml::array{}) {
            const toml::array* members =
                division.as_table() != nullptr ? (*division.as_table())["teams"].as_array() : nullptr;
            for (const toml::node& node : members != nullptr ? *members : toml::array{}) {
                const toml::table* team = node.as_table();
                const toml::array* colours = team != nullptr ? (*team)["colours"].as_array() : nullptr;
                if (colours == nullptr || colours->size() != 2)
                    throw Error(file, LineOf(node), "a team needs a name, a short name and two colours");
                std::string name = Text(file, *team, "name");
                std::ranges::transform(name, name.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
                teams.push_back({name, Text(file, *team, "short"), NamedColour(file, *palette, (*colours)[0]),
                                 NamedColour(file, *palette, (*colours)[1])});
            }
        }
    }
    if (teams.empty())
        throw Error(file, "no teams are listed");
    return teams;
}

bool OfficeTeamMaterial(std::string_view material)
{
    return std::ranges::find(kRuns, material, &Run::material) != std::end(kRuns) ||
           std::ranges::find(kWindowMaterials, material) != std::end(kWindowMaterials);
}

Picture OfficeTeamPlainPicture(std::string_view material)
{
    if (const auto* run = std::ranges::find(kRuns, material, &Run::material); run != std::end(kRuns))
        return run->draw(Plain());
    const auto* window = std::ranges::find(kWindowMaterials, material);
    if (window == std::end(kWindowMaterials))
        throw Error(fs::path("office"), "the team file dresses no material \"" + std::string(material) + "\"");
    return WindowView(static_cast<size_t>(window - std::begin(kWindowMaterials)), Plain(), Light::Day);
}

std::vector<std::byte> OfficeTeamTexturePackage(std::span<const OfficeTeam> teams)
{
    // Art index a (1 to 33) is the team of logo number a - 1; an art index past the teams is the plain office.
    const auto teamOfArt = [&](size_t art) -> const OfficeTeam& {
        return art <= teams.size() ? teams[art - 1] : Plain();
    };
    std::vector<Picture> pictures;
    for (const Run& run : kRuns)
        for (size_t art = 1; art <= kArts; ++art)
            pictures.push_back(run.draw(teamOfArt(art)));
    for (size_t art = 1; art <= kArts; ++art)
        for (size_t far = 0; far < std::size(kWindowMaterials); ++far)
            for (size_t light = 0; light < kLightVariants; ++light)
                pictures.push_back(WindowView(far, teamOfArt(art), static_cast<Light>(light)));
    return TextureImage(pictures);
}

}  // namespace content
