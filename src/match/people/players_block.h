// Operations over every player record of the match's players block.
#pragma once

#include "pending/match.h"

#include <cstdint>

namespace match {

/// Sets up a new player record's four animation blend states.
void PlayerAnimSetup(pending::MatchPlayerRecord& player);
/// Every player's pose handed to his figure and the figure placed where he stands, marked as placed (bit 0).
void PlayersRefreshFigures();
/// Sets (on) or clears one bit of every player's figure flag word.
void PlayersSetFigureFlag(uint32_t bit, bool on);
/// The first player record with the database id; null when none.
[[nodiscard]] pending::MatchPlayerRecord* PlayerByDbId(int32_t playerId);

}  // namespace match
