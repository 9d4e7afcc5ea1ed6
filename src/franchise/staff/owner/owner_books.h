// An owner's income and expenses: of the running season (OWTI), its weeks (OTIW) and past seasons (OTIS).
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// All seasons' income less their expenses, in income units; may be negative.
DbResult OwnerCashBalance(TeamId team, int32_t& balance);
/// The seasons in a row that the owner has been in the red since he began to mind.
DbResult OwnerLossStreak(TeamId team, int32_t& seasons);

/// Gives every team a clean row for a week of the regular season or the play-offs.
DbResult OwnerWeekRowPrepare(WeekType type, int32_t week);
/// After a season: the price index, price bands, results, deal bonuses, advertising rates and computer prices.
DbResult OwnerSeasonEndSteps(int32_t season);
/// On leaving the owner phase: totals the season and resets the yearly figures.
DbResult OwnerYearEndTotals();

}  // namespace franchise
