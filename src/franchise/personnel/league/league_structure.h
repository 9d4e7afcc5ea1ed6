// The league's conferences, divisions and teams, held in memory while a franchise is open.
// Conferences and divisions are in the order of their ids, teams in the league's display order.
#pragma once

#include "franchise/data/db.h"

#include <optional>
#include <span>
#include <vector>

namespace franchise {

inline constexpr int32_t kNoConference = 3;
inline constexpr int32_t kNoDivision = 15;

/// By its id alone: not a pool, an all-star team or a match slot.
[[nodiscard]] constexpr bool IsLeagueTeamId(TeamId team)
{
    return team >= 0 && team <= kLastLeagueTeam;
}

/// Also to be called after the teams or their order have changed.
DbResult LeagueStructureLoad();
void LeagueStructureFree();
/// One list each; a load replaces what its list held.
DbResult LeagueConfLoad();
DbResult LeagueDivLoad();
DbResult LeagueTeamsLoad();
void LeagueConfFree();
void LeagueDivFree();
void LeagueTeamsFree();

[[nodiscard]] std::span<const int32_t> LeagueConferences();
[[nodiscard]] std::span<const int32_t> LeagueDivisions();
[[nodiscard]] std::span<const TeamId> LeagueTeams();
[[nodiscard]] std::vector<int32_t> LeagueDivisionsOfConf(int32_t conference);
[[nodiscard]] std::vector<TeamId> LeagueTeamsOfConf(int32_t conference);
[[nodiscard]] std::vector<TeamId> LeagueTeamsOfDiv(int32_t division);

[[nodiscard]] int32_t LeagueConfCount();
[[nodiscard]] int32_t LeagueDivCount();
[[nodiscard]] int32_t LeagueTeamCount();

// What is not there reads as kNoConference, kNoDivision or kNoTeam.

[[nodiscard]] int32_t LeagueConfIdAt(int32_t index);
[[nodiscard]] int32_t LeagueDivIdAt(int32_t index);
[[nodiscard]] TeamId LeagueTeamIdAt(int32_t index);
[[nodiscard]] int32_t LeagueDivConf(int32_t division);
[[nodiscard]] int32_t LeagueTeamConf(TeamId team);
[[nodiscard]] int32_t LeagueTeamDiv(TeamId team);
/// By the place in the lists, rather than by id.
[[nodiscard]] int32_t LeagueDivConfAt(int32_t index);
[[nodiscard]] int32_t LeagueTeamConfAt(int32_t index);
[[nodiscard]] int32_t LeagueTeamDivAt(int32_t index);

[[nodiscard]] int32_t LeagueDivCountInConf(int32_t conference);
[[nodiscard]] int32_t LeagueTeamCountInConf(int32_t conference);
[[nodiscard]] int32_t LeagueTeamCountInDiv(int32_t division);
/// The n-th from 0, in list order.
[[nodiscard]] int32_t LeagueDivOfConfAt(int32_t conference, int32_t n);
[[nodiscard]] TeamId LeagueTeamOfConfAt(int32_t conference, int32_t n);
[[nodiscard]] TeamId LeagueTeamOfDivAt(int32_t division, int32_t n);

[[nodiscard]] std::optional<int32_t> LeagueConfIndexOf(int32_t conference);
[[nodiscard]] std::optional<int32_t> LeagueDivIndexOf(int32_t division);
[[nodiscard]] std::optional<int32_t> LeagueTeamIndexOf(TeamId team);

/// The team whose type is that of the free agents.
[[nodiscard]] TeamId LeagueTypeOneTeam();
/// By the type in its row, whether the lists are loaded or not.
[[nodiscard]] bool TeamIsLeagueType(TeamId team);

}  // namespace franchise
