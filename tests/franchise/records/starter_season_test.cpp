// A whole regular season of the starter league, simulated: it must play like professional football.
#include "franchise/data/game_state.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/star_players.h"
#include "franchise/records/awards/all_stars.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/league/record_fields.h"
#include "franchise/records/league/standings.h"
#include "franchise/records/league/team_records.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/news/story_texts.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/team_steps.h"
#include "platform/clock.h"
#include "support/franchise/franchise_fixture.h"

#include <sqlite3.h>

#include <cmath>
#include <map>

namespace franchise {
namespace {

// The schedule scans filter on this week type, and the tests that set SEAI or write results back
// to SCHD use it too, so one change here moves them all together.
constexpr int32_t kRegularWeekType = 25;
// Bounds on the average for one team in one game, not for both teams together: a game that ends 24
// to 20 counts as 22.
constexpr int32_t kMinPointsPerGame = 18;
constexpr int32_t kMaxPointsPerGame = 25;
// Bounds on the standard deviation of the teams' win counts. Games decided by a coin toss would
// give about half the square root of the games each team plays, for instance 2.0 over 16 games, so
// the lower bound asks that team strength shows and the upper one that weaker teams still win
// some.
constexpr double kMinWinSpread = 2.2;
constexpr double kMaxWinSpread = 3.6;

struct Game {
    TeamId home;
    TeamId away;
};

/// Copies the two teams' players and depth charts into the match's tables (each field of the franchise's own), and sets
/// GINF up for them.
void SetUpMatch(const Game& game, int32_t number)
{
    // The previous game's players and charts go first, so that the match tables end up holding
    // these two teams and nobody else.
    ASSERT_EQ(DbDelete("PLGA"_cc, {}), DbResult::Ok);
    ASSERT_EQ(DbDelete("DCGA"_cc, {}), DbResult::Ok);
    // One condition serves both copies, since PLAY and DCHT each carry the team in TGID.
    const DbCond teams = DbCol("TGID"_cc) == game.home || DbCol("TGID"_cc) == game.away;
    for (const auto& [from, to] : {std::pair{"PLAY"_cc, "PLGA"_cc}, {"DCHT"_cc, "DCGA"_cc}}) {
        // The columns are listed from the source table, as a field that exists just in the match's
        // table could not be selected from the franchise's. The list is declared inside the loop
        // so that the depth chart does not inherit the players' fields.
        std::vector<DbFieldDesc> fields;
        ASSERT_EQ(DbGetFieldList(from, fields), DbResult::Ok);  // the match's copies hold a few fields more
        DbValueList copied;
        for (const DbFieldDesc& field : fields)
            copied.Add(field.code);
        ASSERT_EQ(DbCopySelect(from, teams, copied, to), DbResult::Ok) << ToString(from);
    }
    // This updates and never inserts, so a GINF row must exist already; the tests add one when the
    // table is empty. There is no condition because GINF describes the single game being played.
    ASSERT_EQ(DbExec("update GINF set GHTG = ?, GATG = ?, SGNM = ?, GQTR = 15"_q, game.home, game.away, number),
              DbResult::Ok);
    // The tests read TSGA or PGOF after each game and add the figures to their own totals, so what
    // an earlier game left there would be counted twice.
    ASSERT_EQ(StatClearGame(), DbResult::Ok);
    ASSERT_EQ(DbDelete("TWQS"_cc, {}), DbResult::Ok);
}

// Adds nothing to the franchise fixture; it gives these long simulations a suite name of their
// own.
class StarterSeason : public test::FranchiseTest {};

TEST_F(StarterSeason, PlaysLikeProfessionalFootball)
{
    std::vector<Game> games;
    Game game{};
    // The scan writes each row into the same Game variable, and push_back stores a copy of it
    // before the next row overwrites it.
    DbScan schedule("select GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &game.home, &game.away,
                    kRegularWeekType);
    while (schedule.Next())
        games.push_back(game);
    // Next() returns false at the end of the rows and on an error alike, so the result is checked
    // after the loop to tell a short schedule from a failed read.
    ASSERT_EQ(schedule.Result(), DbResult::Ok);
    // Averages over a handful of games would say little about the bounds, and the divisions
    // further down need at least one game.
    ASSERT_GE(games.size(), 200u);
    if (DbCount("select * from GINF"_q) == 0) {
        ASSERT_EQ(DbExec("insert into GINF set GQTR = 15"_q), DbResult::Ok);
    }
    // The tables may just have been written directly, so cached game state is dropped before the
    // first game reads it.
    ResetGameStateCaches();

    std::map<TeamId, int32_t> wins;
    int64_t points = 0;
    int64_t yards = 0;
    int64_t completions = 0;
    int64_t attempts = 0;
    int64_t turnovers = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        // The game number wraps round within 0 to 15: the game at index 17 is given number 1.
        SetUpMatch(games[i], static_cast<int32_t>(i % 16));
        // The order matters: the random source is closed, the cycle count is fixed, and the source
        // is then opened again on that count. With the reseed below, each game gets its own seed
        // (4242, 4243 and so on) and the season comes out the same on every run.
        QuickSimRandomClose();
        platform::FixCycles(4242 + i);
        QuickSimRandomOpen();
        FranRandomReseed(static_cast<uint32_t>(4242 + i));
        ASSERT_EQ(QuickSimDriver(), DbResult::Ok);
        int32_t home = 0;
        int32_t away = 0;
        ASSERT_EQ(DbExec("select GHSC into ?, GASC into ? from GINF"_q, &home, &away), DbResult::Ok);
        points += home + away;
        // Adding the comparison creates the team's entry even when it adds 0, so a team without a
        // win still counts in the mean and the spread. A tie adds 0 to both teams.
        wins[games[i].home] += home > away;
        wins[games[i].away] += away > home;
        int32_t gained = 0;
        int32_t completed = 0;
        int32_t thrown = 0;
        int32_t givenAway = 0;
        DbScan teams("select tsoy into ?, tspc into ?, tspa into ?, tsga into ? from TSGA"_q, &gained, &completed,
                     &thrown, &givenAway);
        // All rows of TSGA are added without regard to the team, because the totals are divided by
        // team games at the end.
        while (teams.Next()) {
            yards += gained;
            completions += completed;
            attempts += thrown;
            turnovers += givenAway;
        }
    }
    // The clock is released after the source is closed, so that later tests do not run on the
    // fixed cycle count.
    QuickSimRandomClose();
    platform::FixCycles(std::nullopt);

