// The roster screens' shared model on the starter league: mode switches, the filter and sort lists they fill, and
// the sorted player list checked against the database itself.
#include <gtest/gtest.h>

#include "core/system.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/staff/draft/draft.h"
#include "match/control/side_control.h"
#include "platform/clock.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_columns.h"
#include "ui/roster/roster_lists.h"
#include "ui/roster/roster_outlook.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/roster/roster_selectors.h"
#include "ui/team_queries.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace {

using namespace tdb::literals;
using ui::RosterMode;

// The screen model takes modes as plain integers, while the tests name them by the enumeration and
// convert here. The same number is also an index: a mode's sub-view screens begin at its number
// times ui::kRosterSubViews.
constexpr int32_t Mode(RosterMode mode)
{
    return static_cast<int32_t>(mode);
}

// The tests share one global model, ui::RosterState(). A mode switch fills its filter, team and
// sort lists, the select functions move the current choice within them, and ui::RosterBuildList
// returns the sorted list that follows from those choices. ui::RosterToggleChange also brings
// state.list up to date. Expected answers come mostly from queries on PLAY, so the model is not
// measured against itself.
class RosterScreen : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the loads below need its databases. A failed ASSERT
        // in SetUp makes googletest skip the test body, but TearDown still runs.
        test::FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The model outlives a test, so a mode, filter or sort chosen by an earlier one would
        // carry over. The first test relies on finding ui::kRosterNoMode right after this call.
        ui::RosterStateReset();
        // This needs the league structure loaded above. Slot 0 gives the usual team of these
        // tests; those that need another one take slots 1 to 3.
        team_ = franchise::LeagueTeamIdAt(0);
    }
    // Undoes SetUp in reverse order and leaves the base class to the end. The unload is checked
    // with EXPECT and not ASSERT, so a failure is reported and the rest of the clean-up still
    // happens.
    void TearDown() override
    {
        // The text table is the text module's state, which outlives the databases: a later test must not find it
        // pointing at a table that has gone.
        EXPECT_EQ(franchise::UnloadUiTextTable(), tdb::DbResult::Ok);
        franchise::PosSchemesReset();
        franchise::LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }

    // The team's players and one field of each, read straight from the table.
    [[nodiscard]] std::map<int32_t, int32_t> TeamField(std::string_view field) const
    {
        // Keyed by PGID, so the map's size is the number of players on the team, and at() finds
        // the value of a listed player.
        std::map<int32_t, int32_t> values;
        int32_t player = 0;
        int32_t value = 0;
        // The column name is part of the query literal and cannot be bound like team_, hence two
        // queries. Only "PAGE" reads the age: every other name reads PYRP, so a further field
        // needs a branch of its own.
        if (field == "PAGE") {
            // The scan writes each row into the two variables whose addresses it is given. They
            // are declared before it for that reason, and hold a row only after Next() has
            // returned true.
            tdb::DbScan scan("select PGID into ?, PAGE into ? from PLAY where TGID = ?"_q, &player, &value, team_);
            while (scan.Next())
                values[player] = value;
        } else {
            tdb::DbScan scan("select PGID into ?, PYRP into ? from PLAY where TGID = ?"_q, &player, &value, team_);
            while (scan.Next())
                values[player] = value;
        }
        return values;
    }

    // A team id as stored in TGID, not a slot of the league or an entry of the screen's team list.
    int32_t team_ = 0;
};

TEST_F(RosterScreen, SwitchingFillsTheModesListsAndARepeatChangesNothing)
{
    // Taken by reference, so this one variable shows the effect of each later switch.
    ui::RosterScreenState& state = ui::RosterState();
    EXPECT_EQ(state.mode, ui::kRosterNoMode);
    // The sub-view screens lie in one flat table with ui::kRosterSubViews places to a mode, so + 2
    // is a mode's third place. The table is filled before any mode has been chosen.
    EXPECT_EQ(state.subViewScreens[Mode(RosterMode::DepthChart) * ui::kRosterSubViews + 2], 80);
    EXPECT_EQ(state.subViewScreens[Mode(RosterMode::Extra) * ui::kRosterSubViews + 2], 99);

    // The expected sizes of the lists that a switch fills. Development's 35 team entries are the
    // league's teams followed by the free agents at 32, the draft prospects at 33 and all teams at
    // 34.
    struct Case {
        RosterMode mode;
        size_t filterRows;
        size_t teamEntries;
        size_t sortKinds;
    };
    constexpr Case kCases[] = {
        {RosterMode::RosterWithReserve, 26, 35, 5},  // every position, the units and injured reserve; injury sorts
        {RosterMode::DepthChart, 17, 1, 14},         // the depth chart's positions, the first one's columns
        {RosterMode::Development, 25, 35, 32},       // every position and the three units; by attribute
        {RosterMode::Contracts, 25, 33, 7},          // the contract sorts
        {RosterMode::DraftBoard, 18, 1, 32},
    };
    for (const Case& c : kCases) {
        // The switch returns the mode shown afterwards. Comparing it with the mode asked for
        // therefore tells whether the switch took place, since a refused one returns the old mode.
        ASSERT_EQ(ui::RosterSwitchMode(Mode(c.mode)), Mode(c.mode));
        EXPECT_EQ(state.filterRows.size(), c.filterRows) << Mode(c.mode);
        EXPECT_EQ(state.teamEntries.size(), c.teamEntries) << Mode(c.mode);
        EXPECT_EQ(state.sortKinds.size(), c.sortKinds) << Mode(c.mode);
        EXPECT_TRUE(state.initialised);
        EXPECT_EQ(state.subView, 0);
    }

    // The loop ended on DraftBoard, so this is a real switch and Development opens on its
    // defaults.
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    // Details 0 to 2 each pick a rating band. Detail 3 is one past them and keeps players of any
    // rating, which the test of the whole team's list depends on.
    EXPECT_EQ(state.sortDetail, 3) << "rating lists open on no band";
    // Moving off row 0 leaves a trace: the repeated switch below must keep the 1, whereas a fresh
    // start would put it back to 0.
    EXPECT_TRUE(ui::RosterSelectFilterRow(1));
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    EXPECT_EQ(state.filterRow, 1) << "the mode already shown is not switched again";
    EXPECT_EQ(ui::RosterSwitchMode(Mode(RosterMode::SinglePlayer)), Mode(RosterMode::Development))
        << "development does not give way to the single-player view";
    // Leaving clears the initialised flag. The request that changed nothing a moment ago is then a
    // fresh start and takes the filter row from 1 back to 0.
    ui::RosterLeave();
    EXPECT_FALSE(state.initialised);
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    EXPECT_EQ(state.filterRow, 0) << "after leaving, the same mode starts afresh";
}

TEST_F(RosterScreen, TheListHoldsTheWholeTeamBestFirst)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    // Development opens on the row of all players and on no rating band, so nothing is filtered
    // out and the list must be as long as the team.
    const std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
    const std::map<int32_t, int32_t> players = TeamField("PAGE");
    ASSERT_FALSE(players.empty());
    ASSERT_EQ(list.size(), players.size());
    // Equal sizes together with the lookup of each player at the end rule out both a gap and a
    // duplicate, because a player listed twice would have to push another one out.
    std::set<int32_t> listed;
    for (size_t i = 0; i < list.size(); ++i) {
        listed.insert(list[i].player);
        if (i == 0)
            continue;
        const ui::RosterListEntry& a = list[i - 1];
        const ui::RosterListEntry& b = list[i];
        // All three keys descend and the last comparison is strict. With equal keys, player 9
        // before player 4 is in order and 4 before 9 is not; two identical neighbours fail too.
        const bool ordered = a.firstKey > b.firstKey || (a.firstKey == b.firstKey && a.secondKey > b.secondKey) ||
                             (a.firstKey == b.firstKey && a.secondKey == b.secondKey && a.player > b.player);
        EXPECT_TRUE(ordered) << "entries " << i - 1 << " and " << i;
    }
    for (const auto& [player, age] : players)
        EXPECT_TRUE(listed.contains(player)) << player;
}

