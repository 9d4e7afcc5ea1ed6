// The depth chart screens' model on the starter league: the units' spots over the team's chart, the pool of the
// lineup editor, the writes that reach DCHT and so the line-ups of a simulated game, and the exit check.
#include <gtest/gtest.h>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/roster/lineup.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/depth_units.h"
#include "ui/roster/formation_depth.h"
#include "ui/roster/formation_spots.h"
#include "ui/roster/roster_columns.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/roster/roster_selectors.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/roster/depth_natives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace tdb::literals;
using franchise::kNoPlayer;
using franchise::PlayerId;
using franchise::Position;

// The number serves twice: as the offence's unit in the depth chart calls and as the offence's
// book in the formation view.
constexpr int32_t kOffence = 0;
constexpr int32_t kDepthChartMode = static_cast<int32_t>(ui::RosterMode::DepthChart);

// Each test looks at the same chart from two sides: TableSlot reads the rows of DCHT, while the ui
// calls answer from the screens' own copy. An edit is right when both sides agree after it, so a
// change to either path should keep both checks.
class DepthChartTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::DepthTablesOpen(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The roster and depth state is shared by the whole test program, so it is cleared before
        // the steps below put anything into it.
        ui::RosterStateReset();
        ui::DepthStateReset();
        // What other screens chose stays for the run: the chain of list screens and the formation book that they
        // opened. These tests start as the depth chart's own screen does, from none, on the offence's book.
        ui::PlayerListState() = {};
        ASSERT_TRUE(ui::FormationOpenSide(0));
        // A league team's head skivor becomes the user, whose chart the screens show.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
        int32_t user = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where COPS = 0 and TGID = ?"_q, &user,
                              franchise::LeagueTeamIdAt(0)),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
        // The rows were changed by plain updates, so what is remembered of the user is dropped
        // before the team is asked for; the assertion after it shows that the answer comes from
        // the new row.
        franchise::FranUserSkivorReset();
        team_ = franchise::FranUserTeamId();
        ASSERT_EQ(team_, franchise::LeagueTeamIdAt(0));
        // The chart as a new career sorts it, best first.
        ASSERT_EQ(franchise::DepthChartRebuild(team_, franchise::kFranchiseDepth, franchise::DepthOrder::Overall),
                  tdb::DbResult::Ok);
        // The switch comes last, so that the screens' model starts from the user's team and from
        // the chart already sorted. It answers with the mode that is now in force, which is how a
        // refusal would show.
        ASSERT_EQ(ui::RosterSwitchMode(kDepthChartMode), kDepthChartMode);
    }
    // Some tests end with a question still standing, so the popup is cancelled here. What SetUp
    // loaded then goes in the reverse order, the base fixture last. The checks are EXPECT, so a
    // failed one does not keep the later steps from running.
    void TearDown() override
    {
        franchise::FranUserSkivorReset();
        ui::GenPopCancelRequest();
        EXPECT_EQ(franchise::UnloadUiTextTable(), tdb::DbResult::Ok);
        franchise::DepthTablesClose();
        franchise::PosSchemesReset();
        franchise::LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }

    /// The slot's players in depth order, straight from the table.
    [[nodiscard]] std::vector<PlayerId> TableSlot(Position slot) const
    {
        // An index into the result counts rows in order of ddep, so front() is the first starter
        // and back() the last man listed. It says nothing about gaps in ddep.
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        tdb::DbScan rows("select PGID into ? from DCHT where TGID = ? and PPOS = ? order by ddep"_q, &player, team_,
                         slot);
        while (rows.Next())
            players.push_back(player);
        // The loop ends on a failure as it does on the last row, so the result is checked to tell
        // a short slot from a broken read. It is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(rows.Result(), tdb::DbResult::Ok);
        return players;
    }

    /// The offence's spot of a slot.
    [[nodiscard]] static int32_t SpotOf(Position slot)
    {
        // A spot is an index into the unit's places, so the answer is of use only while the
        // offence is the unit shown. A slot of another unit gives -1.
        const auto places = ui::DepthUnitPlaces(kOffence);
        const auto found = std::find_if(places.begin(), places.end(), [slot](const ui::UnitPlace& p) {
            return p.slot == static_cast<int32_t>(slot);
        });
        return found == places.end() ? -1 : static_cast<int32_t>(found - places.begin());
    }

    /// Chooses the first offensive spot whose pool has players, and builds that pool; -1 when none has.
    [[nodiscard]] static int32_t FirstSpotWithAPool()
    {
        for (int32_t spot = 0; spot < ui::DepthSpotCount(); ++spot) {
            // The spot is chosen before the rebuild because the pool is made for the chosen spot.
            // Callers count on what is left behind: they read DepthSelectedPosition and
            // RosterSecondaryId(0) straight after this returns.
            ui::DepthSetSelectedSpot(spot);
            ui::DepthRebuildPool();
            if (ui::RosterSecondaryCount() > 0)
                return spot;
        }
        return -1;
    }

    // The user's team as SetUp found it; the table queries of these tests are limited to it.
    int32_t team_ = 0;
};

TEST(DepthUnits, EveryDepthSlotStandsOnExactlyOneUnit)
{
    // A multiset keeps repeats. The total alone would let one slot listed twice hide another left
    // out, so the test checks the total and then that each slot number occurs exactly once.
    std::multiset<int32_t> slots;
    for (int32_t unit = 0; unit < ui::kDepthUnits; ++unit) {
        EXPECT_LE(ui::DepthUnitPlaces(unit).size(), static_cast<size_t>(ui::kDepthSpots));
        for (const ui::UnitPlace& place : ui::DepthUnitPlaces(unit)) {
            slots.insert(place.slot);
            EXPECT_GE(place.x, 0.0F);
            EXPECT_LE(place.x, ui::kDiagramSize);
            EXPECT_GE(place.y, 0.0F);
            EXPECT_LE(place.y, ui::kDiagramSize);
        }
    }
    ASSERT_EQ(slots.size(), franchise::kDepthSlotCount);
    for (int32_t slot = 0; slot < static_cast<int32_t>(franchise::kDepthSlotCount); ++slot)
        EXPECT_EQ(slots.count(slot), 1u) << slot;
    // The first number past the units gives an empty span, so a loop over its places simply does
    // nothing.
    EXPECT_TRUE(ui::DepthUnitPlaces(ui::kDepthUnits).empty());
}

TEST(DepthUnits, PlacesOnOneRowLeaveRoomForTheirLabelsAndTheChosenPlacesBox)
{
    // Half a label of up to four letters and half the box that marks the chosen place, in diagram units on the
    // smaller of the two diagrams that draw the units: the box leaves the labels beside it clear.
    constexpr float kLabelWidth = 14.0F + 23.0F;
    constexpr float kLabelHeight = 24.0F;
    for (int32_t unit = 0; unit < ui::kDepthUnits; ++unit) {
        const std::span<const ui::UnitPlace> places = ui::DepthUnitPlaces(unit);
        for (size_t a = 0; a < places.size(); ++a)
            for (size_t b = a + 1; b < places.size(); ++b) {
                // Both limits are strict. Two places 23 apart in height share a row and need 37
                // between them sideways, so 36 fails and 37 passes; at 24 apart in height they
                // count as separate rows and may stand at the same x.
                const bool sameRow = std::abs(places[a].y - places[b].y) < kLabelHeight;
                EXPECT_FALSE(sameRow && std::abs(places[a].x - places[b].x) < kLabelWidth)
                    << "unit " << unit << ": slots " << places[a].slot << " and " << places[b].slot << " overlap";
            }
    }
}

