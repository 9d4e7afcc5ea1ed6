// What comes before and after a match, played or simulated: the teams are copied into the match tables and everything
// that keeps state for a match is told; afterwards the result goes into the schedule.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/stats/stat_module.h"

namespace franchise {

/// Only a match on the field needs short names and match-ups.
enum class MatchVenue { Field, Simulation };

struct MatchRequest {
    GameStart start = GameStart::Fresh;
    MatchVenue venue = MatchVenue::Field;
};

/// A failure of a hook ends its chain. Any of them may be missing.
struct MatchHookPair {
    DbResult (*start)(TeamId home, TeamId away, MatchRequest request) = nullptr;
    DbResult (*end)(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore) = nullptr;
};

struct FranchiseMatchHooks {
    /// Once copies exist, this is asked before the teams are copied, and may call the match off.
    DbResult (*copy)(TeamId home, TeamId away, MatchVenue venue, bool& ready) = nullptr;
    MatchHookPair hooks;
};

void MatchHooksSet(const FranchiseMatchHooks& hooks);
void MatchHooksClear();
/// The pairs of the awards, the statistics and the staff, which start in this order and end in the reverse.
void MatchHooksSetExtra(const MatchHookPair& hooks);
void MatchHooksSetStatistics(const MatchHookPair& hooks);
void MatchHooksSetStaff(const MatchHookPair& hooks);

/// Asked before a game whether it may start with the two rosters in these states.
using RosterReadyHook = bool (*)(TeamId home, TeamId away, int32_t homeState, int32_t awayState);
void RosterReadyHookSet(RosterReadyHook hook);
/// True when there is no hook.
[[nodiscard]] bool RosterReadyHookCall(TeamId home, TeamId away, int32_t homeState, int32_t awayState);

/// What a game of the schedule tells as it is set up, played or simulated: the two teams and the status of each
/// one's roster (TEAM.TFRI: 0 when it stands, else it waits for a fill that failed). The game is set up whatever the
/// check makes of it; without a check nothing is told.
using SimStartCheck = void (*)(TeamId home, TeamId away, int32_t homeStatus, int32_t awayStatus);
void SetSimStartCheck(SimStartCheck check);

/// Fills GINF from the schedule, then MatchSetUp.
DbResult ScheduledMatchSetUp(int32_t week, int32_t game, MatchRequest request, bool& ready);
/// For the teams in GINF. `ready` is false after any failure.
DbResult MatchSetUp(MatchRequest request, bool& ready);
/// Either team may be kNoTeam.
DbResult MatchCopyDepthCharts(TeamId home, TeamId away);
DbResult MatchCopyToMlas();
void MatchCopiesMadeClear();

/// Enters a finished match into the schedule and tears it down, or takes an unfinished one back; GINF is reset.
DbResult MatchRecordResult();
DbResult MatchTearDown();
/// After a finished game both staffs earn points by it, and their ratings move by the points; nothing otherwise.
DbResult MatchSkivorProgress(int32_t week, int32_t game);
/// Hands both sides of the match in GINF, with the scores, to the owner's and staff's trust, the winner first (on a
/// tie either side at random). Nothing for a franchise opened as new, or for a result forced off the field.
DbResult MatchWinnerAward();

/// The site of this season's championship game; 127 on a failure.
DbResult ChampionshipStadium(int32_t& stadium);

}  // namespace franchise
