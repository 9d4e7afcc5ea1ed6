// The overall rating: the weighted average of the attributes, stretched so that the table's bottom rates 0 and its
// top 99.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/players/overall.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// With all attributes equal, the weighted average is that same value whatever the weights are, so
// the expected overalls can be worked out by hand from bottom and top alone.
Ratings AllRated(int32_t value)
{
    Ratings ratings;
    ratings.fill(value);
    return ratings;
}

TEST(RatingTierTest, FiveTiersOfTwentyFromTheBottom)
{
    // Each pair of neighbours sits on a tier's edge: 21 is still -2 and 22 already -1. The last
    // case rates like 30, so the 256 above it does not count.
    const std::pair<int32_t, int32_t> cases[] = {{0, -2}, {21, -2}, {22, -1}, {41, -1}, {42, 0},       {61, 0},
                                                 {62, 1}, {81, 1},  {82, 2},  {99, 2},  {256 + 30, -1}};
    for (const auto& [rating, tier] : cases)
        EXPECT_EQ(RatingTier(rating), tier) << rating;
    EXPECT_EQ(RatingAttributesUnknown()[Attribute::ZoneCoverage], kUnknownRating);
}

// Gives two positions known bounds: 40 to 90 for the quarterback and 20 to 70 for the cornerback
// under philosophy 5. Both spreads are 50, so one rating point is worth 99 / 50 of an overall
// point.
class OverallTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The weights stay in the franchise while the test changes them.
        held = std::make_unique<OnDemandTable>("PECI"_cc);
        ASSERT_EQ(held->Result(), DbResult::Ok);
        ASSERT_EQ(DbExec("update PECI set PRDL = 40.0, PRDH = 90.0 where CHPH = 0 and PPOS = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update PECI set PRDL = 20.0, PRDH = 70.0 where CHPH = 5 and PPOS = ?"_q, Position::CB),
                  DbResult::Ok);
        // Loaded only after the updates, as the ratings work from the loaded weights and not from
        // the table.
        ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        // Undone in reverse order: the weights first, then the hold on the table, and the
        // franchise last.
        OverallWeightsClear();
        held.reset();
        test::FranchiseTest::TearDown();
    }

    std::unique_ptr<OnDemandTable> held;
};

TEST_F(OverallTest, TheTablesBottomRatesZeroAndItsTopNinetyNine)
{
    // (65 - 40) / 50 x 99 + 0.5 = 50
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(65), OverallRange::Clamped), 50);
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(65), OverallRange::Unclamped), 50);
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(20), OverallRange::Clamped), kLowestOverall);
    // The formula gives -39.1 here. Even the unclamped range stops at 0 from below; it is open
    // only at the top, as the 117 shows.
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(20), OverallRange::Unclamped), 0);
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(99), OverallRange::Clamped), 99);
    // (99 - 40) / 50 x 99 + 0.5 = 117.32
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(99), OverallRange::Unclamped), 117);
    // At the top itself the sum is 99.5, and the fraction is cut off.
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(90), OverallRange::Unclamped), 99);
}

TEST_F(OverallTest, TheDefaultPhilosophyOfADefenderIsTheFirstDefensiveOne)
{
    // (45 - 20) / 50 x 99 + 0.5 = 50
    EXPECT_EQ(PlayerOverall(Position::CB, AllRated(45), OverallRange::Clamped), 50);
    EXPECT_EQ(PlayerOverall(Position::CB, AllRated(45), OverallRange::Clamped, 5), 50);
    EXPECT_EQ(OverallWeightsOf(Position::CB).bottom, 20.0f);
    EXPECT_EQ(OverallWeightsOf(Position::QB).top, 90.0f);
    // Weights that the table lacks rate at the bottom.
    EXPECT_EQ(PlayerOverall(static_cast<Position>(26), AllRated(80), OverallRange::Clamped), kLowestOverall);
    // Under the default philosophy this player would rate 79, so the 0 comes from the missing
    // weights.
    EXPECT_EQ(PlayerOverall(Position::QB, AllRated(80), OverallRange::Unclamped, 12), 0);
}

