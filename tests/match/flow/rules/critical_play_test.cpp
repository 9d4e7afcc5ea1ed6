// The flow around a critical play: the codes worked out before each play, the slow motion of a critical play's
// pre-snap and the normal step from its snap on; and the huddle's bar on new scenes, which the next snap lifts.
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/snap.h"
#include "match/engine/players/engine_services.h"
#include "match/world/presnap/critical_moments.h"

#include "../match_fixture.h"

namespace match {
namespace {

class CriticalPlay : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        ASSERT_TRUE(CritInit());
        SetMatchTimeStep(kNormalMatchTimeStep);
    }

    /// Two minutes left in the fourth quarter, the offense (side 0) four points down.
    static void CloseLateFourthQuarter(int32_t down)
    {
        ClockSetQuarter(4);
        ClockSetTimer(ClockTimer::GameClock, 120);
        ScrimSetOffenseSide(0);
        ScrimSetScore(0, 10, ScoreNotify::No);
        ScrimSetScore(1, 14, ScoreNotify::No);
        RulesSetDown(down);
    }

    /// The play is called and its sides set up.
    static void CallAndSetUpPlay()
    {
        SetPlayPhase(0, PlayPhase::PlayCall);
        SetPlayPhase(0, PlayPhase::PrePlay);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PrePlay);
    }
};

TEST_F(CriticalPlay, ALateThirdDownOfACloseFourthQuarterRunsItsPreSnapAtHalfStepAndTheNextPlayAtFullStep)
{
    CloseLateFourthQuarter(3);
    CallAndSetUpPlay();
    EXPECT_TRUE(CriticalMomentActive());
    EXPECT_EQ(CriticalCodeOf(0), static_cast<int32_t>(CriticalCode::ThirdDownLate));
    EXPECT_EQ(MatchTimeStep(), 1.0f) << "the critical play is set up in slow motion";
    (void)UpdatePlayPhaseFrame(MatchTimeStep());
    EXPECT_EQ(MatchTimeStep(), 1.0f) << "and stays so up to its snap";

    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_EQ(MatchTimeStep(), kNormalMatchTimeStep) << "the snap sets the step back";

    RulesSetDown(1);  // a first down gained
    CallAndSetUpPlay();
    EXPECT_FALSE(CriticalMomentActive());
    EXPECT_EQ(MatchTimeStep(), kNormalMatchTimeStep);
}

TEST_F(CriticalPlay, AMatchLeftInACriticalPlaysSlowMotionStartsTheNextAtFullStep)
{
    CloseLateFourthQuarter(3);
    CallAndSetUpPlay();
    ASSERT_EQ(MatchTimeStep(), 1.0f) << "the match stops before the critical play's snap";
    AssignTablesCreate(kAssignKindCount);  // the next match's commands start
    EXPECT_EQ(MatchTimeStep(), kNormalMatchTimeStep);
    AssignTablesDestroy();
}

TEST_F(CriticalPlay, TheCodesAreWorkedOutAgainWhenThePlayIsCalled)
{
    CloseLateFourthQuarter(4);
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_EQ(CriticalCodeOf(1), static_cast<int32_t>(CriticalCode::FourthDownLate));
    SetPlayPhase(0, PlayPhase::DuringPlay);

    ClockSetQuarter(3);
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_FALSE(CriticalMomentActive()) << "a play called in the third quarter is never critical";
}

TEST_F(CriticalPlay, TheHeartbeatStartsWithACriticalPlaysCallAndABreakTakesItBack)
{
    CloseLateFourthQuarter(4);
    ASSERT_FALSE(HeartbeatActive(MatchHeartbeat()));
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_TRUE(HeartbeatActive(MatchHeartbeat())) << "the critical play's call starts the heartbeat";
    SetPlayPhase(0, PlayPhase::PrePlay);
    EXPECT_TRUE(HeartbeatActive(MatchHeartbeat())) << "and its set-up keeps it going";

    SetPlayPhase(0, PlayPhase::Break);
    EXPECT_FALSE(HeartbeatActive(MatchHeartbeat())) << "a break takes the moment's heartbeat back";

    RulesSetDown(1);
    SetPlayPhase(0, PlayPhase::PlayCall);
    SetPlayPhase(0, PlayPhase::PrePlay);
    EXPECT_FALSE(HeartbeatActive(MatchHeartbeat())) << "a first down is no critical moment";
}

TEST_F(CriticalPlay, TheHuddlesBarOnNewScenesLastsUntilTheNextSnap)
{
    TeamToHuddle(0);
    ASSERT_NE(SceneFlags() & kSceneNoNewScenes, 0u);
    SetPlayPhase(0, PlayPhase::PrePlay);
    EXPECT_NE(SceneFlags() & kSceneNoNewScenes, 0u) << "no scene starts while the sides line up";
    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_EQ(SceneFlags() & kSceneNoNewScenes, 0u) << "the snapped play may bring scenes of its own";
}

}  // namespace
}  // namespace match
