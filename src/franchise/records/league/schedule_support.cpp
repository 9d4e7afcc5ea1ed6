/*
 * Derives facts about the season from the SCHD table: how many weeks and byes each stage has,
 * which game of a week appeals most, whom a team plays next and where the championship is held.
 * The counts are written to SEAI, while the other answers go back to the caller. Restoring the
 * schedule from SCCO rewrites SCHD first and then counts again, so that SEAI matches the new rows.
 */
#include "franchise/records/league/schedule_support.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/season/fran_random.h"

#include <algorithm>

namespace franchise {
namespace {

/// TMPS of a team that is still fighting for a play-off place, and how much of its standing that adds in percent.
constexpr int32_t kStillAlive = 1;
constexpr int32_t kAliveBonusPercent = 20;
constexpr int32_t kNoSite = 127;

struct StageCounts {
    int32_t weeks = 0;
    int32_t games = 0;
    int32_t gamesOfTeam = 0;

    // A week in which the sampled team has no game is a bye: 17 weeks with 16 games give 1. The
    // floor of 0 covers a team with more games than counted weeks.
    [[nodiscard]] int32_t Byes() const { return std::max(weeks - gamesOfTeam, 0); }
};

// Adds to `appeal` rather than setting it, so that the caller can sum both teams of a game.
DbResult AddAppeal(TeamId team, FeaturedBy measure, int32_t& appeal)
{
    int32_t rank = 0;
    int32_t playoffStatus = 0;
    int32_t overall = 0;
    int32_t wins = 0;
    DB_TRY(DbExec("select tsns into ?, TMPS into ?, TROV into ?, TSWI into ? from TEAM where TGID = ?"_q, &rank,
                  &playoffStatus, &overall, &wins, team));
    // Rank 0 is the best, so the difference grows with the standing: in a league of 32 teams, rank
    // 2 gives 30, and a team still alive gets 20 percent more, 36 in all.
    const int32_t standing = LeagueTeamCount() - rank;
    if (measure == FeaturedBy::Ratings)
        appeal += overall + 2 * wins;
    else
        appeal += standing + (playoffStatus == kStillAlive ? PercentOf(standing, kAliveBonusPercent) : 0);
    return DbResult::Ok;
}

}  // namespace

DbResult SeasonWeekCounts()
{
    // One team stands for the whole league in the bye count, which assumes that the teams have
    // equally many byes.
    const TeamId team = LeagueTeamIdAt(0);
    std::map<WeekType, StageCounts> stages;
    int32_t playoffWeeks = 0;
    int32_t firstPlayoffWeek = kNoWeek;
    DbScan games("select * from SCHD"_q);
    while (games.Next()) {
        const auto type = games.Get<WeekType>("SEWT"_cc);
        // Games are numbered from 0 within a week, so counting the games with number 0 counts the
        // weeks.
        const bool opensWeek = games.Int("SGNM"_cc) == 0;
        StageCounts& stage = stages[type];
        stage.weeks += opensWeek;
        ++stage.games;
        stage.gamesOfTeam += games.Int("GHTG"_cc) == team || games.Int("GATG"_cc) == team;
        if (IsPlayoffWeek(type)) {
            playoffWeeks += opensWeek;
            firstPlayoffWeek = std::min(firstPlayoffWeek, games.Int("SEWN"_cc));
        }
    }
    DB_TRY(games.Result());
    // A stage without games reads as zero here because the map creates its entry on access.
    // Without play-off games the first play-off week stays kNoWeek.
    return DbUpdate("SEAI"_cc, {},
                    {{"SBRW"_cc, stages[WeekType::Preseason].weeks},
                     {"SNPB"_cc, stages[WeekType::Preseason].Byes()},
                     {"SERW"_cc, stages[WeekType::Regular].weeks},
                     {"SERB"_cc, stages[WeekType::Regular].Byes()},
                     {"SEFP"_cc, firstPlayoffWeek},
                     {"SNPW"_cc, playoffWeeks},
                     {"SESW"_cc, stages[WeekType::AllStar].weeks},
                     {"SNWP"_cc, stages[WeekType::WildCard].games},
                     {"SNDP"_cc, stages[WeekType::Divisional].games},
                     {"SNCP"_cc, stages[WeekType::Conference].games}});
}

DbResult ScheduleRestoreFromCopy()
{
    DB_TRY(DbExec("delete from SCHD"_q));
    DB_TRY(DbExec("insert into SCHD * select * from SCCO where SEWT != ?"_q, WeekType::Preseason));
    return SeasonWeekCounts();
}

DbResult FeaturedGamePick(int32_t week, FeaturedBy measure, int32_t& game)
{
    game = kNoGameNumber;
    std::map<int32_t, std::vector<int32_t>> byAppeal;
    DbScan games("select * from SCHD where SEWN = ? and GHTG != ? and GATG != ?"_q, week, kNoTeam, kNoTeam);
    while (games.Next()) {
        int32_t appeal = 0;
        DB_TRY(AddAppeal(games.Int("GHTG"_cc), measure, appeal));
        DB_TRY(AddAppeal(games.Int("GATG"_cc), measure, appeal));
        byAppeal[appeal].push_back(games.Int("SGNM"_cc));
    }
    DB_TRY(games.Result());
    if (!byAppeal.empty()) {
        // The map keeps its keys ascending, so the last entry holds the games with the highest
        // appeal. Several games can share it, and one of them is drawn at random.
        const std::vector<int32_t>& best = byAppeal.rbegin()->second;
        game = best[FranRandom(0, static_cast<int32_t>(best.size()))];
    }
    return DbResult::Ok;
}

DbResult ChampionshipSite(int32_t& stadium)
{
    stadium = kNoSite;
    ScheduleStage stage{};
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    return stage == ScheduleStage::Season ? ChampionshipStadium(stadium) : DbResult::Ok;
}

TeamId NextOpponent(TeamId team)
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    // The engine groups "and" from the right: the status, and then either side.
    DbScan games("select GHTG into ?, GATG into ? from SCHD where GSTA = ? and GHTG = ? or GATG = ? "
                 "order by SEWT, SEWN"_q,
                 &home, &away, static_cast<int32_t>(GameStatus::Scheduled), team, team);
    // Rows come sorted by stage and week, so the first one is the next game.
    if (!games.Next())
        return kNoTeam;
    return home == team ? away : home;
}

}  // namespace franchise