TEST_F(OverallTest, TheWeightedAverageCountsEachAttributeByItsWeight)
{
    const OverallWeights& weights = OverallWeightsOf(Position::QB);
    ASSERT_GT(weights.sum, 0u);
    uint32_t sum = 0;
    // The stored sum is the divisor of the average and has to match the weights it stands for.
    for (const uint32_t weight : weights.weights)
        sum += weight;
    EXPECT_EQ(weights.sum, sum);

    // Raising one weighted attribute by the whole sum of weights over its weight lifts the average by one rating
    // point, which is 99 / 50 of an overall point.
    Ratings ratings = AllRated(60);
    const int32_t base = PlayerOverall(Position::QB, ratings, OverallRange::Unclamped);
    for (size_t i = 0; i < kRatingAttributeCount; ++i) {
        // Only attributes without weight are raised, each on a fresh copy; none of them may move
        // the overall.
        if (weights.weights[i] == 0) {
            Ratings unweighted = ratings;
            unweighted[i] = 99;
            EXPECT_EQ(PlayerOverall(Position::QB, unweighted, OverallRange::Unclamped), base) << i;
        }
    }
    EXPECT_EQ(base, 40);  // (60 - 40) / 50 x 99 + 0.5 = 40.1
}

TEST_F(OverallTest, RatingsPastTheWholeNumbersOfSinglePrecisionRoundAtEveryStep)
{
    // Ratings of some millions, which no player has, make weighted sums that single precision can't hold whole: each
    // step then rounds toward zero, as the rule's arithmetic does.
    const OverallWeights& weights = OverallWeightsOf(Position::QB);
    // 16,777,217 is 2^24 + 1, the first whole number that a 24-bit significand can't hold. The
    // negative case ends at the floor of 0.
    for (const int32_t huge : {16'777'217, 3'000'001, -9'999'999}) {
        Ratings ratings = AllRated(huge);
        // One attribute differs, so the weighted sum is not just a multiple of the weights' sum.
        ratings[0] = 7;
        core::Real24 weighted = 0;
        for (size_t i = 0; i < kRatingAttributeCount; ++i)
            weighted += core::Real24(ratings[i]) * weights.weights[i];
        const core::Real24 sum(weights.sum);
        // The order of the steps is part of the expectation, because each one rounds. Multiplying
        // by the rounded 1 / 99 is not the same as dividing by 99.
        const core::Real24 spread = (core::Real24(weights.top) - weights.bottom) * sum * 0.01010101f;
        core::Real24 expected = (weighted - sum * weights.bottom) / spread + 0.5f;
        expected = expected < 0 ? core::Real24(0) : expected;
        EXPECT_EQ(PlayerOverall(Position::QB, ratings, OverallRange::Unclamped), expected.Truncate()) << huge;
    }
}

TEST_F(OverallTest, RecomputingWritesEachPlayersOverallAtHisPosition)
{
    // The whole team gets one position, so a single set of weights applies to every row checked.
    ASSERT_EQ(DbExec("update PLAY set PPOS = 0 where TGID = 2"_q), DbResult::Ok);
    ASSERT_EQ(OverallRecompute("PLAY"_cc, DbCol("TGID"_cc) == 2, OverallRange::Clamped), DbResult::Ok);
    DbScan players("select * from PLAY where TGID = 2"_q);
    int32_t count = 0;
    while (players.Next()) {
        DbValueList row{std::span(kRatingFields)};
        ASSERT_EQ(players.Read(row), DbResult::Ok);
        EXPECT_EQ(players.Int("POVR"_cc), PlayerOverall(Position::QB, RatingsOf(row), OverallRange::Clamped));
        ++count;
    }
    EXPECT_EQ(players.Result(), DbResult::Ok);
    // Guards against a scan that finds no rows and so checks nothing.
    EXPECT_GT(count, 40);
}

}  // namespace
}  // namespace franchise
