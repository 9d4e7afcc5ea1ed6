// The situation's rules: spots, yards to go, downs, lines to gain, the classes of the field, who leads, the count of
// changes of possession, the new play's flags and the end-zone point.
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/referee_commands.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"

#include "pending/match_people.h"

#include "../match_fixture.h"

namespace match {
namespace {

using ScrimmageRules = MatchFlowFixture;

// Drives the shared situation through its setters and reads it back, along with the small pure
// rules for downs, rounding and field classes. Many setters do more than store: they clamp, keep
// the previous value or move a related spot, and the tests check those side effects. ScrimNewPlay
// is the boundary that decides which flags and points are dropped. The last test runs without the
// fixture, because it needs the situation to be absent.
TEST_F(ScrimmageRules, SpotsAreClampedBetweenTheHashesAndShortOfTheGoalLines)
{
    ScrimSetBallSpot(5, 60);
    EXPECT_FLOAT_EQ(ScrimBallSpot().x, 3.08f);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 49.84f);
    // Values exactly on the limits pass through unchanged. The previous spot then reads 49.84 and
    // not 60, so it is the clamped value that is kept, and the dead-ball spot follows the ball
    // spot.
    ScrimSetBallSpot(-3.08f, -49.84f);
    EXPECT_FLOAT_EQ(ScrimBallSpot().x, -3.08f);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, -49.84f);
    EXPECT_FLOAT_EQ(ScrimPreviousSpot().y, 49.84f);
    EXPECT_FLOAT_EQ(ScrimDeadBallSpot().y, -49.84f);
}

TEST_F(ScrimmageRules, YardsToGoTruncateBothEndsFirst)
{
    ScrimSetBallSpot(0, 12.9f);
    ScrimSetLineToGain(22.1f);
    // 22 less 12 is 10, although the untruncated distance is only 9.2. Below, -3.5 truncates
    // toward zero to -3 and 6.5 to 6, which makes 9 out of an exact ten yards.
    EXPECT_EQ(ScrimYardsToGo(), 10);
    ScrimSetBallSpot(0, -3.5f);
    ScrimSetLineToGain(6.5f);
    EXPECT_EQ(ScrimYardsToGo(), 9);
    EXPECT_FLOAT_EQ(ScrimPreviousLineToGain(), 22.1f);
}

TEST_F(ScrimmageRules, PossessionChangesCountToThreeThenAlternate)
{
    int32_t count = 0;
    // After 3 the count falls back to 2, so odd and even keep alternating with each change while
    // the number stays small.
    const int32_t expected[] = {1, 2, 3, 2, 3, 2};
    for (const int32_t want : expected) {
        count = PossessionChangeAfter(count);
        EXPECT_EQ(count, want);
    }
}

TEST_F(ScrimmageRules, TheLeaderIsReadFromBothScores)
{
    struct Case {
        uint16_t side0, side1;
        int32_t leader;
    };
    // A tie gives 2, which is no side's number, so a caller must test for it before using the
    // result as a side.
    for (const Case& c : {Case{7, 7, 2}, Case{0, 3, 1}, Case{10, 3, 0}}) {
        ScrimSetScore(0, c.side0, ScoreNotify::No);
        ScrimSetScore(1, c.side1, ScoreNotify::No);
        EXPECT_EQ(ScrimLeadingSide(), c.leader) << c.side0 << "-" << c.side1;
    }
}

