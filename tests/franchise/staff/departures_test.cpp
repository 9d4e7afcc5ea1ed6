// The skivors who leave the league each year: who goes for which reason, and how a departure is scheduled or carried
// out.
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/season_steps.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/skivors/departures.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Tests count seasons backwards from this number, at most five back, so the earliest season used
// is 15 and none falls below zero.
constexpr int32_t kSeason = 20;
constexpr int32_t kRetirementAge = 70;
// The time lies 17 slots into a day and not on its first slot. A departure counted from the
// present moment instead of from the start of the day would therefore land on a different slot and
// be noticed.
constexpr Slot kNow = 5 * kSlotsPerWeek + 2 * kSlotsPerDay + 17;

Slot FixedNow()
{
    return kNow;
}

class DeparturesTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbLoadTable("OCIN"_cc), DbResult::Ok);
        // The order counts: OCIN is loaded before it can be updated, and the age is written before
        // StaffConstantsLoad runs, so the constants are loaded with the age that the tests
        // calculate with.
        ASSERT_EQ(DbExec("update OCIN set CRAG = ?"_q, kRetirementAge), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, kSeason), DbResult::Ok);
        // Nobody is old, and no team has a history, unless a test says so.
        ASSERT_EQ(DbExec("update SKVR set CAGE = 40, CCTC = 0, CCYL = 2"_q), DbResult::Ok);
        // Emptying the history tables leaves no old season to count towards a run or a title.
        // Emptying the tables of reasons and schedules lets a test compare their whole content
        // with what it expects.
        for (const auto query :
             {"delete from OCIS"_q, "delete from OTRS"_q, "delete from OCRI"_q, "delete from CRTS"_q})
            ASSERT_EQ(DbExec(query), DbResult::Ok);
        team = LeagueTeams().back();
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, team), DbResult::Ok);
        CalSetClockSource(FixedNow);
        // Retirement at the age and the day of a scheduled departure depend on chance. A fixed
        // seed at the start of each test makes the outcome the same in every run and independent
        // of the other tests.
        FranRandomReseed(11);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        CalSetClockSource(nullptr);
        // The observer may be a lambda that refers to local variables of a test that has ended, so
        // it must not stay registered.
        DepartureObserverSet({});
        // The scheduled checks work with another timing than the rest. Going back to Immediate
        // means that a later test finds departures carried out at once.
        DepartureTimingSet(DepartureTiming::Immediate);
        StaffConstantsClear();
        FranchiseTest::TearDown();
    }

    /// He was the team's head skivor in that season, which ended so.
    void HeadSeason(int32_t season, int32_t wins, int32_t losses, SeasonResult result)
    {
        // A season needs both rows. OCIS says that he led the team in that season, OTRS says how
        // the team did; taking away the first alone leaves the team's losing record but no longer
        // counts it for him.
        ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, head, team, season),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OTRS set TGID = ?, SEYR = ?, TSRW = ?, TSRO = ?, TSRL = ?"_q, team, season, wins,
                         losses, result),
                  DbResult::Ok);
    }

    // Returns the reason of each row in OCRI, whoever it belongs to and whatever the season.
    // Comparing the whole list therefore also catches a departure of somebody else or a second
    // entry for the same man. An empty table gives an empty list and is no error.
    static std::vector<int32_t> Reasons()
    {
        std::vector<int32_t> reasons;
        int32_t reason = 0;
        DbScan rows("select CRRE into ? from OCRI"_q, &reason);
        while (rows.Next())
            reasons.push_back(reason);
        EXPECT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
        return reasons;
    }

    /// Every head skivor in the pool, so that the league can spare one.
    static void CrowdThePost(StaffPost post)
    {
        // The aim is one holder of the post more than there are teams, counting the free agents.
        // With 32 teams and 30 holders this gives 33 - 30 = 3.
        const int64_t extra =
            LeagueTeamCount() + 1 - DbCount("select * from SKVR where COPS = ? and TGID <= ?"_q, post, kFreeAgentTeam);
        int64_t moved = 0;
        SkivorId spare = kNoSkivor;
        // Skivors who belong to a user are left out by CFUC = 0, so crowding a post never changes
        // the post of one of them.
        DbScan pool("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &spare, kFreeAgentTeam);
        std::vector<SkivorId> spares;
        while (pool.Next())
            spares.push_back(spare);
        // The ids are collected first and the scan is closed before the updates begin, so the
        // table is not changed while it is being read.
        pool.Close();
        for (const SkivorId s : spares) {
            // The counter also goes up on the pass that breaks off. With extra at 3 and five
            // spares, three are changed and the fourth pass leaves with moved at 4, which is why
            // the check after the loop asks for at least extra and not for exactly that many.
            if (moved++ >= extra)
                break;
            ASSERT_EQ(DbExec("update SKVR set COPS = ? where CCID = ?"_q, post, s), DbResult::Ok);
        }
        ASSERT_GE(moved, extra);
    }

    TeamId team = kNoTeam;
    SkivorId head = kNoSkivor;
};