TEST_F(DepthChartTest, TheSpotsReadTheShownTeamsChartAndAnswerNoneOutsideIt)
{
    for (int32_t unit = 0; unit < ui::kDepthUnits; ++unit) {
        // Spots are numbered within the unit shown, so the unit has to be chosen before the spot
        // calls below mean anything.
        ASSERT_TRUE(ui::DepthSelectFormationSet(unit));
        const auto places = ui::DepthUnitPlaces(unit);
        EXPECT_EQ(ui::DepthSpotCount(), static_cast<int32_t>(places.size()));
        for (int32_t spot = 0; spot < static_cast<int32_t>(places.size()); ++spot) {
            const auto slot = static_cast<Position>(places[static_cast<size_t>(spot)].slot);
            const std::vector<PlayerId> listed = TableSlot(slot);
            ASSERT_FALSE(listed.empty()) << spot;
            // The number of entries is what the slot can hold, not how many players are listed, so
            // a caller that walks them has to expect places that answer kNoPlayer.
            EXPECT_EQ(ui::DepthEntriesAtSpot(spot), franchise::DepthMaxPerSlot(slot));
            EXPECT_EQ(ui::DepthPlayerAtSpot(spot), listed.empty() ? kNoPlayer : listed.front()) << spot;
            for (int32_t place = 0; place < static_cast<int32_t>(listed.size()); ++place)
                EXPECT_EQ(ui::DepthEntry(spot, place).player, listed[static_cast<size_t>(place)]);
            const ui::SpotPoint point = ui::DepthSpotPoint(spot);
            EXPECT_EQ(point.x, places[static_cast<size_t>(spot)].x);
        }
    }
    EXPECT_FALSE(ui::DepthSelectFormationSet(ui::kDepthUnits)) << "there are three units";

    ASSERT_TRUE(ui::DepthSelectFormationSet(kOffence));
    // A unit may have fewer places than kDepthSpots. The first spot past the unit and the first
    // past the fixed limit are therefore separate edges, and both are tried below along with
    // negative numbers.
    const int32_t pastTheUnit = static_cast<int32_t>(ui::DepthUnitPlaces(kOffence).size());
    const struct {
        int32_t spot;
        int32_t place;
    } outside[] = {{pastTheUnit, 0}, {ui::kDepthSpots, 0}, {-1, 0}, {0, ui::kDepthPlaces}, {0, -1}, {100, 5}};
    for (const auto& o : outside) {
        // A reference from outside the chart carries two marks, no player and kNoDepthEntry, so
        // that a caller can tell it from an empty place that does exist and can be filled.
        const ui::DepthEntryRef entry = ui::DepthEntry(o.spot, o.place);
        EXPECT_EQ(entry.player, kNoPlayer) << o.spot << " " << o.place;
        EXPECT_EQ(entry.entry, ui::kNoDepthEntry) << o.spot << " " << o.place;
    }
    EXPECT_EQ(ui::DepthEntriesAtSpot(pastTheUnit), 0);
    EXPECT_EQ(ui::DepthEntriesAtSpot(ui::kDepthSpots), 0);
    EXPECT_EQ(ui::DepthListPositionText(ui::kDepthSpots), franchise::LookupUiText("GP48"));
    EXPECT_EQ(ui::DepthListPositionText(SpotOf(Position::QB)), franchise::LookupUiText("GP24"));
    // An entry number runs over the whole chart as slot times kDepthPlaces plus place, so this
    // product is the first number past the last entry.
    EXPECT_EQ(ui::DepthEntryPlayer(ui::kDepthSlots * ui::kDepthPlaces), kNoPlayer);

    ASSERT_EQ(ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Development)),
              static_cast<int32_t>(ui::RosterMode::Development));
    EXPECT_EQ(ui::DepthPlayerAtSpot(0), kNoPlayer) << "a roster mode shows no depth";
    EXPECT_EQ(ui::DepthEntriesAtSpot(0), 0);
    // Outside the depth modes the count falls back to kDepthSpots while the spots themselves hold
    // nothing. A loop over the count still runs, and has to cope with empty answers.
    EXPECT_EQ(ui::DepthSpotCount(), ui::kDepthSpots);
}

TEST_F(DepthChartTest, AStarterPutInFromThePoolIsWrittenToTheTableAndStartsTheLineup)
{
    // This also selects the spot and builds its pool, which the position, the newcomer and the
    // selected entry below depend on.
    const int32_t spot = FirstSpotWithAPool();
    ASSERT_GE(spot, 0) << "some offensive slot has players who may fill it and are not listed";
    const auto slot = static_cast<Position>(ui::DepthSelectedPosition());
    const PlayerId newcomer = ui::RosterSecondaryId(0);
    const std::vector<PlayerId> before = TableSlot(slot);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(std::count(before.begin(), before.end(), newcomer), 0) << "the pool holds no one listed there";
    // The pool says no one with 0, whereas an empty place on the chart says kNoPlayer; a test for
    // one does not catch the other.
    EXPECT_EQ(ui::RosterSecondaryId(ui::RosterSecondaryCount()), 0) << "past the pool there is no one";

    const ui::DepthEntryRef starter = ui::DepthEntryAtSelected(0);
    // The store changes only the copy in memory. Nothing reaches DCHT until DepthChartUpdate
    // writes the chart, so the two calls belong together.
    ui::DepthEntryStore(starter.entry, newcomer);
    ASSERT_EQ(ui::DepthChartUpdate(), tdb::DbResult::Ok);

    std::vector<PlayerId> expected = before;
    // The newcomer takes the first place and the others keep theirs. The old starter is not moved
    // down: he drops out of this slot.
    expected.front() = newcomer;
    EXPECT_EQ(TableSlot(slot), expected);
    EXPECT_EQ(ui::DepthPlayerAtSpot(spot), newcomer) << "the screen reads the chart back";
    for (int32_t i = 0; i < ui::RosterSecondaryCount(); ++i)
        EXPECT_NE(ui::RosterSecondaryId(i), newcomer) << "the pool is rebuilt without him";

    // A simulated game builds its line-ups from this table: he now takes the snaps.
    franchise::LineupBuilderStart();
    // The line-up is built while the depth cursor is open on the team, and the rank list is read
    // before the cursor is closed and the builder stopped. The same order is used in the formation
    // test below.
    ASSERT_EQ(franchise::DepthCursorOpen(team_, franchise::kNoTeam, franchise::kFranchiseDepth.depth),
              tdb::DbResult::Ok);
    franchise::Formation formation{};
    const auto places = ui::DepthUnitPlaces(kOffence);
    // The formation is filled in the order of the unit's places, so a rank has the same number as
    // its spot, which the lookup below relies on. Places past the unit's end are filled with
    // receivers because the array has a fixed size.
    for (size_t place = 0; place < formation.size(); ++place)
        formation[place] = {place < places.size() ? static_cast<Position>(places[place].slot) : Position::WR, 0};
    // The id of -1 and -1 names no formation, so the chart alone decides who plays. The formation
    // test passes a real side and set instead.
    ASSERT_EQ(franchise::LineupBuild(team_, franchise::FormationId{-1, -1}, formation), tdb::DbResult::Ok);
    EXPECT_EQ(franchise::RankListLookup(static_cast<size_t>(spot)), newcomer);
    franchise::DepthCursorClose();
    franchise::LineupBuilderStop();
}

