// Stand-ins for the player code's steps that no part of the player code offers yet.
#pragma once

#include "core/four_cc.h"
#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// What a trade does to the depth chart of the team that receives the offered players, written into the PIMP and
/// POVR of the traded players in the working copy of both teams' players. Nothing is changed yet.
tdb::DbResult TradeDepthJudgement(int32_t offering, int32_t receiving, core::FourCc copy);

/// A game's statistics are opened before it, and closed in two steps after it.
tdb::DbResult GameStatsOpen(int32_t week, int32_t game);
tdb::DbResult GameStatsClose(int32_t week, int32_t game);
/// The injuries of the match about to be played start from none.
void InMatchInjuryReset();

}  // namespace pending