TEST_F(RosterScreen, EachTeamEntryListsItsOwnPlayersAndThePoolsTheirs)
{
    // The office's player roster.
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    // In this mode slot 0 is the team line, and the items chosen in it are indexes into
    // state.teamEntries.
    constexpr int32_t kTeamSlot = 0;
    constexpr int32_t kFreeAgentsEntry = 32;
    constexpr int32_t kDraftProspectsEntry = 33;
    constexpr int32_t kAllTeamsEntry = 34;
    const ui::RosterScreenState& state = ui::RosterState();
    ASSERT_EQ(state.teamEntries.size(), 35u);
    struct Case {
        int32_t entry;
        franchise::TeamId first;  ///< the players of the teams from this one
        franchise::TeamId last;   ///< to this one
    };
    // Entries are places in the team line, while first and last are inclusive team ids. As entry 0
    // comes after the entry of all teams, the list must also shrink again from its widest.
    const Case kCases[] = {
        {1, franchise::LeagueTeamIdAt(1), franchise::LeagueTeamIdAt(1)},
        {kFreeAgentsEntry, franchise::kFreeAgentTeam, franchise::kFreeAgentTeam},
        {kDraftProspectsEntry, franchise::kDraftPoolTeam, franchise::kDraftPoolTeam},
        {kAllTeamsEntry, 0, franchise::kLastLeagueTeam},
        {0, franchise::LeagueTeamIdAt(0), franchise::LeagueTeamIdAt(0)},
    };
    for (const Case& c : kCases) {
        // A 1 says that the change was taken. It has to rebuild state.list as well, because the
        // checks below read that list and do not build one.
        ASSERT_EQ(ui::RosterToggleChange(kTeamSlot, c.entry), 1);
        ASSERT_EQ(state.teamEntry, c.entry);
        // The -1 is the answer of a failed query. No list has that size, so such a failure cannot
        // pass for an empty team.
        const int32_t expected =
            tdb::DbValueOr(-1, "select count(*) from PLAY where TGID >= ? and TGID <= ?"_q, c.first, c.last);
        EXPECT_EQ(static_cast<int32_t>(state.list.size()), expected) << "entry " << c.entry;
        std::set<int32_t> teams;
        for (const ui::RosterListEntry& listed : state.list) {
            // The right number of wrong players would satisfy the count, so the team of each
            // listed player is looked up too.
            const int32_t team = tdb::DbValueOr(-1, "select TGID from PLAY where PGID = ?"_q, listed.player);
            EXPECT_TRUE(team >= c.first && team <= c.last) << "entry " << c.entry << ", player " << listed.player;
            teams.insert(team);
        }
        // The range check would accept a list drawn from a single team. Counting the distinct
        // teams makes sure that each team of the league is present.
        if (c.entry == kAllTeamsEntry) {
            EXPECT_EQ(static_cast<int32_t>(teams.size()), franchise::LeagueTeamCount());
        }
    }
}

TEST_F(RosterScreen, TheOffenceRowKeepsOnlyOffensivePlayers)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    const auto& rows = ui::RosterState().filterRows;
    // The row is found by its kind, since its place depends on the rows before it. Without such a
    // row the -1 stays and the assertion below stops the test before it is used as an index.
    int32_t offenceRow = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == ui::FilterRowKind::Offence)
            offenceRow = static_cast<int32_t>(i);
    ASSERT_GE(offenceRow, 0);
    EXPECT_TRUE(ui::RosterSelectFilterRow(offenceRow));
    // A false means that nothing changed, either because the row is already current or because the
    // index is out of range. The first valid call stays in force, so the list built below is still
    // the offence's.
    EXPECT_FALSE(ui::RosterSelectFilterRow(offenceRow)) << "already current";
    EXPECT_FALSE(ui::RosterSelectFilterRow(static_cast<int32_t>(rows.size()))) << "out of range";

    const std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
    int32_t offensive = 0;
    int32_t player = 0;
    int32_t position = 0;
    tdb::DbScan scan("select PGID into ?, PPOS into ? from PLAY where TGID = ?"_q, &player, &position, team_);
    while (scan.Next())
        if (franchise::PosUnit(static_cast<franchise::Position>(position)) == franchise::TeamUnit::Offence)
            ++offensive;
    // With no offensive player both counts would be 0 and their equality would prove nothing.
    ASSERT_GT(offensive, 0);
    EXPECT_EQ(static_cast<int32_t>(list.size()), offensive);
}

// Only the sign of the comparison matters, not its size. Each pair is compared both ways round,
// because a sort needs the answer to flip when the arguments do.
TEST(RosterListOrder, EntriesCompareByFirstKeyThenSecondKeyThenId)
{
    struct Case {
        ui::RosterListEntry a;
        ui::RosterListEntry b;
        int32_t sign;
    };
    // The later keys often pull the other way. In the first case a has the greater second key and
    // the greater id, yet 1 against 2 in the first key decides for -1. The fourth case sets -1
    // against 0, which an unsigned comparison would get backwards.
    const Case cases[] = {
        {{.player = 9, .firstKey = 1, .secondKey = 9}, {.player = 1, .firstKey = 2, .secondKey = 0}, -1},
        {{.player = 1, .firstKey = 5, .secondKey = 3}, {.player = 9, .firstKey = 5, .secondKey = 2}, 1},
        {{.player = 4, .firstKey = 5, .secondKey = 3}, {.player = 7, .firstKey = 5, .secondKey = 3}, -1},
        {{.player = 4, .firstKey = -1, .secondKey = 0}, {.player = 4, .firstKey = 0, .secondKey = 0}, -1},
        {{.player = 4, .firstKey = 5, .secondKey = 3}, {.player = 4, .firstKey = 5, .secondKey = 3}, 0},
    };
    for (const Case& c : cases) {
        const int32_t forward = ui::RosterListEntryCompare(c.a, c.b);
        const int32_t backward = ui::RosterListEntryCompare(c.b, c.a);
        // Folds any result to -1, 0 or 1: a 7 gives 1 - 0 = 1, and a -3 gives 0 - 1 = -1.
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign) << c.a.player << " against " << c.b.player;
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign) << c.b.player << " against " << c.a.player;
    }
}

TEST_F(RosterScreen, ContractSortsByAgeAndYearsPro)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    ui::RosterScreenState& state = ui::RosterState();
    const std::map<int32_t, int32_t> ages = TeamField("PAGE");
    const std::map<int32_t, int32_t> yearsPro = TeamField("PYRP");

    // Writing the field directly goes round ui::RosterSelectSortKind, so the details that belong
    // to the age sort are set up by the call that follows.
    state.sortKind = 4;  // age
    (void)ui::RosterSetupSortDetails();
    ASSERT_EQ(state.sortDetail, 0) << "all ages";
    std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
    ASSERT_EQ(list.size(), ages.size());
    for (size_t i = 1; i < list.size(); ++i) {
        const int32_t before = ages.at(list[i - 1].player);
        const int32_t after = ages.at(list[i].player);
        // Ages ascend while years as a professional descend within one age: 23 with two years
        // comes before 23 with one year, and both come before 24.
        EXPECT_LE(before, after) << "youngest first";
        if (before == after) {
            EXPECT_GE(yearsPro.at(list[i - 1].player), yearsPro.at(list[i].player));
        }
    }

    // Only the kind changes here and the detail stays at 0. The two keys swap roles: ten years at
    // age 31 comes before ten years at age 33, and both before nine years.
    state.sortKind = 5;  // years pro
    list = ui::RosterBuildList(team_);
    for (size_t i = 1; i < list.size(); ++i) {
        const int32_t before = yearsPro.at(list[i - 1].player);
        const int32_t after = yearsPro.at(list[i].player);
        EXPECT_GE(before, after) << "most experienced first";
        if (before == after) {
            EXPECT_LE(ages.at(list[i - 1].player), ages.at(list[i].player)) << "ties younger first";
        }
    }

    state.sortKind = 4;
    // The details of the age sort are bands of ages, with 0 standing for no band.
    state.sortDetail = 1;  // 21 to 24 years old
    list = ui::RosterBuildList(team_);
    int32_t young = 0;
    // The band includes its lower end and excludes the upper: a player of 24 is counted and one of
    // 25 is not.
    for (const auto& [player, age] : ages)
        young += age >= 21 && age < 25 ? 1 : 0;
    EXPECT_EQ(static_cast<int32_t>(list.size()), young);
}

