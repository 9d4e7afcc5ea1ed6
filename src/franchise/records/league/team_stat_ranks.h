// Every league team's season statistics, each with the team's rank in the league and in its division.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <span>
#include <string_view>

namespace franchise {

inline constexpr size_t kRankedStatCount = 42;

struct RankedStat {
    FourCc code;
    std::string_view name;
    bool lowestFirst;
};

/// Offence (0..12), defence (13..23), conversions and penalties (24..34), turnovers (35..41).
[[nodiscard]] std::span<const RankedStat, kRankedStatCount> RankedStats();

struct TeamStatRank {
    static constexpr int32_t kUnranked = -1;  ///< the team has not played

    int32_t value = 0;
    int32_t leagueRank = kUnranked;  ///< from 1; teams that are level share a rank
    int32_t divisionRank = kUnranked;
    bool leagueTie = false;
    bool divisionTie = false;
};

using TeamStatRanks = std::array<TeamStatRank, kRankedStatCount>;

/// Ranks every team of the league's list in each statistic of its season (TSSE) in the league and in its division;
/// a team that has not played, or has no statistics, is not ranked. Replaces the last build.
DbResult TeamStatRanksBuild();
void TeamStatRanksFree();
/// The last build, in the order of the league's team list.
[[nodiscard]] std::span<const TeamStatRanks> TeamStatRanking();

}  // namespace franchise
