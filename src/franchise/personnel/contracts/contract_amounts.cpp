/*
 * Works out contract totals and bonuses from the pay tiers of a position, and bends given terms to
 * the salary bounds. The bonus limit is the common base: clamping settles the total and then
 * applies the limit, fitting raises the total and then clamps, and raising scales a copy of the
 * terms and then fits it. The last two operations start from a stored contract instead: one
 * measures it against what the player asked, the other lays its unpaid bonus over new terms.
 */
#include "franchise/personnel/contracts/contract_amounts.h"

#include "franchise/personnel/contracts/salary_tables.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kMaxBonusPercent = 40;
constexpr int32_t kPercent = 100;
constexpr int32_t kFirstTierOverall = 30;
constexpr int32_t kLastTierOverall = 120;
constexpr int32_t kTierStep = 10;
/// A unit of bonus above or below the usual is worth this many of salary.
constexpr int32_t kBonusSalaryWeight = 2;
constexpr int32_t kLeastRaisePercent = 10;
constexpr int32_t kMostRaisePercent = 20;
constexpr int32_t kPressurePerPercent = 10;
/// A contract that pays more than this share of what he asked for is rewritten.
constexpr int32_t kFairPayPercent = 133;

// Rounds a half up for values of zero or more: 25 at 10 percent is (250 + 50) / 100 = 3. The
// product is formed in 32 bits before the division, so it has to fit there.
int32_t Percent(int32_t value, int32_t percent)
{
    return (value * percent + kPercent / 2) / kPercent;
}

DbResult TiersOf(Position position, PayTiers& tiers)
{
    tiers = {};
    const RosterPosition roster = RosterPositionOf(position);
    if (roster == RosterPosition::None)
        return DbResult::BadArgument;
    return PositionSalaryTiers(roster, tiers);
}

}  // namespace

int32_t TierInterpolate(const TierList& tiers, int32_t overall)
{
    if (overall <= kFirstTierOverall)
        return tiers.front();
    if (overall >= kLastTierOverall)
        return tiers.back();
    // Tier 0 stands for 30 and each later one for ten points more. At 87, `above` is 57, `tier` 5
    // and `step` 7; with 40 and 45 in tiers 5 and 6 the result is 40 + (35 + 5) / 10 = 44. The
    // early returns keep `tier` at 8 or less, so `tier + 1` stays within index 9.
    const int32_t above = overall - kFirstTierOverall;
    const auto tier = static_cast<size_t>(above / kTierStep);
    const int32_t step = above - kTierStep * static_cast<int32_t>(tier);
    const int32_t rise = tiers[tier + 1] - tiers[tier];
    // Half up, also where the lists would fall.
    const int32_t scaled = step * rise;
    return tiers[tier] + (scaled >= 0 ? scaled + kTierStep / 2 : scaled - kTierStep / 2) / kTierStep;
}

DbResult ContractMaxBonus(int32_t total, int32_t years, int32_t yearsPro, int32_t& bonus)
{
    bonus = 0;
    if (!IsContractLength(years))
        return DbResult::BadArgument;
    int32_t minimum = 0;
    DB_TRY(SalaryMinUnits(yearsPro, minimum));
    const int32_t ceiling = Percent(total, kMaxBonusPercent);
    // Both branches round down to a multiple of the years, so that the seasons share the bonus
    // evenly. For 1000 over 3 seasons the ceiling is 400: a minimum of 100 leaves room for 700 and
    // gives 3 * 133 = 399, a minimum of 250 leaves 250 and gives 249. Without room the bonus stays
    // zero.
    const int32_t room = total - minimum * years;
    if (room >= ceiling)
        bonus = years * (ceiling / years);
    else if (room > 0)
        bonus = years * (room / years);
    return DbResult::Ok;
}

DbResult ContractValueBonus(Position position, int32_t overall, int32_t years, int32_t percent, int32_t& bonus)
{
    bonus = 0;
    PayTiers tiers;
    DB_TRY(TiersOf(position, tiers));
    // The tiers hold the bonus of one season, so the rounding happens before the years are
    // multiplied in.
    bonus = years * Percent(TierInterpolate(tiers.typicalBonus, overall), percent);
    return DbResult::Ok;
}

DbResult ContractValue(const ContractValuation& valuation, int32_t& total)
{
    total = 0;
    if (!IsContractLength(valuation.years))
        return DbResult::BadArgument;
    PayTiers tiers;
    DB_TRY(TiersOf(valuation.position, tiers));
    int32_t minimum = 0;
    int32_t maximum = 0;
    DB_TRY(SalaryMinUnits(valuation.yearsPro, minimum));
    DB_TRY(SalaryMaxUnits(maximum));
    // The typical figure covers a season's salary and bonus together, hence the bonus is taken off
    // it below.
    const int32_t salary = Percent(TierInterpolate(tiers.typical, valuation.overall), valuation.salaryPercent);
    const int32_t usualBonus = Percent(TierInterpolate(tiers.typicalBonus, valuation.overall), valuation.bonusPercent);
    const int32_t yearlyBonus = valuation.bonus / valuation.years;
    const bool floored = valuation.floor == SalaryFloor::Applied;

    int32_t base = minimum;
    if (salary > yearlyBonus) {
        const int32_t rest = salary - yearlyBonus;
        if (rest < minimum)
            base = floored ? minimum : rest;
        else
            base = std::min(rest, maximum);
    }
    // With a typical 500 and a usual bonus of 100, a bonus of 60 leaves a base of 440, raised by 2
    // * 40 to 520; a bonus of 150 leaves 350, cut by 2 * 50 to 250. The rise stops at the maximum,
    // the cut at the minimum or, with the floor ignored, at zero.
    if (yearlyBonus < usualBonus) {
        base = std::min(base + kBonusSalaryWeight * (usualBonus - yearlyBonus), maximum);
    } else if (yearlyBonus > usualBonus) {
        const int32_t give = kBonusSalaryWeight * (yearlyBonus - usualBonus);
        if (base - give >= minimum)
            base -= give;
        else if (floored)
            base = minimum;
        else
            base = give < base ? base - give : 0;
    }
    total = (base + yearlyBonus) * valuation.years;
    return DbResult::Ok;
}

