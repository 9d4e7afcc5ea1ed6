// The ball carrier's guard against the sideline, on the players block: a lane toward a near sideline is set straight
// upfield, and beyond the outer band it turns inward and the carrier runs cautiously; a kept goal-line strut counts
// its timer in ticks; and each new carrier of the offense's ball is noted in the play history.
#include "match/steps/carrier/carrier_run.h"

#include "match/assign/commands/assign_script.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/players_block.h"
#include "match/world/people/motion.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr float kUnitsPerDegree = 46603.38f;

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

class CarrierRun : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
};

TEST_F(CarrierRun, TheSidelineGuardSendsTheLaneUpfieldAndInwardBeyondTheOuterBand)
{
    struct Case {
        float x;
        float laneDegrees;
        float expectedDegrees;
        uint8_t expectedRunMode;
    };
    const Case cases[] = {
        {23.7f, 60.0f, 90.0f, 1},    // inside the outer band: straight upfield, the run mode kept
        {25.5f, 60.0f, 102.0f, 0},   // beyond it: 12 degrees inward, cautious
        {-25.5f, 120.0f, 78.0f, 0},  // the same on the other sideline
        {-23.7f, 60.0f, 60.0f, 1},   // running away from the near sideline: left alone
        {20.0f, 60.0f, 60.0f, 1},    // away from both bands: left alone
    };
    for (const Case& c : cases) {
        FieldPlayer& carrier = *PlayerRecordAt(0, 0);
        carrier.position = {c.x, 0.0f, 0.0f};
        RunWithBallState state{};
        state.laneHeading = Degrees(c.laneDegrees);
        state.runMode = 1;
        SidelineGuard(nullptr, carrier, state);
        EXPECT_NEAR(static_cast<double>(state.laneHeading), static_cast<double>(Degrees(c.expectedDegrees)), 2.0)
            << c.x;
        EXPECT_EQ(state.runMode, c.expectedRunMode) << c.x;
    }
}

TEST_F(CarrierRun, AKeptGoalLineStrutCountsItsTimerInTicksOfTheFrame)
{
    // A carrier strutting on upfield near the goal line, his strut style applied: the timer grows by the frame's
    // tick step, so that a slow-motion frame can bring it onto an odd count.
    FieldPlayer& carrier = *PlayerRecordAt(0, 0);
    carrier.position = {0.0f, 40.0f, 0.0f};
    carrier.speed = 0.1f;
    carrier.movementDirection = Degrees(90);
    MotionBytes bytes = MotionBytesOf(carrier);
    bytes.motionStyle = 17;
    SetMotionBytes(carrier, bytes);
    struct Case {
        float step;
        uint8_t after;
    };
    for (const Case c : {Case{2.0f, 36}, Case{1.0f, 35}}) {
        SetMatchTimeStep(c.step);
        carrier.work.runWithBall.strutTimer = 34;
        static_cast<void>(GoalLineStrut(carrier));
        EXPECT_EQ(carrier.work.runWithBall.strutTimer, c.after) << c.step;
    }
    SetMatchTimeStep(kNormalMatchTimeStep);
}

TEST_F(CarrierRun, EachNewCarrierOfTheOffensesBallIsNotedInThePlayHistory)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookBlockReset();
    PlaybookSelectionOf(0, 0)->play.typeCode = 11;  // a run
    ScrimSetOffenseSide(0);
    PlayHistory& history = CreatePlayHistory();
    history.RecordCall(0, 1, 1, 5, 5, 1, 0);
    struct Case {
        uint8_t side;
        uint8_t index;
        uint8_t noted;
    };
    // The back who takes the hand-off, then a receiver he laterals to; a defender's return is no call of the offense.
    const Case cases[] = {{0, 6, 6}, {0, 9, 9}, {1, 3, 9}};
    for (const Case& c : cases) {
        FieldPlayer& carrier = *PlayerRecordAt(c.side, c.index);
        carrier.script = {};
        carrier.script[0].bytes = {1, 0, 0, 0};
        AssignEntity entity{carrier.script.data(), c.side, c.index, &carrier};
        (void)RunWithBallStart(entity);  // outside live play the command ends at once; the note is made first
        ASSERT_NE(history.Newest(0), nullptr);
        EXPECT_EQ(history.Newest(0)->marks[0], c.noted) << int(c.side) << " " << int(c.index);
    }
    PlayHistory::Destroy();
    PlaybookBlockRelease();
}

}  // namespace
}  // namespace match
