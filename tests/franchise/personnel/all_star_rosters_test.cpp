// The all-star teams built from the selections: no more of a slot than it takes, a returner listed to return both
// kinds of kick, every copy a new player on the team of his conference, and the honour recorded once.
#include "franchise/data/position_ids.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/roster/all_star_rosters.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/season/steps/team_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

class AllStarRostersTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        LeagueStructureFree();
        StoryDefsFree();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(AllStarRostersTest, SelectionsBecomeCopiesOnTheTeamOfTheirConference)
{
    // The host conference of the year's game is team 1010's, whatever its row says before the season aligns it.
    const ConferencePair pair = ConferenceOrderOf(DbValueOr(-1, "select SEYR from SEAI"_q));
    const int32_t conference = pair.first;
    ASSERT_GE(conference, 0);
    ASSERT_NE(pair.second, conference);
    ASSERT_EQ(DbExec("update TEAM set CGID = ? where TGID = 1010"_q, pair.second), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PPBS"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from AYPL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    // The league writes news, in the week of the all-star game, from the starter's stories.
    constexpr int32_t kAllStarWeek = 150;
    ASSERT_EQ(DbExec("update MOPT set MOEN = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, kAllStarWeek), DbResult::Ok);
    ASSERT_EQ(StoryDefsLoad(), DbResult::Ok);
    // Seven receivers of the conference are selected, best last; the league takes six.
    std::vector<PlayerId> receivers;
    PlayerId player = kNoPlayer;
    DbScan scan("select PGID into ? from PLAY where PPOS = ? and TGID <= 1008"_q, &player, Position::WR);
    while (receivers.size() < 8 && scan.Next())
        receivers.push_back(player);
    ASSERT_EQ(receivers.size(), 8u);
    constexpr PlayerId kFirstCopy = 32588;
    for (int32_t i = 0; i < 7; ++i)
        ASSERT_EQ(DbExec("insert into PPBS set PGID = ?, POID = ?, CGID = ?, TGID = 1010, PBvc = ?, PPOS = 3"_q,
                         kFirstCopy + i, receivers[static_cast<size_t>(i)], conference, 10 + i),
                  DbResult::Ok);
    // The eighth returns kicks.
    ASSERT_EQ(DbExec("insert into PPBS set PGID = ?, POID = ?, CGID = ?, TGID = 1010, PBvc = 1, PPOS = 17"_q,
                     kFirstCopy + 7, receivers[7], conference),
              DbResult::Ok);
    const int32_t playersBefore = DbCount("select * from PLAY"_q);

    ASSERT_EQ(AllStarRostersBuild(), DbResult::Ok);

    EXPECT_EQ(DbCount("select * from PLAY"_q), playersBefore + 7);
    // The weakest receiver, selected first by nobody, is left out.
    EXPECT_FALSE(DbExists("select * from PLAY where PGID = ?"_q, kFirstCopy));
    for (int32_t i = 1; i < 8; ++i)
        EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, kFirstCopy + i), 1010) << i;
    EXPECT_EQ(DbCount("select * from DCHT where TGID = 1010 and PPOS = ?"_q, Position::WR), 6);
    EXPECT_TRUE(DbExists("select * from DCHT where PGID = ? and PPOS = ?"_q, kFirstCopy + 7, Position::KR));
    EXPECT_TRUE(DbExists("select * from DCHT where PGID = ? and PPOS = ?"_q, kFirstCopy + 7, Position::PR));
    // The selected players keep their own rows and teams.
    for (const PlayerId receiver : receivers)
        EXPECT_LE(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, receiver), 1008);
    EXPECT_EQ(DbCount("select * from AYPL where PAat = 14"_q), 7);
    // Each selection's story tells of the player's own club, never of the squad, which has no city or name.
    TeamId storyTeam = kNoTeam;
    PlayerId storyPlayer = kNoPlayer;
    int32_t stories = 0;
    DbScan filed("select TGID into ?, stR1 into ? from stNL"_q, &storyTeam, &storyPlayer);
    while (filed.Next()) {
        ++stories;
        EXPECT_EQ(storyTeam, DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, storyPlayer));
    }
    EXPECT_EQ(filed.Result(), DbResult::Ok);
    EXPECT_GT(stories, 0);

    // Prepared again for the game day, the squads stay as they are.
    const int32_t depthRows = DbCount("select * from DCHT where TGID = 1010"_q);
    ASSERT_EQ(AllStarRostersBuild(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLAY"_q), playersBefore + 7);
    EXPECT_EQ(DbCount("select * from DCHT where TGID = 1010"_q), depthRows);
}

}  // namespace
}  // namespace franchise
