// The play-by-play log: its eight lines and the wording of passes, kicks, kneels and quarter changes.
#include "match/people/play_by_play.h"

#include "match/people/entity.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace match {
namespace {

// Feeds hand-made play summaries and period changes to the log and compares the exact text that
// comes out. The fixture supplies short team names and simple number texts. A test fills a
// PlaySummary, passes it to PlayByPlayForPlay and reads the log through Lines, which copies the
// lines out so they can be compared after the log moves on. The log is shared state, and telling a
// new play or period change starts it afresh, so lines must be read before the next call. The last
// test covers the transcript, which instead gathers lines over many plays.
std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < PlayByPlayLineCount(); ++i)
        lines.emplace_back(PlayByPlayLine(i));
    return lines;
}

// The context is set before PlayByPlayInit and replaced by an empty one after the release, so one
// test's texts do not reach the next. No player names are supplied, which is why the expected
// lines have a gap where a name would stand, as in " pass across the middle".
class PlayByPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayByPlayContext context;
        context.teamShortName = [](uint8_t side) -> std::string_view { return side == 0 ? "RAV" : "OWL"; };
        // Prints the y it is handed, cut to a whole number, so a line such as "Y-20" shows which
        // coordinate the log chose.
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
    // Equal periods and no timeout write nothing, so this call only leaves the log empty. The
    // eight adds that follow then fill indexes 0 to 7 exactly.
    PbpPeriodLines(7, 7, {0, 0}, {false, false});
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PlayByPlayAdd("line " + std::to_string(i)));
    EXPECT_FALSE(PlayByPlayAdd("the ninth"));
    EXPECT_FALSE(PlayByPlayAdd("the tenth"));
    ASSERT_EQ(PlayByPlayLineCount(), 8u);
    EXPECT_EQ(PlayByPlayLine(7), "line 7");
    // Reading one past the last line gives an empty text.
    EXPECT_EQ(PlayByPlayLine(8), "");
    EXPECT_TRUE(PlayByPlayAdd(std::string(300, 'x')) == false) << "a full log takes nothing, however long";
}

TEST_F(PlayByPlay, PassesKicksAndKneelsAreWordedByTheirSummary)
{
    PlaySummary pass;
    pass.kind = SummaryPlayKind::Pass;
    pass.snapY = -20.0f;
    // The meaning of kindWords depends on the play kind. For a pass the first word is the result;
    // for the kicks further down, words 1 and 3 carry y positions as float bits.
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
    // Bit 16 is set in both kick values and says that the try was decided. Bit 24 is set only here
    // and turns "missed" into "good". The distance of 37.5 prints as 37, so the fraction is
    // dropped.
    kick.catchWords[0] = 0x01010000u;  // decided, and good
    PlayByPlayForPlay(kick);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " 37 yard field goal");
    EXPECT_EQ(lines[1], "good");
    kick.catchWords[0] = 0x00010000u;  // decided, and missed
    PlayByPlayForPlay(kick);
    EXPECT_EQ(Lines().at(1), "missed");

    PlaySummary kneel;
    kneel.kind = SummaryPlayKind::Kneel;
    kneel.endY = -20.0f;
    kneel.endSpotSet = true;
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
    // The penalty line names the side in playSide, so 1 gives OWL.
    foul.playSide = 1;
    PlayByPlayForPlay(foul);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PENALTY OWL");
    EXPECT_EQ(PenaltyTextId(5), "PE29");
    EXPECT_EQ(PenaltyTextId(18), "");
}

TEST_F(PlayByPlay, APassIsToldToTheSideItWasThrownEvenWhenTheBallChangedHandsAfterTheCatch)
{
    // The summary keeps the catch spot in the frame of the side that has the ball at the end.
    struct Case {
        const char* what;
        uint8_t possession;
        float catchX;
        const char* line;
    };
    // Negative x is the passer's left. With possession 1 the stored 17 is in the other side's
    // frame and turns into -17, still left; the stored -12 turns into 12, which is right. Reading
    // x without the turn would swap both sides.
    for (const Case& c : {Case{"kept by the passer's side", 0, -17.0f, " short pass to the left side"},
                          Case{"lost after the catch", 1, 17.0f, " short pass to the left side"},
                          Case{"lost after a catch on the right", 1, -12.0f, " short pass to the right side"}}) {
        SCOPED_TRACE(c.what);
        PlaySummary pass;
        pass.kind = SummaryPlayKind::Pass;
        pass.playSide = 0;
        pass.possessionSide = c.possession;
        pass.kindWords[0] = static_cast<uint32_t>(SummaryPassResult::Complete);
        pass.catchWords = {std::bit_cast<uint32_t>(c.catchX), std::bit_cast<uint32_t>(0.0f)};
        // Six yards is worded as short, while the 25 yards of the earlier test name no depth.
        pass.catchDepth = 6.0f;
        PlayByPlayForPlay(pass);
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(Lines()[0], c.line);
    }
}

