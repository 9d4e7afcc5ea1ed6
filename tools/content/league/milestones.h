// The marks of players' statistics that make the news when a player passes them.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// PLML in `tables`, from the `[milestones]` marks: each statistic's marks in a game, a season, a career and a
/// rookie's season, under its game, season or career field.
void AddMilestones(const Setting& figures, Tables& tables);

}  // namespace content::league
