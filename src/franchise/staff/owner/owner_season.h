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

}  // namespace franchise
