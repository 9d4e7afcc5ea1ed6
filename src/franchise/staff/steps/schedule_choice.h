// Where a stage's schedule comes from: the first season's is ready-made, later ones are generated.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult ScheduleChoosePreseason(int32_t season);
DbResult ScheduleChooseRegular(int32_t season);
/// The regular season of a calendar year.
DbResult ScheduleChooseByYear(int32_t year);

/// True in the all-star week and after it.
DbResult SeasonIsAllStarWeek(bool& allStarWeek);

}  // namespace franchise
