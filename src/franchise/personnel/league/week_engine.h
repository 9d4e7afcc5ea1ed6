// What moves a season on: building its schedules, playing its games, and closing one week to open the next.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <functional>

namespace franchise {

/// Builds the calendar year's games into SCCO and leaves the preseason in SCHD.
DbResult SeasonSchedulesBuild(int32_t year);
/// Builds the running stage's games into SCHD.
DbResult ScheduleBuildPhase(int32_t season);

DbResult WeekStartSteps(int32_t week, WeekType type);
/// Standings, play-off pairings, injuries, the all-stars, the draft order and the owners' business.
DbResult WeekEndSteps(int32_t week, WeekType type);
/// Ends the current week and starts the next, if the stage has one.
DbResult WeekAdvance();

using GameHook = std::function<DbResult(int32_t week, int32_t game)>;

/// Sets the game up, has the schedule's hook play it, records it and calls `afterGame`.
/// A game that is not ready sets the schedule's stop flag instead.
DbResult ScheduledGamePlay(int32_t week, int32_t game, const GameHook& afterGame = {});

/// The user's games of the target week.
enum class UserGames { Keep, Simulate };

/// Plays all open games up to that one, advancing the weeks between. The hook follows each game, and is called with
/// kNoWeek and kNoGameNumber at the end.
DbResult SimulateUntil(int32_t week, int32_t game, UserGames userGames, const GameHook& afterGame = {});

/// Plays a game through the schedule's alternative hook.
DbResult GamePlayDirect(int32_t week, int32_t game);

struct ExhibitionSide {
    TeamId team = kNoTeam;
    bool fromLeagueFile = false;  ///< else the franchise's own roster plays
};

/// Adds a game between copies of two teams to the current week, and sets it up.
DbResult ExhibitionGameSetup(ExhibitionSide away, ExhibitionSide home);

}  // namespace franchise
