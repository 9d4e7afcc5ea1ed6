// Season and career totals against a recount of the games in SQLite, and the accumulation rules of the codes.
#include "franchise/records/stats/game_stats.h"
#include "franchise/records/stats/stat_codes.h"
#include "franchise/records/stats/stat_tables.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <sstream>

namespace franchise {
namespace {

constexpr int32_t kSeason = 4;

/// A statement for SQLite, put together from its pieces.
template <class... Pieces>
std::string Sql(const Pieces&... pieces)
{
    // A left fold, so the pieces reach the stream in order: Sql("a", 7, "b") gives a7b. Nothing is
    // quoted here; callers write the quote marks around codes themselves.
    std::ostringstream text;
    (text << ... << pieces);
    return text.str();
}

// An independent second count: each game's raw values go into an in-memory SQLite database, and
// sums or maxima are asked of it later. It owns the connection from constructor to destructor.
// TakeGame has to run once per game while the game tables still hold that game, and Query only
// afterwards.
class Recount {
public:
    Recount()
    {
        EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // Player rows carry no game number, as sum and max need only the player and the code. Team
        // rows do, because what a team allowed is found by joining it to its opponent in the same
        // game.
        Run("create table player (pgid integer, code text, value integer)");
        Run("create table team (game integer, tgid integer, code text, value integer)");
    }
    ~Recount() { sqlite3_close(db_); }

    void Run(const std::string& sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }

    /// Every statistic of the game's tables, under its code without the scope letter, in small letters.
    void TakeGame(int32_t game)
    {
        for (size_t g = 0; g < kStatGroupCount; ++g) {
            const StatTableDesc& desc = StatDescription(StatScope::Game, static_cast<StatGroup>(g));
            // The owner is read by name from the row, and Key drops the scope letter, so that guya
            // of the game table and suya of the season table meet under uya.
            TakeTable(desc, [&](const DbValueList& row, FourCc code, int32_t value) {
                Run(Sql("insert into player values (", row.Int("PGID"_cc), ", '", Key(code), "', ", value, ")"));
            });
        }
        // Team codes are stored whole, unlike the players' codes, so later queries name them as
        // tspt or tsop.
        TakeTable(StatTeamDescription(StatScope::Game), [&](const DbValueList& row, FourCc code, int32_t value) {
            Run("insert into team values (" + std::to_string(game) + ", " + std::to_string(row.Int("TGID"_cc)) + ", '" +
                ToString(code) + "', " + std::to_string(value) + ")");
        });
    }

