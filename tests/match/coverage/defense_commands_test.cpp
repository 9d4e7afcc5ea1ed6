// After the ball changes hands the side without it goes after the new holder: each player's command becomes the
// pursuit (2), behind a catch or a pair in progress, while a pair that is a block turned rush keeps its script.
#include "match/engine/coverage/pursuit.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <array>

namespace match {
namespace {

constexpr uint8_t kRush = 2;

uint8_t Agree(AssignEntity&)
{
    return 1;
}
/// Commands that give way whenever asked and start doing nothing: the test reads only the scripts.
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

class DefenseCommands : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }
};

TEST_F(DefenseCommands, TheSideWithoutTheBallGoesAfterItsNewHolder)
{
    // Side 1 intercepted: its player 4 holds the ball, so side 0 pursues, whatever the scrimmage's possession says.
    ScrimSetOffenseSide(0);
    BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 4));
    struct Case {
        uint8_t head;
        uint8_t operand;
        std::array<uint8_t, 2> after;  ///< the first two opcodes of the script afterwards
        const char* what;
    };
    constexpr std::array<Case, 5> kCases = {{
        {19, 0, {kRush, 0}, "a route is replaced"},
        {37, 0, {kRush, 0}, "a zone is replaced"},
        {28, 0, {28, kRush}, "a catch in progress goes on first"},
        {32, 1, {32, kRush}, "a pair in progress goes on first"},
        {32, 2, {32, 33}, "a block turned rush keeps its script"},
    }};
    for (uint8_t i = 0; i < kCases.size(); ++i) {
        FieldPlayer& player = *PlayerRecordAt(0, i);
        player.script = {};
        player.script[0] = AssignmentCommand{{kCases[i].head, kCases[i].operand, 0, 0}};
        player.script[1] = AssignmentCommand{{33, 0, 0, 0}};
    }
    FieldPlayer& holderMate = *PlayerRecordAt(1, 0);
    holderMate.script[0] = AssignmentCommand{{33, 0, 0, 0}};
    DefenseCommandsRefresh();
    for (uint8_t i = 0; i < kCases.size(); ++i) {
        const FieldPlayer& player = *PlayerRecordAt(0, i);
        EXPECT_EQ(player.script[0].Opcode(), kCases[i].after[0]) << kCases[i].what;
        EXPECT_EQ(player.script[1].Opcode(), kCases[i].after[1]) << kCases[i].what;
    }
    EXPECT_EQ(holderMate.script[0].Opcode(), 33) << "the holder's side keeps its blocks";
}

}  // namespace
}  // namespace match
