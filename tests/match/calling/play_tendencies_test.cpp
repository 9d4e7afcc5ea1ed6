// The computer's reading of the play history: its mirror chance, the direction flags of a flipped play, the oldest
// call falling off, and the coverage boost against a receiver who is thrown to again and again.
#include "match/people/play_tendencies.h"

#include "match/flow/state/play_info.h"

#include <gtest/gtest.h>

namespace match {
namespace {

TEST(PlayTendencies, TheMirrorChanceLeansWithTheBallAndTheTendencies)
{
    constexpr int32_t kPassType = 1;
    constexpr int32_t kRunType = 11;
    constexpr int32_t kKickType = 21;
    EXPECT_EQ(CpuMirrorChance(kPassType, kPassLeft, 0, 0.0f), 65) << "a left pass from the middle, no tendencies";
    EXPECT_EQ(CpuMirrorThreshold(kPassType, kPassLeft, 0, 0.0f), 65);
    EXPECT_EQ(CpuMirrorChance(kPassType, kPassLeft, 0, -5.0f), 82);
    EXPECT_EQ(CpuMirrorChance(kPassType, kPassLeft, kPassRight, 5.0f), 33);
    EXPECT_EQ(CpuMirrorChance(kRunType, kRunRight, 0, 5.0f), 67);
    EXPECT_EQ(CpuMirrorThreshold(kRunType, kRunRight, 0, 5.0f), 52) << "a play with the right-hand direction";
    // The pair is the type's: a pass with no direction leans evenly, and a run's pass bits count for nothing.
    EXPECT_EQ(CpuMirrorThreshold(kPassType, 0, 0, 0.0f), 50);
    EXPECT_EQ(CpuMirrorChance(kRunType, kPassLeft, 0, 0.0f), 50);
    EXPECT_LE(CpuMirrorThreshold(kKickType, kPassLeft, 0, 0.0f), 0) << "a kick is never flipped";
    EXPECT_EQ(MirrorDirectionFlags(kPassLeft | kRunRight | 0x4), kPassRight | kRunLeft | 0x4);
}

TEST(PlayTendencies, AReceiverThrownToSevenTimesIsCoveredByTheBest)
{
    struct Case {
        int32_t targets;
        int16_t awareness;
        int16_t agility;
        int16_t catching;
        int16_t speed;
    };
    const Case cases[] = {
        {1, 100, 100, 100, 100}, {2, 110, 100, 100, 100}, {3, 120, 100, 100, 100}, {4, 255, 100, 100, 100},
        {5, 255, 120, 100, 100}, {6, 255, 120, 120, 100}, {7, 255, 130, 130, 115},
    };
    for (const Case& c : cases) {
        Ratings ratings{};
        for (const Rating r : {Rating::Awareness, Rating::Agility, Rating::Catching, Rating::Speed})
            ratings[static_cast<size_t>(r)] = 100;
        ApplyCoverageBoost(ratings, c.targets);
        EXPECT_EQ(ratings[static_cast<size_t>(Rating::Awareness)], c.awareness) << c.targets;
        EXPECT_EQ(ratings[static_cast<size_t>(Rating::Agility)], c.agility) << c.targets;
        EXPECT_EQ(ratings[static_cast<size_t>(Rating::Catching)], c.catching) << c.targets;
        EXPECT_EQ(ratings[static_cast<size_t>(Rating::Speed)], c.speed) << c.targets;
    }
    Ratings high{};
    high[static_cast<size_t>(Rating::Agility)] = 240;
    ApplyCoverageBoost(high, 7);
    EXPECT_EQ(high[static_cast<size_t>(Rating::Agility)], 255) << "a boost stops at 255";
}

TEST(PlayTendencies, TheEightyFirstCallDropsTheOldest)
{
    PlayHistory& history = CreatePlayHistory();
    history.Reset();
    for (int32_t call = 0; call < 81; ++call)
        history.RecordCall(1, 10, 11, call, call, call % 4 + 1, 20);
    EXPECT_EQ(history.Entries(1).size(), 80u);
    ASSERT_NE(history.Newest(1), nullptr);
    EXPECT_EQ(history.Newest(1)->offenseCall[0], 80);
    EXPECT_EQ(history.Entries(1).back().offenseCall[0], 1) << "call 0 fell off";
    EXPECT_EQ(history.Entries(0).size(), 0u);
    PlayHistory::Destroy();
}

}  // namespace
}  // namespace match
