// The play history and the words of the play-by-play: classifying a play, what works for a side once enough plays
// are recorded, the weights of recent calls, and the yardage and run-lane words.
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"

#include "../match_fixture.h"

namespace match {
namespace {

using PlayHistoryRules = MatchFlowFixture;

// Pushes one entry onto the side's history and fills it in place through the reference that Push
// returns. Only the class, yards, classification bits and first offense call are set, so a test
// that reads any other field must set it itself. The call defaults to 0 for tests that look only
// at outcomes.
void Record(PlayHistory& history, int32_t side, PlayClass playClass, int8_t yards, uint32_t bits, int32_t call = 0)
{
    PlayHistoryEntry& entry = history.Push(side);
    entry.playClass = static_cast<uint8_t>(playClass);
    entry.yards = yards;
    entry.classification = bits;
    entry.offenseCall[0] = call;
}

TEST_F(PlayHistoryRules, PlaysAreClassifiedBySideAndDepth)
{
    // The whole value is compared, so a pass that set one more bit than side and depth would fail
    // here.
    const uint32_t pass = PlayHistory::Classify(PlayClass::Pass, 0, 10, 8, 30, 0);
    EXPECT_EQ(pass, static_cast<uint32_t>(PlayBits::PassPlusX) | static_cast<uint32_t>(PlayBits::PassDeep));
    const uint32_t run = PlayHistory::Classify(PlayClass::Run, 2, 0, 2.5f, 3, 1);
    // The low byte is compared alone because this run also carries the near-sideline bit, which
    // the next check looks for separately.
    EXPECT_EQ(run & 0xFF, static_cast<uint32_t>(PlayBits::RunMiddle));
    EXPECT_NE(run & static_cast<uint32_t>(PlayBits::RunNearSideline), 0u);
}

TEST_F(PlayHistoryRules, TendenciesNeedMoreThanEightPlaysAndSevenOfEach)
{
    PlayHistory& history = CreatePlayHistory();
    // Eight runs and one pass make nine plays, enough in total, yet kind stays 0 because the
    // passes are too few. The second loop brings the passes to nine and the total to seventeen,
    // and only then is there a tendency to report.
    for (int32_t i = 0; i < 8; ++i)
        Record(history, 0, PlayClass::Run, 5, static_cast<uint32_t>(PlayBits::RunMinusX));
    Record(history, 0, PlayClass::Pass, 0, static_cast<uint32_t>(PlayBits::PassShort));
    EXPECT_EQ(history.Tendencies(0).kind, 0) << "9 plays but only one pass";
    for (int32_t i = 0; i < 8; ++i)
        Record(history, 0, PlayClass::Pass, 0, static_cast<uint32_t>(PlayBits::PassShort));
    const PlayTendency tendency = history.Tendencies(0);
    EXPECT_EQ(tendency.kind, 1) << "every run gains, no pass does";
    EXPECT_NE(tendency.bits & static_cast<uint32_t>(PlayBits::RunMinusX), 0u);
    PlayHistory::Destroy();
}

TEST_F(PlayHistoryRules, TheFacingFlagsAreTheRunSidesThatWorkedForTheOffenseAsTheSnapNotedThem)
{
    // This check has to come before CreatePlayHistory: the flag function takes no history and
    // finds the current one itself, which is also why the test destroys it at the end.
    EXPECT_FALSE(PlayHistoryFacingFlag(1)) << "no history outside a match";
    ScrimSetOffenseSide(1);
    PlayHistory& history = CreatePlayHistory();
    for (int32_t i = 0; i < 8; ++i) {
        Record(history, 1, PlayClass::Run, 6, static_cast<uint32_t>(PlayBits::RunMinusX));
        Record(history, 1, PlayClass::Pass, 0, static_cast<uint32_t>(PlayBits::PassShort));
    }
    // One run to the other side by the team not on offense. If the sides were mixed up, flag 3
    // below would come out true.
    Record(history, 0, PlayClass::Run, 6, static_cast<uint32_t>(PlayBits::RunPlusX));
    EXPECT_FALSE(PlayHistoryFacingFlag(1)) << "nothing noted before the snap";
    // The flags are a snapshot, not a live reading: the sixteen plays above count for nothing
    // until this call. It works for the offense side set at the time, so ScrimSetOffenseSide has
    // to come first.
    history.RefreshAtSnap();
    EXPECT_TRUE(PlayHistoryFacingFlag(1)) << "runs to the -x side have worked";
    EXPECT_FALSE(PlayHistoryFacingFlag(3)) << "the other side's runs are not the offense's";
    EXPECT_FALSE(PlayHistoryFacingFlag(40));
    PlayHistory::Destroy();
}

TEST_F(PlayHistoryRules, RecentCallsWeighMoreAndAFullListKeepsEighty)
{
    PlayHistory& history = CreatePlayHistory();
    // Call 7 goes in first so that twenty newer calls lie on top of it. Its weight is then 0.0125,
    // which is 1/80: one entry's share of a full list, although only 21 entries are held.
    Record(history, 1, PlayClass::Run, 1, 0, 7);
    for (int32_t i = 0; i < 20; ++i)
        Record(history, 1, PlayClass::Run, 1, 0, 3);
    EXPECT_FLOAT_EQ(history.CallWeight(1, 7), 0.0125f);
    // With these, 1 + 20 + 100 = 121 plays have been pushed for side 1, well past the eighty that
    // the list may hold.
    for (int32_t i = 0; i < 100; ++i)
        Record(history, 1, PlayClass::Run, 1, 0, 3);
    EXPECT_EQ(history.Entries(1).size(), static_cast<size_t>(kHistoryEntries));
    EXPECT_EQ(history.RepeatCallPenalty(1, 0, 3), 0.35f) << "a full list still chooses a threshold";
    PlayHistory::Destroy();
}

TEST_F(PlayHistoryRules, TheSnapNotesTheOffensesCallAndThePassNotesItsTarget)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookBlockReset();
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.playId = 7;
    play.typeCode = 1;  // a pass
    constexpr uint8_t kTargetSpot = 4;
    // Each receiver slot takes four bytes of typeData, so slot 2 starts at byte 8, and that first
    // byte names the player's index.
    play.typeData[2 * 4] = kTargetSpot;  // receiver slot 2
    ScrimSetOffenseSide(0);
    PlayHistory& history = CreatePlayHistory();
    // Play 7 is recorded three times and then play 9, so the newest entry is not the current play.
    // Its frequency must therefore come from the older entries.
    for (int32_t call = 0; call < 3; ++call)
        history.RecordCall(0, 1, 2, 7, 7, 1, 20);
    history.RecordCall(0, 1, 2, 9, 9, 1, 20);
    // Needs the offense side and the selection's playId in place, since it looks up how often that
    // side called that play.
    history.RefreshAtSnap();
    EXPECT_EQ(history.RefreshedSide(), 0);
    EXPECT_GT(history.RefreshedPlayFrequency(), 0.0f) << "the current play was called before";
    EXPECT_FLOAT_EQ(history.RefreshedPlayFrequency(), history.CallWeight(0, 7));
    // Team and index are all that is set on these players: the index is matched with the spot byte
    // of the play, the team with the offense.
    FieldPlayer receiver;
    receiver.team = 0;
    receiver.index = kTargetSpot;
    FieldPlayer defender;
    defender.team = 1;
    defender.index = 1;
    PlayHistoryNoteCarrier(defender);
    ASSERT_NE(history.Newest(0), nullptr);
    EXPECT_EQ(history.Newest(0)->marks[0], kNoRouteByte) << "a defender is no target of the offense's call";
    PlayHistoryNoteCarrier(receiver);
    EXPECT_EQ(history.Newest(0)->marks[0], kTargetSpot);
    EXPECT_EQ(history.Newest(0)->marks[1], 2) << "the target's receiver slot on a pass play";
    play.typeCode = 11;  // a run
    // A new entry is needed here: the last one already has slot 2 in marks[1], which would hide
    // whether the run leaves it unset.
    history.RecordCall(0, 1, 2, 9, 9, 2, 25);
    PlayHistoryNoteCarrier(receiver);
    EXPECT_EQ(history.Newest(0)->marks[0], kTargetSpot);
    EXPECT_EQ(history.Newest(0)->marks[1], kNoRouteByte) << "no receiver slot off a pass play";
    PlayHistory::Destroy();
    PlaybookBlockRelease();
}

TEST_F(PlayHistoryRules, YardageAndRunLanesHaveTheirWords)
{
    EXPECT_EQ(FormatYardage(-12), "a loss of 12 yards");
    EXPECT_EQ(FormatYardage(-1), "a loss of 1 yard");
    EXPECT_EQ(FormatYardage(0), "no gain");
    EXPECT_EQ(FormatYardage(1), "a gain of 1 yard");
    EXPECT_EQ(FormatYardage(23), "a gain of 23 yards");
    // The class grows with the offset, from 0 at -8 to 6 at 7.5.
    EXPECT_EQ(RunLaneClass(-8), 0);
    EXPECT_EQ(RunLaneClass(-4), 2);
    EXPECT_EQ(RunLaneClass(3), 3);
    EXPECT_EQ(RunLaneClass(7.5f), 6);
    EXPECT_EQ(PlayClassOfType(38), PlayClass::Pass);
    EXPECT_EQ(PlayClassOfType(37), PlayClass::Run);
    EXPECT_EQ(PlayClassOfType(30), PlayClass::Other);
}

TEST_F(PlayHistoryRules, TheRunHoleLiesBesideTheBallSpot)
{
    // A ball spot off the middle shows that the hole is measured from the ball: hole 13 lies 12 to
    // its minus side, at -11, and hole 14 lies at the ball's own x, 1.
    ScrimSetBallSpot(1, 0);
    PlayInfoSetRunHole(13);
    EXPECT_FLOAT_EQ(PlayInfoRunHoleX(), 1 - 12);
    PlayInfoSetRunHole(14);
    EXPECT_FLOAT_EQ(PlayInfoRunHoleX(), 1);
}

}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(PlayHistoryRules, ABlockingAssignmentIsClassedAsABlockAndAStayAsAStay)
{
    // The last mark shares the first byte with the command code and ends the list there, so the
    // blank second command adds nothing.
    const std::array<AssignmentCommand, 2> block = {AssignmentCommand{{31 | kAssignLastMark, 0, 0, 0}},
                                                    AssignmentCommand{}};
    EXPECT_EQ(RouteClassify(block, 5), 17);
    const std::array<AssignmentCommand, 1> stay = {AssignmentCommand{{94 | kAssignLastMark, 0, 0, 0}}};
    EXPECT_EQ(RouteClassify(stay, 5), 16);
}

TEST_F(PlayHistoryRules, AStraightDeepLegIsAGoRouteAndAShortOneIsNot)
{
    // Distance byte: whole yards in the top five bits; direction byte 32 points down the field.
    const auto leg = [](uint8_t yards, bool last) {
        // Five bits hold at most 31 yards: 30 << 3 is 240 and still fits the byte, while 32 << 3
        // would wrap to 0.
        return AssignmentCommand{
            {static_cast<uint8_t>(19 | (last ? kAssignLastMark : 0)), static_cast<uint8_t>(yards << 3), 32, 0}};
    };
    const std::array<AssignmentCommand, 1> deep = {leg(30, true)};
    const std::array<AssignmentCommand, 1> shortLeg = {leg(4, true)};
    EXPECT_EQ(RouteClassify(deep, 0), 0);
    EXPECT_NE(RouteClassify(shortLeg, 0), 0);
}

}  // namespace
}  // namespace match
