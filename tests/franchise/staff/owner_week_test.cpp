// An owner's weeks: the crowd of a home game and what it buys, the fans' support, the computer's advertising, and
// books that add up.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/goods.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_week.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// SetUp stores this week in SEAI and on the one scheduled game, and Week() reads its rows. The fan
// support test uses the week before it as last week.
constexpr int32_t kWeek = 5;

// SetUp builds one regular week with a single game between two league teams and prepared OTIW
// rows. A test changes a few columns, runs one owner function and reads the result back from the
// tables, mostly through Week(). If an assertion in SetUp fails, GoogleTest skips the test body
// but still calls TearDown.
class OwnerWeekTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerTablesOpen(), DbResult::Ok);
        ASSERT_EQ(OwnerFanTablesLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerBooksCreate(), DbResult::Ok);
        // The ids are taken only after LeagueStructureLoad has succeeded. A failed ASSERT leaves
        // SetUp at once, so both would then stay kNoTeam.
        home = LeagueTeams()[0];
        away = LeagueTeams()[1];
        ASSERT_EQ(DbExec("update MOIN set MCSA = 4"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?, SEWT = ?, SEST = 0, SEYR = 2"_q, kWeek, WeekType::Regular),
                  DbResult::Ok);
        // Both tables are emptied first, so the game inserted below is the only one on the
        // schedule and the week rows come from OwnerWeekRowPrepare alone.
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTIW"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = 25, SGNM = 0, GSTA = 1, GHTG = ?, GATG = ?"_q, kWeek,
                         home, away),
                  DbResult::Ok);
        // The tests update and read week 5 rows of OTIW for both teams without inserting them, so
        // they depend on this call. It has to follow the delete above, which would remove the rows
        // again.
        ASSERT_EQ(OwnerWeekRowPrepare(WeekType::Regular, kWeek), DbResult::Ok);
        // Known starting values: the ledger test expects OCTW to go from 0 to 1, and advertising
        // starts at nothing, so any spending found later was set by the test or by the code it
        // runs.
        ASSERT_EQ(DbExec("update TEAM set OWFI = 511, OCTW = 0, OCRW = 0, OCPW = 0, OCBW = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update OTAD set OWAP = 0"_q), DbResult::Ok);
    }

    void TearDown() override
    {
        OwnerFanTablesCloseHook();
        OwnerTablesClose();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    // The column itself is bound as a parameter, so one query serves every field. The fallback of
    // -1 keeps a missing row from passing for a real 0.
    int32_t Week(FourCc field, TeamId team)
    {
        return DbValueOr(-1, "select ? from OTIW where TGID = ? and SEWN = ?"_q, field, team, kWeek);
    }

    /// Every price of the team that many steps above its base.
    void PricesAtSteps(int32_t steps)
    {
        StadiumId stadium = kNoStadium;
        CityId city = kNoCity;
        // OwnerBasePrice wants both the stadium and its city, so the team is joined to its stadium
        // to get them.
        ASSERT_EQ(DbExec("select STAD.SGID into ?, STAD.CYID into ? from TEAM inner join STAD on STAD.SGID = "
                         "TEAM.SGID where TGID = ?"_q,
                         &stadium, &city, home),
                  DbResult::Ok);
        // Each item has its own base and its own step in OWGP, and the index is applied to the
        // finished sum. With a base of 20, a step of 5 and steps = 8, the amount indexed is 60;
        // with steps = 0 it is the base alone.
        for (int32_t item = 0; item < kPriceItems; ++item) {
            int32_t base = 0;
            ASSERT_EQ(OwnerBasePrice(item, stadium, city, 0, base), DbResult::Ok);
            const int32_t step = DbValueOr(0, "select OWGS from OWGP where OWGT = ?"_q, item);
            ASSERT_EQ(OwnerPriceSet(home, item, OwnerMoneyIndexed(base + step * steps)), DbResult::Ok);
        }
    }

    /// The home team's crowd of a week.
    DbResult WeekFigure(int32_t week, int32_t crowd)
    {
        // Updating an existing row avoids a second one for the same team and week. In the
        // advertising test, week 5 already has its row from SetUp, while week 12 is inserted by
        // the first call and updated by the later ones.
        if (DbExists("select * from OTIW where TGID = ? and SEWN = ?"_q, home, week))
            return DbExec("update OTIW set OWFA = ? where TGID = ? and SEWN = ?"_q, crowd, home, week);
        return DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFA = ?"_q, home, week, crowd);
    }

    // Gives the home crowd for one seed. The visitors come first in GameAttendance. Each call
    // starts the random numbers afresh, so equal seeds at two price levels can be compared one to
    // one. EXPECT is used because ASSERT needs a function that returns void.
    int32_t Attendance(uint32_t seed)
    {
        FranRandomReseed(seed);
        EXPECT_EQ(GameAttendance(away, home), DbResult::Ok);
        return Week("OWFA"_cc, home);
    }

    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
};

