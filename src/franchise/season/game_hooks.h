// What the franchise adds to the chain of calls around every scheduled game: the rivalry records, the head skivors of
// the all-star teams, the staffs' and teams' records of the result, the statistics of the week and the injuries.
// Each returns a status, and a failure stops the chain.
#pragma once

#include "franchise/data/db.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/staff/skivors/job_rating.h"

namespace franchise {

/// Before a game: whether both rosters can play it and the payrolls fit the cap. `goOn` is false when the screens
/// hold the game back, and after any failure. `scheduled` is false for a match outside the schedule.
DbResult FranGameCheck(TeamId home, TeamId away, bool scheduled, bool& goOn);

/// After a game: the rivalry records, then every player's overall.
DbResult FranRivalryResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);
/// Counts the game in both teams' records against each other, when the home team names the away team a rival.
DbResult FranRivalryUpdate(int32_t awayScore, TeamId away, TeamId home, int32_t homeScore);

/// After a game: both teams' season records, by the game's status in the schedule.
DbResult FranRecordResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);

/// Before the all-star game, unless a match under way is resumed (`resumed`): FranAllStarStaff.
DbResult FranAllStarStaffSetUp(TeamId home, TeamId away, bool resumed);
/// The all-star teams are led by copies of the head skivors whose teams lost the conference championship games.
DbResult FranAllStarStaff();

/// After a game: the head skivors' records and the staffs' goals; after the all-star game the copies are removed.
DbResult FranStaffResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);

/// After a preseason or regular-season game, the game's statistics go into the totals.
DbResult FranWeekStatsResult();
/// After a regular-season or play-off game, what the owner and the staff of the user's team make of its result.
DbResult FranSeasonResult();

/// Before a fresh match, the players whom an injury may strike; after it, the injuries are carried over.
DbResult FranInjuryPreGame(TeamId home, TeamId away, bool resumed);
DbResult FranInjuryPostGame();

/// Puts the rivalry and team-record hooks into the game chain's slots, in the order in which it is to call them, and
/// the check before a game into its copy slot.
void FranGameHooksSet();
void FranGameHooksClear();
/// After a game, the season's results and the week's awards.
void FranResultHooksSet();
/// The pairs that other modules keep and call: the injuries', the statistics' (the week's totals after a game) and
/// the staff rating module's (the all-star staff before a game, the staffs' records and remarks after it).
[[nodiscard]] MatchHookPair FranInjuryHooks();
[[nodiscard]] StatHooks FranWeekHooks();
[[nodiscard]] SkivorRatingHooks FranStaffHooks();

}  // namespace franchise