TEST_F(DepthChartTest, RemovingAStarterMovesThoseBehindHimUp)
{
    ASSERT_TRUE(ui::DepthSelectFormationSet(kOffence));
    ui::DepthSetSelectedSpot(SpotOf(Position::WR));
    const std::vector<PlayerId> before = TableSlot(Position::WR);
    ASSERT_GE(before.size(), 4u) << "three receivers start and one backs them up";

    // The last quarterback listed starts nowhere, and the call must still answer Ok for him:
    // having nothing to remove is not an error.
    const PlayerId backup = TableSlot(Position::QB).back();
    ASSERT_EQ(ui::DepthRemoveStarter(backup), tdb::DbResult::Ok);
    EXPECT_EQ(TableSlot(Position::WR), before) << "a player who starts nowhere changes nothing";

    ASSERT_EQ(ui::DepthStarterSlotOf(before[1]), static_cast<int32_t>(Position::WR));
    // Unlike DepthEntryStore, this call needs no DepthChartUpdate after it; the table already
    // shows the change when it returns.
    ASSERT_EQ(ui::DepthRemoveStarter(before[1]), tdb::DbResult::Ok);
    std::vector<PlayerId> expected = before;
    // With four listed as a, b, c, d, removing b leaves a, c, d. The former backup d is now the
    // third starter and the fourth place is empty.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(TableSlot(Position::WR), expected);
    EXPECT_EQ(ui::DepthEntry(SpotOf(Position::WR), static_cast<int32_t>(before.size()) - 1).player, kNoPlayer)
        << "the last place is empty";
}

TEST_F(DepthChartTest, ThePlayerCardRatesHimForTheSelectedSpotsPosition)
{
    // The card's first column is the overall; on the depth chart it is the overall at the spot chosen, so that a
    // quarterback looked at from the fullback's spot reads what he would be worth there.
    ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
    ASSERT_TRUE(ui::DepthSelectFormationSet(kOffence));
    ui::DepthSetSelectedSpot(SpotOf(Position::FB));
    ASSERT_EQ(ui::AttributeColumns().front(), ui::kRosterOverallCode);
    const PlayerId quarterback = TableSlot(Position::QB).front();
    const franchise::PlayRow rows(team_);
    // This is the number the card should show: rated at the spot's position, with injuries left
    // out of account.
    const int32_t asFullback = rows.ExactOverall(quarterback, team_, {Position::FB, franchise::InjuryEffect::Ignored});
    // If both positions gave the same rating, the loop below would pass even when the card ignored
    // the chosen spot.
    ASSERT_NE(asFullback, rows.ExactOverall(quarterback, team_)) << "the two positions must rate him apart";
    for (int32_t subView = 0; subView < ui::kRosterSubViews; ++subView) {
        // The sub-view is set directly in the shared roster state, and the first column has to
        // stay the same in each of them.
        ui::RosterState().subView = subView;
        EXPECT_EQ(ui::AttributeValue(quarterback, 0), asFullback) << "sub-view " << subView;
    }
}

TEST_F(DepthChartTest, MoveKindsFollowWhereTheTwoPlayersStart)
{
    ASSERT_TRUE(ui::DepthSelectFormationSet(kOffence));
    ui::DepthSetSelectedSpot(SpotOf(Position::QB));
    const std::vector<PlayerId> quarterbacks = TableSlot(Position::QB);
    const std::vector<PlayerId> halfbacks = TableSlot(Position::HB);
    ASSERT_GE(quarterbacks.size(), 2u);
    ASSERT_FALSE(halfbacks.empty());
    // The halfback who starts is listed as the second quarterback too, in memory only.
    ui::DepthEntryStore(ui::DepthEntryAtSelected(1).entry, halfbacks.front());

    // An index is a place at the selected spot, where 0 is the quarterback's one starting place
    // and later ones are backups. The swap flag says whether the two trade places, and kind is the
    // number DepthMoveKind must give.
    const struct {
        PlayerId first;
        int32_t firstIndex;
        PlayerId second;
        int32_t secondIndex;
        bool swap;
        int32_t kind;
    } cases[] = {
        {quarterbacks[0], 0, halfbacks[0], 1, false, 2},   // the starter gives way to a starter elsewhere
        {halfbacks[0], 1, quarterbacks[0], 0, true, 1},    // a starter elsewhere comes in for the starter
        {halfbacks[0], 1, quarterbacks[0], 0, false, 0},   // without an exchange he does not
        {kNoPlayer, 0, quarterbacks[0], 0, false, 0},      // an empty starting place
        {quarterbacks.back(), 2, kNoPlayer, 3, false, 0},  // two backups
    };
    for (const auto& c : cases) {
        // DepthMoveAsked hands out the one stored request, and DepthMoveKind takes no arguments
        // because it reads from there. The request is therefore written whole for each case, so
        // that nothing of the case before is left in it.
        ui::DepthMoveAsked() = {c.first, c.firstIndex, c.second, c.secondIndex, c.swap};
        EXPECT_EQ(ui::DepthMoveKind(), c.kind) << c.first << " " << c.second << " " << c.swap;
    }
    // The two requests differ only in the swap flag, so the change of answer comes from that flag
    // alone.
    ui::DepthMoveAsked() = {kNoPlayer, 2, quarterbacks[0], 0, true};
    EXPECT_TRUE(ui::DepthMoveFitsStarters()) << "the exchange fills the empty starting place";
    ui::DepthMoveAsked() = {kNoPlayer, 2, quarterbacks[0], 0, false};
    EXPECT_FALSE(ui::DepthMoveFitsStarters());
}

TEST_F(DepthChartTest, OutsideOpenTimeAnEditIsRefusedAndTheTableStays)
{
    ASSERT_GE(FirstSpotWithAPool(), 0);
    const auto slot = static_cast<Position>(ui::DepthSelectedPosition());
    const std::vector<PlayerId> before = TableSlot(slot);
    // The arguments are the place at the selected spot and the index in its pool. The fixture
    // starts no season, so there is no open time and the request ends in a message.
    EXPECT_FALSE(ui::DepthRequestSwapWithPool(0, 0));
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("PN08"));
    EXPECT_EQ(TableSlot(slot), before);
    // The message is taken away first, so that the next check sees only what the next request
    // brings up.
    ui::GenPopCancelRequest();
    // The index is one past the pool. A request that names no one is turned down silently, even
    // though the wrong time would otherwise have called for the message seen above.
    EXPECT_FALSE(ui::DepthRequestSwapWithPool(0, ui::RosterSecondaryCount())) << "no pool entry there";
    EXPECT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested) << "and nothing to say about it";
    EXPECT_FALSE(ui::DepthRequestSwapWithStarter(4, 5)) << "two empty places";
}

/// The season as a test found it, put back when the test ends: the task it changed, and stopped when it was started.
struct SeasonAsFound {
    franchise::SeasonManager& season = franchise::Season();
    // This is read when the object is made, so the object has to exist before anything starts the
    // season.
    bool active = season.IsActive();
    // Empty until EnterOpenTime is about to change a task, so a test that never got that far puts
    // nothing back.
    std::optional<franchise::TaskRow> task;
    // As a local of the test this runs before TearDown, also when an ASSERT leaves the test early.
    // The task is put back while the season is still running, and only then is the season stopped.
    // gtest allows no ASSERT in a destructor, hence EXPECT.
    ~SeasonAsFound()
    {
        if (task) {
            EXPECT_EQ(season.SetTaskTypeAt(task->slot, task->type), tdb::DbResult::Ok);
        }
        if (!active) {
            EXPECT_EQ(season.Shutdown(), tdb::DbResult::Ok);
        }
    }
};

