/*
 * Prepares the team rows for a new season or franchise, working directly on the database.
 * NewSeasonTeamsReset clears the values of the past season and calls AllStarTeamsAlign when the
 * schedule holds an all-star game. TeamRivalIdsToTeamIds stands apart: it applies the replacements
 * first and then translates rivals from source ids (TOID) to team ids (TGID).
 */
#include "franchise/records/setup/team_upkeep.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/steps/team_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/league/season_records.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr std::array kRivalFields{"TRV1"_cc, "TRV2"_cc, "TRV3"_cc};
/// Free while the all-star teams change places.
constexpr TeamId kSpareTeam = 1012;

// No team may have the id `to` yet; otherwise two would share it and the next renumbering would
// move both. A team without rows in TUNI is accepted.
DbResult RenumberTeam(TeamId from, TeamId to)
{
    DB_TRY(DbExec("update TEAM set TGID = ? where TGID = ?"_q, to, from));
    return AllowNoRow(DbExec("update TUNI set TGID = ? where TGID = ?"_q, to, from));
}

// Runs before the translation, so both ids must be in the numbering the lists still use, that of
// TOID. The TSRI counters restart at 0 for the new pair.
DbResult HandOverRivalries(TeamReplacement replacement)
{
    const auto [newTeam, oldTeam] = replacement;
    for (const FourCc field : kRivalFields)
        DB_TRY(AllowNoRow(DbExec("update TEAM set ? = ? where ? = ?"_q, field, newTeam, field, oldTeam)));
    for (const FourCc field : {"TGID"_cc, "TRIV"_cc})
        DB_TRY(AllowNoRow(DbExec("update TSRI set ? = ?, TCWI = 0, TCLO = 0, TCTI = 0, TCLS = 0 where ? = ?"_q, field,
                                 newTeam, field, oldTeam)));
    return DbResult::Ok;
}

}  // namespace

DbResult AllStarTeamsAlign()
{
    int32_t season = 0;
    int32_t conference = 0;
    TeamId firstSource{};
    TeamId secondSource{};
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DB_TRY(DbExec("select CGID into ?, TOID into ? from TEAM where TGID = ?"_q, &conference, &firstSource,
                  kFirstAllStarTeam));
    if (conference == ConferenceOrderOf(season).first)
        return DbResult::Ok;

    DB_TRY(DbExec("select TOID into ? from TEAM where TGID = ?"_q, &secondSource, kSecondAllStarTeam));
    // Going through the spare id keeps the two teams apart at each step. The TOIDs are then
    // written back by id: with sources 10 and 20, the rows change places, but the first id still
    // has source 10 and the second 20.
    DB_TRY(RenumberTeam(kFirstAllStarTeam, kSpareTeam));
    DB_TRY(RenumberTeam(kSecondAllStarTeam, kFirstAllStarTeam));
    DB_TRY(RenumberTeam(kSpareTeam, kSecondAllStarTeam));
    DB_TRY(DbExec("update TEAM set TOID = ? where TGID = ?"_q, firstSource, kFirstAllStarTeam));
    return DbExec("update TEAM set TOID = ? where TGID = ?"_q, secondSource, kSecondAllStarTeam);
}

DbResult NewSeasonTeamsReset()
{
    ScheduleStage stage{};
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage == ScheduleStage::Preseason)
        DB_TRY(DbExec("update TEAM set TUFT = 0"_q));
    DB_TRY(TeamSeasonStatsReset());
    return DbExists("select * from SCHD where SEWT = ?"_q, WeekType::AllStar) ? AllStarTeamsAlign() : DbResult::Ok;
}

DbResult TeamSetVisible(TeamId team, TeamVisibility visibility)
{
    return DbExec("update TEAM set TVIS = ? where TGID = ?"_q, visibility, team);
}

DbResult TeamRivalIdsToTeamIds(std::span<const TeamReplacement> replacements)
{
    // The order counts: with B for A and then C for B, the rivalries of A end up with C.
    for (const TeamReplacement& replacement : replacements)
        DB_TRY(HandOverRivalries(replacement));

    std::map<TeamId, TeamId> teamOfSource;
    DbScan teams("select * from TEAM"_q);
    // If several teams share a TOID, emplace keeps the first one read.
    while (teams.Next())
        teamOfSource.emplace(teams.Int("TOID"_cc), teams.Int("TGID"_cc));
    DB_TRY(teams.Result());
    teams.Close();
    const auto teamOf = [&](TeamId source, TeamId otherwise) {
        return teamOfSource.contains(source) ? teamOfSource[source] : otherwise;
    };

    DB_TRY(AllowNoRow(DbUpdateByCallback("TEAM"_cc, {}, DbValueList(kRivalFields), [&](DbValueList& rivals) {
        // A rival among the special teams marks a list that already holds team ids.
        if (std::ranges::any_of(rivals, [](const DbValueEntry& rival) {
                // One such rival is enough to leave the whole row alone. This includes the kNoTeam
                // written below for an unknown source.
                return rival.value.Int() >= kFreeAgentTeam && rival.value.Int() <= kNoTeam;
            }))
            return false;
        for (DbValueEntry& rival : rivals)
            rival.value = teamOf(rival.value.Int(), kNoTeam);
        return true;
    })));
    return AllowNoRow(DbUpdateByCallback("TSRI"_cc, {}, {"TGID"_cc, "TRIV"_cc}, [&](DbValueList& pair) {
        // An id that is no team's TOID is kept here, whereas a rival list gets kNoTeam for it.
        for (DbValueEntry& team : pair)
            team.value = teamOf(team.value.Int(), team.value.Int());
        return true;
    }));
}

}  // namespace franchise
