// What the menus ask of a team: its names, logo and colours, read from the franchise's team table. The stand-in
// ids of no team, the free agents and the all-stars read as the default team; a failed read gives the stock values,
// never an error into a movie.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ui {

struct TeamData {
    std::string displayName;
    std::string shortName;
    int32_t logo = 0;
    std::array<int32_t, 3> colour{};
};
/// The team's names, logo and first colour; the stock record when the team is not a listed league team.
[[nodiscard]] TeamData QueryTeamData(int32_t team);

/// The first, second and third colours, each red, green, blue.
struct TeamColours {
    std::array<int32_t, 3> primary{};
    std::array<int32_t, 3> secondary{};
    std::array<int32_t, 3> third{};
};
[[nodiscard]] TeamColours QueryTeamColors(int32_t team);

}  // namespace ui
