// The match's copy of itself in the game-info row (GINF): the score, the quarter, the timeouts and the challenges
// left, written as they change so that a saved franchise can resume the game where it stood. The match plays on
// from its own state whether or not a write succeeds, but a copy out of step would resume a different game, so the
// first write that fails is kept here and the match's end reports it.
#pragma once

#include "core/four_cc.h"
#include "franchise/personnel/league/game_info.h"
#include "tdb/result.h"

#include <cstdint>

namespace match {

/// Writes one field of the game-info row; a failure is kept for GameInfoCopyFailure.
void GameInfoCopyField(core::FourCc field, int32_t value);
/// Writes a side's score to the game-info row; a failure is kept for GameInfoCopyFailure.
void GameInfoCopyScore(franchise::MatchSide side, int32_t score);
/// The first write to the game-info row that failed since the last reset, with the field it was for; Ok when none.
[[nodiscard]] tdb::DbResult GameInfoCopyFailure();
[[nodiscard]] core::FourCc GameInfoCopyFailedField();
/// Forgets a kept failure: a new match starts.
void GameInfoCopyReset();

}  // namespace match
