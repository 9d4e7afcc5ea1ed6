// Stand-ins for the owner-mode steps of the year's end that the staff code does not offer yet. Each succeeds
// without doing anything.
#pragma once

#include "tdb/result.h"

namespace pending {

tdb::DbResult StaffOwnerSlotsProcess();
tdb::DbResult StaffOwnerFiringCheck();
tdb::DbResult OwnerTeamStaffAssign();
tdb::DbResult StaffTablesClear();
tdb::DbResult OwnerModeReview();

}  // namespace pending
