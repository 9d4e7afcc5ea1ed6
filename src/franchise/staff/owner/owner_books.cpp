/*
 * Keeps the teams' money books: it creates and clears their rows, adds up income and spending,
 * closes a season into OTIS and runs the season-end steps. The current season lives in OTIW by
 * week and in OWTI by year, with salaries converted from salary units into expense units as they
 * are added. Cash balance and loss streak combine the closed seasons with these running figures.
 * At year end the rows must exist before the totals are taken, and the totals must be written
 * before OwnerYearReset zeroes what they read.
 */
#include "franchise/staff/owner/owner_books.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/owner/goods.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_tasks.h"
#include "franchise/staff/owner/season_results.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace franchise {
namespace {

/// The units of the books and of salaries, in dollars.
struct BookUnits {
    // Each field says how many dollars one unit stands for, so a figure times its unit is dollars.
    int64_t income = 0;
    int64_t expense = 0;
    int64_t salary = 0;
};

/// A configuration with a unit of 0 dollars could not be divided by; it is refused.
DbResult ReadUnits(BookUnits& units)
{
    const OnDemandTable configuration("OWII"_cc);
    DB_TRY(configuration.Result());
    DB_TRY(DbExec("select OINM into ?, OEXM into ? from OWII"_q, &units.income, &units.expense));
    DB_TRY(DbExec("select SAMU into ? from SLRI"_q, &units.salary));
    // The salary unit is not tested because it serves as a multiplier and not as a divisor.
    return units.income > 0 && units.expense > 0 ? DbResult::Ok : DbResult::BadArgument;
}

/// The season so far: every week's takings, the deals and bonuses, and the league's share.
DbResult RunningIncome(TeamId team, int64_t& income)
{
    // Adds to income without clearing it, so the caller passes in 0. What was added before a
    // failure stays there, and CashBalance makes use of that.
    int64_t tickets = 0;
    int64_t parking = 0;
    int64_t merchandise = 0;
    int64_t concessions = 0;
    DbScan weeks("select OWIT into ?, OWIP into ?, OWIM into ?, OWIC into ? from OTIW where TGID = ?"_q, &tickets,
                 &parking, &merchandise, &concessions, team);
    while (weeks.Next())
        income += tickets + parking + merchandise + concessions;
    DB_TRY(AllowNoRow(weeks.Result()));
    int64_t media = 0;
    int64_t sponsor = 0;
    int64_t city = 0;
    int64_t bonuses = 0;
    // A team whose books are not kept yet has nothing in them.
    DB_TRY(AllowNoRow(DbExec("select OWIV into ?, OWIO into ?, OWRC into ?, OINB into ? from OWTI where TGID = ?"_q,
                             &media, &sponsor, &city, &bonuses, team)));
    income += media + sponsor + city + bonuses;
    int64_t leagueShare = 0;
    // The same full amount is added for whichever team is asked about; unlike the team's OWTI row,
    // this one has to exist.
    DB_TRY(DbExec("select OWRI into ? from OWMI"_q, &leagueShare));
    income += leagueShare;
    return DbResult::Ok;
}

/// The season's spending so far, in expense units: advertising, the yearly costs, the payroll and the staff's pay.
DbResult RunningExpenses(TeamId team, const BookUnits& units, int64_t& expenses)
{
    int64_t advertising = 0;
    DbScan weeks("select OWEA into ? from OTIW where TGID = ?"_q, &advertising, team);
    while (weeks.Next())
        expenses += advertising;
    DB_TRY(AllowNoRow(weeks.Result()));
    int64_t promotions = 0;
    int64_t upgrades = 0;
    int64_t maintenance = 0;
    int64_t stadiumShare = 0;
    int64_t paidOff = 0;
    DB_TRY(AllowNoRow(
        DbExec("select OWEF into ?, OWEU into ?, OWEM into ?, OWER into ?, OWEC into ? from OWTI where TGID = ?"_q,
               &promotions, &upgrades, &maintenance, &stadiumShare, &paidOff, team)));
    expenses += promotions + upgrades + maintenance + stadiumShare + paidOff;
    int64_t payroll = 0;
    int64_t deadMoney = 0;
    DB_TRY(DbExec("select TMSA into ?, TCP0 into ? from TEAM where TGID = ?"_q, &payroll, &deadMoney, team));
    // Multiplies before dividing so that a salary unit smaller than the expense unit is not lost.
    // With units of 10000 and 1000000, 1234 salary units become 12 expense units; dividing the
    // units first would give 0.
    expenses += (payroll + deadMoney) * units.salary / units.expense;

    // The staff's pay counts as nothing where it cannot be read.
    int64_t staffPay = 0;
    // Any failure gives 0 here, while StaffPay, used for the season total, forgives just a missing
    // row.
    if (DbExec("select sum(CSAL) into ? from SKVR where TGID = ?"_q, &staffPay, team) != DbResult::Ok)
        staffPay = 0;
    int64_t trainerPay = 0;
    if (DbExec("select TFSA into ? from OWTS where TGID = ?"_q, &trainerPay, team) != DbResult::Ok)
        trainerPay = 0;
    expenses += (staffPay + trainerPay) * units.salary / units.expense;
    return DbResult::Ok;
}

DbResult CashBalance(TeamId team, int64_t& balance)
{
    BookUnits units;
    DB_TRY(ReadUnits(units));
    int64_t income = 0;
    int64_t spent = 0;
    DbScan seasons("select OWIS into ?, OWES into ? from OTIS where TGID = ?"_q, &income, &spent, team);
    // Turns both sides into dollars and the difference back into income units. With units of 1000
    // and 10000, income 500 and spending 20 leave (500000 - 200000) / 1000 = 300.
    while (seasons.Next())
        balance += (units.income * income - units.expense * spent) / units.income;
    DB_TRY(AllowNoRow(seasons.Result()));
    int64_t running = 0;
    // The result is kept until the partial sum has been added, so on a failure the balance still
    // holds what could be read. The expenses below are handled the same way.
    const DbResult incomeResult = RunningIncome(team, running);
    balance += running;
    DB_TRY(incomeResult);
    int64_t expenses = 0;
    const DbResult expenseResult = RunningExpenses(team, units, expenses);
    balance -= expenses;
    return expenseResult;
}

/// A book figure as the unsigned fields hold it.
int64_t BookFigure(int64_t value)
{
    // A negative figure becomes 0 and one above 4294967295 becomes that limit, where a plain
    // conversion to the unsigned field would wrap around.
    return std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max());
}

