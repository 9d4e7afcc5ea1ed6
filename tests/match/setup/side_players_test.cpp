// A side's players come from the match's copies of the players: the cursor holds the rows of the side's own team
// whose ids are among the eleven asked for, and each row goes to the slot of the player it belongs to.
#include "match/setup/match_teams.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace match {
namespace {

using namespace franchise;

/// What the load handed over: the player id of each (side, slot).
std::map<std::pair<int32_t, int32_t>, int32_t> stored;
void Store(int32_t side, int32_t slot, int32_t playerId)
{
    stored[{side, slot}] = playerId;
}

class SidePlayers : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        stored.clear();
        std::vector<int32_t> teams;
        int32_t team = 0;
        DbScan scan("select TGID into ? from TEAM"_q, &team);
        while (scan.Next() && teams.size() < 2)
            teams.push_back(team);
        ASSERT_EQ(teams.size(), 2u);
        home_ = teams[0];
        away_ = teams[1];
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set GHTG = ?, GATG = ?"_q, home_, away_), DbResult::Ok);
        ASSERT_EQ(TeamDbLoad(), DbResult::Ok);
        // The match's copies of the two teams' players.
        for (const int32_t t : teams)
            ASSERT_EQ(DbExec("insert into PLGA * select * from PLAY where TGID = ?"_q, t), DbResult::Ok);
    }
    void TearDown() override
    {
        TeamDbClear();
        FranchiseTest::TearDown();
    }
    std::vector<int32_t> PlayersOf(int32_t team)
    {
        std::vector<int32_t> players;
        int32_t player = 0;
        DbScan scan("select PGID into ? from PLGA where TGID = ?"_q, &player, team);
        while (scan.Next())
            players.push_back(player);
        return players;
    }

    int32_t home_ = 0;
    int32_t away_ = 0;
};

TEST_F(SidePlayers, OnlyTheSidesOwnListedPlayersReachTheirSlots)
{
    const std::vector<int32_t> home = PlayersOf(home_);
    const std::vector<int32_t> away = PlayersOf(away_);
    ASSERT_GE(home.size(), 3u) << "the match's copies of the home team's players";
    ASSERT_GE(away.size(), 1u);
    SidePlayerIds ids;
    ids.fill(kNoPlayer);
    ids[0] = home[0];
    ids[4] = away[0];  // listed, but a player of the other side
    ids[7] = home[2];
    ids[10] = home[1];
    std::unique_ptr<SidePlayerRows> rows = SidePlayerRowsOpen(ids, 0);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(SidePlayersLoad(rows.get(), 0, ids, Store), DbResult::Ok);
    SidePlayerRowsClose(rows);
    EXPECT_EQ(rows, nullptr);
    SidePlayerRowsClose(rows);  // closing what is closed does nothing

    const std::map<std::pair<int32_t, int32_t>, int32_t> expected{
        {{0, 0}, home[0]}, {{0, 7}, home[2]}, {{0, 10}, home[1]}};
    EXPECT_EQ(stored, expected);

    // The away side's cursor finds its own player in the same list.
    stored.clear();
    rows = SidePlayerRowsOpen(ids, 1);
    EXPECT_EQ(SidePlayersLoad(rows.get(), 1, ids, Store), DbResult::Ok);
    EXPECT_EQ(stored, (std::map<std::pair<int32_t, int32_t>, int32_t>{{{1, 4}, away[0]}}));
}

TEST_F(SidePlayers, NoSideNoCursorAndNoStoreAreRefused)
{
    SidePlayerIds ids;
    ids.fill(kNoPlayer);
    EXPECT_EQ(SidePlayerRowsOpen(ids, 2), nullptr);
    EXPECT_EQ(SidePlayersLoad(nullptr, 0, ids, Store), DbResult::BadArgument);
    std::unique_ptr<SidePlayerRows> rows = SidePlayerRowsOpen(ids, 0);
    EXPECT_EQ(SidePlayersLoad(rows.get(), 0, ids, nullptr), DbResult::BadArgument);
    EXPECT_TRUE(stored.empty());
}

}  // namespace
}  // namespace match
