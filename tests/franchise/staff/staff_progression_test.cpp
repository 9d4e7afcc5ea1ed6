// The skivors' yearly progression: a skivor whose team does better in his area than his rating there ranks among his
// peers gains points, one whose team does worse loses them, and one without a team only ages.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/skivors/staff_history.h"
#include "franchise/staff/skivors/staff_model.h"
#include "franchise/staff/skivors/staff_progression.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

class StaffProgressionTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
        ASSERT_EQ(AllowNoRow(DbExec("delete from OCIS where SEYR = ?"_q, season)), DbResult::Ok);
        ASSERT_EQ(StaffHistorySnapshot(season), DbResult::Ok);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    SkivorId Holder(TeamId team, StaffPost post) const
    {
        SkivorId holder = kNoSkivor;
        EXPECT_EQ(StaffPostHolder(team, post, holder), DbResult::Ok);
        return holder;
    }

    int32_t season = 0;
};

TEST_F(StaffProgressionTest, EachStatisticMovesItsOwnRating)
{
    constexpr std::array<std::pair<int32_t, int32_t>, 14> kSlots{{
        {6, kNoProgressSlot},
        {7, 18},
        {8, 15},
        {9, 9},
        {10, 5},
        {11, 6},
        {12, 7},
        {13, 10},
        {14, 11},
        {15, 12},
        {16, 20},
        {17, 16},
        {18, 19},
        {19, kNoProgressSlot},
    }};
    for (const auto& [statistic, slot] : kSlots)
        EXPECT_EQ(ProgressStatSlot(statistic), slot) << statistic;
}

TEST_F(StaffProgressionTest, ChangesAreScaledTruncatedAndKeptWithinTheRange)
{
    ASSERT_EQ(DbLoadTable("OCPR"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCPR set CRQB = 3 where COPS = ?"_q, StaffPost::Quarterbacks), DbResult::Ok);
    constexpr int32_t kQuarterbackSlot = 5;
    struct Case {
        int32_t rating;
        int32_t difference;
        float factor;
        int32_t result;
    };
    constexpr Case kCases[] = {
        {50, 12, 1.2F, 53},                      // 3 x 1.2 truncated
        {97, 12, 1.2F, 99},                      // capped
        {50, -12, 0.6F, 49}, {0, -12, 0.6F, 0},  // never below nothing
        {50, 0, 0.5F, 51},                       // no difference still counts as a gain
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rating * 100 + c.difference);
        SkivorSlots slots{};
        slots[kQuarterbackSlot] = c.rating;
        ASSERT_EQ(SkivorAttributeChange(10, slots, StaffPost::Quarterbacks, c.difference, c.factor, c.factor),
                  DbResult::Ok);
        EXPECT_EQ(slots[kQuarterbackSlot], c.result);
    }
}

TEST_F(StaffProgressionTest, ASkivorGainsWhereHisTeamOutdoesHimAndLosesWhereItFallsShort)
{
    const TeamId strong = LeagueTeams()[0];
    const TeamId weak = LeagueTeams()[1];
    // The strong team's quarterbacks are the league's best and pass the most; the weak team's the worst.
    ASSERT_EQ(DbExec("update PLAY set PLPL = 50 where PPOS = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PLPL = 99 where PPOS = 0 and TGID = ?"_q, strong), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PLPL = 1 where PPOS = 0 and TGID = ?"_q, weak), DbResult::Ok);
    ASSERT_EQ(AllowNoRow(DbExec("delete from TSSE"_q)), DbResult::Ok);
    for (const TeamId team : LeagueTeams())
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = ?"_q, team,
                         team == strong ? 5000
                         : team == weak ? 1000
                                        : 3000),
                  DbResult::Ok);
    // Their quarterbacks' skivors rank the other way round among their peers.
    ASSERT_EQ(DbExec("update SKVR set CRQB = 60 where COPS = ?"_q, StaffPost::Quarterbacks), DbResult::Ok);
    const SkivorId lifted = Holder(strong, StaffPost::Quarterbacks);
    const SkivorId dragged = Holder(weak, StaffPost::Quarterbacks);
    ASSERT_EQ(DbExec("update SKVR set CRQB = 20 where CCID = ?"_q, lifted), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CRQB = 95 where CCID = ?"_q, dragged), DbResult::Ok);
    // And one without a team this season only grows older.
    SkivorId idle = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ?"_q, &idle, kFreeAgentTeam), DbResult::Ok);
    ASSERT_EQ(AllowNoRow(DbExec("delete from OCIS where CCID = ? and SEYR = ?"_q, idle, season)), DbResult::Ok);
    const auto field = [](FourCc code, SkivorId skivor) {
        return DbValueOr(-1, "select ? from SKVR where CCID = ?"_q, code, skivor);
    };
    const int32_t idleAge = field("CAGE"_cc, idle);
    const int32_t idleMotivation = field("CMOT"_cc, idle);
    const int32_t liftedAge = field("CAGE"_cc, lifted);
    // The points for strategy and play evaluation move slots of the pass that no rating is read into or written from.
    ASSERT_EQ(DbLoadTable("OCPR"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCPR set CHSG = 50, CHPE = 50"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CHSG = 40, CHPE = 60 where CCID = ?"_q, lifted), DbResult::Ok);

    ASSERT_EQ(StaffProgressionRun(), DbResult::Ok);
    EXPECT_EQ(field("CHSG"_cc, lifted), 40);
    EXPECT_EQ(field("CHPE"_cc, lifted), 60);
    EXPECT_GT(field("CRQB"_cc, lifted), 20);
    EXPECT_LT(field("CRQB"_cc, dragged), 95);
    EXPECT_EQ(field("CAGE"_cc, lifted), liftedAge + 1);
    EXPECT_EQ(field("CAGE"_cc, idle), idleAge + 1);
    EXPECT_EQ(field("CMOT"_cc, idle), idleMotivation);
    // Every rating stays within 0..99.
    EXPECT_EQ(DbCount("select * from SKVR where CRQB > 99 or CROL > 99 or CMOT > 99 or CETH > 99"_q), 0);
}

}  // namespace
