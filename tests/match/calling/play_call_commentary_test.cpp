// The play-call line's bit codes and guards, as the play-calling rules state them.
#include "match/control/play_call_commentary.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

// Checks how clock, down, distance and score turn into bit codes, and which facts keep the line
// silent. ThirdAndOne gives a plain running situation, from which the guard test changes one fact
// at a time. Requests go to a counting hook, so silence is measured as a count of zero.
PlayCallFacts ThirdAndOne()
{
    PlayCallFacts facts;
    facts.down = 3;
    facts.yardsToGo = 1;
    facts.possessionPlayType = 4;
    facts.possessionClass = PlayCallClass::Run;
    return facts;
}

TEST(PlayCallCodes, TheSituationBecomesTheBitCodesOfTheLine)
{
    struct Clock {
        int32_t quarter, seconds, code;
    };
    // Codes add up as time runs out. In the fourth quarter 90 seconds give 4, 60 give 4 + 8 = 12,
    // and 5 add 16 for 28. The second quarter gives 1 at 60 and 3 at 30.
    for (const Clock c : {Clock{4, 91, 0},
                          {4, 90, 4},
                          {4, 61, 4},
                          {4, 60, 12},
                          {4, 5, 12 | 16},
                          {2, 61, 0},
                          {2, 60, 1},
                          {2, 31, 1},
                          {2, 30, 3},
                          {1, 5, 16},
                          {3, 40, 0}})
        EXPECT_EQ(PlayCallTimeCode(c.quarter, c.seconds), c.code) << c.quarter << " " << c.seconds;
    const std::vector<std::pair<int32_t, int32_t>> downs{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {kTryDown, 16}};
    for (auto [down, code] : downs)
        EXPECT_EQ(PlayCallDownCode(down), code) << down;
    const std::vector<std::pair<int32_t, int32_t>> yards{{0, 1}, {1, 8}, {2, 2}, {3, 4}, {4, 0}, {10, 0}};
    for (auto [yardsToGo, code] : yards)
        EXPECT_EQ(PlayCallYardsCode(yardsToGo), code) << yardsToGo;
    const std::vector<std::pair<int32_t, int32_t>> gaps{{0, 1}, {-2, 2}, {3, 4}, {-6, 8}, {8, 16}, {9, 0}, {-21, 0}};
    // The bit 0x20 is expected for every gap listed, so a gap of 9, which has no code of its own,
    // still gives 0x20.
    for (auto [gap, code] : gaps)
        EXPECT_EQ(PlayCallGapCode(gap), code | 0x20) << gap;
    EXPECT_EQ(PlayCallLeadCode(0), 1);
    EXPECT_EQ(PlayCallLeadCode(-3), 2);
    EXPECT_EQ(PlayCallLeadCode(7), 0);
}

int32_t gRequestsSeen = 0;
int CountRequest(uint32_t, std::span<const int32_t>)
{
    return ++gRequestsSeen;
}

TEST(PlayCallCodes, DrillsTheFirstSnapAndTheScrimmageFlagSayNothing)
{
    SetCommentaryRequestHook(CountRequest);
    for (int guard = 0; guard < 3; ++guard) {
        PlayCallFacts facts = ThirdAndOne();
        facts.practiceDrill = guard == 0;
        facts.down = guard == 1 ? 0 : facts.down;
        facts.scrimmageFlag = guard == 2;
        PlayCallCommentary state;
        PreparePlayCallCommentary(state, facts, true);
        EXPECT_EQ(state.situation, -1);
        // Set by hand so that there is a line to say; only the guard can then explain a count of
        // zero.
        state.situation = 4;
        gRequestsSeen = 0;
        RequestPlayCallCommentary(state, facts, false);
        EXPECT_EQ(gRequestsSeen, 0) << "guard " << guard;
        EXPECT_EQ(state.situation, -1) << "the line is forgotten even when nothing was said";
    }
    // The hook is global and must not stay set for later tests.
    SetCommentaryRequestHook(nullptr);
}

}  // namespace
}  // namespace match
