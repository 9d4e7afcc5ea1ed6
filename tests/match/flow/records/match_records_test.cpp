// What the franchise keeps of a match at its end: one quarter row a quarter, whether the match stored it as the
// quarter ended or the end of the match completed it, and a game log whose box score tells the same quarters.
#include "match/flow/records/match_records.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/standalone/headless_match.h"

#include "core/state/state_blocks.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/records/reports/game_log.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/hooks.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using franchise::DbResult;

// These are team keys in the TEAM table, not sides of the match. Where a side is asked for, home
// is 0 and away is 1.
constexpr int32_t kHome = 1;
constexpr int32_t kAway = 2;
// Written into the TEAM table by SetUp, so that a team's line in the log can be found by a name
// the test knows. Neither name begins with the other.
constexpr std::string_view kHomeName = "Harbor Owls";
constexpr std::string_view kAwayName = "Ridge Foxes";
// Four quarters and one row for overtime, which is there even when none was played.
constexpr int32_t kQuarterRows = 5;
constexpr int32_t kGameOver = 6;

/// Keeps each report that the game writes, in memory.
struct KeptReports final : franchise::ShellHooks {
    int32_t SaveReportFile(uint32_t, std::string_view, std::string_view, std::span<const char> bytes) override
    {
        // The span only views the game's buffer, so the text is copied to outlast the call.
        texts.emplace_back(bytes.begin(), bytes.end());
        return 0;
    }
    std::vector<std::string> texts;
};

/// A row of points by quarter, 1 to 4 and overtime.
using QuarterPoints = std::array<int32_t, kQuarterRows>;

/// The numbers on the box-score line of a team: its quarters, overtime and final score.
std::vector<int32_t> BoxScoreLine(const std::string& log, std::string_view team)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Only a line that begins with the team's name counts, and the first such line is taken. A
        // mention of the name further along a line is passed over.
        if (line.rfind(team, 0) != 0)
            continue;
        std::istringstream rest(line.substr(team.size()));
        std::vector<int32_t> numbers;
        // Reading stops at the first thing that is not a number or at the end of the line, so
        // "Harbor Owls 7 3 0 7 0 17" gives six numbers.
        for (int32_t n = 0; rest >> n;)
            numbers.push_back(n);
        return numbers;
    }
    // A missing line gives an empty list, which fails the caller's comparison rather than passing
    // unseen.
    return {};
}

// Binds a franchise database to the match's record keeping: reports go to memory in place of the
// shell, and the quarter table starts empty. The tests compare that table and the written log with
// the points they expect.
class MatchRecordsTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        // The bound shell is remembered before it is replaced, so TearDown can put it back.
        previous_ = franchise::BoundHooks().shell;
        franchise::BoundHooks().shell = &reports_;
        franchise::ReportSinksInit(4);
        ASSERT_EQ(franchise::SettingsWriteInt(franchise::kGameOptions, "OGLG"_cc, 1), DbResult::Ok);
        ASSERT_EQ(franchise::SettingsWriteInt(franchise::kGameOptions, "OFRG"_cc, 0), DbResult::Ok);
        ASSERT_EQ(franchise::SettingsWriteInt(franchise::kGameOptions, "OGLF"_cc, 1), DbResult::Ok);
        for (const auto& [team, name] : {std::pair{kHome, kHomeName}, {kAway, kAwayName}})
            ASSERT_EQ(tdb::DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string(name), team), DbResult::Ok);
        // The number of the current game, by which GameRows picks out its own quarter rows.
        ASSERT_EQ(tdb::DbExec("select SGNM into ? from GINF"_q, &game_), DbResult::Ok);
        // Deleting from a table that is already empty reports no row, which AllowNoRow accepts as
        // success. Other failures still stop the set-up.
        ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), DbResult::Ok);
    }
    void TearDown() override
    {
        // The readings and the shell hook are bound outside the fixture and would outlive it. The
        // readings are emptied, and the hook is put back before reports_ is destroyed, or it would
        // point at a dead object.
        franchise::SetFieldMatchReadings({});
        franchise::ReportSinksShutdown();
        franchise::BoundHooks().shell = previous_;
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }

    /// The game's quarter rows by quarter, home and away; a quarter with two rows counts twice in `rows`.
    struct Rows {
        int32_t rows = 0;
        QuarterPoints home{};
        QuarterPoints away{};
    };
    [[nodiscard]] Rows GameRows() const
    {
        Rows found;
        int32_t quarter = 0;
        int32_t home = 0;
        int32_t away = 0;
        // The scan writes each row into these locals, so they are declared before it and read only
        // after Next has returned true.
        tdb::DbScan scan("select GQTR into ?, GHSC into ?, GASC into ? from TWQS where SGNM = ?"_q, &quarter, &home,
                         &away, game_);
        while (scan.Next()) {
            ++found.rows;
            EXPECT_GE(quarter, 1);
            EXPECT_LE(quarter, kQuarterRows);
            // The expectations above record a failure but do not stop the function, so this check
            // keeps a bad quarter from indexing outside the arrays.
            if (quarter < 1 || quarter > kQuarterRows)
                continue;
            // Added and not assigned, so a quarter stored twice shows in its points as well as in
            // the row count.
            found.home[static_cast<size_t>(quarter - 1)] += home;
            found.away[static_cast<size_t>(quarter - 1)] += away;
        }
        // The loop ends the same way at the last row and on a failed query. Only the result tells
        // them apart.
        EXPECT_EQ(tdb::AllowNoRow(scan.Result()), DbResult::Ok);
        return found;
    }

    KeptReports reports_;
    franchise::ShellHooks* previous_ = nullptr;
    int32_t game_ = 0;
};

