/*
 * Prices what a team sells on game day and turns those prices into attendance effects and weekly
 * income. A base price comes from the stadium or city tables and is indexed into today's money;
 * the item's row in OWGP gives the band around it. OwnerGoodsDemand measures how far the team's
 * price in OTGO lies from that base, looks up the effect in OGAA and books the ticket income,
 * while OwnerGoodsRevenue books the other three categories from the crowd. Ticket booking can
 * create the week's row in OTIW, but goods booking needs the row to be there already.
 */
#include "franchise/staff/owner/goods.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

using core::Real24;

constexpr int32_t kRelocatedTeamType = 5;
constexpr StadiumId kDefaultStadium = 127;
constexpr CityId kDefaultCity = 255;
constexpr int32_t kFullHouse = 100;
/// 1/100 as the books keep it, just below.
constexpr float kPerPercent = 0.01F;

/// The items of each category, and the week field that takes its income.
struct Category {
    // Both ends are inclusive, so loops over a category run while item <= last.
    int32_t first;
    int32_t last;
    FourCc weekField;
};
// Rows stand in the order of GoodsCategory, because the row index and the enumerator are cast into
// one another. The ranges must also cover 0 to kPriceItems - 1 without a gap: an item in none of
// them has no category, and its income would go to OWIP.
constexpr std::array<Category, 4> kCategories{{
    {0, 5, "OWIT"_cc},
    {6, 11, "OWIC"_cc},
    {12, 16, "OWIM"_cc},
    {17, 21, "OWIP"_cc},
}};

const Category& CategoryOf(GoodsCategory category)
{
    return kCategories[static_cast<size_t>(category)];
}

DbResult StadiumCapacity(StadiumId stadium, std::array<uint32_t, kSeatClasses>& seats, uint32_t& total)
{
    // The index into seats is the seat class, which is also the OWGT of its ticket, so the column
    // order here decides which price is paired with which seats.
    DB_TRY(DbExec("select SCUL into ?, SCUE into ?, SCML into ?, SCLL into ?, SCCS into ?, SCLB into ? from STAD "
                  "where SGID = ?"_q,
                  &seats[0], &seats[1], &seats[2], &seats[3], &seats[4], &seats[5], stadium));
    total = 0;
    for (const uint32_t classSeats : seats)
        total += classSeats;
    return DbResult::Ok;
}

/// Where the team plays and what it is.
struct TeamHome {
    StadiumId stadium = kNoStadium;
    CityId city = kNoCity;
    int32_t type = 0;
};

// Reads the stadium first, since the city is found through the stadium's row.
DbResult TeamHomeOf(TeamId team, TeamHome& home)
{
    DB_TRY(DbExec("select SGID into ?, TTYP into ? from TEAM where TGID = ?"_q, &home.stadium, &home.type, team));
    return DbExec("select CYID into ? from STAD where SGID = ?"_q, &home.city, home.stadium);
}

/// The step and the number of steps of an item's band, in today's money.
struct PriceBand {
    int64_t base = 0;
    int64_t step = 0;
    int64_t low = 0;
    int64_t high = 0;
};

// Indexes the base and the step separately, then lays the steps out on both sides. An indexed base
// of 40 with 3 steps of 5 gives 25 to 55; a base of 10 would reach down to -5, so the low end is
// held at 1. Callers pass baseAmount in base money, not yet indexed.
DbResult BandOf(int32_t item, int32_t baseAmount, PriceBand& band)
{
    int32_t step = 0;
    int32_t steps = 0;
    DB_TRY(DbExec("select OWGS into ?, OWGR into ? from OWGP where OWGT = ?"_q, &step, &steps, item));
    band.base = OwnerMoneyIndexed(baseAmount);
    band.step = OwnerMoneyIndexed(step);
    band.low = std::max<int64_t>(band.base - band.step * steps, 1);
    band.high = band.base + band.step * steps;
    return DbResult::Ok;
}

