// The league grid: the 32 teams of two conferences of four divisions, each with last season's place in its division,
// their stadium-sharing groups, and an index by conference, division and place. The schedule is built on it.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <string>
#include <vector>

namespace franchise {

inline constexpr int32_t kGridConferences = 2;
inline constexpr int32_t kGridDivisions = 4;
inline constexpr int32_t kGridPlaces = 4;
inline constexpr size_t kGridTeams = kGridConferences * kGridDivisions * kGridPlaces;
/// An empty place of the index.
inline constexpr int16_t kNoGridEntry = 32767;

struct LeagueGridTeam {
    std::string shortName;  ///< TSNA
    TeamId team = kNoTeam;
    int32_t conferenceId = 0;  ///< CGID
    int32_t conference = 0;    ///< its place in the league, from 0
    int32_t division = 0;      ///< within the conference, 0..3
    int32_t place = 0;         ///< last season's place in the division, from 1
    bool holidayHost = false;  ///< TAth
};

struct LeagueGrid {
    std::vector<LeagueGridTeam> teams;   ///< by conference, division and place
    std::vector<uint8_t> sharingGroups;  ///< TAss of each team, in the same order
    uint8_t highestSharingGroup = 0;
    /// The team at each conference, division and place, as its position in `teams`.
    std::array<std::array<std::array<int16_t, kGridPlaces>, kGridDivisions>, kGridConferences> index{};
};

/// The franchise's start and stop steps for the lists of the league's conferences, divisions and teams.
DbResult LeagueStructureModuleOpen();
void LeagueStructureModuleClose();

/// Reads the league's teams into the grid. Two teams of a division with the same place take the next free places in
/// the order of their ids. BadArgument for a league that is not 32 teams in two conferences of four divisions of four.
DbResult LeagueGridLoad(LeagueGrid& grid);

}  // namespace franchise
