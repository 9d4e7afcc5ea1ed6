// The office in the user's team's colours: which textures of the team file go on the logos, helmets, murals, rugs
// and drapes, and which colour rows the carpets, walls and furniture take. The team's art index picks both; the
// material sets that carry them belong to the renderer, which the office reaches through two hooks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace office {

/// The art index of teams that have no art of their own (and of the placeholder teams).
inline constexpr int32_t kPlainArt = 15;
inline constexpr int32_t kNoTeam = -1;
inline constexpr int32_t kUnemployedTeam = 1009;

/// The surface of the team's name on the office wall.
inline constexpr std::string_view kNamePlateMaterial = "FONT_COL";

/// A team's art index: kPlainArt for ids above 1022 and for 1009 and 1015, else its row's.
[[nodiscard]] int32_t OfficeTeamArt(int32_t team, int32_t rowArt);
/// The art index of a team row's logo number: the team file's runs hold art 1 to 33, the logos of numbers 0 to 32;
/// any other number has no art of its own.
[[nodiscard]] int32_t OfficeArtOfLogo(int32_t logo);

struct TextureBind {
    std::string_view material;
    int32_t item = 0;  ///< in the second texture file
};
struct ColourTint {
    std::string_view material;
    int32_t row = 0;  ///< in the office colour table
};

/// The eight team textures for an art index, in the order they are bound.
[[nodiscard]] std::span<const TextureBind> OfficeTeamTextures(int32_t art, std::span<TextureBind> out);
[[nodiscard]] std::span<const ColourTint> OfficeTeamTints();

/// What the renderer does for the office: bind a texture to a named material of the office set, and fill a
/// material's colour row with a team's colours. Each is skipped for a material the set does not have.
struct MaterialHooks {
    void (*bind)(std::string_view material, int32_t item) = nullptr;
    void (*tint)(std::string_view material, int32_t row, int32_t art) = nullptr;
};
/// A team's two colours as the office uses them, each 0xRRGGBB.
struct OfficeTeamPalette {
    uint32_t primary = 0;
    uint32_t secondary = 0;
};
/// The office colour table: the colour (0xRRGGBB) of a row for a team. Every row that the team's dressing fills takes
/// the team's colour as it stands; a row outside them keeps the office's neutral tone.
[[nodiscard]] uint32_t OfficeRowColour(int32_t row, const OfficeTeamPalette& team);

/// Dresses the office for the user's team; nothing for no team or the unemployed. The art index used, or -1.
int32_t OfficeTeamColours(int32_t team, int32_t rowArt, const MaterialHooks& hooks);

/// The office's dressing for the user's team as the program that draws the office runs it; null while nothing
/// draws the office.
void OfficeSetTeamDresser(void (*dress)());
/// Dresses the office again for the user's team (after he took a job); nothing while the office is not drawn.
void OfficeRebuildForUserTeam();

}  // namespace office