// PLAY has one salary column for each contract year, PSA0 to PSA6. The query, the bounds check and
// the arrays below all depend on this number.
constexpr int32_t kContractSeasons = 7;
using SeasonPay = std::array<int32_t, kContractSeasons>;

// The salary of each player in each season from this one on, as the contract screen's columns show it: the contract
// year of a season is the contract's length less the years left, plus how many seasons ahead it lies.
std::map<int32_t, SeasonPay> SeasonSalaries(int32_t team)
{
    std::map<int32_t, SeasonPay> salaries;
    int32_t player = 0;
    int32_t length = 0;
    int32_t left = 0;
    // Overwritten by each Next(). It is indexed by contract year, unlike the result, which is
    // indexed by the seasons that lie ahead.
    SeasonPay years{};
    tdb::DbScan scan("select PGID into ?, PCON into ?, PCYL into ?, PSA0 into ?, PSA1 into ?, PSA2 into ?, PSA3 into "
                     "?, PSA4 into ?, PSA5 into ?, PSA6 into ? from PLAY where TGID = ?"_q,
                     &player, &length, &left, &years[0], &years[1], &years[2], &years[3], &years[4], &years[5],
                     &years[6], team);
    while (scan.Next()) {
        SeasonPay& seasons = salaries[player];
        for (int32_t ahead = 0; ahead < kContractSeasons; ++ahead) {
            // With a length of 5 and 3 years left, this season is year 5 - 3 = 2 and reads PSA2,
            // and the next one reads PSA3. Five seasons ahead would be year 7, past the last
            // column, and counts as 0. The lower bound covers a row with more years left than its
            // length.
            const int32_t year = length - left + ahead;
            seasons[static_cast<size_t>(ahead)] =
                year >= 0 && year < kContractSeasons ? years[static_cast<size_t>(year)] : 0;
        }
    }
    return salaries;
}

// Sorted by salary the contract screen lists the highest paid first: by the whole contract, its seasons from this one
// on summed, for all seasons, and by the chosen season's salary, among those paid in it, for a season.
TEST_F(RosterScreen, TheSalarySortOrdersByTheChosenSeasonOrTheWholeContract)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    ui::RosterScreenState& state = ui::RosterState();
    ASSERT_EQ(state.sortKind, 0) << "the salary sort comes first";
    const std::map<int32_t, SeasonPay> salaries = SeasonSalaries(team_);
    // A condition on the data: if each player earned the same this season and next, a sort by the
    // wrong one of the two would go unnoticed.
    bool midContract = false;
    for (const auto& [player, seasons] : salaries)
        midContract = midContract || seasons[0] != seasons[1];
    ASSERT_TRUE(midContract) << "the team's salaries change from season to season";
    const auto whole = [](const SeasonPay& seasons) { return std::accumulate(seasons.begin(), seasons.end(), 0); };
    // Looks through the pairs for one that tells the two orders apart, such as 900 now and 1000 in
    // all against 500 now and 2000 in all. Without such a pair, sorting by this season could pass
    // for sorting by the whole contract.
    bool sumDiffersFromSeason = false;
    for (const auto& [player, seasons] : salaries)
        for (const auto& [other, otherSeasons] : salaries)
            sumDiffersFromSeason =
                sumDiffersFromSeason || (seasons[0] > otherSeasons[0] && whole(seasons) < whole(otherSeasons));
    ASSERT_TRUE(sumDiffersFromSeason) << "some player earns more this season but less over his contract";

    struct Case {
        int32_t detail;
        std::optional<size_t> season;  ///< none: the whole contract
    };
    // Detail 0 stands for the whole contract, and a higher detail names the season one less ahead:
    // detail 1 is this season, index 0, and detail 3 is index 2.
    const Case kCases[] = {{0, std::nullopt}, {1, 0}, {2, 1}, {3, 2}};
    for (const Case& c : kCases) {
        // Selecting the detail that is already current returns false, so the second half of the
        // condition accepts that case.
        ASSERT_TRUE(ui::RosterSelectSortDetail(c.detail) || state.sortDetail == c.detail);
        const std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
        // Recomputes the value the list should be ordered by from the salaries read out of PLAY,
        // so the model's own keys are not consulted.
        const auto key = [&](int32_t player) {
            const SeasonPay& seasons = salaries.at(player);
            return c.season ? seasons[*c.season] : whole(seasons);
        };
        // A list for one season holds only players with a salary in it. For the whole contract,
        // value_or(0) counts this season's paid players, but that number goes unused: the expected
        // size is then the whole team.
        size_t paid = 0;
        for (const auto& [player, seasons] : salaries)
            paid += seasons[c.season.value_or(0)] != 0 ? 1 : 0;
        EXPECT_EQ(list.size(), c.season ? paid : salaries.size()) << "detail " << c.detail;
        // Equal salaries may stand in either order here, so neighbours are compared with GE.
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_GE(key(list[i - 1].player), key(list[i].player)) << "detail " << c.detail << ", place " << i;
    }
}

TEST_F(RosterScreen, ExitWaitsForABuildAndLeavesOnlyWhereTheModeAllows)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    ui::RosterScreenState& state = ui::RosterState();
    // Set by hand to stand for a list in the making. While it is set an exit is refused with 0,
    // and neither initialised nor leave may change.
    state.building = true;
    EXPECT_EQ(ui::RosterAttemptExit(), 0);
    EXPECT_TRUE(state.initialised) << "a refused exit changes nothing";
    EXPECT_EQ(state.leave, ui::LeaveState::None);
    state.building = false;

    // An exit takes two steps when a sub-view is open: the first call only closes it. Its 1
    // therefore means that the request did something, not that the screen was left.
    state.subView = 1;
    EXPECT_EQ(ui::RosterAttemptExit(), 1);
    EXPECT_EQ(state.subView, 0) << "the open sub-view closes first";
    EXPECT_TRUE(state.initialised);
    EXPECT_EQ(ui::RosterAttemptExit(), 0) << "development leaves only for the office or the trade flow";

    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    // No sub-view is open after the switch, so a single call leaves. Contracts allows this where
    // Development has just refused it.
    EXPECT_EQ(ui::RosterAttemptExit(), 1);
    EXPECT_FALSE(state.initialised);
    EXPECT_EQ(state.leave, ui::LeaveState::Left);
}

TEST_F(RosterScreen, LeavingTheGameDayDepthChartHandsTheUsersSideBackToTheField)
{
    ASSERT_NE(match::SideControlStart(), nullptr);  // in the fixture's match group
    // Side 1 begins under the team menu, so finding it on the field afterwards shows that leaving
    // the depth chart moved it.
    match::SetSideControlType(1, match::SideControlType::TeamMenu);
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::GameDayDepth)), Mode(RosterMode::GameDayDepth));
    ui::RosterLeaveDepth();
    // No person plays side 0 here, so the user's side is side 1.
    EXPECT_EQ(match::CurrentSideControlType(1), match::SideControlType::Field);
    EXPECT_EQ(ui::RosterState().leave, ui::LeaveState::Left);
    // Stopped inside the test, while the match group of the fixture still exists.
    match::SideControlStop();
}

