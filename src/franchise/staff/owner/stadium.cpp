/*
 * Keeps stadium rows (STAD) in step with the teams that use them, covering seats, names, upgrades,
 * sponsor deals, ageing and new buildings. Offers are drawn into three slots of a stadium, a
 * chosen one becomes its deal and renames it, and the yearly countdown empties the slots and ends
 * deals that have run out. Upgrades touch three places: the installed list (OSUP), the team's
 * costs (OWTI) and the rating in STAD. Two sharing teams carry the same non-zero TAss but each has
 * its own STAD row, so the owner's names and upgrades are copied to the tenant's row.
 */
#include "franchise/staff/owner/stadium.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/season_results.h"

#include <algorithm>
#include <string>
#include <vector>

namespace franchise {
namespace {

using core::Real24;

/// Stadium ids that a new stadium may take.
constexpr StadiumId kLastStadiumId = 112;
constexpr size_t kTeamNameShown = 15;
constexpr size_t kStadiumNameLength = 40;
constexpr size_t kOffersPerStadium = 3;
constexpr int32_t kComputerDealChance = 15;
constexpr int32_t kPercent = 100;
/// A computer owner takes the easiest offer half the time, the next three times in ten, the hardest twice.
constexpr int32_t kDealDrawEnd = 10;
constexpr int32_t kEasiestBelow = 5;
constexpr int32_t kMiddleBelow = 8;
/// A stadium rated above this with upgrades enough for its age is left as it is.
constexpr int32_t kWellKeptRating = 85;

// The order is that of the indexes in SeatCounts, and the queries here bind the six counts in the
// same order.
constexpr std::array<FourCc, 6> kSeatFields{"SCUL"_cc, "SCUE"_cc, "SCML"_cc, "SCLL"_cc, "SCCS"_cc, "SCLB"_cc};
constexpr std::array<FourCc, kOffersPerStadium> kOfferFields{"SSI1"_cc, "SSI2"_cc, "SSI3"_cc};
/// The sections that a stadium is built of, and the field of each that holds its option.
struct Section {
    int32_t number;
    FourCc field;
};
// The numbers jump from 17 to 21, so a section's number cannot be taken from its place in the
// array.
constexpr std::array<Section, 19> kSections{{
    {0, "SP00"_cc},  {1, "SP01"_cc},  {2, "SP02"_cc},  {3, "SP03"_cc},  {4, "SP04"_cc},
    {5, "SP05"_cc},  {6, "SP06"_cc},  {7, "SP07"_cc},  {8, "SP08"_cc},  {9, "SP09"_cc},
    {10, "SP10"_cc}, {11, "SP11"_cc}, {12, "SP12"_cc}, {13, "SP13"_cc}, {14, "SP14"_cc},
    {15, "SP15"_cc}, {16, "SP16"_cc}, {17, "SP17"_cc}, {21, "SP21"_cc},
}};

std::string Cut(std::string_view text, size_t length)
{
    return std::string(text.substr(0, std::min(text.size(), length)));
}

DbResult SeatsOf(StadiumId stadium, SeatCounts& seats)
{
    return DbExec("select SCUL into ?, SCUE into ?, SCML into ?, SCLL into ?, SCCS into ?, SCLB into ? from STAD "
                  "where SGID = ?"_q,
                  &seats[0], &seats[1], &seats[2], &seats[3], &seats[4], &seats[5], stadium);
}

DbResult TeamStadium(TeamId team, StadiumId& stadium)
{
    return DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, team);
}

// Finds the lowest id without a STAD row. Nothing is reserved, so a caller must insert its row
// before another id is asked for, or both would get the same one.
DbResult FreeStadiumId(StadiumId& id)
{
    id = kNoStadium;
    for (StadiumId candidate = 0; candidate <= kLastStadiumId; ++candidate) {
        if (!DbExists("select * from STAD where SGID = ?"_q, candidate)) {
            id = candidate;
            return DbResult::Ok;
        }
    }
    // Every id is taken: a stadium under the "none" id would be lost.
    return DbResult::NoRow;
}

/// The partner of a shared stadium that does not own it, when the team shares and owns one.
DbResult TenantOf(TeamId team, StadiumId& tenantStadium)
{
    tenantStadium = kNoStadium;
    int32_t key = 0;
    int32_t owns = 0;
    DB_TRY(DbExec("select TAss into ?, TSOW into ? from TEAM where TGID = ?"_q, &key, &owns, team));
    if (key == 0 || owns == 0)
        return DbResult::Ok;
    // Ok with no stadium covers three cases: the team does not share, it is itself the tenant, or
    // no tenant row is found.
    return AllowNoRow(DbExec("select SGID into ? from TEAM where TAss = ? and TSOW = 0"_q, &tenantStadium, key));
}

/// A shared stadium's tenant row takes the owner's new name.
DbResult NameToTenant(StadiumId stadium)
{
    // Runs after the naming, because it reads the new name back from the owner's row. A stadium
    // that no team uses, or that is not shared, ends here quietly.
    TeamId team = kNoTeam;
    DB_TRY(AllowNoRow(DbExec("select TGID into ? from TEAM where SGID = ?"_q, &team, stadium)));
    if (team == kNoTeam)
        return DbResult::Ok;
    StadiumId tenant = kNoStadium;
    DB_TRY(TenantOf(team, tenant));
    if (tenant == kNoStadium)
        return DbResult::Ok;
    std::string name;
    DB_TRY(DbExec("select SNAM into ? from STAD where SGID = ?"_q, &name, stadium));
    return DbExec("update STAD set SNAM = ? where SGID = ?"_q, name, tenant);
}

struct SharingPair {
    TeamId owner = kNoTeam;
    StadiumId ownerStadium = kNoStadium;
    TeamId tenant = kNoTeam;
    StadiumId tenantStadium = kNoStadium;
};

// Both partners must be found. As this only reads, a missing one stops the caller before it has
// changed anything.
DbResult SharingPairOf(int32_t key, SharingPair& pair)
{
    DB_TRY(DbExec("select TGID into ?, SGID into ? from TEAM where TAss = ? and TSOW = 1"_q, &pair.owner,
                  &pair.ownerStadium, key));
    return DbExec("select TGID into ?, SGID into ? from TEAM where TAss = ? and TSOW = 0"_q, &pair.tenant,
                  &pair.tenantStadium, key);
}

// Clears the key by which the pair is found, so the pair must have been read before this is
// called.
DbResult SharingEnd(const SharingPair& pair)
{
    for (const TeamId team : {pair.owner, pair.tenant})
        DB_TRY(DbExec("update TEAM set TAss = 0, TSOW = 0 where TGID = ?"_q, team));
    return DbResult::Ok;
}

/// The one who stays takes the other's upgrade costs and upkeep.
DbResult CostsTakeOver(TeamId from, TeamId to)
{
    int64_t upgrades = 0;
    int64_t upkeep = 0;
    DB_TRY(DbExec("select OWEU into ?, OWEM into ? from OWTI where TGID = ?"_q, &upgrades, &upkeep, from));
    return DbExec("update OWTI set OWEU = OWEU + ?, OWEM = OWEM + ? where TGID = ?"_q, upgrades, upkeep, to);
}

/// The offers that a stadium has, easiest goal first; the sort is stable. A stadium may have fewer than three, or
/// none, when the pool of deals ran out.
DbResult OffersByGoal(StadiumId stadium, std::vector<int32_t>& offers)
{
    // Reads goals from OSSI, which the caller must have opened.
    offers.clear();
    std::vector<int32_t> goals;
    for (const FourCc field : kOfferFields) {
        int32_t offer = kNoStadiumDeal;
        DB_TRY(DbExec("select ? into ? from STAD where SGID = ?"_q, field, &offer, stadium));
        if (offer == kNoStadiumDeal)
            continue;
        int32_t goal = 0;
        DB_TRY(DbExec("select SSWC into ? from OSSI where SSID = ?"_q, &goal, offer));
        offers.push_back(offer);
        goals.push_back(goal);
    }
    // The two lists are swapped together so that an offer stays beside its goal. Only a strictly
    // greater goal moves, so offers A, B and C with goals 4, 1 and 4 come out as B, A, C.
    for (size_t pass = 0; pass < offers.size(); ++pass) {
        for (size_t n = 0; n + 1 < offers.size(); ++n) {
            if (goals[n] > goals[n + 1]) {
                std::swap(goals[n], goals[n + 1]);
                std::swap(offers[n], offers[n + 1]);
            }
        }
    }
    return DbResult::Ok;
}

// Returns a place in the list sorted by goal, not a deal. Draws 0 to 4 give the first, 5 to 7 the
// second, 8 and 9 the third; the caller must cap it when there are fewer offers.
size_t ComputerOfferChoice()
{
    const int32_t draw = FranRandom(0, kDealDrawEnd);
    return draw < kEasiestBelow ? 0 : draw < kMiddleBelow ? 1 : 2;
}

// Buys at most one upgrade per call, picked at random among those that are available by season,
// affordable and not yet installed. OSUI must already be open.
DbResult ComputerUpgradeFor(TeamId team, StadiumId stadium, int32_t season)
{
    int32_t cash = 0;
    DB_TRY(OwnerCashBalance(team, cash));
    int32_t rating = 0;
    DB_TRY(DbExec("select SRAT into ? from STAD where SGID = ?"_q, &rating, stadium));
    const int32_t installed = DbCount("select * from OSUP where SGID = ?"_q, stadium);
    // Enough upgrades means half the season number, rounded down. In season 5 a stadium rated 90
    // is left alone once it has two; one rated 85 or less is considered however many it has.
    if (cash < 1 || (rating > kWellKeptRating && installed >= season / 2))
        return DbResult::Ok;
    float priceIndex = 0;
    // An unreadable index counts as 0. The test below then avoids the division and leaves nothing
    // to spend, so only upgrades with a price of 0 or less remain.
    if (DbExec("select OWOI into ? from OWMI"_q, &priceIndex) != DbResult::Ok)
        priceIndex = 0;
    // Prices in OSUI are in base money, so the cash is brought back to base money once instead of
    // raising every price. Cash of 3000 at an index of 1.5 buys upgrades listed at up to 2000.
    const int64_t affordable = priceIndex > 0 ? (Real24(cash) / Real24(priceIndex)).Truncate<int64_t>() : 0;
    std::vector<int32_t> choices;
    int32_t upgrade = 0;
    DbScan upgrades("select STID into ? from OSUI where STUF <= ? and STUC <= ?"_q, &upgrade, season, affordable);
    while (upgrades.Next()) {
        if (!DbExists("select * from OSUP where SGID = ? and STID = ?"_q, stadium, upgrade))
            choices.push_back(upgrade);
    }
    DB_TRY(AllowNoRow(upgrades.Result()));
    if (choices.empty())
        return DbResult::Ok;
    // The end of the range is not drawn itself, so the size gives a valid index; an empty list has
    // to be ruled out first.
    const auto pick = static_cast<size_t>(FranRandom(0, static_cast<int32_t>(choices.size())));
    return StadiumUpgradeBuy(team, stadium, choices[pick]);
}

}  // namespace

