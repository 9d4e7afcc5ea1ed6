/*
 * Judges a finished season from the schedule (SCHD) and the team table: how far a team got, its
 * record with the play-offs added, and whether it met a sponsor's goal. The level and the goal
 * both rest on one private lookup, the team's last scheduled game, while the play-off tally scans
 * the schedule itself. The history write joins level and tally into one OTRS row for each league
 * team. It needs the season's games and the TEAM counts to be still in place when it runs.
 */
#include "franchise/staff/owner/season_results.h"

#include "franchise/season/franchise_open.h"
#include "franchise/season/weeks.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

constexpr int32_t kRecordedSeasons = 30;
constexpr int32_t kMostRecordedTies = 7;

/// The team's game with the greatest week, from its own side.
struct LastGame {
    WeekType type = WeekType::Unknown;
    int32_t score = 0;
    int32_t opponentScore = 0;
};

// The descending week order brings the last game to the front. When the read fails, the game keeps
// its defaults, because the fields are assigned only afterwards.
DbResult LastGameOf(TeamId team, LastGame& game)
{
    TeamId home = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    int32_t type = 0;
    DB_TRY(DbExec("select GHTG into ?, GHSC into ?, GASC into ?, SEWT into ? from SCHD where GHTG = ? or GATG = ? "
                  "order by SEWN desc"_q,
                  &home, &homeScore, &awayScore, &type, team, team));
    game.type = static_cast<WeekType>(type);
    // GHSC belongs to the home side, so the scores are swapped for a visitor: 24 at home and 17
    // away gives the away team 17 against 24.
    game.score = home == team ? homeScore : awayScore;
    game.opponentScore = home == team ? awayScore : homeScore;
    return DbResult::Ok;
}

/// SSWC: the goals of a stadium deal, easiest first.
struct DealGoal {
    int32_t wins;          ///< enough wins meet it; 0 when wins do not count
    WeekType reachedWeek;  ///< a last game in this week type or later meets it; Unknown when it does not count
};
// The goal number is the index here. Goals 0 and 1 can be met either way, 2 and 3 by wins alone,
// and 4 to 6 only by how far the team came.
constexpr std::array<DealGoal, 7> kDealGoals{{
    {8, WeekType::WildCard},
    {10, WeekType::WildCard},
    {12, WeekType::Unknown},
    {14, WeekType::Unknown},
    {0, WeekType::WildCard},
    {0, WeekType::Conference},
    {0, WeekType::Championship},
}};

}  // namespace

SeasonResult TeamSeasonResultLevel(TeamId team)
{
    LastGame game;
    if (LastGameOf(team, game) != DbResult::Ok)
        return SeasonResult::None;
    const bool won = game.score > game.opponentScore;
    switch (game.type) {
    case WeekType::Regular:
        return SeasonResult::Missed;
    case WeekType::WildCard:
    case WeekType::Divisional:
        return SeasonResult::Playoffs;
    case WeekType::Conference:
        return won ? SeasonResult::LostFinal : SeasonResult::Playoffs;
    case WeekType::Championship:
        return won ? SeasonResult::Champion : SeasonResult::LostFinal;
    default:
        return SeasonResult::None;
    }
}

DbResult TeamPlayoffRecordAdd(int32_t& wins, int32_t& losses, TeamId team)
{
    TeamId home = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    DbScan games("select GHTG into ?, GHSC into ?, GASC into ? from SCHD where SEWT >= ? and SEWT <= ? and "
                 "(GHTG = ? or GATG = ?)"_q,
                 &home, &homeScore, &awayScore, WeekType::WildCard, WeekType::Championship, team, team);
    while (games.Next()) {
        const bool won = home == team ? homeScore > awayScore : awayScore > homeScore;
        // The caller's counters are added to, not reset, so they must hold a starting record.
        ++(won ? wins : losses);
    }
    return AllowNoRow(games.Result());
}

DbResult OwnerSeasonRecordsWrite(int32_t season)
{
    if (FranOpenedAsNew())
        return DbResult::Ok;
    TeamId team = kNoTeam;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    DbScan teams("select TGID into ?, TSWI into ?, TSLO into ?, TSTI into ? from TEAM where TGID <= ?"_q, &team, &wins,
                 &losses, &ties, kLastLeagueTeam);
    while (teams.Next()) {
        // A season written again replaces what was written of it.
        DB_TRY(DbExec("delete from OTRS where TGID = ? and SEYR = ?"_q, team, season));
        // The count is taken after this season's row is gone, so rewriting a season does not push
        // out an older one.
        if (DbCount("select * from OTRS where TGID = ?"_q, team) >= kRecordedSeasons) {
            int32_t oldest = 0;
            DB_TRY(DbExec("select min(SEYR) into ? from OTRS where TGID = ?"_q, &oldest, team));
            DB_TRY(DbExec("delete from OTRS where TGID = ? and SEYR = ?"_q, team, oldest));
        }
        const SeasonResult level = TeamSeasonResultLevel(team);
        // Each step of the scan loads the counters afresh, so adding in place does not leak into
        // the next team. A 12-5 team that went 2-1 in the play-offs is stored as 14-6.
        DB_TRY(TeamPlayoffRecordAdd(wins, losses, team));
        DB_TRY(DbExec("insert into OTRS set TGID = ?, TSRW = ?, TSRO = ?, TSRI = ?, TSRL = ?, SEYR = ?"_q, team, wins,
                      losses, std::min(ties, kMostRecordedTies), level, season));
    }
    return AllowNoRow(teams.Result());
}

DbResult TeamSeasonGoalMet(TeamId team, int32_t goal, bool& met)
{
    met = false;
    // An unknown goal is not an error: it is simply not met.
    if (goal < 0 || goal >= static_cast<int32_t>(kDealGoals.size()))
        return DbResult::Ok;
    int32_t wins = 0;
    DB_TRY(DbExec("select TSWI into ? from TEAM where TGID = ?"_q, &wins, team));
    LastGame game;
    DB_TRY(LastGameOf(team, game));
    const DealGoal& rule = kDealGoals[static_cast<size_t>(goal)];
    // Without the check for 0, goals that ignore wins would be met by every team. With goal 1,
    // nine wins are too few, but a last game in the wild card week still meets it.
    const bool enoughWins = rule.wins > 0 && wins >= rule.wins;
    const bool farEnough =
        rule.reachedWeek != WeekType::Unknown && game.type >= rule.reachedWeek && game.type <= WeekType::Championship;
    met = enoughWins || farEnough;
    return DbResult::Ok;
}

}  // namespace franchise
