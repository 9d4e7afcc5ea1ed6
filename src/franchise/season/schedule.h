// The season's games. SCHD holds those of the running stage and SCCO the whole year's, for the calendar; SEAI holds the
// week counter. Here are the lookups and writes on them, the copy of the ready-made schedule, and what steers the loop
// that plays a week's games.
#pragma once

#include "franchise/data/db.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/season/calendar.h"
#include "franchise/season/weeks.h"

namespace franchise {

// The week counter.

/// Notes which schedule SCHD holds: SEST, SESI and SSYE.
DbResult SeasonSetScheduleSource(ScheduleStage stage, int32_t variant, int32_t seasonsPlayed);
/// The number of weeks in the running stage.
DbResult SeasonWeekCount(int32_t& count);
/// Moves to a week and takes the type of its games. Past the stage's end it stays on the last week, with the type
/// PreseasonOver or SeasonOver.
DbResult SeasonSetWeek(int32_t week);
/// Unknown when there is no season.
[[nodiscard]] WeekType SeasonGetWeekType();
DbResult SeasonSetSavedSlot(Slot slot);
DbResult SeasonGetSavedSlot(Slot& slot);

// Building the schedule.

/// Replaces SCHD by the ready-made schedule of a stage, its slots mapped to teams. An unmapped slot is a failure.
DbResult SchedCopyTemplate(ScheduleStage stage, int32_t seasonsPlayed);
/// Adds the ready-made regular season and play-offs to what SCHD holds.
DbResult SchedCopyTemplateRegular(int32_t seasonsPlayed);
/// Numbers each week's games from 0, in the order of their day and time.
DbResult SchedRenumberGames();

enum class ScheduleTable { Stage, Year };  ///< SCHD, SCCO

/// Writes a game's status and those of its teams that are not kNoTeam, and marks it if the user's team plays.
DbResult SchedSetGameTeams(int32_t week, int32_t game, TeamId home, TeamId away, GameStatus status,
                           ScheduleTable table);
DbResult SchedSetGameTeamsBoth(int32_t week, int32_t game, TeamId home, TeamId away, GameStatus status);

DbResult SchedSetUserFlag(int32_t week, int32_t game, bool userPlays);
/// Marks, or unmarks, all games that the team has still to play.
DbResult SchedSetTeamUserFlag(TeamId team, bool userPlays);
/// Unmarks all games still to be played and all games of that week.
DbResult SchedClearUserFlags(int32_t week);

/// Picks a time that suits the home city, or the other window when `percentLimit` of the week's games lie in this one.
DbResult SchedPickKickoffTime(int32_t week, int32_t game, TeamId home, int32_t percentLimit, int32_t& time);
DbResult SchedSetKickoffTime(int32_t week, int32_t game, int32_t time);

// Lookups.

/// With one team given as kNoTeam, the other may be on either side. NoGame when there is none.
DbResult SchedGameStatusOf(int32_t week, TeamId home, TeamId away, GameStatus& status);
/// kNoTeam after a tie or before the game.
DbResult SchedGameWinner(int32_t week, int32_t game, TeamId& winner);
/// The week of the holiday games, or kNoWeek.
DbResult SchedFlaggedWeek(int32_t& week);
/// The games of the current week that have no result yet.
[[nodiscard]] int32_t SchedOpenGameCount();

// The week's game loop.

/// Builds the indexes that playing games needs. They count as built, and must be dropped, even after a failure.
DbResult SchedIndexesCreate();
DbResult SchedIndexesDrop();
[[nodiscard]] bool SchedIndexesBuilt();

/// Who plays a game that the loop has set up. A failure means the game could not be played: the loop stops there,
/// and nothing is recorded for it.
struct SchedHooks {
    DbResult (*playGame)() = nullptr;
    DbResult (*playGameAlternative)() = nullptr;
    /// What the loop sets each game up for: the field, with the short names and the match-ups that a match reads,
    /// when playGame plays the game there rather than simulating it.
    MatchVenue venue = MatchVenue::Simulation;
};

/// Empties a caller's pair of hooks before it fills the ones it needs.
void SchedHooksZero(SchedHooks& hooks);
void SchedHooksSet(const SchedHooks& hooks);
void SchedHooksClear();
[[nodiscard]] const SchedHooks& SchedHooksGet();

/// Set by the loop when a game could not be settled.
void SchedSetStopFlag(bool stopped);
[[nodiscard]] bool SchedGetStopFlag();

/// A hook that some steps of the schedule call with two arguments that they do not use.
using SchedPlainHook = void (*)(int32_t, int32_t);
/// Calls the hook with zeros; the call cannot fail.
DbResult SchedInvokeHook(SchedPlainHook hook);

/// The schedule's set-up step: its tables come with the franchise database, so there is nothing to load.
DbResult SchedModuleInit();
/// Clears the stop flag.
void SchedModuleShutdown();

}  // namespace franchise