// Adds up the six classes instead of reading SCAP. The total is zeroed first, so a failed read
// leaves 0 and not the caller's old value.
DbResult StadiumSeatTotal(uint32_t& seats, TeamId team)
{
    seats = 0;
    StadiumId stadium = kNoStadium;
    DB_TRY(TeamStadium(team, stadium));
    SeatCounts counts{};
    DB_TRY(SeatsOf(stadium, counts));
    for (const uint32_t classSeats : counts)
        seats += classSeats;
    return DbResult::Ok;
}

// Gives a fraction, so 6000 of 60000 seats is 0.1. An unknown class, a failed read and a stadium
// without seats all give 0, which callers cannot tell apart.
float StadiumSeatShare(TeamId team, int32_t seatClass)
{
    if (seatClass < 0 || seatClass >= static_cast<int32_t>(kSeatFields.size()))
        return 0;
    StadiumId stadium = kNoStadium;
    SeatCounts counts{};
    if (TeamStadium(team, stadium) != DbResult::Ok || SeatsOf(stadium, counts) != DbResult::Ok)
        return 0;
    uint32_t total = 0;
    for (const uint32_t classSeats : counts)
        total += classSeats;
    return total > 0 ? (Real24(counts[static_cast<size_t>(seatClass)]) / Real24(total)).Float() : 0;
}

