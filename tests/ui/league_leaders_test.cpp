// The league leaders' page on the real runtime and the starter franchise, with a season of figures written here: the
// order of the leaders against a ranking made by the test, the worked-out figures against worked examples, the last
// season shown while this one has none, and the filters, sorting and turning round that the toggles and headings do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/calendar.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "ui/league/stat_leaders.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/sheets/league_leaders_page.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

// Ten more than the fifty leaders the page keeps, so the list has to be cut and the cut can be
// checked.
constexpr int32_t kPassers = 60;
// These three figures are the same for all sixty passers, which leaves the yards and interceptions
// alone to separate their ratings.
constexpr int32_t kAttempts = 400;
constexpr int32_t kCompletions = 260;
constexpr int32_t kTouchdowns = 20;
// The four parts of the rating are 1.75 for 65% completed, 1.125 for 7.5 yards a throw, 1.0 for 5%
// touchdowns and 1.75 for 2.5% intercepted. Their sum 5.625, over 6 and times 100, is 93.75, which
// the page cuts to 93.7 instead of rounding it up.
constexpr int32_t kWorkedYards = 3000;  ///< with the figures above, a rating of 93.7
constexpr int32_t kWorkedInterceptions = 10;

// What was written for one passer, kept beside the database so that the tests can build the
// expected ranking without asking the page.
struct Passer {
    int32_t player = 0;
    int32_t team = 0;
    int32_t yards = 0;
    int32_t interceptions = 0;
    std::string shown;  ///< "J. SMITH"
};

// Runs the page without its movie: the tests call the page's script functions by name and read the
// answers as text, just as a script would receive them.
class LeagueLeadersTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below read and change its database.
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        // The starter franchise's own season rows go, so that the lists hold only the players a
        // test writes and their counts can be exact.
        for (const auto table : {"PSOF"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc})
            ASSERT_EQ(tdb::DbDelete(tdb::DbTableList(table), {}), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        // The interface stops before the text table and league structure it draws on are released,
        // and the base fixture goes last.
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    static std::string Upper(std::string text)
    {
        // The cast to unsigned char matters for accented letters: toupper is undefined for a
        // negative char value.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    /// Sixty passers of the league's teams in the season of that index: the same attempts, completions and
    /// touchdowns, so that the rating ranks them by their yards; one has the worked example's 3000 and 10.
    static std::vector<Passer> WritePassers(int32_t season)
    {
        std::vector<Passer> passers;
        Passer p;
        std::string first;
        std::string last;
        // The scan is bound to these variables, and each Next overwrites them. Ordering by PGID
        // makes the same sixty players come up in every run.
        tdb::DbScan players("select PGID into ?, TGID into ?, PFNA into ?, PLNA into ? from PLAY where TGID <= 1008 "
                            "order by PGID"_q,
                            &p.player, &p.team, &first, &last);
        // The size is tested first, so no further row is fetched once sixty passers are written.
        while (static_cast<int32_t>(passers.size()) < kPassers && players.Next()) {
            const auto n = static_cast<int32_t>(passers.size());
            // The yards run from 1553 for n = 1 to 4627 for n = 59, all different. The worked 3000
            // falls between n = 28 with 2984 and n = 29 with 3037, and both of those have 10
            // interceptions as the worked example has, so its place by rating is its place by
            // yards. A step of 53 yards is worth over half a point of rating, enough that cutting
            // to tenths makes no ties.
            p.yards = n == 0 ? kWorkedYards : 1500 + 53 * n;
            // Fewer interceptions as the yards grow, so that both make the rating rank by the yards.
            p.interceptions = n == 0 ? kWorkedInterceptions : 3 + (kPassers - 1 - n) / 4;
            // Builds the page's short form of the name; front() needs a first name that is not
            // empty.
            p.shown = Upper(std::string(1, first.front()) + ". " + last);
            passers.push_back(p);
            // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and
            // cannot stand in a function that returns one.
            EXPECT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = ?, sacm = ?, saya = ?, satd = ?, "
                                  "sain = ?"_q,
                                  p.player, season, kAttempts, kCompletions, p.yards, kTouchdowns, p.interceptions),
                      tdb::DbResult::Ok);
            EXPECT_EQ(tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 16"_q, p.player, season),
                      tdb::DbResult::Ok);
        }
        // A league with too few players would otherwise shorten the list and make the row counts
        // fail for a reason hard to see.
        EXPECT_EQ(static_cast<int32_t>(passers.size()), kPassers);
        return passers;
    }
    // Calls one function of the page's controller. The first argument is the component's name, the
    // same "leaders" that Open spawns it under, and the numbers follow in order. A failed call is
    // reported but does not stop the test; the text returned is then whatever the buffer holds.
    static std::string Call(const char* native, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString("leaders")};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        std::array<char, 2048> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments));
        return answer.data();
    }
    // Spawns the component and then initializes it; the other calls need both. The tests write
    // their figures before this. A failed ASSERT here leaves only this helper, and the test itself
    // goes on.
    static void Open()
    {
        std::array<char, 256> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString("leaders"), kiv::KivNewString("SkvUI"),
                                                    kiv::KivNewString("SkivorSpreadsheetController"),
                                                    kiv::KivNewString("leagueleaders")};
        ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", arguments));
        (void)Call("Initialize");
    }
    // Row 0 holds the headings, so the leader of rank n stands in row n while the list is in its
    // first order.
    static std::string Cell(int32_t row, int32_t column) { return Call("RetrieveCellData", {row, column}); }
    // The count includes the heading row: a list of fifty gives 51.
    static int32_t Rows() { return std::stoi(Call("RetrieveNumRows")); }
};

