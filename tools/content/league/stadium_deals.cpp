/*
 * Fills the tables of stadium upgrades, sponsors, promotions, relocation and upkeep. The first
 * five tables come from the figures alone, with row ids counted from the order of the lists. The
 * last two run over the career's CITY and STAD rows, which must be present, and combine each row's
 * fields with a few figures. Lists that depend on the bands are checked against the number of
 * bands, so adding a band calls for new entries in them as well.
 */
#include "content/league/stadium_deals.h"

#include <algorithm>
#include <cmath>

namespace content::league {
namespace {

constexpr int kAnyCity = 255;
constexpr int kLastSponsorGoal = 7;
// These ends of the market scale bound the market bands and also fix the scale of the keenness, so
// both move together when they change.
constexpr int kSmallestMarket = 1;
constexpr int kLargestMarket = 100;
constexpr int kLowestRating = 0;
constexpr int kHighestRating = 127;

int64_t FieldOf(const Row& row, FourCc field)
{
    // A field that the row lacks counts as 0. A cell that holds something other than an integer
    // makes std::get throw.
    const auto cell = std::ranges::find(row, field, &Cell::field);
    return cell == row.end() ? 0 : std::get<int64_t>(cell->value);
}

/// Ranges [low, high] that must run from first to last with no gap or overlap.
std::vector<std::pair<int, int>> Ranges(const Setting& list, int first, int last)
{
    std::vector<std::pair<int, int>> ranges;
    // Where the next range has to begin. For 1 to 100, the ranges [1, 40] and [41, 100] move it to
    // 41 and then to 101, which is `last` + 1; an empty list stays at 1 and fails at the end.
    int next = first;
    for (const Setting& item : list.Items()) {
        if (item.Low() != next || item.High() < item.Low())
            item.Fail("must begin at " + std::to_string(next) + " and not end before it begins");
        ranges.emplace_back(item.Low(), item.High());
        next = item.High() + 1;
    }
    if (next != last + 1)
        list.Fail("must end at " + std::to_string(last));
    return ranges;
}

void AddUpgradesAndSponsors(const Setting& stadiums, Tables& tables)
{
    // An id is the entry's place in its list and starts at 0 again for each of the three tables.
    // Inserting an entry anywhere but at the end renumbers those after it.
    int id = 0;
    for (const Setting& upgrade : stadiums["upgrades"].Items()) {
        const std::vector<Setting>& fields = upgrade.Items(5);
        tables["OSUI"_cc].push_back({{"STID"_cc, id++},
                                     {"STUN"_cc, fields[0].Text()},
                                     {"STUF"_cc, fields[1].Int()},
                                     {"STUC"_cc, fields[2].Int()},
                                     {"STUM"_cc, fields[3].Int()},
                                     {"STUB"_cc, fields[4].Int()}});
    }
    id = 0;
    for (const Setting& sponsor : stadiums["sponsors"].Items()) {
        const std::vector<Setting>& fields = sponsor.Items(4);
        if (fields[3].Int() < 0 || fields[3].Int() > kLastSponsorGoal)
            fields[3].Fail("must be a goal 0.." + std::to_string(kLastSponsorGoal));
        tables["OSSI"_cc].push_back({{"SSID"_cc, id++},
                                     {"SSNE"_cc, fields[0].Text()},
                                     {"SSIC"_cc, fields[1].Int()},
                                     {"SSYL"_cc, fields[2].Int()},
                                     {"SSWC"_cc, fields[3].Int()}});
    }
    id = 0;
    for (const Setting& promotion : stadiums["promotions"].Items()) {
        const std::vector<Setting>& fields = promotion.Items(2);
        tables["OWFI"_cc].push_back(
            {{"OWFI"_cc, id++}, {"CYID"_cc, kAnyCity}, {"OFAA"_cc, fields[0].Int()}, {"OWFC"_cc, fields[1].Int()}});
    }
}

void AddRelocation(const Setting& stadiums, Tables& tables)
{
    const auto markets = Ranges(stadiums["market_bands"], kSmallestMarket, kLargestMarket);
    const auto ratings = Ranges(stadiums["rating_bands"], kLowestRating, kHighestRating);
    // The outer list follows the rating bands and each inner list the market bands. Three rating
    // bands and four market bands need three lists of four numbers and give twelve ORCA rows.
    const std::vector<Setting>& worth = stadiums["team_worth"].Items(ratings.size());
    for (size_t r = 0; r < ratings.size(); ++r) {
        const std::vector<Setting>& byMarket = worth[r].Items(markets.size());
        for (size_t m = 0; m < markets.size(); ++m)
            tables["ORCA"_cc].push_back({{"TROM"_cc, ratings[r].first},
                                         {"TROX"_cc, ratings[r].second},
                                         {"CTDI"_cc, markets[m].first},
                                         {"CTDX"_cc, markets[m].second},
                                         {"ORCA"_cc, static_cast<float>(byMarket[m].Real())}});
    }
    // A city that courts a team offers more for longer.
    const std::vector<Setting>& offers = stadiums["city_offers"].Items(markets.size());
    for (size_t m = 0; m < markets.size(); ++m) {
        // Holds both offers of this market band: item 0 is written with ORCO false and item 1 with
        // ORCO true. Each is a pair, for OWRY and OWRC in that order.
        const std::vector<Setting>& plain = offers[m].Items(2);
        for (const bool courting : {false, true}) {
            const std::vector<Setting>& offer = plain[courting ? 1 : 0].Items(2);
            tables["ORPI"_cc].push_back({{"CTDI"_cc, markets[m].first},
                                         {"CTDX"_cc, markets[m].second},
                                         {"ORCO"_cc, courting},
                                         {"OWRY"_cc, offer[0].Int()},
                                         {"OWRC"_cc, offer[1].Int()}});
        }
    }
}

}  // namespace

void AddStadiumDeals(const Setting& figures, const Tables& career, Tables& tables)
{
    const Setting& stadiums = figures["stadium_deals"];
    AddUpgradesAndSponsors(stadiums, tables);
    AddRelocation(stadiums, tables);

    // A city's keenness runs straight from the smallest market to the largest.
    const double least = stadiums["keenness"].Items(2)[0].Real();
    const double most = stadiums["keenness"].Items(2)[1].Real();
    for (const Row& city : career.at("CITY"_cc)) {
        // The cast comes before the division, which would otherwise give 0 for markets 1 to 99.
        // Market 1 has share 0 and gets `least`, market 100 has share 1 and gets `most`; market 34
        // lies a third of the way, at 33 / 99.
        const double share =
            static_cast<double>(FieldOf(city, "CTMD"_cc) - kSmallestMarket) / (kLargestMarket - kSmallestMarket);
        tables["OWCI"_cc].push_back(
            {{"CYID"_cc, FieldOf(city, "CYID"_cc)}, {"CIAA"_cc, static_cast<float>(least + (most - least) * share)}});
    }
    const int base = stadiums["upkeep_base"].Int();
    const int perThousandSeats = stadiums["upkeep_per_thousand_seats"].Int();
    constexpr int64_t kThousand = 1000;
    // The product is formed in 64 bits and divided last, so part of a thousand seats still counts.
    // With a base of 500 and 3 per thousand, 65500 seats cost 500 + 196500 / 1000 = 696; dividing
    // first would give 695.
    for (const Row& stadium : career.at("STAD"_cc))
        tables["OWSM"_cc].push_back({{"SGID"_cc, FieldOf(stadium, "SGID"_cc)},
                                     {"OWEM"_cc, base + perThousandSeats * FieldOf(stadium, "SCAP"_cc) / kThousand}});
}

}  // namespace content::league