/// Makes the day's task open time, the one time the office lets the chart be changed; false when it cannot.
bool EnterOpenTime(SeasonAsFound& found)
{
    franchise::SeasonManager& season = found.season;
    if (season.Start() != tdb::DbResult::Ok || season.NewFranchiseCalendar() != tdb::DbResult::Ok)
        return false;
    // The row is kept before its type is overwritten, since the destructor of SeasonAsFound needs
    // the old type to restore it.
    found.task = season.GetCurrentTaskRow();
    // Success takes both parts: the type was written, and the season now reports a special task.
    return season.SetTaskTypeAt(found.task->slot, franchise::TaskType::OpenTime) == tdb::DbResult::Ok &&
           season.IsSpecialTask();
}

TEST_F(DepthChartTest, InOpenTimeAPoolPlayerPutInAfterTheQuestionStartsThere)
{
    // Declared first, so that the season is put back however the test ends.
    SeasonAsFound found;
    ASSERT_TRUE(EnterOpenTime(found));

    ASSERT_GE(FirstSpotWithAPool(), 0);
    const auto slot = static_cast<Position>(ui::DepthSelectedPosition());
    const std::vector<PlayerId> before = TableSlot(slot);
    const PlayerId newcomer = ui::RosterSecondaryId(0);
    ui::PlayerListState().mode = kDepthChartMode;  // as the depth chart's chain of screens has it
    // False here does not mean refused. The move waits for an answer, so a caller has to look at
    // the popup to tell the two apart.
    EXPECT_FALSE(ui::DepthRequestSwapWithPool(0, 0)) << "a starter who would lose his place is asked about first";
    ASSERT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    // The question has to name the man who loses his place. Popup texts are in capitals, so the
    // last name is raised in the same way before it is looked for.
    EXPECT_NE(ui::GenPopCurrent().body.find(franchise::UpperCased(franchise::CopyPlayerLastName(before.front()))),
              std::string::npos)
        << ui::GenPopCurrent().body;
    EXPECT_EQ(TableSlot(slot), before) << "nothing moves before the answer";
    // The callback is copied out before the cancel ends the request, and is then called by hand
    // because no movie runs in this test to press a button.
    const ui::GenPopResultCallback answer = ui::GenPopCurrent().callback;
    ui::GenPopCancelRequest();
    ASSERT_NE(answer, nullptr);
    // Here 0 is the yes, the first button. The results for a position change and for a release,
    // tested further down, count the other way, with 1 as the yes.
    answer(0);

    std::vector<PlayerId> expected = before;
    expected.front() = newcomer;
    EXPECT_EQ(TableSlot(slot), expected);
    EXPECT_EQ(ui::DepthPlayerAtSpot(ui::DepthSelectedSpot()), newcomer);
}

TEST_F(DepthChartTest, InOpenTimeASortByRatingPutsTheBestBackInFront)
{
    SeasonAsFound found;
    ASSERT_TRUE(EnterOpenTime(found));
    // The fixture has just sorted the chart by overall, so this order is also what the sort must
    // bring back at the end.
    const std::vector<PlayerId> sorted = TableSlot(Position::QB);
    ASSERT_GE(sorted.size(), 2u);
    // The backup goes in front by hand first.
    ui::DepthSetSelectedSpot(SpotOf(Position::QB));
    // The entry number of the slot's first place: the slot times kDepthPlaces, with the backup's
    // place one further on.
    const int32_t first = static_cast<int32_t>(Position::QB) * ui::kDepthPlaces;
    ui::DepthEntryStore(first, sorted[1]);
    ui::DepthEntryStore(first + 1, sorted[0]);
    // Both places are stored before the one write, so the table never holds the same quarterback
    // twice in between.
    ASSERT_EQ(ui::DepthChartUpdate(), tdb::DbResult::Ok);
    ASSERT_EQ(TableSlot(Position::QB).front(), sorted[1]);

    // This only asks. The chart is sorted when the question's callback receives 0.
    ui::DepthAutoReorderAsk();
    ASSERT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("DP08"));
    const ui::GenPopResultCallback answer = ui::GenPopCurrent().callback;
    ui::GenPopCancelRequest();
    ASSERT_NE(answer, nullptr);
    answer(0);
    EXPECT_EQ(TableSlot(Position::QB), sorted);
    EXPECT_EQ(ui::DepthPlayerAtSpot(SpotOf(Position::QB)), sorted.front()) << "the screen shows the sorted chart";
}

TEST_F(DepthChartTest, LeavingWithAnEmptyStartingPlaceAsksAndNamesTheSlot)
{
    // With full charts the check goes straight through and leaves the screen, which is why the
    // mode has to be entered again before the second half.
    ui::DepthCheckEmptyStarters();
    EXPECT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested) << "the starter league's charts are full";
    EXPECT_EQ(ui::RosterExitState(), static_cast<int32_t>(ui::LeaveState::Left));

    ASSERT_EQ(ui::RosterSwitchMode(kDepthChartMode), kDepthChartMode);
    const int32_t tightEnd = static_cast<int32_t>(Position::TE) * ui::kDepthPlaces;
    // The tight end is removed from the copy in memory and the table still lists him. The question
    // that follows shows that the check looks at the edited copy.
    ui::DepthEntryStore(tightEnd, kNoPlayer);
    ui::DepthCheckEmptyStarters();
    ASSERT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    EXPECT_EQ(ui::GenPopCurrent().body,
              franchise::UpperCased(franchise::FormatUiText("DP13", franchise::LookupUiText("GP28"))));
    // A missing text is looked up as its own id, so the comparison above could pass with ids on
    // both sides. This one needs the real words.
    EXPECT_NE(ui::GenPopCurrent().body.find("TIGHT END"), std::string::npos);
}

TEST_F(DepthChartTest, APositionChangeIsAskedAndAYesTakesHimOffTheChartAndTheFormations)
{
    const PlayerId player = TableSlot(Position::TE).front();
    // Counts his rows in the chart and in the formations together, so that a result of 0 proves he
    // is gone from both.
    const auto listings = [player] {
        int32_t depth = 0;
        int32_t spots = 0;
        EXPECT_EQ(tdb::DbExec("select count(PGID) into ? from DCHT where PGID = ?"_q, &depth, player),
                  tdb::DbResult::Ok);
        EXPECT_EQ(tdb::DbExec("select count(PGID) into ? from PLSU where PGID = ?"_q, &spots, player),
                  tdb::DbResult::Ok);
        return depth + spots;
    };
    // Puts him on a formation as well. Without this row the final count could be 0 with the
    // formations never having been touched.
    ASSERT_EQ(ui::FormationSpotPut(player, 3, team_, 40, 1), tdb::DbResult::Ok);
    // The question is about the selected player; the call itself passes only the new position.
    ui::RosterSelectPlayer(player);
    ui::DepthChangePositionAsk(static_cast<int32_t>(Position::TE));
    EXPECT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested) << "his own position asks nothing";

    const int32_t listed = listings();
    ui::DepthChangePositionAsk(static_cast<int32_t>(Position::WR));
    ASSERT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("DP11"));
    ui::GenPopCancelRequest();
    // The popup is cancelled and the answer given directly: 0 for no and 1 for yes. The result
    // carries no position, so it acts on the one last asked about, and that is why the question is
    // asked again before the yes.
    ui::DepthChangePositionResult(0);
    EXPECT_EQ(franchise::PlayRow().Position(player), Position::TE) << "a no changes nothing";
    EXPECT_EQ(listings(), listed);

    ui::DepthChangePositionAsk(static_cast<int32_t>(Position::WR));
    ui::GenPopCancelRequest();
    ui::DepthChangePositionResult(1);
    EXPECT_EQ(franchise::PlayRow().Position(player), Position::WR);
    EXPECT_EQ(listings(), 0) << "he has to earn his places again";
    // The next man moves up to start, and the check after this one compares the screen with that
    // new front row.
    EXPECT_NE(TableSlot(Position::TE).front(), player);
    EXPECT_EQ(ui::DepthPlayerAtSpot(SpotOf(Position::TE)), TableSlot(Position::TE).front()) << "the screen follows";
}

