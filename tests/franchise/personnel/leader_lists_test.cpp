// The season's leaders in a statistic: ties share the better rank, and a short table fills a short list.
#include "franchise/personnel/players/leader_lists.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace franchise {
namespace {

// Fills the season statistics with known rows, builds the leader lists from them and asks for
// ranks by player and list. A rank exists only after LeaderListsBuild and only for a player who
// made the list; otherwise the answer is empty. TearDown frees the lists because they outlive a
// test, and the next one may expect them not to be ready.
class LeaderListsTest : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        LeaderListsFree();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(LeaderListsTest, PlayersLevelAtTheTopShareTheFirstRank)
{
    ASSERT_EQ(DbExec("delete from PSOF"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PSDE"_q), DbResult::Ok);
    const std::array<std::array<int32_t, 3>, 6> rows{{
        // player, rushing yards, interceptions thrown
        {101, 1200, 9},
        {102, 1200, 3},
        {103, 1200, 12},
        {104, 900, 3},
        {105, 400, 0},
        {106, 0, 20},
    }};
    for (const auto& [player, yards, interceptions] : rows)
        ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 1, suya = ?, sain = ?"_q, player, yards, interceptions),
                  DbResult::Ok);
    EXPECT_FALSE(LeaderListsReady());
    EXPECT_FALSE(LeaderRank(101, LeaderList::RushingYards));
    ASSERT_EQ(LeaderListsBuild(), DbResult::Ok);
    ASSERT_TRUE(LeaderListsReady());
    // Three players level at 1200 all take rank 1, and the next one is fourth, not second. A total
    // of 0 is still ranked.
    const std::array<std::array<int32_t, 2>, 6> yards{{{101, 1}, {102, 1}, {103, 1}, {104, 4}, {105, 5}, {106, 6}}};
    for (const auto& [player, rank] : yards)
        EXPECT_EQ(LeaderRank(player, LeaderList::RushingYards), rank) << player;
    // Fewest first.
    EXPECT_EQ(LeaderRank(105, LeaderList::FewestInterceptionsThrown), 1);
    EXPECT_EQ(LeaderRank(102, LeaderList::FewestInterceptionsThrown), 2);
    EXPECT_EQ(LeaderRank(104, LeaderList::FewestInterceptionsThrown), 2);
    EXPECT_EQ(LeaderRank(106, LeaderList::FewestInterceptionsThrown), 6);
    EXPECT_FALSE(LeaderRank(999, LeaderList::RushingYards));
    // PSDE was emptied, so the sacks list has nobody to rank.
    EXPECT_FALSE(LeaderRank(101, LeaderList::Sacks));
}

TEST_F(LeaderListsTest, OnlyThirtyAreListed)
{
    ASSERT_EQ(DbExec("delete from PSOF"_q), DbResult::Ok);
    // Player 500 + n has n touchdowns, so the rank is 541 minus the id: 540 is first, 511 is
    // thirtieth and 510 just misses the list.
    for (int32_t player = 1; player <= 40; ++player)
        ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 1, satd = ?"_q, 500 + player, player), DbResult::Ok);
    ASSERT_EQ(LeaderListsBuild(), DbResult::Ok);
    EXPECT_EQ(LeaderRank(540, LeaderList::PassingTouchdowns), 1);
    EXPECT_EQ(LeaderRank(511, LeaderList::PassingTouchdowns), 30);
    EXPECT_FALSE(LeaderRank(510, LeaderList::PassingTouchdowns));
}

// The lists lie in one block of 360 entries: 270 for each group, 30 for each of its categories.
TEST(LeaderEntryIndex, AddressesTheBlockByGroupCategoryAndPosition)
{
    struct Case {
        int32_t group;
        int32_t category;
        int32_t position;
        size_t index;
    };
    // Positions count from 1, and 0 is treated like 1. The index is group * 270 + category * 30 +
    // position - 1, so {1, 2, 5} gives 270 + 60 + 4 = 334. The last place of category 8 is 240 +
    // 29 = 269, right before the second group begins.
    constexpr std::array<Case, 4> kCases{{{0, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 5, 334}, {0, 8, 30, 269}}};
    for (const Case& c : kCases)
        EXPECT_EQ(LeaderEntryIndex(c.group, c.category, c.position), c.index) << c.group << " " << c.category;
}

}  // namespace
}  // namespace franchise
