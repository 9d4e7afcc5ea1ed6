/*
 * Builds the league grid from the TEAM table in two passes. The first reads the teams in sorted
 * order and turns conference and division ids into positions counted from 0; the second enters
 * each team in the index. Both passes depend on the order of the query. The two module functions
 * only hand on to the loading and freeing of the league structure.
 */
#include "franchise/staff/league/league_grid.h"

#include "franchise/personnel/league/league_structure.h"

#include <algorithm>

namespace franchise {

DbResult LeagueStructureModuleOpen()
{
    return LeagueStructureLoad();
}

void LeagueStructureModuleClose()
{
    LeagueStructureFree();
}
namespace {

constexpr uint8_t kHolidayHostFlag = 1;

/// Conferences and divisions are told apart by their ids as the teams come, ordered by them.
struct GroupCounter {
    int32_t previousConference = -1;
    int32_t previousDivision = -1;
    int32_t conference = -1;
    int32_t division = -1;

    void Next(int32_t conferenceId, int32_t divisionId)
    {
        // The conference is compared first, so a division id that repeats across the border still
        // opens a new group: ids (0, 3) followed by (1, 3) give conference 1, division 0.
        if (conferenceId != previousConference) {
            ++conference;
            division = 0;
        } else if (divisionId != previousDivision) {
            ++division;
        }
        previousConference = conferenceId;
        previousDivision = divisionId;
    }
};

}  // namespace

DbResult LeagueGridLoad(LeagueGrid& grid)
{
    grid = {};
    // Position 0 is a real team, so empty places need a marker of their own.
    for (auto& divisions : grid.index)
        for (auto& places : divisions)
            places.fill(kNoGridEntry);
    LeagueGridTeam entry;
    int32_t divisionId = 0;
    int32_t lastPlace = 0;
    int32_t flags = 0;
    int32_t sharing = 0;
    DbScan teams("select TGID into ?, TSNA into ?, CGID into ?, DGID into ?, TPDS into ?, TAth into ?, TAss into ? "
                 "from TEAM where TGID <= ? order by CGID, DGID, TPDS, TGID"_q,
                 &entry.team, &entry.shortName, &entry.conferenceId, &divisionId, &lastPlace, &flags, &sharing,
                 kLastLeagueTeam);
    GroupCounter groups;
    while (teams.Next()) {
        // Checked before the team is added, so a 33rd team is refused here, while too few are
        // caught after the scan.
        if (grid.teams.size() == kGridTeams)
            return DbResult::BadArgument;
        groups.Next(entry.conferenceId, divisionId);
        if (groups.conference >= kGridConferences || groups.division >= kGridDivisions)
            return DbResult::BadArgument;
        entry.conference = groups.conference;
        entry.division = groups.division;
        entry.place = lastPlace + 1;
        entry.holidayHost = (static_cast<uint32_t>(flags) & kHolidayHostFlag) != 0;
        grid.teams.push_back(entry);
        const auto group = static_cast<uint8_t>(sharing);
        grid.sharingGroups.push_back(group);
        grid.highestSharingGroup = std::max(grid.highestSharingGroup, group);
    }
    DB_TRY(teams.Result());
    if (grid.teams.size() != kGridTeams)
        return DbResult::BadArgument;
    // The teams came in place order within their division, so each takes the next free place of the index.
    for (size_t i = 0; i < grid.teams.size(); ++i) {
        const LeagueGridTeam& team = grid.teams[i];
        auto& places = grid.index[static_cast<size_t>(team.conference)][static_cast<size_t>(team.division)];
        // The search goes by free place and not by the stored one: places 1, 1, 3, 4 still fill 0
        // to 3, and a fifth team in a division finds none.
        const auto free = std::ranges::find(places, kNoGridEntry);
        if (free == places.end())
            return DbResult::BadArgument;
        *free = static_cast<int16_t>(i);
    }
    return DbResult::Ok;
}

}  // namespace franchise