TEST_F(DepthChartTest, AReleasedPlayerLeavesTheTeamItsChartAndItsFormations)
{
    const PlayerId player = TableSlot(Position::WR).back();
    // The formation row gives the release something to remove there; the chart already lists him
    // as the last receiver.
    ASSERT_EQ(ui::FormationSpotPut(player, 4, team_, 40, 0), tdb::DbResult::Ok);
    ui::RosterSelectPlayer(player);
    ui::RosterReleaseResult(0);
    EXPECT_EQ(franchise::PlayRow().Team(player), team_) << "a no keeps him";
    // He is selected again so that the second answer does not depend on what the no left selected.
    // After the yes the selection must be empty, since it would point at a player the team no
    // longer has.
    ui::RosterSelectPlayer(player);
    ui::RosterReleaseResult(1);
    EXPECT_NE(franchise::PlayRow().Team(player), team_);
    int32_t listed = 0;
    ASSERT_EQ(tdb::DbExec("select count(PGID) into ? from DCHT where PGID = ?"_q, &listed, player), tdb::DbResult::Ok);
    EXPECT_EQ(listed, 0);
    ASSERT_EQ(tdb::DbExec("select count(PGID) into ? from PLSU where PGID = ?"_q, &listed, player), tdb::DbResult::Ok);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(ui::RosterSelectedPlayer(), kNoPlayer);
}

TEST_F(DepthChartTest, TheFormationViewNamesAPlayerForASpotOfASet)
{
    // Rows left in PLSU would put players on the spots, and the test has to begin with each of
    // them empty.
    ASSERT_EQ(tdb::DbExec("delete from PLSU"_q), tdb::DbResult::Ok);
    constexpr int32_t kFormationMode = static_cast<int32_t>(ui::RosterMode::FormationDepth);
    ASSERT_EQ(ui::RosterSwitchMode(kFormationMode), kFormationMode);
    ASSERT_GT(ui::FormationCount(), 1);
    ASSERT_GT(ui::FormationSetCount(), 0);
    EXPECT_EQ(ui::FormationCurrent(), 0);
    EXPECT_EQ(ui::FormationSetCurrentName(), ui::FormationCurrentName()) << "a family's unnamed set is its base set";
    // The counts are one past the last valid index, and a refusal must leave the current formation
    // as it was.
    EXPECT_FALSE(ui::FormationSelectIndex(ui::FormationCount()));
    EXPECT_FALSE(ui::FormationSelectSet(ui::FormationSetCount()));
    EXPECT_EQ(ui::FormationCurrent(), 0) << "a refused choice changes nothing";

    // The quarterback's spot of the set: each spot holds one player, and none yet.
    int32_t spot = -1;
    for (int32_t s = 0; s < ui::kDepthSpots; ++s) {
        // In this mode a spot holds a single player, whatever its position may hold on the depth
        // chart.
        EXPECT_EQ(ui::DepthEntriesAtSpot(s), 1);
        EXPECT_EQ(ui::DepthPlayerAtSpot(s), kNoPlayer);
        if (ui::DepthListPosition(s) == static_cast<int32_t>(Position::QB))
            spot = s;
    }
    ASSERT_GE(spot, 0);
    const std::vector<PlayerId> quarterbacks = TableSlot(Position::QB);
    ASSERT_GE(quarterbacks.size(), 2u);
    const int32_t set = ui::FormationSetCode();
    const int32_t side = ui::FormationSideCode(0);
    // Reads the table past the screen. Team, set, side and spot together should match at most one
    // row, so a second player in the list would mean that an old row was left behind.
    const auto named = [&] {
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        tdb::DbScan rows("select PGID into ? from PLSU where TGID = ? and PLFO = ? and PFIO = ? and PFPI = ?"_q,
                         &player, team_, set, side, spot);
        while (rows.Next())
            players.push_back(player);
        return players;
    };

    // The assignment takes only a player, so the spot has to be chosen before it.
    ui::DepthSetSelectedSpot(spot);
    // This writes the row at once, with no DepthChartUpdate, unlike the store tried further down.
    ASSERT_EQ(ui::FormationAssignSelected(quarterbacks[1]), tdb::DbResult::Ok);
    EXPECT_EQ(named(), std::vector<PlayerId>{quarterbacks[1]});
    EXPECT_EQ(ui::DepthPlayerAtSpot(spot), quarterbacks[1]);
    EXPECT_FALSE(ui::DepthPlayerFits(quarterbacks[1], spot)) << "he stands on the formation already";

    // With one entry to a spot, the entry number here is the spot itself. On the depth chart it is
    // slot times kDepthPlaces plus place, so the numbers of one mode must not be used in the
    // other.
    ui::DepthEntryStore(spot, quarterbacks[0]);
    ASSERT_EQ(ui::DepthChartUpdate(), tdb::DbResult::Ok);
    EXPECT_EQ(named(), std::vector<PlayerId>{quarterbacks[0]}) << "naming again replaces the row";

    // A simulated game puts the named player on the spot of that formation.
    franchise::LineupBuilderStart();
    ASSERT_EQ(franchise::DepthCursorOpen(team_, franchise::kNoTeam, franchise::kFranchiseDepth.depth),
              tdb::DbResult::Ok);
    franchise::Formation formation{};
    // The formation takes its positions from the set's own spots, in their order, so the rank
    // looked up below is the spot's number.
    for (size_t place = 0; place < formation.size(); ++place)
        formation[place] = {static_cast<Position>(ui::DepthListPosition(static_cast<int32_t>(place))), 0};
    // This time the id names the side and set whose row was written above, so the named player is
    // expected in place of whoever the chart lists first.
    ASSERT_EQ(franchise::LineupBuild(team_, franchise::FormationId{side, set}, formation), tdb::DbResult::Ok);
    EXPECT_EQ(franchise::RankListLookup(static_cast<size_t>(spot)), quarterbacks[0]);
    franchise::DepthCursorClose();
    franchise::LineupBuilderStop();

    // Only the set shown is cleared, and both the table and the screen's copy must be empty
    // afterwards.
    ASSERT_EQ(ui::FormationClearCurrentSet(), tdb::DbResult::Ok);
    EXPECT_TRUE(named().empty());
    EXPECT_EQ(ui::DepthPlayerAtSpot(spot), kNoPlayer);
}

