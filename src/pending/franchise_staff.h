// Stand-ins for the owner-mode steps of the year's end that the staff code does not offer yet. Each succeeds
// without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

tdb::DbResult OwnerModeReview();

/// The open steps of a franchise that the staff code does not offer yet.
tdb::DbResult StaffGoalsStart();
tdb::DbResult OwnerHookReset();

/// A result counted towards the staffs' goals of the season; the goals code does not follow games yet.
tdb::DbResult StaffGoalsApplyResult(int32_t status, int32_t home, int32_t away, int32_t homeScore, int32_t awayScore);

/// The staff's part in an unfinished match of owner mode: nothing is kept for a match yet.
tdb::DbResult StaffMatchAbort(int32_t home, int32_t away);

}  // namespace pending
