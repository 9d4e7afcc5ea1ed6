// Run blocking for a carrier on the run: with his defender out of the carrier's path the blocker leads, running to a
// point just ahead of the carrier; with the defender in the carrier's path he goes at the defender. A ball well
// downfield of the blocker ends his block for the follow of the ball.
#include "match/steps/line/run_block.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

constexpr float kDegreesPerUnit = 360.0f / static_cast<float>(core::kFullTurn);

class RunBlockLead : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ScrimSetOffenseSide(0);
        // Everybody else far away, so that nobody else is near the three of them.
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.position = {-24.0f + 2.0f * index, side == 0 ? -40.0f : 40.0f, 0};
            }
        // The carrier runs toward +x with the ball; the blocker is just behind him and faces downfield.
        carrier_ = PlayerRecordAt(0, 1);
        carrier_->position = {0, 0, 0};
        carrier_->heading = 0;
        carrier_->movementDirection = 0;
        carrier_->speed = 0.15f;
        carrier_->script[0].bytes = {1, 0, 0, 0};
        BallGiveTo(*CurrentBall(), *carrier_);
        blocker_ = PlayerRecordAt(0, 2);
        blocker_->position = {-2.0f, -1.0f, 0};
        blocker_->heading = core::kQuarterTurn;
        blocker_->movementDirection = core::kQuarterTurn;
        defender_ = PlayerRecordAt(1, 0);
        StartLivePlay();
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// The blocker's move heading in degrees after one re-decision against the defender.
    float MoveHeadingDegrees()
    {
        RunBlockWork work{};
        work.redecideCountdown = 0;
        work.speed = 1.0f;
        RunBlockSteer(work, *blocker_, defender_);
        return static_cast<float>(work.moveHeading & core::kAngleMask) * kDegreesPerUnit;
    }

    bool ownsAngleMath_ = false;
    FieldPlayer* carrier_ = nullptr;
    FieldPlayer* blocker_ = nullptr;
    FieldPlayer* defender_ = nullptr;
};

TEST_F(RunBlockLead, ADefenderOutOfTheCarriersPathSendsTheBlockerAheadOfTheCarrier)
{
    defender_->position = {0, 10.0f, 0};  // straight upfield of a carrier who runs across
    // The lead point lies half a yard behind and two yards beside the carrier, on his upfield side: (-0.5, 2).
    const float lead = std::atan2(3.0f, 1.5f) * 180.0f / 3.14159265f;
    EXPECT_NEAR(MoveHeadingDegrees(), lead, 0.5f);
}

TEST_F(RunBlockLead, ADefenderInTheCarriersPathIsBlocked)
{
    defender_->position = {6.0f, 0.5f, 0};  // ahead of the carrier on his line
    const float atDefender = std::atan2(1.5f, 8.0f) * 180.0f / 3.14159265f;
    EXPECT_NEAR(MoveHeadingDegrees(), atDefender, 15.0f) << "he goes at the defender, not to the lead point";
}

TEST_F(RunBlockLead, TheBlockerFollowsTheBallByWhereItIsNotWhereAPassComesDown)
{
    constexpr uint8_t kRunBlock = 33;
    constexpr uint8_t kFollowTheBall = 18;
    constexpr int32_t kPassInFlight = 4;
    struct Case {
        float ballY;
        float aimY;
        uint8_t head;
    };
    // The blocker stands at y = -1: a pass thrown from beside him to 25 yards downfield leaves him blocking; a ball
    // already 17 yards beyond him sends him after it.
    for (const Case c : {Case{0.0f, 25.0f, kRunBlock}, Case{16.0f, 25.0f, kFollowTheBall}}) {
        BallRecord& ball = *CurrentBall();
        BallReleaseToState(ball, kPassInFlight, 0);
        ball.position = {0, c.ballY, 1.0f};
        ball.aimPoint = {0, c.aimY, 0};
        ball.flags |= kBallInFlight;
        blocker_->script = {};
        blocker_->script[0].bytes = {kRunBlock, 0, 0, 0};
        AssignEntity entity{blocker_->script.data(), blocker_->team, blocker_->index, blocker_};
        (void)RunBlockStart(entity);
        (void)RunBlockUpdate(entity);
        EXPECT_EQ(blocker_->script[0].Opcode(), c.head) << "ball at y " << c.ballY;
    }
}

}  // namespace
}  // namespace match