    int64_t Query(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        // Query returns a value, so gtest's fatal assertions can't be used in it. If preparing
        // fails, the statement stays null, the step yields no row and the result is 0.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        int64_t value = 0;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    // Turns a code into the name shared by its scopes: gulN becomes uln. The cast to unsigned char
    // is needed because tolower is undefined for negative values other than EOF.
    static std::string Key(FourCc code)
    {
        std::string key = ToString(code).substr(1);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

private:
    template <class Take>
    void TakeTable(const StatTableDesc& desc, Take take)
    {
        DbScan rows(DbTableList(desc.table), {});
        while (rows.Next()) {
            DbValueList row;
            for (const FourCc field : desc.fields)
                row.Add(field);
            ASSERT_EQ(rows.Read(row), DbResult::Ok);
            // Field 0 isn't handed on as a statistic; the callers take the row's owner, PGID or
            // TGID, by name.
            for (size_t f = 1; f < desc.fields.size(); ++f)
                take(row, desc.fields[f], row[f].Int());
        }
        // Without this check a scan broken off by an error would pass for a shorter table.
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }

    sqlite3* db_ = nullptr;
};

TEST(StatRollup, SeasonAndCareerTotalsEqualARecountOfTheGames)
{
    test::SimLeague league;
    constexpr std::array<TeamId, 3> kTeams{1, 2, 3};
    for (const TeamId team : kTeams)
        league.AddTeam({team, 88, static_cast<uint32_t>(team)});
    ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, kSeason), DbResult::Ok);
    Recount recount;
    int32_t game = 0;
    // Two rounds of the six ordered pairs of three teams make twelve games, numbered 0 to 11, so
    // every team meets each opponent four times, twice at home.
    for (int32_t round = 0; round < 2; ++round) {
        for (const TeamId home : kTeams) {
            for (const TeamId away : kTeams) {
                if (home == away)
                    continue;
                // The order matters: clear the previous game, play, copy the raw values into the
                // recount, then roll up. With the old game left in place its values would be taken
                // again.
                league.ClearGame();
                league.SetGame(home, away, 3, 17, game);
                ASSERT_EQ(league.PlayGame(900 + game), DbResult::Ok);
                recount.TakeGame(game++);
                ASSERT_EQ(StatRollupGame({.season = true, .career = true, .team = true}), DbResult::Ok);
            }
        }
    }
    // Each season and career field against the recount, by its own rule: a capital keeps the largest game.
    for (const StatScope scope : {StatScope::Season, StatScope::Career}) {
        for (size_t g = 0; g < kStatGroupCount; ++g) {
            const StatTableDesc& desc = StatDescription(scope, static_cast<StatGroup>(g));
            DbScan rows(DbTableList(desc.table), {});
            int32_t checked = 0;
            while (rows.Next()) {
                DbValueList row;
                for (const FourCc field : desc.fields)
                    row.Add(field);
                ASSERT_EQ(rows.Read(row), DbResult::Ok);
                const int32_t player = row.Int("PGID"_cc);
                for (size_t f = 1; f < desc.fields.size(); ++f) {
                    const FourCc code = desc.fields[f];
                    // SEYR and sgYY are no sums of game values; the season branch below checks
                    // them on their own.
                    if (code == "SEYR"_cc || code == "sgYY"_cc)
                        continue;
                    const bool largest = StatRule(code) == StatAccumulation::Maximum;
                    // coalesce turns the null that an aggregate gives over no rows into 0, the
                    // value expected of a player without recorded values for this code. With 12,
                    // 40 and 8 the query gives 40 for a maximum and 60 for any other rule.
                    const int64_t expected = recount.Query(Sql("select coalesce(", largest ? "max" : "sum",
                                                               "(value), 0) from player where pgid = ", player,
                                                               " and code = '", Recount::Key(code), "'"));
                    EXPECT_EQ(row[f].Int(), expected) << ToString(desc.table) << " " << ToString(code) << " " << player;
                    ++checked;
                }
                if (scope == StatScope::Season) {
                    EXPECT_EQ(row.Int("SEYR"_cc), kSeason);
                    if (row.Has("sgYY"_cc)) {
                        const int32_t team = DbValueOr(0, "select TGID from PLGA where PGID = ?"_q, player);
                        EXPECT_EQ(row.Int("sgYY"_cc), team + test::kIdentityOffset);
                    }
                }
            }
            ASSERT_EQ(rows.Result(), DbResult::Ok);
            // Guards against an empty table, for which the loop above would compare nothing and
            // still pass.
            EXPECT_GT(checked, 0) << ToString(desc.table);
        }
    }
    // The teams' season rows: their own games added up, and what their opponents made as what they allowed.
    for (const TeamId team : kTeams) {
        for (const FourCc code : kTeamGameStats) {
            int32_t total = 0;
            ASSERT_EQ(DbExec("select ? into ? from TSSE where TGID = ?"_q, code, &total, team), DbResult::Ok);
            EXPECT_EQ(total, recount.Query(Sql("select coalesce(sum(value), 0) from team where tgid = ", team,
                                               " and code = '", ToString(code), "'")))
                << ToString(code);
        }
        for (const auto& [allowed, made] : {std::pair{"tsdp"_cc, "tsop"}, {"tsdy"_cc, "tsor"}, {"tssa"_cc, "tssk"}}) {
            int32_t total = 0;
            ASSERT_EQ(DbExec("select ? into ? from TSSE where TGID = ?"_q, allowed, &total, team), DbResult::Ok);
            // t stands for the team's own row and o for the other team's row in the same game.
            // Fixing t.code to one code leaves one t row per game; without it each opponent value
            // would be added once for every code of the team.
            const std::string opponents =
                Sql("select coalesce(sum(o.value), 0) from team o join team t on o.game = t.game and o.tgid != t.tgid ",
                    "where t.tgid = ", team, " and t.code = 'tspt' and o.code = '", made, "'");
            EXPECT_EQ(total, recount.Query(opponents)) << ToString(allowed);
        }
    }
}

TEST(StatRules, TheCaseOfTheFourthLetterIsTheRule)
{
    struct Case {
        const char* code;
        StatAccumulation rule;
    };
    constexpr Case kCases[]{
        {"gaat", StatAccumulation::Add},  {"galN", StatAccumulation::Maximum}, {"ggmP", StatAccumulation::Maximum},
        {"sgmp", StatAccumulation::Add},  {"gab0", StatAccumulation::Replace}, {"gab1", StatAccumulation::Refused},
        {"gab#", StatAccumulation::None},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StatRule(*core::ParseFourCc(c.code)), c.rule) << c.code;

    test::SimLeague league;
    constexpr PlayerId kPlayer = 7;
    // In the engine: a small letter sums, a capital keeps the largest game value.
    for (const int32_t gain : {12, 40, 8}) {
        ASSERT_EQ(StatAddGameValue(kPlayer, "guya"_cc, gain), DbResult::Ok);
        ASSERT_EQ(StatAddGameValue(kPlayer, "gulN"_cc, gain), DbResult::Ok);
    }
    int32_t yards = 0;
    int32_t longest = 0;
    EXPECT_EQ(StatGetGameValue(kPlayer, "guya"_cc, yards), DbResult::Ok);
    EXPECT_EQ(StatGetGameValue(kPlayer, "gulN"_cc, longest), DbResult::Ok);
    EXPECT_EQ(yards, 60);
    EXPECT_EQ(longest, 40);
    EXPECT_EQ(DbCount("select * from PGOF where PGID = ?"_q, kPlayer), 1);
    EXPECT_EQ(StatAddGameValue(kPlayer, "gxya"_cc, 1), kStatNoGroup);
    // Starts at -1 so that the 0 expected after the failed read is known to be written by the
    // call.
    int32_t none = -1;
    EXPECT_EQ(StatGetGameValue(kPlayer + 1, "guya"_cc, none), kStatNoRow);
    EXPECT_EQ(none, 0);
}

TEST(StatRollup, TotalsStopAtTheBoundsOfTheirFields)
{
    test::SimLeague league;
    constexpr PlayerId kPlayer = 9;
    constexpr int32_t kHighest16 = 32767;
    ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, kSeason), DbResult::Ok);
    // The total starts at 32757, ten below the limit, so adding 100 would reach 32857; it is held
    // at 32767. The value is set under guya and read under suya: the season functions take either
    // scope letter.
    ASSERT_EQ(StatSetSeasonValue(kPlayer, kSeason, "guya"_cc, kHighest16 - 10), DbResult::Ok);
    ASSERT_EQ(StatSetGameValue(kPlayer, "guya"_cc, 100), DbResult::Ok);
    ASSERT_EQ(StatPlayerRollup({.season = true}), DbResult::Ok);
    int32_t total = 0;
    ASSERT_EQ(StatGetSeasonValue(kPlayer, kSeason, "suya"_cc, total), DbResult::Ok);
    EXPECT_EQ(total, kHighest16);
}

