// The starter books and call scripts of the game data file: they load, every play passes the load check, the
// kicking plays are found by name, the trick plays carry their special codes, the route tables load, and a damaged
// book or script file is refused with an error that names it.
#include "match/engine/blocking/contest_factors.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/setup/custom_ai.h"
#include "match/setup/designer_presets.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "pending/match_steps.h"

#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace match {
namespace {

using namespace tdb::literals;
using tdb::DbResult;

// These numbers pick items inside the one game data file: the two books are opened by them in
// SetUp, and the scripts are read raw by StarterScripts. CheckPlaybook is handed the same number
// as the open call, so a book and its item must stay paired.
constexpr int32_t kOffenseItem = 21;
constexpr int32_t kDefenseItem = 6;
constexpr int32_t kCallScriptItem = 2;

// Each test gets both books freshly attached under their side 0 codes, and finds them there by
// code rather than through a member of the fixture. A fatal failure in SetUp skips the test body,
// but GoogleTest still runs TearDown, so a failed open is reported again by the closes.
class StarterBooks : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        // The base goes up before the books are attached and comes down after they are closed, so
        // the books live wholly within its lifetime.
        GameDatabasesTest::SetUp();
        ASSERT_EQ(OpenGameDataFile(kOffenseBookSide0, kOffenseItem), DbResult::Ok);
        ASSERT_EQ(OpenGameDataFile(kDefenseBookSide0, kDefenseItem), DbResult::Ok);
    }
    void TearDown() override
    {
        // The closes use EXPECT and not ASSERT: a failed close must not return early and leave the
        // second book or the base without its teardown.
        EXPECT_EQ(CloseGameDataFile(kOffenseBookSide0), DbResult::Ok);
        EXPECT_EQ(CloseGameDataFile(kDefenseBookSide0), DbResult::Ok);
        GameDatabasesTest::TearDown();
    }
};

TEST_F(StarterBooks, BothBooksLoadAndEveryPlayPassesTheLoadCheck)
{
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // bare braces of the second then take that type.
    for (const auto& [book, item] : {std::pair{kOffenseBookSide0, kOffenseItem}, {kDefenseBookSide0, kDefenseItem}}) {
        const PlaybookCheck check = CheckPlaybook(book, kGameDataFile, item);
        EXPECT_EQ(check.result, DbResult::Ok);
        EXPECT_TRUE(check.error.empty()) << check.error;
        EXPECT_GE(CountPlays(book, 1), 6) << "the first formation holds a full set of plays";
    }
    // The code is still attached from SetUp, so a second open must be refused. The refusal must
    // also leave the first attachment alone, since TearDown expects its single close of this code
    // to succeed.
    EXPECT_EQ(OpenGameDataFile(kOffenseBookSide0, kOffenseItem), DbResult::DatabaseCodeInUse)
        << "an attached code is refused and nothing is loaded";
}

TEST_F(StarterBooks, EveryScrimmageSituationOfTheComputerHasAtLeastSixPlays)
{
    // The groups that the starter scripts draw from by weight between snaps; the kicks, the kneel and the spike are
    // called by name or hold their one play.
    constexpr std::array<int32_t, 10> kOffenseGroups = {1, 2, 3, 5, 7, 9, 10, 26, 27, 28};
    constexpr std::array<int32_t, 6> kDefenseGroups = {31, 33, 34, 35, 36, 37};
    // Counts the rows of one computer group. The query names no book, so the scope selects it for
    // the length of the call, which lets one lambda serve both books.
    const auto count = [](FourCc book, int32_t group) {
        tdb::DbUseScope use(book);
        return tdb::DbCount("select * from PBAI where AIGR = ?"_q, group);
    };
    for (const int32_t group : kOffenseGroups)
        EXPECT_GE(count(kOffenseBookSide0, group), 6) << "offense group " << group;
    for (const int32_t group : kDefenseGroups)
        EXPECT_GE(count(kDefenseBookSide0, group), 6) << "defense group " << group;
}

