// The owners' steps at the start and the end of a stage. Each knows in which stage and season it has work to do.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult OwnerSeasonStart(int32_t season);
DbResult OwnerSeasonStartFans(int32_t season);
DbResult StadiumFirstSeasonReset(int32_t season);
DbResult OwnerFlagsSeasonStart(int32_t season);

DbResult OwnerSeasonFanAverages();
DbResult StadiumSeasonEndSteps(int32_t season);
/// Gives a new owner to every team whose owner sells it.
DbResult OwnerReplaceLeaving();

/// After a season: this season's approvals are forgotten unless a plan still waits to be carried out.
DbResult OwnerProjectFlagsReset();
/// OFSI: the head skivor of the user's team may act for its owner.
DbResult OwnerAutoFlagsSync();
/// The team's offensive playbook takes the team's and its head skivor's names.
DbResult PlaybookNameRefresh(TeamId team);
DbResult TeamPlaybookNamesRefresh();

}  // namespace franchise
