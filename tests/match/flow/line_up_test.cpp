// The opening of a match on the generated banks: the players walk from the sideline to their spots, take their
// stances and are set when the ball is put in play.
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/world/match_services.h"
#include "match/world/presnap/pre_snap.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace match {
namespace {

class LineUp : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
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

TEST_F(LineUp, TheKickingSideReachesItsSpotsSetAndTheReceiversStandStillBeforeTheOpeningKickOffIsSnapped)
{
    // The snap of a kick-off waits for every kicker to be set on his spot and every receiver to be set or standing
    // still, so a receiver still waiting to walk to his spot may be overtaken by the kick.
    constexpr float kSpotTolerance = 0.5f;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 8000;
    int64_t linedUp = 0;
    int64_t prePlay = 0;
    options.observer = [&](int64_t frame) {
        PlayersBlock* block = Players();
        if (linedUp != 0 || block == nullptr || CurrentPlayPhase() != PlayPhase::PrePlay)
            return;
        if (prePlay == 0)
            prePlay = frame;
        for (const FieldPlayer& p : block->records) {
            if (p.team != ScrimOffenseSide())
                continue;
            float spot[2];
            PlayerFormationSpot(p, spot);
            if (std::hypot(p.position.x - spot[0], p.position.y - spot[1]) > kSpotTolerance ||
                (p.flags & kPlayerReadyFlag) == 0)
                return;
        }
        linedUp = frame;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_NE(prePlay, 0) << "the pre-play phase never came";
    // They start on the sideline, 27 yards and more from the kick-off spots.
    EXPECT_NE(linedUp, 0) << "the kicking side never stood on its spots, set, before frame " << options.frameLimit;
    EXPECT_GT(linedUp, prePlay + 60) << "they walked there";
    EXPECT_GE(outcome.plays, 1) << "the kick-off was never snapped";
}

}  // namespace
}  // namespace match
