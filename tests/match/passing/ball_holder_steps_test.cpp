// The ball holder's short steps: the arm switch moves the ball to the other arm and then runs on, and going down with
// the ball ends the play with a kneel's event for the quarterback and a runner's for anyone else.
#include "match/steps/receiving/catch_steps.h"

#include "core/math/angle.h"
#include "core/state/record_log.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"

#include "../engine_fixture.h"

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

class BallHolderSteps : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterPlayerPlayStates();
        ASSERT_TRUE(core::RecordLogInit(8));
        holder_ = PlayerRecordAt(0, 0);
        holder_->script = {};
        holder_->controller = kNoController;
    }
    void TearDown() override
    {
        IGStateFreeList();
        ForgetPlayers();
        AssignTablesDestroy();
        core::RecordLogShutdown();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    AssignEntity Entity() { return {holder_->script.data(), holder_->team, holder_->index, holder_}; }

    FieldPlayer* holder_ = nullptr;
};

TEST_F(BallHolderSteps, TheArmSwitchMovesTheBallAcrossThenRunsOn)
{
    PlayerSetCarryArm(*holder_, 2);
    holder_->script[0].bytes = {85, 0, 0, 0};
    AssignEntity entity = Entity();
    ArmSwitchStart(entity);
    EXPECT_EQ(holder_->work.armSwitch.targetSide, 1);
    int updates = 0;
    while (holder_->work.armSwitch.phase == 0 && updates < 20) {
        EXPECT_EQ(ArmSwitchUpdate(entity), 0);
        ++updates;
    }
    EXPECT_EQ(updates, 8) << "15 ticks, 2 an update, until below 1";
    EXPECT_EQ(holder_->sideMarker, 1);
    EXPECT_EQ(holder_->sideMarker2, 1) << "the applied copy follows";
    int more = 1;
    while (ArmSwitchUpdate(entity) == 0 && more < 20)
        ++more;
    EXPECT_EQ(more, 4) << "8 more ticks in the new arm";
}

TEST_F(BallHolderSteps, OnlyARunnerWithTheBallInHisRunMaySwitchArms)
{
    // The ball sits under an arm only in the run cycle; a juke, the take of a hand-off or a stance has it elsewhere.
    ASSERT_TRUE(BallArrayRegister(1));
    struct Case {
        uint16_t pending;
        bool holds;
        uint8_t head;
        bool mayswitch;
    };
    const Case cases[] = {{74, true, 1, true},  {22, true, 1, false},  {78, true, 1, false},
                          {86, true, 1, false}, {74, false, 1, false}, {74, true, 85, false}};
    for (const Case& c : cases) {
        holder_->layers = {};
        holder_->layers.layers[0].animId = c.pending;
        holder_->layers.layers[0].state = anim::LayerState::Pending;
        CurrentBall()->holder = kNoEntity;
        if (c.holds)
            BallGiveTo(*CurrentBall(), *holder_);
        holder_->script[0].bytes = {c.head, 0, 0, 0};
        EXPECT_EQ(CarrierMayArmSwitch(*holder_), c.mayswitch) << c.pending << " " << c.holds << " " << +c.head;
    }
}

TEST_F(BallHolderSteps, ABallOfAnEarlierPlayInTheHoldersHandsNeverStandsForTheBallInPlay)
{
    // A ball left from an earlier play that rolls into a player is his at once, beside the ball in play; the rules
    // must go on judging the ball in play, or they would credit the old ball's pass to him again each frame.
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallSetCurrent(2);
    BallGiveTo(BallAt(0), *holder_);
    EXPECT_EQ(BallHeldBy(holder_), &BallAt(0)) << "only the old ball: that is the one he holds";
    BallGiveTo(*CurrentBall(), *holder_);
    EXPECT_EQ(BallHeldBy(holder_), CurrentBall());
}

TEST_F(BallHolderSteps, GoingDownWithTheBallEndsThePlayWithTheKneelOrTheRunnersEvent)
{
    ASSERT_TRUE(BallArrayRegister(1));
    ASSERT_TRUE(IGStateCreateList());
    struct Case {
        PositionCode position;
        uint16_t event;
        uint8_t kneel;
    };
    const Case cases[] = {{PositionCode::QB, 32, 1}, {PositionCode::HB, 11, 0}};
    for (const Case& c : cases) {
        holder_->playingPosition = static_cast<uint8_t>(c.position);
        BallRecord& ball = *CurrentBall();
        BallGiveTo(ball, *holder_);
        ASSERT_EQ(BallHeldBy(holder_), &ball);
        holder_->script[0].bytes = {66, 0, 0, 0};
        AssignEntity entity = Entity();
        TakeKneeStart(entity);
        EXPECT_EQ(holder_->links[0], c.kneel != 0 ? 3 : 1);
        EXPECT_EQ(TakeKneeInterrupt(entity), c.kneel);
        const int32_t before = IGStateCountCode(static_cast<int16_t>(c.event));
        EXPECT_EQ(TakeKneeUpdate(entity), 0) << "still going down";
        EXPECT_EQ(IGStateCountCode(static_cast<int16_t>(c.event)), before);
        holder_->flags |= kPlayerDown;
        EXPECT_EQ(TakeKneeUpdate(entity), 0);
        EXPECT_EQ(TakeKneeUpdate(entity), 0);
        EXPECT_EQ(IGStateCountCode(static_cast<int16_t>(c.event)), before + 1) << "posted once";
        holder_->posture = 3;  // a pose on the ground: he gets up
        EXPECT_EQ(TakeKneeUpdate(entity), 1);
        EXPECT_EQ(holder_->script[0].Opcode(), 11);
        holder_->flags &= ~kPlayerDown;
    }
}

TEST_F(BallHolderSteps, TheCatchMoveTurnsTheCatcherByItsTurnByteOverMostOfTheCatchTime)
{
    ASSERT_TRUE(BallArrayRegister(1));
    CatchMoveRecord move{};
    move.type = 4;
    move.catchTime = 20.0f / kCatchFramesToTicks;  // twenty ticks
    const std::array<CatchBankEntry, 1> entries = {CatchBankEntry{{0, 0}, &move}};
    SetCatchBankSource(kCatchBank, entries);
    RegisterCatchState();
    struct Case {
        uint8_t byte3;
        int32_t turn;
    };
    // Bytes above 128 turn the other way; the turn is spread over 12 of the 20 ticks.
    const Case cases[] = {{200, (200 - 256) * 65536}, {64, 64 * 65536}, {0, 0}};
    for (const Case& c : cases) {
        const auto operand = EncodeAnimOperand(0, 0);
        holder_->script[0].bytes = {28, operand[0], operand[1], c.byte3};
        holder_->heading = core::kQuarterTurn;
        holder_->flags &= ~kPlayerAnimDone;
        AssignEntity entity = Entity();
        CatchMoveStart(entity);
        EXPECT_EQ(holder_->work.catchMove.catchTime, 20.0f);
        EXPECT_EQ(holder_->work.catchMove.turnTime, 12.0f);
        for (int update = 0; update < 9; ++update)
            EXPECT_EQ(CatchMoveUpdate(entity), 0);
        const int32_t turned =
            static_cast<int32_t>(((holder_->heading - core::kQuarterTurn) << 8)) >> 8;  // signed 24-bit
        EXPECT_NEAR(turned, c.turn, 12) << +c.byte3;
        holder_->flags |= kPlayerAnimDone;
        EXPECT_EQ(CatchMoveUpdate(entity), 1) << "the catch animation ended";
    }
    FreeCatchState();
    SetCatchBankSource(kCatchBank, {});
}

}  // namespace
}  // namespace match
