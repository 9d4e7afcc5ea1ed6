#include "match/setup/match_teams.h"

#include <array>

namespace match {

using namespace franchise;

namespace {

struct TeamValues {
    std::array<int32_t, 2> teamIds{kNoTeam, kNoTeam};
    std::array<int32_t, 2> toids{kNoTeam, kNoTeam};
    std::array<int32_t, 2> logos{};
};
TeamValues teams;

bool SlotValid(int32_t slot)
{
    return slot == 0 || slot == 1;
}

}  // namespace

DbResult TeamDbLoad()
{
    teams.teamIds = {GameInfoHomeTeam(), GameInfoAwayTeam()};
    for (size_t slot = 0; slot < teams.teamIds.size(); ++slot) {
        teams.toids[slot] = kNoTeam;
        DB_TRY(DbExec("select TLGL into ?, TOID into ? from TEAM where TGID = ?"_q, &teams.logos[slot],
                      &teams.toids[slot], teams.teamIds[slot]));
    }
    return DbResult::Ok;
}

void TeamDbClear()
{
    teams.teamIds = {kNoTeam, kNoTeam};
    teams.toids = {kNoTeam, kNoTeam};
}

int32_t TeamDbTeamId0()
{
    return teams.teamIds[0];
}

int32_t TeamDbTeamId1()
{
    return teams.teamIds[1];
}

int32_t TeamDbTeamId(int32_t slot)
{
    return SlotValid(slot) ? teams.teamIds[static_cast<size_t>(slot)] : kNoTeam;
}

int32_t TeamDbToid(int32_t slot)
{
    return SlotValid(slot) ? teams.toids[static_cast<size_t>(slot)] : kNoTeam;
}

int32_t TeamDbLogoIndex(int32_t slot)
{
    return SlotValid(slot) ? teams.logos[static_cast<size_t>(slot)] : 0;
}

bool TeamDbBothSet()
{
    return teams.teamIds[0] != kNoTeam && teams.teamIds[1] != kNoTeam;
}

int32_t TeamDbSlotOfTeam(int32_t teamId)
{
    if (teamId == teams.teamIds[0])
        return static_cast<int32_t>(TeamSlot::Home);
    if (teamId == teams.teamIds[1])
        return static_cast<int32_t>(TeamSlot::Away);
    return static_cast<int32_t>(TeamSlot::Neither);
}

int32_t GameInfoHomeTeam()
{
    int32_t team = kNoTeam;
    (void)DbExec("select GHTG into ? from GINF"_q, &team);
    return team;
}

int32_t GameInfoAwayTeam()
{
    int32_t team = kNoTeam;
    (void)DbExec("select GATG into ? from GINF"_q, &team);
    return team;
}

int32_t GameInfoHomeScore()
{
    int32_t score = 0;
    (void)DbExec("select GHSC into ? from GINF"_q, &score);
    return score;
}

int32_t GameInfoAwayScore()
{
    int32_t score = 0;
    (void)DbExec("select GASC into ? from GINF"_q, &score);
    return score;
}

int32_t GameInfoScore(int32_t slot)
{
    return slot == static_cast<int32_t>(TeamSlot::Away) ? GameInfoAwayScore() : GameInfoHomeScore();
}

DbResult GameInfoSetScore(int32_t slot, int32_t score)
{
    if (slot == static_cast<int32_t>(TeamSlot::Away))
        return DbExec("update GINF set GASC = ?"_q, score);
    return DbExec("update GINF set GHSC = ?"_q, score);
}

DbResult SidePlayersLoad(int32_t side, const SidePlayerIds& players, SidePlayerStore store)
{
    if (!SlotValid(side) || store == nullptr)
        return DbResult::Ok;
    const int32_t team = TeamDbTeamId(SideToTeamIndex(side));
    int32_t playerId = 0;
    DbScan rows("select PGID into ? from PLGA where TGID = ?"_q, &playerId, team);
    while (rows.Next()) {
        for (size_t slot = 0; slot < players.size(); ++slot) {
            if (players[slot] == playerId) {
                store(side, static_cast<int32_t>(slot), playerId);
                break;
            }
        }
    }
    return rows.Result();
}

}  // namespace match
