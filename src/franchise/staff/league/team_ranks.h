// The league's teams ranked in 42 statistics, in the league and in their conference, with shared ranks marked; and
// the texts that show a value and its ranks. The table holds one block of 42 entries per team of the league's list.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace franchise {

inline constexpr size_t kTeamStatCount = 42;
inline constexpr int32_t kNotRanked = -1;

/// A statistic: its field, its name on the screens, whether the lowest value ranks first, and its place.
struct TeamStat {
    FourCc field;
    std::string_view name;
    bool lowestFirst;
    int32_t group;
    int32_t column;
};
[[nodiscard]] std::span<const TeamStat> TeamStatTable();
/// The statistic's place in a team's block; nullopt for a group and column that name none.
[[nodiscard]] std::optional<size_t> TeamStatIndex(int32_t group, int32_t column);

struct TeamRankEntry {
    int32_t value = 0;
    int32_t leagueRank = kNotRanked;
    int32_t conferenceRank = kNotRanked;
    uint8_t leagueTie = 0;
    uint8_t conferenceTie = 0;
};
enum class RankSlot { League, Conference };

/// Heap-sorts the entries by value in the direction last set and ranks them 1, 1, 3 ...; an entry whose conference
/// rank is kNotRanked keeps its ranks and uses none up.
void TeamRankSort(std::span<TeamRankEntry*> entries, RankSlot slot);
/// Sift-downs of the 1-based heap of the first `size` entries, for the highest or the lowest value first.
void RankSiftHighFirst(std::span<TeamRankEntry*> heap, size_t position, size_t size);
void RankSiftLowFirst(std::span<TeamRankEntry*> heap, size_t position, size_t size);
void TeamStatDirectionSet(size_t statistic);
/// Ranks an entry after the one before it: shared when tied, else its own.
void RankEntrySet(TeamRankEntry& entry, TeamRankEntry* previous, bool tied, int32_t rank, RankSlot slot);

/// Builds the table from the values of every team of the league's list (42 a team, in the table's order) and the
/// teams' games played; a team without games is not ranked.
void TeamRanksFill(std::span<const int32_t> values, std::span<const int32_t> gamesPlayed);
/// Builds the table from the teams' season statistics (TSSE with its worked-out columns), replacing one that exists;
/// a league team without a statistics row is not ranked.
DbResult TeamRanksBuild();
void TeamRanksFree();
[[nodiscard]] bool TeamRanksExist();

/// The value as the screens show it: points a game in tenths as "23.7".
[[nodiscard]] std::string TeamStatValueText(size_t team, int32_t group, int32_t column);
struct TeamStatRow {
    std::string name;
    std::string value;
    std::string leagueRank;
    std::string conferenceRank;
};
/// False, with dashes, for a team that is not ranked.
[[nodiscard]] bool TeamStatRowText(size_t team, int32_t group, int32_t column, TeamStatRow& row);
/// False and 0 for a team that is not ranked.
[[nodiscard]] bool TeamStatLeagueRank(size_t team, int32_t group, int32_t column, int32_t& rank);

/// SCHD's columns that a bulk read takes.
struct ScheduleRowRecord {
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t day = 0;
    int32_t week = 0;
    int32_t weekType = 0;
};
/// Fills the records from the cursor's first row on, until they are full or the rows end; the cursor is closed.
DbResult ScheduleRowsRead(std::span<ScheduleRowRecord> rows, DbCursorHandle& cursor);

}  // namespace franchise
