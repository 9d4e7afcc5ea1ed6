// A game of the calendar, from its pre-game step to its post-game step. The user's own game is set up as a match; the
// others, and his when it is simulated, are settled by the game handler around a quick simulation. The game's state
// (not started, prepared, finished) is kept in its row of the game calendar and only ever moves forward.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

namespace franchise {

/// Once per game: opens its statistics and texts. The staffs of both teams are completed every time.
DbResult GamePreGame();
/// Only for a prepared game: closes its statistics and texts, and checks the user's roster.
DbResult GamePostGame();

/// Sets the user's game up and enters it; `entered` tells whether the match could start.
DbResult GamePlayUserGame(const PeerTaskRow& game, bool& entered);
/// Settles a game of the calendar without a match: pre-game, quick simulation, post-game.
DbResult GameHandlerRun(const PeerTaskRow& game);

}  // namespace franchise