TEST_F(LeagueLeadersTest, PassersRankByRatingFromLastSeasonWhileThisOneHasNoFigures)
{
    // Only the season before the current one gets figures, which the page must fall back to.
    std::vector<Passer> passers = WritePassers(franchise::CalSeasonIndex() - 1);
    // With the other figures equal or moving the same way, falling yards are falling rating.
    std::ranges::stable_sort(passers, [](const Passer& a, const Passer& b) { return a.yards > b.yards; });
    Open();
    // Toggle 0 chooses whose players are listed and toggle 1 the kind of statistic.
    EXPECT_EQ(Call("RetrieveToggleValue", {0}), franchise::LookupUiText("TR10"));
    EXPECT_EQ(Call("RetrieveToggleValue", {1}), Upper(franchise::LookupUiText("BS19")));
    ASSERT_EQ(Call("RetrieveNumColumns"), "10") << "rank, name, team and the seven passing figures";
    EXPECT_EQ(Cell(0, 0), "RANK");
    EXPECT_EQ(Cell(0, 9), "RATING");
    // The answer's parts are whether the list is sorted, the column, and 1 for highest first or 0
    // for lowest first.
    EXPECT_EQ(Call("GetSortInfo"), "true,9,1") << "the rating, best first";
    ASSERT_EQ(Rows(), ui::LeagueLeadersPage::kMostLeaders + 1) << "fifty of the sixty";
    // Row 1 is compared with index 0 of the test's own ranking; the ten lowest passers are never
    // reached.
    for (int32_t row = 1; row < Rows(); ++row) {
        const Passer& expected = passers[static_cast<size_t>(row - 1)];
        ASSERT_EQ(Cell(row, 0), std::to_string(row));
        ASSERT_EQ(Cell(row, 1), expected.shown) << "row " << row;
        ASSERT_EQ(Cell(row, 3), std::to_string(expected.yards));
    }
    // No other passer has 3000 yards, so the search finds the worked example. The 31 passers from
    // n = 29 to 59 are ahead of him, which puts him at index 31 and in row 32.
    const auto worked = std::ranges::find(passers, kWorkedYards, &Passer::yards) - passers.begin();
    ASSERT_LT(worked, ui::LeagueLeadersPage::kMostLeaders);
    EXPECT_EQ(Cell(static_cast<int32_t>(worked) + 1, 9), "93.7");

    // The rating's column again turns the list round: the fiftieth comes first, his rank with him.
    EXPECT_EQ(Call("SortByColumn", {9, 0}), "true");
    EXPECT_EQ(Call("GetSortInfo"), "true,9,0");
    // The rank belongs to the passer and not to the row: turning the list keeps the same fifty and
    // brings number 50 to the top, not number 60.
    EXPECT_EQ(Cell(1, 0), "50");
    EXPECT_EQ(Cell(1, 1), passers[49].shown);
    EXPECT_EQ(Call("SortByColumn", {1, 0}), "false") << "names do not rank";
    // The columns are numbered 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(Call("SortByColumn", {10, 0}), "false");

    // Interceptions thrown rank the fewest first.
    EXPECT_EQ(Call("SortByColumn", {7, 0}), "true");
    EXPECT_EQ(Call("GetSortInfo"), "true,7,0");
    // Starts above any figure written, the highest being 17. The search ends at 3, the count of
    // the four passers with the most yards.
    int32_t fewest = 1000;
    for (const Passer& p : passers)
        fewest = std::min(fewest, p.interceptions);
    EXPECT_EQ(Cell(1, 7), std::to_string(fewest));
    // Up to four passers share each interception count, so neighbours may be equal and only a fall
    // is wrong.
    for (int32_t row = 2; row < Rows(); ++row)
        ASSERT_LE(std::stoi(Cell(row - 1, 7)), std::stoi(Cell(row, 7)));
}

