// An owner's whole season on the starter league: the season's start, weeks of home games, the season's end, the owner
// phase and the year's close, with books that add up and prices that tell on the crowd.
#include "franchise/data/on_demand.h"
#include "franchise/data/playbook_list.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/fans.h"
#include "franchise/staff/owner/goods.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_season.h"
#include "franchise/staff/owner/owner_week.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/owner/stadium.h"
#include "support/franchise/franchise_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// A six-week season is played for the whole league, and each team's cash balance is compared with
// a ledger summed separately from the database rows, once after the weeks and again after the
// season's end. The fixture loads the league, owner, fan, stadium and relocation data before a
// test and releases it afterwards. PlayWeek drives the games through the owner calls in order,
// while Ledger and Cash give the two sides of the comparison. A second test checks how a team's
// playbook gets its name and when it keeps it.
constexpr int32_t kWeeks = 6;

class OwnerSeasonTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // A fixed seed makes the random draws repeat, so a failure can be reproduced.
        FranRandomReseed(2024);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerTablesOpen(), DbResult::Ok);
        ASSERT_EQ(OwnerFanTablesLoad(), DbResult::Ok);
        ASSERT_EQ(StadiumDeclineLoad(), DbResult::Ok);
        ASSERT_EQ(RelocationConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEYR = 0, SEST = 1, SEWN = 0, SERW = 17"_q), DbResult::Ok);
        // LeagueTeams is read only after LeagueStructureLoad has succeeded. The copy's order
        // decides who plays whom.
        teams.assign(LeagueTeams().begin(), LeagueTeams().end());
    }

    void TearDown() override
    {
        RelocationConstantsClear();
        OwnerFanTablesCloseHook();
        OwnerTablesClose();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    /// Each team plays the team beside it in the list, at home in even weeks; the home team wins.
    void PlayWeek(int32_t week)
    {
        // The game and fan calls below take no week argument, so the season row is set to the week
        // before any of them runs.
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?, SEWT = ?"_q, week, WeekType::Regular), DbResult::Ok);
        ASSERT_EQ(OwnerWeekRowsThenPromotions(week, WeekType::Regular), DbResult::Ok);
        // The test on pair + 1 keeps both indexes inside the list and copes with an empty one.
        // With five teams, pairs 0-1 and 2-3 play and the last team sits out.
        for (size_t pair = 0; pair + 1 < teams.size(); pair += 2) {
            // Home advantage alternates within a pair, so over six weeks each side hosts three
            // games and, as the host wins, ends with three wins and three losses.
            const TeamId home = week % 2 == 0 ? teams[pair] : teams[pair + 1];
            const TeamId away = week % 2 == 0 ? teams[pair + 1] : teams[pair];
            ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = 25, SGNM = ?, GSTA = 1, GHTG = ?, GATG = ?"_q, week,
                             static_cast<int32_t>(pair / 2), home, away),
                      DbResult::Ok);
            ASSERT_EQ(OwnerGameStart(home, away, MatchStart::New), DbResult::Ok);
            ASSERT_EQ(GameAttendance(away, home), DbResult::Ok);
            // The score and both records are written before OwnerGameEnd, so the closing step
            // works on a finished game. The home team is enough to find the row, since it hosts
            // once in the week.
            ASSERT_EQ(
                DbExec("update SCHD set GSTA = 3, GHSC = 24, GASC = 10 where SEWN = ? and GHTG = ?"_q, week, home),
                DbResult::Ok);
            ASSERT_EQ(DbExec("update TEAM set TSWI = TSWI + 1 where TGID = ?"_q, home), DbResult::Ok);
            ASSERT_EQ(DbExec("update TEAM set TSLO = TSLO + 1 where TGID = ?"_q, away), DbResult::Ok);
            ASSERT_EQ(OwnerGameEnd(home, away), DbResult::Ok);
        }
        // Advertising and fan support are run once a week, after all the games, not once per game.
        ASSERT_EQ(OwnerWeekAdvertising(week, WeekType::Regular), DbResult::Ok);
        ASSERT_EQ(FanSupportWeek(), DbResult::Ok);
    }

    /// The ledger of a team, summed here from its books, its week rows and its wages.
    int64_t Ledger(TeamId team)
    {
        // Keeps OWII loaded while the units are read. Both units are divisors below, so the table
        // must have its row: the fallback of 0 would divide by zero.
        const OnDemandTable units("OWII"_cc);
        const int64_t incomeUnit = DbValueOr(int64_t{0}, "select OINM from OWII"_q);
        const int64_t expenseUnit = DbValueOr(int64_t{0}, "select OEXM from OWII"_q);
        const int64_t salaryUnit = DbValueOr(int64_t{0}, "select SAMU from SLRI"_q);
        int64_t ledger = 0;
        int64_t income = 0;
        int64_t spent = 0;
        DbScan seasons("select OWIS into ?, OWES into ? from OTIS where TGID = ?"_q, &income, &spent, team);
        // Each season is brought to income units and truncated by itself, so the rows can't be
        // summed first. With units of 10 for income and 5 for expenses, 100 earned and 30 spent
        // give (1000 - 150) / 10 = 85.
        while (seasons.Next())
            ledger += (incomeUnit * income - expenseUnit * spent) / incomeUnit;
        int64_t takings = 0;
        int64_t advertising = 0;
        std::array<int64_t, 4> goods{};
        DbScan weeks(
            "select OWIT into ?, OWIC into ?, OWIM into ?, OWIP into ?, OWEA into ? from OTIW where TGID = ?"_q,
            &goods[0], &goods[1], &goods[2], &goods[3], &advertising, team);
        // Week rows are added as they stand, without a unit conversion: four kinds of takings
        // count for the team and advertising counts against it.
        while (weeks.Next()) {
            takings += goods[0] + goods[1] + goods[2] + goods[3];
            ledger -= advertising;
        }
        ledger += takings;
        // The column itself is bound as a parameter, so one query serves the four income fields
        // here and the five expense fields below.
        for (const FourCc field : {"OWIV"_cc, "OWIO"_cc, "OWRC"_cc, "OINB"_cc})
            ledger += DbValueOr(int64_t{0}, "select ? from OWTI where TGID = ?"_q, field, team);
        // This row has no team filter, so the same amount is credited to every team.
        ledger += DbValueOr(int64_t{0}, "select OWRI from OWMI"_q);
        for (const FourCc field : {"OWEF"_cc, "OWEU"_cc, "OWEM"_cc, "OWER"_cc, "OWEC"_cc})
            ledger -= DbValueOr(int64_t{0}, "select ? from OWTI where TGID = ?"_q, field, team);
        const int64_t payroll = DbValueOr(int64_t{0}, "select TMSA from TEAM where TGID = ?"_q, team) +
                                DbValueOr(int64_t{0}, "select TCP0 from TEAM where TGID = ?"_q, team);
        const int64_t wages = DbValueOr(int64_t{0}, "select sum(CSAL) from SKVR where TGID = ?"_q, team) +
                              DbValueOr(int64_t{0}, "select TFSA from OWTS where TGID = ?"_q, team);
        // Payroll and wages are multiplied before they are divided, and each is truncated
        // separately. With an expense unit of 10, two products of 7 cost 0 + 0, where dividing
        // their sum would cost 1.
        return ledger - payroll * salaryUnit / expenseUnit - wages * salaryUnit / expenseUnit;
    }

    // EXPECT is used because ASSERT can only return from a void function. The balance starts at 0,
    // so a failed call that leaves it alone returns 0.
    int32_t Cash(TeamId team)
    {
        int32_t cash = 0;
        EXPECT_EQ(OwnerCashBalance(team, cash), DbResult::Ok);
        return cash;
    }

    // The order matters beyond the pairings: the season test takes entries 0 and 1 as its dear and
    // fair teams, which therefore play each other every week.
    std::vector<TeamId> teams;
};