TEST_F(OwnerWeekTest, HigherPricesDrawASmallerCrowd)
{
    // A figure other than 0 is planted in the visitors' row, so that the 0 expected below shows
    // the row was really written.
    ASSERT_EQ(DbExec("update OTIW set OWFA = 55 where TGID = ?"_q, away), DbResult::Ok);
    // Fans keen enough that a fair price draws more than the floor.
    ASSERT_EQ(DbExec("update TEAM set TROV = 90 where TGID = ?"_q, home), DbResult::Ok);
    PricesAtSteps(0);
    std::vector<int32_t> fair;
    // Seed n is stored at index n - 1, which is how the second loop finds the crowd drawn with the
    // same random numbers.
    for (uint32_t seed = 1; seed <= 5; ++seed)
        fair.push_back(Attendance(seed));
    EXPECT_EQ(Week("OWFA"_cc, away), 0) << "the visitors' week has no home crowd";
    EXPECT_GT(Week("OWIT"_cc, home), 0);
    PricesAtSteps(8);
    // At eight steps the crowd has to land on the floor or at most 2 above it. With a floor of 40,
    // for example, 40 to 42 would pass, and the fair crowd of that seed must still be larger.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const int32_t dear = Attendance(seed);
        EXPECT_LT(dear, fair[seed - 1]) << seed;
        EXPECT_GE(dear, OwnerAttendanceFloor()) << "the floor is always sold";
        EXPECT_LE(dear, OwnerAttendanceFloor() + 2);
    }
}

TEST_F(OwnerWeekTest, TheChampionshipGameAndThePreseasonDrawNoCrowd)
{
    // Only SEAI changes here; the scheduled game keeps the type SetUp gave it. The seed does not
    // matter, since the expected figures are 0 whatever is drawn.
    for (const WeekType type : {WeekType::Championship, WeekType::Preseason}) {
        ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, type), DbResult::Ok);
        ASSERT_EQ(GameAttendance(away, home), DbResult::Ok);
        EXPECT_EQ(Week("OWFA"_cc, home), 0);
        EXPECT_EQ(Week("OWIT"_cc, home), 0);
    }
}

TEST_F(OwnerWeekTest, AFullHouseSellsOneSeatFewerInSinglePrecision)
{
    StadiumId stadium = kNoStadium;
    ASSERT_EQ(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, home), DbResult::Ok);
    ASSERT_EQ(DbExec("update STAD set SCUL = 60000 where SGID = ?"_q, stadium), DbResult::Ok);
    // With OWGM at 1 for item 0, the expected revenue is simply seats times price.
    ASSERT_EQ(DbExec("update OWGP set OWGM = 1 where OWGT = 0"_q), DbResult::Ok);
    ASSERT_EQ(OwnerPriceSet(home, 0, 50), DbResult::Ok);
    int64_t revenue = 0;
    // 95 and 8.7 add up to 103.7, more than a full house, so the seats stop at the capacity. The
    // exact result is 59999 * 50 = 2,999,950 and not 3,000,000. Changing the floating-point type
    // or the order of the arithmetic in OwnerSeatRevenue can shift that single seat and fail this
    // test.
    ASSERT_EQ(OwnerSeatRevenue(0, home, 95, 8.7F, revenue), DbResult::Ok);
    EXPECT_EQ(revenue, 59999 * 50);
    ASSERT_EQ(OwnerSeatRevenue(0, home, 10, -5.0F, revenue), DbResult::Ok);
    const int32_t floor = OwnerAttendanceFloor();
    // The call above adds up to 10 - 5 = 5 percent. Only a floor above 5 makes it a test of the
    // floor.
    ASSERT_GT(floor, 5);
    EXPECT_LE(revenue, 60000 * floor / 100 * 50) << "never below the floor's share";
    // The lower bound allows for the same single seat. With a floor of 40 the share is 24000
    // seats, so revenue may lie between 1,199,950 and 1,200,000.
    EXPECT_GE(revenue, (60000 * floor / 100 - 1) * 50);

    // A category's income always shows at least one unit.
    ASSERT_EQ(OwnerWeekGoodsIncomeAdd(6, home, 1), DbResult::Ok);
    EXPECT_EQ(Week("OWIC"_cc, home), 1);
}