DbResult ContractClampTotal(int32_t yearsPro, ContractTerms& terms)
{
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    int32_t minimum = 0;
    int32_t maximum = 0;
    DB_TRY(SalaryMinUnits(yearsPro, minimum));
    DB_TRY(SalaryMaxUnits(maximum));
    // The total has to be settled first, because the bonus limit is computed from it.
    if (terms.total < minimum * terms.years)
        terms.total = minimum * terms.years;
    else if (terms.total > maximum * terms.years)
        terms.total = maximum * terms.years;
    int32_t largest = 0;
    DB_TRY(ContractMaxBonus(terms.total, terms.years, yearsPro, largest));
    terms.bonus = std::min(terms.bonus, largest);
    return DbResult::Ok;
}

DbResult ContractFitBonus(int32_t yearsPro, ContractTerms& terms)
{
    int32_t largest = 0;
    DB_TRY(ContractMaxBonus(terms.total, terms.years, yearsPro, largest));
    // The total grows only once, so the clamp may still cut the bonus: one season of 1000 with a
    // bonus of 500 and a limit of 400 becomes 1100 with 440.
    if (terms.bonus > largest)
        terms.total += terms.bonus - largest;
    return ContractClampTotal(yearsPro, terms);
}

DbResult ContractRaise(int32_t pressure, int32_t yearsPro, ContractTerms& terms)
{
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    // A pressure of 150 gives 115 percent; below 110 it stays at 110 percent, and from 200 on at
    // 120.
    const int32_t percent =
        kPercent + std::clamp(pressure / kPressurePerPercent, kLeastRaisePercent, kMostRaisePercent);
    // Working on a copy leaves the caller's terms as they were when the fitting fails.
    ContractTerms raised = terms;
    raised.total = Percent(terms.total, percent);
    raised.bonus = terms.years * Percent(terms.bonus / terms.years, percent);
    DB_TRY(ContractFitBonus(yearsPro, raised));
    terms = raised;
    return DbResult::Ok;
}

DbResult ContractValueCap(PlayerId player, bool& fair, ContractTerms& terms)
{
    fair = true;
    terms = {};
    int32_t askTotal = 0;
    int32_t askBonus = 0;
    int32_t askYears = 0;
    ContractTerms own;
    int32_t yearsLeft = 0;
    DB_TRY(DbExec("select PVTS into ?, PVSB into ?, PVCO into ?, PTSA into ?, PSBO into ?, PCON into ?, PCYL into ? "
                  "from PLAY where PGID = ?"_q,
                  &askTotal, &askBonus, &askYears, &own.total, &own.bonus, &own.years, &yearsLeft, player));
    terms = own;
    // Also keeps the divisions below from a length of zero; such a contract counts as fair.
    if (yearsLeft == 0 || own.years == 0)
        return DbResult::Ok;
    const int32_t yearly = own.total / own.years;
    const int32_t yearlyBonus = own.bonus / own.years;
    const int32_t askLength = askYears != 0 ? askYears : own.years;
    const int32_t fairYearly = Percent(askTotal / askLength, kFairPayPercent);
    const int32_t fairBonus = Percent(askBonus / askLength, kFairPayPercent);
    // Either excess is enough, and each amount is cut on its own. A contract of 3000 with 600
    // bonus over 3 seasons, against an ask of 1800 with 300, pays 1000 and 200 a season where 798
    // and 133 are fair; with 2 seasons left the terms become 1596, 266 and 2.
    if (yearly > fairYearly || yearlyBonus > fairBonus) {
        fair = false;
        terms = {yearsLeft * std::min(yearly, fairYearly), yearsLeft * std::min(yearlyBonus, fairBonus), yearsLeft};
    }
    return DbResult::Ok;
}

DbResult ContractRestructurePreview(PlayerId player, const ContractTerms& terms, PlayerContract& preview)
{
    preview = {};
    PlayerContract current;
    DB_TRY(PlayerContractRead(player, current));
    if (terms.years == 0) {
        preview = current;
        return DbResult::Ok;
    }
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    const int32_t carried = current.RemainingBonus();
    PlayerContract renewed = ContractFromTerms(terms);
    if (carried != 0) {
        // The last season takes the remainder so that nothing is lost: 100 over 3 seasons adds 33,
        // 33 and 34. The cap figure is then rebuilt, since the first season's bonus has changed.
        for (int32_t season = 0; season < terms.years; ++season)
            renewed.bonuses[static_cast<size_t>(season)] += carried / terms.years;
        renewed.bonuses[static_cast<size_t>(terms.years - 1)] += carried % terms.years;
        renewed.capFigure = renewed.salaries[0] + renewed.bonuses[0];
    }
    preview = renewed;
    return DbResult::Ok;
}

}  // namespace franchise
