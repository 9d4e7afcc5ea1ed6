// The receivers' scramble drill: the depth band of the improvised routes by down, the cut that a sharp turn needs,
// the open spot of an empty field, and a receiver near the sideline deciding at once.
#include "match/steps/receiving/scramble_drill.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../world_fixture.h"

namespace match {
namespace {

uint8_t Agree(AssignEntity&)
{
    return 1;
}
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

constexpr float kDegree = 46603.38f;

class ScrambleDrill : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ScrimSetOffenseSide(0);
        // Everybody far away on the other half, so that the field around the receiver is empty.
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.position = {static_cast<float>(index), -45.0f, 0};
            }
        }
        receiver_ = PlayerRecordAt(0, 3);
        receiver_->script[0].bytes = {21, 0, 0, 0};
    }
    void TearDown() override
    {
        BallModuleStop();
        ForgetPlayers();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }

    FieldPlayer* receiver_ = nullptr;
};

TEST_F(ScrambleDrill, TheDepthBandFollowsTheDownAndTheSpot)
{
    struct Case {
        int32_t down;
        float spotY;
        float lineToGain;
        float minY;
        float maxY;
    };
    const Case cases[] = {
        {3, 4.0f, 12.0f, 13.0f, 34.0f},   // third down: past the line to gain, 30 beyond the spot
        {1, 39.0f, 49.0f, 51.0f, 58.0f},  // deep in the end: past the goal line, never beyond 58
        {2, -20.0f, -10.0f, -17.0f, 10.0f},
        {6, 47.0f, 50.0f, 50.0f, 58.0f},  // a try
    };
    for (const Case& c : cases) {
        ScrimSetBallSpot(0.0f, c.spotY);
        RulesSetDown(c.down);
        ScrimSetLineToGain(c.lineToGain);
        float minY = 0.0f;
        float maxY = 0.0f;
        RouteDepthBand(*receiver_, minY, maxY);
        EXPECT_FLOAT_EQ(minY, c.minY) << c.down << " " << c.spotY;
        EXPECT_FLOAT_EQ(maxY, c.maxY) << c.down << " " << c.spotY;
    }
}

TEST_F(ScrambleDrill, ASharpTurnNeedsTheCutOfItsSize)
{
    struct Case {
        float turn;  ///< degrees to the left of his facing
        bool cut;
        uint8_t side;
        uint8_t kind;
    };
    const Case cases[] = {{5, false, 2, 0}, {20, true, 2, 3},   {-40, true, 1, 1},
                          {60, true, 2, 4}, {-100, true, 1, 2}, {150, true, 2, 12}};
    receiver_->heading = core::kQuarterTurn;
    for (const Case& c : cases) {
        const auto heading = static_cast<int32_t>(
            (core::kQuarterTurn + static_cast<core::Angle>(static_cast<int32_t>(c.turn * kDegree))) & core::kAngleMask);
        AssignmentCommand command{};
        EXPECT_EQ(TurnCutCommand(*receiver_, heading, command), c.cut) << c.turn;
        EXPECT_EQ(command.Opcode(), 20);
        EXPECT_EQ(command.bytes[1], c.side) << c.turn;
        EXPECT_EQ(command.bytes[2], c.kind) << c.turn;
    }
}

TEST_F(ScrambleDrill, TheOpenSpotIsInsideTheFieldAndTheBandAndAwayFromTheDefenders)
{
    ScrimSetBallSpot(0.0f, 0.0f);
    RulesSetDown(1);
    receiver_->position = {0.0f, 10.0f, 0};
    float minY = 0.0f;
    float maxY = 0.0f;
    RouteDepthBand(*receiver_, minY, maxY);
    // Defenders on the cells of the -x half (whose columns truncate to their own cells): the spot avoids them.
    uint8_t next = 0;
    for (const float x : {-21.0f, -15.0f, -9.0f, -3.0f}) {
        for (const float y : {10.0f, 17.0f, 24.0f}) {
            if (next == kPlayersPerSide)
                break;
            FieldPlayer* defender = PlayerRecordAt(1, static_cast<uint8_t>(next % kPlayersPerSide));
            defender->position = {x, y, 0};
            ++next;
        }
    }
    core::Vec2T spot{};
    ASSERT_TRUE(FindOpenSpot(spot, *receiver_, minY, maxY));
    EXPECT_GT(spot.x, -22.666666f);
    EXPECT_LT(spot.x, 22.666666f);
    EXPECT_GE(spot.y, minY);
    EXPECT_LE(spot.y, maxY);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer& defender = *PlayerRecordAt(1, index);
        EXPECT_FALSE(defender.position.x == spot.x && defender.position.y == spot.y) << int{index};
    }
}

TEST_F(ScrambleDrill, AReceiverNearEitherSidelineDecidesAtOnce)
{
    ScrimSetBallSpot(0.0f, 0.0f);
    RulesSetDown(1);
    for (const float x : {-20.0f, 20.0f}) {
        receiver_->position = {x, 40.0f, 0};  // beyond the band, so he does not keep running
        receiver_->heading = 3 * core::kQuarterTurn;
        AssignEntity entity{receiver_->script.data(), receiver_->team, receiver_->index, receiver_};
        ASSERT_EQ(ScrambleStart(entity), 0);
        EXPECT_EQ(receiver_->work.scramble.delayCountdown, 0) << x;
        EXPECT_EQ(receiver_->work.scramble.recheckCountdown, 0) << x;
    }
}

}  // namespace
}  // namespace match
