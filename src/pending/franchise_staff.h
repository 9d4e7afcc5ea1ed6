// Stand-ins for the owner-mode steps of the year's end that the staff code does not offer yet. Each succeeds
// without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

tdb::DbResult StaffOwnerSlotsProcess();
tdb::DbResult StaffOwnerFiringCheck();
tdb::DbResult OwnerTeamStaffAssign();
tdb::DbResult StaffTablesClear();
tdb::DbResult OwnerModeReview();

/// Whether the user's owner has lost all trust in him, as far as the owner's judgement is switched on. Never yet.
bool OwnerTrustExhausted(int32_t team);

/// The open steps of a franchise that the staff code does not offer yet.
tdb::DbResult StaffGoalsStart();
tdb::DbResult OwnerHookReset();

}  // namespace pending