/// Writes a field of the team's row of that season, making the row when there is none.
DbResult SeasonTotalWrite(TeamId team, int32_t season, FourCc field, int64_t value)
{
    // The insert fills just the one field. Whichever of OWIS and OWES is written first makes the
    // row, and the other then takes the update path.
    if (!DbExists("select * from OTIS where TGID = ? and SEYR = ?"_q, team, season))
        return DbExec("insert into OTIS set TGID = ?, SEYR = ?, ? = ?"_q, team, season, field, BookFigure(value));
    return DbExec("update OTIS set ? = ? where TGID = ? and SEYR = ?"_q, field, BookFigure(value), team, season);
}

/// What the team's skivors and trainer earn, in salary units; a team without a trainer pays none.
DbResult StaffPay(TeamId team, int64_t& pay)
{
    pay = 0;
    int64_t skivors = 0;
    // A team without skivors or trainer keeps the 0 set beforehand; any other failure is returned
    // to the caller.
    DB_TRY(AllowNoRow(DbExec("select sum(CSAL) into ? from SKVR where TGID = ?"_q, &skivors, team)));
    int64_t trainer = 0;
    DB_TRY(AllowNoRow(DbExec("select TFSA into ? from OWTS where TGID = ?"_q, &trainer, team)));
    pay = skivors + trainer;
    return DbResult::Ok;
}

