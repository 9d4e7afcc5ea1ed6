// What the league works out from its schedule, and the drawn preseason.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Counts the weeks, byes and play-off games of SCHD into SEAI.
DbResult SeasonWeekCounts();
/// Replaces SCHD by the regular season and play-offs of the year's schedule.
DbResult ScheduleRestoreFromCopy();

/// Replaces SCHD by a drawn preseason in which every team plays twice at home and twice away.
DbResult PreseasonScheduleGenerate();
[[nodiscard]] int32_t PreseasonWeekCount();

enum class FeaturedBy { Ratings, Standings };

/// The number of the week's most attractive game, or kNoGameNumber.
DbResult FeaturedGamePick(int32_t week, FeaturedBy measure, int32_t& game);
/// The opponent in the team's next game still to be played, in the order of the schedule's stages and weeks;
/// kNoTeam when none is left.
[[nodiscard]] TeamId NextOpponent(TeamId team);

/// The stadium of the championship game; 127 during the preseason.
DbResult ChampionshipSite(int32_t& stadium);

}  // namespace franchise
