#include "franchise/staff/owner/owner_books.h"

#include "franchise/data/on_demand.h"

#include <algorithm>
#include <cstdint>

namespace franchise {
namespace {

/// The units of the books and of salaries, in dollars.
struct BookUnits {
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
    return units.income > 0 && units.expense > 0 ? DbResult::Ok : DbResult::BadArgument;
}

/// The season so far: every week's takings, the deals and bonuses, and the league's share.
DbResult RunningIncome(TeamId team, int64_t& income)
{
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
    DB_TRY(DbExec("select OWIV into ?, OWIO into ?, OWRC into ?, OINB into ? from OWTI where TGID = ?"_q, &media,
                  &sponsor, &city, &bonuses, team));
    income += media + sponsor + city + bonuses;
    int64_t leagueShare = 0;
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
    DB_TRY(DbExec("select OWEF into ?, OWEU into ?, OWEM into ?, OWER into ?, OWEC into ? from OWTI where TGID = ?"_q,
                  &promotions, &upgrades, &maintenance, &stadiumShare, &paidOff, team));
    expenses += promotions + upgrades + maintenance + stadiumShare + paidOff;
    int64_t payroll = 0;
    int64_t deadMoney = 0;
    DB_TRY(DbExec("select TMSA into ?, TCP0 into ? from TEAM where TGID = ?"_q, &payroll, &deadMoney, team));
    expenses += (payroll + deadMoney) * units.salary / units.expense;

    // The staff's pay counts as nothing where it cannot be read.
    int64_t staffPay = 0;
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
    while (seasons.Next())
        balance += (units.income * income - units.expense * spent) / units.income;
    DB_TRY(AllowNoRow(seasons.Result()));
    int64_t running = 0;
    const DbResult incomeResult = RunningIncome(team, running);
    balance += running;
    DB_TRY(incomeResult);
    int64_t expenses = 0;
    const DbResult expenseResult = RunningExpenses(team, units, expenses);
    balance -= expenses;
    return expenseResult;
}

}  // namespace

DbResult OwnerCashBalance(TeamId team, int32_t& balance)
{
    int64_t sum = 0;
    const DbResult result = CashBalance(team, sum);
    balance = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return result;
}

}  // namespace franchise