// The formation view's first selector chooses the book: the offence's or the defence's, opened on its first
// formation and set, whose lists the next two selectors then show.
TEST_F(DepthChartTest, TheFormationViewsBookSelectorOpensTheChosenSidesFormations)
{
    constexpr int32_t kFormationMode = static_cast<int32_t>(ui::RosterMode::FormationDepth);
    constexpr int32_t kBookSlot = 0;
    constexpr int32_t kFormationSlot = 1;
    constexpr int32_t kDefence = 1;
    ASSERT_EQ(ui::RosterSwitchMode(kFormationMode), kFormationMode);
    ASSERT_EQ(ui::RosterSlotCount(kBookSlot), 2);
    // Kept to show two things: that the defence's book begins with another formation, and that
    // coming back to the offence restores the first list.
    const std::string offenceFirst = ui::FormationFamilyName(0);
    ASSERT_TRUE(ui::RosterSlotSelect(kBookSlot, kDefence));
    EXPECT_EQ(ui::RosterSlotCurrent(kBookSlot), kDefence);
    EXPECT_EQ(ui::FormationSide(), kDefence);
    EXPECT_EQ(ui::PlayerListFormation().side, kDefence);
    EXPECT_EQ(ui::PlayerListFormation().formation, 0);
    EXPECT_EQ(ui::PlayerListFormation().set, 0);
    ASSERT_GT(ui::FormationCount(), 0);
    EXPECT_NE(ui::FormationFamilyName(0), offenceFirst) << "the defence's own formations";
    // The second selector must take its length from the newly opened book, otherwise it would
    // offer indexes that the formations refuse.
    EXPECT_EQ(ui::RosterSlotCount(kFormationSlot), ui::FormationCount());
    EXPECT_EQ(ui::RosterSlotCurrent(kFormationSlot), 0);

    // The books are 0 and 1, so these are the nearest numbers on either side.
    EXPECT_FALSE(ui::RosterSelectFormationList(2)) << "there are two books only";
    EXPECT_FALSE(ui::RosterSelectFormationList(-1));
    EXPECT_EQ(ui::RosterSlotCurrent(kBookSlot), kDefence) << "a refused book changes nothing";
    EXPECT_EQ(ui::FormationSide(), kDefence);

    ASSERT_TRUE(ui::RosterSlotSelect(kBookSlot, kOffence));
    EXPECT_EQ(ui::FormationSide(), kOffence);
    EXPECT_EQ(ui::FormationFamilyName(0), offenceFirst);
}

/// The two depth widgets on the real movie runtime, over the same chart.
class DepthNatives : public DepthChartTest {
protected:
    void SetUp() override
    {
        DepthChartTest::SetUp();
        // The movie has to run before the widgets can be spawned into it, and the chart must stand
        // before that. TearDown goes the other way: widgets, movie, chart.
        ASSERT_TRUE(ui::StartGameUi()) << "the content build writes the root movie";
        Spawn("_root.OVERLAY_2.lineup", "SkivorDepthLineup");
        Spawn("_root.OVERLAY_2.spots", "SkivorDepthPosition");
    }
    void TearDown() override
    {
        Kill("_root.OVERLAY_2.spots", "SkivorDepthPosition");
        Kill("_root.OVERLAY_2.lineup", "SkivorDepthLineup");
        ui::StopGameUi();
        DepthChartTest::TearDown();
    }
    static std::string Call(const char* object, const char* native, std::vector<kiv::KivValue*> arguments)
    {
        // The buffer starts as zeros, so a native that writes nothing gives an empty string.
        // Numbers are therefore compared through std::to_string.
        std::array<char, 512> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, object, arguments));
        return answer.data();
    }
    static std::string Lineup(const char* native, std::vector<int32_t> values = {})
    {
        return Call("SkvUISkivorDepthLineup_GS", native, Arguments("_root.OVERLAY_2.lineup", values));
    }
    static std::string Spots(const char* native, std::vector<int32_t> values = {})
    {
        return Call("SkvUISkivorDepthPosition_GS", native, Arguments("_root.OVERLAY_2.spots", values));
    }

private:
    static std::vector<kiv::KivValue*> Arguments(const char* path, const std::vector<int32_t>& values)
    {
        // The path comes first because it tells the native which widget is meant; the values
        // follow in the order given.
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path)};
        for (const int32_t value : values)
            arguments.push_back(kiv::KivNewInteger(value));
        return arguments;
    }
    static void Spawn(const char* path, const char* klass)
    {
        (void)Call("ScreenFactory", "SpawnComponent",
                   {kiv::KivNewString(path), kiv::KivNewString("SkvUI"), kiv::KivNewString(klass)});
    }
    static void Kill(const char* path, const char* klass)
    {
        (void)Call("ScreenFactory", "KillComponent",
                   {kiv::KivNewString(path), kiv::KivNewString("SkvUI"), kiv::KivNewString(klass)});
    }
};

TEST_F(DepthNatives, ReadingASpotChoosesItAndThePoolAndPlacesAnswerNoneInTheirOwnWays)
{
    const int32_t receivers = SpotOf(Position::WR);
    const int32_t quarterbacks = SpotOf(Position::QB);
    // The chart opens on the offence, so the widget has one player marker for each of that unit's
    // places.
    EXPECT_EQ(Spots("RetrieveNumPlayers"), std::to_string(ui::DepthUnitPlaces(kOffence).size()));
    (void)Spots("RetrievePlayerData", {receivers});
    // The lineup widget was never told of a spot. It answers for the receivers because reading
    // their data through the other widget made them the shared choice.
    EXPECT_EQ(Lineup("RetrieveNumStarters"), std::to_string(franchise::DepthMaxPerSlot(Position::WR)))
        << "the spot read last is the chosen one";
    (void)Spots("RetrieveDepthData", {quarterbacks, 0});
    EXPECT_EQ(Lineup("RetrieveNumStarters"), std::to_string(franchise::DepthMaxPerSlot(Position::QB)));
    EXPECT_EQ(Lineup("RetrieveStarterPlayerID", {0}), std::to_string(TableSlot(Position::QB).front()));
    // The two natives say no one differently: 32767 for an empty place and 0 past the pool. A
    // script has to test for the value that belongs to the native it called.
    EXPECT_EQ(Lineup("RetrieveStarterPlayerID", {ui::kDepthPlaces - 1}), "32767") << "an empty place";
    EXPECT_EQ(Lineup("RetrievePoolPlayerID", {ui::RosterSecondaryCount()}), "0") << "past the pool";
    EXPECT_EQ(Spots("RetrievePositionText", {ui::kDepthSpots}), franchise::LookupUiText("GP48"));

    // These are the values before anything is stored. A call with fewer than three leaves all of
    // them alone instead of storing part.
    EXPECT_EQ(Lineup("RetrieveStoredValues"), "0,-1,0");
    (void)Lineup("SetStoredValues", {4, 5});
    EXPECT_EQ(Lineup("RetrieveStoredValues"), "0,-1,0") << "two values store nothing";
    (void)Lineup("SetStoredValues", {4, 5, 6});
    EXPECT_EQ(Lineup("RetrieveStoredValues"), "4,5,6");
    const int32_t chosen = ui::DepthSelectedSpot();
    (void)Spots("SelectPlayer");
    EXPECT_EQ(ui::DepthSelectedSpot(), chosen) << "a native without its spot changes nothing";

    // The roster list behind the depth chart holds the players of its first position filter.
    const int32_t pastTheList = ui::RosterPlayerCount();
    // Index 1 is used just below, so the list needs at least two players.
    ASSERT_GT(pastTheList, 1);
    (void)Spots("SetCurrentPlayer", {1});
    EXPECT_EQ(Spots("RetrieveCurrentPlayer"), "1");
    (void)Spots("SetCurrentPlayer", {pastTheList});
    // The spot and the list's cursor part here. The chart may have more rows than the list has
    // players, so the spot has to follow beyond the list while the cursor keeps its last valid
    // index.
    EXPECT_EQ(ui::DepthSelectedSpot(), pastTheList) << "the chosen spot follows";
    EXPECT_EQ(Spots("RetrieveCurrentPlayer"), "1") << "the list's cursor stays inside the list";
}