/// A match at its end, as the franchise reads it: over, with these scores at the ends of quarters 1 to 4 and no
/// overtime.
struct EndedMatch {
    // Running totals, not points of a quarter. The fifth value repeats the fourth, so overtime
    // comes out as 17 - 17 = 0.
    static constexpr std::array<int32_t, kQuarterRows> kHomeAfter{7, 10, 10, 17, 17};
    static constexpr std::array<int32_t, kQuarterRows> kAwayAfter{3, 3, 13, 13, 13};
    static int32_t Quarter() { return kGameOver; }
    static int32_t ScoreAfter(int32_t side, int32_t quarter)
    {
        // Quarter 0 reads as 0, so the first quarter's points are its whole score, 7 - 0.
        if (quarter < 1 || quarter > kQuarterRows)
            return 0;
        return (side == 0 ? kHomeAfter : kAwayAfter)[static_cast<size_t>(quarter - 1)];
    }
};

// Runs the end of the match twice on the same scores, once with four quarters already stored and
// once with none. Both must give the same five rows and the same box score, so the end must
// neither repeat a stored quarter nor leave one out.
TEST_F(MatchRecordsTest, AGameEndsWithOneRowAQuarterWhoeverStoredItAndItsLogShowsThePointsOfEachQuarter)
{
    // The worked example: 7, 10, 10, 17 at the ends of quarters 1 to 4 give 7, 3, 0, 7 and 0 in overtime.
    struct Case {
        const char* what;
        bool storedAtQuarterEnds;
    };
    constexpr Case kCases[] = {
        {"the match stored each quarter as it ended", true},
        {"no quarter was stored during the match", false},
    };
    franchise::SetFieldMatchReadings(
        {.clockQuarter = EndedMatch::Quarter, .scoreAfterQuarter = EndedMatch::ScoreAfter});
    ASSERT_EQ(franchise::GameInfoSetField("GHTG"_cc, kHome), DbResult::Ok);
    ASSERT_EQ(franchise::GameInfoSetField("GATG"_cc, kAway), DbResult::Ok);
    ASSERT_EQ(franchise::GameInfoSetField("GQTR"_cc, kGameOver), DbResult::Ok);
    ASSERT_EQ(franchise::GameInfoSetField("GFOT"_cc, 0), DbResult::Ok);
    // Index 3 is the score after the fourth quarter, which is the final score because there was no
    // overtime.
    ASSERT_EQ(franchise::GameInfoSetField("GHSC"_cc, EndedMatch::kHomeAfter[3]), DbResult::Ok);
    ASSERT_EQ(franchise::GameInfoSetField("GASC"_cc, EndedMatch::kAwayAfter[3]), DbResult::Ok);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same game, so rows left by the first would be counted in the second.
        ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), DbResult::Ok);
        if (c.storedAtQuarterEnds)
            for (int32_t quarter = 1; quarter <= 4; ++quarter)
                QuarterScoresStore(EndedMatch::ScoreAfter(1, quarter), quarter, EndedMatch::ScoreAfter(0, quarter));
        ASSERT_EQ(QuarterScoresFailure(), DbResult::Ok);
        // Armed just before the end is run, and the end must leave it disarmed.
        franchise::MatchQuarterScoresArm();
        reports_.texts.clear();
        const MatchRecordsKept kept = MatchRecordsEnd();
        EXPECT_EQ(kept.quarters, DbResult::Ok);
        EXPECT_EQ(kept.log, DbResult::Ok);
        EXPECT_FALSE(franchise::MatchQuarterScoresArmed());

        const Rows rows = GameRows();
        // Even in the first case only four rows were stored beforehand, so the overtime row has to
        // come from the end of the match.
        EXPECT_EQ(rows.rows, kQuarterRows);
        EXPECT_EQ(rows.home, (QuarterPoints{7, 3, 0, 7, 0}));
        EXPECT_EQ(rows.away, (QuarterPoints{3, 0, 10, 0, 0}));
        ASSERT_EQ(reports_.texts.size(), 1u);
        // The sixth number is the final score and equals the sum of the five before it: 7 + 3 + 0
        // + 7 + 0 = 17.
        EXPECT_EQ(BoxScoreLine(reports_.texts[0], kHomeName), (std::vector<int32_t>{7, 3, 0, 7, 0, 17}));
        EXPECT_EQ(BoxScoreLine(reports_.texts[0], kAwayName), (std::vector<int32_t>{3, 0, 10, 0, 0, 13}));
    }
}

