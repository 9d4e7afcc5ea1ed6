#include "franchise/personnel/league/season_steps.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/roster/captains.h"
#include "franchise/records/roster/position_battles.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/league/season_records.h"
#include "franchise/staff/skivors/departures.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

DbResult LeagueTeams(std::vector<TeamId>& teams)
{
    if (LeagueTeamCount() == 0)
        DB_TRY(LeagueStructureLoad());
    teams.clear();
    for (int32_t index = 0; index < LeagueTeamCount(); ++index)
        teams.push_back(LeagueTeamIdAt(index));
    return DbResult::Ok;
}

/// Fills each empty place with the first of the team's best candidates who holds no other place.
DbResult CaptainsFillEmpty(TeamId team, Captains& captains)
{
    Captains candidates{kNoPlayer, kNoPlayer, kNoPlayer};
    DB_TRY(CaptainsSelectTop(team, candidates));
    for (PlayerId& place : captains) {
        if (place != kNoPlayer)
            continue;
        for (const PlayerId candidate : candidates) {
            if (candidate != kNoPlayer && std::ranges::find(captains, candidate) == captains.end()) {
                place = candidate;
                break;
            }
        }
    }
    return DbResult::Ok;
}

}  // namespace

DbResult StaffDeparturesPlan()
{
    // A failed delete or read does not stop the plan: the checks still run on what there is.
    (void)DbExec("delete from CRTS"_q);
    int32_t season = 0;
    if (DbExec("select SEYR into ? from SEAI"_q, &season) != DbResult::Ok)
        season = 0;
    const DbResult result = DepartureChecksScheduled(season);
    return result;
}

DbResult PositionBattlesStep()
{
    bool battles = false;
    DB_TRY(DbExec("select OPBA into ? from MOPT"_q, &battles));
    if (!battles)
        return DbResult::Ok;
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    for (const TeamId team : teams) {
        DB_TRY(PositionBattlesBuild(team));
        DB_TRY(PositionBattlesApply(team));
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult CaptainsPreseasonStep()
{
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    std::vector<TeamCaptains> records;
    DB_TRY(AllowNoRow(CaptainsRead(records)));
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    for (const TeamId team : teams) {
        const auto record = std::ranges::find(records, team, &TeamCaptains::team);
        if (record != records.end()) {
            Captains captains = record->captains;
            if (std::ranges::find(captains, kNoPlayer) == captains.end())
                continue;
            DB_TRY(CaptainsFillEmpty(team, captains));
            DB_TRY(DbExec("update TCPT set CPT1 = ?, CPT2 = ?, CPT3 = ? where TGID = ?"_q, captains[0], captains[1],
                          captains[2], team));
            continue;
        }
        Captains captains{kNoPlayer, kNoPlayer, kNoPlayer};
        DB_TRY(CaptainsSelectTop(team, captains));
        if (std::ranges::all_of(captains, [](PlayerId player) { return player == kNoPlayer; }))
            continue;
        DB_TRY(DbExec("insert into TCPT set TGID = ?, CPT1 = ?, CPT2 = ?, CPT3 = ?"_q, team, captains[0], captains[1],
                      captains[2]));
    }
    return DbResult::Ok;
}

}  // namespace franchise