TEST_F(StarterBooks, KicksAndTheClockPlaysAreFoundByNameAndDesign)
{
    for (const char* name : {"Punt", "Field Goal", "QB Kneel", "Spike Ball", "Kickoff", "Onside Kick", "Safety Kick"})
        EXPECT_GT(FindPlayByName(kOffenseBookSide0, name), 0) << name;
    // The two queries below have no book argument and rely on this scope, which lasts to the end
    // of the test. FindPlayByName above takes the book as a parameter and needs none.
    tdb::DbUseScope use(kOffenseBookSide0);
    std::string kneel;
    std::string spike;
    // The ids are written out on purpose: the test ties 1355 and 1356 to these two plays, so
    // renumbering them in the book fails here even if a search by name still finds them.
    ASSERT_EQ(tdb::DbExec("select name into ? from PLYL where PLYL = 1355"_q, &kneel), DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select name into ? from PLYL where PLYL = 1356"_q, &spike), DbResult::Ok);
    EXPECT_EQ(kneel, "QB Kneel");
    EXPECT_EQ(spike, "Spike Ball");
}

TEST_F(StarterBooks, APlayLoadsItsFormationTypeDataAndAssignments)
{
    FormationRecord formation;
    // The arguments after the book are the formation family and the place within it, counted from
    // zero, so this is the first formation of family 1.
    ASSERT_EQ(LoadFormation(kOffenseBookSide0, 1, 0, formation), DbResult::Ok);
    EXPECT_STREQ(formation.name.data(), "Pro I");
    EXPECT_EQ(formation.grid[0][0].depth, 0) << "the first slot is the quarterback";
    EXPECT_NEAR(formation.grid[0][1].y, -5.5f, 1e-5f) << "the halfback leads the five who may go out";
    // Its variants: the base spots, then one for each of its motion spots' names.
    ASSERT_EQ(formation.variantCount, 5);
    EXPECT_STREQ(formation.variants[0].name.data(), "Norm");
    // Finds a slot's spot in a named variant in two steps: the name gives the variant's id, then
    // the grid is searched for the row whose entry for this slot carries that id. The result is
    // null when no variant has the name, and also when the variant exists but this slot has no
    // spot in it. The pointer leads into formation and is good only as long as that record is not
    // reloaded.
    const auto spotOf = [&formation](uint8_t slot, std::string_view name) -> const AlignmentEntry* {
        for (size_t v = 0; v < formation.variantCount; ++v) {
            // One side is a string_view, so this compares the text and not two pointers.
            if (formation.variants[v].name.data() != name)
                continue;
            // The id belongs to the entry and not to the row, so all rows are searched instead of
            // taking row v for variant v.
            for (const auto& variant : formation.grid) {
                if (variant[slot].variantId == formation.variants[v].id)
                    return &variant[slot];
            }
        }
        return nullptr;
    };
    const AlignmentEntry* motion = spotOf(5, "M2le");
    ASSERT_NE(motion, nullptr) << "the flanker may go in motion to the left";
    EXPECT_NEAR(motion->x, 6.5f, 1e-5f);
    EXPECT_NEAR(motion->mirroredX, -6.5f, 1e-5f);
    EXPECT_EQ(spotOf(5, "M1le"), nullptr) << "the tight end's spot is his alone";

    PlayRecord play;
    // Plays are addressed by the formation's id and a place counted from zero. LoadAssignmentLists
    // further down needs the designId that this call fills in, so the order of the two matters.
    ASSERT_EQ(LoadPlay(kOffenseBookSide0, formation.formationId, 0, play), DbResult::Ok);
    EXPECT_STREQ(play.name.data(), "HB Dive");
    EXPECT_EQ(play.typeCode, 11);
    EXPECT_EQ(play.RunHole(), 0) << "Dive Rt";
    // The split end goes in motion to the right on 45 downs in 100.
    EXPECT_EQ(play.motionChoices[0], (std::array<uint8_t, 3>{3, 45, 0}));
    EXPECT_EQ(play.motionChoices[1][1], 0) << "its only choice";
    ASSERT_EQ(LoadAssignmentLists(kOffenseBookSide0, play.designId, play, false), DbResult::Ok);
    // The halfback's run style leg, his hand-off path and the run with the ball, which ends his list.
    const auto& halfback = play.players[1].commands;
    EXPECT_EQ(halfback[0].Opcode(), 52);
    EXPECT_EQ(halfback[1].Opcode(), 27);
    // The last step of a list has the top bit of its first byte set, and Opcode() leaves that bit
    // in: 0x81 is operation 1 with the end mark 0x80. Code that looks for an operation has to mask
    // with 0x7F first.
    EXPECT_EQ(halfback[2].Opcode(), 0x81);
    // The quarterback hands off to the halfback's slot.
    EXPECT_EQ(play.players[0].commands[0].bytes[0], 26);
    EXPECT_EQ(play.players[0].commands[0].bytes[1], 1);
    // The read row callback copies the same list into a record of its own.
    int32_t list = 0;
    {
        // The scope is closed again right after the lookup; the calls that follow name their book
        // themselves. Slot 1 is the halfback, whose list number is wanted.
        tdb::DbUseScope use(kOffenseBookSide0);
        ASSERT_EQ(tdb::DbExec("select PSAL into ? from PLYS where PLYL = ? and poso = 1"_q, &list, play.designId),
                  DbResult::Ok);
    }
    PlayRecord viaRows;
    // The row callback is given no record to fill, so the target record and slot are set
    // beforehand and stay in force until they are replaced.
    SetAssignmentRowTarget(&viaRows, 1);
    ASSERT_EQ(tdb::AllowNoRow(UpdateAssignmentRows(kOffenseBookSide0, list, kReadAssignmentsCallback)), DbResult::Ok);
    // One row for each step of the halfback's list: the style leg, the hand-off path and the run.
    EXPECT_EQ(AssignmentRowsRead(), 3);
    for (size_t i = 0; i < 3; ++i) {
        const auto& read = viaRows.players[1].commands[i].bytes;
        // The end mark is masked off on both sides, so only the operation is compared here, while
        // the three operand bytes below must agree whole.
        EXPECT_EQ(read[0] & 0x7F, halfback[i].bytes[0] & 0x7F) << i;
        EXPECT_EQ((std::array{read[1], read[2], read[3]}),
                  (std::array{halfback[i].bytes[1], halfback[i].bytes[2], halfback[i].bytes[3]}))
            << i;
    }
    EXPECT_TRUE(viaRows.players[1].commands[3].Empty()) << "the rows past the list's end are not copied";
    // viaRows is a local of this test, so the target is cleared before it goes out of scope;
    // otherwise the callback would keep a pointer to a dead record.
    SetAssignmentRowTarget(nullptr, 0);

    PlayRecord pass;
    // Place 5 is the sixth play of the same formation, since places count from zero.
    ASSERT_EQ(LoadPlay(kOffenseBookSide0, formation.formationId, 5, pass), DbResult::Ok);
    EXPECT_STREQ(pass.name.data(), "PA Post");
    EXPECT_EQ(pass.ReceiverSpot(0), 5) << "WR2 is read first";
    EXPECT_EQ(pass.ReceiverWeight(0), 35);
}

// Each play is followed from its name to its id, then to its formation and order, then to the
// loaded record. The formation's set tells which slot the passer's role fills, and that slot's
// list must contain the pass operation. The role has to be looked up because the man who throws
// need not stand in slot 0, as the fake punt shows.
TEST_F(StarterBooks, TheTrickPlaysCarryTheirSpecialCodeAndTheirPasserTakesTheSnap)
{
    struct Case {
        const char* name;
        uint16_t special;
        uint8_t passerRole;  ///< the set's man who takes the snap and throws
    };
    // Gun Smash is the ordinary play among the trick plays: its code 0 shows that the special code
    // is not simply set on each pass.
    const Case cases[] = {
        {"Hail Mary", 21, 0},
        {"Fake Field Goal Pass", 8, 0},
        {"Fake Punt Pass", 36, 20},
        {"Gun Smash", 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t id = FindPlayByName(kOffenseBookSide0, c.name);
        ASSERT_GT(id, 0) << c.name;
        int32_t formationId = 0;
        int32_t order = 0;
        ASSERT_EQ(ReadPlayFormationAndOrder(kOffenseBookSide0, id, formationId, order), DbResult::Ok) << c.name;
        PlayRecord play;
        // The stored order counts from one and LoadPlay's place from zero, so order 1 is loaded as
        // place 0.
        ASSERT_EQ(LoadPlay(kOffenseBookSide0, formationId, order - 1, play), DbResult::Ok) << c.name;
        EXPECT_STREQ(play.name.data(), c.name);
        EXPECT_EQ(play.specialCode, c.special) << c.name;
        ASSERT_EQ(LoadAssignmentLists(kOffenseBookSide0, play.designId, play, false), DbResult::Ok);
        tdb::DbUseScope use(kOffenseBookSide0);
        int32_t set = 0;
        ASSERT_EQ(tdb::DbExec("select SETL into ? from PBST where PBST = ?"_q, &set, formationId), DbResult::Ok);
        // The value starts out of range, so a query that leaves it untouched is caught by the
        // bounds below. Those bounds must come before the cast to size_t, which would turn -1 into
        // a huge index.
        int32_t slot = -1;
        ASSERT_EQ(tdb::DbExec("select poso into ? from SETP where SETL = ? and DPos = ?"_q, &slot, set,
                              int32_t{c.passerRole}),
                  DbResult::Ok)
            << c.name;
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 11);
        const auto& commands = play.players[static_cast<size_t>(slot)].commands;
        // The mask matters when the pass is the last step of the list: operation 18 with the end
        // mark reads 146, and 146 & 0x7F is 18 again.
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                                [](const AssignmentCommand& command) { return (command.Opcode() & 0x7F) == 18; }))
            << c.name << ": he runs the pass play";
    }
}