TEST_F(DeparturesTest, AHeadSkivorLeavesAfterFiveLosingSeasonsInARowButAGapEndsTheRun)
{
    // Seasons 20 down to 16, each 4-12, make the run exactly as long as the rule asks.
    for (int32_t back = 0; back < 5; ++back)
        HeadSeason(kSeason - back, 4, 12, SeasonResult::Missed);
    ASSERT_EQ(DeparturesByLosingRuns(), DbResult::Ok);
    EXPECT_EQ(Reasons(), std::vector<int32_t>{static_cast<int32_t>(DepartureReason::LosingSeasons)});

    // The same five seasons, but one of them was spent elsewhere.
    ASSERT_EQ(DbExec("delete from OCRI"_q), DbResult::Ok);
    // Removing season 18 and adding season 15 leaves him five losing seasons: 20, 19, 17, 16 and
    // 15. The run back from the present is only two long, so a count that ignored the gap would
    // wrongly report him.
    ASSERT_EQ(DbExec("delete from OCIS where SEYR = ?"_q, kSeason - 2), DbResult::Ok);
    HeadSeason(kSeason - 5, 3, 13, SeasonResult::Missed);
    ASSERT_EQ(DeparturesByLosingRuns(), DbResult::Ok);
    EXPECT_TRUE(Reasons().empty());
}

TEST_F(DeparturesTest, AWinningSeasonEndsTheLosingRun)
{
    // Season 17 is the 9-7 one, the others are 5-11. He has five losing seasons in all, but only
    // 20, 19 and 18 follow each other up to the present.
    for (int32_t back = 0; back < 6; ++back)
        HeadSeason(kSeason - back, back == 3 ? 9 : 5, back == 3 ? 7 : 11, SeasonResult::Missed);
    ASSERT_EQ(DeparturesByLosingRuns(), DbResult::Ok);
    EXPECT_TRUE(Reasons().empty());
}

TEST_F(DeparturesTest, TenureAndRecentFinalsDecideByTheirThresholds)
{
    struct Case {
        int32_t tenure;
        int32_t yearsLeft;
        int32_t titles;
        int32_t lostFinals;
        std::vector<int32_t> reasons;
    };
    // The rows stand in pairs around the limits. Six seasons are enough only with the contract
    // out, five are enough with a title even under contract, and four are not. Three titles or
    // four lost finals are each enough alone; the last row is one short of both.
    const Case cases[] = {
        {6, 0, 0, 0, {static_cast<int32_t>(DepartureReason::LongTenure)}},  // his sixth season, contract out
        {6, 1, 0, 0, {}},                                                   // still under contract
        {5, 1, 1, 0, {static_cast<int32_t>(DepartureReason::LongTenure)}},  // a title late in a long run
        {4, 1, 1, 0, {}},
        {0, 1, 3, 2, {static_cast<int32_t>(DepartureReason::Titles)}},
        {0, 1, 2, 4, {static_cast<int32_t>(DepartureReason::LostFinals)}},
        {0, 1, 2, 3, {}},
    };
    for (const Case& c : cases) {
        // The four inputs are packed into one number that names the failing case: tenure 6 with
        // one year left shows as 6100, and three titles with two lost finals and one year left as
        // 132.
        SCOPED_TRACE(c.tenure * 1000 + c.yearsLeft * 100 + c.titles * 10 + c.lostFinals);
        for (const auto query : {"delete from OCIS"_q, "delete from OTRS"_q, "delete from OCRI"_q})
            ASSERT_EQ(DbExec(query), DbResult::Ok);
        // Back on his team, in case the league could spare him in the case before.
        ASSERT_EQ(
            DbExec("update SKVR set TGID = ?, CCTC = ?, CCYL = ? where CCID = ?"_q, team, c.tenure, c.yearsLeft, head),
            DbResult::Ok);
        // Both loops share this counter, so no season is written twice. Three titles and two lost
        // finals take seasons 20, 19 and 18 and then 17 and 16.
        int32_t back = 0;
        for (int32_t i = 0; i < c.titles; ++i)
            HeadSeason(kSeason - back++, 13, 3, SeasonResult::Champion);
        for (int32_t i = 0; i < c.lostFinals; ++i)
            HeadSeason(kSeason - back++, 12, 4, SeasonResult::LostFinal);
        // Both checks run for each case, so the expected list also states that the other check
        // adds nothing.
        ASSERT_EQ(DeparturesByTenure(kSeason), DbResult::Ok);
        ASSERT_EQ(DeparturesByRecentRecord(kSeason), DbResult::Ok);
        EXPECT_EQ(Reasons(), c.reasons);
    }
}

