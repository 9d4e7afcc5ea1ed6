// The skivors' yearly progression: each skivor of a team gains or loses points in his ratings by how his team did in
// an area against how his own rating there ranks among his peers in the same post, scaled by how good the team is
// and how long he has held the post there. A skivor without a team this season only grows a year older. Teams and
// skivors are compared by ranks: the number of other teams that are better.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <array>
#include <vector>

namespace franchise {

/// The slots of the statistics that the pass compares, for a team and for each of its posts.
inline constexpr size_t kProgressStatCount = 19;
using ProgressStats = std::array<int32_t, kProgressStatCount>;

/// What the pass compares: table A holds each league team's statistics, table B those of each of its posts' holders,
/// both in league order.
struct StaffCompareTables {
    std::vector<ProgressStats> teams;
    std::vector<std::array<ProgressStats, kStaffPostCount>> posts;
    int32_t longestTenure = 0;
};

/// Both tables for every league team, all zero.
void StaffCompareTablesAlloc(StaffCompareTables& tables);
/// Table B: each post's holder's tenure and his values of statistics 6..18.
DbResult StaffCompareTablesFill(StaffCompareTables& tables);
// Ranks are the number of other teams that are better: teams are given by their place in the league's order.
/// By the holders of the post, in a statistic of table B.
[[nodiscard]] int32_t StaffCompareRankByPosition(const StaffCompareTables& tables, StaffPost post, size_t team,
                                                 int32_t statistic);
/// By a column of table A, the higher the better.
[[nodiscard]] int32_t StaffCompareRank(const StaffCompareTables& tables, size_t column, size_t team);
/// Kinds 2, 3 and 7: rushing, passing or both gained, the more the better; kinds 4, 5 and 8: rushing, passing or both
/// allowed, the fewer the better; any other kind ranks no team.
[[nodiscard]] int32_t StaffCompareRankCombined(const StaffCompareTables& tables, int32_t kind, size_t team);

/// The slot of the skivor's ratings that a statistic (7..18) moves; kNoProgressSlot for others.
inline constexpr int32_t kNoProgressSlot = 21;
[[nodiscard]] int32_t ProgressStatSlot(int32_t statistic);

/// Loads the tables of the pass that are not in memory, runs it and unloads them.
DbResult StaffProgressionRun();
/// The pass itself, with its tables loaded.
DbResult StaffProgressionPass();
/// Every skivor, on a team, in the pool or in the archive, grows a year older. A franchise without owners runs this
/// as the off-season begins, where the players age; with owners the pass ages them at the season's end.
DbResult SkivorsAgeYear();

/// The team's statistics of the pass, in league order: its rank by rating, its season's yards and its player groups.
DbResult TeamProgressStatsFill(std::vector<ProgressStats>& teams);
/// The level of the team's best players in one group (slot 9..18), drawn towards its rank in the group's statistic.
DbResult TeamPlayerGroupLevel(TeamId team, int32_t slot, int32_t& level);
/// TEAM.tsns: the team's place in the league's standings.
DbResult TeamTsnsRead(TeamId team, int32_t& rank);
/// The number of league teams before it by overall rating.
DbResult TeamOverallRank(TeamId team, int32_t& rank);
/// The team's season figure for slot 2..5: rushing and passing yards, and those allowed.
DbResult TeamYearStat(int32_t slot, TeamId team, int32_t& value);
/// The seasons in a row that the post's present holder has held it with the team, this one counted; 0 when vacant.
DbResult TeamPostTenure(StaffPost post, TeamId team, int32_t& seasons);
/// The post's holder's value for statistic 6..18; 0 when vacant.
DbResult TeamPostAttributeAverage(int32_t statistic, TeamId team, StaffPost post, int32_t& value);

/// A skivor's ratings as the pass moves them, by slot.
inline constexpr size_t kProgressSlotCount = 21;
using SkivorSlots = std::array<int32_t, kProgressSlotCount>;

/// Moves the slot of the statistic by the post's points for the rank difference: gains scaled by `gain`, losses by
/// `loss`, within 0..99. Statistic 6 ages him a year and moves his four personal ratings.
DbResult SkivorAttributeChange(int32_t statistic, SkivorSlots& slots, StaffPost post, int32_t rankDifference,
                               float gain, float loss);
DbResult SkivorAttributesWrite(const SkivorSlots& slots, SkivorId skivor);

}  // namespace franchise
