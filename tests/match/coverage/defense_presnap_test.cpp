// The computer defence's shift weights before the snap: a goal-line or bunch front keeps everybody in the normal
// call, the offence's favourite run direction and its strength draw the shifts that way, and a move never takes
// more weight than a state holds.
#include "match/engine/coverage/defense_presnap.h"
#include "match/flow/state/scrimmage.h"

#include "../engine_fixture.h"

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

}  // namespace
}  // namespace match