// The rule is checked twice: in detail on one play through the loaded record, then over both books
// straight from their rows, where each assignment list is matched with the route type stored
// beside it.
TEST_F(StarterBooks, EveryRouteRunnerCarriesARouteTypeThatTheDefendersRememberAndTheBlockersNone)
{
    const int32_t id = FindPlayByName(kOffenseBookSide0, "Curl Flats");
    ASSERT_GT(id, 0);
    int32_t formationId = 0;
    int32_t order = 0;
    ASSERT_EQ(ReadPlayFormationAndOrder(kOffenseBookSide0, id, formationId, order), DbResult::Ok);
    PlayRecord play;
    ASSERT_EQ(LoadPlay(kOffenseBookSide0, formationId, order - 1, play), DbResult::Ok);
    ASSERT_EQ(LoadAssignmentLists(kOffenseBookSide0, play.designId, play, false), DbResult::Ok);
    // The passer first, the five who go out next, the line last: two curls, an out and two flats.
    std::vector<int32_t> routes;
    // Slot 0 is the passer, so the runners are slots 1 to 5. Their types are sorted before the
    // comparison, which makes the check independent of who runs which route.
    for (size_t slot = 1; slot <= 5; ++slot)
        routes.push_back(PlayRecordEntryTail(play, static_cast<int32_t>(slot)));
    std::sort(routes.begin(), routes.end());
    EXPECT_EQ(routes, (std::vector<int32_t>{6, 6, 14, 16, 16}));
    EXPECT_EQ(PlayRecordEntryTail(play, 0), 0) << "the passer runs no route";
    for (int32_t slot = 6; slot < 11; ++slot)
        EXPECT_EQ(PlayRecordEntryTail(play, slot), 0) << "slot " << slot << " blocks";

    // Over both books: a man whose list ends in getting open (a designer route) carries a type that the route memory
    // reads as a kind, and every other man carries none.
    constexpr uint8_t kGetOpen = 21;
    for (const FourCc book : {kOffenseBookSide0, kDefenseBookSide0}) {
        tdb::DbUseScope use(book);
        // The pairs are gathered first and the scan over them ends with its block, so it is
        // finished before the loop below opens a scan of its own for each list.
        std::vector<std::pair<int32_t, uint32_t>> rows;  // (list, route type)
        {
            int32_t list = 0;
            uint32_t type = 0;
            tdb::DbScan scan("select PSAL into ?, PLRR into ? from PLYS"_q, &list, &type);
            while (scan.Next())
                rows.emplace_back(list, type);
        }
        // This counter hides the vector of the same name above. It counts the rows of one book
        // that run a route and starts at zero again for the next book.
        int32_t routes = 0;
        for (const auto& [list, type] : rows) {
            int32_t code = 0;
            bool getsOpen = false;
            tdb::DbScan commands("select code into ? from PSAL where PSAL = ?"_q, &code, list);
            // The flag stays set once the operation is seen, so the step may stand anywhere in the
            // list. With the end mark the code would read 149, hence the mask. A list without
            // steps leaves the flag false and must then have type 0.
            while (commands.Next())
                getsOpen = getsOpen || (code & 0x7F) == kGetOpen;
            routes += getsOpen ? 1 : 0;
            if (getsOpen) {
                EXPECT_GE(RouteKindsForType(static_cast<int32_t>(type))[0], 0) << "list " << list << ", type " << type;
            } else {
                EXPECT_EQ(type, 0u) << "list " << list << " runs no route";
            }
        }
        // Only the offense must have routes at all. For the defense's book the loop above checks
        // what is there, and a count of zero is accepted.
        if (book == kOffenseBookSide0) {
            EXPECT_GT(routes, 0) << "the offense's pass plays send their receivers out on routes";
        }
    }
}