TEST_F(RosterScreen, FilterRowsReadAsTheirTexts)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::RosterWithReserve)), Mode(RosterMode::RosterWithReserve));
    const auto& rows = ui::RosterState().filterRows;
    // Compared with the literal text, which proves that the text table is loaded. The checks
    // against LookupUiText alone would also hold if both sides came out empty.
    EXPECT_EQ(ui::RosterFilterRowText(0), "ALL PLAYERS");
    EXPECT_EQ(ui::RosterFilterRowText(static_cast<int32_t>(rows.size()) - 1), franchise::LookupUiText("RO11"));
    EXPECT_EQ(ui::RosterFilterRowText(1), franchise::LookupUiText("GP24")) << "a position by its depth slot's name";
    // One step outside either end of the list must give an empty text, not a read out of bounds.
    EXPECT_EQ(ui::RosterFilterRowText(-1), "");
    EXPECT_EQ(ui::RosterFilterRowText(static_cast<int32_t>(rows.size())), "");
}

TEST_F(RosterScreen, SelectorsInTheSlotsOfTheMode)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Options)), Mode(RosterMode::Options));
    // What a slot offers depends on the mode. Here slot 1 holds four choices, whereas in
    // Development slot 0 is the team line and slot 2 the sort.
    EXPECT_EQ(ui::RosterSlotLabel(1), franchise::LookupUiText("CP03"));
    ASSERT_EQ(ui::RosterSlotCount(1), 4);
    EXPECT_EQ(ui::RosterSlotItemText(1, 0), "ROSTER");
    EXPECT_EQ(ui::RosterSlotItemText(1, 3), franchise::LookupUiText("CP08"));
    EXPECT_EQ(ui::RosterSlotItemText(1, 4), "");
    // Valid items run from 0 to 3. Item 2 is taken first so that the refused item 4 has something
    // to disturb.
    EXPECT_TRUE(ui::RosterSlotSelect(1, 2));
    EXPECT_FALSE(ui::RosterSlotSelect(1, 4));
    EXPECT_EQ(ui::RosterSlotCurrent(1), 2) << "an item past the list changes nothing";
    EXPECT_EQ(ui::RosterSlotCount(3), 0) << "a slot the mode leaves empty";
    EXPECT_EQ(ui::RosterSlotCount(4), 0);

    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    ui::RosterScreenState& state = ui::RosterState();
    // The false here and at entry 32 below is no refusal: after the second call the slot reads as
    // the free agents' entry, so the entry did change.
    ASSERT_TRUE(ui::RosterSelectTeamEntry(0) == false);
    const std::string name = ui::QueryTeamData(state.teamEntries[0].team).displayName;
    ASSERT_FALSE(name.empty());
    // Tries the first item, one in between and the last. The index does not choose a name in this
    // slot, although one past the count still gives an empty text.
    for (int32_t item : {0, 7, ui::RosterSlotCount(0) - 1})
        EXPECT_EQ(ui::RosterSlotItemText(0, item), name) << "every item names the current entry";
    EXPECT_EQ(ui::RosterSlotItemText(0, ui::RosterSlotCount(0)), "");
    ASSERT_TRUE(ui::RosterSelectTeamEntry(32) == false);
    EXPECT_EQ(ui::RosterSlotItemText(0, 0), franchise::LookupUiText("RO03"));
    EXPECT_EQ(ui::RosterTeamEntryLogo(), 15);
    EXPECT_EQ(ui::RosterSlotItemText(2, 0), franchise::LookupUiText("GA01")) << "the overall comes first";
}

TEST_F(RosterScreen, ContractSortDetailsNameTheSeasonsAndARepeatedSortIsRefused)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    ui::RosterScreenState& state = ui::RosterState();
    EXPECT_EQ(ui::RosterSlotItemText(2, 0), franchise::LookupUiText("RO18")) << "the contract sorts' own names";
    // Eight items are the whole contract followed by seven seasons. Item n from 1 on names the
    // year season + n - 1, so item 7 is season + 6.
    ASSERT_EQ(ui::RosterSlotCount(3), 8);
    EXPECT_EQ(ui::RosterSlotItemText(3, 0), franchise::LookupUiText("RO13"));
    const int32_t season = franchise::CalCalendarYear();
    EXPECT_EQ(ui::RosterSlotItemText(3, 1), franchise::FormatUiText("RO28", season)) << "this season first";
    // The line above formats both sides with the same function, so a text without its year could
    // match itself. This one requires the digits of the year to be there.
    EXPECT_NE(ui::RosterSlotItemText(3, 1).find(std::to_string(season)), std::string::npos);
    EXPECT_EQ(ui::RosterSlotItemText(3, 7), franchise::FormatUiText("RO28", season + 6));
    EXPECT_EQ(ui::RosterSlotItemText(3, 8), "");

    // The age sort has four details, fewer than the eight of the salary sort, so choosing a kind
    // must set up the details again.
    EXPECT_TRUE(ui::RosterSelectSortKind(4));
    EXPECT_EQ(state.sortDetailCount, 4);
    // Detail 2 is the trace for the refused repeat: setting up the age details anew would return
    // it to 0.
    EXPECT_TRUE(ui::RosterSelectSortDetail(2));
    EXPECT_FALSE(ui::RosterSelectSortKind(4)) << "already current";
    EXPECT_EQ(state.sortDetail, 2) << "the details stay as they were";
    // The contract screen has seven sort kinds, 0 to 6, so 7 is the first one out of range.
    EXPECT_FALSE(ui::RosterSelectSortKind(7));

    // The same toggle is tried with the flag set and then cleared. Only the flag differs between
    // the two, so it alone accounts for the 0 and the 1.
    state.building = true;
    EXPECT_EQ(ui::RosterToggleChange(2, 5), 0);
    EXPECT_EQ(state.sortKind, 4) << "no change while a list is being built";
    state.building = false;
    EXPECT_EQ(ui::RosterToggleChange(2, 5), 1);
    EXPECT_EQ(state.sortKind, 5);
}

TEST(RosterColumns, MatchConditionMovesAValueWithinTheShownRange)
{
    struct Case {
        int32_t value;
        int32_t condition;
        int32_t shown;
    };
    // The shown value is the value plus trunc(condition x 198 / 255), held to 0 to 99. Truncation
    // matters in the third case: -49.7 becomes -49 and leaves 1, whereas rounding down would give
    // -50 and leave 0. In the last, 98.6 becomes 98, and 50 + 98 = 148 is cut to 99.
    constexpr Case kCases[] = {
        {62, 0, 62},    // a player at his norm reads his own value, not 99
        {80, -128, 0},  // trunc(-128 x 198 / 255) = -99, and never below 0
        {50, -64, 1},   // trunc(-64 x 198 / 255) = -49
        {40, 10, 47},   // trunc(10 x 198 / 255) = 7
        {50, 127, 99},  // never above 99
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ui::MatchAdjustedValue(c.value, c.condition), c.shown) << c.value << " " << c.condition;
}

TEST(RosterColumns, EachDepthPositionHasItsSetOverallFirst)
{
    for (int32_t position = 0; position < ui::kDepthPositionCount; ++position) {
        const std::vector<int32_t> columns = ui::AttributeColumnsForPosition(position);
        ASSERT_FALSE(columns.empty()) << position;
        EXPECT_EQ(columns.front(), ui::kRosterOverallCode) << position;
        // A set drops repeated codes, so it matches the list in size only if each code occurs
        // once.
        EXPECT_EQ(std::set<int32_t>(columns.begin(), columns.end()).size(), columns.size()) << "no column twice";
    }
    // Positions run from 0 to one less than the count, so the count itself is the first invalid
    // one and must yield no columns.
    EXPECT_TRUE(ui::AttributeColumnsForPosition(ui::kDepthPositionCount).empty());
    EXPECT_EQ(ui::AttributeColumnsForPosition(2), ui::AttributeColumnsForPosition(25)) << "fullbacks share a set";
}

