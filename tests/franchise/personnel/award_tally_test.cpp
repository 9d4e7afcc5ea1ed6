// The award tally of the league's stars, and a player's dense rank in a season's statistic.
#include "franchise/personnel/players/award_tally.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Checks two separate lookups: the award counts that AwardTallyBuild gathers from AYPL for
// AwardTallyCount, and the rank that SeasonStatDenseRank finds among one season's rows. The tally
// is freed after each test, even the one that never builds it, so freeing must also work with
// nothing built.
class AwardTallyTest : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        AwardTallyFree();
        test::FranchiseTest::TearDown();
    }
};

// The CGID of an award given across the whole league. Awards with 0 or 1 there belong to a
// conference and are left out of the tally, except all-star selections.
constexpr int32_t kLeagueWide = 3;

TEST_F(AwardTallyTest, CountsLeagueAwardsAndSelectionsByPlayer)
{
    ASSERT_EQ(DbDelete(DbTableList("AYPL"_cc), {}), DbResult::Ok);
    ASSERT_EQ(AwardTallyBuild(), DbResult::Ok);
    EXPECT_EQ(AwardTallyCount(5, 0), 0);

    struct Row {
        PlayerId player;
        int32_t category;
        int32_t conference;
    };
    // Players come unsorted and with repeats. Player 5 has category 0 twice and counts 2; player 9
    // has category 7 twice, but one is a conference's, so he counts 1.
    const Row rows[] = {{5, 0, kLeagueWide},
                        {5, 0, kLeagueWide},
                        {5, kAllStarSelection, 1},
                        {5, 3, 0},
                        {9, 7, kLeagueWide},
                        {2, 1, kLeagueWide},
                        {9, 7, 1}};
    for (const Row& row : rows) {
        ASSERT_EQ(
            DbInsertRow(
                "AYPL"_cc,
                {{"SEYR"_cc, 4}, {"PGID"_cc, row.player}, {"PAat"_cc, row.category}, {"CGID"_cc, row.conference}}),
            DbResult::Ok);
    }
    // Many other players: the search still finds every one.
    for (PlayerId player = 100; player < 160; ++player)
        ASSERT_EQ(
            DbInsertRow("AYPL"_cc, {{"SEYR"_cc, 4}, {"PGID"_cc, player}, {"PAat"_cc, 2}, {"CGID"_cc, kLeagueWide}}),
            DbResult::Ok);
    ASSERT_EQ(AwardTallyBuild(), DbResult::Ok);
    EXPECT_EQ(AwardTallyCount(5, 0), 2);
    EXPECT_EQ(AwardTallyCount(5, kAllStarSelection), 1);
    EXPECT_EQ(AwardTallyCount(5, 3), 0);  // a conference's award
    EXPECT_EQ(AwardTallyCount(9, 7), 1);
    EXPECT_EQ(AwardTallyCount(2, 1), 1);
    EXPECT_EQ(AwardTallyCount(159, 2), 1);
    EXPECT_EQ(AwardTallyCount(3, 0), 0);
    EXPECT_EQ(AwardTallyCount(5, 15), 0);
    EXPECT_EQ(AwardTallyCount(5, -1), 0);
}

TEST_F(AwardTallyTest, DenseRanksShareTheirPlace)
{
    constexpr int32_t kSeason = 9;
    // Equal figures share a rank and the next lower figure takes the next number: 20 and 20 are
    // first, 15 is second rather than third, and 4 is third.
    const std::pair<PlayerId, int32_t> rows[] = {{10, 20}, {11, 20}, {12, 15}, {13, 4}};
    for (const auto& [player, sacks] : rows)
        ASSERT_EQ(DbInsertRow("PSDE"_cc, {{"PGID"_cc, player}, {"SEYR"_cc, kSeason}, {"slsk"_cc, sacks}}),
                  DbResult::Ok);
    // The highest figure of all, but a season later: if the season were ignored, it would push
    // everyone else down a place.
    ASSERT_EQ(DbInsertRow("PSDE"_cc, {{"PGID"_cc, 14}, {"SEYR"_cc, kSeason + 1}, {"slsk"_cc, 30}}), DbResult::Ok);
    EXPECT_EQ(SeasonStatDenseRank(10, kSeason, "PSDE"_cc, "slsk"_cc), 1);
    EXPECT_EQ(SeasonStatDenseRank(11, kSeason, "PSDE"_cc, "slsk"_cc), 1);
    EXPECT_EQ(SeasonStatDenseRank(12, kSeason, "PSDE"_cc, "slsk"_cc), 2);
    EXPECT_EQ(SeasonStatDenseRank(13, kSeason, "PSDE"_cc, "slsk"_cc), 3);
    EXPECT_EQ(SeasonStatDenseRank(14, kSeason, "PSDE"_cc, "slsk"_cc), 3);  // no row in that season
}

}  // namespace
}  // namespace franchise