TEST_F(StarterBooks, EveryFlatAndCurlDefenderTakesTheZoneOfTheSideHeLinesUpOn)
{
    // Zones 9 and 11 lie on the -x side of the field, 10 and 12 on the +x side; a defender given the far side's zone
    // runs across the formation to it at the snap and leaves his own side open.
    constexpr uint8_t kFlatZone = 37;
    constexpr uint8_t kCurlFlatZone = 39;
    constexpr uint8_t kOpcodeBits = 0x7F;
    // Family numbers are tried one by one up to this bound instead of stopping at the first that
    // has no formation, so gaps in the numbering do not end the search.
    constexpr int32_t kMostFamilies = 64;
    int32_t checked = 0;
    for (int32_t family = 1; family <= kMostFamilies; ++family) {
        FormationRecord formation;
        // The end of a family, and likewise the end of a formation's plays below, is found by
        // loading until the result is no longer Ok. An absent family therefore just gives no
        // rounds.
        for (int32_t f = 0; LoadFormation(kDefenseBookSide0, family, f, formation) == DbResult::Ok; ++f) {
            PlayRecord play;
            for (int32_t n = 0; LoadPlay(kDefenseBookSide0, formation.formationId, n, play) == DbResult::Ok; ++n) {
                ASSERT_EQ(LoadAssignmentLists(kDefenseBookSide0, play.designId, play, false), DbResult::Ok);
                for (size_t slot = 0; slot < play.players.size(); ++slot) {
                    for (const AssignmentCommand& command : play.players[slot].commands) {
                        const uint8_t opcode = command.bytes[0] & kOpcodeBits;
                        if (opcode != kFlatZone && opcode != kCurlFlatZone)
                            continue;
                        // Any zone other than 9 and 11 is taken as one of the +x side, and a man
                        // at x 0 counts as +x too. A defender at x -8 with zone 9 compares true
                        // with true and passes; with zone 10 it is true against false and fails.
                        const bool minusSide = command.bytes[1] == 9 || command.bytes[1] == 11;
                        // Row 0 of the grid holds the base spots, and its columns are the same
                        // slots that index play.players.
                        EXPECT_EQ(formation.grid[0][slot].x < 0.0f, minusSide)
                            << play.name.data() << ": slot " << slot << " at x " << formation.grid[0][slot].x
                            << " has zone " << int{command.bytes[1]};
                        ++checked;
                    }
                }
            }
        }
    }
    // The loops pass silently when nothing loads or no step matches, so the number of checked
    // steps is what shows that the rule was put to the test.
    EXPECT_GE(checked, 20) << "the book's flat and curl defenders were found";
}

TEST_F(StarterBooks, EveryDefenceSetFromScrimmageHasItsMiddleLinebackerInTheHuddleCallersPlace)
{
    // Defender 5 calls the huddle: he stands in its middle facing the others and leaves it last. The kick-off return
    // sets line up without a middle linebacker's place and are not held to it.
    constexpr int32_t kMostFamilies = 64;
    constexpr size_t kCaller = 5;
    int32_t checked = 0;
    for (int32_t family = 1; family <= kMostFamilies; ++family) {
        FormationRecord formation;
        for (int32_t f = 0; LoadFormation(kDefenseBookSide0, family, f, formation) == DbResult::Ok; ++f) {
            // The view points into formation, whose name changes with the next LoadFormation, so
            // it may be used only within this round.
            const std::string_view name = formation.name.data();
            if (name == "Kick Return" || name == "Onside Receive" || name == "Free Kick Return")
                continue;
            // The field named depth holds the role of the man in the slot, which is why it is
            // compared with a position code; the quarterback's 0 in the offense's first slot is
            // the same kind of value.
            EXPECT_EQ(formation.grid[0][kCaller].depth, static_cast<uint8_t>(PositionCode::MLB))
                << name << ": defender 5 plays role " << int{formation.grid[0][kCaller].depth};
            ++checked;
        }
    }
    // Sets skipped by name are not counted, so this minimum speaks for scrimmage sets alone and
    // catches a search that found none.
    EXPECT_GE(checked, 7) << "the book's defence sets were found";
}

TEST_F(StarterBooks, ADamagedBookIsRefusedWithTheFileNamed)
{
    {
        tdb::DbUseScope use(kOffenseBookSide0);
        // One operation code is changed in the attached book: the first step of list 3, as steps
        // count from zero. The check afterwards reads the book by its code, and is given the file
        // and item besides.
        ASSERT_EQ(tdb::DbExec("update PSAL set code = 120 where PSAL = 3 and step = 0"_q), DbResult::Ok);
    }
    const PlaybookCheck check = CheckPlaybook(kOffenseBookSide0, kGameDataFile, kOffenseItem);
    EXPECT_NE(check.result, DbResult::Ok);
    EXPECT_NE(check.error.find("gamedata.dat"), std::string::npos) << check.error;
}