// A team that has moved to another city plays on in the league: its passer leads the league as any other would.
TEST_F(LeagueLeadersTest, APasserOfATeamThatHasMovedCityRanksWithTheRest)
{
    // The figures go into the current season this time, so no fallback to an earlier one is
    // involved.
    const std::vector<Passer> passers = WritePassers(franchise::CalSeasonIndex());
    const auto best = std::ranges::max_element(passers, {}, &Passer::yards);
    // The type changes before the page opens, but after SetUp has loaded the league structure.
    ASSERT_EQ(tdb::DbExec("update TEAM set TTYP = ? where TGID = ?"_q, franchise::kRelocatedTeamType, best->team),
              tdb::DbResult::Ok);
    Open();
    ASSERT_GT(Rows(), 1);
    EXPECT_EQ(Cell(1, 1), best->shown);
}

// Walks the first toggle in both directions. Its choices form a ring: the whole league, then the
// conferences, then the teams.
TEST_F(LeagueLeadersTest, ATeamFilterKeepsItsPlayersAndDropsTheTeamColumn)
{
    const std::vector<Passer> passers = WritePassers(franchise::CalSeasonIndex());
    Open();
    // One step right for each conference and one more reach the first team; with two conferences
    // that is three steps.
    const int32_t conferences = franchise::LeagueConfCount();
    for (int32_t step = 0; step <= conferences; ++step)
        (void)Call("ToggleChangedRight", {0});
    const int32_t team = franchise::LeagueTeamIdAt(0);
    std::string name;
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), tdb::DbResult::Ok);
    ASSERT_EQ(Call("RetrieveToggleValue", {0}), name);
    EXPECT_EQ(Call("RetrieveNumColumns"), "9");
    // The rating was column 9; with the team column gone it is column 8, and the sort has to
    // follow it there.
    EXPECT_EQ(Call("GetSortInfo"), "true,8,1") << "the rating keeps its place after the team column goes";
    // The expected count comes from the rows written, and the added 1 is the heading.
    const auto own = std::ranges::count(passers, team, &Passer::team);
    ASSERT_EQ(Rows(), own + 1);
    std::vector<std::string> shown;
    for (int32_t row = 1; row < Rows(); ++row)
        shown.push_back(Cell(row, 1));
    // The order was checked elsewhere; here it is enough that none of the team's passers is
    // missing, since the row count already rules out extra ones.
    for (const Passer& p : passers) {
        if (p.team == team) {
            EXPECT_NE(std::ranges::find(shown, p.shown), shown.end()) << p.shown;
        }
    }

    // Back to the league; left of it is the last team, right of it the first conference, which holds only its own
    // teams' players.
    for (int32_t step = 0; step <= conferences; ++step)
        (void)Call("ToggleChangedLeft", {0});
    EXPECT_EQ(Call("RetrieveToggleValue", {0}), franchise::LookupUiText("TR10"));
    EXPECT_EQ(Call("RetrieveNumColumns"), "10");
    (void)Call("ToggleChangedLeft", {0});
    // One step left of the league wraps round the ring to the last team.
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name,
                          franchise::LeagueTeamIdAt(franchise::LeagueTeamCount() - 1)),
              tdb::DbResult::Ok);
    EXPECT_EQ(Call("RetrieveToggleValue", {0}), name);
    (void)Call("ToggleChangedRight", {0});
    (void)Call("ToggleChangedRight", {0});
    // The first conference, by the name that the other league pages give it.
    EXPECT_EQ(Call("RetrieveToggleValue", {0}), franchise::LookupUiText("WN08"));
    const int32_t conference = 0;
    // The membership is worked out from each passer's team, independently of the page's own
    // filter.
    const auto inConference = std::ranges::count_if(
        passers, [&](const Passer& p) { return franchise::LeagueTeamConf(p.team) == conference; });
    // The type is spelled out because the count and the page's limit have different integer types,
    // which std::min would not accept by itself.
    ASSERT_EQ(Rows(), std::min<int64_t>(inConference, ui::LeagueLeadersPage::kMostLeaders) + 1);
}