TEST_F(RosterScreen, ColumnsFollowThePositionFilterAndNoPlayerReadsAsUnknown)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    EXPECT_EQ(ui::AttributeColumnCount(), 32) << "every attribute for all players";
    // Row 0 is the row of all players, which makes row 1 the first single position. Selecting it
    // narrows the columns from 32 to the set of depth position 0.
    ASSERT_TRUE(ui::RosterSelectFilterRow(1));  // quarterbacks
    const std::vector<int32_t> columns = ui::AttributeColumns();
    EXPECT_EQ(columns, ui::AttributeColumnsForPosition(0));
    EXPECT_EQ(ui::AttributeFullName(1, 0), "OVERALL");
    EXPECT_EQ(ui::AttributeShortName(1, 0), "OVR");
    EXPECT_EQ(ui::AttributeFullName(1, static_cast<int32_t>(columns.size())), "");

    // A place without a player still gets defined answers, and the value and the upper bound use
    // the same marker for no rating.
    EXPECT_EQ(ui::AttributeShortName(franchise::kNoPlayer, 0), "127");
    EXPECT_EQ(ui::AttributeValue(franchise::kNoPlayer, 0), ui::kNoRatingValue);
    EXPECT_EQ(ui::AttributeRange(franchise::kNoPlayer, 0).high, ui::kNoRatingValue);

    const std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
    ASSERT_FALSE(list.empty());
    // A column is a place within the current position's set, not an attribute code, so the same
    // number can mean another attribute after a change of filter.
    for (int32_t column = 0; column < static_cast<int32_t>(columns.size()); ++column) {
        const int32_t value = ui::AttributeValue(list[0].player, column);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 99) << "a player without a match condition keeps his value";
        const ui::AttributeBounds range = ui::AttributeRange(list[0].player, column);
        EXPECT_LE(range.low, range.high) << column;
    }
    // One past the last column gives the same marker as a missing player does.
    EXPECT_EQ(ui::AttributeValue(list[0].player, static_cast<int32_t>(columns.size())), ui::kNoRatingValue);
}

TEST_F(RosterScreen, AReleaseThatLeavesThePositionShortIsFlagged)
{
    const int32_t quarterback = static_cast<int32_t>(franchise::Position::QB);
    const int32_t need = franchise::PosRosterNeed(franchise::Position::QB);
    ASSERT_GT(need, 0);
    // Queries PLAY on each call, which matters because the test moves players between teams as it
    // goes.
    auto quarterbacks = [&](int32_t team) {
        std::vector<int32_t> players;
        int32_t player = 0;
        tdb::DbScan scan("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, team, quarterback);
        while (scan.Next())
            players.push_back(player);
        EXPECT_EQ(scan.Result(), tdb::DbResult::Ok);
        return players;
    };
    std::vector<int32_t> players = quarterbacks(team_);
    ASSERT_GE(static_cast<int32_t>(players.size()), need);
    // Moves surplus quarterbacks to the free agents until exactly the need is left: with three of
    // them and a need of two, one goes. The vector shrinks along with the table, which ends the
    // loop. The front player is never moved, because the need is above 0, and he is the one asked
    // about below.
    while (static_cast<int32_t>(players.size()) > need) {
        ASSERT_EQ(tdb::DbExec("update PLAY set TGID = ? where PGID = ?"_q, franchise::kFreeAgentTeam, players.back()),
                  tdb::DbResult::Ok);
        players.pop_back();
    }
    // Starts as the opposite of the expected answer, so a call that returned Ok without writing it
    // would fail the check.
    bool keeps = true;
    ASSERT_EQ(ui::RosterCanRelease(players.front(), team_, keeps), tdb::DbResult::Ok);
    EXPECT_FALSE(keeps) << "exactly the minimum";

    const std::vector<int32_t> others = quarterbacks(franchise::LeagueTeamIdAt(1));
    ASSERT_FALSE(others.empty());
    // One quarterback from another team raises the number to the need plus one. Releasing a player
    // then leaves the need itself, which is enough, whereas before it would have left one too few.
    ASSERT_EQ(tdb::DbExec("update PLAY set TGID = ? where PGID = ?"_q, team_, others.front()), tdb::DbResult::Ok);
    ASSERT_EQ(ui::RosterCanRelease(players.front(), team_, keeps), tdb::DbResult::Ok);
    EXPECT_TRUE(keeps) << "one above the minimum";

    // Set to false again for the same reason as before. Without a player nobody is released, so
    // the team cannot fall short and the answer is true.
    keeps = false;
    ASSERT_EQ(ui::RosterCanRelease(franchise::kNoPlayer, team_, keeps), tdb::DbResult::Ok);
    EXPECT_TRUE(keeps);
    EXPECT_EQ(ui::SlotOptionText(quarterback), franchise::LookupUiText(franchise::PosAbbrev(franchise::Position::QB)));
}

}  // namespace

namespace {

TEST_F(RosterScreen, TheRosterOutsideTheCountsLeavesOutPlayersWhoCannotPlay)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::RosterOutsideCounts)), Mode(RosterMode::RosterOutsideCounts));
    // Builds the list anew on each call, so the same lambda serves before and after the contract
    // is changed.
    auto listed = [this] {
        std::set<int32_t> players;
        for (const ui::RosterListEntry& entry : ui::RosterBuildList(team_))
            players.insert(entry.player);
        return players;
    };
    const std::set<int32_t> before = listed();
    // A condition on the data: had some contract already run out, the list would be shorter than
    // the team and the difference of one below would not be a clear sign.
    ASSERT_EQ(before.size(), TeamField("PAGE").size()) << "every player is under contract";
    // The set is ordered, so this is the lowest id. Any listed player would do.
    const int32_t expired = *before.begin();
    ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, expired), tdb::DbResult::Ok);
    const std::set<int32_t> after = listed();
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_FALSE(after.contains(expired)) << "his contract has run out";

    // The player's PCYL is still 0 here, so getting the full number back shows that the rule
    // belongs to the mode and not to the player.
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    EXPECT_EQ(ui::RosterBuildList(team_).size(), before.size()) << "other rosters show him";
}

TEST_F(RosterScreen, TheBreakdownRowsAreTheTeamsPlayersWithTheirNumbers)
{
    // The breakdown shows the user's own team.
    int32_t skivor = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team_), tdb::DbResult::Ok);
    // The user's team is the one whose row in SKVR has CFUC set to 1.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    // The user's row is remembered between calls, so it has to be forgotten after the update or
    // FranUserTeamId could still answer from before it.
    franchise::FranUserSkivorReset();
    ASSERT_EQ(franchise::FranUserTeamId(), team_);
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::RosterOutsideCounts)), Mode(RosterMode::RosterOutsideCounts));
    const int32_t rows = ui::RosterPlayerCount();
    ASSERT_GT(rows, 1);
    std::set<int32_t> seen;
    for (int32_t row = 0; row < rows; ++row) {
        // A row is only a place in the current list. Its player id is what the database and
        // ui::RosterPlayerNumber are asked with.
        const int32_t player = ui::RosterPlayerAt(row);
        int32_t team = 0;
        int32_t jersey = 0;
        ASSERT_EQ(tdb::DbExec("select TGID into ?, PJEN into ? from PLAY where PGID = ?"_q, &team, &jersey, player),
                  tdb::DbResult::Ok)
            << "row " << row << " names player " << player;
        EXPECT_EQ(team, ui::RosterState().team) << "row " << row;
        EXPECT_EQ(ui::RosterPlayerNumber(player), jersey) << "row " << row;
        seen.insert(player);
    }
    // The set keeps each id once, so it is as large as the number of rows only if no player fills
    // two of them.
    EXPECT_EQ(static_cast<int32_t>(seen.size()), rows) << "each row is a player of its own";
    // Forgets the user found in this test's database, so that the answer does not reach a later
    // test.
    franchise::FranUserSkivorReset();
}

