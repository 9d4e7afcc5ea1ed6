// The user's yearly goals and the catalogue that they are chosen from, with the texts of each.
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/season/goals/yearly_goals.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

TEST_F(FranchiseTest, GoalsAreNumberedInTheOrderTheyWereSetAndFindTheirTexts)
{
    // The numbers checked below count from 0, so goals left in the table by the fixture would
    // shift them.
    ASSERT_EQ(GoalsClear(), DbResult::Ok);
    // The four text numbers lead into three tables: the short text into YSDS, the long one into
    // YSDL, and both messages into YGMS. Each number is different, so a mix-up between the fields
    // would show.
    const YearlyGoal wins{.counted = 0,
                          .target = 10,
                          .shortText = 901,
                          .longText = 902,
                          .setMessage = 903,
                          .metMessage = 904,
                          .kind = 2,
                          .credit = 6,
                          .loss = 8};
    // The copy keeps the long text and the messages of the first goal but points to short text
    // 905, for which no row is ever inserted.
    YearlyGoal capRoom = wins;
    capRoom.counted = 21;
    capRoom.target = -250;  // a target may be negative
    capRoom.shortText = 905;
    ASSERT_EQ(FranGoalAdd(wins), DbResult::Ok);
    ASSERT_EQ(FranGoalAdd(capRoom), DbResult::Ok);
    EXPECT_EQ(GoalsCount(), 2);
    EXPECT_EQ(GoalStatus(1), YearlyGoalStatus::New);

    const std::optional<YearlyGoal> first = FranGoalRead(0);
    const std::optional<YearlyGoal> second = FranGoalRead(1);
    // Both reads are checked before they are dereferenced, since reading an empty optional through
    // its arrow is undefined behaviour.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->target, 10);
    EXPECT_EQ(first->loss, 8);
    EXPECT_EQ(first->metMessage, 904);
    EXPECT_EQ(second->counted, 21);
    EXPECT_EQ(second->target, -250);
    EXPECT_FALSE(FranGoalRead(2).has_value());

    {
        // The three tables are held by these objects for the length of the block, and the inserts
        // below need them present.
        const OnDemandTable shortTexts("YSDS"_cc);
        const OnDemandTable longTexts("YSDL"_cc);
        const OnDemandTable setMessages("YGMS"_cc);
        ASSERT_EQ(DbInsertRow("YSDS"_cc, {{"YGDE"_cc, 901}, {"YGDS"_cc, "Win ten games"}}), DbResult::Ok);
        ASSERT_EQ(DbInsertRow("YSDL"_cc, {{"YGDE"_cc, 902}, {"YGDS"_cc, "Win at least ten games this season."}}),
                  DbResult::Ok);
        ASSERT_EQ(DbInsertRow("YGMS"_cc, {{"YRGM"_cc, 903}, {"YGMS"_cc, "I expect ten wins."}}), DbResult::Ok);
        // The lookup takes two steps: goal 0 gives short text 901, and the row with YGDE 901 gives
        // the words. If either step finds nothing, the answer is an empty string and not an error,
        // as the last three checks of the block show.
        EXPECT_EQ(FranGoalShortText(0), "Win ten games");
        EXPECT_EQ(FranGoalLongText(0), "Win at least ten games this season.");
        EXPECT_EQ(FranGoalMessageText(0), "I expect ten wins.");
        EXPECT_EQ(FranGoalSuccessText(0), "");  // no such message
        EXPECT_EQ(FranGoalShortText(1), "");    // its text is missing
        EXPECT_EQ(FranGoalShortText(7), "");    // no such goal
    }
    ASSERT_EQ(GoalsClear(), DbResult::Ok);
    // The second goal is added alone this time, so reading 21 at number 0 proves both that the old
    // goals are gone and that the count restarted.
    ASSERT_EQ(FranGoalAdd(capRoom), DbResult::Ok);
    EXPECT_EQ(FranGoalRead(0)->counted, 21);  // numbering starts again
}

