// The computer defence's shift weights before the snap: a goal-line or bunch front keeps everybody in the normal
// call, the offence's favourite run direction and its strength draw the shifts that way, and a move never takes
// more weight than a state holds.
#include "match/engine/coverage/defense_presnap.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"

#include "engine_fixture.h"

namespace match {
namespace {

using DefensePreSnap = EngineStateTest;

ShiftWeights Base()
{
    return {500, 0, 200, 200, 100};
}

TEST_F(DefensePreSnap, AFrontOfFormationNineOrThirtySevenStaysInTheNormalCall)
{
    ScrimSetBallSpot(0, 0);
    for (const int32_t formation : {9, 37}) {
        ShiftTendencies t;
        t.defenceFormation = formation;
        t.firstKind = 1;
        t.firstBits = 0x2;
        ShiftWeights weights = Base();
        AdjustShiftWeights(t, weights, 0, ShiftGroup::Linebackers);
        EXPECT_EQ(weights, (ShiftWeights{1000, 0, 0, 0, 0})) << formation;
    }
}

TEST_F(DefensePreSnap, TheOffencesRunsAndStrengthDrawTheShiftsTheirWay)
{
    ScrimSetBallSpot(0, 0);
    struct Case {
        const char* what;
        ShiftTendencies t;
        ShiftWeights expected;
    };
    ShiftTendencies left;
    left.firstKind = 1;
    left.firstBits = 0x2;
    ShiftTendencies strong;
    strong.strengthRight = true;
    strong.withStrength = 0.4f;
    strong.againstStrength = 0.2f;
    ShiftTendencies passes;
    passes.firstKind = 2;
    const Case cases[] = {
        // Left: half of the right shift goes left, then 15 % of the normal call, then 25 % of what it keeps.
        {"runs to the left", left, {319, 0, 375, 100, 206}},
        // With the strength by 0.2: 20 % of the left shift and 10 % of the normal call go right.
        {"runs with the strength on the right", strong, {450, 0, 160, 290, 100}},
        {"a passing offence", passes, {425, 0, 200, 200, 175}},
    };
    for (const Case& c : cases) {
        ShiftWeights weights = Base();
        AdjustShiftWeights(c.t, weights, 0, ShiftGroup::Linebackers);
        EXPECT_EQ(weights, c.expected) << c.what;
    }
}

TEST_F(DefensePreSnap, AMoveNeverTakesMoreThanTheStateHolds)
{
    ShiftWeights weights = {10, 0, 0, 0, 0};
    MoveWeight(0, weights, 4, 3.0f);
    EXPECT_EQ(weights, (ShiftWeights{0, 0, 0, 0, 10}));
    MoveWeight(4, weights, 0, -1.0f);
    EXPECT_EQ(weights, (ShiftWeights{0, 0, 0, 0, 10})) << "a negative share moves nothing";
}

TEST_F(DefensePreSnap, TheComputerDefenceReadsTheOffenceOnlyOnceItIsSetAndNobodyIsInMotion)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_NE(PlayInfoInit(), nullptr);
    ASSERT_TRUE(MotionManRegister());
    ScrimSetOffenseSide(0);
    ScrimSetBallSpot(0, 0);
    struct Case {
        const char* label;
        bool allReady;
        bool motion;
        bool reads;
    };
    for (const Case c : {Case{"one player unready", false, false, false}, Case{"a man in motion", true, true, false},
                         Case{"set and still", true, false, true}}) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer& player = *PlayerRecordAt(0, index);
            player.flags |= kPlayerReadyFlag;
            if (!c.allReady && index == 4)
                player.flags &= ~kPlayerReadyFlag;
        }
        MotionManBlock()->man = c.motion ? PlayerRecordAt(0, 3)->Handle() : 0;
        PassTargetInfo& info = *GetPassTargetInfo();
        info.preSnapActive = 1;
        info.shiftCountdown = 2;
        DefensePreSnapUpdate(info);
        EXPECT_EQ(info.preSnapActive, c.reads ? 0 : 1) << c.label;
        EXPECT_EQ(info.shiftCountdown, 0) << c.label << ": the countdown runs out whatever the offence does";
    }
    MotionManBlock()->man = 0;
    PlayInfoRelease();
    ForgetPlayers();
}

}  // namespace
}  // namespace match
