// Edits of a depth chart, in the franchise (DCHT) or in a match's copy (DCGA).
// A change to the first two halfbacks of DCHT also has the head skivor think again about how they share the carries.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <array>
#include <optional>
#include <vector>

namespace franchise {

/// A player table and the depth table that lists its players.
struct DepthTables {
    FourCc players;
    FourCc depth;
};

inline constexpr DepthTables kFranchiseDepth{"PLAY"_cc, "DCHT"_cc};
inline constexpr DepthTables kMatchDepth{"PLGA"_cc, "DCGA"_cc};

/// In place of a depth: let the operation choose.
inline constexpr int32_t kAnyDepth = 31;
/// All slots of a chart together.
inline constexpr int32_t kMaxDepthEntries = 91;

enum class DepthGap { Leave, Close };

/// A team's chart in memory: the players of each slot, in depth order.
using DepthChart = std::array<std::vector<PlayerId>, kDepthSlotCount>;

DbResult DepthChartRead(FourCc depthTable, TeamId team, DepthChart& chart);
/// Makes the table agree with the chart. The rows of slots that are the same in both stay as they are.
DbResult DepthChartWrite(FourCc depthTable, TeamId team, const DepthChart& chart);
/// The same for a caller that has just read the team's chart as `stored` and changed nothing since: it is not read
/// again.
DbResult DepthChartWriteOver(FourCc depthTable, TeamId team, const DepthChart& stored, const DepthChart& chart);
/// Whether he is among the starters of a slot from the quarterback up to `last`.
[[nodiscard]] bool DepthChartStarts(const DepthChart& chart, PlayerId player, Position last = Position::P);

/// Puts the player in place of whoever is at that depth, or with kAnyDepth behind the last. Nothing past a slot's end.
DbResult DepthChartPlace(FourCc depthTable, TeamId team, PlayerId player, Position slot, int32_t depth);
/// Puts the player in at that depth, or with kAnyDepth where his rating earns it. A full slot loses its last entry.
DbResult DepthChartInsert(DepthTables tables, TeamId team, PlayerId player, Position slot, int32_t depth);
DbResult DepthChartRemoveAt(FourCc depthTable, TeamId team, PlayerId player, Position slot, DepthGap gap);
/// Takes the player out of every slot.
DbResult DepthChartRemovePlayer(FourCc depthTable, TeamId team, PlayerId player, DepthGap gap);
/// Sends the backups in for the second half.
DbResult DepthChartRotate(TeamId team, DepthTables tables);

/// Recomputes PIMP of the team's players.
DbResult TeamPlayersRefreshImportance(TeamId team);

/// The n-th player (from 0) of the team's depth slot, passing over those whose injury keeps them out for
/// kBenchedInjuryLength or more; nothing when the slot runs out.
inline constexpr int32_t kBenchedInjuryLength = 7;
[[nodiscard]] std::optional<PlayerId> DepthHealthyPlayer(TeamId team, int32_t slot, int32_t n);

}  // namespace franchise