TEST_F(OwnerSeasonTest, AnOwnersSeasonAddsUpAndDearPricesEmptyTheStands)
{
    // The preseason's start: books, media deals, stadium upkeep, the fans' expectations.
    ASSERT_EQ(OwnerSeasonStart(0), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonStartFans(0), DbResult::Ok);
    ASSERT_EQ(StadiumFirstSeasonReset(0), DbResult::Ok);
    ASSERT_EQ(OwnerFlagsSeasonStart(0), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OWTI"_q), LeagueTeamCount());
    EXPECT_EQ(DbCount("select * from OTAD"_q), LeagueTeamCount() * static_cast<int32_t>(kAdKinds));
    EXPECT_EQ(DbCount("select * from OWTI where OWEM = 0"_q), 0) << "every stadium costs its upkeep";

    // One team asks three steps above every base price all season.
    const TeamId dear = teams[0];
    // The neighbour in the list has the same opponent, the same number of home games and the same
    // final record, which makes its crowds a fair measure.
    const TeamId fair = teams[1];
    StadiumId stadium = kNoStadium;
    CityId city = kNoCity;
    ASSERT_EQ(DbExec("select STAD.SGID into ?, STAD.CYID into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID "
                     "where TGID = ?"_q,
                     &stadium, &city, dear),
              DbResult::Ok);
    for (int32_t item = 0; item < kPriceItems; ++item) {
        int32_t base = 0;
        // The base price is asked for the team's own stadium and city, so the raise is relative to
        // what this team would normally charge.
        ASSERT_EQ(OwnerBasePrice(item, stadium, city, 0, base), DbResult::Ok);
        const int32_t step = DbValueOr(0, "select OWGS from OWGP where OWGT = ?"_q, item);
        // The raise is added before indexing. A base of 20 with an OWGS of 2 gives 20 + 12 = 32,
        // and that sum goes through OwnerMoneyIndexed.
        ASSERT_EQ(OwnerPriceSet(dear, item, OwnerMoneyIndexed(base + 6 * step)), DbResult::Ok);
    }
    // Equal team ratings remove one more difference between the two, so that price is what sets
    // their crowds apart.
    ASSERT_EQ(DbExec("update TEAM set TROV = 80 where TGID = ? or TGID = ?"_q, dear, fair), DbResult::Ok);

    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOIN set MCSA = 4"_q), DbResult::Ok);
    // Leaves the schedule to PlayWeek alone, so no other game can match its updates by week and
    // home team.
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 0, TSTI = 0"_q), DbResult::Ok);
    for (int32_t week = 0; week < kWeeks; ++week)
        PlayWeek(week);

    // Sums the attendance over a team's week rows. Weeks without a crowd are filtered out, and a
    // team with no rows gives 0.
    const auto homeCrowds = [&](TeamId team) {
        int64_t sum = 0;
        int32_t crowd = 0;
        DbScan rows("select OWFA into ? from OTIW where TGID = ? and OWFA > 0"_q, &crowd, team);
        while (rows.Next())
            sum += crowd;
        return sum;
    };
    EXPECT_LT(homeCrowds(dear), homeCrowds(fair)) << "the same fans, dearer seats and goods";
    // Checked before the season is closed as well as after, so a mismatch can be placed in the
    // weeks or in the closing steps.
    for (const TeamId team : teams)
        EXPECT_EQ(Cash(team), Ledger(team)) << team;

    // The season's end, the owner phase and the year's close.
    if (!DbExists("select * from SAYR where SEYR = 0"_q)) {
        ASSERT_EQ(DbExec("insert into SAYR set SEYR = 0, SLIP = 3"_q), DbResult::Ok);
    }
    ASSERT_EQ(DbExec("update MOIN set MCSA = 7"_q), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonEndSteps(0), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonFanAverages(), DbResult::Ok);
    ASSERT_EQ(StadiumSeasonEndSteps(0), DbResult::Ok);
    ASSERT_EQ(OwnerPhaseRelocations(), DbResult::Ok);
    ASSERT_EQ(RelocationComputerPlans(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTIS where SEYR = 0"_q), LeagueTeamCount());
    EXPECT_EQ(DbCount("select * from OTRS where SEYR = 0"_q), LeagueTeamCount()) << "every team's result is kept";
    for (const TeamId team : teams) {
        // Ledger counts season rows and week rows together, so takings carried into the season's
        // row but left in the week rows would be counted twice and fail here.
        EXPECT_EQ(Cash(team), Ledger(team)) << team;
        // A missing season row reads as 0 and so fails the lower bound.
        const int32_t support = DbValueOr(0, "select OWFS from OTIS where TGID = ? and SEYR = 0"_q, team);
        EXPECT_GE(support, 1);
        EXPECT_LE(support, 99);
    }
    EXPECT_GT(DbValueOr(0.0F, "select OWOI from OWMI"_q), 1.0F) << "prices rose with salaries";
}

TEST_F(OwnerSeasonTest, ATeamsOffenceBookTakesTheTeamsAndItsHeadSkivorsNames)
{
    const TeamId team = teams[0];
    constexpr int32_t kBook = 61;
    ASSERT_EQ(DbExec("update TEAM set TOPB = ?, TSNA = ? where TGID = ?"_q, kBook, std::string("HBR"), team),
              DbResult::Ok);
    // The name is longer than the book can hold. "HBR - " takes 6 of the 21 characters, which
    // leaves 15 for the family name and cuts it after "Overlongfamilyn".
    ASSERT_EQ(DbExec("update SKVR set CLNA = ? where TGID = ? and COPS = 0"_q, std::string("Overlongfamilyname"), team),
              DbResult::Ok);
    ASSERT_EQ(PlaybookNameRefresh(team), DbResult::Ok);
    std::string name;
    ASSERT_EQ(GetPlaybookNameById(kBook, name, PlaybookSide::Offence), DbResult::Ok);
    EXPECT_EQ(name, "HBR - Overlongfamilyn") << "cut to 21 characters";

    // Between head skivors the book keeps its name.
    ASSERT_EQ(DbExec("update SKVR set COPS = 1 where TGID = ? and COPS = 0"_q, team), DbResult::Ok);
    // The team's short name changes too, so a refresh that rebuilt the title from the team alone
    // would be noticed.
    ASSERT_EQ(DbExec("update TEAM set TSNA = ? where TGID = ?"_q, std::string("ZZZ"), team), DbResult::Ok);
    ASSERT_EQ(PlaybookNameRefresh(team), DbResult::Ok);
    ASSERT_EQ(GetPlaybookNameById(kBook, name, PlaybookSide::Offence), DbResult::Ok);
    EXPECT_EQ(name, "HBR - Overlongfamilyn");
}

}  // namespace