/// Steps of the price above the base, toward zero; a step of nothing puts every price at the base.
int32_t PriceSteps(int64_t price, const PriceBand& band)
{
    // Integer division drops a part step: with a base of 40 and a step of 5, a price of 52 is 2
    // steps up and 33 is 1 step down.
    return band.step > 0 ? static_cast<int32_t>((price - band.base) / band.step) : 0;
}

// Finds the row whose support range and step range both contain the given values, then picks a
// point between its two figures. With 2 and 4 in the row, a draw of 0.5 gives 3. Without a
// matching row the result is passed back and adjustment is not written.
DbResult AttendanceAdjustment(int32_t item, int32_t support, int32_t priceSteps, Real24& adjustment)
{
    float nearest = 0;
    float furthest = 0;
    DB_TRY(DbExec("select OAAM into ?, OAAA into ? from OGAA where OWGT = ? and OWSM <= ? and OWSA >= ? and "
                  "OPDM <= ? and OPDA >= ?"_q,
                  &nearest, &furthest, item, support, support, priceSteps, priceSteps));
    // Drawn after the query has succeeded, so a failed lookup uses up no random number.
    const Real24 draw = FranRandomReal();
    adjustment = Real24(nearest) + draw * (Real24(furthest) - Real24(nearest));
    return DbResult::Ok;
}

DbResult TeamPrice(TeamId team, int32_t item, int64_t& price)
{
    return DbExec("select OWGP into ? from OTGO where TGID = ? and OWGT = ?"_q, &price, team, item);
}

// Converts money to whole income units, never less than one. With a unit of 1000, 2500 becomes 2
// and 300 becomes 1; a unit of zero or below also gives 1 instead of a division by zero.
int64_t OneUnitAtLeast(int64_t revenue)
{
    const int32_t unit = OwnerIncomeUnit();
    return std::max<int64_t>(unit > 0 ? revenue / unit : 0, 1);
}

/// Clamps the team's price of the item into its band.
DbResult OwnerPriceBandClamp(TeamId team, int32_t item, int32_t baseAmount)
{
    PriceBand band;
    DB_TRY(BandOf(item, baseAmount, band));
    // The limits sit in the where clauses, so a price already inside the band matches no row,
    // which AllowNoRow accepts. A team without a price for the item passes the same way.
    DB_TRY(AllowNoRow(
        DbExec("update OTGO set OWGP = ? where TGID = ? and OWGT = ? and OWGP < ?"_q, band.low, team, item, band.low)));
    return AllowNoRow(DbExec("update OTGO set OWGP = ? where TGID = ? and OWGT = ? and OWGP > ?"_q, band.high, team,
                             item, band.high));
}

}  // namespace

std::optional<GoodsCategory> OwnerPriceItemCategory(int32_t item)
{
    for (size_t category = 0; category < kCategories.size(); ++category) {
        if (item >= kCategories[category].first && item <= kCategories[category].last)
            return static_cast<GoodsCategory>(category);
    }
    return std::nullopt;
}

// The item number picks the table, so stadium and teamType matter for seats alone and city for
// goods alone. Any failure of the first lookup, not just a missing row, leads to the default row,
// and the result of that second lookup is what the caller sees.
DbResult OwnerBasePrice(int32_t item, StadiumId stadium, CityId city, int32_t teamType, int32_t& base)
{
    if (item < kSeatClasses) {
        const OnDemandTable seats("OWSP"_cc);
        DB_TRY(seats.Result());
        // For a relocated team the left side is already true, so its own stadium's row is not
        // queried.
        if (teamType == kRelocatedTeamType ||
            DbExec("select OWGA into ? from OWSP where SGID = ? and OWGT = ?"_q, &base, stadium, item) != DbResult::Ok)
            return DbExec("select OWGA into ? from OWSP where SGID = ? and OWGT = ?"_q, &base, kDefaultStadium, item);
        return DbResult::Ok;
    }
    const OnDemandTable goods("OWCP"_cc);
    DB_TRY(goods.Result());
    if (DbExec("select OWGA into ? from OWCP where CYID = ? and OWGT = ?"_q, &base, city, item) != DbResult::Ok)
        return DbExec("select OWGA into ? from OWCP where CYID = ? and OWGT = ?"_q, &base, kDefaultCity, item);
    return DbResult::Ok;
}

