// The snap and pre-snap steps on the players block: the pre-snap read's chance by Awareness, the snap variants, a
// player already moving who leaves the snap step at once, and which linemen are armed to flinch late in a half.
#include "match/steps/snap_kick/snap_steps.h"

#include "match/assign/presnap/defensive_set.h"
#include "match/flow/rules/game_clock.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class SnapSteps : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
    static FieldPlayer& Lineman(PositionCode position, uint8_t command)
    {
        FieldPlayer& player = *PlayerRecordAt(0, 1);
        player.playingPosition = static_cast<uint8_t>(position);
        player.script = {};
        player.script[0].bytes = {command, 0, 0, 0};
        return player;
    }
};

TEST_F(SnapSteps, TheReadIsRightMoreOftenTheMoreAwareTheReceiver)
{
    struct Case {
        int32_t awareness;  ///< 0..255
        float chance;
    };
    // 152 is 59 on the 0..99 scale, 232 is 90.
    const Case cases[] = {{0, 0.5f}, {152, 0.5f}, {155, 0.7f}, {186, 0.8f}, {194, 0.85f}, {232, 0.97f}, {255, 0.97f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PreSnapReadChance(c.awareness), c.chance) << c.awareness;
}

TEST_F(SnapSteps, EachSnapKindPlaysItsVariantAndLargerKindsThePlainOne)
{
    const uint8_t expected[] = {1, 2, 3, 4, 7, 5, 6, 12, 13, 14, 15, 16};
    for (uint8_t kind = 0; kind < 12; ++kind)
        EXPECT_EQ(SnapVariant(kind), expected[kind]) << +kind;
    EXPECT_EQ(SnapVariant(40), 2);
}

TEST_F(SnapSteps, APlayerAlreadyMovingLeavesTheSnapStepAtOnce)
{
    FieldPlayer& player = Lineman(PositionCode::QB, 52);
    player.speed = 0.05f;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    EXPECT_EQ(TakeSnapStart(entity), 0);
    EXPECT_EQ(TakeSnapUpdate(entity), 1);
    player.speed = 0.0f;
    EXPECT_EQ(TakeSnapStart(entity), 0);
    EXPECT_EQ(TakeSnapUpdate(entity), 0);
}

TEST_F(SnapSteps, AnyLinemanIsArmedToFlinchWithTimeLeftAndOthersAlways)
{
    // The clock starts in no quarter ("other quarters"): a tackle or guard is armed, as is every other position.
    struct Case {
        int32_t secondsLeft;
        PositionCode position;
    };
    const Case cases[] = {
        {100, PositionCode::LT}, {130, PositionCode::RG}, {100, PositionCode::C}, {10, PositionCode::WR}};
    for (const Case& c : cases) {
        ClockSetTimer(ClockTimer::GameClock, c.secondsLeft);
        FieldPlayer& player = Lineman(c.position, 68);
        player.work.setStance = {};
        ArmFlinch(player);
        EXPECT_EQ(player.work.setStance.flinchArmed, 1) << c.secondsLeft << " " << static_cast<int>(c.position);
    }
    // While another lineman flinches nobody else of the line is armed; a player not getting set is left alone.
    FieldPlayer& other = Lineman(PositionCode::QB, 52);
    other.work.setStance = {};
    ArmFlinch(other);
    EXPECT_EQ(other.work.setStance.flinchArmed, 0);
}

TEST_F(SnapSteps, ACountCalledAtTheLineArmsEveryManOfTheOffenseStandingSetAndNobodyElse)
{
    // The count's movers: a tackle and a back standing set are armed to flinch with it; a receiver on his route
    // keeps his work bytes, which are the route's and not a set's.
    FieldPlayer& caller = *PlayerRecordAt(0, 0);
    caller.playingPosition = static_cast<uint8_t>(PositionCode::QB);
    caller.script = {};
    caller.script[0].bytes = {69, 0, 0, 0};
    struct Case {
        uint8_t index;
        PositionCode position;
        uint8_t command;
        uint8_t armed;  ///< the armed byte after the count
    };
    const Case cases[] = {{1, PositionCode::LT, 68, 1}, {2, PositionCode::HB, 68, 1}, {3, PositionCode::WR, 19, 0}};
    for (const Case& c : cases) {
        FieldPlayer& player = *PlayerRecordAt(0, c.index);
        player.playingPosition = static_cast<uint8_t>(c.position);
        player.script = {};
        player.script[0].bytes = {c.command, 0, 0, 0};
        player.work.setStance = {};
    }
    CadenceCallReactions(caller);
    for (const Case& c : cases)
        EXPECT_EQ(PlayerRecordAt(0, c.index)->work.setStance.flinchArmed, c.armed) << +c.index;
}

TEST_F(SnapSteps, LateInTheSecondQuarterATackleIsArmedOnlyWithAFalseStartOptionOn)
{
    ClockSetQuarter(2);
    ClockSetTimer(ClockTimer::GameClock, 60);
    struct Case {
        int32_t option;  ///< the false-start option turned on, -1 none
        uint8_t armed;
    };
    const Case cases[] = {{-1, 0}, {73, 1}, {76, 1}, {75, 0}};
    for (const Case& c : cases) {
        for (const int32_t option : {73, 74, 75, 76})
            OptgSet(option, option == c.option ? 1 : 0);
        FieldPlayer& tackle = Lineman(PositionCode::LT, 68);
        tackle.work.setStance = {};
        ArmFlinch(tackle);
        EXPECT_EQ(tackle.work.setStance.flinchArmed, c.armed) << "option " << c.option;
    }
    for (const int32_t option : {73, 74, 75, 76})
        OptgSet(option, 0);
}

}  // namespace
}  // namespace match