    // Every game is counted once for each of its two teams: 250 games make 500 team games.
    const double teamGames = 2.0 * static_cast<double>(games.size());
    const double pointsPerGame = static_cast<double>(points) / teamGames;
    double mean = 0;
    for (const auto& [team, count] : wins)
        mean += count;
    mean /= static_cast<double>(wins.size());
    double spread = 0;
    for (const auto& [team, count] : wins)
        spread += (count - mean) * (count - mean);
    // The sum is divided by the number of teams and not by one less, as these are all the teams
    // and not a sample. Win counts of 4, 8 and 12 have a mean of 8 and squared distances adding up
    // to 32, so the spread is the root of 32 / 3, about 3.27.
    spread = std::sqrt(spread / static_cast<double>(wins.size()));
    RecordProperty("points", std::to_string(pointsPerGame));
    // Yards, completions and turnovers are printed for the reader and not held to any bound; just
    // the points and the spread can fail the test.
    std::cout << "points a team a game " << pointsPerGame << ", wins' spread " << spread << ", yards "
              << static_cast<double>(yards) / teamGames << ", completions "
              << 100.0 * static_cast<double>(completions) / static_cast<double>(attempts) << "%, turnovers "
              << static_cast<double>(turnovers) / teamGames << '\n';
    EXPECT_GE(pointsPerGame, kMinPointsPerGame);
    EXPECT_LE(pointsPerGame, kMaxPointsPerGame);
    EXPECT_GE(spread, kMinWinSpread);
    EXPECT_LE(spread, kMaxWinSpread);
}

/// Every game's result and the teams' grouping, for the recount.
class ResultsOracle {
public:
    // Opens a private in-memory database, apart from the franchise's own, that vanishes when it is
    // closed. The check is an EXPECT because googletest's ASSERT macros return from the function
    // and can't be used in a constructor.
    ResultsOracle()
    {
        EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        Run("create table game (home integer, away integer, hs integer, vs integer)");
        Run("create table team (tgid integer, cgid integer, dgid integer)");
    }
    // SQLite refuses to close a connection that still has unfinalized statements, which is why
    // Query finalizes its statement before returning.
    ~ResultsOracle() { sqlite3_close(db_); }