// The runs build on one another: each starts from the OTAD levels the previous one left, so their
// order is part of the test.
TEST_F(OwnerWeekTest, ComputerAdvertisingFollowsTheCrowdAndTheCash)
{
    ASSERT_EQ(DbExec("update OWNR set CFUC = 0, CFCO = 0 where TGID = ?"_q, home), DbResult::Ok);
    std::array<AdBounds, kAdKinds> bounds{};
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        ASSERT_EQ(AdSpendBounds(static_cast<int32_t>(kind), bounds[kind]), DbResult::Ok);
    // Reads the home team's spending for every kind. A missing row gives -1, which matches neither
    // a middle level nor the array of zeros.
    const auto levels = [&] {
        std::array<int64_t, kAdKinds> spent{};
        for (size_t kind = 0; kind < kAdKinds; ++kind)
            spent[kind] = DbValueOr(-1, "select OWAP from OTAD where TGID = ? and OWAT = ?"_q, home, kind);
        return spent;
    };
    // The crowd has to be stored before the policy runs, because the policy works from that week's
    // row. The week is passed as an argument; SEAI still says 5.
    const auto run = [&](int32_t crowd, int32_t week) {
        ASSERT_EQ(WeekFigure(week, crowd), DbResult::Ok);
        ASSERT_EQ(AdComputerPolicy(WeekType::Regular, week), DbResult::Ok);
    };
    // Cash enough that the budget never cuts, and not so much that the middle is forced.
    const OnDemandTable marks("OACI"_cc);
    // Both marks are pushed close to the limits of a 32-bit integer but still fit, so the home
    // team's cash lies between them.
    ASSERT_EQ(DbExec("update OACI set OFAS = -2000000000, OAMA = 2000000000"_q), DbResult::Ok);

    run(70, 5);
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        EXPECT_EQ(levels()[kind], bounds[kind].middle) << "a thin crowd early on turns every kind on";
    // The levels set by the week 5 run are still in place, which is what makes "keeps" visible:
    // starting from zero, the same outcome would be 0.
    run(70, 12);
    EXPECT_EQ(levels()[0], bounds[0].middle) << "late in the season a fair crowd keeps the levels";
    run(85, 12);
    EXPECT_EQ(levels(), (std::array<int64_t, kAdKinds>{})) << "a full house needs no advertising";

    // The budget cuts the first kinds first.
    ASSERT_EQ(DbExec("update OACI set OFAS = 2000000000"_q), DbResult::Ok);
    // The full house run left every kind at 0, so spending is put back first; otherwise there
    // would be nothing to cut.
    ASSERT_EQ(DbExec("update OTAD set OWAP = 50 where TGID = ?"_q, home), DbResult::Ok);
    run(80, 12);
    EXPECT_EQ(levels(), (std::array<int64_t, kAdKinds>{})) << "an owner deep below his floor spends nothing";
}

TEST_F(OwnerWeekTest, AStreakIsTheRunOfEqualResultsAtTheEnd)
{
    // Results of games the home team hosts, from week 0 upwards, with the expected length of the
    // last run.
    struct Case {
        std::vector<GameStatus> homeResults;
        int32_t length;
    };
    using enum GameStatus;
    // Counting goes back from the last game. In the fourth case the two final losses count and the
    // tie before them ends the run, giving 2. In the last case a tie after a win starts a run of
    // its own, giving 1.
    const std::array<Case, 5> kCases{{{{}, 0},
                                      {{HomeWon, HomeWon, HomeWon}, 3},
                                      {{AwayWon, HomeWon, HomeWon}, 2},
                                      {{AwayWon, Tied, AwayWon, AwayWon}, 2},
                                      {{HomeWon, Tied}, 1}}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        for (size_t week = 0; week < c.homeResults.size(); ++week)
            ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = 25, SGNM = 0, GSTA = ?, GHTG = ?, GATG = ?"_q, week,
                             c.homeResults[week], home, away),
                      DbResult::Ok);
        // Starting from -1 shows that the 0 expected for an empty schedule was written by the
        // call.
        int32_t length = -1;
        ASSERT_EQ(TeamResultStreak(home, length), DbResult::Ok);
        EXPECT_EQ(length, c.length) << c.homeResults.size();
    }
    // Games on the road count as well: a home win, a road win and a home win make three in a row.
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    const std::array<std::pair<TeamId, TeamId>, 3> kSides{{{home, away}, {away, home}, {home, away}}};
    for (size_t week = 0; week < kSides.size(); ++week) {
        // The home team wins all three games, so the stored status alternates between HomeWon,
        // AwayWon and HomeWon. Comparing raw status values would give a streak of 1; the result
        // has to be seen from the team's side.
        const bool atHome = kSides[week].first == home;
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = 25, SGNM = 0, GSTA = ?, GHTG = ?, GATG = ?"_q, week,
                         atHome ? HomeWon : AwayWon, kSides[week].first, kSides[week].second),
                  DbResult::Ok);
    }
    int32_t length = -1;
    ASSERT_EQ(TeamResultStreak(home, length), DbResult::Ok);
    EXPECT_EQ(length, 3);
    // The length has no sign: a losing run of three is 3, just like a winning one.
    ASSERT_EQ(TeamResultStreak(away, length), DbResult::Ok);
    EXPECT_EQ(length, 3) << "three losses, one of them at home";
}