TEST_F(StarterBooks, TheRouteTablesLoadWholeAndEachRouteIsTheDesignersWithItsLastStepMarked)
{
    // Both tables load while the books are open, and each route carries the steps that the designer's menus give a
    // receiver on the right: the first option route is the five-yard out.
    ASSERT_TRUE(LoadRouteOptions());
    EXPECT_EQ(RouteOptionCount(RouteOptionTable::OptionRoutes), 8u);
    EXPECT_EQ(RouteOptionCount(RouteOptionTable::CustomHotRoutes), 6u);
    const std::vector<DesignerMenuEntry> menus =
        DesignerBuildOffenseMenus(DesignerPlayer{20.0f, -1.0f, 3, -1.0f}, DesignerCategory::Pass);
    // The expected steps come from the designer's menu and not from numbers written here, so the
    // table and the menu cannot drift apart unnoticed.
    const DesignerMenuOption* out = DesignerFindOption(menus, "Out", "5 Yards");
    ASSERT_NE(out, nullptr);
    const RouteOptionRecord* first = RouteOptionAt(RouteOptionTable::OptionRoutes, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name.data(), "Quick Out");
    EXPECT_EQ(first->optionId, 1);
    // A longer script would have its marked last step beyond the loop below, which runs over the
    // record's fixed steps, so the length is settled first.
    ASSERT_LE(out->script.size(), first->steps.size());
    // All steps of the record are compared, also those past the script's end, which must be four
    // zero bytes. For a script of two steps, step 0 is expected as it stands, step 1 with 0x80
    // added to its first byte, and step 2 onward empty.
    for (size_t step = 0; step < first->steps.size(); ++step) {
        std::array<uint8_t, 4> expected{};
        if (step < out->script.size())
            expected = out->script[step].bytes;
        if (step + 1 == out->script.size())
            expected[0] |= 0x80;
        EXPECT_EQ(first->steps[step], expected) << "step " << step;
    }
    // Eight records have the places 0 to 7, so 8 is the first one past the end and must give null
    // instead of a stray pointer.
    EXPECT_EQ(RouteOptionAt(RouteOptionTable::OptionRoutes, 8), nullptr);
    FreeRouteOptions();
    EXPECT_EQ(RouteOptionCount(RouteOptionTable::OptionRoutes), 0u);
}

TEST_F(StarterBooks, AGroupWhoseWeightsAreAllZeroStillGivesItsFirstPlay)
{
    // AddComputerWeight takes no book and writes to the target set here. The earlier target is
    // kept and put back at the end, because the setting outlives the test.
    const FourCc previous = SetTargetPlaybookDb(kOffenseBookSide0);
    const int32_t first = FindPlayByName(kOffenseBookSide0, "HB Dive");
    const int32_t second = FindPlayByName(kOffenseBookSide0, "Slants");
    ASSERT_EQ(AddComputerWeight(first, 200, 0), DbResult::Ok);
    ASSERT_EQ(AddComputerWeight(second, 200, 0), DbResult::Ok);
    // Both weights are 0, so their sum gives a weighted draw nothing to choose from; the play
    // added first is then the expected answer.
    EXPECT_EQ(ChooseComputerPlay(0, kOffenseBookSide0, 200), first);
    const uint32_t drawsBefore = core::RandomDrawCountAndSeed();
    EXPECT_EQ(ChooseComputerPlay(0, kOffenseBookSide0, 201), 0) << "an empty group gives no play";
    // The count must move by exactly one, so an empty group uses up the random stream just as one
    // draw would and later draws do not depend on whether the group had plays.
    EXPECT_EQ(core::RandomDrawCountAndSeed(), drawsBefore + 1) << "and still spends its one draw";
    // Belonging to a group is a matter of being listed in it: the second play counts as a member
    // although its weight is 0.
    EXPECT_TRUE(PlayInComputerGroup(kOffenseBookSide0, 200, second));
    SetTargetPlaybookDb(previous);
}

