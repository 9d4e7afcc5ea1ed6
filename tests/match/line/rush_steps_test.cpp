// The rush and blitz steps on the players block: a rusher whose side has taken the ball blocks instead, a blitz leg
// with its own length and heading keeps them, a blitz leg under a person's control ends at once, and the rush's
// start reads its counters from the rusher's ratings.
#include "match/steps/line/pass_rush.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../world_fixture.h"

#include <cmath>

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

constexpr uint8_t kOpRush = 2;
constexpr uint8_t kOpBlitzLeg = 30;
constexpr uint8_t kOpBlock = 33;
constexpr float kDegree = 46603.38f;

class RushSteps : public WorldFixture {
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
        ScrimSetBallSpot(0.0f, 0.0f);
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.strategy.codes.fill(kNoStrategy);
                player.ratings.fill(128);
                player.position = {static_cast<float>(index) * 2.0f - 10.0f, side == 0 ? -1.0f : 1.0f, 0};
            }
        }
        rusher_ = PlayerRecordAt(1, 2);
        rusher_->heading = 3 * core::kQuarterTurn;
    }
    void TearDown() override
    {
        BallModuleStop();
        ForgetPlayers();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }
    AssignEntity EntityOf(FieldPlayer& player) { return {player.script.data(), player.team, player.index, &player}; }

    FieldPlayer* rusher_ = nullptr;
};

TEST_F(RushSteps, ARusherWhoseSideTakesTheBallBlocks)
{
    // His team mate intercepted: the defence is now the side with the ball.
    FieldPlayer& interceptor = *PlayerRecordAt(1, 9);
    BallGiveTo(*CurrentBall(), interceptor);
    ScrimSetOffenseSide(1);
    rusher_->script[0].bytes = {kOpRush, 0, 0, 0};
    AssignEntity entity = EntityOf(*rusher_);
    ASSERT_EQ(RushStart(entity), 0);
    EXPECT_EQ(RushUpdate(entity), 0);
    EXPECT_EQ(rusher_->script[0].Opcode(), kOpBlock);
}

TEST_F(RushSteps, TheRushStartsFromTheRushersRatings)
{
    rusher_->ratings[static_cast<size_t>(Rating::Awareness)] = 255;
    rusher_->ratings[static_cast<size_t>(Rating::Tackle)] = 225;
    rusher_->ratings[static_cast<size_t>(Rating::ManCoverage)] = 255;
    rusher_->script[0].bytes = {kOpRush, 3, 1, 0};
    AssignEntity entity = EntityOf(*rusher_);
    ASSERT_EQ(RushStart(entity), 0);
    const RushWork& rush = rusher_->work.rush;
    EXPECT_EQ(rush.closeInCounter, 21 - 480 / 32);
    EXPECT_EQ(rush.pressureCounter, 18);
    EXPECT_EQ(rush.loopSpeed, -1.0f);
    EXPECT_EQ(rush.commandParameter, 3);
    EXPECT_EQ(rush.endRollParameter, 1);
}

TEST_F(RushSteps, ABlitzLegWithItsOwnLengthAndHeadingKeepsThem)
{
    // Close to the line at the snap, where the random offset rules would otherwise turn the leg.
    rusher_->position = {2.0f, 1.0f, 0.0f};
    rusher_->script[0].bytes = {kOpBlitzLeg, 40, 96, 1};
    AssignEntity entity = EntityOf(*rusher_);
    ASSERT_EQ(BlitzLegStart(entity), 0);
    const BlitzLegWork& leg = rusher_->work.blitzLeg;
    EXPECT_FLOAT_EQ(leg.length, 5.0f);
    EXPECT_EQ(leg.heading, 96 << 17);
    EXPECT_NEAR(static_cast<float>(leg.heading) / kDegree, 270.0f, 0.01f);
}

TEST_F(RushSteps, ABlitzLegUnderAPersonsControlEndsAtOnce)
{
    rusher_->script[0].bytes = {kOpBlitzLeg, 40, 96, 1};
    AssignEntity entity = EntityOf(*rusher_);
    ASSERT_EQ(BlitzLegStart(entity), 0);
    EXPECT_EQ(BlitzLegUpdate(entity), 0);
    rusher_->flags |= kPlayerUserSteered;
    EXPECT_EQ(BlitzLegUpdate(entity), 1);
}

}  // namespace
}  // namespace match
