// The user's own plays: a play saved with a new formation reads back as it was designed, its lists and its art as the
// tables keep them, and a removed play takes its set and every listing of it along.
#include "match/setup/custom_plays.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"

#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <cstring>

namespace match {
namespace {

using namespace tdb::literals;
using tdb::DbResult;

constexpr int32_t kOffenseItem = 21;
constexpr int32_t kKneelType = 41;

// Each test runs with an offense book opened on side 0 and made the target playbook, which is why
// SavePlayWithNewFormation and InsertPlaybookPlay can be called without naming a database.
class CustomPlays : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        ASSERT_EQ(OpenGameDataFile(kOffenseBookSide0, kOffenseItem), DbResult::Ok);
        previous_ = SetTargetPlaybookDb(kOffenseBookSide0);
    }
    void TearDown() override
    {
        // The target goes back before the file is closed, so that it doesn't go on naming a closed
        // database.
        SetTargetPlaybookDb(previous_);
        EXPECT_EQ(CloseGameDataFile(kOffenseBookSide0), DbResult::Ok);
        GameDatabasesTest::TearDown();
    }

    /// The book's first formation and its first play, renamed, as the designer would hand them over.
    DesignerContext Designed()
    {
        DesignerContext context;
        EXPECT_EQ(LoadFormation(kOffenseBookSide0, 1, 0, context.formation), DbResult::Ok);
        // Each load feeds the next one: the formation gives the id its play is looked up by, and
        // the play gives the design id for its assignment lists. The order of the three calls
        // can't be changed.
        EXPECT_EQ(LoadPlay(kOffenseBookSide0, context.formation.formationId, 0, context.play), DbResult::Ok);
        EXPECT_EQ(LoadAssignmentLists(kOffenseBookSide0, context.play.designId, context.play, false), DbResult::Ok);
        context.formation.familyId = 1;
        std::strcpy(context.formation.familyName.data(), "My Set");
        std::strcpy(context.play.name.data(), "My Kneel");
        context.play.typeCode = kKneelType;
        context.play.hasMotion = 0;
        return context;
    }

    // PLRD and PBPL rows are counted by PLYL, the design they belong to, and not by an id of their
    // own. A name other than the first three counts SETL, so a mistyped one gives no error.
    static int32_t Count(std::string_view what, int32_t value)
    {
        tdb::DbUseScope use(kOffenseBookSide0);
        if (what == "PSAL")
            return tdb::DbCount("select * from PSAL where PSAL = ?"_q, value);
        if (what == "PLRD")
            return tdb::DbCount("select * from PLRD where PLYL = ?"_q, value);
        if (what == "PBPL")
            return tdb::DbCount("select * from PBPL where PLYL = ?"_q, value);
        return tdb::DbCount("select * from SETL where SETL = ?"_q, value);
    }

    FourCc previous_{};
};