// Sums the same sources as RunningIncome, but the team's OWTI row must exist, which
// OwnerBooksCreate sees to before the year-end totals. The league share is passed in because it is
// the same for all teams. Adds to income, so the caller starts it at 0.
DbResult SeasonIncomeOf(TeamId team, int64_t leagueShare, int64_t& income)
{
    int64_t media = 0;
    int64_t sponsor = 0;
    int64_t city = 0;
    int64_t bonuses = 0;
    DB_TRY(DbExec("select OWIV into ?, OWIO into ?, OWRC into ?, OINB into ? from OWTI where TGID = ?"_q, &media,
                  &sponsor, &city, &bonuses, team));
    int64_t tickets = 0;
    int64_t parking = 0;
    int64_t merchandise = 0;
    int64_t concessions = 0;
    DbScan weeks("select OWIT into ?, OWIP into ?, OWIM into ?, OWIC into ? from OTIW where TGID = ?"_q, &tickets,
                 &parking, &merchandise, &concessions, team);
    while (weeks.Next())
        income += tickets + parking + merchandise + concessions;
    DB_TRY(AllowNoRow(weeks.Result()));
    income += leagueShare + bonuses + city + sponsor + media;
    return DbResult::Ok;
}

// Adds the yearly costs, weekly advertising and wages to expenses, which the caller starts at 0.
// Like SeasonIncomeOf it fails when the OWTI row is missing.
DbResult SeasonExpensesOf(TeamId team, int64_t& expenses)
{
    int64_t promotions = 0;
    int64_t upgrades = 0;
    int64_t maintenance = 0;
    int64_t paidOff = 0;
    int64_t stadiumShare = 0;
    DB_TRY(DbExec("select OWEF into ?, OWEU into ?, OWEM into ?, OWEC into ?, OWER into ? from OWTI where TGID = ?"_q,
                  &promotions, &upgrades, &maintenance, &paidOff, &stadiumShare, team));
    int64_t advertising = 0;
    DbScan weeks("select OWEA into ? from OTIW where TGID = ?"_q, &advertising, team);
    while (weeks.Next())
        expenses += advertising;
    DB_TRY(AllowNoRow(weeks.Result()));
    expenses += promotions + upgrades + maintenance + paidOff + stadiumShare;
    BookUnits units;
    // Without the salary unit the wages cannot be turned into the books' money, and are left out.
    if (ReadUnits(units) != DbResult::Ok)
        return DbResult::Ok;
    int64_t staffPay = 0;
    DB_TRY(StaffPay(team, staffPay));
    int64_t payroll = 0;
    int64_t deadMoney = 0;
    DB_TRY(DbExec("select TMSA into ?, TCP0 into ? from TEAM where TGID = ?"_q, &payroll, &deadMoney, team));
    // Three separate divisions, each dropping its own remainder. At units of 10000 and 1000000,
    // payroll 150 and dead money 150 give 1 + 1 here, while RunningExpenses adds them first and
    // gets 3.
    expenses += staffPay * units.salary / units.expense + payroll * units.salary / units.expense +
                deadMoney * units.salary / units.expense;
    return DbResult::Ok;
}

// Runs the step for the league's teams in turn and stops at the first failure. Teams handled
// before it keep their changes, since nothing is rolled back here.
template <class Step>
DbResult ForEachLeagueTeam(Step step)
{
    for (const TeamId team : LeagueTeams())
        DB_TRY(step(team));
    return DbResult::Ok;
}

/// Base money of OADI in today's money; 0 when the price index cannot be read.
int64_t Indexed(int64_t amount, float priceIndex)
{
    return (core::Real24(amount) * core::Real24(priceIndex)).Truncate<int64_t>();
}

}  // namespace

DbResult OwnerRunningExpenses(TeamId team, int64_t& expenses)
{
    // Cleared here because RunningExpenses adds to what it is given; if the units cannot be read
    // the caller gets 0 and the error.
    expenses = 0;
    BookUnits units;
    DB_TRY(ReadUnits(units));
    return RunningExpenses(team, units, expenses);
}

DbResult OwnerSeasonIncome(TeamId team, int64_t& income)
{
    income = 0;
    return RunningIncome(team, income);
}

// Inserts just what is missing and leaves existing rows as they are, so it can be called again in
// later years without wiping figures.
DbResult OwnerBooksCreate()
{
    return ForEachLeagueTeam([](TeamId team) {
        if (!DbExists("select * from OWTI where TGID = ?"_q, team))
            DB_TRY(DbExec("insert into OWTI set TGID = ?, OWIV = 0, OWIO = 0, OWEF = 0, OWEU = 0, OWEM = 0, OWEC = 0, "
                          "OWER = 0, OINB = 0"_q,
                          team));
        // One row for each advertising kind from 0 to kAdKinds - 1, starting with OWAP at 0.
        for (uint32_t kind = 0; kind < kAdKinds; ++kind) {
            if (!DbExists("select * from OTAD where TGID = ? and OWAT = ?"_q, team, kind))
                DB_TRY(DbExec("insert into OTAD set TGID = ?, OWAT = ?, OWAP = 0"_q, team, kind));
        }
        return DbResult::Ok;
    });
}

