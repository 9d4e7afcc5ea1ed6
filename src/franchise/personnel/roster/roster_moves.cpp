/*
 * Moves a player by rewriting his team in PLAY and then brings what depends on it into line, from
 * his injury and number to the depth chart, ratings and captains. Adding and removing are the two
 * basic moves, and a trade is built from them with the depth-chart slots carried across. The pool
 * teams, such as free agency, take a short path on which only the player's row and his injury
 * change. Order matters throughout: facts are read before the step that would erase them, and
 * ratings are computed after the depth chart they rest on. The refreshes at the end recompute
 * whole teams without moving anyone.
 */
#include "franchise/personnel/roster/roster_moves.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/jerseys.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/steps/team_steps.h"
#include "franchise/season/weeks.h"

namespace franchise {
namespace {

// The pool is the whole inclusive range between these two ids, so any id that lies between them is
// treated as a pool team too.
constexpr TeamId kFirstPoolTeam = kFreeAgentTeam;
constexpr TeamId kLastPoolTeam = kNoTeam;
/// A player this good at returning kicks is listed as a returner too.
constexpr int32_t kReturnerRating = 49;
/// The type of a team that has moved to a new city.
constexpr int32_t kRelocatedTeamType = 5;
// A player's rows in these tables are deleted when he leaves a league team. Each table is looked
// for first, since it need not exist at the time.
constexpr std::array<FourCc, 3> kLeavingTables{"PLSU"_cc, "PFTA"_cc, "PLIA"_cc};
// In the same order as CaptainSlots, since CaptainLeaves uses one index for both.
constexpr std::array<FourCc, 3> kCaptainFields{"CPT1"_cc, "CPT2"_cc, "CPT3"_cc};

bool IsPoolTeam(TeamId team)
{
    return team >= kFirstPoolTeam && team <= kLastPoolTeam;
}

// A healthy player has no row in INJY, so finding none to update counts as success.
DbResult InjuryFollows(PlayerId player, TeamId team)
{
    return AllowNoRow(DbExec("update INJY set TGID = ? where PGID = ?"_q, team, player));
}

DbResult Refresh(TeamId team, bool ratings, bool importance)
{
    if (ratings)
        DB_TRY(TeamRatingsUpdate(team));
    if (importance)
        DB_TRY(TeamPlayersRefreshImportance(team));
    return DbResult::Ok;
}

/// A captain who leaves is replaced while games are being played.
DbResult CaptainLeaves(PlayerId player, TeamId team)
{
    if (!DbTableExists("TCPT"_cc))
        return DbResult::Ok;
    CaptainSlots captains{};
    const DbResult read = DbExec("select CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT where TGID = ?"_q,
                                 &captains[0], &captains[1], &captains[2], team);
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    bool wasCaptain = false;
    // Empties his place both in the array and in the table and keeps the others where they are: if
    // the second of three captains leaves, the first and third stay and the middle one reads
    // kNoPlayer.
    for (size_t i = 0; i < captains.size(); ++i) {
        if (captains[i] != player)
            continue;
        captains[i] = kNoPlayer;
        wasCaptain = true;
        DB_TRY(DbExec("update TCPT set ? = ? where TGID = ?"_q, kCaptainFields[i], kNoPlayer, team));
    }
    if (!wasCaptain)
        return DbResult::Ok;
    WeekType week = WeekType::Unknown;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &week));
    // Outside the regular season and the rounds from wild card to championship, the emptied place
    // is left open.
    const bool gamesOn = week == WeekType::Regular || (week >= WeekType::WildCard && week <= WeekType::Championship);
    return gamesOn ? TeamCaptainsFill(team, captains, StoreCaptains::Yes) : DbResult::Ok;
}

}  // namespace

DbResult RosterAddPlayer(TeamId team, PlayerId player, RosterRefresh refresh)
{
    if (IsPoolTeam(team)) {
        DB_TRY(DbExec("update PLAY set TGID = ?, PYWT = 0 where PGID = ?"_q, team, player));
        return InjuryFollows(player, team);
    }
    int32_t jersey = kNoJersey;
    int32_t position = 0;
    int32_t kickReturn = 0;
    DB_TRY(DbExec("select PJEN into ?, PPOS into ?, PKRT into ? from PLAY where PGID = ?"_q, &jersey, &position,
                  &kickReturn, player));
    JerseySet taken;
    // Read before his row names this team, so that the number he brings along does not count as
    // taken by himself.
    DB_TRY(TeamJerseysInUse(team, taken));
    const int32_t number = PickJerseyNumber(static_cast<Position>(position), jersey, taken);
    DB_TRY(DbExec("update PLAY set TGID = ?, PJEN = ?, PYWT = 0 where PGID = ?"_q, team, number, player));
    DB_TRY(InjuryFollows(player, team));
    if (team == FranUserTeamId())
        DB_TRY(DbExec("update PLAY set SCRG = 0 where PGID = ?"_q, player));
    // Has to follow the update of PLAY, so that the number he was just given is included.
    DB_TRY(TeamStoreJerseysInUse(team));
    if (refresh.depthChart) {
        DB_TRY(DepthChartInsert(kFranchiseDepth, team, player, static_cast<Position>(position), kAnyDepth));
        // The comparison is strict: a rating of 49 adds nothing, while 50 lists him at both return
        // slots on top of his own position.
        if (kickReturn > kReturnerRating) {
            DB_TRY(DepthChartInsert(kFranchiseDepth, team, player, Position::KR, kAnyDepth));
            DB_TRY(DepthChartInsert(kFranchiseDepth, team, player, Position::PR, kAnyDepth));
        }
    }
    DB_TRY(TeamPayrollStore(team, ReservePay::LeftOut, CapCharge::Counted));
    return Refresh(team, refresh.ratings, refresh.importance);
}

