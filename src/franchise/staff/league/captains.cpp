/*
 * Reads, empties and queries TCPT, the table that holds a team and its three captains in each row.
 */
#include "franchise/staff/league/season_records.h"

namespace franchise {

DbResult CaptainsRead(std::vector<TeamCaptains>& teams)
{
    teams.clear();
    TeamCaptains row;
    DbScan rows("select TGID into ?, CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT"_q, &row.team, &row.captains[0],
                &row.captains[1], &row.captains[2]);
    while (rows.Next())
        teams.push_back(row);
    return AllowNoRow(rows.Result());
}

DbResult CaptainsClear()
{
    return DbExec("delete from TCPT"_q);
}

bool CaptainIs(PlayerId player)
{
    int32_t count = 0;
    // A player counts in whichever of the three places he stands, and a failed query gives the
    // same answer as no match.
    if (DbExec("select count(*) into ? from TCPT where CPT1 = ? or CPT2 = ? or CPT3 = ?"_q, &count, player, player,
               player) != DbResult::Ok)
        return false;
    return count > 0;
}

}  // namespace franchise
