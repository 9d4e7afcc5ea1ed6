// The race for the play-offs, their pairings and the game of the week.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// TMPS.
enum class PlayoffStatus : int32_t { Out, Alive, WildCard, Division, FirstSeed, Undecided = 15 };

/// Works out every team's status, once three fifths of the regular season have been played.
DbResult PlayoffRaceWeekly();
/// FirstSeed or Division when no runner-up can catch the team any more, else Out.
DbResult PlayoffClinchCheck(TeamId team);
/// Alive, WildCard or Out for the conference's teams that have not clinched a division.
DbResult PlayoffWildCardRace(int32_t conference, int32_t places);
/// After the last regular week: pairs the wild-card round and names the hosts of the divisional round.
DbResult PlayoffFirstRoundSeed(int32_t week);
/// After the wild-card, divisional or conference round that was played in that week.
DbResult PlayoffNextRoundSeed(int32_t week);

/// Writes SEAI.SGOW.
DbResult GameOfWeekPick(WeekType type, int32_t week);
/// The same, but not for the all-star week.
DbResult GameOfWeekPickForWeek(int32_t week, WeekType type);

}  // namespace franchise
