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

/// The owners' tables that a game day reads again and again (prices, promotions, fan support, media deals). Loaded
/// by the first game settled, they stay until the franchise closes, so that each reader finds them present instead of
/// loading and dropping its own copy; tables loaded from the data files are never saved with the franchise.
DbResult LoadGameDayTables();
/// Drops each of those tables that is present, also one that was there before the game day; the first failure counts.
DbResult UnloadGameDayTables();

/// Which of the season's games are played on the field instead of being settled by the quick simulation.
enum class FieldGames : int32_t { None, User, All };
/// The match that plays a game on the field: it plays the game that GINF sets up and leaves its result there.
using FieldGameDriver = DbResult (*)();
/// A driver of none, or FieldGames::None, leaves every game to the quick simulation.
void SetFieldGameDriver(FieldGameDriver driver, FieldGames which);

}  // namespace franchise