// Capacity is written in the same statement as the classes, which keeps SCAP equal to their sum.
DbResult StadiumSeatsSet(StadiumId stadium, const SeatCounts& seats)
{
    uint32_t total = 0;
    for (const uint32_t classSeats : seats)
        total += classSeats;
    return DbExec("update STAD set SCAP = ?, SCUL = ?, SCUE = ?, SCML = ?, SCLL = ?, SCCS = ?, SCLB = ? where "
                  "SGID = ?"_q,
                  total, seats[0], seats[1], seats[2], seats[3], seats[4], seats[5], stadium);
}

// Looks up the option that the stadium has in each section and adds that option's seats, cost and
// upkeep from OCRS. The first failure ends the walk and is returned, with figures holding only the
// sections summed so far, so the result must be checked before they are used.
DbResult StadiumSectionsSum(StadiumId stadium, StadiumFigures& figures)
{
    figures = StadiumFigures{};
    const OnDemandTable sections("OCRS"_cc);
    DbResult walk = sections.Result();
    for (size_t n = 0; n < kSections.size() && walk == DbResult::Ok; ++n) {
        int32_t option = 0;
        walk = DbExec("select ? into ? from STAD where SGID = ?"_q, kSections[n].field, &option, stadium);
        SeatCounts seats{};
        int64_t cost = 0;
        int64_t upkeep = 0;
        if (walk == DbResult::Ok)
            walk = DbExec("select SCUL into ?, SCUE into ?, SCML into ?, SCLL into ?, SCCS into ?, SCLB into ?, "
                          "SCST into ?, OWEM into ? from OCRS where SSEC = ? and SSCO = ?"_q,
                          &seats[0], &seats[1], &seats[2], &seats[3], &seats[4], &seats[5], &cost, &upkeep,
                          kSections[n].number, option);
        if (walk != DbResult::Ok)
            break;
        for (size_t seatClass = 0; seatClass < seats.size(); ++seatClass)
            figures.seats[seatClass] += seats[seatClass];
        figures.cost += cost;
        figures.upkeep += upkeep;
    }
    // The sums run in 64 bits, but the price index takes 32, so larger sums are held at the 32-bit
    // limit instead of wrapping. Indexing happens once, on the whole sum, so callers must not
    // index these figures again.
    figures.cost = OwnerMoneyIndexed(static_cast<int32_t>(std::min<int64_t>(figures.cost, INT32_MAX)));
    figures.upkeep = OwnerMoneyIndexed(static_cast<int32_t>(std::min<int64_t>(figures.upkeep, INT32_MAX)));
    return walk;
}

