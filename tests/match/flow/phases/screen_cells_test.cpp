// The small cells that the match shares with its screens: the kick meter's percent scale and its kick-off countdown,
// the play flags and their flight marks, and the decision on a foul with its accept or decline popup and the yards
// each option leaves.
#include "match/engine/kicking/kick_meter.h"
#include "match/flow/rules/penalty_decision.h"
#include "match/flow/state/play_flags.h"
#include "match/world/events/play_result.h"

#include "core/state/tick_clock.h"

#include "../match_fixture.h"

#include <cmath>

namespace match {
namespace {

// Puts fresh cells under each test: the meter and the tick clock are registered only after the
// base fixture is set up, and the decision and the play flags are reset, so no test depends on
// what another left. The tests then drive the cells through their setters and read back what a
// screen would read.
class ScreenCells : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        ASSERT_TRUE(KickMeterRegister());
        ASSERT_NE(core::TickClockRegister(1), nullptr);
        PenaltyDecisionReset(PenaltyChoice::Open);
        MatchCountersReset();
    }
    static void Tick(int32_t ticks)
    {
        // Adding time only makes ticks due. The loop takes them one by one until a step returns 0,
        // so the clock has moved on by the time the caller reads it.
        core::TickClockAddTime(ticks);
        while (core::TickClockStep() != 0) {
        }
    }
};

TEST_F(ScreenCells, TheKickMeterFillsAndReadsItsPercentScale)
{
    struct Case {
        float percent;
        float power;
        float readBack;
    };
    // Up to 100 percent the power is the percent times 1.32, so 50 gives 66. Above that the power
    // stops at 163, 31 past the 132 of a full kick, and those 31 are worth 33.3 percent: 200 is
    // stored as 163 and reads back as 133.3.
    constexpr Case kCases[] = {
        {100, 132, 100},                                   // the top of the power range
        {200, 163, 100 + 31 * 33.300003f * 0.032258064f},  // past the top: the meter is full
        {50, 66, 50},
        {0, 0, 50},  // below the minimum of a kick the minimum is read
    };
    for (const Case& c : kCases) {
        SetKickMeterPower(c.percent);
        EXPECT_NEAR(KickMeter().power, c.power, 1e-3) << c.percent;
        EXPECT_NEAR(KickMeterPower(), c.readBack, 1e-3) << c.percent;
    }
    // Written straight into the cell, 40 would be about 30 percent of 132, so the read lifts it to
    // the minimum. The stored power is not what the read returns.
    KickMeter().power = 40;
    EXPECT_FLOAT_EQ(KickMeterPower(), 50) << "a power of 40 reads as the minimum";
    // Overpower is the share of the 31 units above 132: 148.5 lies 16.5 above, which gives about
    // 0.53, and 132 itself gives 0.
    KickMeter().power = 148.5f;
    EXPECT_NEAR(KickMeterOverpower(), 16.5f * 0.032258064f, 1e-6);
    KickMeter().power = 132;
    EXPECT_FLOAT_EQ(KickMeterOverpower(), 0);
    SetKickMeterAccuracy(-3);
    EXPECT_FLOAT_EQ(KickMeterAccuracy(), -1);
}