DbResult OwnerLeagueShareSet()
{
    BookUnits units;
    DB_TRY(ReadUnits(units));
    int64_t cap = 0;
    DB_TRY(DbExec("select SCAD into ? from SLRI"_q, &cap));
    // The cap is divided into whole income units: 100000000 at a unit of 10000 gives 10000. A
    // negative cap gives 0.
    return DbExec("update OWMI set OWRI = ?"_q, std::max<int64_t>(cap / units.income, 0));
}

DbResult OwnerWeekRowPrepare(WeekType type, int32_t week)
{
    // In other kinds of week no row is made or cleared.
    if (type != WeekType::Regular && !IsPlayoffWeek(type))
        return DbResult::Ok;
    return ForEachLeagueTeam([week](TeamId team) {
        // An existing row is zeroed, not kept, so this has to run before the week's takings are
        // booked; run afterwards it would erase them. It also provides the row that
        // OwnerWeekGoodsIncomeAdd requires.
        if (DbExists("select * from OTIW where TGID = ? and SEWN = ?"_q, team, week))
            return DbExec("update OTIW set OWIT = 0, OWIC = 0, OWIP = 0, OWIM = 0, OWEA = 0 where TGID = ? and "
                          "SEWN = ?"_q,
                          team, week);
        return DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWIT = 0, OWIC = 0, OWIP = 0, OWIM = 0, OWEA = 0"_q,
                      team, week);
    });
}

DbResult OwnerAdRatesInflate()
{
    float priceIndex = 0;
    // With an index of 0 the scan still runs and the new highest rate becomes 0.
    if (DbExec("select OWOI into ? from OWMI"_q, &priceIndex) != DbResult::Ok)
        priceIndex = 0;
    uint32_t kind = 0;
    int64_t base = 0;
    int64_t lowest = 0;
    int64_t highest = 0;
    DbScan rates("select OWAT into ?, OAPO into ?, OAPM into ?, OAPX into ? from OADI"_q, &kind, &base, &lowest,
                 &highest);
    while (rates.Next()) {
        const int64_t newHighest = Indexed(base, priceIndex);
        // Moves the lowest rate along with the highest so that their distance stays the same, but
        // not below 1. With base 200, index 1.5 and old rates of 100 to 250, the highest becomes
        // 300 and the lowest 300 + 100 - 250 = 150. OAPO itself is not rewritten, so the index
        // applies to the original base and does not compound from one call to the next.
        const int64_t newLowest = std::max<int64_t>(newHighest + lowest - highest, 1);
        DB_TRY(DbExec("update OADI set OAPX = ?, OAPM = ? where OWAT = ?"_q, BookFigure(newHighest), newLowest, kind));
    }
    return AllowNoRow(rates.Result());
}

DbResult OwnerStadiumDealBonus()
{
    const OnDemandTable deals("OSSI"_cc);
    DB_TRY(deals.Result());
    TeamId team = kNoTeam;
    int32_t deal = kNoStadiumDeal;
    int64_t bonus = 0;
    // The join gives each team the deal of the stadium it plays in, and the bound on TGID leaves
    // out teams beyond the league's last.
    DbScan stadiums("select TGID into ?, STAD.SSID into ?, STAD.SSIC into ? from TEAM inner join STAD on "
                    "STAD.SGID = TEAM.SGID where TGID <= ?"_q,
                    &team, &deal, &bonus, kLastLeagueTeam);
    while (stadiums.Next()) {
        if (deal == kNoStadiumDeal)
            continue;
        int32_t goal = 0;
        DB_TRY(DbExec("select SSWC into ? from OSSI where SSID = ?"_q, &goal, deal));
        bool met = false;
        DB_TRY(TeamSeasonGoalMet(team, goal, met));
        // Sets OWIO instead of adding to it, so a second run does not pay twice. When the goal is
        // missed the field keeps its value. The bonus enters a season total just when it is
        // written before OwnerSeasonIncomeTotal reads OWIO.
        if (met)
            DB_TRY(DbExec("update OWTI set OWIO = ? where TGID = ?"_q, BookFigure(bonus), team));
    }
    return AllowNoRow(stadiums.Result());
}