TEST_F(LeagueLeadersTest, ARatingRanksOnlyThePassersWithEnoughAttemptsForTheWeek)
{
    const int32_t season = franchise::CalSeasonIndex();
    // The tables store the season as an index, while the statistics functions take a calendar
    // year; this is the conversion between them.
    const int32_t year = season + ui::kFirstStatYear;
    const std::vector<Passer> passers = WritePassers(season);
    // A backup's perfect afternoon: far the best rating, on five throws.
    int32_t backup = 0;
    // Taken from the high end of the ids, as WritePassers takes its sixty from the low end.
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID <= 1008 order by PGID desc"_q, &backup),
              tdb::DbResult::Ok);
    // All four parts of this rating reach their ceiling of 2.375, which gives the formula's
    // maximum of 158.3. The best starter, with 4627 yards and 3 interceptions, comes to about 118.
    ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 5, sacm = 5, saya = 120, satd = 2, "
                          "sain = 0"_q,
                          backup, season),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 1"_q, backup, season), tdb::DbResult::Ok);
    // Proves first that he would lead on rating alone, so that his absence below can only come
    // from the attempts.
    for (const Passer& p : passers)
        ASSERT_GT(ui::StatSeasonPasserRating10(backup, year), ui::StatSeasonPasserRating10(p.player, year));
    constexpr int32_t kPasserRating = 7;
    // Asks for the list afresh at each call and cuts the fixed array to the count returned, since
    // the places after it hold no leaders.
    const auto leaders = [&] {
        std::array<franchise::PlayerId, ui::LeagueLeadersPage::kMostLeaders> out{};
        const int32_t count = ui::StatLeaderList(out, kPasserRating, ui::LeaderScope::Everyone, 0, year,
                                                 franchise::StatCategory::Passing);
        return std::vector<franchise::PlayerId>(out.begin(), out.begin() + count);
    };

    // In week 8 a passer needs (8 + 1) x 12.5, 112 attempts: the starters' 400 rank, the backup's 5 do not.
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWN = 8"_q), tdb::DbResult::Ok);
    std::vector<franchise::PlayerId> listed = leaders();
    // All sixty starters pass the bound, so the list is full without him.
    EXPECT_EQ(listed.size(), static_cast<size_t>(ui::LeagueLeadersPage::kMostLeaders));
    EXPECT_EQ(std::ranges::count(listed, backup), 0) << "five attempts rank above four hundred";
    EXPECT_EQ(ui::PlayerStatValue(backup, kPasserRating, year), ui::StatSeasonPasserRating10(backup, year))
        << "his rating is still his";

    // With nobody at the bound, everybody who threw ranks.
    for (const Passer& p : passers)
        ASSERT_EQ(tdb::DbExec("delete from PSOF where PGID = ?"_q, p.player), tdb::DbResult::Ok);
    // The week is still 8 and his five attempts still miss the bound; only the absence of anyone
    // who reaches it has changed.
    listed = leaders();
    EXPECT_EQ(listed, std::vector<franchise::PlayerId>{backup});
}

