#include "franchise/staff/skivors/skivor_preferences.h"

#include "franchise/data/playbook_list.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <array>
#include <vector>

namespace franchise {
namespace {

/// The depth slot of the running backs.
constexpr int32_t kRunningBackSlot = 1;
/// The starter's share of the carries by how many points of POVR he leads his backup: none or less, then 1 to 8.
constexpr std::array<int32_t, 9> kStarterShare{50, 60, 65, 70, 73, 76, 79, 82, 85};
/// A starter far ahead, or one without a backup.
constexpr int32_t kWorkhorseShare = 90;
/// Defence types of a front of three and of four linemen.
constexpr int32_t kThreeFourFront = 5;
constexpr int32_t kFourThreeFront = 95;
constexpr int32_t kMoraleStep = 5;

}  // namespace

DbResult SkivorRunningBackShare(TeamId team, BackShareUpdate when)
{
    SkivorId head = kNoSkivor;
    int32_t computerKeepsChart = 0;
    const DbResult found = DbExec("select CCID into ?, CFRR into ? from SKVR where TGID = ? and COPS = 0"_q, &head,
                                  &computerKeepsChart, team);
    if (IsNoRow(found))
        return DbResult::Ok;
    DB_TRY(found);
    if (when == BackShareUpdate::IfComputerKeepsDepthChart && computerKeepsChart != 1)
        return DbResult::Ok;
    std::vector<int32_t> ratings;
    PlayerId player = kNoPlayer;
    DbScan backs("select PGID into ? from DCHT where TGID = ? and PPOS = ? order by ddep asc"_q, &player, team,
                 kRunningBackSlot);
    std::vector<PlayerId> players;
    while (backs.Next() && players.size() < 2)
        players.push_back(player);
    DB_TRY(AllowNoRow(backs.Result()));
    for (const PlayerId back : players) {
        int32_t overall = 0;
        DB_TRY(DbExec("select POVR into ? from PLAY where PGID = ?"_q, &overall, back));
        ratings.push_back(overall);
    }
    int32_t share = kWorkhorseShare;
    if (ratings.size() == 2) {
        const int32_t lead = ratings[0] - ratings[1];
        if (lead <= 0)
            share = kStarterShare[0];
        else if (lead < static_cast<int32_t>(kStarterShare.size()))
            share = kStarterShare[static_cast<size_t>(lead)];
    }
    return DbExec("update SKVR set CRBT = ? where CCID = ?"_q, share, head);
}

DbResult SkivorPlaybookPrefsResolve(TeamId team, PlaybookPrefs& prefs)
{
    int32_t offense = 0;
    int32_t defense = 0;
    DB_TRY(DbExec("select TOPB into ?, TDPB into ? from TEAM where TGID = ?"_q, &offense, &defense, team));
    if (prefs.offense == PlaybookPrefs::kTeamsPlaybook)
        prefs.offense = offense;
    if (prefs.defense == PlaybookPrefs::kTeamsPlaybook)
        prefs.defense = defense;
    if (prefs.front == PlaybookPrefs::kPlaybooksFront) {
        bool threeFour = false;
        DB_TRY(GetPlaybookThreeFour(prefs.defense, threeFour, PlaybookSide::Defence));
        prefs.front = threeFour ? kThreeFourFront : kFourThreeFront;
    }
    return DbResult::Ok;
}

DbResult PlayerMoraleFromSkivor(int32_t kind, PlayerId player)
{
    // The wide exchanges move morale from -20 to 15, the others from -10 to 5, in steps of five.
    constexpr int32_t kWideSteps = 8;
    constexpr int32_t kNarrowSteps = 4;
    const bool wide = kind == 0 || kind == 2;
    const int32_t steps = wide ? kWideSteps : kNarrowSteps;
    const int32_t change = kMoraleStep * (FranRandom(0, steps) - steps / 2);
    int32_t morale = 0;
    DB_TRY(DbExec("select motb into ? from PLAY where PGID = ?"_q, &morale, player));
    constexpr int32_t kLowestMorale = -128;
    constexpr int32_t kHighestMorale = 127;
    return DbExec("update PLAY set motb = ? where PGID = ?"_q,
                  std::clamp(morale + change, kLowestMorale, kHighestMorale), player);
}

}  // namespace franchise