DbResult OwnerSeasonIncomeTotal(int32_t season)
{
    int64_t leagueShare = 0;
    // Read once before the loop; if it fails, no team's total is written.
    DB_TRY(DbExec("select OWRI into ? from OWMI"_q, &leagueShare));
    return ForEachLeagueTeam([&](TeamId team) {
        int64_t income = 0;
        DB_TRY(SeasonIncomeOf(team, leagueShare, income));
        return SeasonTotalWrite(team, season, "OWIS"_cc, income);
    });
}

DbResult OwnerSeasonExpenseTotal(int32_t season)
{
    return ForEachLeagueTeam([&](TeamId team) {
        // Starts at 0 for each team because SeasonExpensesOf adds to it.
        int64_t expenses = 0;
        DB_TRY(SeasonExpensesOf(team, expenses));
        return SeasonTotalWrite(team, season, "OWES"_cc, expenses);
    });
}

// Adds the staff's pay, converted to expense units, to OWEC. With units of 10000 and 1000000, pay
// of 500 adds 5 to what is there, up to kMostStaffPaidOff. Since it adds, a second call would
// charge the pay again, and the OWTI rows have to exist.
DbResult OwnerStaffCostInit()
{
    BookUnits units;
    DB_TRY(ReadUnits(units));
    return ForEachLeagueTeam([&](TeamId team) {
        int64_t pay = 0;
        DB_TRY(StaffPay(team, pay));
        int64_t paidOff = 0;
        DB_TRY(DbExec("select OWEC into ? from OWTI where TGID = ?"_q, &paidOff, team));
        const int64_t total = std::min<int64_t>(paidOff + pay * units.salary / units.expense, kMostStaffPaidOff);
        return DbExec("update OWTI set OWEC = ? where TGID = ?"_q, total, team);
    });
}

DbResult OwnerPromotionCharge(TeamId team, int32_t promotion)
{
    const OnDemandTable promotions("OWFI"_cc);
    DB_TRY(promotions.Result());
    int32_t cost = 0;
    DB_TRY(DbExec("select OWFC into ? from OWFI where OWFI = ?"_q, &cost, promotion));
    int64_t spent = 0;
    DB_TRY(DbExec("select OWEF into ? from OWTI where TGID = ?"_q, &spent, team));
    // OWFC is in base money and is indexed before it joins the sum, which is already in today's
    // money.
    return DbExec("update OWTI set OWEF = ? where TGID = ?"_q, BookFigure(spent + OwnerMoneyIndexed(cost)), team);
}

// Clears the yearly figures and lets expired deals lapse. OWEM keeps its value, and the weekly
// rows in OTIW are not touched here: OwnerWeekRowPrepare zeroes those one week at a time.
DbResult OwnerYearReset()
{
    return ForEachLeagueTeam([](TeamId team) {
        int32_t mediaYears = 0;
        int32_t cityYears = 0;
        DB_TRY(DbExec("select OWTY into ?, OWRY into ? from OWTI where TGID = ?"_q, &mediaYears, &cityYears, team));
        // Counted down before the test below, so a city deal with 1 year left drops to 0 and loses
        // its OWRC in this same call. The guard keeps a finished deal at 0 instead of going
        // negative.
        if (cityYears > 0)
            --cityYears;
        DB_TRY(DbExec("update OWTI set OWEF = 0, OWEU = 0, OWEC = 0, OWER = 0, OINB = 0, OWIO = 0, OWRY = ? where "
                      "TGID = ?"_q,
                      cityYears, team));
        if (cityYears == 0)
            DB_TRY(DbExec("update OWTI set OWRC = 0 where TGID = ?"_q, team));
        // The media years are read but not counted down here; OWIV is cleared once they stand at
        // 0.
        if (mediaYears == 0)
            DB_TRY(DbExec("update OWTI set OWIV = 0 where TGID = ?"_q, team));
        return DbResult::Ok;
    });
}

