// The passer's pass play on the players block: an all-out rush puts him in the hot read at the snap whatever he
// sees, a passer with no focus keeps the play's read weights, and a throw to avoid the sack never goes to an empty
// receiver slot.
#include "match/steps/pass_play.h"

#include "match/assign/assign_script.h"
#include "match/assign/command_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/pass_action.h"

#include "engine_fixture.h"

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
constexpr uint8_t kOpPassBlock = 31;
constexpr uint8_t kOpPassPlay = 18;

class PassPlay : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.strategy.codes.fill(kNoStrategy);
                player.position = {static_cast<float>(index) - 5.0f, side == 0 ? -1.0f : 1.0f, 0};
            }
        }
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {0.0f, -7.0f, 0.0f};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(PassPlay, EightRushersPutThePasserInTheHotReadWhateverHeSees)
{
    struct Case {
        int rushers;
        int blockers;
        int16_t awareness;
        bool hot;
    };
    // Eight rushers: hot even for a passer who sees nothing. Fewer rushers than blockers: never hot.
    const Case cases[] = {{8, 5, 0, true}, {8, 7, 255, true}, {4, 5, 255, false}, {3, 3, 0, false}};
    for (const Case& c : cases) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            PlayerRecordAt(1, index)->script[0].bytes = {static_cast<uint8_t>(index < c.rushers ? kOpRush : 0), 0, 0,
                                                         0};
            if (index > 0)
                PlayerRecordAt(0, index)->script[0].bytes = {
                    static_cast<uint8_t>(index <= c.blockers ? kOpPassBlock : 0), 0, 0, 0};
        }
        passer_->ratings[static_cast<size_t>(Rating::Awareness)] = c.awareness;
        AssignEntity entity{passer_->script.data(), 0, 0, passer_};
        (void)PassPlayStart(entity);
        const PassPlayState& state = passer_->work.passPlay;
        EXPECT_EQ(state.readState < 0, c.hot) << c.rushers << " " << c.blockers;
        EXPECT_EQ(state.aggressive != 0, c.hot);
        if (c.hot) {
            EXPECT_EQ(state.worstPressure, 8.0f);
        }
    }
}

TEST_F(PassPlay, APasserWithNoFocusKeepsThePlaysReadWeights)
{
    PassPlayState& state = passer_->work.passPlay;
    state.receiverWeight = {40, 1, 0, 90, 7};
    const auto before = state.receiverWeight;
    for (int32_t slot = 0; slot < 5; ++slot)
        BoostReceiverWeights(*passer_, state, slot, slot + 1);
    EXPECT_EQ(state.receiverWeight, before);
}

TEST_F(PassPlay, AThrowToAvoidTheSackAtAnEmptySlotGoesAway)
{
    // No play is selected, so every receiver slot is empty.
    SackAvoidThrow(*passer_);
    const AssignmentCommand& head = passer_->script[0];
    EXPECT_EQ(head.Opcode(), 15);
    EXPECT_EQ(head.bytes[1], static_cast<uint8_t>(PassActionKind::ThrowAway));
    EXPECT_EQ(head.bytes[2], kNoPassTarget);
}

}  // namespace
}  // namespace match