/// The starter scripts, read from the game data file.
std::vector<uint8_t> StarterScripts()
{
    core::ResFileT* file = core::ResOpen(kGameDataFile, 0);
    // A file that does not open gives an empty result, as does an empty item; callers assert that
    // the bytes are not empty before they start the scripts.
    if (file == nullptr)
        return {};
    // The item is read into a copy of its own, so the bytes remain valid after the file is closed
    // on the next line.
    const std::vector<std::byte> bytes = core::ResReadItemCopy(file, kCallScriptItem);
    (void)core::ResClose(file);
    // The reader returns std::byte and the scripts take uint8_t, which do not convert into each
    // other, so the bytes are copied across.
    std::vector<uint8_t> out(bytes.size());
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

// Both directions of the talk with the scripts: situation is what they are told before they run,
// seen is what they ask for, in order, each request with its value.
struct Requests {
    std::vector<std::pair<PlayCallRequest, int32_t>> seen;
    PlayScriptRegisters situation;
};
// The callback is a plain function without a context argument, so it reaches the running test's
// log through this pointer. It must be set before a script runs, and it is cleared at the end of a
// test because the log is a local there.
Requests* requests = nullptr;

int32_t Record(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value)
{
    // Prepare is the moment to fill the registers, so the prepared situation is copied in and the
    // request is left out of the log. That is why a test may expect exactly one entry for one
    // call.
    if (request == PlayCallRequest::Prepare) {
        registers = requests->situation;
        return 0;
    }
    requests->seen.emplace_back(request, value);
    return 0;
}

/// A down and distance with the clock running and every timeout left, the rest of the situation as the caller sets.
PlayCallSituation RunningClock(int16_t down, int16_t togo, int16_t goal)
{
    PlayCallSituation situation;
    situation.down = down;
    situation.yardsToGain = togo;
    situation.yardsToGoal = goal;
    situation.clockRunning = 1;
    situation.offenseTimeouts = 3;
    situation.defenseTimeouts = 3;
    return situation;
}

/// Runs the offense's script in the situation: it calls one play by its id, the named play, or one of the group's
/// plays when no name is given.
void ExpectOffenseCall(Requests& log, const PlayCallSituation& situation, const char* play, uint8_t group,
                       const std::string& what)
{
    // The situation's bytes are laid over the registers, so the order and size of its fields must
    // match the register numbers. Clearing first leaves zero in the registers past its end.
    log.situation = {};
    std::memcpy(log.situation.values.data(), &situation, sizeof(situation));
    log.seen.clear();
    PlayScriptRegisters out;
    RunOffenseScript(out, 0);
    // The entry is read by index below, so the count is asserted first. A failure returns from
    // this helper only, and the calling test goes on with its next case.
    ASSERT_EQ(log.seen.size(), 1u) << what;
    EXPECT_EQ(log.seen[0].first, PlayCallRequest::PlayById) << what;
    if (play != nullptr)
        EXPECT_EQ(log.seen[0].second, FindPlayByName(kOffenseBookSide0, play)) << what;
    else
        EXPECT_TRUE(PlayInComputerGroup(kOffenseBookSide0, group, log.seen[0].second)) << what;
}

TEST_F(StarterBooks, TheStarterScriptsPuntOnFourthAndLongKickInRangeAndDrawOnFirstDown)
{
    const std::vector<uint8_t> file = StarterScripts();
    ASSERT_FALSE(file.empty());
    PlayScriptRegisters registers;
    ASSERT_TRUE(PlayScriptsInit(file, kGameDataFile, &registers, Record, Record).ok);
    Requests log;
    requests = &log;
    // The same situation set by register number: 3 to 5 are down, distance and yards to the goal,
    // 6 the quarter and 7 to 9 the clocks. The remaining registers stay zero, and the log is
    // emptied so that each run is judged alone.
    const auto situation = [&](int16_t down, int16_t togo, int16_t goal, int16_t quarter, int16_t seconds) {
        log.situation = {};
        log.situation.values[3] = down;
        log.situation.values[4] = togo;
        log.situation.values[5] = goal;
        log.situation.values[6] = quarter;
        log.situation.values[7] = seconds;
        log.situation.values[8] = seconds + 900;
        log.situation.values[9] = seconds + 1800;
        log.seen.clear();
    };
    PlayScriptRegisters out;
    situation(4, 9, 70, 1, 600);
    RunOffenseScript(out, 0);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].first, PlayCallRequest::PlayById);
    EXPECT_EQ(log.seen[0].second, FindPlayByName(kOffenseBookSide0, "Punt"));

    situation(4, 6, 20, 1, 600);
    RunOffenseScript(out, 0);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].second, FindPlayByName(kOffenseBookSide0, "Field Goal")) << "in range, the kick";

    situation(1, 10, 70, 1, 600);
    RunOffenseScript(out, 0);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_TRUE(PlayInComputerGroup(kOffenseBookSide0, 1, log.seen[0].second)) << "first down draws a first-down play";
    requests = nullptr;
    PlayScriptsRelease();
}

TEST_F(StarterBooks, TheComputerDeclinesAFoulThatHelpsItAndAcceptsOneThatGainsIt)
{
    const std::vector<uint8_t> file = StarterScripts();
    ASSERT_FALSE(file.empty());
    PlayScriptRegisters registers;
    ASSERT_TRUE(PlayScriptsInit(file, kGameDataFile, &registers, Record, Record).ok);
    Requests log;
    requests = &log;
    // The penalty decision reads registers by number; 3 is the same down register that the play
    // calls use.
    constexpr size_t kDown = 3;
    constexpr size_t kPenaltyYards = 38;
    constexpr size_t kPenaltySwing = 40;
    constexpr int32_t kDecisionScript = 4;
    struct Case {
        const char* what;
        bool offense;
        int16_t down;
        int16_t yards;  ///< the declined play's spot less the enforced one's
        int16_t swing;
        PlayCallRequest answer;
    };
    // A positive yards value means the ball lies farther forward if the foul is declined. A
    // 30-yard run against 5 yards gives 25, so the offense declines; a 12-yard gain against a
    // 10-yard loss gives 22, so the defense accepts. The swing outweighs the yards: at 1 the
    // offense accepts in spite of 20 yards, and at -1 the defense declines. The down is the one
    // that follows a declined foul, so fourth down makes the defense decline even at 10 yards.
    const Case cases[] = {
        {"a 30-yard run beats a 5-yard offside", true, 1, 25, 0, PlayCallRequest::Decline},
        {"holding on an incompletion gives 5 more yards", true, 3, -5, 0, PlayCallRequest::Accept},
        {"a foul that keeps the ball beats an interception", true, 1, 20, 1, PlayCallRequest::Accept},
        {"holding that takes back a 12-yard gain", false, 2, 22, 0, PlayCallRequest::Accept},
        {"a defensive stop on third down leaves fourth down", false, 4, 10, 0, PlayCallRequest::Decline},
        {"an offensive foul after the defense intercepted", false, 1, 10, -1, PlayCallRequest::Decline},
    };
    for (const Case& c : cases) {
        log.situation = {};
        log.situation.values[kDown] = c.down;
        log.situation.values[kPenaltyYards] = c.yards;
        log.situation.values[kPenaltySwing] = c.swing;
        log.seen.clear();
        PlayScriptRegisters out;
        // Both sides decide through script 4 of their own set, so the same registers can lead to
        // opposite answers depending on who is asked.
        if (c.offense)
            RunOffenseScript(out, kDecisionScript);
        else
            RunDefenseScript(out, kDecisionScript);
        ASSERT_EQ(log.seen.size(), 1u) << c.what;
        EXPECT_EQ(log.seen[0].first, c.answer) << c.what;
    }
    requests = nullptr;
    PlayScriptsRelease();
}

