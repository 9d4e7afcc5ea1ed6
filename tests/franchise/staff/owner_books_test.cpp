// The owners' books over a year: the figures held from the open, the season's totals and the yearly reset, the
// season-end steps and the history of results.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_tasks.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/owner/season_results.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// The fixture loads the league, opens the owner tables and creates the books for every test, then
// sets simple units and removes the weekly and yearly rows. Tests write figures into OWTI, OWMI
// and TEAM, run one step of the owner's year and read the outcome from the tables. The team under
// test is the first in the league's list.
class OwnerBooksTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The list of teams is used a few lines below and needs the league structure loaded.
        // TearDown lets go of the owner tables first and the structure after them, in reverse.
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerTablesOpen(), DbResult::Ok);
        ASSERT_EQ(OwnerBooksCreate(), DbResult::Ok);
        team = LeagueTeams()[0];
        // Units of a thousand dollars for the books and for salaries alike, so that figures pass unchanged.
        ASSERT_EQ(DbLoadTable("OWII"_cc), DbResult::Ok);
        ASSERT_EQ(DbExec("update OWII set OINM = 1000, OEXM = 1000"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SLRI set SAMU = 1000"_q), DbResult::Ok);
        // Totals add up the rows of OTIW and are stored in OTIS, so rows left from the loaded data
        // would spoil the sums.
        ASSERT_EQ(DbExec("delete from OTIW"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTIS"_q), DbResult::Ok);
    }

    void TearDown() override
    {
        OwnerTablesClose();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    // Reads one column of the team's yearly row, chosen by its code. The -1 tells a year without a
    // row from a total of 0.
    int64_t Season(FourCc field, int32_t season)
    {
        return DbValueOr(-1, "select ? from OTIS where TGID = ? and SEYR = ?"_q, field, team, season);
    }

    TeamId team = kNoTeam;
};

TEST_F(OwnerBooksTest, TheOpenHooksHoldTheUnitsAndTheAdvertisingEffect)
{
    EXPECT_EQ(OwnerIncomeUnit(), DbValueOr(-1, "select OINM from OWII"_q));
    EXPECT_FALSE(DbTableExists("OTAI"_cc)) << "the effect table is read and let go";
    // The open took what it needed from the table and released it, so the test loads it again for
    // its own comparison.
    const OnDemandTable effects("OTAI"_cc);
    float firstWeek = 0;
    ASSERT_EQ(DbExec("select AAAP into ? from OTAI where OWAT = 1 and OCGM = 0"_q, &firstWeek), DbResult::Ok);
    EXPECT_FLOAT_EQ(AdEffectPerStep(1, 0), firstWeek);
    // A count of 40 weeks is past the end of the table and is held at the last entry. A kind past
    // the end, checked next, has no nearest neighbour to fall back on and gives no effect.
    EXPECT_FLOAT_EQ(AdEffectPerStep(1, 40), AdEffectPerStep(1, kAdWeekCounts - 1)) << "a long run keeps the last";
    EXPECT_EQ(AdEffectPerStep(kAdKinds, 0), 0.0F);
    ASSERT_EQ(StadiumDeclineLoad(), DbResult::Ok);
    EXPECT_EQ(StadiumDecline(), 2);
    ASSERT_EQ(RelocationConstantsLoad(), DbResult::Ok);
    EXPECT_GT(RelocationConstantsGet().approvalBase, 0.0F);
    EXPECT_EQ(RelocationConstantsGet().sponsorShare, 40'000U);
    RelocationConstantsClear();
    EXPECT_EQ(RelocationConstantsGet().sponsorShare, 0U);
    // TearDown closes the tables once more after this, so the close has to bear being called
    // twice.
    OwnerTablesClose();
    EXPECT_EQ(OwnerIncomeUnit(), 0);
    EXPECT_EQ(OwnerExpenseUnit(), 0);
}

// The amounts are chosen so that a missing or doubled item shows in the sum. The year's end first
// writes the totals and then resets the team's yearly figures, which the second half of the test
// relies on.
TEST_F(OwnerBooksTest, ASeasonWithoutWeeksTotalsTheDealsAndTheWages)
{
    ASSERT_EQ(DbExec("update OWMI set OWRI = 900"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OWTI set OWIV = 50, OWIO = 7, OWRC = 30, OINB = 3, OWEF = 11, OWEU = 13, OWEM = 17, "
                     "OWEC = 19, OWER = 23, OWRY = 2, OWTY = 1 where TGID = ?"_q,
                     team),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = 40000, TCP0 = 2000 where TGID = ?"_q, team), DbResult::Ok);
    // Wages have two sources, the salaries of the team's skivors and the TFSA sum in OWTS. They
    // are read from the data because the fixture does not set them.
    const int64_t wages = DbValueOr(0, "select sum(CSAL) from SKVR where TGID = ?"_q, team) +
                          DbValueOr(0, "select TFSA from OWTS where TGID = ?"_q, team);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 3"_q), DbResult::Ok);
    ASSERT_EQ(OwnerYearEndTotals(), DbResult::Ok);
    // The league's share of 900 and the team's 3 + 30 + 7 + 50 make 990.
    EXPECT_EQ(Season("OWIS"_cc, 3), 900 + 3 + 30 + 7 + 50);
    EXPECT_EQ(Season("OWES"_cc, 3), 11 + 13 + 17 + 19 + 23 + wages + 40000 + 2000);

    // A week's takings and advertising count too; the next year's totals replace the row's figures.
    ASSERT_EQ(
        DbExec("insert into OTIW set TGID = ?, SEWN = 0, OWIT = 100, OWIC = 1, OWIM = 2, OWIP = 4, OWEA = 8"_q, team),
        DbResult::Ok);
    ASSERT_EQ(OwnerSeasonIncomeTotal(3), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonExpenseTotal(3), DbResult::Ok);
    // The week brings 100 + 1 + 2 + 4 = 107. OINB and OWIO were set to 0 by the reset, while the
    // two deals of 30 and 50 still pay, so the total is 1087.
    EXPECT_EQ(Season("OWIS"_cc, 3), 900 + 30 + 50 + 107) << "the reset has cleared the bonuses";
    // Of the team's five costs only the 17 in OWEM is left. The 8 is the week's advertising.
    EXPECT_EQ(Season("OWES"_cc, 3), 17 + 8 + wages + 40000 + 2000) << "and the year's costs; upkeep stays";
    EXPECT_EQ(DbCount("select * from OTIS where TGID = ?"_q, team), 1);
}

// The two deals end differently. City income stops in the reset that brings its years down to 0,
// while media income is still paid after the reset that uses up its last year and goes only when
// the count was already 0.
TEST_F(OwnerBooksTest, TheYearlyResetEndsDealsThatRunOut)
{
    struct Case {
        int32_t cityYears;
        int32_t mediaYears;
        int32_t yearsAfter;
        int64_t cityIncomeAfter;
        int64_t mediaIncomeAfter;
    };
    // In the second case the city count starts at 0 and must stay there instead of falling to -1.
    // The third has years left on both deals, so both incomes stay and 3 years become 2.
    constexpr std::array<Case, 3> kCases{{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 500}, {3, 2, 2, 40, 500}}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update OWTI set OWRY = ?, OWRC = 40, OWTY = ?, OWIV = 500, OINB = 9 where TGID = ?"_q,
                         c.cityYears, c.mediaYears, team),
                  DbResult::Ok);
        ASSERT_EQ(OwnerYearReset(), DbResult::Ok);
        EXPECT_EQ(DbValueOr(-1, "select OWRY from OWTI where TGID = ?"_q, team), c.yearsAfter) << c.cityYears;
        EXPECT_EQ(DbValueOr(-1, "select OWRC from OWTI where TGID = ?"_q, team), c.cityIncomeAfter) << c.cityYears;
        EXPECT_EQ(DbValueOr(-1, "select OWIV from OWTI where TGID = ?"_q, team), c.mediaIncomeAfter) << c.mediaYears;
        // Bonus income belongs to a single year and is cleared whatever the deals do.
        EXPECT_EQ(DbValueOr(-1, "select OINB from OWTI where TGID = ?"_q, team), 0);
    }
}

// The new price is the base OAPO times the index, here 100 * 1.1 = 110, and OAPM moves by as much
// as the price did. In the first row that is 30 + (110 - 80) = 60. In the second it would be 10 +
// (110 - 200) = -80, which is held at 1.
TEST_F(OwnerBooksTest, AdvertisingRatesFollowThePriceIndex)
{
    ASSERT_EQ(DbExec("update OWMI set OWOI = 1.1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OADI set OAPO = 100, OAPM = 30, OAPX = 80 where OWAT = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OADI set OAPO = 100, OAPM = 10, OAPX = 200 where OWAT = 1"_q), DbResult::Ok);
    ASSERT_EQ(OwnerAdRatesInflate(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OAPX from OADI where OWAT = 0"_q), 110);
    EXPECT_EQ(DbValueOr(-1, "select OAPM from OADI where OWAT = 0"_q), 60);
    EXPECT_EQ(DbValueOr(-1, "select OAPM from OADI where OWAT = 1"_q), 1);
}

TEST_F(OwnerBooksTest, StaffCostsAndTheLeagueShareStayInRange)
{
    ASSERT_EQ(DbExec("update OWTI set OWEC = 2040"_q), DbResult::Ok);
    ASSERT_EQ(OwnerStaffCostInit(), DbResult::Ok);
    // The 2040 put in comes out as the limit itself.
    EXPECT_EQ(DbValueOr(-1, "select OWEC from OWTI where TGID = ?"_q, team), kMostStaffPaidOff);

    ASSERT_EQ(DbExec("update OWII set OINM = 100"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SLRI set SCAD = 90000"_q), DbResult::Ok);
    ASSERT_EQ(OwnerLeagueShareSet(), DbResult::Ok);
    // With an income unit of 100, the 90000 in SCAD becomes a share of 900.
    EXPECT_EQ(DbValueOr(-1, "select OWRI from OWMI"_q), 900);

    ASSERT_EQ(DbExec("update OWII set OINM = 0"_q), DbResult::Ok);
    // The failure must come back as a result, because the division by the unit could not be
    // carried out.
    EXPECT_NE(OwnerLeagueShareSet(), DbResult::Ok) << "a unit of nothing cannot be divided by";
}

// Preparing a week may happen more than once. The second call must find the rows of the first and
// set them to zero, since a second set of rows would count every team twice in the season's total.
TEST_F(OwnerBooksTest, TheWeekRowIsClearedNotDoubled)
{
    ASSERT_EQ(OwnerWeekRowPrepare(WeekType::Regular, 4), DbResult::Ok);
    // The 70 is there to be wiped, as rows that were never written to would look cleared anyway.
    ASSERT_EQ(DbExec("update OTIW set OWIT = 70 where SEWN = 4"_q), DbResult::Ok);
    ASSERT_EQ(OwnerWeekRowPrepare(WeekType::Regular, 4), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTIW where SEWN = 4"_q), LeagueTeamCount());
    EXPECT_EQ(DbCount("select * from OTIW where OWIT != 0"_q), 0);
    // A preseason week succeeds without making any rows.
    ASSERT_EQ(OwnerWeekRowPrepare(WeekType::Preseason, 5), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTIW where SEWN = 5"_q), 0);
}

// Each year's rise is applied to the index as it stands, so it compounds: 1.0 becomes 1.05 and
// then 1.05 * 1.05 = 1.1025. OWLI keeps the latest rise alone, as a fraction.
TEST_F(OwnerBooksTest, ThePriceIndexRisesWithSalaries)
{
    ASSERT_EQ(DbExec("update OWMI set OWOI = 1.0, OWLI = 0"_q), DbResult::Ok);
    // Only the years 0 and 1 get a rise, which makes year 2 the missing one for the last check.
    ASSERT_EQ(DbExec("delete from SAYR"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SAYR set SEYR = 0, SLIP = 5"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SAYR set SEYR = 1, SLIP = 5"_q), DbResult::Ok);
    ASSERT_EQ(OwnerPriceIndexAdvance(0), DbResult::Ok);
    EXPECT_NEAR(DbValueOr(0.0F, "select OWOI from OWMI"_q), 1.05F, 1e-6F);
    EXPECT_NEAR(DbValueOr(0.0F, "select OWLI from OWMI"_q), 0.05F, 1e-6F);
    ASSERT_EQ(OwnerPriceIndexAdvance(1), DbResult::Ok);
    EXPECT_NEAR(DbValueOr(0.0F, "select OWOI from OWMI"_q), 1.1025F, 1e-6F);
    // 100 * 1.1025 is 110.25, and the fraction is dropped.
    EXPECT_EQ(OwnerMoneyIndexed(100), 110) << "truncated";
    EXPECT_NE(OwnerPriceIndexAdvance(2), DbResult::Ok) << "a year without a rise is reported";
}

TEST_F(OwnerBooksTest, TheSeasonEndStepsRunInOrderOutsideThePreseason)
{
    std::vector<OwnerEvent> events;
    // The hook writes to a local list through a reference, so it is cleared once the steps have
    // run and before the list goes away.
    OwnerEventHookSet([&](OwnerEvent event, int32_t, TeamId, StadiumId, CityId) { events.push_back(event); });
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    // In the preseason the call succeeds without doing any step. An error here would be wrong, as
    // there is simply nothing to do.
    ASSERT_EQ(OwnerSeasonEndSteps(0), DbResult::Ok);
    EXPECT_TRUE(events.empty());

    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    int32_t season = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    // The price index step fails for a season without a rise in SAYR, so one is added when the
    // data has none. An existing row is kept, so that the season does not have two.
    if (!DbExists("select * from SAYR where SEYR = ?"_q, season)) {
        ASSERT_EQ(DbExec("insert into SAYR set SEYR = ?, SLIP = 4"_q, season), DbResult::Ok);
    }
    // A price of 0 lies below its band, which gives the last step something to put right.
    ASSERT_EQ(DbExec("update OTGO set OWGP = 0 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonEndSteps(season), DbResult::Ok);
    OwnerEventHookClear();
    // The order carries meaning: advertising rates are worked out from the price index, so the
    // index has to move first.
    EXPECT_EQ(events, (std::vector{OwnerEvent::PriceIndex, OwnerEvent::PriceBands, OwnerEvent::SeasonRecords,
                                   OwnerEvent::DealBonus, OwnerEvent::AdRates, OwnerEvent::ComputerPrices}));
    EXPECT_EQ(DbCount("select * from OTGO where TGID = ? and OWGP = 0"_q, team), 0) << "no price below its band";
}

// Adds a schedule that holds nothing but the games a test puts in, and an empty history for the
// team, so records and rounds can be worked out by hand.
class SeasonResultsTest : public OwnerBooksTest {
protected:
    void SetUp() override
    {
        OwnerBooksTest::SetUp();
        opponent = LeagueTeams()[1];
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTRS where TGID = ?"_q, team), DbResult::Ok);
    }

    // The team is always the home side, so `score` is its own. GSTA is the same for a win, a loss
    // and a tie, which leaves the two scores to decide the result.
    void Game(int32_t week, WeekType type, int32_t score, int32_t opponentScore)
    {
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, GHTG = ?, GATG = ?, GHSC = ?, GASC = ?, GSTA = 3"_q,
                         week, type, team, opponent, score, opponentScore),
                  DbResult::Ok);
    }

    TeamId opponent = kNoTeam;
};

// The history adds play-off games to the record kept in TEAM: 12 wins and two more make 14, and 4
// losses and the tied conference game make 5. The regular game is not added, because TEAM's record
// already covers it.
TEST_F(SeasonResultsTest, TheHistoryCountsThePlayoffsAndTheFurthestRound)
{
    ASSERT_EQ(DbExec("update TEAM set TSWI = 12, TSLO = 4, TSTI = 1 where TGID = ?"_q, team), DbResult::Ok);
    Game(16, WeekType::Regular, 20, 10);
    Game(17, WeekType::WildCard, 21, 14);
    Game(18, WeekType::Divisional, 30, 3);
    Game(19, WeekType::Conference, 7, 7);
    ASSERT_EQ(OwnerSeasonRecordsWrite(4), DbResult::Ok);
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t level = 0;
    ASSERT_EQ(DbExec("select TSRW into ?, TSRO into ?, TSRI into ?, TSRL into ? from OTRS where TGID = ? and "
                     "SEYR = 4"_q,
                     &wins, &losses, &ties, &level, team),
              DbResult::Ok);
    EXPECT_EQ(wins, 14);
    EXPECT_EQ(losses, 5) << "a tied play-off game counts as lost";
    EXPECT_EQ(ties, 1);
    // The team reached the conference round without winning it, so its level is the general one
    // for the play-offs.
    EXPECT_EQ(level, static_cast<int32_t>(SeasonResult::Playoffs));

    Game(20, WeekType::Championship, 24, 17);
    // The level is worked out from the schedule on each call, so the new game counts without the
    // history being written again.
    EXPECT_EQ(TeamSeasonResultLevel(team), SeasonResult::Champion);
    EXPECT_EQ(TeamSeasonResultLevel(kNoTeam), SeasonResult::None);
    bool met = false;
    ASSERT_EQ(TeamSeasonGoalMet(team, 6, met), DbResult::Ok);
    EXPECT_TRUE(met);
    // This goal looks at the 12 wins in TEAM. The 14 in the history, with the play-offs included,
    // would have met it.
    ASSERT_EQ(TeamSeasonGoalMet(team, 3, met), DbResult::Ok);
    EXPECT_FALSE(met) << "12 wins are short of 14";
    ASSERT_EQ(TeamSeasonGoalMet(team, 7, met), DbResult::Ok);
    EXPECT_FALSE(met) << "a goal beyond the list is never met";
}

TEST_F(SeasonResultsTest, TheHistoryKeepsThirtySeasonsAndSevenTies)
{
    // Seasons -30 to -1 fill the history to its limit, so writing season 0 has to push out the
    // oldest one, -30.
    for (int32_t season = 0; season < 30; ++season)
        ASSERT_EQ(DbExec("insert into OTRS set TGID = ?, SEYR = ?, TSRL = 3"_q, team, season - 30), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 4, TSLO = 3, TSTI = 9 where TGID = ?"_q, team), DbResult::Ok);
    Game(16, WeekType::Regular, 3, 3);
    ASSERT_EQ(OwnerSeasonRecordsWrite(0), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTRS where TGID = ?"_q, team), 30);
    EXPECT_FALSE(DbExists("select * from OTRS where TGID = ? and SEYR = -30"_q, team));
    // TEAM holds 9 ties, and the history stores at most 7.
    EXPECT_EQ(DbValueOr(-1, "select TSRI from OTRS where TGID = ? and SEYR = 0"_q, team), 7);
    EXPECT_EQ(DbValueOr(-1, "select TSRL from OTRS where TGID = ? and SEYR = 0"_q, team),
              static_cast<int32_t>(SeasonResult::Missed));
}

// Each bonus is a table value multiplied by what the team has done to earn it, so the expected
// amounts are read from the same table.
TEST_F(OwnerBooksTest, RookiesAndNewFacesBringFanSupport)
{
    ASSERT_EQ(OwnerFanTablesLoad(), DbResult::Ok);
    // Nobody on the team counts as a rookie after this, so only the three players changed below
    // can bring a bonus.
    ASSERT_EQ(DbExec("update PLAY set PYWT = 2 where TGID = ?"_q, team), DbResult::Ok);
    std::vector<PlayerId> players;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, team);
    while (rows.Next() && players.size() < 3)
        players.push_back(player);
    ASSERT_EQ(players.size(), 3U);
    const std::array<int32_t, 3> kPicks{1, 2, 5};
    for (size_t n = 0; n < players.size(); ++n)
        ASSERT_EQ(DbExec("update PLAY set PYWT = 0, PDRO = 1, PDPI = ? where PGID = ?"_q, kPicks[n], players[n]),
                  DbResult::Ok);
    EXPECT_EQ(FanSupportBonus(FanBonusKind::FirstPick, team), OwnerFanBonus(FanBonusKind::FirstPick));
    // Picks 2 and 5 count as early. Pick 1 has its own bonus and is not counted a second time
    // here.
    EXPECT_EQ(FanSupportBonus(FanBonusKind::EarlyPick, team), 2 * OwnerFanBonus(FanBonusKind::EarlyPick));
    ASSERT_EQ(DbExec("delete from OTRL where TGID = ?"_q, team), DbResult::Ok);
    EXPECT_EQ(FanSupportBonus(FanBonusKind::NewHome, team), 0) << "a team without a plan has not moved";
    ASSERT_EQ(DbExec("insert into OTRL set TGID = ?, ORPS = 0, OBPS = 3"_q, team), DbResult::Ok);
    EXPECT_EQ(FanSupportBonus(FanBonusKind::NewHome, team), OwnerFanBonus(FanBonusKind::NewHome));
    OwnerFanTablesCloseHook();
    // The team's plan is still there, but with the tables closed there is no value to pay.
    EXPECT_EQ(FanSupportBonus(FanBonusKind::NewHome, team), 0);

    ASSERT_EQ(DbExec("update OWTI set OINB = 32000 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(OwnerBonusIncomeAdd(team, 1000), DbResult::Ok);
    // 32000 + 1000 would be 33000, more than a signed 16-bit number can hold, so the sum stops at
    // 32767.
    EXPECT_EQ(DbValueOr(-1, "select OINB from OWTI where TGID = ?"_q, team), 32767);
}

// The totals are compared with direct counts of SKVR, so a skivor counted in two groups or in none
// would show up.
TEST_F(OwnerBooksTest, TheCensusCountsEverySkivorOnce)
{
    SkivorCounts counts;
    ASSERT_EQ(SkivorCensus(counts, CountOthers::Yes), DbResult::Ok);
    EXPECT_EQ(counts.total, DbCount("select * from SKVR"_q));
    EXPECT_EQ(counts.freeTotal, DbCount("select * from SKVR where TGID = ?"_q, kFreeAgentTeam));
    EXPECT_EQ(counts.leagueTotal, DbCount("select * from SKVR where TGID <= ?"_q, kLastLeagueTeam));
    EXPECT_EQ(counts.league[0], LeagueTeamCount()) << "one head skivor a team";
    SkivorCounts withoutOthers;
    ASSERT_EQ(SkivorCensus(withoutOthers, CountOthers::No), DbResult::Ok);
    // Leaving the others out must lower the total by exactly their number and change nothing else.
    EXPECT_EQ(withoutOthers.total, counts.total - counts.otherTotal);
}

// A missing row in OWTI is read as no income and no costs, not as an error. With the league's
// share and TCP0 at 0, the balance is simply the wages as a negative number.
TEST_F(OwnerBooksTest, ATeamWhoseBooksAreNotKeptYetHasOnlyItsWagesAgainstIt)
{
    ASSERT_EQ(DbExec("delete from OWTI where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update OWMI set OWRI = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = 5000, TCP0 = 0 where TGID = ?"_q, team), DbResult::Ok);
    const int64_t wages = DbValueOr(0, "select sum(CSAL) from SKVR where TGID = ?"_q, team) +
                          DbValueOr(0, "select TFSA from OWTS where TGID = ?"_q, team);
    int32_t cash = 0;
    ASSERT_EQ(OwnerCashBalance(team, cash), DbResult::Ok);
    EXPECT_EQ(cash, -(5000 + wages));
    // Closing the year makes the books it needs.
    ASSERT_EQ(OwnerYearEndTotals(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from OWTI where TGID = ?"_q, team));
}

TEST_F(OwnerBooksTest, TheMeetingKeepsItsKindAboveTheFirst)
{
    OwnerMeeting meeting;
    ASSERT_EQ(DbExec("delete from OMIN"_q), DbResult::Ok);
    // Without a row the read reports NoRow but still leaves a usable meeting of the first kind.
    EXPECT_TRUE(IsNoRow(OwnerMeetingRead(meeting)));
    EXPECT_EQ(meeting.kind, OwnerMeeting::kFirstKind);
    ASSERT_EQ(OwnerMeetingWrite({.kind = 12, .goal = 3, .salary = 4500, .length = 2}), DbResult::Ok);
    // The second write replaces the first, so there is one meeting at a time. All its values
    // differ from the earlier ones, and a leftover would be noticed.
    ASSERT_EQ(OwnerMeetingWrite({.kind = 11, .goal = 1, .salary = 900, .length = 4}), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OMIN"_q), 1);
    // OMMT holds the distance from `kFirstKind` and not the kind itself. Kind 11 is stored as 2,
    // and reading adds the first kind back to give 11.
    EXPECT_EQ(DbValueOr(-1, "select OMMT from OMIN"_q), 2);
    ASSERT_EQ(OwnerMeetingRead(meeting), DbResult::Ok);
    EXPECT_EQ(meeting.kind, 11);
    EXPECT_EQ(meeting.salary, 900);
    EXPECT_EQ(meeting.length, 4);
}

}  // namespace
