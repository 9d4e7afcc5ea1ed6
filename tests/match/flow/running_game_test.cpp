// The running game on the real engine: starter teams whose offense calls one run on every down. On a dive the
// quarterback hands the ball to his back, the hand-off is in the play's event list, and the back runs with it or is
// brought down holding it. A ball that comes loose is scooped up by somebody.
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

/// What became of the balls that came loose in the watched plays.
struct LooseBallWatch {
    int32_t loose = 0;      ///< plays in which the ball came loose on the field
    int32_t recovered = 0;  ///< of them, plays in which a player then took it up with the recovery posted
    int32_t seen = 0;
    bool looseNow = false;
    bool recoveredNow = false;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            loose += looseNow;
            recovered += looseNow && recoveredNow;
            looseNow = false;
            recoveredNow = false;
            seen = 0;
            return;
        }
        const BallRecord* ball = CurrentBall();
        if (ball != nullptr && ball->state == static_cast<int32_t>(BallState::Dead) &&
            (ball->subState == static_cast<int32_t>(BallDeadSub::LooseRule1) ||
             ball->subState == static_cast<int32_t>(BallDeadSub::LooseRule2)))
            looseNow = true;
        for (; seen < IGStateEventCount(); ++seen)
            if (IGStateEventAt(seen)->code == static_cast<uint16_t>(EventCode::Recovery) && looseNow)
                recoveredNow = AsPlayer(CurrentBallHolder()) != nullptr;
    }
};

TEST_F(RunningGame, ABallThatComesLooseOnATossIsScoopedUpBySomebody)
{
    // The toss is the run whose ball is in the air behind the line, where it comes loose when the back misses it;
    // the pick-up of a lying ball and its recovery are what is watched.
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 12'000;
    options.offenseCall = [](int32_t down) { return down >= 1 && down <= 4 ? std::string("HB Toss") : std::string(); };
    LooseBallWatch watch;
    options.observer = [&watch](int64_t) { watch.Frame(); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(watch.loose, 2) << "too few loose balls in " << outcome.plays << " plays to judge";
    // A loose ball may also roll out of play; most are taken up.
    EXPECT_GE(watch.recovered * 2, watch.loose) << watch.recovered << " of " << watch.loose << " loose balls taken up";
}

}  // namespace
}  // namespace match
