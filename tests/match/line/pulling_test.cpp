// Pulling linemen: the pull's direction mirrors for a play run the other way, a blocker with a defender right in
// front of him stays home at the snap and blocks, and the pull's point is passed once he is beyond it along the leg.
#include "match/steps/line/pulling.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

class Pulling : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.position = {-20.0f + 2.0f * index, side == 0 ? -30.0f : 30.0f, 0};
            }
        }
        guard_ = PlayerRecordAt(0, 0);
        guard_->position = {1.0f, -1.0f, 0};
        guard_->heading = core::kQuarterTurn;
        guard_->movementDirection = core::kQuarterTurn;
        // The tackle beside him, farther from the ball than he is.
        PlayerRecordAt(0, 1)->position = {2.5f, -1.0f, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    AssignEntity Entity() { return {guard_->script.data(), guard_->team, guard_->index, guard_}; }

    FieldPlayer* guard_ = nullptr;
};

TEST_F(Pulling, ThePullsDirectionMirrorsForAPlayRunTheOtherWay)
{
    struct Case {
        uint8_t direction;
        uint8_t mirrored;
    };
    // In 128ths of a turn: east and west swap, north stays, a north-east diagonal becomes north-west.
    const Case cases[] = {{0, 64}, {64, 0}, {32, 32}, {16, 48}, {96, 96}, {100, 92}};
    for (const Case& c : cases) {
        AssignmentCommand command{{47, 9, c.direction, 255}};
        PullPrepare(command);
        EXPECT_EQ(command.bytes[2], c.mirrored) << +c.direction;
        EXPECT_EQ(command.bytes[1], 9);
    }
}

TEST_F(Pulling, ThePullerKeepsHisSpeedUpToATurnOf33DegreesThenSlowsByHalfTheTurn)
{
    struct Case {
        int32_t turn;
        float speed;
    };
    // 33 degrees is 1537912 units: one unit less still keeps his speed; past it the cosine of half the turn, never
    // below 0.8.
    const Case cases[] = {{0, 0.5f},
                          {1537911, 0.5f},
                          {1537912, std::cos(16.5f * 3.14159265f / 180.0f)},
                          {core::kQuarterTurn, 0.8f},
                          {core::kHalfTurn, 0.8f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PullSpeed(c.turn, 0.5f), c.speed, 1e-3f) << c.turn;
}

TEST_F(Pulling, ADefenderRightInFrontKeepsThePullerHomeToBlock)
{
    guard_->script[0].bytes = {71, 9, 0, 255};
    FieldPlayer& defender = *PlayerRecordAt(1, 0);
    defender.position = {1.0f, 1.0f, 0};
    AssignEntity entity = Entity();
    PullOrStay(entity);
    EXPECT_EQ(guard_->script[0].Opcode(), 33) << "not a pass play: he run-blocks";
}

TEST_F(Pulling, WithAClearLaneThePullerLeavesAndPassesHisPoint)
{
    guard_->script[0].bytes = {71, (2 << 3) | 0, 64, 255};  // two yards toward -x
    EXPECT_FALSE(PullLaneBlocked(*guard_)) << "no opponent ahead, and he is nearer the ball than the tackle beside him";
    AssignEntity entity = Entity();
    PullOrStay(entity);
    ASSERT_EQ(guard_->script[0].Opcode(), 47);
    EXPECT_EQ(guard_->script[0].bytes[2], 64) << "the pull keeps its bytes";

    PullStart(entity);
    EXPECT_NEAR(guard_->work.pull.distance, 2.0f, 1e-6f);
    EXPECT_NEAR(guard_->work.pull.target[0], -1.0f, 1e-4f);
    EXPECT_NEAR(guard_->work.pull.target[1], -1.0f, 1e-4f);
    EXPECT_FALSE(PullPassedPoint(*guard_));
    guard_->position.x = -0.9f;
    EXPECT_FALSE(PullPassedPoint(*guard_));
    guard_->position.x = -1.1f;
    EXPECT_TRUE(PullPassedPoint(*guard_));
}

TEST_F(Pulling, ABackLeadsFromBehindTheQuarterbackUntilTheBallIsHandedOn)
{
    FieldPlayer& quarterback = *PlayerRecordAt(0, 2);
    quarterback.position = {0.0f, -1.0f, 0};
    quarterback.playingPosition = static_cast<uint8_t>(PositionCode::QB);
    guard_->position = {0.0f, -4.0f, 0};  // a full back, deeper than the quarterback
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallSetCurrent(0);
    CurrentBallSetHolderRef(&quarterback);
    ASSERT_EQ(CurrentBallHolder(), &quarterback);
    struct Case {
        uint8_t quarterbackHead;
        bool leadEnds;
    };
    // The hand-off plan, its pivot and exchange, and the pitch still hand the ball on; his drop after it does not.
    const Case cases[] = {{26, false}, {96, false}, {97, false}, {25, false}, {4, true}};
    for (const Case& c : cases) {
        quarterback.script = {};
        quarterback.script[0].bytes = {c.quarterbackHead, 0, 0, 0};
        EXPECT_EQ(PullShouldBlock(*guard_), c.leadEnds) << "quarterback on command " << +c.quarterbackHead;
    }
}

}  // namespace
}  // namespace match