/// A late situation for the offense, in the register order of the play-call situation.
struct LateCall {
    const char* what;
    int16_t down;
    int16_t togo;
    int16_t goal;
    int16_t quarter;
    int16_t gameSeconds;
    // Counted from the offense's side: 4 is a lead and -7 is a deficit.
    int16_t score;
    // 0 for a scrimmage play or a try, 1 for an ordinary kick-off and 2 for the kick after a
    // safety.
    int16_t kickoff;
    int16_t isTry;
    const char* play;  ///< the play called by name, or null when a group's draw is expected
    uint8_t group;
};

TEST_F(StarterBooks, TheStarterScriptsFollowTheScoreAndTheClock)
{
    // Each row gives either a play's name or a group. The group is 0 where a name is given, and is
    // not looked at then.
    constexpr LateCall kCalls[] = {
        {"a lead with the clock nearly out is kneeled out", 1, 10, 70, 4, 30, 4, 0, 0, "QB Kneel", 0},
        {"behind late, the two-minute offense", 2, 10, 60, 4, 150, -7, 0, 0, nullptr, 10},
        {"behind by more than a field goal late on fourth down, go for it", 4, 8, 60, 4, 200, -7, 0, 0, nullptr, 7},
        {"tied at the last whistle in range, the kick", 2, 5, 25, 4, 5, 0, 0, 0, "Field Goal", 0},
        {"a try early is kicked", 0, 0, 15, 1, 2000, 6, 0, 1, "Field Goal", 0},
        {"a try that two points tie late goes for two", 0, 0, 2, 4, 300, -2, 0, 1, nullptr, 3},
        {"the kick after a safety is the free kick", 0, 0, 0, 2, 1200, 2, 2, 0, "Safety Kick", 0},
        {"an ordinary kick-off", 0, 0, 0, 1, 2700, 0, 1, 0, "Kickoff", 0},
        {"behind by a score with the game ending, the onside kick", 0, 0, 0, 4, 100, -6, 1, 0, nullptr, 22},
    };
    const std::vector<uint8_t> file = StarterScripts();
    ASSERT_FALSE(file.empty());
    PlayScriptRegisters registers;
    ASSERT_TRUE(PlayScriptsInit(file, kGameDataFile, &registers, Record, Record).ok);
    Requests log;
    requests = &log;
    for (const LateCall& call : kCalls) {
        PlayCallSituation situation = RunningClock(call.down, call.togo, call.goal);
        situation.quarter = call.quarter;
        // One figure serves all three clocks. In the fourth quarter they run out together; in the
        // early rows it only has to be large enough not to look like the end of a half.
        situation.quarterSeconds = call.gameSeconds;
        situation.halfSeconds = call.gameSeconds;
        situation.gameSeconds = call.gameSeconds;
        situation.scoreDifference = call.score;
        situation.kickoffFlag = call.kickoff;
        situation.tryFlag = call.isTry;
        ExpectOffenseCall(log, situation, call.play, call.group, call.what);
    }
    requests = nullptr;
    PlayScriptsRelease();
}

/// A down and distance in the first quarter, tied, and the call the starter scripts make there for every draw but
/// the rarest few, which may fake the kick.
struct DownCall {
    const char* what;
    int16_t down;
    int16_t togo;
    int16_t goal;
    const char* play;  ///< the play called by name, or null when a group's draw is expected
    uint8_t group;
    // Rows that leave this out must give the same call on all draws tried, the highest included,
    // which is how the table says that a kick is never faked there.
    const char* fake = nullptr;  ///< the trick play called on a draw above 96 instead, if any
};