DbResult OwnerYearEndTotals()
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    // A franchise that begins in the owner phase has kept no books yet: its first year totals nothing.
    DB_TRY(OwnerBooksCreate());
    // Both totals read fields that OwnerYearReset zeroes, so the reset comes last. If either total
    // fails, the function returns before the reset and the year's figures stay in place.
    DB_TRY(OwnerSeasonIncomeTotal(season));
    DB_TRY(OwnerSeasonExpenseTotal(season));
    return OwnerYearReset();
}

DbResult OwnerSeasonEndSteps(int32_t season)
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    // In the preseason stage nothing runs and the call still counts as a success.
    if (stage == static_cast<int32_t>(ScheduleStage::Preseason))
        return DbResult::Ok;
    if (season == 0) {
        DB_TRY(OwnerStaffCostInit());
        ProgressPump();
    }
    // Pairs the event to announce with the function to run. Lambdas without a capture convert to
    // the function pointer, which lets steps that take no season share the table.
    struct Step {
        OwnerEvent event;
        DbResult (*run)(int32_t season);
    };
    // The table order is the run order. The price index comes first because the bands, advertising
    // rates and computer prices after it are worked out in today's money.
    static constexpr std::array<Step, 6> kSteps{{
        {OwnerEvent::PriceIndex, OwnerPriceIndexAdvance},
        {OwnerEvent::PriceBands, [](int32_t) { return OwnerPriceBandsApply(); }},
        {OwnerEvent::SeasonRecords, OwnerSeasonRecordsWrite},
        {OwnerEvent::DealBonus, [](int32_t) { return OwnerStadiumDealBonus(); }},
        {OwnerEvent::AdRates, [](int32_t) { return OwnerAdRatesInflate(); }},
        {OwnerEvent::ComputerPrices, [](int32_t) { return OwnerComputerPricesReset(); }},
    }};
    for (const Step& step : kSteps) {
        // Announced before the step runs, so a step that fails has already sent its event; the
        // steps after it neither announce nor run.
        OwnerEventNotify(step.event);
        DB_TRY(step.run(season));
        ProgressPump();
    }
    return DbResult::Ok;
}

// Counts the latest seasons in a row that ended with the accumulated balance below zero, not the
// seasons that made a loss. Results of 10, -15 and -5 give balances of 10, -5 and -10 and a count
// of 2; a further 20 lifts the balance to 10 and the count returns to 0. The scan has to run in
// year order for this to hold.
DbResult OwnerLossStreak(TeamId team, int32_t& seasons)
{
    seasons = 0;
    int32_t firstYear = 0;
    DB_TRY(DbExec("select OFYR into ? from OWNR where TGID = ?"_q, &firstYear, team));
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    int64_t balance = 0;
    int32_t count = 0;
    int64_t income = 0;
    int64_t spent = 0;
    DbScan years("select OWIS into ?, OWES into ? from OTIS where TGID = ? order by SEYR asc"_q, &income, &spent, team);
    while (years.Next()) {
        // A season whose books were never closed says nothing.
        if (income == 0 || spent == 0)
            continue;
        balance += income - spent;
        count = balance < 0 ? count + 1 : 0;
    }
    DB_TRY(AllowNoRow(years.Result()));
    int64_t runningIncome = 0;
    DB_TRY(OwnerSeasonIncome(team, runningIncome));
    int64_t runningExpenses = 0;
    DB_TRY(OwnerRunningExpenses(team, runningExpenses));
    // The current season joins the streak just when it has both income and expenses; otherwise the
    // count from the closed seasons stands.
    if (runningIncome != 0 && runningExpenses != 0)
        count = balance + runningIncome - runningExpenses < 0 ? count + 1 : 0;
    // Limits the streak to the seasons since the owner's first year, counting both ends: with a
    // first year of 4 in season 5 it is at most 2. Earlier rows still feed the balance above.
    seasons = season < firstYear ? 0 : std::min(count, season + 1 - firstYear);
    return DbResult::Ok;
}

DbResult OwnerCashBalance(TeamId team, int32_t& balance)
{
    int64_t sum = 0;
    const DbResult result = CashBalance(team, sum);
    // Written on failure too, so the caller gets the part that could be summed, or 0 when the
    // units could not be read. The 64-bit sum is held to the int32_t range so the cast cannot
    // wrap.
    balance = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return result;
}

}  // namespace franchise