/// The text of a variable of the running movie.
std::string MovieText(const char* path)
{
    // The text is cut to this buffer. It starts as zeros, so a read that writes nothing gives an
    // empty string, which the waiting loops take as not there yet.
    std::array<char, 256> buffer{};
    kiv::KivGetVariableText(path, buffer);
    return buffer.data();
}

/// A key of the menus, pressed and let go, with the frames that carry it to the movie.
void Press(int32_t action)
{
    constexpr int32_t kKeyboard = 0;
    constexpr int32_t kSettleFrames = 3;
    // 1.0 is the key going down and 0.0 its release. Both are sent before the first frame, and the
    // frames after them give the movie time to act before a test reads its variables.
    ui::ForwardInputToUi(kKeyboard, action, 1.0F);
    ui::ForwardInputToUi(kKeyboard, action, 0.0F);
    for (int32_t frame = 0; frame < kSettleFrames; ++frame)
        ui::GameUiFrame();
}

constexpr int32_t kLineupScreen = 80;
// The movie paths read after a request begin with _root.OVERLAY_2, so this level and those paths
// have to change together.
constexpr int32_t kScreenLevel = 2;

/// Opens the lineup of the quarterbacks and waits for its movie to name them.
void OpenQuarterbackLineup(int32_t spot)
{
    constexpr int32_t kFrameLimit = 30;
    // The spot, the list's index and the pool are set before the screen is requested, so that the
    // movie finds them in place when it asks for its rows.
    ui::DepthSetSelectedSpot(spot);
    ui::RosterSetCurrentIndex(spot);
    ui::DepthRebuildPool();
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(
        manager->RequestScreen(kLineupScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // rfind with position 0 matches at the start of the text only, so the loop runs until the
    // heading begins with "LINEUP:" or 30 frames have passed.
    for (int32_t frame = 0; frame < kFrameLimit && MovieText("_root.OVERLAY_2.headingText").rfind("LINEUP:", 0) != 0;
         ++frame)
        ui::GameUiFrame();
    // The heading is fixed to the quarterback, so the spot passed in has to be his.
    ASSERT_EQ(MovieText("_root.OVERLAY_2.headingText"), "LINEUP: QUARTERBACK");
}

TEST_F(DepthNatives, TheLineupScreenNamesItsPositionAndItsKeysMoveBetweenItsSides)
{
    constexpr int32_t kLeft = 4;
    constexpr int32_t kRight = 5;
    constexpr int32_t kDown = 3;
    OpenQuarterbackLineup(SpotOf(Position::QB));
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    // The coordinates are kept as text and only compared for being equal or not, so the test does
    // not depend on the layout's numbers.
    const std::string left = MovieText("_root.OVERLAY_2.rowCursor._x");
    const std::string top = MovieText("_root.OVERLAY_2.rowCursor._y");
    Press(kRight);
    EXPECT_NE(MovieText("_root.OVERLAY_2.rowCursor._x"), left) << "the cursor goes over to the pool";
    Press(kLeft);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.rowCursor._x"), left);
    // The cursor is already on the left side, so a second press shows that it neither wraps round
    // to the pool nor leaves the list.
    Press(kLeft);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.rowCursor._x"), left) << "and stays on the places";
    Press(kDown);
    EXPECT_NE(MovieText("_root.OVERLAY_2.rowCursor._y"), top) << "down moves to the next place";
    EXPECT_TRUE(manager->CloseLevel(kScreenLevel, nullptr));
}

TEST_F(DepthNatives, TheLineupNamesEveryPlayerByHisInitialAndLastNameWhateverTheirLength)
{
    // The card shortens only a long whole name; the chart's rows must read alike for long and short ones.
    const std::vector<PlayerId> listed = TableSlot(Position::QB);
    ASSERT_GE(listed.size(), 2u);
    // The names are changed before the screen opens, since its rows are written as it comes up.
    // One long and one short name go to the first two rows.
    ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Bartholomew"),
                          std::string("Clatterbuck"), listed[0]),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Al"), std::string("Orr"),
                          listed[1]),
              tdb::DbResult::Ok);
    OpenQuarterbackLineup(SpotOf(Position::QB));
    constexpr int32_t kNameColumn = 2;
    constexpr int32_t kCellsPerRow = 10;
    const auto name = [](int32_t row) {
        // Cells are numbered through the whole table, ten to a row: the name of row 0 is c2 and
        // that of row 1 is c12.
        return MovieText(("_root.OVERLAY_2.cells.c" + std::to_string(row * kCellsPerRow + kNameColumn) + ".t").c_str());
    };
    EXPECT_EQ(name(0), "B. CLATTERBUCK");
    EXPECT_EQ(name(1), "A. ORR");
    EXPECT_TRUE(ui::GetScreenLevelManager()->CloseLevel(kScreenLevel, nullptr));
}

// The depth chart shows who is hurt where it lists him, starter or backup, and its field shows the place of a hurt
// starter in the colour of the hurt; the healthy read as before.
TEST_F(DepthNatives, TheDepthChartMarksAHurtStarterInHisRowAndOnTheField)
{
    constexpr int32_t kDepthChartScreen = 18;
    constexpr int32_t kFrameLimit = 30;
    constexpr int32_t kCellsPerRow = 4;
    constexpr int32_t kStarterColumn = 2;
    constexpr int32_t kWeeksOut = 104;
    // The chart lists one row for each spot in the same order, so a spot's number is used below as
    // its row number.
    const int32_t quarterbacks = SpotOf(Position::QB);
    const int32_t halfbacks = SpotOf(Position::HB);
    const std::vector<PlayerId> hurt = TableSlot(Position::QB);
    ASSERT_FALSE(hurt.empty());
    // The injury is entered before the screen opens, so the rows are drawn with it. Only the
    // quarterback gets one, which leaves the halfback as the healthy row to compare with.
    ASSERT_EQ(
        tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = ?, INJT = 0"_q, hurt.front(), team_, kWeeksOut),
        tdb::DbResult::Ok);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kDepthChartScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest,
                                       nullptr));
    for (int32_t frame = 0; frame < kFrameLimit && MovieText("_root.OVERLAY_2.rowsText").rfind("POSITION", 0) != 0;
         ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(MovieText("_root.OVERLAY_2.rowsText").rfind("POSITION", 0), 0u) << "the depth chart came up";
    const auto starter = [](int32_t row) {
        // Four cells make a row here, not ten as on the lineup screen, so the starter of row 1 is
        // c6.
        return MovieText(
            ("_root.OVERLAY_2.cells.c" + std::to_string(row * kCellsPerRow + kStarterColumn) + ".t").c_str());
    };
    const auto fieldColour = [](int32_t row) {
        return MovieText(("_root.OVERLAY_2.cells.m" + std::to_string(row) + ".label.textColor").c_str());
    };
    EXPECT_TRUE(starter(quarterbacks).ends_with(" (INJ)")) << starter(quarterbacks);
    EXPECT_FALSE(starter(halfbacks).ends_with(" (INJ)")) << starter(halfbacks);
    // A wrong path would read as "undefined" and differ from a real colour, so the healthy row
    // must first prove to have a colour.
    ASSERT_NE(fieldColour(halfbacks), "undefined");
    EXPECT_NE(fieldColour(quarterbacks), fieldColour(halfbacks));
    EXPECT_TRUE(manager->CloseLevel(kScreenLevel, nullptr));
}