    void Run(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // Returns the first column of the first row. A query without rows gives 0, and so does a NULL
    // value or a statement that failed to prepare, so a caller that must tell a real 0 from no row
    // has to check that separately.
    int64_t Query(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        int64_t value = 0;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    // Owned by this object, from the open in the constructor to the close in the destructor.
    sqlite3* db_ = nullptr;
};

/// One team's count in the recount: its wins, losses or ties, or its points, in all games or those of a scope.
std::string Recount(TeamId team, std::string_view what, std::string_view scope)
{
    const std::string t = std::to_string(team);
    // The team table is joined twice, once for each side, so that the groups of the two opponents
    // can be compared. The brackets round the OR are needed because the callers' parts are
    // appended with AND, which binds tighter.
    std::string join =
        " from game g join team h on h.tgid = g.home join team a on a.tgid = g.away where (g.home = " + t +
        " or g.away = " + t + ")";
    if (scope == "conference")
        join += " and h.cgid = a.cgid";
    // Division ids are compared on their own, without the conference, so an id must not be shared
    // by divisions of two conferences. A scope with any other name, such as "all", adds no
    // condition.
    if (scope == "division")
        join += " and h.dgid = a.dgid";
    // The two expressions turn the score to the team's point of view. For an away team in a game
    // stored as hs 17 and vs 24, own is 24 and their is 17, which counts as a win.
    const std::string own = "(case when g.home = " + t + " then g.hs else g.vs end)";
    const std::string their = "(case when g.home = " + t + " then g.vs else g.hs end)";
    if (what == "wins")
        return "select count(*)" + join + " and " + own + " > " + their;
    if (what == "losses")
        return "select count(*)" + join + " and " + own + " < " + their;
    if (what == "ties")
        return "select count(*)" + join + " and " + own + " = " + their;
    // SQL's sum over no rows is NULL, so coalesce turns a team without games in the scope into 0
    // points.
    if (what == "for")
        return "select coalesce(sum(" + own + "), 0)" + join;
    // Every name not handled above ends here, as the points scored against the team.
    return "select coalesce(sum(" + their + "), 0)" + join;
}

TEST_F(StarterSeason, RecordsAndStandingsEqualARecountOfTheGames)
{
    // The records place each team in its conference and division by the league's lists, as an open franchise has them.
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    std::vector<Game> games;
    Game game{};
    DbScan schedule("select GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &game.home, &game.away,
                    kRegularWeekType);
    while (schedule.Next())
        games.push_back(game);
    ASSERT_EQ(schedule.Result(), DbResult::Ok);
    if (DbCount("select * from GINF"_q) == 0) {
        ASSERT_EQ(DbExec("insert into GINF set GQTR = 15"_q), DbResult::Ok);
    }
    // The week type is set before the caches are reset, so that what is read afterwards already
    // sees a regular week.
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, kRegularWeekType), DbResult::Ok);
    ResetGameStateCaches();
    ResultsOracle oracle;
    std::vector<TeamId> teams;
    // TEAM can hold rows above the last league team; those take no part in the schedule's records
    // and stay out of the recount and the later checks.
    DbScan rows(DbTableList("TEAM"_cc), DbCol("TGID"_cc) <= kLastLeagueTeam);
    while (rows.Next()) {
        teams.push_back(rows.Int("TGID"_cc));
        oracle.Run("insert into team values (" + std::to_string(teams.back()) + ", " +
                   std::to_string(rows.Int("CGID"_cc)) + ", " + std::to_string(rows.Int("DGID"_cc)) + ")");
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    // The records must start from zero in every scope, as the recount knows just the games
    // simulated below.
    for (const RecordFields& fields : kRecordFields) {
        for (const FourCc field :
             {fields.wins, fields.losses, fields.ties, fields.percentage, fields.pointsFor, fields.pointsAgainst})
            ASSERT_EQ(DbUpdateOneValue("TEAM"_cc, DbCol("TGID"_cc) <= kLastLeagueTeam, field, 0), DbResult::Ok);
    }

    for (size_t i = 0; i < games.size(); ++i) {
        SetUpMatch(games[i], static_cast<int32_t>(i % 16));
        QuickSimRandomClose();
        // A base other than the first test's 777 versus 4242 gives different seeds, so this is
        // another season of results.
        platform::FixCycles(777 + i);
        QuickSimRandomOpen();
        FranRandomReseed(static_cast<uint32_t>(777 + i));
        ASSERT_EQ(QuickSimDriver(), DbResult::Ok);
        int32_t home = 0;
        int32_t away = 0;
        ASSERT_EQ(DbExec("select GHSC into ?, GASC into ? from GINF"_q, &home, &away), DbResult::Ok);
        // Equal scores fall through both comparisons: 21 to 21 is Tied.
        const GameStatus status =
            home > away ? GameStatus::HomeWon : (away > home ? GameStatus::AwayWon : GameStatus::Tied);
        ASSERT_EQ(TeamSeasonRecordUpdate(status, games[i].home, games[i].away, home, away), DbResult::Ok);
        // The row is found by who is at home, who is away and the week type, not by the week. Two
        // teams that meet twice are told apart by which of them is at home.
        ASSERT_EQ(DbExec("update SCHD set GSTA = ?, GHSC = ?, GASC = ? where GHTG = ? and GATG = ? and SEWT = ?"_q,
                         status, home, away, games[i].home, games[i].away, kRegularWeekType),
                  DbResult::Ok);
        // The values follow the column order of the game table: home team, away team, home score,
        // away score.
        oracle.Run("insert into game values (" + std::to_string(games[i].home) + ", " + std::to_string(games[i].away) +
                   ", " + std::to_string(home) + ", " + std::to_string(away) + ")");
    }
    QuickSimRandomClose();
    platform::FixCycles(std::nullopt);

    // The order must match that of kRecordFields, since the same index picks the record's columns
    // and the scope of the recount.
    constexpr std::array<std::string_view, 3> kScopes{"all", "conference", "division"};
    for (const TeamId team : teams) {
        for (size_t s = 0; s < kScopes.size(); ++s) {
            const RecordFields& fields = kRecordFields[s];
            const std::vector<std::pair<FourCc, std::string_view>> checks{{fields.wins, "wins"},
                                                                          {fields.losses, "losses"},
                                                                          {fields.ties, "ties"},
                                                                          {fields.pointsFor, "for"},
                                                                          {fields.pointsAgainst, "against"}};
            for (const auto& [field, what] : checks) {
                int32_t value = 0;
                // The column itself is a bound parameter here, so one statement reads each of the
                // five fields in turn.
                ASSERT_EQ(DbExec("select ? into ? from TEAM where TGID = ?"_q, field, &value, team), DbResult::Ok);
                EXPECT_EQ(value, oracle.Query(Recount(team, what, kScopes[s])))
                    << "team " << team << " " << kScopes[s] << " " << what;
            }
        }
    }

    // Within each division the ranks run from 0, and a better percentage never ranks lower.
    ASSERT_EQ(StandingsUpdate(), DbResult::Ok);
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> divisions;  // rank, percentage
    DbScan ranked(DbTableList("TEAM"_cc), DbCol("TGID"_cc) <= kLastLeagueTeam);
    while (ranked.Next())
        divisions[ranked.Int("DGID"_cc)].push_back({ranked.Int("TSDS"_cc), ranked.Int("TWPC"_cc)});
    ASSERT_EQ(ranked.Result(), DbResult::Ok);
    for (auto& [division, standings] : divisions) {
        // Pairs sort by rank first, so after sorting the place must equal the rank. Ranks 0, 1, 1,
        // 3 would fail at place 2, where a 1 stands, so duplicates and gaps are both caught.
        std::ranges::sort(standings);
        for (size_t place = 0; place < standings.size(); ++place) {
            EXPECT_EQ(standings[place].first, static_cast<int32_t>(place)) << "division " << division;
            if (place > 0) {
                // Equal percentages are allowed, since the order between tied teams is not what
                // this checks.
                EXPECT_GE(standings[place - 1].second, standings[place].second) << "division " << division;
            }
        }
    }
}

/// A receiver of the year's score, reckoned by SQLite from every game's line and the teams' wins.
constexpr std::string_view kReceiverScores =
    "select l.pgid as pgid, 2 * sum(l.utd) + 3 * (2 * sum(l.ctd) + w.wins) + sum(l.cya) / 20 + sum(l.uya) / 25 "
    "- sum(l.ufu) as score from line l join wins w on w.tgid = l.tgid where l.wr = 1 group by l.pgid";

TEST_F(StarterSeason, AwardsSquadsAndStoriesComeOutOfTheSeasonsGames)
{
    // The weeks are numbered from 0, so the last one played is kWeeks - 1, which the news run
    // below is given.
    constexpr int32_t kWeeks = 4;
    // The open mode is kept here and put back at the end of the test.
    const FranOpenMode mode = FranGetOpenMode();
    FranSetOpenMode(FranOpenMode::Resume);
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    int32_t year = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &year), DbResult::Ok);
    // The counts further down expect exact numbers of rows, so nothing that the starter franchise
    // brought along may remain in the season's statistics, awards, squads and injuries.
    for (const FourCc table : {"PSOF"_cc, "PSDE"_cc, "PSOL"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc, "TSSE"_cc, "AWPL"_cc,
                               "AYPL"_cc, "PPBS"_cc, "INJY"_cc})
        ASSERT_EQ(DbDelete(table, {}), DbResult::Ok);
    for (const RecordFields& fields : kRecordFields) {
        for (const FourCc field :
             {fields.wins, fields.losses, fields.ties, fields.percentage, fields.pointsFor, fields.pointsAgainst})
            ASSERT_EQ(DbUpdateOneValue("TEAM"_cc, DbCol("TGID"_cc) <= kLastLeagueTeam, field, 0), DbResult::Ok);
    }
    if (DbCount("select * from GINF"_q) == 0) {
        ASSERT_EQ(DbExec("insert into GINF set GQTR = 15"_q), DbResult::Ok);
    }
    ResetGameStateCaches();
    ResultsOracle oracle;
    // One row for each player with an offensive line in a game; wr is 1 for a player whose
    // position group is 2, and the scores are limited to those.
    oracle.Run("create table line (pgid integer, tgid integer, wr integer, utd integer, ctd integer, cya integer, "
               "uya integer, ufu integer, week integer)");
    oracle.Run("create table wins (tgid integer, wins integer)");

