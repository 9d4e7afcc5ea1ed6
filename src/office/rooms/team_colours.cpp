/*
 * Turns a team's art index into texture binds and tint calls for the office materials.
 * OfficeTeamColours settles the index through OfficeTeamArt, then drives the two hooks from the
 * constant tables below. The only mutable state is the dresser callback, which must be set before
 * OfficeRebuildForUserTeam has any effect.
 */
#include "office/rooms/team_colours.h"

#include <algorithm>
#include <array>

namespace office {
namespace {

constexpr int32_t kLastRealTeam = 1022;
constexpr int32_t kPlaceholderTeam = 1015;

// Textures of one kind come in runs of 33, one per art index.
struct TextureRun {
    std::string_view material;
    int32_t offset;
};
// Art starts at 1, so the first offset is -1 and each later one adds 33: art 1 gives items 0, 33,
// 66 and so on, and art 33 ends the first run at 32.
constexpr TextureRun kTextureRuns[] = {{"LOGO_LG_CO", -1}, {"HELMET_COL", 32},       {"VISOR_COL", 65},
                                       {"MURAL_COL", 98},  {"RUG_COL", 131},         {"STAPCS_COL", 164},
                                       {"DRAPE_COL", 197}, {kNamePlateMaterial, 230}};
constexpr ColourTint kTints[] = {{"CARPET", 19},   {"CEILING_B", 20}, {"CEILING_C", 21},  {"MUG", 22},
                                 {"PLAYBOOK", 23}, {"SOFACHAIR", 24}, {"SOFACHAIR2", 25}, {"SOFACOUCH", 26},
                                 {"WALL1", 27},    {"WALL2", 28},     {"WALL3", 29}};

// The tone of a row that no team's dressing fills.
constexpr uint32_t kNeutralTone = 0xB8B4AC;

}  // namespace

uint32_t OfficeRowColour(int32_t row, const OfficeTeamPalette& team)
{
    const auto* found = std::ranges::find(kTints, row, &ColourTint::row);
    return found != std::end(kTints) ? team.primary : kNeutralTone;
}

int32_t OfficeArtOfLogo(int32_t logo)
{
    constexpr int32_t kArtsPerRun = 33;
    // Logo 14 also yields 15, so a result of kPlainArt does not prove that the logo was out of
    // range.
    return logo >= 0 && logo < kArtsPerRun ? logo + 1 : kPlainArt;
}

int32_t OfficeTeamArt(int32_t team, int32_t rowArt)
{
    if (team > kLastRealTeam || team == kUnemployedTeam || team == kPlaceholderTeam)
        return kPlainArt;
    return rowArt;
}

std::span<const TextureBind> OfficeTeamTextures(int32_t art, std::span<TextureBind> out)
{
    // A shorter span gets only the leading runs; the result views the caller's storage, which must
    // outlive it.
    const size_t count = std::min(out.size(), std::size(kTextureRuns));
    for (size_t i = 0; i < count; ++i)
        out[i] = {kTextureRuns[i].material, art + kTextureRuns[i].offset};
    return out.first(count);
}

std::span<const ColourTint> OfficeTeamTints()
{
    return kTints;
}

int32_t OfficeTeamColours(int32_t team, int32_t rowArt, const MaterialHooks& hooks)
{
    // Returns before either hook runs, whereas team 1015 goes on and is dressed with art 15.
    if (team == kNoTeam || team == kUnemployedTeam)
        return -1;
    const int32_t art = OfficeTeamArt(team, rowArt);
    std::array<TextureBind, std::size(kTextureRuns)> binds{};
    if (hooks.bind != nullptr)
        for (const TextureBind& bind : OfficeTeamTextures(art, binds))
            hooks.bind(bind.material, bind.item);
    if (hooks.tint != nullptr)
        for (const ColourTint& tint : kTints)
            hooks.tint(tint.material, tint.row, art);
    return art;
}

namespace {
void (*teamDresser)() = nullptr;
}  // namespace

void OfficeSetTeamDresser(void (*dress)())
{
    teamDresser = dress;
}

void OfficeRebuildForUserTeam()
{
    if (teamDresser != nullptr)
        teamDresser();
}

}  // namespace office