// Copies a row under a new id by way of a temporary table, since a direct insert would carry the
// source's SGID along. The id is one that is free in STAD, whatever the destination is.
DbResult StadiumCopy(FourCc destination, FourCc source, StadiumId stadium, StadiumId& copy)
{
    StadiumId id = kNoStadium;
    DB_TRY(FreeStadiumId(id));
    FourCc temporary = FourCc::None;
    DB_TRY(DbFreeTempTableCode(kDefaultDb, temporary));
    DbResult result = DbExec("select into ? * from ? where SGID = ?"_q, temporary, source, stadium);
    // Remembers that the temporary table exists, so that it is dropped even when a later step
    // fails, and not dropped when it was never made.
    const bool made = result == DbResult::Ok;
    if (made)
        result = AllowNoRow(DbExec("update ? set SGID = ?"_q, temporary, id));
    if (result == DbResult::Ok)
        result = DbExec("insert into ? * select * from ?"_q, destination, temporary);
    // An earlier failure takes precedence over one from the drop, but a failed drop after a good
    // copy is still reported.
    if (made)
        result = FirstFailure(result, DbDropTable(temporary));
    // The caller's id changes only on full success.
    if (result == DbResult::Ok)
        copy = id;
    return result;
}

// Fills in only the id and the model. Names, seats and sponsor fields are left for the caller to
// set.
DbResult StadiumCreate(StadiumId& stadium, int32_t modelKind, int32_t modelLook)
{
    StadiumId id = kNoStadium;
    DB_TRY(FreeStadiumId(id));
    DB_TRY(DbExec("insert into STAD set SGID = ?, STYP = ?, SUID = ?"_q, id, modelKind, modelLook));
    stadium = id;
    return DbResult::Ok;
}

// The upgrades must go as well: the lowest free id is handed out again, and leftover OSUP rows
// would count as installed in the next stadium to get it.
DbResult StadiumDelete(StadiumId stadium)
{
    DB_TRY(DbExec("delete from STAD where SGID = ?"_q, stadium));
    return DbExec("delete from OSUP where SGID = ?"_q, stadium);
}

DbResult StadiumNameSet(StadiumId stadium, std::string_view name, std::string_view teamName)
{
    return DbExec("update STAD set SNAM = ?, TMNA = ? where SGID = ?"_q, Cut(name, kStadiumNameLength),
                  Cut(teamName, kTeamNameShown), stadium);
}