TEST_F(RosterScreen, TheFilterMinimumIsThePositionsRosterNeed)
{
    ui::RosterSwitchMode(Mode(RosterMode::Development));
    const auto& rows = ui::RosterState().filterRows;
    // The row is sought by kind and value together, as a value identifies a position only along
    // with the kind OnePosition.
    const auto quarterbacks = std::find_if(rows.begin(), rows.end(), [](const ui::FilterRow& row) {
        return row.kind == ui::FilterRowKind::OnePosition && row.value == static_cast<int32_t>(franchise::Position::QB);
    });
    // Must hold before the subtraction below turns the iterator into a row index; for end() that
    // index would be one past the list.
    ASSERT_NE(quarterbacks, rows.end());
    // The switch leaves row 0 current, which covers more than one position and so has no minimum
    // of its own.
    EXPECT_EQ(ui::RosterFilterPositionMinimum(), 0) << "the row of all players names no position";
    ASSERT_TRUE(ui::RosterSelectFilterRow(static_cast<int32_t>(quarterbacks - rows.begin())));
    const int32_t need = franchise::PosRosterNeed(franchise::RosterPosition::QB);
    EXPECT_GT(need, 0);
    EXPECT_EQ(ui::RosterFilterPositionMinimum(), need);
}

TEST_F(RosterScreen, ActionAnswersActOnlyOnYes)
{
    int32_t prospect = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &prospect, franchise::kDraftPoolTeam),
              tdb::DbResult::Ok);
    // The prospect has to be on the scouting list first, otherwise the answer of no would have
    // nothing to preserve and the yes nothing to remove.
    ASSERT_EQ(tdb::DbExec("insert into PTBS set PGID = ?, PTSC = 0"_q, prospect), tdb::DbResult::Ok);
    // The functions that take the answers are given no player. They act on the one selected here,
    // so the selection must come before them.
    ui::RosterSelectPlayer(prospect);
    // The answers are numbers in which 0 is yes and 1 is no, the reverse of how a bool reads.
    constexpr uint8_t kNo = 1;
    constexpr uint8_t kYes = 0;
    ui::RosterUnscoutResult(kNo);
    EXPECT_TRUE(franchise::FranScoutingListed(prospect));
    // Read between the two answers, so the comparison below covers the effect of the yes alone.
    const int32_t progress = franchise::CurrentTaskObject().Progress();
    ui::RosterUnscoutResult(kYes);
    EXPECT_FALSE(franchise::FranScoutingListed(prospect));
    EXPECT_EQ(franchise::CurrentTaskObject().Progress(), progress) << "a prospect taken off is no step of a task";

    int32_t waived = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &waived, team_), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set TGID = ? where PGID = ?"_q, franchise::kWaiversTeam, waived),
              tdb::DbResult::Ok);
    ui::RosterSelectPlayer(waived);
    ui::RosterWatchResult(kNo);
    EXPECT_FALSE(franchise::FranWatchListed(waived));
    ui::RosterWatchResult(kYes);
    EXPECT_TRUE(franchise::FranWatchListed(waived));

    // No office task runs in this test, so a yes has no task to hand the player to. He must not
    // end up on the draft's scouting list instead.
    ui::RosterPickForTaskResult(kYes);
    EXPECT_EQ(ui::RosterOfficeTaskKind(), ui::RosterTaskKind::None);
    EXPECT_FALSE(franchise::FranScoutingListed(waived)) << "no scouting task runs to take him";
}

TEST_F(RosterScreen, TheDevelopmentOutlookFollowsThePointsGathered)
{
    ASSERT_EQ(franchise::CareerSpansLoad(), tdb::DbResult::Ok);  // an open franchise has them
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    const std::vector<ui::RosterListEntry> list = ui::RosterBuildList(team_);
    ASSERT_FALSE(list.empty());
    const auto awareness = static_cast<int32_t>(franchise::Attribute::Awareness);
    // Stores the points and then asks for the outlook. Each call overwrites the points of the one
    // before, so the three results for a player depend only on the points passed in.
    auto outlookWith = [awareness](int32_t player, int32_t points) {
        // Awareness gathers its points in PP06.
        EXPECT_EQ(tdb::DbExec("update PLAY set PP06 = ? where PGID = ?"_q, points, player), tdb::DbResult::Ok);
        return ui::PlayerAttributeOutlook(player, awareness);
    };
    // The comparisons in the loop allow equality and would all hold for an outlook that never
    // moves. This flag demands at least one player whose lowest and highest points give different
    // outlooks.
    bool anyApart = false;
    for (const ui::RosterListEntry& entry : list) {
        const int32_t low = outlookWith(entry.player, franchise::kDevPointsLowest);
        const int32_t neutral = outlookWith(entry.player, franchise::kDevPointsNeutral);
        const int32_t high = outlookWith(entry.player, franchise::kDevPointsHighest);
        EXPECT_LE(low, neutral) << entry.player;
        EXPECT_LE(neutral, high) << entry.player;
        anyApart |= low < high;
        EXPECT_EQ(ui::PlayerAttributeOutlook(entry.player, static_cast<int32_t>(franchise::Attribute::Importance)), 0)
            << "importance does not develop";
    }
    EXPECT_TRUE(anyApart) << "points gathered or missed move some player's outlook";
    EXPECT_EQ(ui::PlayerAttributeOutlook(franchise::kNoPlayer, awareness), 0);
    // The career spans are loaded by this test and not by SetUp, so they are freed here too, once
    // the screen that uses them has been left.
    ui::RosterLeave();
    franchise::CareerSpansFree();
}

}  // namespace

namespace {

TEST_F(RosterScreen, TheDraftBoardFiltersByWhetherAProspectIsTakenAndByWhom)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::DraftBoard)), Mode(RosterMode::DraftBoard));
    std::vector<int32_t> prospects;
    int32_t player = 0;
    {
        // The inner scope ends the scan before the statements below start writing to the database.
        tdb::DbScan pool("select PGID into ? from PLAY where TGID = ?"_q, &player, franchise::kDraftPoolTeam);
        while (pool.Next() && prospects.size() < 3)
            prospects.push_back(player);
        ASSERT_EQ(pool.Result(), tdb::DbResult::Ok);
    }
    ASSERT_EQ(prospects.size(), 3U);
    constexpr int32_t kAvailable = 15;
    constexpr int32_t kUserPick = 3;
    // The user runs a team: one of its skivors is his.
    const int32_t user = franchise::LeagueTeamIdAt(1);
    const int32_t other = franchise::LeagueTeamIdAt(2);
    int32_t skivor = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, user), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_EQ(franchise::FranUserTeamId(), user);
    // Empties the draft's records, so the three rows inserted below are the only ones the filter
    // can find.
    ASSERT_EQ(tdb::DbExec("delete from DRPL"_q), tdb::DbResult::Ok);
    // One prospect of each sort, in the order of prospects: still available, taken by the user's
    // team, taken by another. With these the four filters give four different sets, so no filter
    // can stand in for another.
    const std::array<std::pair<int32_t, int32_t>, 3> rows{{{kAvailable, 1023}, {kUserPick, user}, {kUserPick, other}}};
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(tdb::DbExec("insert into DRPL set PGID = ?, DRPN = ?, DRTM = ?, DPNM = ?"_q, prospects[i],
                              rows[i].first, rows[i].second, static_cast<int32_t>(i)),
                  tdb::DbResult::Ok);
    // Reduces the list to the three prospects under test. The rest of the pool has no row in DRPL,
    // and the test says nothing about where those players appear.
    auto listed = [&prospects] {
        std::set<int32_t> shown;
        for (const ui::RosterListEntry& entry : ui::RosterBuildList(franchise::kDraftPoolTeam))
            if (std::find(prospects.begin(), prospects.end(), entry.player) != prospects.end())
                shown.insert(entry.player);
        return shown;
    };
    struct Case {
        int32_t filter;
        std::set<int32_t> shown;
        const char* what;
    };
    const Case cases[] = {
        {0, {prospects[0], prospects[1], prospects[2]}, "all"},
        {1, {prospects[1], prospects[2]}, "drafted only"},
        {2, {prospects[0]}, "still available only"},
        {3, {prospects[1]}, "taken by the user's team only"},
    };
    for (const Case& c : cases) {
        // Written straight into the state without another mode switch, so ui::RosterBuildList has
        // to read the filter afresh on each call.
        ui::RosterState().draftStatusFilter = c.filter;
        EXPECT_EQ(listed(), c.shown) << c.what;
    }
    // The flag is cleared before the remembered user is forgotten. The other way round, a lookup
    // in between could find the old user again.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
}

