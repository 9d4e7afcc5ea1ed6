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

/// Records the request if it is accepted. Only the user's requests are checked.
DbResult DraftRequestSubmit(PlayerId player, TeamId team, DraftPickKind kind, DraftRequestState& state);
/// Makes the requested pick; the clock does not move.
DbResult DraftRequestExecute(PlayerId player, TeamId team);
DbResult DraftRequestCancel(PlayerId player, TeamId team);

/// Makes the pick on the clock, if its team leaves that to the computer, and moves the clock.
DbResult DraftAutoStep(bool& endOfRound, bool& finished);

}  // namespace franchise
