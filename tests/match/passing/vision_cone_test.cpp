// The passer's vision cone: its width follows his loaded awareness (a quarter of it for a passer who is no
// quarterback), and a throw toward a receiver outside it loses accuracy by quarter widths, more so when he has not
// been seen lately; the look turns toward its target one step at a time.
#include "match/engine/passing/vision_cone.h"

#include "core/math/angle.h"
#include "match/engine/blocking/block_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

constexpr float kUnitsPerDegree = 46603.38f;

class VisionConeTest : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        CreateVisionCone();
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {0.0f, -7.0f, 0.0f};
        passer_->previousPosition = passer_->position;
        passer_->rosterPosition = 0;
    }
    void TearDown() override
    {
        DestroyVisionCone();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    float WidthFor(int16_t awareness, uint8_t naturalPosition)
    {
        passer_->baseRatings[static_cast<size_t>(Rating::Awareness)] = awareness;
        passer_->ratings[static_cast<size_t>(Rating::Awareness)] = awareness;
        passer_->rosterPosition = naturalPosition;
        ResetVisionCone(passer_, nullptr);
        return static_cast<float>(GetVisionCone()->width) / kUnitsPerDegree;
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(VisionConeTest, TheConeWidensWithTheLoadedAwarenessOfAQuarterback)
{
    struct Case {
        int16_t awareness;
        uint8_t position;
        float degrees;
    };
    // From 191 down the floor of 20 degrees; at 255 the full 130; a running back at the helm sees a quarter.
    constexpr std::array<Case, 4> kCases = {{{150, 0, 20.0f}, {191, 0, 20.0f}, {255, 0, 130.0f}, {255, 1, 20.0f}}};
    for (const Case& c : kCases)
        EXPECT_NEAR(WidthFor(c.awareness, c.position), c.degrees, 0.01f) << c.awareness << " at " << int{c.position};
}

TEST_F(VisionConeTest, RunningAcrossTheFieldNarrowsTheFloorByHisVelocityNotHisFrameStep)
{
    // Nearly full speed sideways (0.95 of his top speed a tick): the floor drops to 20 - 9.5 degrees, either way.
    passer_->ratings[static_cast<size_t>(Rating::Speed)] = 255;
    for (const float sign : {1.0f, -1.0f}) {
        passer_->motion.velocity = {sign * 0.95f * 0.17723578f, 0.0f, 0.0f};
        passer_->previousPosition = passer_->position;
        EXPECT_NEAR(WidthFor(191, 0), 10.0f, 0.01f) << "running toward " << sign << " x";
    }
}

TEST_F(VisionConeTest, AThrowOutsideTheConeLosesAccuracyByQuarterWidths)
{
    (void)WidthFor(255, 0);
    VisionCone& cone = *GetVisionCone();
    cone.precise = 1;
    cone.facing = static_cast<int32_t>(30.0f * kUnitsPerDegree);
    RegisterBlockState();
    GetBlockState()->clock = 120;
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    // 0.75 cone widths off the facing: 97.5 degrees, one quarter width beyond the edge at 65 degrees, so
    // 1 - 2 x 0.25 = 0.5, halved for a receiver who holds no slot and so was never seen.
    const float off = 30.0f + 97.5f + 0.5f;
    receiver.position = {passer_->position.x + 20.0f * std::cos(off * 3.14159265f / 180.0f),
                         passer_->position.y + 20.0f * std::sin(off * 3.14159265f / 180.0f), 0.0f};
    (void)AccuracyTowardReceiver(receiver);
    EXPECT_FLOAT_EQ(cone.accuracyFactor, 0.25f);
    // A receiver still behind the line is always thrown to at full accuracy.
    receiver.position.y = -3.0f;
    (void)AccuracyTowardReceiver(receiver);
    EXPECT_FLOAT_EQ(cone.accuracyFactor, 1.0f);
}

TEST_F(VisionConeTest, TheLookTurnsOneStepAtATimeTowardItsAngle)
{
    (void)WidthFor(255, 0);
    VisionCone& cone = *GetVisionCone();
    ASSERT_GT(cone.turnStep, 0);
    cone.facing = core::kQuarterTurn;
    int32_t wanted = core::kQuarterTurn + 3 * cone.turnStep + 5;
    int32_t steps = 0;
    while (StepFacingToward(wanted) && steps < 10) {
        wanted = core::kQuarterTurn + 3 * cone.turnStep + 5;
        ++steps;
    }
    EXPECT_EQ(steps, 3) << "three whole steps, then the rest";
    EXPECT_EQ(cone.facing, core::kQuarterTurn + 3 * cone.turnStep + 5);
}

TEST_F(VisionConeTest, AWideConeInANarrowRangeCollapsesAroundAMiddleThatKeepsItInTheWholeRange)
{
    (void)WidthFor(255, 0);
    VisionCone& cone = *GetVisionCone();
    const auto at = [](float degrees) { return static_cast<int32_t>(std::lround(degrees * kUnitsPerDegree)); };
    const auto degreesOf = [](int32_t angle) { return static_cast<float>(angle & core::kAngleMask) / kUnitsPerDegree; };
    struct Case {
        float width;
        float edgeLow;
        float edgeHigh;
        float middle;  ///< where both edges collapse, half a degree either side
    };
    const Case cases[] = {
        {100, 250, 330, 290},  // the range's middle, 290, is as far as a cone of 100 degrees may go: kept
        {100, 300, 340, 290},  // the middle, 320, would push the cone past 340
        {100, 200, 240, 250},  // the middle, 220, would push it below 200
        {120, 200, 300, 260},  // only 260 to 280 holds a cone of 120
        {150, 200, 300, 270},  // wider than the whole range: its middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " in " << c.edgeLow << ".." << c.edgeHigh);
        cone.width = at(c.width);
        cone.edgeLow = at(c.edgeLow);
        cone.edgeHigh = at(c.edgeHigh);
        int32_t low = 0;
        int32_t high = 0;
        LookEdges(low, high);
        EXPECT_NEAR(degreesOf(low), c.middle - 0.5f, 0.01f);
        EXPECT_NEAR(degreesOf(high), c.middle + 0.5f, 0.01f);
    }
    // A range as wide as the cone keeps the plain edges.
    cone.width = at(100);
    cone.edgeLow = at(200);
    cone.edgeHigh = at(340);
    int32_t low = 0;
    int32_t high = 0;
    LookEdges(low, high);
    EXPECT_NEAR(degreesOf(low), 290, 0.01f);
    EXPECT_NEAR(degreesOf(high), 250, 0.01f);
}

TEST_F(VisionConeTest, AZoneIsHeldAfterMoreThan120TicksInItAndTheHoldLasts100Ticks)
{
    // The cone is updated once a frame, and a frame is two ticks.
    (void)WidthFor(255, 0);
    VisionCone& cone = *GetVisionCone();
    cone.facing = static_cast<int32_t>(90.0f * kUnitsPerDegree);
    cone.currentZone = 1;
    for (int32_t frame = 0; frame < 60; ++frame)
        ZoneHoldTick();
    EXPECT_EQ(cone.zoneHeld, 0) << "120 ticks in the zone do not pass 120";
    ZoneHoldTick();
    ASSERT_EQ(cone.zoneHeld, 1);
    EXPECT_EQ(cone.heldZone, 1);
    cone.facing = static_cast<int32_t>(150.0f * kUnitsPerDegree);
    for (int32_t frame = 0; frame < 49; ++frame)
        ZoneHoldTick();
    EXPECT_EQ(cone.zoneHeld, 1) << "98 ticks into the hold";
    ZoneHoldTick();
    EXPECT_EQ(cone.zoneHeld, 0) << "the hold ends after 100 ticks";
    EXPECT_EQ(cone.heldZone, 4);
}

}  // namespace
}  // namespace match
