// A whole regular season of the starter league, simulated: it must play like professional football.
#include "franchise/data/game_state.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/fran_random.h"
#include "platform/clock.h"
#include "support/franchise/franchise_fixture.h"

#include <cmath>
#include <map>

namespace franchise {
namespace {

constexpr int32_t kRegularWeekType = 25;
constexpr int32_t kMinPointsPerGame = 18;
constexpr int32_t kMaxPointsPerGame = 25;
constexpr double kMinWinSpread = 2.2;
constexpr double kMaxWinSpread = 3.6;

struct Game {
    TeamId home;
    TeamId away;
};

/// Copies the two teams' players and depth charts into the match's tables, and sets GINF up for them.
void SetUpMatch(const Game& game, int32_t number)
{
    ASSERT_EQ(DbDelete("PLGA"_cc, {}), DbResult::Ok);
    ASSERT_EQ(DbDelete("DCGA"_cc, {}), DbResult::Ok);
    const DbCond teams = DbCol("TGID"_cc) == game.home || DbCol("TGID"_cc) == game.away;
    for (const auto& [from, to] : {std::pair{"PLAY"_cc, "PLGA"_cc}, {"DCHT"_cc, "DCGA"_cc}}) {
        std::vector<DbFieldDesc> fields;
        ASSERT_EQ(DbGetFieldList(to, fields), DbResult::Ok);
        DbValueList copied;
        for (const DbFieldDesc& field : fields)
            copied.Add(field.code);
        ASSERT_EQ(DbCopySelect(from, teams, copied, to), DbResult::Ok) << ToString(from);
    }
    ASSERT_EQ(DbExec("update GINF set GHTG = ?, GATG = ?, SGNM = ?, GQTR = 15"_q, game.home, game.away, number),
              DbResult::Ok);
    ASSERT_EQ(StatClearGame(), DbResult::Ok);
    ASSERT_EQ(DbDelete("TWQS"_cc, {}), DbResult::Ok);
}

class StarterSeason : public test::FranchiseTest {};

TEST_F(StarterSeason, PlaysLikeProfessionalFootball)
{
    std::vector<Game> games;
    Game game{};
    DbScan schedule("select GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &game.home, &game.away,
                    kRegularWeekType);
    while (schedule.Next())
        games.push_back(game);
    ASSERT_EQ(schedule.Result(), DbResult::Ok);
    ASSERT_GE(games.size(), 200u);
    if (DbCount("select * from GINF"_q) == 0) {
        ASSERT_EQ(DbExec("insert into GINF set GQTR = 15"_q), DbResult::Ok);
    }
    ResetGameStateCaches();

    std::map<TeamId, int32_t> wins;
    int64_t points = 0;
    int64_t yards = 0;
    int64_t completions = 0;
    int64_t attempts = 0;
    int64_t turnovers = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        SetUpMatch(games[i], static_cast<int32_t>(i % 16));
        QuickSimRandomClose();
        platform::FixCycles(4242 + i);
        QuickSimRandomOpen();
        FranRandomReseed(static_cast<uint32_t>(4242 + i));
        ASSERT_EQ(QuickSimDriver(), DbResult::Ok);
        int32_t home = 0;
        int32_t away = 0;
        ASSERT_EQ(DbExec("select GHSC into ?, GASC into ? from GINF"_q, &home, &away), DbResult::Ok);
        points += home + away;
        wins[games[i].home] += home > away;
        wins[games[i].away] += away > home;
        int32_t gained = 0;
        int32_t completed = 0;
        int32_t thrown = 0;
        int32_t givenAway = 0;
        DbScan teams("select tsoy into ?, tspc into ?, tspa into ?, tsga into ? from TSGA"_q, &gained, &completed,
                     &thrown, &givenAway);
        while (teams.Next()) {
            yards += gained;
            completions += completed;
            attempts += thrown;
            turnovers += givenAway;
        }
    }
    QuickSimRandomClose();
    platform::FixCycles(std::nullopt);

    const double teamGames = 2.0 * static_cast<double>(games.size());
    const double pointsPerGame = static_cast<double>(points) / teamGames;
    double mean = 0;
    for (const auto& [team, count] : wins)
        mean += count;
    mean /= static_cast<double>(wins.size());
    double spread = 0;
    for (const auto& [team, count] : wins)
        spread += (count - mean) * (count - mean);
    spread = std::sqrt(spread / static_cast<double>(wins.size()));
    RecordProperty("points", std::to_string(pointsPerGame));
    std::cout << "points a team a game " << pointsPerGame << ", wins' spread " << spread << ", yards "
              << static_cast<double>(yards) / teamGames << ", completions "
              << 100.0 * static_cast<double>(completions) / static_cast<double>(attempts) << "%, turnovers "
              << static_cast<double>(turnovers) / teamGames << '\n';
    EXPECT_GE(pointsPerGame, kMinPointsPerGame);
    EXPECT_LE(pointsPerGame, kMaxPointsPerGame);
    EXPECT_GE(spread, kMinWinSpread);
    EXPECT_LE(spread, kMaxWinSpread);
}

}  // namespace
}  // namespace franchise