// Plays whole matches, with no readings set and nothing armed by the test, so the match itself
// must do both the storing and the completing. The expected points come from the match's own
// outcome, since the scores are not known beforehand.
TEST_F(MatchRecordsTest, AFranchiseGamePlayedOnTheFieldLeavesItsQuartersInTheTableAndInItsLog)
{
    // One-minute quarters; a seed whose match stalls is passed over, and at least one must reach the end.
    int32_t finished = 0;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), DbResult::Ok);
        reports_.texts.clear();
        HeadlessMatchOptions options;
        options.homeTeam = kHome;
        options.awayTeam = kAway;
        options.seed = seed;
        options.quarterOption = 0;
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        if (!outcome.finished)
            continue;
        ++finished;
        EXPECT_EQ(outcome.recordFailure, "");
        EXPECT_EQ(outcome.gameLogFailure, "");
        const Rows rows = GameRows();
        EXPECT_EQ(rows.rows, kQuarterRows) << "one row for each quarter and overtime";
        // The outcome is indexed by side, home 0 and away 1, while the rows were found by the
        // game's number.
        EXPECT_EQ(rows.home, outcome.quarterPoints[0]);
        EXPECT_EQ(rows.away, outcome.quarterPoints[1]);
        ASSERT_EQ(reports_.texts.size(), 1u) << "the match's end writes its log";
        const std::string& log = reports_.texts[0];
        EXPECT_EQ(log.find("Game was not completed."), std::string::npos);
        for (const auto& [name, side] : {std::pair{kHomeName, 0}, {kAwayName, 1}}) {
            std::vector<int32_t> expected(outcome.quarterPoints[static_cast<size_t>(side)].begin(),
                                          outcome.quarterPoints[static_cast<size_t>(side)].end());
            // The final score goes after the five periods, the order in which the box score prints
            // them.
            expected.push_back(outcome.finalScore[static_cast<size_t>(side)]);
            EXPECT_EQ(BoxScoreLine(log, name), expected) << name;
        }
    }
    // Without this the test would pass with nothing checked if every seed stalled.
    EXPECT_GT(finished, 0) << "no match reached its end";
}

}  // namespace
}  // namespace match
