// What the weekly goals and the screens ask of the coming game on the starter franchise: the next opponent by the
// schedule, the healthy players of a depth slot, and a player's fitness between matches.
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/roster/depth_chart.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Changes schedule and injury rows of the starter league and checks what NextOpponent,
// DepthHealthyPlayer and PlayerInjuryStatus answer. The team is a home side from the games with
// SEWT 25. SetUp empties INJY, so the injuries in play are those written by Injure.
class NextGame : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select GHTG into ? from SCHD where SEWT = 25"_q, &team), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
    }
    // Replaces the player's row instead of adding one, so successive calls do not pile up and the
    // latest length counts.
    static void Injure(PlayerId player, int32_t length)
    {
        ASSERT_EQ(DbExec("delete from INJY where PGID = ?"_q, player), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 1, INJT = 1, INJL = ?"_q, player, length),
                  DbResult::Ok);
    }
    TeamId team = kNoTeam;
};

TEST_F(NextGame, TheOpponentIsThatOfTheFirstGameStillToPlay)
{
    ASSERT_EQ(DbExec("update SCHD set GSTA = 3"_q), DbResult::Ok);
    EXPECT_EQ(NextOpponent(team), kNoTeam) << "every game played";
    struct Game {
        int32_t type, week;
        TeamId home, away;
    };
    std::vector<Game> games;
    Game game{};
    // Ordered by SEWT and then SEWN, so the index in the list is the order of play.
    DbScan own("select SEWT into ?, SEWN into ?, GHTG into ?, GATG into ? from SCHD where GHTG = ? or GATG = ? "
               "order by SEWT, SEWN"_q,
               &game.type, &game.week, &game.home, &game.away, team, team);
    while (own.Next())
        games.push_back(game);
    // With three games or more, the second and the last are different games, and the first stays
    // played.
    ASSERT_GE(games.size(), 3u);
    // Reopens two games, so the answer must be the earlier of them and not just some open game.
    for (size_t n : {size_t{1}, games.size() - 1})
        ASSERT_EQ(DbExec("update SCHD set GSTA = 1 where SEWT = ? and SEWN = ? and GHTG = ?"_q, games[n].type,
                         games[n].week, games[n].home),
                  DbResult::Ok);
    const Game& next = games[1];
    // The team may be on either side of the game; the opponent is the other one.
    EXPECT_EQ(NextOpponent(team), next.home == team ? next.away : next.home);
}

TEST_F(NextGame, AHealthySlotPlayerPassesOverTheLongInjured)
{
    std::vector<PlayerId> listed;
    PlayerId player = kNoPlayer;
    DbScan slot("select PGID into ? from DCHT where TGID = ? and PPOS = 0 order by ddep"_q, &player, team);
    while (slot.Next())
        listed.push_back(player);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(DepthHealthyPlayer(team, 0, 0), listed[0]);
    // One below the limit keeps him in the slot; the limit itself, set next, passes him over.
    Injure(listed[0], kBenchedInjuryLength - 1);
    EXPECT_EQ(DepthHealthyPlayer(team, 0, 0), listed[0]) << "a short injury does not pass him over";
    Injure(listed[0], kBenchedInjuryLength);
    EXPECT_EQ(DepthHealthyPlayer(team, 0, 0), listed[1]);
    // With three listed and one passed over, healthy players remain at 0 and 1, so asking for 2
    // finds nobody.
    EXPECT_EQ(DepthHealthyPlayer(team, 0, static_cast<int32_t>(listed.size()) - 1), std::nullopt)
        << "the slot runs out";
}

TEST_F(NextGame, FitnessReadsHealthyOutOrHurtWorseWithTheLongerInjury)
{
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), DbResult::Ok);
    EXPECT_EQ(PlayerInjuryStatus(player), PlayStatus::Healthy);
    // No player at all also reads as healthy.
    EXPECT_EQ(PlayerInjuryStatus(kNoPlayer), PlayStatus::Healthy);
    Injure(player, 30);
    EXPECT_EQ(PlayerInjuryStatus(player), PlayStatus::Out) << "out for weeks";
    Injure(player, 10);
    EXPECT_EQ(PlayerInjuryStatus(player), PlayStatus::Out) << "past the plays he can play through";
    PlayStatus before = PlayStatus::Probable;
    for (const int32_t length : {1, 5, 9}) {
        Injure(player, length);
        const PlayStatus status = PlayerInjuryStatus(player);
        EXPECT_GE(status, PlayStatus::Probable) << length;
        // PlayStatus values are ordered by severity, so lengths 1, 5 and 9 may repeat a status but
        // not improve on it.
        EXPECT_GE(status, before) << length;
        before = status;
    }
}

}  // namespace
}  // namespace franchise
