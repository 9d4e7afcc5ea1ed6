// A waived player's way off waivers: to the team that claims him, which takes over his remaining salaries, or to free
// agency.
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/releases.h"

namespace franchise {

DbResult PlayerWaiverResolve(PlayerId player, TeamId team)
{
    if (team == kFreeAgentTeam) {
        DB_TRY(DbExec("update PLAY set TGID = ?, PYWT = 0 where PGID = ?"_q, kFreeAgentTeam, player));
        DB_TRY(AllowNoRow(DbExec("update INJY set TGID = ? where PGID = ?"_q, kFreeAgentTeam, player)));
        DB_TRY(PlayerContractClear(player));
    } else {
        PlayerContract contract;
        DB_TRY(PlayerContractRead(player, contract));
        DB_TRY(FaSign(player, team, ContractTerms{contract.RemainingSalary(), 0, contract.yearsLeft}));
    }
    return WaiverNotify(player, team);
}

}  // namespace franchise