TEST_F(OwnerWeekTest, FanSupportMovesWithTheResultAndStaysInRange)
{
    ASSERT_EQ(DbExec("update SCHD set GSTA = 3, GHSC = 30, GASC = 3 where SEWN = ?"_q, kWeek), DbResult::Ok);
    // SetUp made 2 the current SEYR. Each league team gets one fresh row for it with the same
    // OWFE, so the teams start level and none appears twice.
    ASSERT_EQ(DbExec("delete from OTIS where SEYR = 2"_q), DbResult::Ok);
    for (const TeamId team : LeagueTeams())
        ASSERT_EQ(DbExec("insert into OTIS set TGID = ?, SEYR = 2, OWFE = 50"_q, team), DbResult::Ok);
    for (const TeamId team : {home, away})
        ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFS = 60"_q, team, kWeek - 1), DbResult::Ok);
    // SCHD holds just the one game, so the third team is idle. Its 42 differs from the 60 and the
    // 50 used elsewhere, so it can only have come from its own last week.
    const TeamId idle = LeagueTeams()[2];
    ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFS = 42"_q, idle, kWeek - 1), DbResult::Ok);
    FranRandomReseed(9);
    ASSERT_EQ(FanSupportWeek(), DbResult::Ok);
    EXPECT_GT(Week("OWFS"_cc, home), 60) << "a win never lowers support";
    EXPECT_LT(Week("OWFS"_cc, away), 60) << "a loss never raises it";
    EXPECT_EQ(Week("OWFS"_cc, idle), 42) << "a week without a game keeps last week's";
    // The count checks two things at once: every league team has a row for the week, even those
    // given none for the week before, and each value lies within 1 to 99.
    EXPECT_EQ(DbCount("select * from OTIW where SEWN = ? and OWFS >= 1 and OWFS <= 99"_q, kWeek), LeagueTeamCount());
}

TEST_F(OwnerWeekTest, AMediaDealThatRunsOutIsRenewedWithinTheTeamsBracket)
{
    const OnDemandTable deals("OTVI"_cc);
    // With OWOI at 1.0, the price of an offer in OTVI is expected to arrive in OWIV unchanged.
    ASSERT_EQ(DbExec("update OWMI set OWOI = 1.0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OWNR set CFUC = 0, CFCO = 0 where TGID = ?"_q, home), DbResult::Ok);
    // 9 reaches the bracket that begins at OTVM = 8, so the offer at OTVM = 0 is not for this
    // team, although it pays the most.
    ASSERT_EQ(DbExec("update TEAM set TPSW = 9 where TGID = ?"_q, home), DbResult::Ok);
    // The home deal is in its last year and must be replaced, while the visitors' deal has 3 years
    // left and only counts down to 2.
    ASSERT_EQ(DbExec("update OWTI set OWTY = 1, OWIV = 50, OTVN = 0 where TGID = ?"_q, home), DbResult::Ok);
    ASSERT_EQ(DbExec("update OWTI set OWTY = 3, OWIV = 70 where TGID = ?"_q, away), DbResult::Ok);
    // A computer owner takes no deal worth less than his cash: of the bracket's two, only the dearer is open to him.
    int32_t cash = 0;
    // Read after OWIV was set above, because that income is part of the cash and the offers below
    // are priced around the result.
    ASSERT_EQ(OwnerCashBalance(home, cash), DbResult::Ok);
    const int32_t floor = std::max(cash, 0);
    ASSERT_EQ(DbExec("delete from OTVI"_q), DbResult::Ok);
    // With cash of 1000 the offers are 1100 in the wrong bracket, 999 in the right one but below
    // the cash, and 1005 in the right one. Only the last qualifies, so the home team ends with
    // 1005 for 5 years. Cash below zero counts as 0.
    ASSERT_EQ(DbExec("insert into OTVI set OTVM = 0, OTVI = ?, OWTY = 2"_q, floor + 100), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OTVI set OTVM = 8, OTVI = ?, OWTY = 4"_q, floor - 1), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OTVI set OTVM = 8, OTVI = ?, OWTY = 5"_q, floor + 5), DbResult::Ok);
    ASSERT_EQ(TvContractsSeason(MediaRenewal::Renew), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWTY from OWTI where TGID = ?"_q, away), 2) << "a running deal loses a year";
    EXPECT_EQ(DbValueOr(-1, "select OWIV from OWTI where TGID = ?"_q, away), 70);
    EXPECT_EQ(DbValueOr(-1, "select OWIV from OWTI where TGID = ?"_q, home), floor + 5);
    EXPECT_EQ(DbValueOr(-1, "select OWTY from OWTI where TGID = ?"_q, home), 5);
    EXPECT_EQ(DbValueOr(-1, "select OTVN from OWTI where TGID = ?"_q, home), 1);
}

