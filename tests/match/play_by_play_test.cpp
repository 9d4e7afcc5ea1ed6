// The play-by-play log: its eight lines and the wording of passes, kicks, kneels and quarter changes.
#include "match/people/play_by_play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace match {
namespace {

// Checks the play-by-play log by feeding it plays and quarter changes and comparing the stored
// text. The fixture installs three callbacks for team names, field spots and yardages, so the
// expected strings depend on no real team or field. Lines() gathers the current log into strings
// of its own, and a test calls it again after each play because a new play rewrites the log.
std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < PlayByPlayLineCount(); ++i)
        lines.emplace_back(PlayByPlayLine(i));
    return lines;
}

class PlayByPlay : public ::testing::Test {
protected:
    // The context goes in before PlayByPlayInit, and TearDown clears it only after the release, so
    // the log never lives without its callbacks.
    void SetUp() override
    {
        PlayByPlayContext context;
        context.teamShortName = [](uint8_t side) -> std::string_view { return side == 0 ? "RAV" : "OWL"; };
        // The cast cuts toward zero, so a spot of -20.0 reads "Y-20".
        context.yardLineText = [](float y, uint8_t) { return "Y" + std::to_string(static_cast<int>(y)); };
        context.yardageText = [](int32_t yards) { return std::to_string(yards) + " yds"; };
        SetPlayByPlayContext(context);
        PlayByPlayInit();
    }
    void TearDown() override
    {
        PlayByPlayRelease();
        SetPlayByPlayContext({});
    }
};

TEST_F(PlayByPlay, ANinthLineIsDroppedAndNothingIsWrittenPastTheBuffer)
{
    PbpPeriodLines(7, 7, {0, 0}, {false, false});
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PlayByPlayAdd("line " + std::to_string(i)));
    EXPECT_FALSE(PlayByPlayAdd("the ninth"));
    EXPECT_FALSE(PlayByPlayAdd("the tenth"));
    ASSERT_EQ(PlayByPlayLineCount(), 8u);
    // The refused lines have not overwritten the last one, and an index at the count reads as
    // empty text.
    EXPECT_EQ(PlayByPlayLine(7), "line 7");
    EXPECT_EQ(PlayByPlayLine(8), "");
    EXPECT_TRUE(PlayByPlayAdd(std::string(300, 'x')) == false) << "a full log takes nothing, however long";
}

TEST_F(PlayByPlay, PassesKicksAndKneelsAreWordedByTheirSummary)
{
    PlaySummary pass;
    pass.kind = SummaryPlayKind::Pass;
    pass.snapY = -20.0f;
    pass.kindWords[0] = static_cast<uint32_t>(SummaryPassResult::Incomplete);
    pass.catchDepth = 25.0f;
    PlayByPlayForPlay(pass);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " pass across the middle") << "25 yards downfield names no depth";
    EXPECT_EQ(lines[1], "incomplete to ");

    PlaySummary kick;
    kick.kind = SummaryPlayKind::FieldGoal;
    kick.snapY = 30.0f;                // 60 - 30 + 7.5 = 37.5
    kick.catchWords[0] = 0x01010000u;  // decided, and good
    PlayByPlayForPlay(kick);
    lines = Lines();
    // Still two lines after a second play: each summary replaces the log instead of adding to it.
    ASSERT_EQ(lines.size(), 2u);
    // The distance of 37.5 is worded as 37, its fraction dropped.
    EXPECT_EQ(lines[0], " 37 yard field goal");
    EXPECT_EQ(lines[1], "good");
    // Only the top byte differs from the good kick, so that byte alone turns "good" into "missed".
    kick.catchWords[0] = 0x00010000u;  // decided, and missed
    PlayByPlayForPlay(kick);
    EXPECT_EQ(Lines().at(1), "missed");

    PlaySummary kneel;
    kneel.kind = SummaryPlayKind::Kneel;
    // The two end coordinates differ on purpose: a mix-up of the axes would word the spot as
    // "Y25".
    kneel.endY = -20.0f;
    kneel.endX = 25.0f;
    kneel.gain = -1.0f;
    PlayByPlayForPlay(kneel);
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " kneels at the Y-20 for -1 yds") << "the yard line, not the sideline";

    PlaySummary foul;
    foul.kind = SummaryPlayKind::NoPlay;
    foul.flags = kSummaryPenalty;
    foul.rulingCode = 8;
    foul.playSide = 1;
    PlayByPlayForPlay(foul);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PENALTY OWL");
    EXPECT_EQ(PenaltyTextId(5), "PE29");
    // A code without a text gives an empty id.
    EXPECT_EQ(PenaltyTextId(18), "");
}

TEST_F(PlayByPlay, AQuarterChangeWritesItsSummaryLine)
{
    struct Case {
        int32_t before;
        int32_t after;
        const char* line;
    };
    // Leaving the fourth quarter has two wordings: going to 5 is overtime, going to 6 is the final
    // score.
    const Case cases[] = {
        {1, 2, "End of 1st quarter - RAV 7, OWL 3"},
        {2, 3, "End of the half - RAV 7, OWL 3"},
        {4, 5, "Overtime - RAV 7, OWL 3"},
        {4, 6, "RAV 7, OWL 3 final"},
    };
    for (const Case& c : cases) {
        PbpPeriodLines(c.before, c.after, {7, 3}, {false, false});
        ASSERT_EQ(PlayByPlayLineCount(), 1u) << c.line;
        EXPECT_EQ(PlayByPlayLine(0), c.line);
    }
    // With the quarter unchanged, the flag of side 1 alone is worded, as that side's timeout.
    PbpPeriodLines(2, 2, {7, 3}, {false, true});
    EXPECT_EQ(PlayByPlayLine(0), "timeout OWL");
}

}  // namespace
}  // namespace match