TEST_F(ScreenCells, AResetKickMeterKeepsItsCountdownAndTheAimMayBeReadByHalves)
{
    EXPECT_EQ(KickMeter().countdown, kKickMeterCountdownOff) << "registered off";
    SetKickMeterPower(120);
    SetKickMeterAccuracy(0.5f);
    SetKickMeterAim(0.25f, -0.5f);
    KickMeterStartCountdown();
    // Either half of the aim may be passed as null and is then skipped.
    float y = 0;
    KickMeterAim(nullptr, &y);
    EXPECT_FLOAT_EQ(y, -0.5f);
    KickMeterReset(0);
    // Starts at a value other than the expected 0, so a read that wrote nothing would fail.
    float x = 1;
    KickMeterAim(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(KickMeter().power, 0);
    EXPECT_EQ(KickMeterAccuracy(), 0);
    EXPECT_EQ(KickMeter().countdown, 0);
}

TEST_F(ScreenCells, TheFlagsAnswerTheirLastValueAndAPhaseClearsTheFlight)
{
    // Each exchange stores the new value and returns the one before it, so the second call returns
    // the 1 stored by the first. A check through an exchange therefore also changes the flag.
    EXPECT_EQ(ExchangeClockFlag(1), 0);
    EXPECT_EQ(ExchangeClockFlag(2), 1);
    EXPECT_EQ(ExchangeFlightFlag(1), 0);
    EXPECT_EQ(ExchangePhaseFlag(0), 0);
    EXPECT_EQ(ExchangeFlightFlag(1), 1) << "phase 0 leaves the flight flag";
    EXPECT_EQ(ExchangePhaseFlag(3), 0);
    EXPECT_EQ(ExchangeFlightFlag(0), 0) << "another phase clears it";
    EXPECT_FALSE(PerPlaySelectorByte().has_value()) << "the selector byte is unset until a kick's set-up stores it";
    SetPerPlaySelectorByte(0);
    EXPECT_EQ(PerPlaySelectorByte(), std::optional<uint8_t>(0)) << "stored as 0 and marked as set";
    MatchCountersReset();
    EXPECT_EQ(ExchangeClockFlag(0), 0);
    EXPECT_EQ(ExchangePhaseFlag(0), 0);
    EXPECT_FALSE(PerPlaySelectorByte().has_value());
}

TEST_F(ScreenCells, AFlightKeepsItsFirstEndMarkAndTheEndClearsTheClockFlag)
{
    // The clock must have moved before the start mark, because cleared marks read as 0 and a
    // flight started at tick 0 would look like none.
    Tick(10);
    FlightStartMark();
    const uint32_t start = FlightStartTick();
    EXPECT_NE(start, 0u);
    Tick(20);
    ExchangeFlightFlag(1);
    ExchangeClockFlag(1);
    FlightEndMark();
    const uint32_t end = FlightEndTick();
    EXPECT_GT(end, start);
    EXPECT_EQ(ExchangeFlightFlag(0), 0) << "the first end mark clears the flight flag";
    Tick(20);
    // Both flags are raised again to tell the two effects apart: the repeated end mark leaves the
    // flight flag at 1 and the end tick alone, but still clears the clock flag.
    ExchangeFlightFlag(1);
    ExchangeClockFlag(1);
    FlightEndMark();
    EXPECT_EQ(FlightEndTick(), end) << "the second keeps the first";
    EXPECT_EQ(ExchangeFlightFlag(0), 1);
    EXPECT_EQ(ExchangeClockFlag(0), 0) << "every end mark clears the clock flag";
    FlightMarksClear();
    EXPECT_EQ(FlightStartTick(), 0u);
    EXPECT_EQ(FlightEndTick(), 0u);
}

TEST_F(ScreenCells, ThePopupTakesAButtonOrClosesWithNoAnswerAfterItsTime)
{
    PenaltyDecisionAsk();
    EXPECT_TRUE(PenaltyDecisionShown());
    EXPECT_EQ(PenaltyDecisionChoice(), PenaltyChoice::Open);
    PenaltyDecisionAnswer(1);
    EXPECT_FALSE(PenaltyDecisionShown());
    EXPECT_EQ(PenaltyDecisionChoice(), PenaltyChoice::Decline);

    PenaltyDecisionAsk();
    PenaltyDecisionAnswer(7);
    EXPECT_EQ(PenaltyDecisionChoice(), PenaltyChoice::Open) << "a button that is not one of the two decides nothing";

    PenaltyDecisionAsk();
    for (int32_t frame = 0; frame < kPenaltyPopupFrames; ++frame)
        PenaltyDecisionTick();
    EXPECT_TRUE(PenaltyDecisionShown()) << "still up when its count reaches the end";
    EXPECT_EQ(PenaltyDecisionFrames(), kPenaltyPopupFrames);
    // The popup closes on the tick after the count is full, so it takes kPenaltyPopupFrames + 1
    // ticks in all.
    PenaltyDecisionTick();
    EXPECT_FALSE(PenaltyDecisionShown());
    EXPECT_EQ(PenaltyDecisionChoice(), PenaltyChoice::NoAnswer);
    PenaltyDecisionTick();
    EXPECT_EQ(PenaltyDecisionFrames(), kPenaltyPopupFrames) << "a closed popup counts no more";
}

TEST_F(ScreenCells, AnOptionsYardsToGoRunToItsSeriesLineOrTheLineToGain)
{
    ScrimSetOffenseSide(0);
    ScrimSetLineToGain(20);
    struct Case {
        float spot;
        int32_t flags;
        float yards;
    };
    constexpr int32_t kMirrored = 1 << 3;
    constexpr int32_t kNewSeries = 1 << 4;
    // With side 0 on offence the goal line is at 50. A new series needs 10 yards or the rest of
    // the field if that is less: 50 - 45 = 5. Otherwise the distance is the line to gain less the
    // spot, 20 - 12 = 8, and mirrored it is -20 + 12 = -8, so the sign follows the direction of
    // play.
    constexpr Case kCases[] = {
        {45, kNewSeries, 5},               // inside the 40 beyond midfield: goal to go
        {10, kNewSeries, 10},              // a new series
        {-45, kNewSeries | kMirrored, 5},  // given from the other end
        {12, 0, 8},                        // the same series: to the line to gain
        {12, kMirrored, -8},               // mirrored: both the spot and the line to gain turn
    };
    for (const Case& c : kCases) {
        PlayResult option{};
        option.spotY = c.spot;
        option.flags = c.flags;
        EXPECT_FLOAT_EQ(PenaltyOptionYardsToGo(option), c.yards) << c.spot << " flags " << c.flags;
    }
    PlayResult mirrored{};
    mirrored.spotY = 30;
    mirrored.flags = kMirrored;
    EXPECT_FLOAT_EQ(PenaltyOptionSpot(mirrored), -30);
    mirrored.flags = 0;
    EXPECT_FLOAT_EQ(PenaltyOptionSpot(mirrored), 30);
}

}  // namespace
}  // namespace match
