// The statistic categories of the league leaders and the lists behind them. A category is an index, 0 to 55, into one
// table that says which season table and field hold a player's total, how the number is kept (tenths, a ratio in
// tenths, or a plain count) and which heading it has. Eight categories are averages or totals worked out on request
// from stored figures. A leader list ranks the players of the league's teams in one category and one season, within
// the league, a conference or a team, best first. Seasons are calendar years; the tables keep them as their distance
// from the first year.
#pragma once

#include <cstdint>
#include <span>

#include "core/four_cc.h"
#include "franchise/data/ids.h"
#include "franchise/records/stats/stat_queries.h"
#include "tdb/condition.h"

namespace ui {

inline constexpr int32_t kStatCategoryCount = 56;
inline constexpr int32_t kFirstStatYear = 2005;

/// How a category's integer is kept and shown.
enum class StatValueKind : int32_t {
    Tenths = 0,       ///< ten times the value, shown with one decimal
    RatioTenths = 1,  ///< ten times a ratio, shown multiplied by ten as a percentage
    Count = 2,        ///< shown as it is
};

/// Whose players a leader list takes.
enum class LeaderScope : int32_t { Everyone = 0, League = 1, Conference = 2, Team = 3 };

struct StatCategoryInfo {
    core::FourCc table;  ///< None for the rows that name no statistic
    core::FourCc field;
    StatValueKind kind;
    const char* heading;  ///< the text id of its column heading
};

/// The category's row; the first row for one out of range, which lists nobody.
[[nodiscard]] const StatCategoryInfo& StatCategoryOf(int32_t category);
/// True for the categories worked out from other figures rather than read from a field.
[[nodiscard]] bool StatIsComputedCategory(int32_t category);
/// False for the categories where fewer is better: interceptions thrown, touchbacks and blocked punts.
[[nodiscard]] bool StatCategoryRanksDescending(int32_t category);
[[nodiscard]] StatValueKind StatCategoryKindOf(int32_t category);

// The worked-out categories of one player's season; 0 without a season row or with nothing to divide by.
[[nodiscard]] int32_t StatSeasonPasserRating10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonRushAverage10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonCatchAverage10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonKickReturnAverage10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonPuntReturnAverage10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonPuntAverage10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonFieldGoalRatio10(franchise::PlayerId player, int32_t year);
[[nodiscard]] int32_t StatSeasonKickingPoints(franchise::PlayerId player, int32_t year);

/// The condition that keeps a player list to the league's teams and, within them, to the scope; the list must join
/// TEAM by the player's team.
[[nodiscard]] tdb::DbCond StatScopeCondition(LeaderScope scope, int32_t value);

/// Fills `out` with the best players of the category in that season and scope, best first, each once, from the
/// season list of `list`; answers how many. A failed query lists nobody.
[[nodiscard]] int32_t StatLeaderList(std::span<franchise::PlayerId> out, int32_t category, LeaderScope scope,
                                     int32_t value, int32_t year, franchise::StatCategory list);
/// The player's value of the category in that season, in the category's own unit; 0 when he has none.
[[nodiscard]] int32_t PlayerStatValue(franchise::PlayerId player, int32_t category, int32_t year);

}  // namespace ui
