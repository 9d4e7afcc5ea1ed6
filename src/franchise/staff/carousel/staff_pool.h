// The off-season carousel's pool: every skivor without a running contract has a row in OWSC, which also holds the
// best offer that he has accepted so far, and rows in OSCE with the terms that he expects for each post he could fill.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// The database routine that scores the pool's rows for a search; it is registered while the pool is prepared.
inline constexpr FourCc kCandidateScoreCallback = "SCIS"_cc;

/// Fills the pool anew and prepares it.
DbResult StaffPoolOpen();
/// Enters the skivor with fresh terms and no offer, in place of any row that he has.
DbResult StaffPoolAdd(SkivorId skivor);
DbResult StaffPoolRemove(SkivorId skivor);
/// Takes a skivor who can no longer be hired out of the pool, with any offer that he holds or has been made: a
/// standing offer to a retired skivor would sign him out of the archive, or name a row that the archive has let go.
/// Nothing is done for a skivor who has no place in the pool.
DbResult StaffPoolWithdraw(SkivorId skivor);
/// Builds what searching the pool keeps in memory.
DbResult StaffPoolPrepare();
/// The averages of the pool by post and group, which a search keeps while it runs.
[[nodiscard]] bool StaffPoolSnapshotExists();
void StaffPoolSnapshotFree();
/// Takes the team's staff out of the pool, and forgets all the team's offers.
DbResult StaffPoolTeamReset(TeamId team);

/// The open hook: prepares the pool of a franchise that was saved during the carousel.
DbResult StaffPoolResumeHook();
/// The close hook: frees what StaffPoolPrepare built.
DbResult SkivorCandidatesModuleClose();
/// Ends the carousel.
DbResult SkivorCandidateTablesClear();

/// Gives every pool row the skivor's score (COWR) for the team's post; with `everyPost` his own post need not be
/// one from which that post is filled.
DbResult StaffCandidatesScore(TeamId team, StaffPost post, bool everyPost);
/// The terms that he expects for each post that he could fill.
DbResult StaffPoolExpectedTerms(StaffPost own, SkivorId skivor);

/// Whether those who teach the group (QB..DB) fall short; a vacant post counts as the pool's average.
DbResult TeamStaffWeakInGroup(TeamId team, PositionGroup group, bool& weak);
/// His rating for the post, drawn towards his ratings for the groups in which that team's staff is weak.
DbResult SkivorFitForTeam(SkivorId skivor, TeamId team, StaffPost post, int32_t& rating);

}  // namespace franchise