DbResult OwnerPriceSet(TeamId team, int32_t item, int32_t price)
{
    int32_t present = 0;
    const DbResult read = DbExec("select OWGP into ? from OTGO where TGID = ? and OWGT = ?"_q, &present, team, item);
    // A missing row becomes Ok here and nothing is inserted, an equal price needs no write, and a
    // real read error passes through unchanged.
    if (read != DbResult::Ok || present == price)
        return AllowNoRow(read);
    return AllowNoRow(DbExec("update OTGO set OWGP = ? where TGID = ? and OWGT = ?"_q, price, team, item));
}

DbResult OwnerTicketPricesDefault(TeamId team, StadiumId stadium)
{
    int32_t type = 0;
    // The type is needed because OwnerBasePrice sends a relocated team to the default stadium,
    // whatever stadium was passed in.
    DB_TRY(DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team));
    for (int32_t item = 0; item < kSeatClasses; ++item) {
        int32_t base = 0;
        DB_TRY(OwnerBasePrice(item, stadium, kNoCity, type, base));
        DB_TRY(OwnerPriceSet(team, item, OwnerMoneyIndexed(base)));
    }
    return DbResult::Ok;
}

DbResult OwnerGoodsPricesDefault(TeamId team, CityId city)
{
    for (int32_t item = kSeatClasses; item < kPriceItems; ++item) {
        int32_t base = 0;
        // The stadium and type are placeholders, which the goods branch of OwnerBasePrice does not
        // read.
        DB_TRY(OwnerBasePrice(item, kNoStadium, city, 0, base));
        DB_TRY(OwnerPriceSet(team, item, OwnerMoneyIndexed(base)));
    }
    return DbResult::Ok;
}

// Fills the class to attendance plus adjustment, in percent, and multiplies the seats sold by OWGM
// and the price. With attendance 80 and adjustment 5.7 the fill is 85; of 1010 seats 858 are sold,
// and at 2 units and a price of 40 that makes 68640. The fill stays between OwnerAttendanceFloor
// and 100, and std::clamp requires that floor not to exceed 100.
DbResult OwnerSeatRevenue(int32_t seatClass, TeamId team, int32_t attendance, float adjustment, int64_t& revenue)
{
    revenue = 0;
    int64_t price = 0;
    DB_TRY(TeamPrice(team, seatClass, price));
    int64_t units = 0;
    DB_TRY(DbExec("select OWGM into ? from OWGP where OWGT = ?"_q, &units, seatClass));
    TeamHome home;
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &home.stadium, team));
    std::array<uint32_t, kSeatClasses> seats{};
    uint32_t total = 0;
    DB_TRY(StadiumCapacity(home.stadium, seats, total));
    const int32_t filled =
        std::clamp((Real24(attendance) + Real24(adjustment)).Truncate(), OwnerAttendanceFloor(), kFullHouse);
    const auto sold =
        (Real24(filled) * Real24(kPerPercent) * Real24(seats[static_cast<size_t>(seatClass)])).Truncate<int64_t>();
    revenue = sold * units * price;
    return DbResult::Ok;
}