// On draft day a prospect whom a team has taken stays in the draft pool, and an unsigned pick of an earlier draft
// stands among the free agents; in both the roster's pools he is another team's, not one to be had. The draft board
// still lists the whole class.
TEST_F(RosterScreen, ThePoolEntriesLeaveOutThePlayersThatALeagueTeamHasDrafted)
{
    // Returns a team's player after passing over skip others: 0 gives the first and 1 the second,
    // because the comparison happens before the decrement. With too few players it returns 0.
    auto firstOf = [](franchise::TeamId team, int32_t skip) {
        int32_t player = 0;
        tdb::DbScan players("select PGID into ? from PLAY where TGID = ?"_q, &player, team);
        while (players.Next())
            if (skip-- == 0)
                return player;
        return 0;
    };
    const int32_t available = firstOf(franchise::kDraftPoolTeam, 0);
    const int32_t taken = firstOf(franchise::kDraftPoolTeam, 1);
    const int32_t freeAgent = firstOf(franchise::kFreeAgentTeam, 0);
    const int32_t unsignedPick = firstOf(franchise::kFreeAgentTeam, 1);
    // An id of 0 means that a pool had too few players, and the test cannot go on without all
    // four.
    ASSERT_TRUE(available && taken && freeAgent && unsignedPick);
    constexpr int32_t kAvailable = static_cast<int32_t>(franchise::DraftPickKind::None);
    constexpr int32_t kBestAvailable = static_cast<int32_t>(franchise::DraftPickKind::BestAvailable);
    const franchise::TeamId drafter = franchise::LeagueTeamIdAt(2);
    ASSERT_EQ(tdb::DbExec("delete from DRPL"_q), tdb::DbResult::Ok);
    // The unsigned pick has a drafting team although he stands among the free agents. The plain
    // free agent gets no row at all, so a player without a draft record must stay in the pool too.
    const std::array<std::array<int32_t, 3>, 3> draftRows{
        {{available, kAvailable, franchise::kNoTeam}, {taken, kBestAvailable, drafter}, {unsignedPick, 0, drafter}}};
    for (size_t i = 0; i < draftRows.size(); ++i)
        ASSERT_EQ(tdb::DbExec("insert into DRPL set PGID = ?, DRPN = ?, DRTM = ?, DPNM = ?"_q, draftRows[i][0],
                              draftRows[i][1], draftRows[i][2], static_cast<int32_t>(i)),
                  tdb::DbResult::Ok);
    // Searches state.list and does not build a list, so the toggles and the switch must have
    // refreshed it themselves.
    auto holds = [](int32_t player) {
        const auto& list = ui::RosterState().list;
        return std::ranges::any_of(list, [player](const ui::RosterListEntry& entry) { return entry.player == player; });
    };

    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    constexpr int32_t kTeamSlot = 0;
    constexpr int32_t kFreeAgentsEntry = 32;
    constexpr int32_t kDraftProspectsEntry = 33;
    struct Case {
        int32_t entry;
        int32_t kept;
        int32_t leftOut;
    };
    // Each entry is checked with one player who stays and one who goes. The first guards against
    // an empty list, which would satisfy the second check by itself.
    for (const Case c :
         {Case{kDraftProspectsEntry, available, taken}, Case{kFreeAgentsEntry, freeAgent, unsignedPick}}) {
        ASSERT_EQ(ui::RosterToggleChange(kTeamSlot, c.entry), 1);
        EXPECT_TRUE(holds(c.kept)) << "entry " << c.entry;
        EXPECT_FALSE(holds(c.leftOut)) << "entry " << c.entry << ": a league team's pick";
    }
    const int32_t pool = tdb::DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, franchise::kDraftPoolTeam);
    // The loop ended on the free agents, so going back to the prospects is a real change and
    // rebuilds the list.
    ASSERT_EQ(ui::RosterToggleChange(kTeamSlot, kDraftProspectsEntry), 1);
    EXPECT_EQ(static_cast<int32_t>(ui::RosterState().list.size()), pool - 1) << "only the taken prospect is left out";

    // No entry is chosen after this switch: it must fill state.list with the prospects by itself,
    // and the taken one returns although his row in DRPL is unchanged.
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::DraftBoard)), Mode(RosterMode::DraftBoard));
    EXPECT_TRUE(holds(available));
    EXPECT_TRUE(holds(taken)) << "the draft board lists the whole class";
}

}  // namespace

namespace {

TEST_F(RosterScreen, TheBonusBandsSplitTheContractListWithoutOverlap)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    // Details 0 to 2 of this sort are bands of bonuses and 3 takes in everyone. The salary and age
    // sorts differ here: their detail 0 is the one without a limit.
    constexpr int32_t kBonusSort = 1;
    constexpr int32_t kAllBonuses = 3;
    ASSERT_TRUE(ui::RosterSelectSortKind(kBonusSort));
    ui::RosterScreenState& state = ui::RosterState();
    ASSERT_EQ(state.sortDetail, kAllBonuses);
    auto listed = [this] {
        std::set<int32_t> players;
        for (const ui::RosterListEntry& entry : ui::RosterBuildList(team_))
            players.insert(entry.player);
        return players;
    };
    const std::set<int32_t> everyone = listed();
    ASSERT_EQ(everyone.size(), TeamField("PAGE").size());
    // The set counts players and inBands counts listings. Bands of 10, 12 and 5 make 27 listings,
    // and a player in two of them would leave only 26 ids. A player may be in no band, so the
    // bands are not required to add up to the team.
    std::set<int32_t> banded;
    size_t inBands = 0;
    for (int32_t detail = 0; detail < kAllBonuses; ++detail) {
        ASSERT_TRUE(ui::RosterSelectSortDetail(detail));
        const std::set<int32_t> band = listed();
        inBands += band.size();
        banded.insert(band.begin(), band.end());
    }
    EXPECT_EQ(inBands, banded.size()) << "no player is in two bands";
    EXPECT_FALSE(banded.empty()) << "the starter team pays bonuses in the bands";
    for (const int32_t player : banded)
        EXPECT_TRUE(everyone.contains(player));
}

}  // namespace

