/*
 * Settles restricted free agency, has short rosters filled from the free agents, and rebuilds or
 * fills depth charts. Most of the work starts by gathering a list of teams, chosen by their head
 * skivors' switches or by the schedule, and then hands that list to a sweep or a depth routine.
 * The weekly, league-wide and user-team fills share CpuFreeAgentCursorSteps and differ in the
 * candidates they pass to it. A failed step normally ends a function through DB_TRY, whereas
 * RfaWrapUp goes on to its clean-up and reports the first error.
 */
#include "franchise/staff/steps/roster_steps.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <vector>

namespace franchise {
namespace {

/// A player whose rookie contract has just run out is a restricted free agent.
constexpr int32_t kRestrictedYearsPro = 3;
constexpr int32_t kRestrictedContractYears = 3;

/// One of the switches of the team's head skivor; false for a team that has none.
DbResult HeadSkivorSwitch(TeamId team, FourCc field, bool& on)
{
    on = false;
    bool has = false;
    DB_TRY(TeamHasHeadSkivor(team, has));
    if (has)
        DB_TRY(TeamHeadSkivorByteField(team, field, on));
    return DbResult::Ok;
}

// `rosterCheck` picks the column: TFCR when true, TFCA when false. Only the value 1 counts as set.
DbResult TeamFlag(TeamId team, bool rosterCheck, bool& set)
{
    int32_t value = 0;
    if (rosterCheck)
        DB_TRY(DbExec("select TFCR into ? from TEAM where TGID = ?"_q, &value, team));
    else
        DB_TRY(DbExec("select TFCA into ? from TEAM where TGID = ?"_q, &value, team));
    set = value == 1;
    return DbResult::Ok;
}

bool PlaysInWeek(TeamId team, int32_t week)
{
    // Week and status are repeated in both halves, so that a match on either team column is held
    // to the same week and to games still scheduled.
    return DbCount("select * from SCHD where SEWN = ? and GSTA = ? and GHTG = ? or SEWN = ? and GSTA = ? and "
                   "GATG = ?"_q,
                   week, GameStatus::Scheduled, team, week, GameStatus::Scheduled, team) != 0;
}

/// The two sweeps over the teams whose head skivor leaves the roster to the computer: the teams that must check
/// their whole roster first, then those whose healthy players fall short, as the first sweep has left them.
DbResult CpuFreeAgentCursorSteps(std::span<const TeamId> candidates)
{
    std::vector<TeamId> computerFilled;
    std::vector<TeamId> wholeRoster;
    for (const TeamId team : candidates) {
        bool fills = false;
        DB_TRY(HeadSkivorSwitch(team, "CFFR"_cc, fills));
        if (!fills)
            continue;
        // Kept apart from `wholeRoster` because the second sweep considers all of these teams,
        // including those that the first one handles. Their TFCA flag must not be read in this
        // loop, as it would predate the first sweep.
        computerFilled.push_back(team);
        bool check = false;
        DB_TRY(TeamFlag(team, true, check));
        if (check)
            wholeRoster.push_back(team);
    }
    DB_TRY(CpuFreeAgentSweep(wholeRoster, RosterMeasure::All));
    std::vector<TeamId> healthy;
    for (const TeamId team : computerFilled) {
        bool check = false;
        DB_TRY(TeamFlag(team, false, check));
        if (check)
            healthy.push_back(team);
    }
    return CpuFreeAgentSweep(healthy, RosterMeasure::Available);
}

/// The league teams whose head skivor has the switch on.
DbResult TeamsWhere(FourCc field, std::vector<TeamId>& teams)
{
    teams.clear();
    for (const TeamId team : LeagueTeams()) {
        bool on = false;
        DB_TRY(HeadSkivorSwitch(team, field, on));
        if (on)
            teams.push_back(team);
    }
    return DbResult::Ok;
}

DbResult ComputerDepthTeams(std::vector<TeamId>& teams)
{
    teams.clear();
    TeamId team = kNoTeam;
    DbScan heads("select TGID into ? from SKVR where TGID <= ? and CFRR = 1 and COPS = ?"_q, &team, kLastLeagueTeam,
                 StaffPost::Head);
    // Each Next() overwrites `team`, so the id is copied into the list before the scan moves on.
    // Finding no such team is a success with an empty list.
    while (heads.Next())
        teams.push_back(team);
    return AllowNoRow(heads.Result());
}

DepthOrder DepthOrderOf(bool teamView)
{
    return teamView ? DepthOrder::TeamView : DepthOrder::Overall;
}

/// The players of the team whose restricted free agency is still to be settled.
DbResult RestrictedOf(TeamId team, std::vector<PlayerId>& players)
{
    players.clear();
    PlayerId player = kNoPlayer;
    // A player with PYRP 3, PCON 3 and PCYL 0 matches; with PCYL 1 he does not.
    DbScan rows("select PGID into ? from PLAY where TGID = ? and PYRP = ? and PCON = ? and PCYL = 0"_q, &player, team,
                kRestrictedYearsPro, kRestrictedContractYears);
    while (rows.Next())
        players.push_back(player);
    return AllowNoRow(rows.Result());
}

}  // namespace

DbResult RfaSettleAll()
{
    for (const TeamId team : LeagueTeams()) {
        std::vector<PlayerId> players;
        // The list is complete before anyone is settled, so no scan of PLAY is open while releases
        // and signings run.
        DB_TRY(RestrictedOf(team, players));
        for (const PlayerId player : players) {
            TeamId bidder = kNoTeam;
            // The player needs a row in RFPL: without AllowNoRow, a missing one ends the settling
            // here, with earlier players already settled.
            DB_TRY(DbExec("select FABD into ? from RFPL where PGID = ?"_q, &bidder, player));
            if (bidder == kNoTeam)
                DB_TRY(PlayerRelease(player, team));
            else
                DB_TRY(RfaCompleteSigning(player));
        }
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult RfaWrapUp()
{
    // Settling has to precede the deletes, because RfaSettleAll reads each bidder from RFPL. It is
    // skipped when deactivation fails or the franchise is closing, but the clean-up still runs.
    DbResult result = RfaDeactivate();
    if (result == DbResult::Ok && !FranIsClosing())
        result = RfaSettleAll();
    // The period's tables are emptied whatever failed before, so that no half-settled period is left behind.
    result = FirstFailure(result, AllowNoRow(DbExec("delete from RFPL"_q)));
    // The statement is an argument, so it is executed before FirstFailure compares results, even
    // when `result` already holds an error.
    result = FirstFailure(result, AllowNoRow(DbExec("delete from RFTE"_q)));
    result = FirstFailure(result, TmevClear());
    result = FirstFailure(result, AllowNoRow(DbExec("delete from RFST"_q)));
    return FirstFailure(result, DbExec("update RFIN set SOST = 0"_q));
}

DbResult CpuFreeAgentWeekSteps()
{
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    std::vector<TeamId> playing;
    for (const TeamId team : LeagueTeams())
        if (PlaysInWeek(team, week))
            playing.push_back(team);
    return CpuFreeAgentCursorSteps(playing);
}

DbResult CpuFreeAgentSteps()
{
    return CpuFreeAgentCursorSteps(LeagueTeams());
}

DbResult UserTeamsRosterSteps()
{
    std::vector<TeamId> userTeams;
    DB_TRY(TeamsWhere("CFUC"_cc, userTeams));
    // Signings come before the rebuild so that the new charts can include them. The sweep applies
    // its own CFFR test: a user team with CFFR off is not filled here, yet its chart is still
    // rebuilt if CFRR is on.
    DB_TRY(CpuFreeAgentCursorSteps(userTeams));
    std::vector<TeamId> rebuilt;
    for (const TeamId team : userTeams) {
        bool keeps = false;
        DB_TRY(HeadSkivorSwitch(team, "CFRR"_cc, keeps));
        if (keeps)
            rebuilt.push_back(team);
    }
    return TeamsDepthRebuild(rebuilt, DepthOrder::TeamView);
}

DbResult DepthChartsComputerRebuild(bool teamView)
{
    std::vector<TeamId> teams;
    DB_TRY(ComputerDepthTeams(teams));
    for (const TeamId team : teams) {
        // Passing one team at a time lets the progress pump run between rebuilds;
        // DepthChartsComputerFill hands over the whole list in one call.
        DB_TRY(TeamsDepthRebuild(std::span(&team, 1), DepthOrderOf(teamView)));
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult DepthChartsComputerFill(bool teamView)
{
    std::vector<TeamId> teams;
    DB_TRY(ComputerDepthTeams(teams));
    return TeamsDepthFill(teams, DepthOrderOf(teamView));
}

}  // namespace franchise
