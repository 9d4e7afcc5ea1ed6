// The box scores of the week's games, kept after the game tables have been emptied. The option is MOPT.OBOX.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult BoxScoreArchiveGame();
DbResult BoxScoreArchiveIfEnabled();
DbResult BoxScoreArchiveClear();
DbResult BoxScoreArchiveClearIfEnabled();
/// Before each game: clears the archive, unless it holds games of this week of a season.
DbResult BoxScoreArchiveWeekStart();
DbResult BoxScoreArchived(int32_t week, int32_t game, bool& archived);

}  // namespace franchise
