// The box scores of the week's games, kept after the game tables have been emptied. The option is MOPT.OBOX.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Copies every row of the table into a new temporary table that also has, when the source lacks them, the season,
/// week, game and team fields, with room for as many rows as the source. On a failure nothing is left and `copy` is
/// None.
DbResult StatTableStampedCopy(FourCc table, FourCc& copy);
DbResult BoxScoreArchiveGame();
DbResult BoxScoreArchiveIfEnabled();
DbResult BoxScoreArchiveClear();
DbResult BoxScoreArchiveClearIfEnabled();
/// Before each game: clears the archive, unless it holds games of this week of a season.
DbResult BoxScoreArchiveWeekStart();
DbResult BoxScoreArchived(int32_t week, int32_t game, bool& archived);

}  // namespace franchise
