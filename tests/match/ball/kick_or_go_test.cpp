// The computer's kick-or-go rules on the real situation: fourth downs by field position, score and clock, and the
// try by the two-point chart, each only while its option is on.
#include "match/engine/kicking/kick_or_go.h"

#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/game_options.h"

#include "../engine_fixture.h"

namespace match {
namespace {

// Keeps both computer kicking options on and side 0 on offence, so a test that wants a rule silent
// has to switch its option off itself.
class KickOrGo : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        // Situation writes the quarter and timer into this clock. A fatal failure here also keeps
        // the test body from running.
        ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
        // Option 74 gates KickOnFourthDown and option 75 gates KickOnTry.
        OptgSet(74, 1);
        OptgSet(75, 1);
        ScrimSetOffenseSide(0);
    }
    /// The offence (side 0) with its lead, on a down at a spot with yards to go, in a quarter with seconds left.
    static void Situation(int32_t down, float spotY, float toGo, int32_t lead, int32_t quarter, int32_t seconds)
    {
        RulesSetDown(down);
        ScrimSetBallSpot(0, spotY);
        // The line to gain is a field position, not a distance: 8 to go from 10 puts it at 18.
        ScrimSetLineToGain(spotY + toGo);
        // The lead is added to one side's base of 20, so neither score goes below zero before the
        // unsigned cast: -4 gives 20 to 24, 14 gives 34 to 20.
        ScrimSetScore(0, static_cast<uint16_t>(20 + std::max(lead, 0)), ScoreNotify::No);
        ScrimSetScore(1, static_cast<uint16_t>(20 + std::max(-lead, 0)), ScoreNotify::No);
        ClockSetQuarter(quarter);
        ClockSetTimer(ClockTimer::GameClock, seconds);
    }
};

TEST_F(KickOrGo, FourthDownKicksByFieldScoreAndClock)
{
    struct Case {
        const char* name;
        // Yards from midfield, positive toward the opponent's goal: their 30 is 20, our own 20 is
        // -30.
        float spotY;
        float toGo;
        int32_t lead;
        int32_t quarter;
        int32_t seconds;
        bool kick;
    };
    const Case cases[] = {
        {"fourth and 1 from their 30, down 4 late", 20, 1, -4, 4, 120, false},
        {"fourth and 5 from midfield, tied, first quarter", 0, 5, 0, 1, 600, true},
        {"fourth and 1 from our own 20, first quarter", -30, 1, 0, 1, 600, true},
        {"fourth and 8 at their 40 down 20 in the third", 10, 8, -20, 3, 600, false},
        {"fourth and 8 from our 30 with 5 seconds in the half", -20, 8, 0, 2, 5, false},
        {"fourth and 2 from their 20 up 14 in the fourth", 30, 2, 14, 4, 300, false},
        {"fourth and 8 from their 20 up 3 in the fourth", 30, 8, 3, 4, 300, true},
    };
    for (const Case& c : cases) {
        Situation(4, c.spotY, c.toGo, c.lead, c.quarter, c.seconds);
        EXPECT_EQ(KickOnFourthDown(), c.kick) << c.name;
    }
    // Repeats the tied midfield row that kicks on fourth down, so only the down can turn the
    // answer to false.
    Situation(3, 0, 5, 0, 1, 600);
    EXPECT_FALSE(KickOnFourthDown()) << "only on fourth down";
    Situation(4, 0, 5, 0, 1, 600);
    OptgSet(74, 0);
    EXPECT_FALSE(KickOnFourthDown()) << "only while the option is on";
}

TEST_F(KickOrGo, TheTryFollowsTheTwoPointChart)
{
    struct Case {
        int32_t lead;  ///< after the touchdown
        int32_t quarter;
        int32_t seconds;
        bool kick;
    };
    // A lead of -1 appears twice because the clock flips its answer: kick in the second quarter,
    // go for two with 60 seconds left, when two points would lead and one would only tie.
    const Case cases[] = {{-2, 2, 300, false},  {1, 2, 300, false}, {2, 2, 300, true},
                          {-1, 2, 300, true},   {-1, 4, 60, false}, {-5, 4, 60, false},
                          {-40, 1, 300, false}, {40, 1, 300, true}, {0, 3, 300, true}};
    for (const Case& c : cases) {
        // The try is down 6, and 47 plus 3 puts the line to gain at 50, the goal line.
        Situation(6, 47, 3, c.lead, c.quarter, c.seconds);
        EXPECT_EQ(KickOnTry(), c.kick) << c.lead << " in quarter " << c.quarter;
    }
    OptgSet(75, 0);
    // Same as the row with a lead of 2 that kicks, so the false comes from the option alone.
    Situation(6, 47, 3, 2, 2, 300);
    EXPECT_FALSE(KickOnTry());
}

}  // namespace
}  // namespace match
