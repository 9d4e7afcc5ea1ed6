// A side's play code is the set layout of its current selection, which the officials and the coverage read; the
// category lists that the code is tested against hold the codes they name, ranges and all.
#include "match/flow/state/match_playbooks.h"

#include "../match_fixture.h"

#include <array>

namespace match {
namespace {

using PlayCodes = MatchFlowFixture;

TEST_F(PlayCodes, ASidesPlayCodeIsItsCurrentSetsLayout)
{
    EXPECT_EQ(PlaybookPlayCode(0), 0) << "no block, no code";
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookBlockReset();
    constexpr int32_t kGoalLine = 43;
    PlaybookSelectionOf(1, 0)->formation.setId = kGoalLine;
    PlaybookSelectionOf(1, 1)->formation.setId = 2;  // the previous selection is not the current one
    EXPECT_EQ(PlaybookPlayCode(1), kGoalLine);
    EXPECT_EQ(PlaybookPlayCode(0), 0);
    EXPECT_EQ(PlaybookPlayCode(2), 0) << "no side";
    PlaybookBlockRelease();
}

TEST_F(PlayCodes, TheCategoryListsHoldTheirCodes)
{
    struct Case {
        int32_t code;
        bool defensive;
        bool offensive;
    };
    constexpr std::array<Case, 14> kCases = {{
        {35, true, false},
        {277, true, false},
        {276, true, false},
        {98, false, false},  // the officials' own code is in neither
        {124, false, false},
        {1, false, true},
        {16, false, true},
        {21, false, true},
        {22, false, false},
        {204, false, true},
        {210, false, true},
        {211, false, false},
        {275, false, true},
        {274, false, false},
    }};
    FormationRecord block{};
    for (const Case& c : kCases) {
        block.setId = c.code;
        EXPECT_EQ(PlayNumberInSetA(block), c.defensive) << c.code;
        EXPECT_EQ(PlayNumberInSetB(block), c.offensive) << c.code;
    }
}

}  // namespace
}  // namespace match
