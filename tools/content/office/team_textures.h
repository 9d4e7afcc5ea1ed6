// The office's team textures, "ofteam.dat": what dresses the office for a team, drawn in the teams' colours with
// their marks and names. Its textures come in eight runs of 33, one texture for each art index 1 to 33 (a team's
// logo number plus one): logos, helmets, visors, murals, rugs, stadium pictures, drapes and the lettering of the
// team's name; then, for each art index in turn, the window's view of its stadium, near and then far, each in the
// four lights of the office (day, evening, night, and a small stadium's day). An art index that no team has shows
// the plain office. The surfaces that take these textures show the plain office's until a team is dressed.
#pragma once

#include "content/common/texture_image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// A team as the office shows it: its name, the short mark on its badge and its two colours (0xAARRGGBB).
struct OfficeTeam {
    std::string name;
    std::string mark;
    uint32_t primary = 0;
    uint32_t secondary = 0;
};

/// The league's teams in the order of their logo numbers, from the league's teams file.
[[nodiscard]] std::vector<OfficeTeam> ReadOfficeTeams(const std::filesystem::path& file);

/// Whether the material is one of the surfaces that the team file dresses.
[[nodiscard]] bool OfficeTeamMaterial(std::string_view material);
/// What such a surface shows with no team dressed, drawn as the team file's textures for it are.
[[nodiscard]] Picture OfficeTeamPlainPicture(std::string_view material);

/// The team file for the teams, the first of them with logo number 0.
[[nodiscard]] std::vector<std::byte> OfficeTeamTexturePackage(std::span<const OfficeTeam> teams);

}  // namespace content
