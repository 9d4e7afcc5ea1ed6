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
void LeaderListsFree();
[[nodiscard]] bool LeaderListsReady();

/// From 1; players who are level share the better rank. Nothing for one who is not on the list.
[[nodiscard]] std::optional<int32_t> LeaderRank(PlayerId player, LeaderList list);

}  // namespace franchise