TEST_F(CustomPlays, ASavedPlayReadsBackWithItsListsArtAndComputerWeight)
{
    DesignerContext context = Designed();
    // Three commands, the last with the end mark; and ten without one, of which nine are kept.
    auto& quarterback = context.play.players[0].commands;
    quarterback = {};
    quarterback[0].bytes = {26, 10, 0, 0};
    quarterback[1].bytes = {27, 4, 0, 0};
    // The end mark shares the first byte with the command's own code, here 28, and the command
    // that carries it still belongs to the list: three rows, not two.
    quarterback[2].bytes = {static_cast<uint8_t>(28 | kAssignLastMark), 5, 6, 7};
    quarterback[3].bytes = {29, 0, 0, 0};  // past the end mark: not kept
    auto& receiver = context.play.players[1].commands;
    for (AssignmentCommand& command : receiver)
        command.bytes = {30, 1, 2, 3};
    context.art[2].count = kRouteArtPoints;
    // Each point differs in x, so a stored value tells its point: i = 9 gives 9.9. The last byte,
    // 0x45, has two different nibbles, so the style check can tell the high one from the low one.
    for (size_t i = 0; i < kRouteArtPoints; ++i)
        context.art[2].points[i] = {static_cast<float>(i) + 0.9f, -2.5f, 0, 0, 1, 2, 3, 0x45};
    ASSERT_EQ(SavePlayWithNewFormation(context), SaveResult::Saved);

    const int32_t play = FindPlayByName(kOffenseBookSide0, "My Kneel");
    ASSERT_GT(play, 0);
    int32_t formation = 0;
    int32_t order = 0;
    ASSERT_EQ(ReadPlayFormationAndOrder(kOffenseBookSide0, play, formation, order), DbResult::Ok);
    // The stored order counts from 1, while LoadPlay below asks for the same play as 0.
    EXPECT_EQ(order, 1);
    FormationRecord saved;
    ASSERT_EQ(LoadFormationById(kOffenseBookSide0, formation, saved), DbResult::Ok);
    EXPECT_STREQ(saved.name.data(), "My Set");
    for (size_t slot = 0; slot < kFormationPositions; ++slot) {
        EXPECT_FLOAT_EQ(saved.grid[0][slot].x, context.formation.grid[0][slot].x) << slot;
        EXPECT_FLOAT_EQ(saved.grid[0][slot].y, context.formation.grid[0][slot].y) << slot;
        EXPECT_EQ(saved.grid[0][slot].depth, context.formation.grid[0][slot].depth) << slot;
    }
    EXPECT_EQ(FindMatchingFormationSet(std::nullopt, saved), context.formation.setId)
        << "the book's own set, which comes first, stands the same";

    PlayRecord back;
    ASSERT_EQ(LoadPlay(kOffenseBookSide0, formation, 0, back), DbResult::Ok);
    EXPECT_EQ(back.typeCode, kKneelType);
    ASSERT_EQ(LoadAssignmentLists(kOffenseBookSide0, back.designId, back, false), DbResult::Ok);
    EXPECT_EQ(back.players[0].commands[2].bytes, quarterback[2].bytes);
    EXPECT_TRUE(back.players[0].commands[3].Empty());

    tdb::DbUseScope use(kOffenseBookSide0);
    int32_t qbList = 0;
    int32_t wrList = 0;
    int32_t art = 0;
    // poso is the player's index in the designed play: 0 and 1 are the two lists filled above, and
    // 2 is the player with the route art.
    ASSERT_EQ(tdb::DbExec("select PSAL into ? from PLYS where PLYL = ? and poso = 0"_q, &qbList, back.designId),
              DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select PSAL into ? from PLYS where PLYL = ? and poso = 1"_q, &wrList, back.designId),
              DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select ARTL into ? from PLYS where PLYL = ? and poso = 2"_q, &art, back.designId),
              DbResult::Ok);
    EXPECT_EQ(Count("PSAL", qbList), 3);
    EXPECT_EQ(Count("PSAL", wrList), 9);
    int32_t points = 0;
    int32_t x10 = 0;
    int32_t style = 0;
    // The columns number the points from 1, so ax10 and ls10 belong to index 9: x is 9.9 and is
    // stored as 9, and 0x45 is stored as 4.
    ASSERT_EQ(tdb::DbExec("select acnt into ?, ax10 into ?, ls10 into ? from ARTL where ARTL = ?"_q, &points, &x10,
                          &style, art),
              DbResult::Ok);
    EXPECT_EQ(points, 10) << "the table keeps ten of the twelve points";
    EXPECT_EQ(x10, 9) << "9.9 truncated";
    EXPECT_EQ(style, 4) << "the high nibble";
    EXPECT_EQ(Count("PLRD", back.designId), 0) << "a kneel has no type data";
    // Starts at -1 because 0 is the expected group: a query that wrote nothing would otherwise
    // pass.
    int32_t group = -1;
    int32_t weight = 0;
    ASSERT_EQ(tdb::DbExec("select AIGR into ?, prct into ? from PBAI where PBPL = ?"_q, &group, &weight, play),
              DbResult::Ok);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(weight, 50);
}

