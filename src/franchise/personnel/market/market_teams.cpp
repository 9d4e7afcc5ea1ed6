/*
 * Answers the markets' questions about a team straight from the database and keeps nothing between
 * calls. A head skivor query that fails and one that finds no row both come out as an empty flag,
 * and the caller's MissingHead decides whether such a team is listed.
 */
#include "franchise/personnel/market/market_teams.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/players/player_value.h"
#include "franchise/records/roster/valued_overall.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

std::optional<bool> HeadSkivorFlag(TeamId team, FourCc flag)
{
    int32_t value = 0;
    if (DbExec("select ? into ? from SKVR where TGID = ? and COPS = ?"_q, flag, &value, team, StaffPost::Head) !=
        DbResult::Ok)
        return std::nullopt;
    return value == 1;
}

std::vector<TeamId> TeamsWithHeadFlag(FourCc flag, MissingHead missing)
{
    std::vector<TeamId> teams;
    for (const TeamId team : LeagueTeams()) {
        const std::optional<bool> set = HeadSkivorFlag(team, flag);
        // A flag read as 0 leaves the team out whatever was asked for; only an empty one falls
        // back on the caller's choice.
        if (set.value_or(missing == MissingHead::Counted))
            teams.push_back(team);
    }
    return teams;
}

DbResult TeamPlayersCopy(TeamId team, CopyRating rating, WorkingTable& copy)
{
    DbValueList fields;
    DB_TRY(DbBuildValueList("PLAY"_cc, fields));
    DB_TRY(copy.Fill("PLAY"_cc, DbCol("TGID"_cc) == team, fields));
    if (rating == CopyRating::TeamView)
        DB_TRY(TeamValuedOverallAll(team, TeamOutlook::OwnStrength, copy.Id().table));
    return PlayerImportanceCompute(copy.Id().table);
}

DbResult TeamContractedCount(TeamId team, int32_t& count)
{
    count = 0;
    int32_t yearsPro = 0;
    int32_t years = 0;
    int32_t yearsLeft = 0;
    DbScan players("select PYRP into ?, PCON into ?, PCYL into ? from PLAY where TGID = ?"_q, &yearsPro, &years,
                   &yearsLeft, team);
    // Just the restricted test leaves a player out, so one with PCYL at 0 who is not a restricted
    // free agent still counts.
    while (players.Next())
        count += IsRestrictedFreeAgent(yearsPro, years, yearsLeft) ? 0 : 1;
    return players.Result();
}

}  // namespace franchise
