#include "franchise/season/steps/team_steps.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/captains.h"
#include "franchise/records/roster/jerseys.h"
#include "franchise/records/setup/setup_slots.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace franchise {

DbResult TeamCaptainsFill(TeamId team, CaptainSlots& captains, StoreCaptains store)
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
    if (store == StoreCaptains::No)
        return DbResult::Ok;
    return DbExec("update TCPT set CPT1 = ?, CPT2 = ?, CPT3 = ? where TGID = ?"_q, captains[0], captains[1],
                  captains[2], team);
}

DbResult TeamCaptainsCheckInjured(TeamId team, CaptainSlots& captains)
{
    bool cleared = false;
    for (PlayerId& captain : captains) {
        if (captain != kNoPlayer && DbExists("select * from INJY where PGID = ?"_q, captain)) {
            captain = kNoPlayer;
            cleared = true;
        }
    }
    return cleared ? TeamCaptainsFill(team, captains, StoreCaptains::No) : DbResult::Ok;
}

ConferencePair ConferenceOrderOf(int32_t season)
{
    const std::span<const int32_t> conferences = LeagueConferences();
    const auto count = static_cast<int32_t>(conferences.size());
    if (count == 0 || season < 0)
        return {kNoConference, kNoConference};
    const int32_t first = (2 * season) % count;
    const auto entry = [&](int32_t index) {
        return index < count ? conferences[static_cast<size_t>(index)] : kNoConference;
    };
    const int32_t a = entry(first);
    const int32_t b = entry(first + 1);
    return season % 2 == 1 ? ConferencePair{a, b} : ConferencePair{b, a};
}

namespace {

/// What a one-off game's stand-in takes from its team: everything a match reads of a team but its stadium and city,
/// which it shares with the team it stands for. The rows take the stand-in's id, and its players and staff get ids of
/// their own beside those of the team they copy.
constexpr TeamCopyMasks kOneOffTeamCopy{
    .tables = kTeamDepthChart | kTeamInjuries | kTeamCustomUniforms | kTeamCustomLook | kTeamUniforms | kTeamStaff |
              kTeamPlayers | kTeamRow,
    .ids = kNewTeamIds | kNewPlayerIds | kNewSkivorIds,
};

/// A one-off game's side: set-up slot, the team that stands in it, the team it comes from and where its data is read.
DbResult OneOffSlotSet(int32_t slot, TeamId slotTeam, TeamId source, bool fromLeague)
{
    // A team brought from the league file is described by its row there, which is also where its data is copied
    // from: the franchise's team of the same id, when there is one, is another team, since the franchise gave its
    // teams ids of its own. Only a league team without a row in the league is looked for in the franchise.
    DbValueList row{"TTYP"_cc, "TDRI"_cc, "CGID"_cc, "DGID"_cc, "DISN"_cc};
    const DbCond ofSource = DbCol("TGID"_cc) == source;
    DbResult read = fromLeague ? DbSelectFirst(DbTableList(kLeagueDb, "TEAM"_cc), ofSource, row) : DbResult::NoRow;
    if (read == DbResult::NoRow)
        read = DbSelectFirst("TEAM"_cc, ofSource, row);
    DB_TRY(read);
    const SetupTeam team{.team = slotTeam, .source = source, .type = row.Int("TTYP"_cc), .image = row.Int("TDRI"_cc)};
    const SetupPlace place{row.Int("CGID"_cc), row.Int("DGID"_cc), row.Int("DISN"_cc)};
    DB_TRY(SetupSlotWriteTeam(slot, team));
    DB_TRY(SetupSlotSetPlace(slot, place));
    return SetupSlotSetLoadFlag(slot, fromLeague ? SetupSource::League : SetupSource::CurrentDatabase);
}

}  // namespace

DbResult AllStarTeamsSet(TeamId home, TeamId away, bool homeFlag, bool awayFlag)
{
    DB_TRY(OneOffSlotSet(0, kHomeSlotTeam, home, homeFlag));
    DB_TRY(OneOffSlotSet(1, kAwaySlotTeam, away, awayFlag));
    // The stand-ins are then built from the teams they stand for: without rows, players and depth charts of their
    // own the match would find nobody to play.
    constexpr int32_t kOneOffSlots[] = {0, 1};
    DB_TRY(SetupSlotCopyWithContext(kOneOffSlots, kOneOffTeamCopy));
    // Played on one machine, the players of the two teams are listed under the teams that stand in for them, so that
    // what counts a team's available players counts theirs.
    if (IsOnlineMatchMode())
        return DbResult::Ok;
    for (const auto& [slotTeam, source] : {std::pair{kHomeSlotTeam, home}, std::pair{kAwaySlotTeam, away}}) {
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, source);
        while (rows.Next())
            players.push_back(player);
        DB_TRY(rows.Result());
        for (const PlayerId listed : players)
            DB_TRY(DbExec("insert into PLIA set TGID = ?, PGID = ?"_q, slotTeam, listed));
    }
    return DbResult::Ok;
}

DbResult InjuryReportReset()
{
    DB_TRY(AllowNoRow(DbExec("update INJY set INIR = 0"_q)));
    return LeaguePayrollStore();
}

DbResult TeamNamesRefresh()
{
    for (const TeamId team : LeagueTeams())
        DB_TRY(TeamStoreJerseysInUse(team));
    return DbResult::Ok;
}

}  // namespace franchise