TEST_F(StarterBooks, TheStarterScriptsPassPastTheSticksOnThirdDownAndGoForItOnAShortFourthPastMidfield)
{
    // Many rows stand in pairs on either side of a limit: third and 2 against 3, third and 6
    // against 7, and fourth and 1 at 49 against 55. Moving a limit in the scripts shows up as one
    // row of such a pair failing.
    constexpr DownCall kCalls[] = {
        {"third and 2 is short yardage", 3, 2, 60, nullptr, 2},
        {"third and 3 wants a pass past the sticks", 3, 3, 60, nullptr, 26},
        {"third and 6", 3, 6, 70, nullptr, 26},
        {"third and 7 is third and long", 3, 7, 60, nullptr, 27},
        {"third and 10", 3, 10, 80, nullptr, 27},
        {"third and 15", 3, 15, 75, nullptr, 28},
        {"first down in the red zone draws a red-zone play", 1, 10, 15, nullptr, 9},
        {"second and 5 keeps the medium group", 2, 5, 60, nullptr, 5},
        {"fourth and 1 just past midfield goes for it", 4, 1, 49, nullptr, 2},
        {"fourth and 2 at the 40 goes for it", 4, 2, 40, nullptr, 2},
        {"fourth and 3 at the 38 is punted", 4, 3, 38, "Punt", 0, "Fake Punt Pass"},
        {"fourth and 1 on the own side of midfield is punted", 4, 1, 55, "Punt", 0, "Fake Punt Pass"},
        {"fourth and 3 at the 45 is punted", 4, 3, 45, "Punt", 0, "Fake Punt Pass"},
        {"fourth and 6 deep in the own half is always punted", 4, 6, 80, "Punt", 0},
        {"fourth and 2 in range is the kick", 4, 2, 30, "Field Goal", 0, "Fake Field Goal Pass"},
        {"fourth and 5 in range is always the kick", 4, 5, 30, "Field Goal", 0},
    };
    const std::vector<uint8_t> file = StarterScripts();
    ASSERT_FALSE(file.empty());
    PlayScriptRegisters registers;
    ASSERT_TRUE(PlayScriptsInit(file, kGameDataFile, &registers, Record, Record).ok);
    Requests log;
    requests = &log;
    constexpr int16_t kDraws = 100;
    constexpr int16_t kDrawStep = 7;
    constexpr int16_t kLastPlainDraw = 96;
    for (const DownCall& call : kCalls) {
        // The draws run 0, 7, 14 and so on to 98, fifteen in all. Of these only 98 lies above 96,
        // so a fake is met once for each row that has one, and 91 is the highest draw that must
        // still give the plain call.
        for (int16_t draw = 0; draw < kDraws; draw += kDrawStep) {
            PlayCallSituation situation = RunningClock(call.down, call.togo, call.goal);
            situation.quarter = 1;
            situation.quarterSeconds = 600;
            // The clocks agree with 15-minute quarters: 600 seconds left in the first, 900 more
            // for the half and 1800 more for the game.
            situation.halfSeconds = 1500;
            situation.gameSeconds = 3300;
            // Both random registers get the same draw, so the result does not depend on which of
            // them a script reads.
            situation.randoms = {draw, draw};
            // A null result here means that no name is expected, and ExpectOffenseCall then checks
            // the group instead.
            const char* expected = draw > kLastPlainDraw && call.fake != nullptr ? call.fake : call.play;
            ExpectOffenseCall(log, situation, expected, call.group,
                              std::string(call.what) + ", draw " + std::to_string(draw));
        }
    }
    requests = nullptr;
    PlayScriptsRelease();
}

TEST_F(StarterBooks, BetweenComputersAnOffenseOnARunningClockSnapsLateInThePlayClock)
{
    // The clock script asks for the snap at the play clock less 4 on every frame while more than 5 seconds are left,
    // so the last ask, at 6, has the offense snap with 2 left. A person's opponent, a stopped clock and the
    // two-minute offense keep the tempo's own snap; backed up before the half, the offense runs the clock out.
    struct Case {
        const char* what;
        int16_t quarter;
        int16_t seconds;
        int16_t clockRunning;
        int16_t playClock;
        // kNoSideController stands for a side that the computer plays; the row with 0 gives the
        // defense to a person.
        int16_t defenseController;
        int16_t yardsToGoal;
        // An empty list means that the script must ask for nothing, which ExpectOffenseCall could
        // not express, as it insists on one request. The test therefore runs the script itself.
        std::vector<PlayCallRequest> asked;
    };
    // The rows vary one condition at a time around the same situation. With 100 seconds left in
    // the second quarter, 70 yards to go asks for the fast tempo, while 85 yards turns it back
    // into the late snap.
    const Case cases[] = {
        {"the first quarter's running clock", 1, 600, 1, 25, kNoSideController, 70, {PlayCallRequest::PlayClockSnap}},
        {"the last ask", 3, 400, 1, 6, kNoSideController, 70, {PlayCallRequest::PlayClockSnap}},
        {"past the last ask the snap stands", 3, 400, 1, 5, kNoSideController, 70, {}},
        {"a stopped clock", 1, 600, 0, 25, kNoSideController, 70, {}},
        {"a person on defence", 1, 600, 1, 25, 0, 70, {}},
        {"the two-minute offense hurries instead", 2, 100, 1, 25, kNoSideController, 70, {PlayCallRequest::TempoFast}},
        {"backed up before the half", 2, 100, 1, 25, kNoSideController, 85, {PlayCallRequest::PlayClockSnap}},
    };
    const std::vector<uint8_t> file = StarterScripts();
    ASSERT_FALSE(file.empty());
    PlayScriptRegisters registers;
    ASSERT_TRUE(PlayScriptsInit(file, kGameDataFile, &registers, Record, Record).ok);
    Requests log;
    requests = &log;
    constexpr int32_t kClockScript = 3;
    for (const Case& c : cases) {
        PlayCallSituation situation;
        situation.down = 1;
        situation.yardsToGain = 10;
        situation.yardsToGoal = c.yardsToGoal;
        situation.quarter = c.quarter;
        situation.quarterSeconds = c.seconds;
        situation.halfSeconds = c.seconds;
        situation.gameSeconds = c.seconds;
        situation.clockRunning = c.clockRunning;
        situation.playClock = c.playClock;
        situation.offenseController = kNoSideController;
        situation.defenseController = c.defenseController;
        situation.offenseTimeouts = 3;
        situation.defenseTimeouts = 3;
        log.situation = {};
        std::memcpy(log.situation.values.data(), &situation, sizeof(situation));
        log.seen.clear();
        PlayScriptRegisters out;
        RunOffenseScript(out, kClockScript);
        std::vector<PlayCallRequest> asked;
        // Only the kinds of request and their order are compared; the value that comes with each
        // is dropped, so the second asked for is not checked here.
        for (const auto& [request, value] : log.seen)
            asked.push_back(request);
        EXPECT_EQ(asked, c.asked) << c.what;
    }
    // The log and the registers are locals, so the callback's pointer is cleared and the scripts
    // are released before the test returns.
    requests = nullptr;
    PlayScriptsRelease();
}

}  // namespace
}  // namespace match
