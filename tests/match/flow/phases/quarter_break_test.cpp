// The quarter break's change of ends and the ball the officials spotted before it.
#include "match/flow/phases/breaks.h"

#include "match/world/ball/ball.h"

#include "../match_fixture.h"

namespace match {
namespace {

using QuarterBreak = MatchFlowFixture;

TEST_F(QuarterBreak, ABallSpottedBeforeTheChangeOfEndsIsDeadAgainWhereTheMirrorLeftIt)
{
    // The change of ends moves the balls with the world and leaves the spot where it is, so the ball the officials
    // spotted lies off the spot: it must not be taken for a spotted ball, or the snap would not wait for the fetch
    // that carries it back. At a kick-off the ball is the kick's to place and stays as it is.
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    struct Case {
        int32_t down;
        BallState after;
    };
    for (const Case& c : {Case{2, BallState::Dead}, Case{6, BallState::Dead}, Case{kDownKickOff, BallState::Spotted}}) {
        const bool mirroredBefore = ScrimFieldMirrored();
        RulesSetDown(c.down);
        ScrimSetBallSpot(3.08f, -18.99f);
        BallRecord& ball = *CurrentBall();
        ball.position = {3.08f, -18.99f, 0};
        ball.prevPosition = ball.position;
        BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
        BreakExit(0);
        EXPECT_NE(ScrimFieldMirrored(), mirroredBefore) << "down " << c.down << ": the ends change";
        EXPECT_FLOAT_EQ(ScrimBallSpot().y, -18.99f) << "down " << c.down << ": the spot stays";
        EXPECT_FLOAT_EQ(ball.position.y, 18.99f) << "down " << c.down;
        EXPECT_EQ(ball.state, static_cast<int32_t>(c.after)) << "down " << c.down;
    }
}

}  // namespace
}  // namespace match
