// The owners' yearly goals: the catalogue and its four tables of texts.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// YRGL and its texts (YSDS, YSDL, YGMS, YGSS) in `tables`, from the `[goals]` catalogue.
void AddGoalTables(const Setting& figures, Tables& tables);

}  // namespace content::league
