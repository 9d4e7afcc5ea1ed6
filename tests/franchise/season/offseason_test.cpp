// The turn from a finished season to the off-season, on the starter franchise with its subsystems started: the
// season's record becomes last season's as the season ends, and the teams' dead money moves up a season and the
// payrolls count what is now this season's, and the skivors and the players' agents grow a year older as the players
// do.
#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/records/money/payroll.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <map>

namespace franchise {
namespace {

class Offseason : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbUsePush(kFranchiseDb, settings), DbResult::Ok);
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        FranSetOpenMode(FranOpenMode::Closed);
        EXPECT_EQ(DbUsePop(), DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    /// The system's settings, as an open franchise sees them.
    const std::array<DbTableId, 1> settings{DbTableId(kSettingsDb, "SOPT"_cc)};
};

TEST_F(Offseason, NextSeasonsDeadMoneyBecomesThisSeasonsAndCountsInThePayroll)
{
    constexpr int32_t kNextSeason = 4000;
    constexpr int32_t kSeasonAfter = 2500;
    const TeamId team = DbValueOr(kNoTeam, "select TGID from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    ASSERT_NE(team, kNoTeam);
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TCP0 = 0, TCP1 = ?, TCP2 = ? where TGID = ?"_q, kNextSeason, kSeasonAfter, team),
              DbResult::Ok);

    ASSERT_EQ(PhaseEnter(Phase::Offseason), DbResult::Ok);

    int32_t now = -1;
    int32_t next = -1;
    int32_t after = -1;
    int32_t payroll = -1;
    ASSERT_EQ(DbExec("select TCP0 into ?, TCP1 into ?, TCP2 into ?, TMSA into ? from TEAM where TGID = ?"_q, &now,
                     &next, &after, &payroll, team),
              DbResult::Ok);
    EXPECT_EQ(now, kNextSeason);
    EXPECT_EQ(next, kSeasonAfter);
    // The last season is clear, but for what releases of this off-season leave there.
    EXPECT_LT(after, kSeasonAfter);
    int32_t salaries = 0;
    ASSERT_EQ(TeamPayroll(team, ReservePay::LeftOut, CapCharge::LeftOut, salaries), DbResult::Ok);
    EXPECT_EQ(payroll - salaries, now) << "the payroll holds this season's dead money";
}

TEST_F(Offseason, TheSeasonsRecordIsLastSeasonsAsSoonAsTheSeasonEnds)
{
    const TeamId team = DbValueOr(kNoTeam, "select TGID from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    ASSERT_NE(team, kNoTeam);
    // With owner mode on, the owners' work comes between the season and the off-season, and reads last season.
    ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?, SEST = ?"_q, WeekType::SeasonOver, ScheduleStage::Season),
              DbResult::Ok);
    ASSERT_EQ(
        DbExec("update TEAM set TSWI = 11, TSLO = 5, TSTI = 1, TPSW = 0, TPSL = 0, TPST = 0 where TGID = ?"_q, team),
        DbResult::Ok);
    PhaseInstall(PhaseGetOps(Phase::Season));

    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select MCSA from MOIN"_q), static_cast<int32_t>(Phase::OwnerMode));
    EXPECT_EQ(DbValueOr(-1, "select TPSW from TEAM where TGID = ?"_q, team), 11);
    EXPECT_EQ(DbValueOr(-1, "select TPSL from TEAM where TGID = ?"_q, team), 5);
    EXPECT_EQ(DbValueOr(-1, "select TPST from TEAM where TGID = ?"_q, team), 1);
}

/// Every skivor's age by his id.
std::map<SkivorId, int32_t> SkivorAges()
{
    std::map<SkivorId, int32_t> ages;
    SkivorId skivor = kNoSkivor;
    int32_t age = 0;
    DbScan rows("select CCID into ?, CAGE into ? from SKVR"_q, &skivor, &age);
    while (rows.Next())
        ages[skivor] = age;
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return ages;
}

/// Every agent's age by his id.
std::map<AgentId, int32_t> AgentAges()
{
    std::map<AgentId, int32_t> ages;
    AgentId agent = 0;
    int32_t age = 0;
    DbScan rows("select AGID into ?, CAGE into ? from AGNT"_q, &agent, &age);
    while (rows.Next())
        ages[agent] = age;
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return ages;
}

template <typename Id>
void ExpectAYearOlder(const std::map<Id, int32_t>& before, const std::map<Id, int32_t>& after, const char* who)
{
    ASSERT_EQ(after.size(), before.size()) << who;
    for (const auto& [id, age] : before) {
        ASSERT_TRUE(after.contains(id)) << who << " " << id;
        EXPECT_EQ(after.at(id), age + 1) << who << " " << id;
    }
}

TEST_F(Offseason, EverySkivorAndEveryAgentGrowsAYearOlderAsTheOffSeasonBegins)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    const std::map<SkivorId, int32_t> skivorsBefore = SkivorAges();
    const std::map<AgentId, int32_t> agentsBefore = AgentAges();
    ASSERT_GT(DbCount("select * from SKVR where TGID <= ?"_q, kLastLeagueTeam), 0);
    ASSERT_GT(DbCount("select * from SKVR where TGID = ?"_q, kFreeAgentTeam), 0);
    ASSERT_FALSE(agentsBefore.empty()) << "the league has its agents";

    ASSERT_EQ(PhaseEnter(Phase::Offseason), DbResult::Ok);

    ExpectAYearOlder(skivorsBefore, SkivorAges(), "skivor");
    ExpectAYearOlder(agentsBefore, AgentAges(), "agent");
}

TEST_F(Offseason, WithOwnersTheSkivorsProgressWithTheirTeamsAndGrowAYearOlderOnceFromTheSeasonsEndOn)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?, SEST = ?"_q, WeekType::SeasonOver, ScheduleStage::Season),
              DbResult::Ok);
    // Progression that moves a quarterbacks' skivor all the way, up or down, where the season's development moves
    // him a few points at most.
    ASSERT_EQ(DbLoadTable("OCPR"_cc), DbResult::Ok);
    ASSERT_EQ(DbLoadTable("OCPT"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCPR set CRQB = 99"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCPT set CGPC = 1, CLPC = 1"_q), DbResult::Ok);
    const std::map<SkivorId, int32_t> before = SkivorAges();
    PhaseInstall(PhaseGetOps(Phase::Season));

    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(DbValueOr(-1, "select MCSA from MOIN"_q), static_cast<int32_t>(Phase::OwnerMode));
    int64_t quarterbacksSkivors = 0;
    SkivorId skivor = kNoSkivor;
    int32_t rating = 0;
    DbScan rows("select CCID into ?, CRQB into ? from SKVR where TGID <= ? and COPS = ?"_q, &skivor, &rating,
                kLastLeagueTeam, StaffPost::Quarterbacks);
    while (rows.Next()) {
        ++quarterbacksSkivors;
        EXPECT_TRUE(rating == 0 || rating == 99) << skivor << ": " << rating;
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    EXPECT_GT(quarterbacksSkivors, 0);

    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(DbValueOr(-1, "select MCSA from MOIN"_q), static_cast<int32_t>(Phase::ResignStart));
    ExpectAYearOlder(before, SkivorAges(), "skivor");
}

}  // namespace
}  // namespace franchise
