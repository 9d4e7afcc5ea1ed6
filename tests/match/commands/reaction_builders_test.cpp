// The builders that push reactions into a player's script, and who may switch the user's control away from a man on
// the ground: a stagger is refused while a busy command runs, a hit reaction waits on the ball in the air rather than
// on the phase, and the user's poll before the snap reaches only the men of a side whose controller steers another.
#include "match/assign/commands/player_commands.h"

#include "match/assign/commands/assign_script.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

constexpr uint8_t kStagger = 5;
constexpr uint8_t kHitReaction = 87;
constexpr uint8_t kBallPass = 4;
constexpr uint8_t kBallLoose = 5;

class ReactionBuilders : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_NO_FATAL_FAILURE(StartLivePlay());
        ASSERT_TRUE(BallArrayRegister(1));
        player_ = PlayerRecordAt(1, 4);
        player_->script = {};
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }
    /// The player's script with only a head command.
    void Head(uint8_t opcode)
    {
        player_->script = {};
        player_->script[0].bytes = {opcode, 0, 0, 0};
    }

    FieldPlayer* player_ = nullptr;
};

TEST_F(ReactionBuilders, AStaggerIsRefusedWhileABusyCommandRunsAndPushedOtherwise)
{
    constexpr uint8_t kGetUp = 11;
    constexpr uint8_t kIdle = 0;
    Head(kGetUp);
    EXPECT_EQ(AssignPushOpcode5(*player_, 1), 0);
    EXPECT_EQ(player_->script[0].Opcode(), kGetUp);
    EXPECT_EQ(player_->script[1].Opcode(), 0);
    Head(kIdle);
    EXPECT_EQ(AssignPushOpcode5(*player_, 1), 1);
    EXPECT_EQ(player_->script[0].Opcode(), kStagger);
    EXPECT_EQ(player_->script[0].bytes[1], 1);
}

TEST_F(ReactionBuilders, AHitReactionWaitsOnTheBallInTheAirWhateverThePhase)
{
    struct Case {
        PlayPhase phase;
        uint8_t ballState;
        uint8_t head;
        bool allowed;
    };
    constexpr uint8_t kIdle = 0;
    constexpr uint8_t kCatchMove = 28;
    const Case cases[] = {
        {PlayPhase::DuringPlay, kBallPass, kIdle, true},         {PlayPhase::PostPlay, kBallPass, kIdle, true},
        {PlayPhase::DuringPlay, kBallLoose, kIdle, false},       {PlayPhase::DuringPlay, kBallPass, kCatchMove, false},
        {PlayPhase::DuringPlay, kBallPass, kHitReaction, false}, {PlayPhase::DuringPlay, kBallPass, kStagger, false},
    };
    for (const Case& c : cases) {
        SetPlayPhase(0, c.phase);
        BallSetState(*CurrentBall(), c.ballState, 0);
        Head(c.head);
        const std::string name = "phase " + std::to_string(static_cast<int32_t>(c.phase)) + ", ball state " +
                                 std::to_string(c.ballState) + ", head " + std::to_string(c.head);
        EXPECT_EQ(HitReactionAllowed(*player_), c.allowed) << name;
        EXPECT_EQ(AssignPushOpcode87(*player_, 2), c.allowed ? 1 : 0) << name;
        EXPECT_EQ(player_->script[0].Opcode(), c.allowed ? kHitReaction : c.head) << name;
    }
    // The stagger keeps its own phase test: after the whistle nobody staggers.
    SetPlayPhase(0, PlayPhase::PostPlay);
    Head(kIdle);
    EXPECT_FALSE(ReactionAllowed(*player_));
}

TEST_F(ReactionBuilders, OnlyTheMenOfASideWhoseControllerSteersAnotherAreSteeredElsewhere)
{
    FieldPlayer& steered = *PlayerRecordAt(0, 0);
    FieldPlayer& teammate = *PlayerRecordAt(0, 1);
    FieldPlayer& opponent = *PlayerRecordAt(1, 0);
    PersonOnSide0(false);
    EXPECT_FALSE(SideSteersAnother(teammate)) << "a computer side steers nobody";
    PersonOnSide0(true);
    steered.controller = 0;
    EXPECT_FALSE(SideSteersAnother(steered));
    EXPECT_TRUE(SideSteersAnother(teammate));
    EXPECT_FALSE(SideSteersAnother(opponent));
}

}  // namespace
}  // namespace match