// Builds the name from a team's or a sponsor's name, but only when the ORST option is 1; otherwise
// the stadium keeps the name it has. A dome given "River" becomes "River Dome", while TMNA takes
// the plain "River".
DbResult StadiumNameWithKind(StadiumId stadium, std::string_view name)
{
    int32_t naming = 0;
    DB_TRY(DbExec("select ORST into ? from MOPT"_q, &naming));
    if (naming != 1)
        return DbResult::Ok;
    int32_t dome = 0;
    DB_TRY(DbExec("select STRY into ? from STAD where SGID = ?"_q, &dome, stadium));
    // A dome's name is fixed, so the random draw is made only for the others, which become Field
    // or Stadium with even odds.
    const std::string_view kind = dome == 1 ? "Dome" : FranRandomReal() < 0.5F ? "Field" : "Stadium";
    return StadiumNameSet(stadium, std::string(name) + " " + std::string(kind), name);
}

// Records the upgrade, books its cost and upkeep to the team and raises the rating. Cash and
// duplicates are not checked here; the computer's path filters both before it calls.
DbResult StadiumUpgradeBuy(TeamId team, StadiumId stadium, int32_t upgrade)
{
    const OnDemandTable upgrades("OSUI"_cc);
    DB_TRY(upgrades.Result());
    int32_t key = 0;
    DB_TRY(DbExec("select TAss into ? from TEAM where TGID = ?"_q, &key, team));
    DB_TRY(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, stadium, upgrade));
    int32_t cost = 0;
    int32_t upkeepChange = 0;
    int32_t points = 0;
    DB_TRY(DbExec("select STUC into ?, STUM into ?, STUB into ? from OSUI where STID = ?"_q, &cost, &upkeepChange,
                  &points, upgrade));
    int64_t upgradeCosts = 0;
    int64_t upkeep = 0;
    DB_TRY(DbExec("select OWEU into ?, OWEM into ? from OWTI where TGID = ?"_q, &upgradeCosts, &upkeep, team));
    upgradeCosts += OwnerMoneyIndexed(cost);
    // An upgrade may lower the upkeep, but not below zero: 100 with an indexed change of -150
    // becomes 0.
    upkeep = std::max<int64_t>(upkeep + OwnerMoneyIndexed(upkeepChange), 0);
    DB_TRY(DbExec("update OWTI set OWEU = ?, OWEM = ? where TGID = ?"_q, upgradeCosts, upkeep, team));
    int32_t rating = 0;
    DB_TRY(DbExec("select SRAT into ? from STAD where SGID = ?"_q, &rating, stadium));
    rating = std::min(rating + points, kHighestStadiumRating);
    DB_TRY(DbExec("update STAD set SRAT = ? where SGID = ?"_q, rating, stadium));
    // The tenant is handed the finished rating, not the points, so both rows end with the same
    // value even if they differed before.
    return key != 0 ? StadiumUpgradeToTenant(key, upgrade, rating) : DbResult::Ok;
}

// Mirrors the upgrade and the rating only. The costs stay on the books of the team that bought it.
DbResult StadiumUpgradeToTenant(int32_t sharingKey, int32_t upgrade, int32_t rating)
{
    StadiumId tenant = kNoStadium;
    DB_TRY(DbExec("select SGID into ? from TEAM where TAss = ? and TSOW = 0"_q, &tenant, sharingKey));
    DB_TRY(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, tenant, upgrade));
    return DbExec("update STAD set SRAT = ? where SGID = ?"_q, rating, tenant);
}