TEST_F(LeagueLeadersTest, EveryRateLeavesOutAFlukeThatMissesItsWeeksBound)
{
    const int32_t season = franchise::CalSeasonIndex();
    const int32_t year = season + ui::kFirstStatYear;
    std::vector<int32_t> players;
    int32_t player = 0;
    tdb::DbScan rows("select PGID into ? from PLAY where TGID <= 1008 order by PGID"_q, &player);
    // Two players are enough, so the size test ends the loop before the rows run out.
    while (players.size() < 2 && rows.Next())
        players.push_back(player);
    // The scan was left before its end, so it is closed by hand before the writes below.
    rows.Close();
    ASSERT_EQ(players.size(), 2u);
    const int32_t regular = players[0];
    const int32_t fluke = players[1];
    // In week 8 every regular's count reaches its bound, and the fluke's one event, with the better rate, does not.
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWN = 8"_q), tdb::DbResult::Ok);
    // One rate to test: its category number, the list it is ranked in, and the table with the two
    // columns whose quotient it is. The fluke's count has no field because it is 1 in each case.
    struct Case {
        int32_t category;
        franchise::StatCategory list;
        core::FourCc table;
        core::FourCc count;
        core::FourCc total;
        int32_t regularCount;
        int32_t regularTotal;
        int32_t flukeTotal;
    };
    using franchise::StatCategory;
    // The regular's rates are 4, 12, 25, 10, 42.5 and 0.75; the fluke's single event gives 60, 70,
    // 90, 60, 70 and 1. Without a bound the fluke would come first in each row.
    const Case kCases[] = {
        {10, StatCategory::Rushing, "PSOF"_cc, "suat"_cc, "suya"_cc, 150, 600, 60},
        {15, StatCategory::Receiving, "PSOF"_cc, "scca"_cc, "scya"_cc, 40, 480, 70},
        {30, StatCategory::Returns, "PSKP"_cc, "srka"_cc, "srky"_cc, 20, 500, 90},
        {35, StatCategory::Returns, "PSKP"_cc, "srpa"_cc, "srpy"_cc, 20, 200, 60},
        {41, StatCategory::Punting, "PSKI"_cc, "spat"_cc, "spya"_cc, 40, 1700, 70},
        {55, StatCategory::Kicking, "PSKI"_cc, "skfa"_cc, "skfm"_cc, 20, 15, 1},
    };
    for (const Case& c : kCases) {
        // Several cases share a table, so the rows of the case before must go or the two players
        // would have two rows for one season.
        for (const auto table : {"PSOF"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc})
            ASSERT_EQ(tdb::DbDelete(tdb::DbTableList(table), {}), tdb::DbResult::Ok);
        for (const int32_t p : players) {
            const bool regularOne = p == regular;
            // The table and columns differ from case to case, so the row is built from codes and
            // not from a fixed query.
            ASSERT_EQ(tdb::DbInsertRow(c.table, {{"PGID"_cc, p},
                                                 {"SEYR"_cc, season},
                                                 {c.count, regularOne ? c.regularCount : 1},
                                                 {c.total, regularOne ? c.regularTotal : c.flukeTotal}}),
                      tdb::DbResult::Ok)
                << c.category;
            ASSERT_EQ(tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 8"_q, p, season), tdb::DbResult::Ok);
        }
        // Guards the case itself: if the regular had the better rate, the fluke's place would
        // prove nothing about the bound.
        ASSERT_GT(ui::PlayerStatValue(fluke, c.category, year), ui::PlayerStatValue(regular, c.category, year))
            << "category " << c.category << ": the fluke's rate is the better one";
        std::array<franchise::PlayerId, ui::LeagueLeadersPage::kMostLeaders> out{};
        const int32_t count = ui::StatLeaderList(out, c.category, ui::LeaderScope::Everyone, 0, year, c.list);
        EXPECT_EQ(std::vector<franchise::PlayerId>(out.begin(), out.begin() + count),
                  std::vector<franchise::PlayerId>{regular})
            << "category " << c.category;
    }
}

TEST_F(LeagueLeadersTest, WorkedOutFiguresFollowTheirExamples)
{
    int32_t kicker = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID <= 1008"_q, &kicker), tdb::DbResult::Ok);
    const int32_t season = franchise::CalSeasonIndex();
    const int32_t year = season + ui::kFirstStatYear;
    // These give both kicking examples: 25 of 30 is 0.833, kept as 8 tenths, and 4 + 3 x 25 makes
    // 79 points.
    ASSERT_EQ(tdb::DbExec("insert into PSKI set PGID = ?, SEYR = ?, skfm = 25, skfa = 30, skem = 4, skea = 5"_q, kicker,
                          season),
              tdb::DbResult::Ok);
    // Yards without a carry, so that the average per carry meets a divisor of zero.
    ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, suya = 250, suat = 0"_q, kicker, season),
              tdb::DbResult::Ok);
    EXPECT_EQ(ui::PlayerStatValue(kicker, 55, year), 8) << "25 of 30 is kept in tenths of the ratio";
    EXPECT_EQ(ui::PlayerStatValue(kicker, 54, year), 79) << "4 extra points and 25 field goals";
    EXPECT_EQ(ui::PlayerStatValue(kicker, 10, year), 0) << "no carries divides by nothing";
    EXPECT_EQ(ui::PlayerStatValue(kicker, 46, year), 0) << "a row that names no statistic";
    // Category 0 answers with the player's own id.
    EXPECT_EQ(ui::PlayerStatValue(kicker, 0, year), kicker);
    EXPECT_EQ(ui::PlayerStatValue(kicker, 49, year - 1), 0) << "no row that season";
    // The count is one past the last category, so this checks the upper end of the range.
    EXPECT_EQ(ui::PlayerStatValue(kicker, ui::kStatCategoryCount, year), 0);

    Open();
    // Ten steps right from the passing list, where the page opens, lead to the kicking list.
    for (int32_t step = 0; step < 10; ++step)
        (void)Call("ToggleChangedRight", {1});
    ASSERT_EQ(Call("RetrieveToggleValue", {1}), Upper(franchise::LookupUiText("TE01")));
    // The heading and the one kicker who has a row.
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(1, 3), "25");
    EXPECT_EQ(Cell(0, 8), "PCT");
    // The stored 8 tenths become 80, not the 83 that 25 of 30 would give, because the finer digits
    // are gone before the page sees the figure.
    EXPECT_EQ(Cell(1, 8), "80") << "shown as a whole percentage";
    for (int32_t column = 0; column < std::stoi(Call("RetrieveNumColumns")); ++column)
        EXPECT_FALSE(Cell(0, column).empty()) << "heading " << column;
}

}  // namespace
