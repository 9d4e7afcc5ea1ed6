// The text blocks that the game log and the weekly franchise logs share, written into the current report in fixed
// columns so that they read alike in a text file and inside an HTML pre block.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <span>
#include <string_view>

namespace franchise {

/// What the one-team form of the team statistics passes as its second team.
inline constexpr TeamId kNoSecondTeam = 1023;
/// The log team of the league page: no team is marked, and team links go into the Teams folder.
inline constexpr TeamId kLeaguePage = 1023;

enum class TeamStatKind : int32_t { Count, Percent, SumPercent, Average, Clock, End };

struct TeamStatRow {
    TeamStatKind kind;
    FourCc first;
    FourCc second;
    FourCc third;
    std::string_view label;
};

/// The rows of one game's team statistics (TSGA) and of a season's (TSSE).
[[nodiscard]] std::span<const TeamStatRow> GameTeamStatRows();
[[nodiscard]] std::span<const TeamStatRow> SeasonTeamStatRows();

/// One line per row; with two teams team B's value comes first. The first failed read.
[[nodiscard]] DbResult TeamStatRowsWrite(std::span<const TeamStatRow> rows, TeamId teamA, TeamId teamB, bool game);
/// The standings of one division, the log team marked with "*".
[[nodiscard]] DbResult DivisionStandingsWrite(int32_t division, TeamId logTeam);
void StandingsLegendWrite();
/// Whose individual statistics a report shows: those of the game just played, or those of the season.
enum class StatReportScope { Game, Season };
/// One group of the team's players' statistics (passing, rushing, ... blocking), best first, or "No stats.".
[[nodiscard]] DbResult PlayerStatTableWrite(size_t group, TeamId team, int32_t season, StatReportScope scope);
/// Every group, each followed by a blank line; a group that can't be listed is left out, and the first failure told.
[[nodiscard]] DbResult PlayerStatTablesWrite(TeamId team, int32_t season, StatReportScope scope);
/// The standings of the team's division, the team marked.
[[nodiscard]] DbResult TeamDivisionStandingsWrite(TeamId team);

/// The team's games of the season part, week by week, with byes; a played game links to its HTML game log when
/// there is one. Gives the number of weeks, or the first failure.
[[nodiscard]] DbResult ScheduleWrite(TeamId team, int32_t season, WeekType type, int32_t& weeks);

}  // namespace franchise