TEST_F(DeparturesTest, ASkivorFiveYearsPastTheAgeRetiresForCertainWhenThePostCanSpareHim)
{
    CrowdThePost(StaffPost::Head);
    ASSERT_EQ(DbExec("update SKVR set CAGE = ?, CCYL = 2 where CCID = ?"_q, kRetirementAge + 5, head), DbResult::Ok);
    // Everybody else is set one year below the age, which rules them out and leaves exactly one
    // reason to be found.
    ASSERT_EQ(
        DbExec("update SKVR set CAGE = ? where CCID != ? and TGID <= ?"_q, kRetirementAge - 1, head, kFreeAgentTeam),
        DbResult::Ok);
    ASSERT_EQ(FranUpdateAllTeamsStaffPayroll(), DbResult::Ok);
    ASSERT_EQ(DeparturesByAge(), DbResult::Ok);
    EXPECT_EQ(Reasons(), std::vector<int32_t>{static_cast<int32_t>(DepartureReason::Age)});
    EXPECT_EQ(FranSkivorTeam(head), kRetiredTeam);
}

TEST_F(DeparturesTest, OldSkivorsAtTheAgeRetireAboutHalfTheTime)
{
    ASSERT_EQ(DbExec("update SKVR set CAGE = ? where TGID <= ?"_q, kRetirementAge, kFreeAgentTeam), DbResult::Ok);
    const int64_t old = DbCount("select * from SKVR where TGID <= ?"_q, kFreeAgentTeam);
    // The bounds below only mean something for a large number. With 200 fair draws the spread is
    // about 7 around 100, while the limits of 80 and 120 lie 20 away.
    ASSERT_GT(old, 200);
    ASSERT_EQ(DeparturesByAge(), DbResult::Ok);
    const auto leaving = static_cast<int64_t>(Reasons().size());
    EXPECT_GT(leaving, old * 2 / 5);
    EXPECT_LT(leaving, old * 3 / 5);
}

TEST_F(DeparturesTest, AScheduledDepartureWaitsOneOrTwoDaysAndIsToldOnce)
{
    for (int32_t back = 0; back < 5; ++back)
        HeadSeason(kSeason - back, 2, 14, SeasonResult::Missed);
    // He now qualifies twice over, by five losing seasons and by a sixth year with the contract
    // out. Scheduling must still announce him a single time.
    ASSERT_EQ(DbExec("update SKVR set CCTC = 6, CCYL = 0 where CCID = ?"_q, head), DbResult::Ok);
    struct Told {
        TeamId team;
        SkivorId skivor;
        Slot slot;
    };
    std::vector<Told> told;
    DepartureObserverSet([&](TeamId t, SkivorId s, Slot slot) {
        told.push_back({t, s, slot});
        return DbResult::Ok;
    });

    ASSERT_EQ(DepartureChecksScheduled(kSeason), DbResult::Ok);
    ASSERT_EQ(told.size(), 1U);  // the losing run and the long tenure: one departure
    EXPECT_EQ(told[0].team, team);
    EXPECT_EQ(told[0].skivor, head);
    // The day start drops the 17 slots of the fixed time, so the two permitted slots are the
    // starts of the next day and of the day after it.
    const Slot today = CalDayStart(kNow);
    EXPECT_TRUE(told[0].slot == today + kSlotsPerDay || told[0].slot == today + 2 * kSlotsPerDay);
    EXPECT_EQ(DbValueOr(0, "select RTDS from CRTS where CCID = ?"_q, head), told[0].slot);
    // Scheduling only notes the slot; he stays with his team until the departure is carried out.
    EXPECT_EQ(FranSkivorTeam(head), team);
}

TEST_F(DeparturesTest, EachSeasonsPlanListsThatSeasonsDeparturesAlone)
{
    for (int32_t back = 0; back < 5; ++back)
        HeadSeason(kSeason - back, 2, 14, SeasonResult::Missed);
    ASSERT_EQ(StaffDeparturesPlan(), DbResult::Ok);
    ASSERT_EQ(Reasons(), std::vector<int32_t>{static_cast<int32_t>(DepartureReason::LosingSeasons)});

    // He stayed on, and leaves for the same reason a season later: listed once, for that season.
    ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, kSeason + 1), DbResult::Ok);
    // The losing run now covers seasons 16 to 21, so he qualifies again. If the entry of the first
    // plan were kept, the list would hold the same reason twice.
    HeadSeason(kSeason + 1, 3, 13, SeasonResult::Missed);
    ASSERT_EQ(StaffDeparturesPlan(), DbResult::Ok);
    EXPECT_EQ(Reasons(), std::vector<int32_t>{static_cast<int32_t>(DepartureReason::LosingSeasons)});
}

TEST_F(DeparturesTest, TheUsersSkivorIsNeverSpared)
{
    // With the post crowded the league could spare him, so the mark in CFUC is the one thing that
    // decides the first answer.
    CrowdThePost(StaffPost::Head);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, head), DbResult::Ok);
    bool retired = true;
    ASSERT_EQ(SkivorSurplusRetire(head, retired), DbResult::Ok);
    EXPECT_FALSE(retired);
    // Nothing but the mark changes between the two calls. The opposite answer therefore shows that
    // the mark held him and not a lack of spare skivors.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0 where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(SkivorSurplusRetire(head, retired), DbResult::Ok);
    EXPECT_TRUE(retired);
    EXPECT_EQ(FranSkivorTeam(head), kRetiredTeam);
}

}  // namespace
