// The season's thirty best players in a few statistics. The lists exist between a build and a free.
#pragma once

#include "franchise/data/db.h"

#include <optional>

namespace franchise {

/// Numbered as group x 9 + category, the offence being group 0 and the defence group 1.
enum class LeaderList : int32_t {
    RushingYards,
    RushingTouchdowns,
    PassingYards,
    PassingTouchdowns,
    ReceivingYards,
    ReceivingTouchdowns,
    FewestInterceptionsThrown = 7,
    FewestFumbles,
    Interceptions,
    Tackles,
    Sacks,
};

DbResult LeaderListsBuild();
/// One list of the block, the offence being group 0 and the defence group 1; a list without a statistic stays empty.
DbResult LeaderListBuild(int32_t group, int32_t category);
/// Where the entry of that rank position (from 1; 0 counts as 1) of a list lies in the block of all lists.
[[nodiscard]] size_t LeaderEntryIndex(int32_t group, int32_t category, int32_t position);
void LeaderListsFree();
[[nodiscard]] bool LeaderListsReady();

/// From 1; players who are level share the better rank. Nothing for one who is not on the list.
[[nodiscard]] std::optional<int32_t> LeaderRank(PlayerId player, LeaderList list);

}  // namespace franchise
