#include "franchise/season/steps/team_steps.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/captains.h"
#include "franchise/records/roster/jerseys.h"

#include <algorithm>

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