DbResult StadiumDealOffers()
{
    const OnDemandTable deals("OSSI"_cc);
    DB_TRY(deals.Result());
    // The pool is every deal that no stadium holds; a deal drawn leaves it, so no deal is offered twice.
    std::vector<int32_t> pool;
    int32_t deal = 0;
    DbScan all("select SSID into ? from OSSI"_q, &deal);
    while (all.Next()) {
        if (!DbExists("select * from STAD where SSID = ?"_q, deal))
            pool.push_back(deal);
    }
    DB_TRY(AllowNoRow(all.Result()));
    std::vector<StadiumId> stadiums;
    StadiumId stadium = kNoStadium;
    DbScan without("select SGID into ? from TEAM where TGID <= ?"_q, &stadium, kLastLeagueTeam);
    while (without.Next()) {
        // Only a stadium without a running deal receives offers.
        if (DbExists("select * from STAD where SGID = ? and SSID = ?"_q, stadium, kNoStadiumDeal))
            stadiums.push_back(stadium);
    }
    DB_TRY(AllowNoRow(without.Result()));
    for (const StadiumId one : stadiums) {
        for (const FourCc field : kOfferFields) {
            // Stadiums are filled one after the other, so a short pool leaves the last ones
            // wanting: four deals for two stadiums make three offers and one. Slots not reached
            // keep what they held, which is nothing once the yearly countdown has emptied them.
            if (pool.empty())
                return DbResult::Ok;
            const auto pick = static_cast<size_t>(FranRandom(0, static_cast<int32_t>(pool.size())));
            DB_TRY(DbExec("update STAD set ? = ? where SGID = ?"_q, field, pool[pick], one));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    return DbResult::Ok;
}

// Has no condition on the stadium, so it also covers rows that no team uses. A table without rows
// counts as success.
DbResult StadiumDealsClearAll()
{
    return AllowNoRow(DbExec("update STAD set SSID = ?, SSIC = 0, SSYL = 0, SSI1 = ?, SSI2 = ?, SSI3 = ?"_q,
                             kNoStadiumDeal, kNoStadiumDeal, kNoStadiumDeal, kNoStadiumDeal));
}

DbResult StadiumSeasonAge()
{
    const int32_t decline = StadiumDecline();
    StadiumId stadium = kNoStadium;
    int32_t user = 0;
    DbScan stadiums("select SGID into ?, OWNR.CFUC into ? from TEAM inner join OWNR on OWNR.TGID = TEAM.TGID where "
                    "TGID <= ?"_q,
                    &stadium, &user, kLastLeagueTeam);
    while (stadiums.Next()) {
        int32_t rating = 0;
        int32_t age = 0;
        DB_TRY(DbExec("select SRAT into ?, SYRO into ? from STAD where SGID = ?"_q, &rating, &age, stadium));
        // A user's stadium loses the full decline and a computer's one point less. With a decline
        // of 3, a rating of 80 falls to 77 for a user and to 78 for the computer.
        const int32_t loss = user == 1 ? decline : decline - 1;
        const int32_t aged = std::clamp(rating - loss, 0, kHighestStadiumRating);
        DB_TRY(DbExec("update STAD set SYRO = ?, SRAT = ? where SGID = ?"_q, age + 1, aged, stadium));
    }
    return AllowNoRow(stadiums.Result());
}

// The tenant stays on in its own row, so whatever belonged to the owner has to be carried over:
// the sponsor deal, the costs and the sponsor years (OSYL). The departing owner's stadium and
// books are only read here.
DbResult SharedStadiumOwnerLeaves(int32_t sharingKey)
{
    SharingPair pair;
    // The pair is read before the sharing ends, because ending it wipes the key that this lookup
    // needs.
    DB_TRY(SharingPairOf(sharingKey, pair));
    DB_TRY(SharingEnd(pair));
    int64_t bonus = 0;
    int32_t years = 0;
    int32_t deal = kNoStadiumDeal;
    DB_TRY(DbExec("select SSIC into ?, SSYL into ?, SSID into ? from STAD where SGID = ?"_q, &bonus, &years, &deal,
                  pair.ownerStadium));
    DB_TRY(DbExec("update STAD set SSIC = ?, SSYL = ?, SSID = ? where SGID = ?"_q, bonus, years, deal,
                  pair.tenantStadium));
    DB_TRY(CostsTakeOver(pair.owner, pair.tenant));
    int32_t sponsorYears = 0;
    DB_TRY(DbExec("select OSYL into ? from OWTI where TGID = ?"_q, &sponsorYears, pair.owner));
    // The years are replaced, not added as the costs are, so the tenant's own OSYL is lost.
    return DbExec("update OWTI set OSYL = ? where TGID = ?"_q, sponsorYears, pair.tenant);
}

// Mirror of the owner's departure, with costs flowing the other way. The deal needs no move,
// because it already sits in the owner's row.
DbResult SharedStadiumTenantLeaves(int32_t sharingKey)
{
    SharingPair pair;
    DB_TRY(SharingPairOf(sharingKey, pair));
    DB_TRY(SharingEnd(pair));
    return CostsTakeOver(pair.tenant, pair.owner);
}

DbResult StadiumDealsCountDown()
{
    // Offers not taken by now lapse for every stadium, whether or not it has a deal.
    DB_TRY(AllowNoRow(
        DbExec("update STAD set SSI1 = ?, SSI2 = ?, SSI3 = ?"_q, kNoStadiumDeal, kNoStadiumDeal, kNoStadiumDeal)));
    std::vector<StadiumId> running;
    StadiumId stadium = kNoStadium;
    // A year count of 0 means that no deal is running, so those rows are passed over and cannot
    // fall below zero.
    DbScan deals("select SGID into ? from STAD where SSYL != 0"_q, &stadium);
    while (deals.Next())
        running.push_back(stadium);
    DB_TRY(AllowNoRow(deals.Result()));
    for (const StadiumId one : running) {
        int32_t years = 0;
        DB_TRY(DbExec("select SSYL into ? from STAD where SGID = ?"_q, &years, one));
        DB_TRY(DbExec("update STAD set SSYL = ? where SGID = ?"_q, years - 1, one));
        // A deal with two years left goes to one and carries on; one with a single year left
        // reaches 0 and ends here.
        if (years - 1 != 0)
            continue;
        DB_TRY(DbExec("update STAD set SSID = ? where SGID = ?"_q, kNoStadiumDeal, one));
        std::string teamName;
        const DbResult named = DbExec("select TDNA into ? from TEAM where SGID = ?"_q, &teamName, one);
        // A stadium that no team uses still loses its deal, but there is no team name to give it,
        // so it keeps its present one.
        if (IsNoRow(named))
            continue;
        DB_TRY(named);
        // The sponsor's name gives way to the team's. The tenant's copy must follow after it, as
        // it takes whatever name is stored by then.
        DB_TRY(StadiumNameWithKind(one, teamName));
        DB_TRY(NameToTenant(one));
    }
    return DbResult::Ok;
}

DbResult StadiumComputerUpgrade(int32_t season)
{
    const OnDemandTable upgrades("OSUI"_cc);
    DB_TRY(upgrades.Result());
    TeamId team = kNoTeam;
    StadiumId stadium = kNoStadium;
    int32_t key = 0;
    int32_t owns = 0;
    std::vector<std::pair<TeamId, StadiumId>> owners;
    DbScan teams("select TGID into ?, TEAM.SGID into ?, TEAM.TAss into ?, TEAM.TSOW into ? from OWNR inner join TEAM "
                 "on TEAM.TGID = OWNR.TGID where CFUC = 0"_q,
                 &team, &stadium, &key, &owns);
    while (teams.Next()) {
        // A tenant buys nothing itself, since the owner's purchase is copied to its row; otherwise
        // a shared stadium could be upgraded twice in one round.
        if (IsLeagueTeamId(team) && (key == 0 || owns != 0))
            owners.emplace_back(team, stadium);
    }
    DB_TRY(AllowNoRow(teams.Result()));
    for (const auto& [owner, home] : owners)
        DB_TRY(ComputerUpgradeFor(owner, home, season));
    return DbResult::Ok;
}

// Acts only in the preseason of season 0. At any other time it returns Ok without touching deals
// or upkeep, so it may be called every season.
DbResult StadiumFirstSeasonReset(int32_t season)
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage != static_cast<int32_t>(ScheduleStage::Preseason) || season != 0)
        return DbResult::Ok;
    DB_TRY(StadiumDealsClearAll());
    return StadiumMaintenanceInit();
}