TEST_F(FranchiseTest, TheCatalogueGivesEachKindOfOwnerItsOwnWeightAndTexts)
{
    const OnDemandTable catalogue("YRGL"_cc);
    const OnDemandTable shortTexts("YSDS"_cc);
    // Clears the way for the test's own row, so that goal 500 can only be the one inserted next.
    ASSERT_EQ(DbExec("delete from YRGL where YGID = 500"_q), DbResult::Ok);
    // After the three item and value pairs come four groups of three columns, one for each kind of
    // owner: weight, text when set, text when met. Their values 11 to 13, 21 to 23, 31 to 33 and
    // 41 to 43 make it plain which group was read. The second pair holds item 66 and has no value.
    ASSERT_EQ(
        DbInsertRow("YRGL"_cc, {{"YGID"_cc, 500}, {"YGGT"_cc, 3},  {"YGGM"_cc, 1},  {"YTI1"_cc, 4},  {"YTV1"_cc, -2},
                                {"YTI2"_cc, 66},  {"YTI3"_cc, 7},  {"YTV3"_cc, 9},  {"YGCT"_cc, 16}, {"YGCV"_cc, 27},
                                {"YGDE"_cc, 950}, {"YGHO"_cc, 11}, {"YHOS"_cc, 12}, {"YHOF"_cc, 13}, {"YGMI"_cc, 21},
                                {"YMIS"_cc, 22},  {"YMIF"_cc, 23}, {"YGHF"_cc, 31}, {"YHFS"_cc, 32}, {"YHFF"_cc, 33},
                                {"YGVH"_cc, 41},  {"YVFS"_cc, 42}, {"YVFF"_cc, 43}}),
        DbResult::Ok);
    ASSERT_EQ(DbInsertRow("YSDS"_cc, {{"YGDE"_cc, 950}, {"YGDS"_cc, "A young team with room under the cap"}}),
              DbResult::Ok);

    // What one kind of owner should get from the shared row. Kinds outside 0 to 3 have no group of
    // columns and read as zeros, yet the goal itself is still found.
    struct Case {
        int32_t ownerKind;
        int32_t weight;
        int32_t setText;
        int32_t metText;
    };
    // A team without an owner reads as kind 7: no weight, so the goal is never chosen.
    for (const Case& c :
         {Case{0, 11, 12, 13}, {1, 21, 22, 23}, {2, 31, 32, 33}, {3, 41, 42, 43}, {7, 0, 0, 0}, {-1, 0, 0, 0}}) {
        // The kind is fixed when the rows are opened, so each case needs its own object; the same
        // goal number then gives different weights.
        const YrglRow rows(c.ownerKind);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
        const std::optional<CatalogueGoal> goal = rows.ReadGoal(500);
        ASSERT_TRUE(goal.has_value()) << c.ownerKind;
        EXPECT_EQ(goal->weight, c.weight) << c.ownerKind;
        EXPECT_EQ(goal->ownerSetText, c.setText) << c.ownerKind;
        EXPECT_EQ(goal->ownerMetText, c.metText) << c.ownerKind;
        EXPECT_EQ(goal->type, 3);
        EXPECT_EQ(goal->goal.counted, 16);
        EXPECT_EQ(goal->goal.target, 27);
        // The size is asserted before the items are indexed. The list closes up over the gap, so
        // the third pair, item 7, is found at index 1.
        ASSERT_EQ(goal->items.size(), 2u);  // the empty item 66 is left out
        EXPECT_EQ(goal->items[0].value, -2);
        EXPECT_EQ(goal->items[1].item, 7);
        // The short text comes from YGDE 950 and doesn't depend on the owner, so it's the same for
        // each kind, even those without a weight.
        EXPECT_EQ(rows.ShortText(500), "A young team with room under the cap");
        EXPECT_FALSE(rows.ReadGoal(501).has_value());
        EXPECT_EQ(rows.ShortText(501), "");
    }
    // By now six row objects have come and gone, and the table must survive them because the
    // catalogue object above still holds it.
    EXPECT_TRUE(DbTableExists("YRGL"_cc));  // held by the test, not unloaded by the rows
}

}  // namespace