TEST_F(ScrimmageRules, FieldClassesAndTheirOvershoot)
{
    struct Case {
        FieldPoint point;
        FieldClass cls;
        float overshoot;
    };
    // The overshoot is measured from the line that was crossed: 55 is 5 past the goal line at 50,
    // 65 is 5 past the end line at 60, and 26.7 is 0.033334 past the sideline. A point exactly on
    // a line is still in the field. A point off the side of the end zone, as at (27, 55), is
    // classed beyond the end line.
    const Case cases[] = {{{27, 55}, FieldClass::BeyondEndLine, 5}, {{0, -55}, FieldClass::EndZoneMinusY, 5},
                          {{0, 65}, FieldClass::BeyondEndLine, 5},  {{26.7f, 10}, FieldClass::OverSideline, 0.033334f},
                          {{0, 50}, FieldClass::Field, 0},          {{-26.666666f, 0}, FieldClass::Field, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for a point in the field must have been written by
        // the call.
        float overshoot = -1;
        EXPECT_EQ(ClassifyFieldPosition(c.point, &overshoot), c.cls) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(overshoot, c.overshoot, 1e-4f) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ScrimmageRules, DownsLinesToGainAndRounding)
{
    EXPECT_EQ(NextDown(4), kDownPastFourth);
    EXPECT_EQ(NextDown(kDownTry), kDownKickOff);
    EXPECT_EQ(NextDown(kDownKickOff), 1);
    EXPECT_EQ(NextDown(2), 3);
    EXPECT_FLOAT_EQ(LineToGainFrom(39.9f), 49.9f);
    EXPECT_FLOAT_EQ(LineToGainFrom(40), 50);
    // Halves round away from zero; adding a half and rounding down would turn -2.5 into -2.
    EXPECT_EQ(RoundToInt(-2.5f), -3);
    EXPECT_EQ(RoundToInt(2.5f), 3);
    EXPECT_EQ(RoundToInt(0), 0);
}

TEST_F(ScrimmageRules, ANewPlayKeepsTheReKickMarkOnlyOnAKickOff)
{
    ScrimSetFlag(ScrimBit::ShortKickOffAgain, true);
    ScrimSetFlag(ScrimBit::Touchdown, true);
    ScrimSetFlag(30, true);
    RulesSetDown(kDownKickOff);
    ScrimNewPlay();
    EXPECT_TRUE(ScrimFlag(ScrimBit::ShortKickOffAgain));
    EXPECT_FALSE(ScrimFlag(ScrimBit::Touchdown));
    EXPECT_TRUE(ScrimFlag(30)) << "bits 28 to 31 outlast the play";
    EXPECT_TRUE(ScrimFlag(ScrimBit::NoChangeYet));
    RulesSetDown(1);
    ScrimNewPlay();
    EXPECT_FALSE(ScrimFlag(ScrimBit::ShortKickOffAgain));
    FieldPoint none{};
    // The new play has also forgotten any end-zone point.
    EXPECT_FALSE(ScrimEndZonePoint(none));
}

TEST_F(ScrimmageRules, TheEndZonePointKeepsOnlyAPointBehindTheOwnGoalLine)
{
    ScrimNewPlay();
    FieldPoint held{};
    ScrimNoteEndZonePoint({2, 10});
    EXPECT_FALSE(ScrimEndZonePoint(held)) << "a point in the field of play is not recorded";
    ScrimNoteEndZonePoint({2, -53});
    ASSERT_TRUE(ScrimEndZonePoint(held));
    EXPECT_FLOAT_EQ(held.y, -53);
    // This point lies deeper than the one held, yet the first one stays until a new play clears
    // it.
    ScrimNoteEndZonePoint({1, -58});
    ASSERT_TRUE(ScrimEndZonePoint(held));
    EXPECT_FLOAT_EQ(held.y, -53) << "once held behind the goal line it stays";
}

TEST_F(ScrimmageRules, TheKickOutSpotLastsOnePlay)
{
    ScrimNewPlay();
    ScrimSetKickOutSpot(26.6f, 31.0f);
    EXPECT_FLOAT_EQ(ScrimKickOutSpot().y, 31.0f);
    ScrimNewPlay();
    EXPECT_FLOAT_EQ(ScrimKickOutSpot().x, 0.0f);
    EXPECT_FLOAT_EQ(ScrimKickOutSpot().y, 0.0f);
}

TEST_F(ScrimmageRules, RestoringTheSituationBringsBackTheSnap)
{
    ScrimSetBallSpot(1, 10);
    RulesSetDown(2);
    ScrimSetLineToGain(15);
    (void)RulesSaveSituation();
    ScrimSetBallSpot(-1, 30);
    RulesSetDown(1);
    ScrimSetScore(0, 6, ScoreNotify::No);
    RulesRestoreSituation();
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 10);
    EXPECT_EQ(ScrimDown(), 2);
    // The score goes back with the spot and down, since the 6 was set after the save.
    EXPECT_EQ(ScrimScore(0), 0);
}

TEST_F(ScrimmageRules, AChangeOfEndsNegatesTheSituationAndTogglesTheMirror)
{
    ScrimSetBallSpot(1, 10);
    ScrimSetLineToGain(20);
    ScrimChangeEnds(CameraRefresh::No, NegateSituation::Yes);
    EXPECT_TRUE(ScrimFieldMirrored());
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, -10);
    EXPECT_FLOAT_EQ(ScrimLineToGain(), -20);
    // Without negation only the mirror toggles. The spot stays at -10, so the caller must turn the
    // coordinates itself where that is needed.
    ScrimChangeEnds(CameraRefresh::No, NegateSituation::No);
    EXPECT_FALSE(ScrimFieldMirrored());
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, -10);
}

TEST_F(ScrimmageRules, AChangeOfEndsTurnsTheOfficialsCollisionShapesWithThem)
{
    pending::FiguresReset();
    AssignTablesCreate(kAssignKindCount);
    AssignInstallRefereeTable(AssignKind::Referee);
    ASSERT_TRUE(RegisterReferees(kRefereeCount));
    const CldWorld world = Referees()->collision.View();
    ASSERT_GT(world.header->count, 0);
    // A contact centre with x and y off zero shows that both are negated; a centre at the origin
    // would look the same either way.
    world.objects[0].centre = {5.0f, 12.0f, 1.0f};
    ScrimChangeEnds(CameraRefresh::No, NegateSituation::Yes);
    EXPECT_FLOAT_EQ(world.objects[0].centre.x, -5.0f);
    EXPECT_FLOAT_EQ(world.objects[0].centre.y, -12.0f) << "an official's last frame of contact is on the new field";
    ForgetReferees();
    AssignTablesDestroy();
}

// The screens and sounds read the situation whether or not a match is set up: with none, the safe readers give the
// situation a match starts with.
TEST(ScrimmageReaders, WithNoMatchSetUpTheReadersGiveTheStartingSituation)
{
    // Released first so that the readers must use their fallback, whatever an earlier test left
    // behind.
    ScrimmageRelease();
    ASSERT_FALSE(ScrimBlockExists());
    EXPECT_EQ(ScrimDown(), kStartDown);
    EXPECT_EQ(ScrimPreviousDown(), kStartDown);
    EXPECT_EQ(ScrimOffenseSide(), 0);
    EXPECT_FALSE(ScrimFieldMirrored());
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 0.0f);
}

}  // namespace
}  // namespace match
