// The play designer's model on the starter offense book: the formation list and grid, the formation rules with their
// texts, personnel, names, and the hand-off rule when a back takes the ball.
#include "match/setup/play_designer.h"
#include "match/setup/playbook_db.h"

#include "franchise/data/text/ui_text.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace match {
namespace {

using namespace tdb::literals;
using tdb::DbResult;

// SetUp opens this item under kOffenseBookSide0, the same handle that the designer and the name
// query in the rename test then work on.
constexpr int32_t kOffenseItem = 21;

// Each test starts with a designer freshly opened on the offense book. The designer is reached
// through CurrentDesigner(), so the tests set up cases by writing its fields directly and then
// call the free Designer functions, which work on that same object.
class Designer : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        ASSERT_EQ(OpenGameDataFile(kOffenseBookSide0, kOffenseItem), DbResult::Ok);
        // The book has to be open under this handle first, because the designer reads its
        // formations from it.
        DesignerOpenSide(DesignerMode::Offense, kOffenseBookSide0);
        // The test bodies dereference CurrentDesigner() without a check. A fatal failure here
        // makes gtest skip the body, so none of them runs on a null designer.
        ASSERT_NE(CurrentDesigner(), nullptr);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the designer goes before the book it was
        // opened on, and the book before the databases of the base fixture.
        DesignerClose();
        EXPECT_EQ(CloseGameDataFile(kOffenseBookSide0), DbResult::Ok);
        GameDatabasesTest::TearDown();
    }

    /// A legal set: seven on the line, three each side of the center, the passer behind him, four backs deep.
    static void PlaceLegalSet(PlayDesigner& d)
    {
        struct Placed {
            int8_t column;
            int8_t row;
            int8_t position;
        };
        // The index in this list is the player slot, and row 0 is the line. Slots 1 to 7 stand on
        // it, with columns -6, -3 and -2 left of the center at 0 and columns 2, 3 and 6 right of
        // him. Slots 0, 8, 9 and 10 are off the line. The tests below count on these places and
        // positions, so a change here alters their expected flags and names.
        constexpr std::array<Placed, kFormationPositions> kSet = {{{0, -1, 0},
                                                                   {-3, 0, 13},
                                                                   {-2, 0, 15},
                                                                   {0, 0, 17},
                                                                   {2, 0, 19},
                                                                   {3, 0, 21},
                                                                   {-6, 0, 5},
                                                                   {6, 0, 6},
                                                                   {8, -2, 7},
                                                                   {-1, -4, 1},
                                                                   {1, -4, 3}}};
        // In d.spots the players come after the fixed spots, so slot p is stored at
        // kFixedOffenseSpots + p. Only the spots are written here; d.formation keeps what was read
        // from the book.
        for (size_t p = 0; p < kSet.size(); ++p)
            d.spots[kFixedOffenseSpots + p] = {kSet[p].column, kSet[p].row, kSet[p].position, 0};
        d.spotCount = kOffenseSpots;
    }
};

TEST_F(Designer, OpeningListsTheFormationsAndReadsTheFirstIntoTheGrid)
{
    PlayDesigner& d = *CurrentDesigner();
    EXPECT_GT(d.items.size(), 2u);
    EXPECT_EQ(d.spotCount, kOffenseSpots) << "the grid grows to 37 rows as a formation is read in";
    EXPECT_EQ(DesignerItemName(0), "");
    EXPECT_FALSE(DesignerItemName(1).empty());
    // DesignerSpotInfo counts the other way round from d.spots: indexes 0 to 10 are the players,
    // and the fixed spots begin at 11.
    const DesignerSpotView passer = DesignerSpotInfo(0);
    EXPECT_EQ(passer.name, "QB") << "slot 0 holds the quarterback";
    EXPECT_EQ(passer.position, 0);
    EXPECT_LE(passer.row, 0);
    EXPECT_EQ(DesignerSpotInfo(11).row, 0) << "the fixed line spots";
    EXPECT_TRUE(DesignerIsSpotAllowed(0, -10, -6));
    // Each refusal breaks one limit only: column 11 is too far out in a legal row, and row 1 is
    // past the line in a legal column.
    EXPECT_FALSE(DesignerIsSpotAllowed(0, 11, 0));
    EXPECT_FALSE(DesignerIsSpotAllowed(0, 0, 1));
}

TEST_F(Designer, AMoveThatBreaksTheLineIsRefusedAndTheFormationKept)
{
    PlayDesigner& d = *CurrentDesigner();
    PlaceLegalSet(d);
    EXPECT_TRUE(DesignerCheckFormation());
    EXPECT_EQ(FormationCheckFlags(), 0u);

    // Taken before the move, since the check further down needs the formation's own coordinate and
    // not the spot's.
    const float before = d.formation.grid[0][2].x;
    // The left guard crosses over: four on the right, two on the left.
    EXPECT_FALSE(DesignerMovePlayer(2, 4, 0));
    // With the guard gone from column -2 to 4, the right side has columns 2, 3, 4 and 6 and the
    // left only -6 and -3. Column 4 was free, so exactly these two flags are expected.
    EXPECT_EQ(FormationCheckFlags(), kCheckTooManyRight | kCheckTooFewLeft);
    EXPECT_EQ(DesignerCheckText(), franchise::LookupUiText("PD77"));
    EXPECT_FLOAT_EQ(d.formation.grid[0][2].x, before) << "a refused move leaves the formation as it was";
    EXPECT_EQ(d.spots[kFixedOffenseSpots + 2].column, 4) << "the spot is stored all the same";

    // Onto the halfback's spot: taken.
    EXPECT_FALSE(DesignerMovePlayer(10, -1, -4));
    // The guard's refused spot is still stored, so the line may still be reported as broken. That
    // is why one bit is tested here and not the whole value.
    EXPECT_NE(FormationCheckFlags() & kCheckSpotTaken, 0u);
}