    for (int32_t week = 0; week < kWeeks; ++week) {
        std::vector<Game> games;
        Game game{};
        DbScan schedule("select GHTG into ?, GATG into ? from SCHD where SEWT = ? and SEWN = ?"_q, &game.home,
                        &game.away, kRegularWeekType, week);
        while (schedule.Next())
            games.push_back(game);
        ASSERT_EQ(schedule.Result(), DbResult::Ok);
        ASSERT_FALSE(games.empty()) << week;
        // The season's current week follows the loop, because the weekly awards are looked up by
        // it later.
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?, SEWT = ?"_q, week, kRegularWeekType), DbResult::Ok);
        for (size_t i = 0; i < games.size(); ++i) {
            SetUpMatch(games[i], static_cast<int32_t>(i));
            QuickSimRandomClose();
            // Each week has its own block of 100 seeds: game 5 of week 2 is played on 9205.
            platform::FixCycles(9000 + 100 * week + i);
            QuickSimRandomOpen();
            FranRandomReseed(static_cast<uint32_t>(9000 + 100 * week + i));
            ASSERT_EQ(QuickSimDriver(), DbResult::Ok);
            int32_t home = 0;
            int32_t away = 0;
            ASSERT_EQ(DbExec("select GHSC into ?, GASC into ? from GINF"_q, &home, &away), DbResult::Ok);
            const GameStatus status =
                home > away ? GameStatus::HomeWon : (away > home ? GameStatus::AwayWon : GameStatus::Tied);
            ASSERT_EQ(TeamSeasonRecordUpdate(status, games[i].home, games[i].away, home, away), DbResult::Ok);
            // The game's lines, as the game left them, before anything is added up.
            DbScan lines(DbTableList("PGOF"_cc)
                             .Join("PLGA"_cc, DbCol("PLGA"_cc, "PGID"_cc) == DbCol("PGOF"_cc, "PGID"_cc))
                             .Join("PLPS"_cc, DbCol("PLPS"_cc, "PPOS"_cc) == DbCol("PLGA"_cc, "PPOS"_cc)),
                         {});
            // The team comes from the match's player row and the position group from PLPS, while
            // the figures are the game's own columns. The recount thus never touches the totals
            // that it is compared with.
            while (lines.Next())
                oracle.Run("insert into line values (" + std::to_string(lines.Int("PGID"_cc)) + ", " +
                           std::to_string(lines.Int({"PLGA"_cc, "TGID"_cc})) + ", " +
                           std::to_string(lines.Int({"PLPS"_cc, "PPGR"_cc}) == 2 ? 1 : 0) + ", " +
                           std::to_string(lines.Int("gutd"_cc)) + ", " + std::to_string(lines.Int("gctd"_cc)) + ", " +
                           std::to_string(lines.Int("gcya"_cc)) + ", " + std::to_string(lines.Int("guya"_cc)) + ", " +
                           std::to_string(lines.Int("gufu"_cc)) + ", " + std::to_string(week) + ")");
            ASSERT_EQ(lines.Result(), DbResult::Ok);
            // The season's totals grow here game by game, before the weekly step runs; the yearly
            // awards come from them.
            ASSERT_EQ(StatRollupGame({.season = true, .career = true, .team = true}), DbResult::Ok);
            ASSERT_EQ(AwardWeeklyStep(), DbResult::Ok);
        }
    }
    QuickSimRandomClose();
    platform::FixCycles(std::nullopt);