TEST(StatRollup, AFullSeasonTableGivesUpItsOldestSeason)
{
    test::SimLeague league;
    constexpr PlayerId kPlayer = 11;
    int32_t capacity = 0;
    ASSERT_EQ(DbTableCapacity("PSOL"_cc, capacity), DbResult::Ok);
    for (int32_t row = 0; row < capacity; ++row) {
        // With an odd capacity the extra row falls to season 2: a capacity of 5 gives two rows of
        // season 1 and three of season 2, hence capacity - capacity / 2 below.
        const int32_t season = row < capacity / 2 ? 1 : 2;
        ASSERT_EQ(DbInsertRow("PSOL"_cc, {{"PGID"_cc, 1000 + row}, {"SEYR"_cc, season}, {"sopa"_cc, 1}}), DbResult::Ok);
    }
    ASSERT_EQ(DbExec("update SEAI set SEYR = 3"_q), DbResult::Ok);
    // The table has no free row, so the rollup must drop something before player 11 gets one.
    // Identifiers from 1000 up keep the filler rows apart from him.
    ASSERT_EQ(StatSetGameValue(kPlayer, "gopa"_cc, 4), DbResult::Ok);
    ASSERT_EQ(StatPlayerRollup({.season = true}), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PSOL where SEYR = 1"_q), 0);
    EXPECT_EQ(DbCount("select * from PSOL where SEYR = 2"_q), capacity - capacity / 2);
    int32_t blocks = 0;
    ASSERT_EQ(StatGetSeasonValue(kPlayer, 3, "gopa"_cc, blocks), DbResult::Ok);
    EXPECT_EQ(blocks, 4);
}

}  // namespace
}  // namespace franchise

namespace franchise {
namespace {

TEST(StatRollup, AFullTableOfThisSeasonKeepsIt)
{
    test::SimLeague league;
    int32_t capacity = 0;
    ASSERT_EQ(DbTableCapacity("PSOL"_cc, capacity), DbResult::Ok);
    for (int32_t row = 0; row < capacity; ++row)
        ASSERT_EQ(DbInsertRow("PSOL"_cc, {{"PGID"_cc, 1000 + row}, {"SEYR"_cc, 3}, {"sopa"_cc, 1}}), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 3"_q), DbResult::Ok);
    ASSERT_EQ(StatSetGameValue(11, "gopa"_cc, 4), DbResult::Ok);
    // Every row belongs to the current season, so there is no older one to give up: the rollup
    // still reports Ok and no row is lost.
    ASSERT_EQ(StatPlayerRollup({.season = true}), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PSOL where SEYR = 3"_q), capacity);
}

}  // namespace
}  // namespace franchise

namespace franchise {
namespace {

TEST(StatRollup, AnAppendedRowMakesRoomInAFullSeasonTable)
{
    test::SimLeague league;
    int32_t capacity = 0;
    ASSERT_EQ(DbTableCapacity("PSOL"_cc, capacity), DbResult::Ok);
    for (int32_t row = 0; row < capacity; ++row)
        ASSERT_EQ(DbInsertRow("PSOL"_cc, {{"PGID"_cc, 1000 + row}, {"SEYR"_cc, row % 2 == 0 ? 1 : 2}}), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 3"_q), DbResult::Ok);
    ASSERT_EQ(StatInsertRow(3, StatGroup::Line, StatScope::Season, 11, "sopa"_cc, 6), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PSOL where SEYR = 1"_q), 0);
    EXPECT_EQ(DbValueOr(0, "select sopa from PSOL where PGID = 11 and SEYR = 3"_q), 6);
    EXPECT_EQ(StatInsertRow(3, static_cast<StatGroup>(9), StatScope::Season, 11, "sopa"_cc, 6), kStatNoGroup);
}

}  // namespace
}  // namespace franchise
