// The running game on the real engine: starter teams whose offense calls a dive on every down. The quarterback
// hands the ball to his back, the hand-off is in the play's event list, and the back runs with it or is brought down
// holding it.
#include "core/state/state_blocks.h"
#include "match/flow/headless_match.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/event_list.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace match {
namespace {

constexpr uint8_t kRunWithBall = 1;

class RunningGame : public test::FranchiseTest {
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

/// What the hand-offs of the watched plays came to.
struct HandOffWatch {
    int32_t handOffs = 0;
    int32_t toTheNamedRunner = 0;  ///< the ball was in the hands of the player the event names
    int32_t byTheQuarterback = 0;
    int32_t runnerRan = 0;  ///< the runner went on to carry the ball with his run
    int32_t seen = 0;
    const FieldPlayer* runner = nullptr;
    bool ran = false;
    bool heldAtTheEnd = false;
    int32_t carried = 0;  ///< the runner ran with the ball, or was brought down still holding it

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            if (runner != nullptr && (ran || heldAtTheEnd))
                ++carried;
            seen = 0;
            runner = nullptr;
            return;
        }
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent* event = IGStateEventAt(seen);
            if (event->code == static_cast<uint16_t>(EventCode::HandOffTaken))
                HandOff(*event);
        }
        heldAtTheEnd = runner != nullptr && CurrentBallHolder() == runner;
        if (heldAtTheEnd && !ran && (runner->script[0].Opcode() & kAssignOpcodeMask) == kRunWithBall) {
            ran = true;
            ++runnerRan;
        }
    }

    void HandOff(const IGStateEvent& event)
    {
        ++handOffs;
        const FieldPlayer* giver = AsPlayer(EntityFromHandle(event.subject));
        const FieldPlayer* taker = AsPlayer(EntityFromHandle(event.detailA));
        byTheQuarterback += giver != nullptr && giver->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        toTheNamedRunner += taker != nullptr && CurrentBallHolder() == taker;
        runner = taker;
        ran = false;
    }
};

TEST_F(RunningGame, OnADiveTheQuarterbackHandsTheBallToHisBackWhoRunsWithIt)
{
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 12'000;  // the kick-off and some ten downs
    options.offenseCall = [](int32_t down) { return down >= 1 && down <= 4 ? std::string("HB Dive") : std::string(); };
    HandOffWatch watch;
    options.observer = [&watch](int64_t) { watch.Frame(); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    // A dive blown up in the backfield may end before the exchange; most reach it.
    ASSERT_GE(watch.handOffs, 3) << "too few hand-offs in " << outcome.plays << " plays";
    EXPECT_EQ(watch.byTheQuarterback, watch.handOffs);
    EXPECT_EQ(watch.toTheNamedRunner, watch.handOffs) << "the event names the player who then holds the ball";
    EXPECT_EQ(watch.carried, watch.handOffs) << "no runner was left without the ball or standing with it";
    EXPECT_GE(watch.runnerRan, watch.handOffs / 2) << "most runners went on with the ball in their own run";
}

}  // namespace
}  // namespace match