namespace {

TEST(RosterFramePump, DrawsOnlyDuringADelayedRefreshAndAtMostOnceATick)
{
    ui::RosterStateReset();
    constexpr uint64_t kStart = 1'000'000'000;
    // A tick is a sixtieth of a second. The integer division gives 16666 microseconds, slightly
    // short of a true tick.
    constexpr uint64_t kMicrosecondsPerTick = 1'000'000 / 60;
    // The clock is fixed before the system starts, so a time taken during start-up is already
    // kStart.
    platform::FixMicroseconds(kStart);
    ASSERT_EQ(core::SysInit(), core::ErrorCode{});
    int32_t frames = 0;
    // The handler counts frames through a reference to a local variable, so the previous one is
    // kept and put back before the test ends.
    const franchise::ProgressHandler before = franchise::ProgressPumpSet([&frames] { ++frames; });
    // Halfway into each tick, so that the millisecond clock beneath the ticks reads that tick.
    auto at = [](uint64_t ticks) {
        // For tick 10 this is 166660 + 8333 = 174993 microseconds after the start, between the
        // true bounds of about 166667 and 183333. The half tick outweighs both the short division
        // and the rounding to milliseconds.
        platform::FixMicroseconds(kStart + ticks * kMicrosecondsPerTick + kMicrosecondsPerTick / 2);
    };

    at(10);
    ui::RosterFramePump();
    EXPECT_EQ(frames, 0) << "no delayed refresh";
    // The clock has not moved since the call that drew nothing, so the flag alone brings the first
    // frame.
    ui::RosterState().refreshDelayed = true;
    ui::RosterFramePump();
    EXPECT_EQ(frames, 1);
    // Tick 11 is one after the frame at 10 and draws nothing; tick 12 is two after it and draws.
    // The refused call must not count as a frame, or tick 12 would again be only one away.
    at(11);
    ui::RosterFramePump();
    EXPECT_EQ(frames, 1) << "one tick since the last frame is not enough";
    at(12);
    ui::RosterFramePump();
    EXPECT_EQ(frames, 2);

    (void)franchise::ProgressPumpSet(before);
    EXPECT_EQ(core::SysShutdown(), core::ErrorCode{});
    // Gives the real clock back to later tests, after the shutdown has run under the fixed one.
    platform::FixMicroseconds(std::nullopt);
    ui::RosterStateReset();
}

}  // namespace

namespace {

TEST_F(RosterScreen, OnTheScoutsDayThePlayerRosterOpensOnTheProspectsAndListsThem)
{
    constexpr int32_t kDraftProspectsEntry = 33;
    franchise::SeasonManager& season = franchise::Season();
    // The season has to be running and its calendar made before a task can be searched for in it.
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    // The search starts at the opening of the tenders because the kind of scouting day depends on
    // the date: outside that period the same task type makes ui::RosterTask9Running false.
    const std::optional<franchise::TaskRow> scouting = season.FindTaskAfter(
        franchise::TaskType::ScoutPlayers, franchise::CalEventSlot(franchise::Milestone::TendersStart));
    // The && keeps scouting->id from being read when no such task was found.
    ASSERT_TRUE(scouting && season.JumpToTask(scouting->id)) << "the calendar holds a scouting day";
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::ScoutPlayers), tdb::DbResult::Ok);
    ASSERT_TRUE(ui::RosterTask9Running()) << "the scouts take names in the tenders' weeks";
    // The switch comes after the task has started, since the mode settles its opening team entry
    // at that moment. The list must follow that entry without a toggle.
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Development)), Mode(RosterMode::Development));
    const ui::RosterScreenState& state = ui::RosterState();
    EXPECT_EQ(state.teamEntry, kDraftProspectsEntry) << "the team line names the draft prospects";
    ASSERT_FALSE(state.list.empty());
    for (const ui::RosterListEntry& listed : state.list)
        EXPECT_EQ(tdb::DbValueOr(-1, "select TGID from PLAY where PGID = ?"_q, listed.player),
                  franchise::kDraftPoolTeam)
            << "the list is the prospects the line names, not the user's team";
    // The task is cleared before the season it belongs to is shut down, and later tests then find
    // neither of them running.
    franchise::CurrentTaskObject().Reset();
    EXPECT_EQ(season.Shutdown(), tdb::DbResult::Ok);
    season.Reset();
}

TEST_F(RosterScreen, TheScoutingTaskTakesAPlayerTheUserPicksOnceAndOnlyOnYes)
{
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(franchise::TaskType::ScoutPlayers), tdb::DbResult::Ok);
    // The date decides where a pick goes. Outside the tenders the scouting task collects the
    // players itself, so the office task's kind is ScoutPick.
    ASSERT_FALSE(franchise::CalNowInPeriod(franchise::Period::Tenders)) << "the task keeps its own list now";
    EXPECT_EQ(ui::RosterOfficeTaskKind(), ui::RosterTaskKind::ScoutPick);
    EXPECT_FALSE(ui::RosterTask9Running());
    int32_t player = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, franchise::LeagueTeamIdAt(3)),
              tdb::DbResult::Ok);
    ui::RosterSelectPlayer(player);
    franchise::OfficeTask& task = franchise::CurrentTaskObject();
    // PickPlayer reports here whether it has just added the player. The test uses it as a probe:
    // true means that he was not on the task's list before, false that he was.
    bool taken = false;
    // 1 is the answer no, so the probe that follows must still be able to add him.
    ui::RosterPickForTaskResult(1);
    ASSERT_EQ(task.PickPlayer(player, taken), tdb::DbResult::Ok);
    EXPECT_TRUE(taken) << "a no leaves him to be picked";
    // The probe has itself put the player on the list, so the task is replaced and begun again.
    // Without that the second probe would give false whatever the yes had done.
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(franchise::TaskType::ScoutPlayers), tdb::DbResult::Ok);
    ASSERT_EQ(task.Begin(franchise::Season().GetCurrentTaskRow()), tdb::DbResult::Ok);
    // 0 is the answer yes. It acts on the player selected earlier, as starting the task again does
    // not call for a new selection.
    ui::RosterPickForTaskResult(0);
    ASSERT_EQ(task.PickPlayer(player, taken), tdb::DbResult::Ok);
    EXPECT_FALSE(taken) << "the yes gave him to the scout already";
    EXPECT_FALSE(franchise::FranScoutingListed(player)) << "not the draft's list";
    task.Reset();
    EXPECT_EQ(franchise::Season().Shutdown(), tdb::DbResult::Ok);
    franchise::Season().Reset();  // later tests find no office task running
}

}  // namespace

namespace {

// Sorted by overall the contract screen still orders by the rating and keeps the rating band of its sort detail,
// although its other sorts order by the contracts alone and rate nobody.
TEST_F(RosterScreen, TheContractOverallSortRatesAndBandsThePlayers)
{
    ASSERT_EQ(ui::RosterSwitchMode(Mode(RosterMode::Contracts)), Mode(RosterMode::Contracts));
    constexpr int32_t kOverallSort = 3;
    // Despite its name the value itself is outside the top band, which begins above it, while the
    // middle band includes its own floor: 86 is in band 0, 85 and 71 are in band 1, and 70 is in
    // band 2.
    constexpr int32_t kTopBandFloor = 85;
    constexpr int32_t kMiddleBandFloor = 71;
    ASSERT_TRUE(ui::RosterSelectSortKind(kOverallSort));
    ui::RosterScreenState& state = ui::RosterState();
    ASSERT_GE(state.sortDetailCount, 3);
    size_t inBands = 0;
    for (int32_t detail = 0; detail < 3; ++detail) {
        // One of the three bands may already be current after the choice of the sort, and
        // selecting it again returns false, so the second half accepts that.
        ASSERT_TRUE(ui::RosterSelectSortDetail(detail) || state.sortDetail == detail);
        for (const ui::RosterListEntry& entry : ui::RosterBuildList(team_)) {
            // The team's own players are rated exactly: the first key is the overall, the second no more than it.
            const int32_t overall = entry.firstKey;
            EXPECT_GT(overall, 0) << "player " << entry.player << " is rated";
            EXPECT_LE(entry.secondKey, overall) << "player " << entry.player;
            // Works out the band from the rating alone and compares it with the detail that was
            // asked for. An overall of 0 would fall into band 0, but the check above has already
            // reported it.
            const int32_t band = (overall == 0 || overall > kTopBandFloor) ? 0 : overall >= kMiddleBandFloor ? 1 : 2;
            EXPECT_EQ(band, detail) << "player " << entry.player << " overall " << overall;
            ++inBands;
        }
    }
    // A rating belongs to exactly one band, so a player cannot be counted under two details.
    // Reaching the size of the team means that none has slipped between the limits.
    EXPECT_EQ(inBands, TeamField("PAGE").size()) << "the three bands hold the whole team";
}

}  // namespace
