// Where each team ranks in the league at each roster position, by the mean rating that TMEV holds for it.
// Ranks count from 0, and teams that are level share one: 0, 0, 2.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <bitset>

namespace franchise {

using RosterPositionMask = std::bitset<kRosterPositionCount>;

/// A roster position's fields in TMEV.
struct GroupStrengthFields {
    FourCc sum;
    FourCc count;
    FourCc average;
    FourCc rank;
};

[[nodiscard]] const GroupStrengthFields& GroupFieldsOf(RosterPosition position);

DbResult GroupRankAll();
DbResult GroupRank(RosterPosition position);
/// The mean rating of the team that stands at that place, from 0.
DbResult GroupValueAtRank(RosterPosition position, int32_t place, int32_t& value);

enum class GroupStanding { Worse, Better };

/// The positions, other than the excluded, where the team ranks strictly worse or better than `rank`.
/// Fails for a team without a head skivor.
DbResult TeamGroupMask(TeamId team, int32_t rank, GroupStanding standing, RosterPositionMask excluded,
                       RosterPositionMask& mask);
DbResult TeamStrongGroups(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask);
DbResult TeamWeakGroups(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask);
/// The positions ranked `rank` or worse; none for rank 0.
DbResult TeamWeakGroupsFromRank(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask);

/// Empties TMEV.
DbResult GroupStrengthClear();

}  // namespace franchise
