// The league's pay scales, and money. Tables of the league hold dollars; everything about players and teams is in
// money units of SLRI.SAMU dollars, and so is every amount here that is not called money.
// A reader that fails leaves zeros, except where noted.
#pragma once

#include "franchise/personnel/players/positions.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <array>
#include <string>

namespace franchise {

/// `percent` percent of a value that is not negative, rounded half up.
[[nodiscard]] constexpr int32_t PercentOf(int32_t value, int32_t percent)
{
    return static_cast<int32_t>((int64_t{value} * percent + 50) / 100);
}

DbResult SalaryToMoney(int32_t units, int32_t& money);
/// Rounds half up.
DbResult MoneyToSalaryUnits(int32_t money, int32_t& units);

DbResult SalaryCapUnits(int32_t& cap);
[[nodiscard]] int32_t SalaryCapMoney();
/// GOPT.OFSC.
DbResult SalaryCapEnforced(bool& enforced);

/// The bounds of a player's yearly pay.
DbResult SalaryMinUnits(int32_t yearsPro, int32_t& units);
DbResult SalaryMaxUnits(int32_t& units);
/// Keeps `units` within them; a failure leaves it as it is.
DbResult SalaryClampUnits(int32_t yearsPro, int32_t& units);

struct SalaryRange {
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t typical = 0;
};

DbResult SkivorSalaryRange(StaffPost post, SalaryRange& range);

/// Entry n is for an overall of 30 + 10 n.
using TierList = std::array<int32_t, 10>;

/// A position's yearly pay and yearly share of a signing bonus.
struct PayTiers {
    TierList typical{};
    TierList lowest{};
    TierList highest{};
    TierList typicalBonus{};
    TierList highestBonus{};
    TierList lowestBonus{};
};

DbResult PositionSalaryTiers(RosterPosition position, PayTiers& tiers);

/// While one lives, the tiers are read from the league's table once and served from memory, for a run of valuations
/// such as listing a free-agent pool. Holds nest; the last one to end drops the copy. Nothing may change the tiers
/// while one is held.
class SalaryTiersHold {
public:
    SalaryTiersHold();
    ~SalaryTiersHold();
    SalaryTiersHold(const SalaryTiersHold&) = delete;
    SalaryTiersHold& operator=(const SalaryTiersHold&) = delete;
};
DbResult AllPositionSalaryTiers(PerRosterPosition<PayTiers>& tiers);
/// The list's amount at any overall.
[[nodiscard]] int32_t TierInterpolate(const TierList& tiers, int32_t overall);

/// Grows the amount as salaries will from the first season up to, not including, the end one; a failure leaves it.
DbResult SalaryProject(int32_t firstSeason, int32_t endSeason, int32_t& amount);

/// "$2.34M", "$999K", "$- 1.50M".
[[nodiscard]] std::string MoneyText(int32_t money);

}  // namespace franchise
