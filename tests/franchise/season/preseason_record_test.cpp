// The preseason's games make a standings table of their own; the regular season's record starts without them.
#include "franchise/data/ids.h"
#include "franchise/records/league/team_records.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/league/season_records.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kPreseasonWeeks = 2;
constexpr int32_t kRegularWeeksPlayed = 3;

struct Record {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
};

struct Game {
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t week = 0;
};

/// The scheduled games of a week type, up to a week.
std::vector<Game> Scheduled(WeekType type, int32_t lastWeek)
{
    std::vector<Game> games;
    Game game;
    DbScan schedule("select GHTG into ?, GATG into ?, SEWN into ? from SCHD where SEWT = ? and SEWN <= ?"_q, &game.home,
                    &game.away, &game.week, type, lastWeek);
    while (schedule.Next())
        games.push_back(game);
    EXPECT_EQ(schedule.Result(), DbResult::Ok);
    return games;
}

/// Plays the games with scores that give home wins, away wins and ties, and keeps their record apart.
void Play(const std::vector<Game>& games, WeekType type, std::map<TeamId, Record>& recount)
{
    for (size_t i = 0; i < games.size(); ++i) {
        const Game& game = games[i];
        ASSERT_EQ(DbExec("update SEAI set SEWT = ?, SEWN = ?"_q, type, game.week), DbResult::Ok);
        const int32_t home = 17 + static_cast<int32_t>(i % 3) * 7;
        const int32_t away = 24;
        const GameStatus status =
            home > away ? GameStatus::HomeWon : (away > home ? GameStatus::AwayWon : GameStatus::Tied);
        ASSERT_EQ(TeamSeasonRecordUpdate(status, game.home, game.away, home, away), DbResult::Ok);
        Record& homeRecord = recount[game.home];
        Record& awayRecord = recount[game.away];
        if (status == GameStatus::Tied) {
            ++homeRecord.ties;
            ++awayRecord.ties;
        } else {
            ++(status == GameStatus::HomeWon ? homeRecord : awayRecord).wins;
            ++(status == GameStatus::HomeWon ? awayRecord : homeRecord).losses;
        }
    }
}

void ExpectRecords(const std::map<TeamId, Record>& recount, const char* when)
{
    Record stored;
    TeamId team = kNoTeam;
    DbScan teams("select TGID into ?, TSWI into ?, TSLO into ?, TSTI into ? from TEAM where TGID <= ?"_q, &team,
                 &stored.wins, &stored.losses, &stored.ties, kLastLeagueTeam);
    int32_t checked = 0;
    while (teams.Next()) {
        const auto found = recount.find(team);
        const Record expected = found == recount.end() ? Record{} : found->second;
        EXPECT_EQ(stored.wins, expected.wins) << when << ", team " << team;
        EXPECT_EQ(stored.losses, expected.losses) << when << ", team " << team;
        EXPECT_EQ(stored.ties, expected.ties) << when << ", team " << team;
        ++checked;
    }
    ASSERT_EQ(teams.Result(), DbResult::Ok);
    EXPECT_GT(checked, 0);
}

class PreseasonRecord : public test::FranchiseTest {};

TEST_F(PreseasonRecord, TheRegularSeasonsRecordHoldsOnlyItsOwnGames)
{
    // The franchise as its preseason leaves it: in the preseason stage, with the season's records cleared.
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Preseason), DbResult::Ok);
    ASSERT_EQ(TeamSeasonStatsReset(), DbResult::Ok);
    // The starter league's schedule holds no preseason: two weeks of its pairings are played as one.
    const std::vector<Game> preseason = Scheduled(WeekType::Regular, kPreseasonWeeks - 1);
    ASSERT_FALSE(preseason.empty());
    std::map<TeamId, Record> preseasonRecord;
    Play(preseason, WeekType::Preseason, preseasonRecord);
    ExpectRecords(preseasonRecord, "after the preseason");

    ASSERT_EQ(PreseasonStageClose(), DbResult::Ok);
    const std::vector<Game> regular = Scheduled(WeekType::Regular, kRegularWeeksPlayed - 1);
    ASSERT_FALSE(regular.empty());
    std::map<TeamId, Record> regularRecord;
    Play(regular, WeekType::Regular, regularRecord);
    ExpectRecords(regularRecord, "in the regular season");

    // Entering the season again, as a franchise does on its way back from a match, keeps the record.
    ASSERT_EQ(PreseasonStageClose(), DbResult::Ok);
    ExpectRecords(regularRecord, "back in the season");
}

}  // namespace
}  // namespace franchise
