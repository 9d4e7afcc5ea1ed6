/*
 * Prices players and spreads their contracts over the seasons. PayScale finds the dollars of a pay
 * tier for a position, blends two neighbouring tiers for an overall rating and makes Terms from
 * the result; Contract splits such Terms into salaries and bonus shares by year. The tiers and
 * minimums are worked out in dollars, and Units turns them into the pay unit in which contracts
 * are kept.
 */
#include "content/league/pay.h"

#include "core/real24.h"

#include <algorithm>

namespace content::league {
namespace {

using core::Real24;
using Years = std::array<int, kLongestContract>;

constexpr int kPercent = 100;
constexpr int kTierCount = 10;
constexpr int kFirstTierOverall = 30;
constexpr int kTierWidth = 10;
constexpr int kMostSeasonsOnScale = 18;
constexpr size_t kTenderCount = 4;

/// Salaries rise from season to season, the faster the larger the bonus is.
Years Salaries(const Terms& terms)
{
    constexpr float kLargestBonusShare = 0.2f;
    constexpr float kSteepestRise = 0.3f;
    constexpr int kPerLargestShare = 5;
    // Without a contract there is no last year to index, and every salary is 0.
    if (terms.years == 0)
        return {};
    // The share is capped at a fifth, so the rise runs from 1 with no bonus to 1.3 at the cap.
    const Real24 bonusShare = std::min(Real24(terms.bonus) / terms.total, Real24(kLargestBonusShare));
    const Real24 rise = 1 + bonusShare * kPerLargestShare * kSteepestRise;

    std::array<Real24, kLongestContract> weights = {1};
    Real24 weightSum = 1;
    for (int year = 1; year < terms.years; ++year) {
        weights[year] = rise * weights[year - 1];
        weightSum += weights[year];
    }
    Years salaries{};
    int& last = salaries[terms.years - 1];
    // The last year starts with all the salary and gives up what each earlier year takes, so
    // rounding never changes the sum. For a total of 1200 with a bonus of 240 over two years, the
    // weights are 1 and 1.3: the first year gets 417 of the 960 and the last keeps 543.
    last = terms.total - terms.bonus;
    const Real24 first = last / weightSum;
    for (int year = 0; year < terms.years - 1; ++year) {
        salaries[year] = (first * weights[year] + 0.5f).Truncate();
        last -= salaries[year];
    }
    return salaries;
}

/// Bonuses are written as a whole amount a year, so they divide evenly.
int BonusShare(const Terms& terms, int year)
{
    // The comparison also guards the division: with 0 years no year is below it.
    return year < terms.years ? terms.bonus / terms.years : 0;
}

}  // namespace

int Contract::CapFigure(int seasonsAhead) const
{
    if (seasonsAhead >= yearsLeft)
        return 0;
    // Counts from the start of the contract: with 5 years signed and 3 left, the coming season is
    // year 2, numbered from 0.
    const int year = signedFor.years - yearsLeft + seasonsAhead;
    return Salaries(signedFor)[year] + BonusShare(signedFor, year);
}

Row Contract::Cells() const
{
    Row row = {{"PTSA"_cc, signedFor.total}, {"PSBO"_cc, signedFor.bonus}, {"PCON"_cc, signedFor.years},
               {"PCYL"_cc, yearsLeft},       {"PCSA"_cc, CapFigure(0)},    {"PVTS"_cc, worth.total},
               {"PVSB"_cc, worth.bonus},     {"PVCO"_cc, worth.years}};
    const Years salaries = Salaries(signedFor);
    // Fills the cells of all years, also those beyond the contract, which hold 0.
    for (int year = 0; year < kLongestContract; ++year) {
        row.emplace_back(Numbered("PSA0"_cc, year), salaries[year]);
        row.emplace_back(Numbered("PSB0"_cc, year), BonusShare(signedFor, year));
    }
    return row;
}

// Rounds to the nearest unit, halves upwards, for amounts that are not negative: 1234567 dollars
// in units of 10000 are 123.
int PayScale::Units(int64_t dollars) const
{
    const int unit = pay_["unit"].Int();
    if (unit <= 0)
        pay_["unit"].Fail("must be above 0");
    return static_cast<int>((dollars + unit / 2) / unit);
}

// Players with more seasons than the list has entries get its last minimum. An empty list makes
// at() throw.
int PayScale::MinimumDollars(int seasons) const
{
    const std::vector<Setting>& minimums = pay_["minimum"].Items();
    return minimums.at(std::min<size_t>(seasons, minimums.size() - 1)).Int();
}

PayScale::Tier PayScale::TierDollars(const Position& position, int tier) const
{
    const int64_t floor = MinimumDollars(0);
    const int64_t aboveFloor = pay_["typical"].Items(kTierCount)[tier].Int() - floor;
    // The position's percentage scales only the part above the minimum. With a minimum of 500000,
    // a typical pay of 2500000 and 150 percent, this gives 3500000.
    const int64_t pay = floor + aboveFloor * position.Figure("pay") / kPercent;
    return {pay, pay * pay_["bonus_percent"].Items(kTierCount)[tier].Int() / kPercent};
}

// Blends the tiers on either side of the rating, and returns units where TierDollars gives
// dollars. A rating of 74 is 44 above the first tier, so it lies 4 tenths of the way from tier 4
// to tier 5; a rise of 50 units adds 20. Ratings below 30 count as 30.
PayScale::Tier PayScale::AtOverall(const Position& position, int overall) const
{
    const int aboveFirst = std::max(overall - kFirstTierOverall, 0);
    const Tier below = TierDollars(position, aboveFirst / kTierWidth);
    const Tier above = TierDollars(position, aboveFirst / kTierWidth + 1);
    const auto between = [&](int64_t Tier::*amount) {
        const int rise = Units(above.*amount) - Units(below.*amount);
        return Units(below.*amount) + (aboveFirst % kTierWidth * rise + kTierWidth / 2) / kTierWidth;
    };
    return {between(&Tier::pay), between(&Tier::bonus)};
}

Terms PayScale::Worth(const Position& position, int overall, int seasons, int years, int percent) const
{
    if (years < 1 || years > kLongestContract)
        pay_["contracts"].Fail("must last from 1 to 7 years");
    const Tier tier = AtOverall(position, overall);
    const auto share = [percent](int64_t amount) {
        return static_cast<int>((amount * percent + kPercent / 2) / kPercent);
    };
    const int bonus = share(tier.bonus);
    // The tier's pay includes the bonus, which is taken off before the limits are applied to the
    // salary alone. Pay of 300 and a bonus of 60 at 110 percent make 330 and 66, so a salary of
    // 264; over 4 years the total is 1320, of which 264 is bonus.
    const int salary =
        std::clamp(share(tier.pay) - bonus, Units(MinimumDollars(seasons)), Units(pay_["maximum"].Int()));
    return {(salary + bonus) * years, bonus * years, years};
}

Row PayScale::TierRow(const Position& position, int tier) const
{
    const auto [pay, bonus] = TierDollars(position, tier);
    const int lowest = pay_["lowest_percent"].Int();
    const int highest = pay_["highest_percent"].Int();
    return {{"PDRP"_cc, position.number},
            {"SRRI"_cc, tier},
            {"SIDO"_cc, pay},
            {"SMID"_cc, std::max<int64_t>(pay * lowest / kPercent, MinimumDollars(0))},
            {"SMAD"_cc, pay * highest / kPercent},
            {"SBID"_cc, bonus},
            {"SBLA"_cc, bonus * lowest / kPercent},
            {"SBMA"_cc, bonus * highest / kPercent}};
}

void PayScale::AddReferenceTables(const Setting& figures, const Positions& positions, std::span<const int> tags,
                                  Tables& tables) const
{
    const Setting& staffBudget = figures["staff"]["budget"];
    Row league = {{"SCAD"_cc, pay_["cap"].Int()},
                  {"SAMU"_cc, pay_["unit"].Int()},
                  {"SMAD"_cc, pay_["maximum"].Int()},
                  {"SSBI"_cc, staffBudget.Low()},
                  {"SSBA"_cc, staffBudget.High()}};
    size_t level = 0;
    for (const Setting& tender : pay_["tenders"].Items(kTenderCount))
        league.emplace_back(Numbered("RFA1"_cc, level++), tender.Int());
    tables["SLRI"_cc].push_back(league);

    for (int seasons = 0; seasons <= kMostSeasonsOnScale; ++seasons)
        tables["SAYP"_cc].push_back({{"PYRP"_cc, seasons}, {"SMID"_cc, MinimumDollars(seasons)}});
    // Includes the season numbered MNSE itself, so there is one row more than that figure.
    for (int season = 0; season <= figures["options"]["MNSE"].Int(); ++season) {
        tables["SAYR"_cc].push_back({{"SEYR"_cc, season},
                                     {"SLIP"_cc, pay_["growth"].Int()},
                                     {"SCAJ"_cc, static_cast<float>(pay_["cap_growth"].Real())}});
    }
    for (const Position& position : positions.All()) {
        // The tag is looked up by the position's number, not its place in the list, so `tags` must
        // reach the highest number. It is repeated on each tier's row.
        for (int tier = 0; tier < kTierCount; ++tier)
            tables["SADP"_cc].push_back(TierRow(position, tier) + Row{{"SFAT"_cc, tags[position.number]}});
    }
}

}  // namespace content::league
