/*
 * Adds up what a team's players and dead money weigh, stores the sum in TEAM.TMSA, and tests
 * contracts against the salary cap. ContractFitsCap reads the stored sum instead of counting
 * again, so a change to contracts or dead money has to be followed by a payroll store. The TCP
 * fields hold dead money for three seasons; they are graded, cleared and moved up here, and the
 * first of them enters the payroll.
 */
#include "franchise/records/money/payroll.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/personnel/league/league_structure.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr std::array kChargeFields{"TCP0"_cc, "TCP1"_cc, "TCP2"_cc};
/// The highest percentage of the cap at the levels Light, Moderate and Heavy.
constexpr std::array kLevelLimits{5u, 10u, 15u};
constexpr int32_t kPercentScale = 100;

// The division drops the fraction, and a limit is passed only above it: 59 against a cap of 1000
// is 5 percent and Light, 60 is 6 percent and Moderate. A charge of zero also comes out as Light.
CapChargeLevel LevelOf(int32_t charge, int32_t cap)
{
    // Taken as unsigned, so that a negative charge stands at the heaviest level rather than the lightest.
    const uint32_t percent = static_cast<uint32_t>(charge * kPercentScale) / static_cast<uint32_t>(std::max(cap, 1));
    const auto passed = std::ranges::count_if(kLevelLimits, [&](uint32_t limit) { return percent > limit; });
    return static_cast<CapChargeLevel>(static_cast<int32_t>(CapChargeLevel::Light) + passed);
}

}  // namespace

DbResult TeamPayroll(TeamId team, ReservePay reserve, CapCharge charge, int32_t& payroll)
{
    payroll = 0;
    std::vector<PlayerId> leftOut;
    if (reserve == ReservePay::LeftOut && DbTableExists("INJY"_cc))
        DB_TRY(InjReserveList(team, leftOut));

    PlayerId player{};
    int32_t capFigure = 0;
    DbScan players("select PGID into ?, PCSA into ? from PLAY where TGID = ? order by PCSA desc"_q, &player, &capFigure,
                   team);
    // The highest figures come first, and players left out do not use up a place: of 58 players
    // with 2 on reserve, the best paid 55 of the other 56 count.
    for (int32_t counted = 0; counted < kMaxRosterSize && players.Next();) {
        if (std::ranges::find(leftOut, player) == leftOut.end()) {
            payroll += capFigure;
            ++counted;
        }
    }
    DB_TRY(players.Result());

    int32_t deadMoney = 0;
    if (charge == CapCharge::Counted)
        DB_TRY(DbExec("select TCP0 into ? from TEAM where TGID = ?"_q, &deadMoney, team));
    payroll += deadMoney;
    return DbResult::Ok;
}

DbResult TeamPayrollStore(TeamId team, ReservePay reserve, CapCharge charge)
{
    int32_t payroll = 0;
    DB_TRY(TeamPayroll(team, reserve, charge, payroll));
    return DbExec("update TEAM set TMSA = ? where TGID = ?"_q, payroll, team);
}

DbResult LeaguePayrollStore(ReservePay reserve, CapCharge charge)
{
    // A failure ends the loop with the teams before it already stored.
    for (const TeamId team : LeagueTeams())
        DB_TRY(TeamPayrollStore(team, reserve, charge));
    return DbResult::Ok;
}

DbResult CapChargeLevels(TeamId team, CapChargeLevelList& levels)
{
    // The levels stay Unknown if a read below fails.
    levels.fill(CapChargeLevel::Unknown);
    bool charged = false;
    DB_TRY(DbExec("select OSCP into ? from GOPT"_q, &charged));
    DbValueList charges{std::span(kChargeFields)};
    if (charged)
        DB_TRY(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == team, charges));
    // Tested before grading, since LevelOf does not return None: a charge in one season makes the
    // empty seasons Light.
    if (std::ranges::all_of(charges, [](const DbValueEntry& charge) { return charge.value.Int() == 0; })) {
        levels.fill(CapChargeLevel::None);
        return DbResult::Ok;
    }

    int32_t cap = 0;
    DB_TRY(SalaryCapUnits(cap));
    for (size_t year = 0; year < levels.size(); ++year)
        levels[year] = LevelOf(charges[year].Int(), cap);
    return DbResult::Ok;
}

DbResult CapChargesClear(TeamId team)
{
    CapChargeLevelList levels{};
    DB_TRY(CapChargeLevels(team, levels));
    for (size_t year = 0; year < levels.size(); ++year) {
        if (levels[year] != CapChargeLevel::None)
            DB_TRY(DbExec("update TEAM set ? = 0 where TGID = ?"_q, kChargeFields[year], team));
    }
    // Comes last, because the payroll includes TCP0.
    return TeamPayrollStore(team);
}

DbResult CapChargesClearAll()
{
    DB_TRY(DbExec("update TEAM set TCP0 = 0, TCP1 = 0, TCP2 = 0"_q));
    return LeaguePayrollStore();
}

DbResult CapChargesAdvanceYear()
{
    // Charges of 300, 200 and 100 become 200, 100 and 0. TMSA is not touched, so the payroll has
    // to be stored again before it reflects the new TCP0.
    return AllowNoRow(
        DbUpdateExpressions("TEAM"_cc, DbCol("TGID"_cc) <= kLastLeagueTeam,
                            {{"TCP0"_cc, DbCol("TCP1"_cc)}, {"TCP1"_cc, DbCol("TCP2"_cc)}, {"TCP2"_cc, 0}}));
}

DbResult ContractCapFigure(TeamId team, PlayerId player, const ContractTerms& terms, CapFigure& figure)
{
    figure = {};
    PlayerContract current;
    TeamId ownTeam{};
    DB_TRY(PlayerContractRead(player, current));
    DB_TRY(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &ownTeam, player));

    // The index of the current season within the contract: four years with three left give 1.
    const int32_t season = current.terms.years - current.yearsLeft;
    if (terms.years > 0) {
        figure = {ContractSplitEscalating(terms).front(), ContractSplitEven(terms.bonus, terms.years).front()};
        // The unpaid bonus is spread over the new length: 600 left and three new years add 200.
        if (ownTeam == team)
            figure.bonus += current.RemainingBonus() / terms.years;
    } else if (current.yearsLeft > 0 && season >= 0 && season < kMaxContractYears) {
        figure = {current.salaries[season], ownTeam == team ? current.bonuses[season] : 0};
    }
    return DbResult::Ok;
}

DbResult ContractFitsCap(TeamId team, PlayerId player, const ContractTerms& terms, bool& fits)
{
    fits = false;
    bool enforced = false;
    DB_TRY(SalaryCapEnforced(enforced));
    if (!enforced) {
        fits = true;
        return DbResult::Ok;
    }

    int32_t cap = 0;
    int32_t payroll = 0;
    CapFigure proposed;
    CapFigure current;
    DB_TRY(SalaryCapUnits(cap));
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    DB_TRY(ContractCapFigure(team, player, terms, proposed));
    DB_TRY(ContractCapFigure(team, player, {}, current));
    // For a player of the team, with a cap of 1000, a stored payroll of 950 and a current figure
    // of 100, a proposed 150 just fits.
    fits = cap >= payroll + proposed.Total() - current.Total();
    return DbResult::Ok;
}

}  // namespace franchise