uint32_t Word(float value)
{
    // Keeps the bits of the float unchanged. A numeric conversion would lose fractions and fail on
    // negative positions.
    return std::bit_cast<uint32_t>(value);
}

/// A kick as its summary leaves it: the snap spot in the kicking side's frame, the other spots in the frame of the side
/// that has the ball at the end.
struct KickCase {
    const char* what;
    SummaryPlayKind kind;
    uint8_t kicking;
    uint8_t possession;  ///< who has the ball at the end, and so whose frame the end spots are in
    float snapY;
    float kickY;  ///< the landing word: where the kick landed or, if it never did, where it was kicked from
    float fieldingY;
    // Used for the final spot in the cases flagged kSummaryKickDeadAtSpot.
    float deadY;
    float endY;
    uint32_t flags;
    bool fielded;
    int8_t holderTeam;  ///< -1: nobody holds the ball at the end
    // The whole log in order, so an extra line fails the case as surely as a missing one.
    std::vector<std::string> lines;
};

TEST_F(PlayByPlay, KickLinesNameTheHalfEachSpotLiesIn)
{
    // This context replaces the fixture's and leaves out yardLineText, so the log words each spot
    // itself as a team and a yard number.
    PlayByPlayContext context;
    context.teamShortName = [](uint8_t side) -> std::string_view { return side == 0 ? "RAV" : "OWL"; };
    context.yardageText = [](int32_t yards) { return std::to_string(yards) + " yds"; };
    SetPlayByPlayContext(context);
    const auto punt = SummaryPlayKind::Punt;
    // The goal lines are at y -50 and 50, and a spot's number is 50 less its distance from
    // midfield. In the first case the snap at -40 is RAV 10. The catch at -5 is in the receivers'
    // frame, so it reads OWL 45 and becomes 5 for the kicker, which makes the punt 45 yards long.
    // When the kicking side ends with the ball, as in the recovered muff, nothing is turned: -30
    // to 5 is 35 yards.
    const KickCase cases[] = {
        {"a fair catch from deep in the kicker's own end",
         punt,
         0,
         1,
         -40.0f,
         53.0f,
         -5.0f,
         0,
         0,
         kSummaryFairCatch,
         true,
         1,
         {" punt 45 yards from RAV 10", "fair catch by  at OWL 45"}},
        {"a fair catch in the receivers' end zone",
         punt,
         0,
         1,
         5.0f,
         8.0f,
         -52.0f,
         0,
         0,
         kSummaryFairCatch,
         true,
         1,
         {" punt 47 yards from OWL 45", "fair catch by  in the endzone"}},
        {"a punt from the receivers' half that lands and dies",
         punt,
         1,
         0,
         10.0f,
         -42.0f,
         0,
         0,
         0,
         0,
         false,
         -1,
         {" punt 32 yards from RAV 40"}},
        {"a punt out of bounds",
         punt,
         0,
         1,
         -5.0f,
         7.0f,
         0,
         -38.0f,
         0,
         kSummaryKickDeadAtSpot | kSummaryDeadLoose,
         false,
         -1,
         {" punt 43 yards from RAV 45", "out of bounds at OWL 12"}},
        {"a return that ends in the kickers' half",
         punt,
         1,
         0,
         -20.0f,
         31.0f,
         -15.0f,
         0,
         2.0f,
         0,
         true,
         0,
         {" punt 35 yards from OWL 30", "returned by ", "goes down at the OWL 48"}},
        {"a muff the kicking side recovers: the field turned back",
         punt,
         0,
         0,
         -30.0f,
         -43.0f,
         5.0f,
         0,
         8.0f,
         kSummaryBallLoose,
         true,
         0,
         {"FUMBLE", "recovered by  (RAV)", "for 0 yds", " punt 35 yards from RAV 20", "recovered by ",
          "goes down at the OWL 42"}},
        {"a muff that rolls out of bounds",
         punt,
         1,
         0,
         -10.0f,
         23.0f,
         -20.0f,
         -25.0f,
         0,
         kSummaryBallLoose | kSummaryKickDeadAtSpot | kSummaryDeadLoose,
         true,
         -1,
         {"FUMBLE", "out of bounds", " punt 30 yards from OWL 40", "out of bounds at RAV 25"}},
        {"a kick-off returned",
         SummaryPlayKind::Kickoff,
         0,
         1,
         -20.0f,
         13.0f,
         -45.0f,
         0,
         -22.0f,
         0,
         true,
         1,
         {" kickoff 65 yards", "returned by ", "goes down at the OWL 28"}},
    };
    for (const KickCase& c : cases) {
        PlaySummary s;
        s.kind = c.kind;
        // On a kick-off playSide is the receiving side, so the kicking side is flipped with ^ 1.
        // On a punt it is the kicking side itself.
        s.playSide = c.kind == SummaryPlayKind::Kickoff ? static_cast<uint8_t>(c.kicking ^ 1) : c.kicking;
        s.possessionSide = c.possession;
        s.snapY = c.snapY;
        s.kindWords = {Word(0), Word(c.kickY), Word(0), Word(c.fieldingY)};
        // For a kick this word tells whether the ball was fielded. If it was, the length runs to
        // the fielding spot; the unfielded punts run to the landing spot or, out of bounds, to the
        // dead spot: from -5 to 38 is 43 yards.
        s.catchWords[0] = c.fielded ? 1u : 0u;
        s.deadBallWords = {Word(26.7f), Word(c.deadY)};
        // The kicking side's recovery of a muff is dead where he took the ball: no tackle gives the end spot.
        if (c.holderTeam == c.kicking) {
            s.downY = c.endY;
        } else {
            s.endY = c.endY;
            s.endSpotSet = true;
        }
        s.flags = c.flags;
        // Without a holder the summary keeps its default one, and no return or tackle line is
        // expected.
        if (c.holderTeam >= 0)
            s.holder = EntityRef{EntityKind::Player, static_cast<uint8_t>(c.holderTeam), 3}.Handle();
        PlayByPlayForPlay(s);
        EXPECT_EQ(Lines(), c.lines) << c.what;
    }
}

