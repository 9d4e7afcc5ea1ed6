// The lists of steps that run when the preseason or the season starts or ends. The first failure ends a list.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult PhaseStartSteps(int32_t season);
DbResult PhaseEndSteps(int32_t season);
/// After a season: records the staffs, lets the skivors progress and grow a year older, and takes a year off the
/// skivors' and trainers' contracts.
DbResult StaffYearEndSteps(int32_t season);

}  // namespace franchise
