// How careers run their course: what a rating is expected to become in the years ahead, and when players begin to
// think of retiring.
#pragma once

#include "content/league/positions.h"
#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// PFOA and PLRP in `tables`, from each position's career span and the `[careers]` figures.
void AddCareerTables(const Setting& figures, const Positions& positions, Tables& tables);

}  // namespace content::league