TEST_F(PlayByPlay, AQuarterChangeWritesItsSummaryLine)
{
    struct Case {
        int32_t before;
        int32_t after;
        const char* line;
    };
    // Period 5 is overtime and 6 the end of the game, so going from 4 straight to 6 gives the
    // final score line.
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
    // The period stays the same here, so the line comes from the timeout flag of side 1 alone.
    PbpPeriodLines(2, 2, {7, 3}, {false, true});
    EXPECT_EQ(PlayByPlayLine(0), "timeout OWL");
}

TEST(PlayByPlayTranscript, ARetoldPlayReplacesItsOwnLinesWhereTheyStood)
{
    std::vector<std::string> lines;
    PlayByPlayTranscript transcript(lines);
    // The marker goes first and opens a block; the Line notes after it belong to that block. The
    // opening blank below comes before the first marker and never reaches the result.
    const auto tell = [&](PlayByPlayNote note, std::vector<std::string_view> told) {
        transcript.Note(note, {});
        for (const std::string_view line : told)
            transcript.Note(PlayByPlayNote::Line, line);
    };
    transcript.Note(PlayByPlayNote::Line, " ");  // the log's opening blank
    tell(PlayByPlayNote::PlayTold, {"first play"});
    tell(PlayByPlayNote::PlayTold, {"FUMBLE", "recovered by him", "tackled"});
    tell(PlayByPlayNote::PeriodTold, {"End of 1st quarter"});
    // The three lines of the second play give way to two in the same place, although the quarter's
    // line was added after them.
    tell(PlayByPlayNote::PlayRetold, {"rush up the middle", "goes down"});
    EXPECT_EQ(lines, (std::vector<std::string>{"first play", "rush up the middle", "goes down", "End of 1st quarter"}));
    // Two lines become one here, so the transcript must remember the size of the last retelling,
    // not of the first telling. The next play must then go to the end, behind the quarter's line.
    tell(PlayByPlayNote::PlayRetold, {"rush again"});
    tell(PlayByPlayNote::PlayTold, {"next play"});
    EXPECT_EQ(lines, (std::vector<std::string>{"first play", "rush again", "End of 1st quarter", "next play"}));
}

}  // namespace
}  // namespace match