TEST_F(CustomPlays, RemovingAPlayListedTwiceTakesBothListingsAndItsSet)
{
    const DesignerContext context = Designed();
    ASSERT_EQ(SavePlayWithNewFormation(context), SaveResult::Saved);
    const int32_t play = FindPlayByName(kOffenseBookSide0, "My Kneel");
    int32_t formation = 0;
    int32_t order = 0;
    ASSERT_EQ(ReadPlayFormationAndOrder(kOffenseBookSide0, play, formation, order), DbResult::Ok);
    PlayRecord saved;
    ASSERT_EQ(LoadPlay(kOffenseBookSide0, formation, 0, saved), DbResult::Ok);
    FormationRecord savedFormation;
    ASSERT_EQ(LoadFormationById(kOffenseBookSide0, formation, savedFormation), DbResult::Ok);
    // The same design listed a second time, in the book's first formation.
    ASSERT_GT(InsertPlaybookPlay(saved.designId, context.formation.formationId, context), 0);
    ASSERT_EQ(Count("PBPL", saved.designId), 2);

    // Only one of the two listings is named by its play id. The other has to be found through the
    // design id that they share.
    DeleteCustomPlay(kOffenseBookSide0, saved.designId, savedFormation.setId, play);
    EXPECT_EQ(Count("PBPL", saved.designId), 0);
    EXPECT_EQ(Count("SETL", savedFormation.setId), 0);
    EXPECT_EQ(TargetPlaybookDb(), kOffenseBookSide0) << "the target is given back";
    // Every formation's plays are numbered 1, 2, ... again.
    tdb::DbUseScope use(kOffenseBookSide0);
    int32_t parent = 0;
    int32_t ord = 0;
    // -1 stands for no formation yet, so the first row starts a new count. Rows (5, 1), (5, 2),
    // (7, 1) would expect 1, 2, 1, and a gap or a repeat within a formation fails. This works only
    // because the scan is sorted by formation and then by order.
    int32_t last = -1;
    int32_t expected = 0;
    tdb::DbScan rows("select PBST into ?, ord_ into ? from PBPL order by PBST, ord_"_q, &parent, &ord);
    while (rows.Next()) {
        expected = parent == last ? expected + 1 : 1;
        last = parent;
        EXPECT_EQ(ord, expected) << "formation " << parent;
    }
}

TEST(DesignerUtilities, NamesAndTheGridSnap)
{
    EXPECT_EQ(FormationDisplayName("Shotgun", "Wide"), "Shotgun-Wide");
    EXPECT_EQ(FormationDisplayName("Shotgun", "no_name"), "Shotgun");
    EXPECT_EQ(FormationDisplayName("Shotgun", "New Goal Line"), "Shotgun");
    EXPECT_EQ(FormationDisplayName("Special Teams", "Punt"), "Special Teams");
    std::string text = "Dive...";
    // The text is shortened in place and its new length returned: seven characters less three dots
    // is 4.
    EXPECT_EQ(TrimTrailingChar(text, '.'), 4u);
    EXPECT_EQ(text, "Dive");

    struct Snap {
        bool grid;
        DesignPoint in;
        DesignPoint out;
    };
    // A point is moved even with the grid off: (2.0, 3.0) goes to (0.75, 3.125), and y values of
    // 0.0 and 0.8 both end at 1.625. With the grid on, the same first point goes to (1.5, 3.0).
    for (const Snap& c : {Snap{false, {2.0f, 3.0f}, {0.75f, 3.125f}}, Snap{false, {-2.0f, 0.0f}, {-0.75f, 1.625f}},
                          Snap{false, {0.5f, 0.8f}, {0.0f, 1.625f}}, Snap{true, {2.0f, 3.0f}, {1.5f, 3.0f}}}) {
        SetDesignGridSnapping(c.grid);
        const DesignPoint snapped = SnapToDesignGrid(c.in);
        EXPECT_FLOAT_EQ(snapped.x, c.out.x) << c.in.x;
        EXPECT_FLOAT_EQ(snapped.y, c.out.y) << c.in.y;
    }
    // The switch holds beyond the call that sets it, so it is turned off again for tests that run
    // later.
    SetDesignGridSnapping(false);
}

}  // namespace
}  // namespace match
