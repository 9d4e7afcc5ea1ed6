// The draft: its order (DRPK), its clock (DRIN), the requests for picks (DRRS) and the picks made (DRPL, DRTM).
// Picks are numbered from 0 through all rounds. A drafted player's rights stay in DRPL.DRTM after the draft.
#pragma once

#include "franchise/data/db.h"

#include <functional>

namespace franchise {

inline constexpr int32_t kNoPick = 511;

/// DRPN: why a player was picked.
enum class DraftPickKind : int32_t { WeakNeed, Need, WeakPosition, Depth, BestAvailable, User = 6, None = 15 };

enum class DraftRequestState : int32_t {
    Accepted = 1,
    NotOnTheClock = 2,
    PlayerUnavailable = 3,
    Cancelled = 5,
    Executed = 6,
    Failed = 31,
};

/// The open and close hooks. Opening resumes a draft that was under way.
DbResult DraftModuleOpen();
void DraftModuleClose();
/// Follows the pool for the team on the clock from now on, and rates the teams as they see their players.
DbResult DraftPoolHookInstall();
/// The league's points and allowances of each grade of pick, copied while a franchise is open.
DbResult DraftGradeTableLoad();
void DraftGradeTableFree();

/// Orders the coming draft by team rating, weakest first; not in a franchise that was opened as new.
DbResult DraftAssignPickOwners();
/// Forgets the last draft, and deletes whoever is still in the draft pool.
DbResult DraftClearTables();

/// The first pick goes on the clock with the first DraftAdvancePick.
DbResult DraftStart();
/// All prospects, drafted or not, become free agents. Every step runs, whichever fails.
DbResult DraftFinish();
DbResult DraftAdvancePick(bool& finished);
/// After the pick on the clock has been traded.
DbResult DraftSyncClock();
DbResult DraftTotalPicks(int32_t& count);
DbResult DraftIsRunning(bool& running);
/// DRST, DPNM or TGID of the clock.
DbResult DraftInfoSetField(FourCc field, int32_t value);
DbResult DraftMarkTeamTraded(TeamId team);
/// Every player still in the draft pool becomes a free agent.
DbResult DraftReleaseUndrafted();
/// The league team that holds the player's draft rights: the team that drafted him, while he waits among the free
/// agents unsigned (his previous team is still the draft pool). kNoTeam for anybody else, a pick who has signed, or
/// one his team has let go.
DbResult DraftRightsHolder(PlayerId player, TeamId& holder);

/// Whether a request would be accepted; the user's requests (kind User) must be on the clock for a free prospect.
DbResult DraftRequestValidate(PlayerId player, TeamId team, DraftPickKind kind, DraftRequestState& state);
/// Failed where there is no request.
DbResult DraftRequestStatus(PlayerId player, TeamId team, DraftRequestState& state);
DbResult DraftRequestDelete(PlayerId player, TeamId team);

/// Records the request if it is accepted. Only the user's requests are checked.
DbResult DraftRequestSubmit(PlayerId player, TeamId team, DraftPickKind kind, DraftRequestState& state);
/// Makes the requested pick; the clock does not move.
DbResult DraftRequestExecute(PlayerId player, TeamId team);
DbResult DraftRequestCancel(PlayerId player, TeamId team);

/// Gives the prospect to the team at that pick, grades it and tells the news. Fails for a prospect who is gone.
DbResult DraftExecutePick(int32_t pick, PlayerId player, TeamId team, DraftPickKind kind);

/// Makes the pick on the clock, if its team leaves that to the computer, and moves the clock.
DbResult DraftAutoStep(bool& endOfRound, bool& finished);
/// Steps to the end; fails when the clock never gets there.
DbResult DraftAutoRun();
/// The whole-draft run: every team picks, the first candidate of a need or depth scan is taken, and nothing is
/// graded or told.
void DraftSetAutomatic(bool automatic);

/// (player, team, request state); a failure replaces the operation's result.
using DraftRequestObserver = std::function<DbResult(PlayerId, TeamId, int32_t)>;
/// (pick, team) whenever the clock moves.
using DraftPickObserver = std::function<void(int32_t, TeamId)>;
void DraftSetRequestObserver(DraftRequestObserver observer);
void DraftSetOfferObserver(DraftRequestObserver observer);
[[nodiscard]] const DraftRequestObserver& DraftOfferObserver();
void DraftSetPickObserver(DraftPickObserver observer);
void DraftSetSpareObserver(std::function<void()> observer);

}  // namespace franchise
