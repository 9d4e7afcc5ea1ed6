// The teams' records of this season, in TEAM.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Enters a result into both teams' records. Play-off and all-star games, and games that are not final, don't count.
DbResult TeamSeasonRecordUpdate(GameStatus status, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);
/// Ranks the teams by yards gained (TOFR) and allowed (TDER) a game, from 1.
DbResult TeamOffDefRanks();
/// The same, in preseason and regular-season weeks only.
DbResult TeamOffDefRanksForWeek(WeekType type);
/// Keeps every team's ranks and record as those of last season.
DbResult TeamSeasonToPrevious();

}  // namespace franchise
