// What the statistics know of their tables: each table's key, its statistic fields in table order and each field's
// bounds, and the marks whose passing makes news. Described once when the statistics start, or on first use.
#pragma once

#include "franchise/records/stats/game_stats.h"

#include <vector>

namespace franchise {

struct StatTableDesc {
    FourCc table = FourCc::None;
    std::vector<FourCc> fields;  ///< the key (PGID or TGID) first
    std::vector<int64_t> lowest;
    std::vector<int64_t> highest;
};

/// Reads a table's fields, puts its key first and gives each its bounds.
DbResult StatTableDescribe(FourCc table, StatTableDesc& desc);
/// Describes every player and team statistics table.
DbResult StatTablesDescribe();
/// Describes the tables if that is not yet done, and tells how the description went: a roll-up must not carry a game
/// into tables it could not read.
DbResult StatTablesReady();
void StatTablesForget();
[[nodiscard]] const StatTableDesc& StatDescription(StatScope scope, StatGroup group);
[[nodiscard]] const StatTableDesc& StatTeamDescription(StatScope scope);

/// PLML.MLTY, the kind of total that a mark is set for.
inline constexpr int32_t kGameMilestone = 0;
inline constexpr int32_t kSeasonMilestone = 1;
inline constexpr int32_t kCareerMilestone = 2;
inline constexpr int32_t kRookieMilestone = 3;
using StatMilestoneTypes = std::vector<int32_t>;

struct StatMilestone {
    int32_t type;
    int32_t statistic;  ///< PLML, 0..32
    int32_t threshold;  ///< STVL
    uint32_t code;      ///< CLRF
};

inline constexpr int32_t kMilestoneStatistics = 33;

/// Reads PLML in order of type, statistic and mark, ended by an entry of type 7 and statistic 63.
DbResult StatMilestonesLoad();
void StatMilestonesFree();
/// The marks of one statistic of one type, in rising order.
[[nodiscard]] std::span<const StatMilestone> StatMilestones(int32_t type, int32_t statistic);
/// The marks of the type's first statistic whose marks carry that code, with the statistic; empty, with the
/// statistic kMilestoneStatistics, when none do.
[[nodiscard]] std::span<const StatMilestone> StatMilestonesOfCode(int32_t type, uint32_t code, int32_t& statistic);

}  // namespace franchise