// The destination receives only the player and his injury; joining a league team properly is the
// work of RosterAddPlayer. His jersey number is left in PLAY, where RosterAddPlayer later reads it
// as the one he brings.
DbResult RosterRemovePlayer(PlayerId player, TeamId team, TeamId destination, RosterRefresh refresh)
{
    if (IsPoolTeam(team)) {
        DB_TRY(DbExec("update PLAY set TGID = ?, PYWT = 0 where PGID = ?"_q, destination, player));
        return InjuryFollows(player, destination);
    }
    DB_TRY(DbExec("update PLAY set TGID = ?, PYWT = 0, PFHO = 0 where PGID = ?"_q, destination, player));
    DB_TRY(InjuryFollows(player, destination));
    // The numbers in use are counted afresh from those who stay.
    DB_TRY(TeamStoreJerseysInUse(team));
    DB_TRY(DbExec("update TEAM set TFCR = 1 where TGID = ?"_q, team));
    for (const FourCc table : kLeavingTables) {
        if (DbTableExists(table))
            DB_TRY(DbExec("delete from ? where PGID = ?"_q, table, player));
    }
    // Comes before the refresh, because the team's ratings are worked out from the starters on its
    // depth chart.
    DB_TRY(DepthChartRemovePlayer("DCHT"_cc, team, player, DepthGap::Close));
    DB_TRY(Refresh(team, refresh.ratings, refresh.importance));
    // Comes last, when he is already off the team whose captains may be filled up.
    return CaptainLeaves(player, team);
}

DbResult RosterTradePlayer(TeamId from, TeamId to, PlayerId player)
{
    // The slots must be noted now, because removing him deletes these rows from the depth chart.
    std::vector<Position> slots;
    int32_t slot = 0;
    DbScan listed("select PPOS into ? from DCHT where TGID = ? and PGID = ?"_q, &slot, from, player);
    while (listed.Next())
        slots.push_back(static_cast<Position>(slot));
    DB_TRY(listed.Result());
    // A free agent has no team bookkeeping to undo. Anyone else passes through kNoTeam, and his
    // old team is refreshed in full on the way.
    if (from != kFreeAgentTeam)
        DB_TRY(RosterRemovePlayer(player, from, kNoTeam));
    // Added without any refresh, since he is listed below at his old slots and the ratings have to
    // wait for that. One who was listed at WR and KR gets just those two, even if his return
    // rating would also have earned him PR. The payroll is stored here all the same.
    DB_TRY(RosterAddPlayer(to, player, kNoRosterRefresh));
    DB_TRY(DbExec("update PLAY set PPTI = ? where PGID = ?"_q, from, player));
    if (to == kFreeAgentTeam)
        return DbResult::Ok;
    for (const Position each : slots)
        DB_TRY(DepthChartInsert(kFranchiseDepth, to, player, each, kAnyDepth));
    return Refresh(to, true, true);
}

DbResult TeamTypeFiveRefresh()
{
    // The ids are collected before any work starts, because the ratings update writes to TEAM, the
    // table being scanned.
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    DbScan moved("select TGID into ? from TEAM where TTYP = ?"_q, &team, kRelocatedTeamType);
    while (moved.Next())
        teams.push_back(team);
    DB_TRY(moved.Result());
    for (const TeamId each : teams) {
        DB_TRY(TeamPayrollStore(each, ReservePay::Counted, CapCharge::Counted));
        DB_TRY(TeamRatingsUpdate(each));
        DB_TRY(TeamStoreJerseysInUse(each));
        DB_TRY(TeamPlayersRefreshImportance(each));
        ProgressPump();
    }
    return DbResult::Ok;
}

// Stops at the first failure, so the teams after it keep their earlier ratings.
DbResult TeamsRatingsRefresh(std::span<const TeamId> teams)
{
    for (const TeamId team : teams)
        DB_TRY(TeamRatingsUpdate(team));
    return DbResult::Ok;
}

DbResult LeagueRatingsRefresh()
{
    const std::vector<TeamId> teams(LeagueTeams().begin(), LeagueTeams().end());
    return TeamsRatingsRefresh(teams);
}

}  // namespace franchise
