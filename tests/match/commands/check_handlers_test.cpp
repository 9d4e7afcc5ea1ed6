// The shared check handlers as the ball holder's buttons reach them: from the pass play an arm move goes to the side
// that carries the ball, whichever of its buttons asks for it; away from the pass play the button away from the ball
// makes the move to its own side, and the first arm button makes it with no side.
#include "match/steps/check_handlers.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/players/player_play_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"

#include "../engine_fixture.h"

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

class CheckHandlers : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterPlayerPlayStates();
        holder_ = PlayerRecordAt(0, 0);
        holder_->script = {};
        holder_->position = {0, 0, 0};
        ASSERT_NO_FATAL_FAILURE(StartLivePlay());
        ASSERT_TRUE(BallArrayRegister(1));
        BallGiveTo(*CurrentBall(), *holder_);
        ASSERT_EQ(BallHeldBy(holder_), CurrentBall());
    }
    void TearDown() override
    {
        SetStandInControlInput(nullptr);
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    FieldPlayer* holder_ = nullptr;
};

TEST_F(CheckHandlers, TheHoldersArmButtonsPickTheMoveAndItsSide)
{
    constexpr uint8_t kPassPlay = 18;
    constexpr uint8_t kRun = 1;
    constexpr uint8_t kArmMove = 43;
    struct Case {
        uint8_t head;
        uint8_t carry;
        uint8_t byte;
        uint8_t bit;
        uint8_t pushed;
        uint8_t side;  ///< byte 2 of an arm move
    };
    const Case cases[] = {
        {kPassPlay, 1, 97, 7, kArmMove, 1},
        {kPassPlay, 2, 97, 7, kArmMove, 2},
        {kPassPlay, 1, 98, 0, kArmMove, 1},
        {kPassPlay, 2, 98, 0, kArmMove, 2},
        {kPassPlay, 2, 97, 6, kArmMove, 2},
        {kRun, 2, 97, 6, kArmMove, 0},
        {kRun, 2, 97, 7, kArmMove, 2},
        {kRun, 1, 98, 0, kArmMove, 1},
        // A holder with no carrying side yet: each button moves to the side it names as the other one.
        {kPassPlay, 0, 97, 7, kArmMove, 2},
        {kPassPlay, 0, 98, 0, kArmMove, 1},
    };
    for (const Case& c : cases) {
        holder_->script = {};
        holder_->script[0].bytes = {c.head, 0, 0, 0};
        PlayerSetCarryArm(*holder_, c.carry);
        UserControlInput input{};
        input.bytes[c.byte] = static_cast<uint8_t>(1u << c.bit);
        SetStandInControlInput(&input);
        AssignEntity entity{holder_->script.data(), holder_->team, holder_->index, holder_};
        EXPECT_EQ(CheckCarrierInput(entity), 0);
        const std::string name = "head " + std::to_string(c.head) + ", carry " + std::to_string(c.carry) + ", byte " +
                                 std::to_string(c.byte) + " bit " + std::to_string(c.bit);
        EXPECT_EQ(holder_->script[0].Opcode(), c.pushed) << name;
        EXPECT_EQ(holder_->script[1].Opcode(), c.head) << name;
        if (c.pushed == kArmMove) {
            EXPECT_EQ(holder_->script[0].bytes[2], c.side) << name;
        }
    }
}

TEST_F(CheckHandlers, TheDefendersFirstSwipeButtonGoesForTheArmThatCarriesTheBall)
{
    constexpr uint8_t kNoAction = 0;
    constexpr uint8_t kSwipeLeft = 44;
    constexpr uint8_t kSwipeRight = 43;
    FieldPlayer* defender = PlayerRecordAt(1, 0);
    ASSERT_NE(defender, nullptr);
    defender->script = {};
    defender->position = {0, 5, 0};
    const std::pair<uint8_t, uint8_t> cases[] = {{1, kSwipeLeft}, {2, kSwipeRight}, {0, kNoAction}};
    for (const auto& [carry, action] : cases) {
        PlayerSetCarryArm(*holder_, carry);
        PlayerPlayState& state = PlayStateOf(*defender);
        state.pendingAction = kNoAction;
        state.actionTimer = 30;  // armed by an earlier press
        UserControlInput input{};
        input.bytes[101] = 1u << 1;
        SetStandInControlInput(&input);
        AssignEntity entity{defender->script.data(), defender->team, defender->index, defender};
        EXPECT_EQ(CheckDefenderInput(entity), 0);
        EXPECT_EQ(state.pendingAction, action) << "carry " << int{carry};
    }
}

}  // namespace
}  // namespace match
