// The career clips that the office plays around the user's games: on game day, and once a game is final. A clip
// that was shown once is never queued again.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Queues the game-day clips when the user's team plays the game (or it is the all-star game).
DbResult QueueGameDayClips(int32_t week, int32_t game, WeekType weekType);
/// Queues the clips of a finished game, in the same cases.
DbResult QueueGameResultClips(int32_t week, int32_t game, WeekType weekType);

}  // namespace franchise
