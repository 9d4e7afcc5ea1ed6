// An owner's income and expenses: of the running season (OWTI), its weeks (OTIW) and past seasons (OTIS).
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// All seasons' income less their expenses, in income units; may be negative. On a failure, what was summed so far.
DbResult OwnerCashBalance(TeamId team, int32_t& balance);
/// The seasons in a row that the owner has been in the red since he began to mind.
DbResult OwnerLossStreak(TeamId team, int32_t& seasons);
/// The running season's income so far: the weeks' takings, the deals and bonuses, and the league's share.
DbResult OwnerSeasonIncome(TeamId team, int64_t& income);
/// The running season's expenses so far, in expense units, wages included.
DbResult OwnerRunningExpenses(TeamId team, int64_t& expenses);

/// The first season's books (OWTI) and advertising rows (OTAD) of every league team that lacks them.
DbResult OwnerBooksCreate();
/// Each team's share of the league's revenue: the salary cap in income units.
DbResult OwnerLeagueShareSet();
/// Gives every team a clean row for a week of the regular season or the play-offs.
DbResult OwnerWeekRowPrepare(WeekType type, int32_t week);
/// The advertising rates follow the price index, keeping the distance between the lowest and the highest.
DbResult OwnerAdRatesInflate();
/// Pays the sponsor's bonus to every team that met its stadium deal's goal.
DbResult OwnerStadiumDealBonus();
/// The season's totals into OTIS.
DbResult OwnerSeasonIncomeTotal(int32_t season);
DbResult OwnerSeasonExpenseTotal(int32_t season);
/// The first season's wages go on the books as staff cost.
DbResult OwnerStaffCostInit();
/// The promotion's cost, in today's money, among the year's promotion costs.
DbResult OwnerPromotionCharge(TeamId team, int32_t promotion);
/// Clears the yearly figures; maintenance and running media and city deals carry over.
DbResult OwnerYearReset();
/// After a season: the price index, price bands, results, deal bonuses, advertising rates and computer prices.
DbResult OwnerSeasonEndSteps(int32_t season);
/// On leaving the owner phase: totals the season and resets the yearly figures.
DbResult OwnerYearEndTotals();

}  // namespace franchise