    // Each week named an offensive and a defensive player in each conference, from among that week's players.
    for (int32_t week = 0; week < kWeeks; ++week) {
        for (const WeeklyAward award : {WeeklyAward::Offence, WeeklyAward::Defence}) {
            for (const int32_t conference : LeagueConferences()) {
                PlayerId named = kNoPlayer;
                ASSERT_EQ(DbExec("select PGID into ? from AWPL where SEWN = ? and PAat = ? and CGID = ?"_q, &named,
                                 week, award, conference),
                          DbResult::Ok)
                    << week << " " << conference;
                // The recount holds lines from PGOF alone, and a defensive player need not have
                // one.
                if (award == WeeklyAward::Offence) {
                    EXPECT_GT(oracle.Query("select count(*) from line where week = " + std::to_string(week) +
                                           " and pgid = " + std::to_string(named)),
                              0);
                }
            }
        }
    }

    // The season's awards: one of each kind for the league, and the receiver of the year is the best by the recount.
    TeamId team = kNoTeam;
    int32_t wins = 0;
    // The wins are copied once the last week is over. A receiver's score joins on this table, so a
    // team without a row would drop its receivers from the recount.
    DbScan teams("select TGID into ?, TSWI into ? from TEAM where TGID <= ?"_q, &team, &wins, kLastLeagueTeam);
    while (teams.Next())
        oracle.Run("insert into wins values (" + std::to_string(team) + ", " + std::to_string(wins) + ")");
    ASSERT_EQ(teams.Result(), DbResult::Ok);
    ASSERT_EQ(YearAwardsRecord(year), DbResult::Ok);
    // Kinds that four weeks may leave without a winner pass with no row; what fails here is a
    // second row of the same kind.
    for (int32_t type = 0; type < kPlayerSeasonAwardCount; ++type)
        EXPECT_LE(DbCount("select * from AYPL where SEYR = ? and PAat = ? and CGID = 3"_q, year, type), 1) << type;
    for (const SeasonAward award : {SeasonAward::MostValuable, SeasonAward::OffensivePlayer,
                                    SeasonAward::DefensivePlayer, SeasonAward::Receiver, SeasonAward::RunningBack})
        EXPECT_EQ(DbCount("select * from AYPL where SEYR = ? and PAat = ? and CGID = 3"_q, year, award), 1)
            << static_cast<int32_t>(award);
    const PlayerId receiver = DbValueOr(kNoPlayer, "select PGID from AYPL where SEYR = ? and PAat = ? and CGID = 3"_q,
                                        year, SeasonAward::Receiver);
    // The divisions are whole-number ones: 410 receiving yards in cya give 20 points. With utd 5,
    // ctd 4, 3 team wins, cya 410, uya 50 and ufu 1, the score is 10 + 3 * (8 + 3) + 20 + 2 - 1 =
    // 64.
    const int64_t best = oracle.Query("select max(score) from (" + std::string(kReceiverScores) + ") as s");
    // The scores are compared and not the players, so either of two receivers level at the top is
    // accepted.
    EXPECT_EQ(oracle.Query("select score from (" + std::string(kReceiverScores) +
                           ") as s where pgid = " + std::to_string(receiver)),
              best);
    // Query gives 0 for a missing row, so two empty answers would agree with each other; this
    // rules that out.
    EXPECT_GT(best, 0);

