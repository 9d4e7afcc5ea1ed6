// The headless match from its pre-game on short quarters: every module starts in its order, the same seed plays the
// same frames, and the score by quarter, the final score and the scoring log tell one story.
#include "match/flow/headless_match.h"

#include "core/state/state_blocks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace match {
namespace {

/// One-minute quarters, and frames enough for the opening kick-off and the first plays.
HeadlessMatchOptions ShortMatch(uint32_t seed, int64_t frameLimit = 3000)
{
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = seed;
    options.quarterOption = 0;
    options.frameLimit = frameLimit;
    return options;
}

class HeadlessMatchTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

TEST_F(HeadlessMatchTest, EveryModuleStartsAndTheScoreByQuarterAndTheScoringLogAddUpToTheFinalScore)
{
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(3));
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_EQ(outcome.finished, outcome.stopReason.empty()) << outcome.stopReason;
    EXPECT_TRUE(outcome.finished || outcome.frames == ShortMatch(3).frameLimit) << outcome.stopReason;
    for (size_t side = 0; side < 2; ++side) {
        const auto& quarters = outcome.quarterPoints[side];
        EXPECT_EQ(std::accumulate(quarters.begin(), quarters.end(), 0), outcome.finalScore[side]) << "side " << side;
    }
    if (!outcome.scoring.empty()) {
        EXPECT_EQ(outcome.scoring.back().scoreSide0, outcome.finalScore[0]);
        EXPECT_EQ(outcome.scoring.back().scoreSide1, outcome.finalScore[1]);
    } else {
        EXPECT_EQ(outcome.finalScore, (std::array<int32_t, 2>{0, 0})) << "points without a scoring entry";
    }
}

TEST_F(HeadlessMatchTest, TheOpeningKickOffIsLinedUpAndSnapped)
{
    // The kicker carries the ball to the tee, lays it there and takes his set; both sides stand in their stances and
    // the computer snaps: the first play goes live well inside a minute of game frames.
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(5, 6000));
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_GE(outcome.plays, 1) << outcome.stopReason;
}

TEST_F(HeadlessMatchTest, TheSameSeedPlaysTheSameMatchFrameForFrame)
{
    const HeadlessMatchOutcome first = PlayHeadlessMatch(ShortMatch(11));
    const HeadlessMatchOutcome second = PlayHeadlessMatch(ShortMatch(11));
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.plays, second.plays);
    EXPECT_EQ(first.checksum, second.checksum);
    EXPECT_EQ(first.playByPlay, second.playByPlay);
    EXPECT_EQ(first.finalScore, second.finalScore);
}

}  // namespace
}  // namespace match