TEST_F(OwnerWeekTest, TheCashIsTheLedgerRecomputed)
{
    PricesAtSteps(0);
    ASSERT_EQ(DbExec("update OTAD set OWAP = 60000 where TGID = ? and OWAT = 0"_q, home), DbResult::Ok);
    // Start, attendance and advertising are booked in this order, so the week's figures are in the
    // tables before the ledger is added up from them.
    ASSERT_EQ(OwnerGameStart(home, away, MatchStart::New), DbResult::Ok);
    (void)Attendance(3);
    ASSERT_EQ(AdWeekBook(kWeek), DbResult::Ok);
    EXPECT_EQ(Week("OWEA"_cc, home), 60000);
    EXPECT_EQ(DbValueOr(-1, "select OCTW from TEAM where TGID = ?"_q, home), 1);

    // The ledger, summed here field by field from the books and the payroll.
    const OnDemandTable units("OWII"_cc);
    const int64_t incomeUnit = DbValueOr(0, "select OINM from OWII"_q);
    const int64_t expenseUnit = DbValueOr(0, "select OEXM from OWII"_q);
    const int64_t salaryUnit = DbValueOr(0, "select SAMU from SLRI"_q);
    int64_t ledger = 0;
    int64_t seasonIncome = 0;
    int64_t seasonExpenses = 0;
    // Each Next() writes the following season into the two bound variables. Every season is
    // divided and cut to a whole number by itself: with units of 1000 and 100, an income of 5 and
    // expenses of 12 give 3800 / 1000 = 3. Dividing the grand total instead could give another
    // result.
    DbScan seasons("select OWIS into ?, OWES into ? from OTIS where TGID = ?"_q, &seasonIncome, &seasonExpenses, home);
    while (seasons.Next())
        ledger += (incomeUnit * seasonIncome - expenseUnit * seasonExpenses) / incomeUnit;
    // One week is enough, since SetUp emptied OTIW before preparing week 5.
    ledger += Week("OWIT"_cc, home) + Week("OWIC"_cc, home) + Week("OWIM"_cc, home) + Week("OWIP"_cc, home);
    for (const FourCc field : {"OWIV"_cc, "OWIO"_cc, "OWRC"_cc, "OINB"_cc})
        ledger += DbValueOr(0, "select ? from OWTI where TGID = ?"_q, field, home);
    ledger += DbValueOr(0, "select OWRI from OWMI"_q);
    ledger -= Week("OWEA"_cc, home);
    for (const FourCc field : {"OWEF"_cc, "OWEU"_cc, "OWEM"_cc, "OWER"_cc, "OWEC"_cc})
        ledger -= DbValueOr(0, "select ? from OWTI where TGID = ?"_q, field, home);
    const int64_t payroll = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, home) +
                            DbValueOr(0, "select TCP0 from TEAM where TGID = ?"_q, home);
    const int64_t wages = DbValueOr(0, "select sum(CSAL) from SKVR where TGID = ?"_q, home) +
                          DbValueOr(0, "select TFSA from OWTS where TGID = ?"_q, home);
    // Payroll and wages are converted separately, and each loses its own fraction. With units of
    // 10 and 1000, 150 and 150 give 1 + 1 = 2, whereas converting their sum would give 3.
    ledger -= payroll * salaryUnit / expenseUnit + wages * salaryUnit / expenseUnit;
    int32_t cash = 0;
    ASSERT_EQ(OwnerCashBalance(home, cash), DbResult::Ok);
    EXPECT_EQ(cash, ledger);

    // A match that does not finish books nothing.
    ASSERT_EQ(OwnerGameAbort(home, away), DbResult::Ok);
    EXPECT_EQ(Week("OWIT"_cc, home), 0);
    EXPECT_EQ(Week("OWEA"_cc, home), 0);
}

}  // namespace