TEST_F(Designer, PersonnelSwapsPositionsAndKeepsThePasserInSlotZero)
{
    PlayDesigner& d = *CurrentDesigner();
    PlaceLegalSet(d);
    // DesignerSetPosition takes no slot; it acts on the player selected last.
    DesignerSelectPlayer(0);
    // A result of 1 means refused, with the reason left in d.status; 0 means the change was made.
    EXPECT_EQ(DesignerSetPosition(5), 1);
    EXPECT_EQ(d.status, "only the QB can be placed here.");
    DesignerSelectPlayer(9);  // the halfback takes the first receiver's place
    // In the legal set slot 9 has position 1 and slot 6 has position 5. Asking for 5 on slot 9
    // therefore hands position 1 to slot 6, and no position is lost or doubled.
    EXPECT_EQ(DesignerSetPosition(5), 0);
    EXPECT_EQ(DesignerSpotInfo(9).name, "WR1");
    EXPECT_EQ(DesignerSpotInfo(6).name, "HB1") << "the two swap";
    EXPECT_NE(DesignerChangeFlags() & kChangedFormation, 0u);
}

TEST_F(Designer, AFormationTakesANameNoFamilyHas)
{
    std::string family;
    {
        // The query must run on the playbook's database, and the scope limits that choice to this
        // block.
        tdb::DbUseScope use(kOffenseBookSide0);
        ASSERT_EQ(tdb::DbExec("select name into ? from PBFM where FTYP = 1"_q, &family), DbResult::Ok);
    }
    EXPECT_EQ(DesignerRenameFormation(family), DesignerRename::Taken);
    EXPECT_EQ(DesignerRenameFormation("   "), DesignerRename::Empty);
    EXPECT_EQ(DesignerRenameFormation(DesignerFormationName()), DesignerRename::Unchanged);
    EXPECT_EQ(DesignerRenameFormation("Trips Bunch  "), DesignerRename::Set);
    EXPECT_EQ(DesignerFormationName(), "Trips Bunch") << "trailing blanks go";
    // Taking the name "Trips Bunch" uses up none of the generated names, so numbering still starts
    // at 0.
    EXPECT_EQ(DesignerFreeFormationName(), "*Form 0");
}

TEST_F(Designer, ABackWhoTakesTheHandOffGetsTheQuarterbacksHandOff)
{
    PlayDesigner& d = *CurrentDesigner();
    PlaceLegalSet(d);
    d.category = static_cast<int32_t>(DesignerCategory::Run);
    // PlaceLegalSet fills only the spots, so the coordinates in the formation grid are set
    // separately: the back 1.5 to the left and 6 deep, the quarterback 1.6 deep.
    d.formation.grid[0][9].x = -1.5f;
    d.formation.grid[0][9].y = -6.0f;
    d.formation.grid[0][0].y = -1.6f;
    DesignerSelectPlayer(9);
    // The menus are built for the selected player and the category, so both must be set before
    // this call.
    ASSERT_GT(DesignerBuildMenus(), 0);
    // The first option of the menus whose script takes a hand-off.
    for (int32_t entry = 0; entry < static_cast<int32_t>(d.menus.size()); ++entry) {
        // DesignerApplyOption gets only an option index, so the menu it belongs to has to be
        // selected first.
        DesignerSelectEntry(entry);
        for (int32_t option = 0; option < static_cast<int32_t>(d.menus[static_cast<size_t>(entry)].options.size());
             ++option) {
            const auto& script = d.menus[static_cast<size_t>(entry)].options[static_cast<size_t>(option)].script;
            // The command's first byte can also carry kAssignLastMark. It is masked off before the
            // comparison with 27, otherwise a hand-off command with the mark set would be missed.
            const bool takes = std::ranges::any_of(
                script, [](const AssignmentCommand& c) { return (c.bytes[0] & ~kAssignLastMark) == 27; });
            if (!takes)
                continue;
            ASSERT_EQ(DesignerApplyOption(option), 0);
            EXPECT_EQ(d.play.verticalPosition, 9) << "the back is the play's key player";
            EXPECT_EQ(d.play.typeData[0], option) << "the run hole is the option";
            const auto& passer = d.play.players[0].commands;
            EXPECT_EQ(passer[0].bytes[0], 26);
            EXPECT_EQ(passer[0].bytes[1], 9);
            // The parity of the option decides this byte: option 3 gives 2 and option 4 gives 1.
            EXPECT_EQ(passer[0].bytes[3], option % 2 != 0 ? 2 : 1);
            EXPECT_EQ(passer[1].bytes[0], 0x84);
            EXPECT_NE(DesignerChangeFlags() & kChangedAssignment, 0u);
            return;
        }
    }
    // Reached only when no option in the menus matched, so the test can't pass without having
    // checked a hand-off.
    FAIL() << "no run option takes a hand-off";
}

}  // namespace
}  // namespace match