DbResult OwnerGoodsDemand(TeamId team, GoodsCategory category, int32_t support, int32_t attendance, int32_t& points)
{
    points = 0;
    const OnDemandTable seatPrices("OWSP"_cc);
    const OnDemandTable goodsPrices("OWCP"_cc);
    // AttendanceAdjustment queries OGAA without opening it, so this object has to live through the
    // whole item loop.
    const OnDemandTable effects("OGAA"_cc);
    DB_TRY(seatPrices.Result());
    DB_TRY(goodsPrices.Result());
    DB_TRY(effects.Result());
    TeamHome home;
    DB_TRY(TeamHomeOf(team, home));
    std::array<uint32_t, kSeatClasses> seats{};
    uint32_t capacity = 0;
    if (category == GoodsCategory::Tickets)
        DB_TRY(StadiumCapacity(home.stadium, seats, capacity));

    const Category& items = CategoryOf(category);
    Real24 total = 0;
    int64_t tickets = 0;
    DbResult walk = DbResult::Ok;
    for (int32_t item = items.first; item <= items.last && walk == DbResult::Ok; ++item) {
        int64_t price = 0;
        int32_t baseAmount = 0;
        PriceBand band;
        Real24 adjustment;
        // Once a call fails, the ones after it are skipped and the loop ends before the item adds
        // anything to the total.
        walk = TeamPrice(team, item, price);
        walk = walk == DbResult::Ok ? OwnerBasePrice(item, home.stadium, home.city, home.type, baseAmount) : walk;
        walk = walk == DbResult::Ok ? BandOf(item, baseAmount, band) : walk;
        walk = walk == DbResult::Ok ? AttendanceAdjustment(item, support, PriceSteps(price, band), adjustment) : walk;
        if (walk != DbResult::Ok)
            break;
        if (category == GoodsCategory::Tickets) {
            int64_t revenue = 0;
            // Revenue takes the class's full adjustment; the weighting below applies just to the
            // points.
            walk = OwnerSeatRevenue(item, team, attendance, adjustment.Float(), revenue);
            tickets += revenue;
            if (walk == DbResult::Ok) {
                const auto seatClass = static_cast<size_t>(item);
                // Weights the effect by the class's share of the stadium: 5 points on 6000 of
                // 60000 seats count as 0.5. The capacity test keeps an empty stadium from dividing
                // by zero.
                adjustment = capacity > 0 ? adjustment * (Real24(seats[seatClass]) / Real24(capacity)) : Real24(0);
            }
        }
        total = total + adjustment;
    }
    // Truncated once, after the sum, so fractions of several items can add up to a point: 0.5 and
    // 0.7 give 1.
    points = total.Truncate();
    // Booked as one sum, so the division into income units loses a remainder once. With a unit of
    // 1000, two classes at 600 book 1 unit together, where apart they would book none.
    if (category == GoodsCategory::Tickets)
        DB_TRY(OwnerWeekTicketIncomeAdd(team, tickets));
    // A price without a band ends the walk at that item, and the rest of the category counts nothing.
    return AllowNoRow(walk);
}

DbResult OwnerGoodsRevenue(TeamId team, float crowd)
{
    StadiumId stadium = kNoStadium;
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, team));
    std::array<uint32_t, kSeatClasses> seats{};
    uint32_t capacity = 0;
    DB_TRY(StadiumCapacity(stadium, seats, capacity));
    const auto buyers = (Real24(capacity) * Real24(crowd)).Truncate<int64_t>();
    // Starts at 1 because ticket income is booked by OwnerGoodsDemand.
    for (size_t category = 1; category < kCategories.size(); ++category) {
        int64_t sum = 0;
        for (int32_t item = kCategories[category].first; item <= kCategories[category].last; ++item) {
            int32_t percent = 0;
            int64_t units = 0;
            DB_TRY(DbExec("select OWPP into ?, OWGM into ? from OWGP where OWGT = ?"_q, &percent, &units, item));
            int64_t price = 0;
            DB_TRY(TeamPrice(team, item, price));
            // OWPP is the percentage of buyers who take the item. As kPerPercent lies just below
            // 1/100, a product that would be whole can truncate to one less.
            const auto bought = (Real24(buyers) * (Real24(percent) * Real24(kPerPercent))).Truncate<int64_t>();
            sum += bought * units * price;
        }
        // Any item of the category would select the same week field; last simply stands for it. A
        // sum of 0 still books one unit.
        DB_TRY(OwnerWeekGoodsIncomeAdd(kCategories[category].last, team, sum));
    }
    return DbResult::Ok;
}

