/*
 * Keeps the list of players whom the user claims, and decides which team gets a waived player.
 * ClaimResolve goes through the teams in the order given by ClaimOrder and names the first that
 * can pay him, has room and wants him. The user's team wants those on the list in FWCL; the others
 * want whoever betters a player they have. Nothing is moved here: the resolving only reads.
 */
#include "franchise/records/roster/waiver_claims.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/milestones.h"

#include <algorithm>

namespace franchise {
namespace {

/// A team of this many players claims nobody.
constexpr int32_t kFullRoster = 55;
constexpr int32_t kLeagueTeamType = 0;
constexpr int32_t kHeadSkivorPost = 0;

/// Working days until claims close: fewest while rosters are cut, more in spring, most the rest of the year.
constexpr int32_t kClaimDaysWhileCutting = 1;
constexpr int32_t kClaimDaysInSpring = 3;
constexpr int32_t kClaimDaysOtherwise = 10;

struct ClaimRank {
    TeamId team = kNoTeam;
    int32_t wins = 0;
    int32_t ties = 0;
    int32_t losses = 0;
    bool user = false;
};

/// The salary of the contract's current year; 0 when it cannot be read.
int32_t CurrentSalary(PlayerId player)
{
    PlayerContract contract;
    if (PlayerContractRead(player, contract) != DbResult::Ok)
        return 0;
    // Years already served are the index of the current salary: a contract of 4 years with 3 left
    // gives 1, the second salary.
    const int32_t year = contract.terms.years - contract.yearsLeft;
    if (year < 0 || static_cast<size_t>(year) >= contract.salaries.size())
        return 0;
    return contract.salaries[static_cast<size_t>(year)];
}

bool Counted(Slot day)
{
    const Weekday weekday = CalWeekdayOfSlot(day);
    return weekday != Weekday::Sunday && weekday != Weekday::Saturday;
}

}  // namespace

DbResult ClaimListAdd(PlayerId player)
{
    return DbExec("insert into FWCL set PGID = ?"_q, player);
}

// A missing table counts as an empty list, here and in ClaimListRemove. ClaimListAdd makes no such
// test and needs the table to be there.
bool ClaimListHas(PlayerId player)
{
    return DbTableExists("FWCL"_cc) && DbExists("select * from FWCL where PGID = ?"_q, player);
}

DbResult ClaimListRemove(PlayerId player)
{
    if (!DbTableExists("FWCL"_cc))
        return DbResult::Ok;
    return AllowNoRow(DbExec("delete from FWCL where PGID = ?"_q, player));
}

DbResult ClaimOrder(std::vector<TeamId>& teams)
{
    teams.clear();
    std::vector<ClaimRank> ranks;
    ClaimRank rank;
    // A team that has moved to another city plays on in the league, and claims as every other team does.
    DbScan scan("select TGID into ?, TSWI into ?, TSTI into ?, TSLO into ? from TEAM where TTYP = ? or TTYP = ?"_q,
                &rank.team, &rank.wins, &rank.ties, &rank.losses, kLeagueTeamType, kRelocatedTeamType);
    while (scan.Next())
        ranks.push_back(rank);
    DB_TRY(scan.Result());
    // The order is of teams with a head skivor: a team without one has nobody to claim for it.
    std::vector<ClaimRank> headed;
    for (ClaimRank& team : ranks) {
        int32_t user = 0;
        const DbResult read =
            DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = ?"_q, &user, team.team, kHeadSkivorPost);
        // Only a missing row drops the team from the order; any other failure ends the whole call,
        // with `teams` still empty.
        if (IsNoRow(read))
            continue;
        DB_TRY(read);
        team.user = user != 0;
        headed.push_back(team);
    }
    ranks = std::move(headed);
    std::ranges::stable_sort(ranks, [](const ClaimRank& a, const ClaimRank& b) {
        // The weakest record claims first: fewer wins, then fewer ties, then more losses. With 3
        // wins each, a team without ties goes before one with a tie. Between equal records the
        // user's team goes first, and the stable sort leaves other equals in the order in which
        // they were read.
        if (a.wins != b.wins)
            return a.wins < b.wins;
        if (a.ties != b.ties)
            return a.ties < b.ties;
        if (a.losses != b.losses)
            return a.losses > b.losses;
        return a.user && !b.user;
    });
    for (const ClaimRank& team : ranks)
        teams.push_back(team.team);
    return DbResult::Ok;
}

bool TeamCanAfford(TeamId team, PlayerId player)
{
    int32_t cap = 0;
    if (SalaryCapUnits(cap) != DbResult::Ok)
        cap = 0;
    int32_t payroll = 0;
    if (DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team) != DbResult::Ok)
        payroll = 0;
    // A salary that exactly fills the cap is still affordable. The sum is taken in 64 bits because
    // payroll and salary together could exceed 32.
    return int64_t{cap} >= int64_t{payroll} + CurrentSalary(player);
}

bool TeamWouldUpgrade(PlayerId player, TeamId team)
{
    int32_t position = 0;
    int32_t overall = 0;
    if (DbExec("select PPOS into ?, POVR into ? from PLAY where PGID = ?"_q, &position, &overall, player) !=
        DbResult::Ok)
        return false;
    // One lower-rated player at the same position is enough: a newcomer rated 78 is wanted where
    // somebody has 77, but not where the lowest is 78.
    return DbExists("select * from PLAY where TGID = ? and PPOS = ? and POVR < ?"_q, team, position, overall);
}

bool TeamWantsPlayer(PlayerId player, TeamId team)
{
    return team == FranUserTeamId() ? ClaimListHas(player) : TeamWouldUpgrade(player, team);
}

TeamId ClaimResolve(PlayerId player)
{
    std::vector<TeamId> order;
    if (ClaimOrder(order) != DbResult::Ok)
        return kFreeAgentTeam;
    for (const TeamId team : order) {
        if (!TeamCanAfford(team, player))
            continue;
        // A team with 54 players may still claim, and one with 55 is passed over.
        if (DbCount("select * from PLAY where TGID = ?"_q, team) >= kFullRoster)
            continue;
        if (TeamWantsPlayer(player, team))
            return team;
    }
    return kFreeAgentTeam;
}

Slot ClaimDeadlineSlot()
{
    // The waiver period is tested first, so it decides if both periods hold.
    const int32_t days = CalNowInPeriod(Period::Waivers)  ? kClaimDaysWhileCutting
                         : CalNowInPeriod(Period::Spring) ? kClaimDaysInSpring
                                                          : kClaimDaysOtherwise;
    Slot day = CalNow();
    // Counting begins with tomorrow, and weekend days move the date on without being counted.
    // Three days from a Friday pass over Saturday and Sunday and end on Wednesday. Whole days are
    // added, so the slot within the day stays that of now.
    for (int32_t counted = 0; counted < days;) {
        day = static_cast<Slot>(day + kSlotsPerDay);
        if (Counted(day))
            ++counted;
    }
    return day;
}

}  // namespace franchise
