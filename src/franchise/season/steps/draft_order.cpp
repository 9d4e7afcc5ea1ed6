/*
 * Builds a list of teams from weakest to strongest and rewrites the picks in DRPK to match it. The
 * week's type chooses the source of the list: a sort on one TEAM field, or in the play-offs that
 * same sort regrouped by when each team lost. Both paths end in ReorderPicks, which rearranges
 * teams inside each round. Nothing is kept between calls, so each update works from the current
 * rows.
 */
#include "franchise/season/steps/draft_order.h"

#include "franchise/season/franchise_open.h"
#include "franchise/staff/league/playoffs.h"

#include <algorithm>
#include <map>
#include <vector>

namespace franchise {
namespace {

/// Until more of the regular season than this has been played, ratings say more than the standings.
constexpr int32_t kRatingsPercent = 33;

using TeamOrder = std::vector<TeamId>;

struct Pick {
    int32_t number = 0;
    TeamId earnedBy = kNoTeam;
    TeamId heldBy = kNoTeam;
};

DbResult WeakestFirst(DraftOrderKey key, TeamOrder& order)
{
    // Each Next() overwrites this one variable, so its value has to be copied into the order
    // before the next row.
    TeamId team = kNoTeam;
    const auto collect = [&](DbScan&& teams) {
        while (teams.Next())
            order.push_back(team);
        return teams.Result();
    };
    if (key == DraftOrderKey::Rating)
        return collect(
            DbScan("select TGID into ? from TEAM where TGID <= ? order by TROV asc"_q, &team, kLastLeagueTeam));
    // The sort is descending because a larger tsns counts as weaker, while for TROV the smaller
    // value does.
    return collect(DbScan("select TGID into ? from TEAM where TGID <= ? order by tsns desc"_q, &team, kLastLeagueTeam));
}

/// Gives every pick, within its round, the place that the team that earned it has in the order.
DbResult ReorderPicks(const TeamOrder& order)
{
    int32_t rounds = 0;
    DB_TRY(DbExec("select FNDR into ? from MOPT"_q, &rounds));
    const auto teams = static_cast<int32_t>(order.size());

    // Every row is read before any is written, because an update could overwrite a pick that the
    // scan has yet to reach.
    std::vector<Pick> picks;
    Pick pick;
    DbScan rows("select DPNM into ?, DPOD into ?, DPID into ? from DRPK where DPNM < ?"_q, &pick.number, &pick.earnedBy,
                &pick.heldBy, teams * rounds);
    while (rows.Next()) {
        // Pick numbers start at 0, and the integer division finds the round's first one. With 32
        // teams, pick 70 earned by the team at place 5 becomes 70 / 32 * 32 + 5 = 69.
        const auto place = std::ranges::find(order, pick.earnedBy);
        if (place != order.end())
            picks.push_back({pick.number / teams * teams + static_cast<int32_t>(place - order.begin()), pick.earnedBy,
                             pick.heldBy});
    }
    DB_TRY(rows.Result());

    for (const Pick& moved : picks)
        DB_TRY(
            DbExec("update DRPK set DPOD = ?, DPID = ? where DPNM = ?"_q, moved.earnedBy, moved.heldBy, moved.number));
    return DbResult::Ok;
}

}  // namespace

DbResult WeekDraftOrderUpdate(int32_t week, WeekType type)
{
    if (IsPlayoffWeek(type))
        return DraftOrderFromPlayoffs(week);
    if (type != WeekType::Preseason && type != WeekType::Regular)
        return DbResult::Ok;

    int32_t regularWeeks = 0;
    DB_TRY(DbExec("select SERW into ? from SEAI"_q, &regularWeeks));
    // Weeks count from 0. In a season of 17 weeks, week 4 gives 500 / 17 = 29 and keeps ratings;
    // week 5 gives 35 and switches to standings.
    const bool byStandings =
        type == WeekType::Regular && regularWeeks > 0 && (week + 1) * 100 / regularWeeks > kRatingsPercent;
    return DraftOrderByTeamField(byStandings ? DraftOrderKey::Standings : DraftOrderKey::Rating);
}

DbResult DraftOrderByTeamField(DraftOrderKey key)
{
    if (FranOpenedAsNew())
        return DbResult::Ok;
    TeamOrder order;
    DB_TRY(WeakestFirst(key, order));
    return ReorderPicks(order);
}

DbResult DraftOrderFromPlayoffs(int32_t week)
{
    if (FranOpenedAsNew())
        return DbResult::Ok;

    // The week in which each play-off team went out; the teams that never got in have no entry.
    constexpr int32_t kStillIn = kNoWeek;
    std::map<TeamId, int32_t> weekOut;
    TeamId team = kNoTeam;
    DbScan qualified("select TGID into ? from TEAM where TGID <= ? and TMPS >= ? and TMPS <= ?"_q, &team,
                     kLastLeagueTeam, PlayoffStatus::WildCard, PlayoffStatus::FirstSeed);
    while (qualified.Next())
        weekOut[team] = kStillIn;
    DB_TRY(qualified.Result());

    int32_t firstWeek = 0;
    DB_TRY(DbExec("select SEFP into ? from SEAI"_q, &firstWeek));
    int32_t gameWeek = 0;
    GameStatus status{};
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DbScan games("select SEWN into ?, GSTA into ?, GHTG into ?, GATG into ? from SCHD "
                 "where SEWN >= ? and SEWN <= ?"_q,
                 &gameWeek, &status, &home, &away, firstWeek, week);
    while (games.Next())
        weekOut[status == GameStatus::HomeWon ? away : home] = gameWeek;
    DB_TRY(games.Result());

    TeamOrder order;
    DB_TRY(WeakestFirst(DraftOrderKey::Standings, order));
    // Teams without an entry get -1 and lead. The sort is stable, so teams that went out in the
    // same week stay weakest first by standings.
    std::ranges::stable_sort(order, {}, [&](TeamId id) { return weekOut.contains(id) ? weekOut[id] : -1; });
    return ReorderPicks(order);
}

}  // namespace franchise
