// The officials' eye on a kick and a downed punt: a place kick past the posts is taken back along its flight to the
// end line and judged against the crossbar and the uprights, in the name of the kicker whom the kick code left in
// the situation; a punt downed by the kicking side is marked where the ball is when no end-zone point is kept.
#include "match/flow/phases/play_end.h"

#include "match/flow/rules/challenge.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class PlayEnd : public LivePlayFieldTest {
protected:
    void SetUp() override
    {
        LivePlayFieldTest::SetUp();
        ASSERT_TRUE(IGStateCreateList());
    }
    void TearDown() override
    {
        IGStateFreeList();
        IGStateReleaseRegistry();
        LivePlayFieldTest::TearDown();
    }

    static const IGStateEvent* Find(EventCode code)
    {
        for (int32_t i = 0; i < IGStateEventCount(); ++i)
            if (IGStateEventAt(i)->code == static_cast<uint16_t>(code))
                return IGStateEventAt(i);
        return nullptr;
    }
};

TEST_F(PlayEnd, APlaceKickPastThePostsIsJudgedAtTheEndLineInTheKickersName)
{
    struct Case {
        float x;
        float z;  ///< the height one yard past the end line; falling half a yard a yard, it crossed half a yard higher
        bool good;
    };
    // Taken back to the end line the first and last cases cross at 3.32 and 3.22; taken back only to the posts'
    // own plane, 60.1, the first would be judged at 3.27, under the bar.
    for (const Case& c : {Case{3.0f, 2.82f, true}, Case{3.1f, 2.9f, false}, Case{3.0f, 2.72f, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
        IGStateClearEvents();
        ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::BlockA), false);
        // The kick is put in the air before the kicker is named: the flight's exit judges a named kick itself.
        BallRecord& ball = *CurrentBall();
        BallSetState(ball, static_cast<int32_t>(BallState::GoalKick), 0);
        FieldPlayer& kicker = *PlayerRecordAt(0, 9);
        ScrimSetPassTarget(&kicker);
        ball.position = {c.x, 61.0f, c.z};
        ball.velocity = {0.0f, 1.0f, -0.5f};

        ASSERT_TRUE(FieldGoalJudge(ball, false));

        const IGStateEvent* verdict = Find(c.good ? EventCode::KickGood : EventCode::KickNoGood);
        ASSERT_NE(verdict, nullptr);
        EXPECT_EQ(verdict->subject, kicker.Handle()) << "the kicker is the one the kick code named";
        EXPECT_FLOAT_EQ(verdict->y, 60.0f);
        EXPECT_EQ(ScrimPassTarget(), nullptr) << "a judged kick names nobody any more";
        EXPECT_TRUE(ChallengeFlagSet(ChallengeFlag::BlockA)) << "a judged kick is not challenged";
    }
}

TEST_F(PlayEnd, AKickStillShortOfThePostsWaitsForItsFlightToEnd)
{
    BallRecord& ball = *CurrentBall();
    ScrimSetPassTarget(PlayerRecordAt(0, 9));
    BallSetState(ball, static_cast<int32_t>(BallState::GoalKick), 0);
    ball.position = {0.0f, 45.0f, 6.0f};
    ball.velocity = {0.0f, 1.0f, 0.0f};
    EXPECT_FALSE(FieldGoalJudge(ball, false));
    EXPECT_EQ(IGStateEventCount(), 0);
    EXPECT_TRUE(FieldGoalJudge(ball, true)) << "at the flight's end it is judged";
    EXPECT_NE(Find(EventCode::KickNoGood), nullptr);
}

TEST_F(PlayEnd, APuntDownedByTheKickingSideIsMarkedWhereTheBallIs)
{
    // The kicking side (0) snapped; the punt handed the ball to the receivers (1), and a gunner of the kicking side
    // takes it up in the field, where no end-zone point is kept.
    ScrimNewPlay();
    ScrimSetOffenseSide(1);
    FieldPlayer& gunner = *PlayerRecordAt(0, 2);
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Punt), 0);
    BallGiveTo(ball, gunner);
    ball.position = {4.0f, 12.5f, 0.5f};

    EXPECT_TRUE(ResolvePossession(gunner)) << "the play ends";

    const IGStateEvent* downed = Find(EventCode::PuntDowned);
    ASSERT_NE(downed, nullptr);
    EXPECT_FLOAT_EQ(downed->x, 4.0f);
    EXPECT_FLOAT_EQ(downed->y, 12.5f);
}

}  // namespace
}  // namespace match