DbResult OwnerWeekTicketIncomeAdd(TeamId team, int64_t revenue)
{
    const int32_t unit = OwnerIncomeUnit();
    if (unit <= 0)
        return DbResult::BadArgument;
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    int64_t income = 0;
    const DbResult read = DbExec("select OWIT into ? from OTIW where TGID = ? and SEWN = ?"_q, &income, team, week);
    // Just a missing row leads to the insert; any other failure is returned by the check that
    // follows. Unlike goods, tickets have no minimum of one unit.
    if (IsNoRow(read))
        return DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWIT = ?"_q, team, week, revenue / unit);
    DB_TRY(read);
    return DbExec("update OTIW set OWIT = ? where TGID = ? and SEWN = ?"_q, income + revenue / unit, team, week);
}

DbResult OwnerWeekGoodsIncomeAdd(int32_t item, TeamId team, int64_t revenue)
{
    const std::optional<GoodsCategory> category = OwnerPriceItemCategory(item);
    // Tickets and unknown items fall back to OWIP: item 8 goes to OWIC, but item 3 or 22 to OWIP.
    const FourCc field = category && *category != GoodsCategory::Tickets ? CategoryOf(*category).weekField : "OWIP"_cc;
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    int64_t income = 0;
    DB_TRY(DbExec("select ? into ? from OTIW where TGID = ? and SEWN = ?"_q, field, &income, team, week));
    return DbExec("update OTIW set ? = ? where TGID = ? and SEWN = ?"_q, field, income + OneUnitAtLeast(revenue), team,
                  week);
}

DbResult OwnerPriceBandsApply()
{
    const OnDemandTable seatPrices("OWSP"_cc);
    const OnDemandTable goodsPrices("OWCP"_cc);
    DB_TRY(seatPrices.Result());
    DB_TRY(goodsPrices.Result());
    for (const TeamId team : LeagueTeams()) {
        TeamHome home;
        DB_TRY(TeamHomeOf(team, home));
        for (int32_t item = 0; item < kPriceItems; ++item) {
            int32_t base = 0;
            DB_TRY(OwnerBasePrice(item, home.stadium, home.city, home.type, base));
            // The base goes in unindexed because BandOf indexes it; indexing it here too would
            // apply the price index twice.
            DB_TRY(OwnerPriceBandClamp(team, item, base));
        }
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult OwnerComputerPricesReset()
{
    const OnDemandTable seatPrices("OWSP"_cc);
    const OnDemandTable goodsPrices("OWCP"_cc);
    DB_TRY(seatPrices.Result());
    DB_TRY(goodsPrices.Result());
    TeamId team = kNoTeam;
    DbScan owners("select TGID into ? from OWNR where CFUC = 0 or CFCO = 1"_q, &team);
    while (owners.Next()) {
        if (!IsLeagueTeamId(team))
            continue;
        TeamHome home;
        DB_TRY(TeamHomeOf(team, home));
        int32_t item = 0;
        // Walks the rows the team has rather than all item numbers. The update inside changes OWGP
        // and not the TGID this scan selects on.
        DbScan prices("select OWGT into ? from OTGO where TGID = ?"_q, &item, team);
        while (prices.Next()) {
            int32_t base = 0;
            DB_TRY(OwnerBasePrice(item, home.stadium, home.city, home.type, base));
            DB_TRY(OwnerPriceSet(team, item, OwnerMoneyIndexed(base)));
        }
        DB_TRY(AllowNoRow(prices.Result()));
    }
    return AllowNoRow(owners.Result());
}

}  // namespace franchise
