// Shedding a block: the contest's odds, the animation tables by the blocker's move, and who keeps the lead.
#include "match/assign/rush/block_sheds.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

TEST(BlockShed, OddsFollowTheStrengthGapWithAFloorOnTheBigThreshold)
{
    struct Case {
        float rusher, blocker;
        int32_t win, big;
    };
    const std::vector<Case> cases = {
        {100, 100, 50, 8},  // even: a coin toss, big below 50 / 6
        {255, 0, 150, 5},   // a full lead always wins; the threshold floors at 5
        {0, 255, -50, 5},   // a full deficit never does
        {-20, 10, 46, 7},   // negative strengths count as 0
        {150, 100, 69, 5},  // (50 / 255) x 100 + 50 truncated; min(69, 31) / 6 = 5
        {120, 100, 57, 7},
    };
    for (const Case& c : cases) {
        const ShedOdds odds = ShedOddsOf(c.rusher, c.blocker);
        EXPECT_EQ(odds.win, c.win) << c.rusher << " " << c.blocker;
        EXPECT_EQ(odds.big, c.big) << c.rusher << " " << c.blocker;
    }
}

TEST(BlockShed, AnimationsComeFromTheBlockersTableColumnAndMirror)
{
    struct Case {
        uint8_t type;
        bool notBig, won;
        uint16_t blockerAnim;
        bool mirror;
        uint16_t anim;
        uint16_t mirrored;
    };
    const std::vector<Case> cases = {
        {0, true, true, 1, false, 238, 0},      // any other blocker, won
        {0, false, false, 1, false, 235, 1},    // lost big: column 1, marked mirrored
        {1, true, false, 1, false, 235, 0},     // lost, not big: column 2
        {4, true, false, 58, false, 213, 0},    // 58 shares the 50 table
        {1, true, true, 108, false, 238, 1},    // 108 shares the 51 table
        {2, false, false, 59, false, 222, 0},   //
        {3, true, true, 53, false, 255, 0},     //
        {4, false, false, 106, false, 247, 0},  //
        {0, true, true, 53, true, 240, 0},      // mirrored: 0 plays type 1
        {3, true, true, 106, true, 230, 0},     // and 3 plays type 2
        {4, true, true, 106, true, 253, 0},     // the straight move never swaps
    };
    for (const Case& c : cases) {
        const ShedCandidates list = ShedMoveAnims(c.type, c.notBig, c.won, c.blockerAnim, c.mirror);
        ASSERT_EQ(list.count, 1);
        EXPECT_EQ(list.anims[0], c.anim) << int{c.type} << " " << c.blockerAnim;
        EXPECT_EQ(list.anims[1], c.mirrored) << int{c.type} << " " << c.blockerAnim;
        EXPECT_EQ(list.anims[2], 0xFFFF);
    }
    EXPECT_EQ(ShedMoveAnims(5, true, true, 1, false).count, 0);
}

TEST(BlockShed, BlockerKeepsTheLeadOnlyInHisSet)
{
    for (const uint16_t anim : {227, 231, 236, 241, 248, 253, 255, 259, 262, 263})
        EXPECT_TRUE(ShedBlockerKeepsLead(anim)) << anim;
    for (const uint16_t anim : {226, 232, 235, 242, 247, 254, 256, 260, 264})
        EXPECT_FALSE(ShedBlockerKeepsLead(anim)) << anim;
}

}  // namespace
}  // namespace match
