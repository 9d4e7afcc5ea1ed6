// Plays that the book lets be flipped, on the real engine: the computer runs them to both sides, and a mirrored toss
// still reaches the back it names.
#include "match/flow/standalone/headless_match.h"

#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/world/ball/ball.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace match {
namespace {

class MirroredPlays : public test::FranchiseTest {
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

/// What one toss came to: whether it ran mirrored, and whether a back ever held the ball.
struct Toss {
    bool mirrored = false;
    bool backHeldBall = false;
};

TEST_F(MirroredPlays, TheComputerTossesToBothSidesAndTheMirroredTossReachesItsBack)
{
    // The starter book's toss is written to the right and may be flipped; its run hole is the sweep's, 8 to the right
    // and 9 mirrored. Every down before the fourth calls it.
    constexpr int32_t kSweepRight = 8;
    constexpr int32_t kSweepLeft = 9;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 60000;
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 3 ? std::string("HB Toss") : std::string();
        };
        std::vector<Toss> tosses;
        PlayPhase last = PlayPhase::None;
        options.observer = [&](int64_t) {
            const PlayPhase phase = CurrentPlayPhase();
            const int32_t hole = PlayInfoRunHole();
            // Only the downs that call the toss: on a try the computer picks its own play, and the goal-line
            // sweep is written to the left.
            const bool calledToss = ScrimDown() >= 1 && ScrimDown() <= 3;
            if (phase == PlayPhase::DuringPlay && last != PlayPhase::DuringPlay && calledToss &&
                (hole == kSweepRight || hole == kSweepLeft)) {
                tosses.push_back({SidePlayFlipped(ScrimOffenseSide()), false});
                EXPECT_EQ(hole == kSweepLeft, tosses.back().mirrored) << "seed " << seed;
            }
            if (phase == PlayPhase::DuringPlay && !tosses.empty()) {
                const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
                if (holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::HB))
                    tosses.back().backHeldBall = true;
            }
            last = phase;
        };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_TRUE(outcome.finished) << "seed " << seed << ": " << outcome.stopReason;
        int32_t mirrored = 0;
        int32_t reached = 0;
        for (const Toss& toss : tosses) {
            mirrored += toss.mirrored ? 1 : 0;
            reached += toss.backHeldBall ? 1 : 0;
        }
        const auto count = static_cast<int32_t>(tosses.size());
        EXPECT_GT(mirrored, 0) << "seed " << seed << ": " << count << " tosses, none to the left";
        EXPECT_LT(mirrored, count) << "seed " << seed << ": every toss went to the left";
        EXPECT_GE(reached * 10, count * 8)
            << "seed " << seed << ": the back got the ball on " << reached << " of " << count;
    }
}

}  // namespace
}  // namespace match
