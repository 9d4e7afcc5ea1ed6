// The yearly growth of the salary cap and of the league's pay scales.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// The year-end step: the scales grow if the league has a cap and the franchise is under way; the tags are repriced.
DbResult SeasonSalaryRollover(int32_t season);
/// Raises the cap, and all scales by the season's percentage in SAYR.
DbResult SalaryScaleGrowth(int32_t season);
/// Stores the mean of each roster position's five highest cap figures in SADP.SFAT.
DbResult PositionTopSalaryAverage();
/// Converts money units to the units of the owner's books.
DbResult SalaryToUnits(int32_t amount, int32_t& units);

}  // namespace franchise