// Three receivers start, so the receivers' backup is the fourth of them; a position with one starter shows its second.
TEST_F(DepthNatives, TheDepthChartsBackupIsTheFirstPlayerBehindAllTheStarters)
{
    constexpr int32_t kDepthChartScreen = 18;
    constexpr int32_t kFrameLimit = 30;
    constexpr int32_t kCellsPerRow = 4;
    constexpr int32_t kBackupColumn = 3;
    // The test rests on this number: with three starters at places 0 to 2, the backup is place 3.
    ASSERT_EQ(franchise::DepthSlotStarters(Position::WR), 3);
    const std::vector<PlayerId> receivers = TableSlot(Position::WR);
    const std::vector<PlayerId> quarterbacks = TableSlot(Position::QB);
    ASSERT_GE(receivers.size(), 4u);
    ASSERT_GE(quarterbacks.size(), 2u);
    // The lambda returns nothing, as an ASSERT inside it requires. The first name is the same for
    // all, so only the last name tells which player a cell shows.
    const auto rename = [](PlayerId player, const char* last) {
        ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Al"),
                              std::string(last), player),
                  tdb::DbResult::Ok);
    };
    // The second and third receivers are renamed too, so that a chart which took a starter for the
    // backup would show "A. SECOND" or "A. THIRD" in the failure.
    rename(receivers[1], "Second");
    rename(receivers[2], "Third");
    rename(receivers[3], "Fourth");
    rename(quarterbacks[1], "Backer");
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kDepthChartScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest,
                                       nullptr));
    for (int32_t frame = 0; frame < kFrameLimit && MovieText("_root.OVERLAY_2.rowsText").rfind("POSITION", 0) != 0;
         ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(MovieText("_root.OVERLAY_2.rowsText").rfind("POSITION", 0), 0u) << "the depth chart came up";
    const auto backup = [](int32_t row) {
        return MovieText(
            ("_root.OVERLAY_2.cells.c" + std::to_string(row * kCellsPerRow + kBackupColumn) + ".t").c_str());
    };
    EXPECT_EQ(backup(SpotOf(Position::WR)), "A. FOURTH");
    EXPECT_EQ(backup(SpotOf(Position::QB)), "A. BACKER");
    EXPECT_EQ(Spots("RetrieveStarterCount", {SpotOf(Position::WR)}), "3");
    EXPECT_EQ(Spots("RetrieveStarterCount", {ui::kDepthSpots}), "0") << "past the unit";
    EXPECT_TRUE(manager->CloseLevel(kScreenLevel, nullptr));
}

// A row past the roster list's players (the list holds one position's) opens the depth and then the lineup of its
// own position, both named for it.
TEST_F(DepthNatives, EnterOnARowOpensThatRowsPositionAndItsLineup)
{
    constexpr int32_t kDepthChartScreen = 18;
    constexpr int32_t kFrameLimit = 30;
    constexpr int32_t kDown = 3;
    constexpr int32_t kAccept = 7;
    const int32_t tackles = SpotOf(Position::RT);
    // The list behind the chart holds fewer players than this row's number, so the list's cursor
    // cannot reach it. That is the case where the chosen spot must be followed instead.
    ASSERT_GE(tackles, ui::RosterPlayerCount()) << "the row lies past the list's cursor";
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kDepthChartScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest,
                                       nullptr));
    // Waits up to 30 frames for the text to begin as given, then returns whatever is there. It
    // does not fail by itself; the caller compares.
    const auto waitFor = [](const char* variable, const std::string& start) {
        for (int32_t frame = 0; frame < kFrameLimit && MovieText(variable).rfind(start, 0) != 0; ++frame)
            ui::GameUiFrame();
        return MovieText(variable);
    };
    ASSERT_EQ(waitFor("_root.OVERLAY_2.rowsText", "POSITION").rfind("POSITION", 0), 0u) << "the depth chart came up";
    // The cursor starts on the first row, so as many presses as the row's index lead to it.
    for (int32_t row = 0; row < tackles; ++row)
        Press(kDown);
    const std::string name = franchise::LookupUiText("GP33");
    std::string upper(name.size(), ' ');
    std::transform(name.begin(), name.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    Press(kAccept);
    EXPECT_EQ(waitFor("_root.OVERLAY_2.headingText", "DEPTH:"), "DEPTH: " + upper);
    // Outside open time the way into the lineup says at once that the chart cannot change, and the depth stays.
    Press(kAccept);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Showing);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("PN08"));
    // Accept closes the message. The state is looked at before each press, so no further press
    // reaches the depth screen once the message is gone.
    for (int32_t frame = 0; frame < kFrameLimit && ui::GenPopCurrent().state == ui::GenPopState::Showing; ++frame)
        Press(kAccept);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Idle);
    // The wait is for a heading that must not come. It uses up all its frames, which shows that
    // the lineup did not open late.
    EXPECT_EQ(waitFor("_root.OVERLAY_2.headingText", "LINEUP:"), "DEPTH: " + upper);
    // Made only now because the refusal above needed a season without open time. Being a local, it
    // puts the season back before the movie is stopped in TearDown.
    SeasonAsFound found;
    ASSERT_TRUE(EnterOpenTime(found));
    Press(kAccept);
    EXPECT_EQ(waitFor("_root.OVERLAY_2.headingText", "LINEUP:"), "LINEUP: " + upper);
    EXPECT_EQ(ui::DepthSelectedPosition(), static_cast<int32_t>(Position::RT))
        << "the starters listed are the tackles'";
    // Back from the lineup and the position's page, the chart stands on the row that was opened.
    constexpr int32_t kBack = 0;
    Press(kBack);
    EXPECT_EQ(waitFor("_root.OVERLAY_2.headingText", "DEPTH:"), "DEPTH: " + upper);
    Press(kBack);
    // The text counts rows from 1, hence the added one. The space after the number keeps "POSITION
    // 1" from matching "POSITION 10".
    const std::string rows = waitFor("_root.OVERLAY_2.rowsText", "POSITION " + std::to_string(tackles + 1) + " ");
    EXPECT_EQ(rows.rfind("POSITION " + std::to_string(tackles + 1) + " OF ", 0), 0u) << rows;
    EXPECT_TRUE(manager->CloseLevel(kScreenLevel, nullptr));
}

TEST(DepthWidgets, OnlyTheWidgetMadeLastIsToldToRefresh)
{
    // The listener is one shared pointer, so the test is worth something only if no earlier widget
    // still holds it.
    ASSERT_EQ(ui::DepthListener(), nullptr);
    // A widget registers itself when it is made and each new one takes the place of the one
    // before, so the order of these two lines decides who is told.
    auto first = std::make_unique<ui::DepthPositionController>(ui::ControllerKind::DepthPosition, "_level0.a");
    auto second = std::make_unique<ui::DepthLineupController>(ui::ControllerKind::DepthLineup, "_level0.b");
    EXPECT_EQ(ui::DepthListener(), second.get());
    // A widget that goes must clear the pointer only if it still points at that widget. Clearing
    // it regardless would leave the newer one without refreshes.
    first.reset();
    EXPECT_EQ(ui::DepthListener(), second.get()) << "the older widget does not take the newer one's place away";
    // The current listener does clear the pointer as it goes, so that a later refresh cannot reach
    // a destroyed widget.
    second.reset();
    EXPECT_EQ(ui::DepthListener(), nullptr);
}

}  // namespace