// Sets each league team's upkeep from the figure stored for its stadium in OWSM. Where there is no
// such row, the upkeep is worked out from the stadium's sections; any other read failure stops the
// loop, with the earlier teams already updated.
DbResult StadiumMaintenanceInit()
{
    const OnDemandTable stored("OWSM"_cc);
    DB_TRY(stored.Result());
    for (const TeamId team : LeagueTeams()) {
        StadiumId stadium = kNoStadium;
        DB_TRY(TeamStadium(team, stadium));
        int64_t upkeep = 0;
        const DbResult read = DbExec("select OWEM into ? from OWSM where SGID = ?"_q, &upkeep, stadium);
        if (IsNoRow(read)) {
            StadiumFigures figures;
            DB_TRY(StadiumSectionsSum(stadium, figures));
            upkeep = figures.upkeep;
        } else {
            DB_TRY(read);
        }
        DB_TRY(DbExec("update OWTI set OWEM = ? where TGID = ?"_q, std::max<int64_t>(upkeep, 0), team));
    }
    return DbResult::Ok;
}

// Stores the bonus as given, so it must already be in today's money. Setting no deal clears bonus
// and years but leaves the stadium's name alone.
DbResult StadiumDealSet(StadiumId stadium, int32_t deal, int64_t bonus, int32_t years)
{
    const OnDemandTable deals("OSSI"_cc);
    DB_TRY(deals.Result());
    if (deal == kNoStadiumDeal)
        return DbExec("update STAD set SSID = ?, SSIC = 0, SSYL = 0 where SGID = ?"_q, deal, stadium);
    DB_TRY(DbExec("update STAD set SSID = ?, SSIC = ?, SSYL = ? where SGID = ?"_q, deal, std::max<int64_t>(bonus, 0),
                  years, stadium));
    std::string sponsor;
    DB_TRY(DbExec("select SSNE into ? from OSSI where SSID = ?"_q, &sponsor, deal));
    DB_TRY(StadiumNameWithKind(stadium, sponsor));
    // Runs even when the naming option is off; the tenant then simply receives the owner's present
    // name again.
    return NameToTenant(stadium);
}