    // Both all-star squads are full; every player is chosen once.
    ASSERT_EQ(AllStarSelect(), DbResult::Ok);
    const ConferencePair pair = ConferenceOrderOf(year);
    // Rows with PPOS 17 are left out of the 50 and checked on their own below.
    for (const int32_t conference : {pair.first, pair.second})
        EXPECT_EQ(DbCount("select * from PPBS where CGID = ? and PPOS != 17"_q, conference), 50) << conference;
    EXPECT_GT(DbCount("select * from PPBS where PPOS = 17"_q), 0);

    // The week's news has a story in each list, whose texts fill in.
    StoryDefsSetSource("strydata.dat");
    ASSERT_EQ(StoryDefsLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Season), DbResult::Ok);
    ASSERT_EQ(StoryNewsRun(WeekType::Regular, kWeeks - 1, Phase::Season), DbResult::Ok);
    ASSERT_EQ(StoryTextsOpen(), DbResult::Ok);
    for (int32_t list = 0; list < kStoryLists; ++list) {
        EXPECT_NE(StoryPickType(list, 0), kStoryNoType) << list;
        for (const StoryTextKind kind : {StoryTextKind::Headline, StoryTextKind::Caption, StoryTextKind::Body}) {
            const std::string text = StoryTextGet(1024, list, 0, kind);
            // A percent sign left in the text would be a placeholder that was not filled in. The
            // next check fails for an empty text as well as for one of spaces alone.
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
            EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << list;
        }
    }
    // Closed in the reverse of the order they were opened: the texts first, then the definitions.
    StoryTextsClose();
    StoryDefsFree();
    FranSetOpenMode(mode);
}

}  // namespace
}  // namespace franchise