// Copies a randomly drawn design into STAD and enters it in the team's plan. The team itself does
// not move: its SGID in TEAM is not changed here.
DbResult StadiumNewForRelocation(TeamId team)
{
    const OnDemandTable designs("OWST"_cc);
    const OnDemandTable sections("OCRS"_cc);
    DB_TRY(designs.Result());
    DB_TRY(sections.Result());
    std::vector<StadiumId> templates;
    StadiumId design = kNoStadium;
    DbScan rows("select SGID into ? from OWST"_q, &design);
    while (rows.Next())
        templates.push_back(design);
    DB_TRY(AllowNoRow(rows.Result()));
    // The draw needs at least one design, so an empty list skips it and yields the "none" id.
    design = templates.empty() ? kNoStadium
                               : templates[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(templates.size())))];
    StadiumId stadium = kNoStadium;
    DB_TRY(StadiumCopy("STAD"_cc, "OWST"_cc, design, stadium));
    StadiumFigures figures;
    DB_TRY(StadiumSectionsSum(stadium, figures));
    // The copy exists before the plan points to it. Cost and upkeep come from the section sum
    // already indexed.
    DB_TRY(DbExec("update OTRL set OTRO = ?, OWEM = ?, SGID = ?, ORUN = 0 where TGID = ?"_q, figures.cost,
                  figures.upkeep, stadium, team));
    // The seats are written from the sections as well, so the copied capacity cannot disagree with
    // the options that the plan was priced on.
    return StadiumSeatsSet(stadium, figures.seats);
}

// Gathers computer teams that have no running deal and are not tenants, then lets each one decide
// whether to sign. It chooses only from the slots already filled, so the offers must have been
// drawn before.
DbResult StadiumComputerDeals()
{
    const OnDemandTable deals("OSSI"_cc);
    DB_TRY(deals.Result());
    std::vector<std::pair<TeamId, StadiumId>> candidates;
    TeamId team = kNoTeam;
    StadiumId stadium = kNoStadium;
    int32_t key = 0;
    int32_t owns = 0;
    DbScan teams("select TGID into ?, TEAM.SGID into ?, TEAM.TAss into ?, TEAM.TSOW into ? from OWNR inner join TEAM "
                 "on TEAM.TGID = OWNR.TGID where CFUC = 0"_q,
                 &team, &stadium, &key, &owns);
    while (teams.Next()) {
        if (IsLeagueTeamId(team) && !(key != 0 && owns == 0) &&
            DbExists("select * from STAD where SGID = ? and SSID = ?"_q, stadium, kNoStadiumDeal))
            candidates.emplace_back(team, stadium);
    }
    DB_TRY(AllowNoRow(teams.Result()));
    for (const auto& [owner, home] : candidates) {
        const int32_t chance = FranRandom(0, kPercent);
        int32_t cash = 0;
        DB_TRY(OwnerCashBalance(owner, cash));
        // An owner in debt always goes on to the offers. Any other does so only on a draw of 0 to
        // 14 out of 100, so a draw of 40 with cash in hand means waiting.
        if (cash >= 0 && chance >= kComputerDealChance)
            continue;
        std::vector<int32_t> offers;
        DB_TRY(OffersByGoal(home, offers));
        if (offers.empty())
            continue;
        // The cap covers stadiums with fewer than three offers: with two, a choice of 2 becomes 1,
        // the harder of them.
        const int32_t deal = offers[std::min(ComputerOfferChoice(), offers.size() - 1)];
        int32_t bonus = 0;
        int32_t years = 0;
        DB_TRY(DbExec("select SSIC into ?, SSYL into ? from OSSI where SSID = ?"_q, &bonus, &years, deal));
        // OSSI holds the bonus in base money, so it is indexed at signing and then stays fixed in
        // STAD.
        DB_TRY(StadiumDealSet(home, deal, OwnerMoneyIndexed(bonus), years));
    }
    return DbResult::Ok;
}

}  // namespace franchise
