#include "franchise/personnel/league/season_steps.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/roster/captains.h"
#include "franchise/records/roster/position_battles.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/league/season_records.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/skivors/departures.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

DbResult LeagueTeams(std::vector<TeamId>& teams)
{
    if (LeagueTeamCount() == 0)
        DB_TRY(LeagueStructureLoad());
    teams.clear();
    for (int32_t index = 0; index < LeagueTeamCount(); ++index)
        teams.push_back(LeagueTeamIdAt(index));
    return DbResult::Ok;
}

/// Fills each empty place with the first of the team's best candidates who holds no other place.
DbResult CaptainsFillEmpty(TeamId team, Captains& captains)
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
    return DbResult::Ok;
}

}  // namespace

DbResult StaffDeparturesPlan()
{
    // A failed delete or read does not stop the plan: the checks still run on what there is.
    (void)DbExec("delete from CRTS"_q);
    // The list of departures is this season's: last season's would pile up year after year until it is full.
    DB_TRY(DepartureRecordsClear());
    int32_t season = 0;
    if (DbExec("select SEYR into ? from SEAI"_q, &season) != DbResult::Ok)
        season = 0;
    const DbResult result = DepartureChecksScheduled(season);
    return result;
}

DbResult PositionBattlesStep()
{
    bool battles = false;
    DB_TRY(DbExec("select OPBA into ? from MOPT"_q, &battles));
    if (!battles)
        return DbResult::Ok;
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    for (const TeamId team : teams) {
        DB_TRY(PositionBattlesBuild(team));
        DB_TRY(PositionBattlesApply(team));
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult CaptainsTopUp(std::span<const TeamCaptains> records, TeamId team, bool& recorded)
{
    const auto record = std::ranges::find(records, team, &TeamCaptains::team);
    recorded = record != records.end();
    if (!recorded)
        return DbResult::Ok;
    Captains captains = record->captains;
    if (std::ranges::find(captains, kNoPlayer) == captains.end())
        return DbResult::Ok;
    DB_TRY(CaptainsFillEmpty(team, captains));
    return DbExec("update TCPT set CPT1 = ?, CPT2 = ?, CPT3 = ? where TGID = ?"_q, captains[0], captains[1],
                  captains[2], team);
}

DbResult CaptainsPreseasonStep()
{
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    std::vector<TeamCaptains> records;
    DB_TRY(AllowNoRow(CaptainsRead(records)));
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    for (const TeamId team : teams) {
        bool recorded = false;
        DB_TRY(CaptainsTopUp(records, team, recorded));
        if (recorded)
            continue;
        Captains captains{kNoPlayer, kNoPlayer, kNoPlayer};
        DB_TRY(CaptainsSelectTop(team, captains));
        if (std::ranges::all_of(captains, [](PlayerId player) { return player == kNoPlayer; }))
            continue;
        DB_TRY(DbExec("insert into TCPT set TGID = ?, CPT1 = ?, CPT2 = ?, CPT3 = ?"_q, team, captains[0], captains[1],
                      captains[2]));
    }
    return DbResult::Ok;
}

namespace {

/// Cities court only while fewer computer-run clubs than this are moving or have moved.
constexpr int32_t kMostMovingClubs = 5;
/// A computer-run club in distress has lost money this many seasons running, in a league at least this old.
constexpr int32_t kDistressLossSeasons = 4;
constexpr int32_t kDistressLeastSeason = 6;
/// A user-run club's fans are restless below this average support.
constexpr int32_t kRestlessSupport = 35;
/// Each club's claim is weighed this many times, so that a club in trouble may be courted by several cities.
constexpr int32_t kCourtingPasses = 3;
/// TTYP of a team that has moved to another city.
constexpr int32_t kRelocatedTeamType = 5;

struct CourtingCity {
    CityId city;
    int32_t size;
};

/// The cities that court nobody yet, the largest first.
DbResult CourtingCities(std::vector<CourtingCity>& cities)
{
    cities.clear();
    std::vector<CityId> candidates;
    DB_TRY(RelocationCandidateCities(candidates));
    for (const CityId city : candidates) {
        TeamId courted = kNoTeam;
        int32_t size = 0;
        DB_TRY(DbExec("select OROT into ?, CTMD into ? from CITY where CYID = ?"_q, &courted, &size, city));
        if (courted == kNoTeam)
            cities.push_back({city, size});
    }
    std::ranges::stable_sort(cities, std::ranges::greater{}, &CourtingCity::size);
    return DbResult::Ok;
}

[[nodiscard]] PlanState MovePlanOf(TeamId team)
{
    PlanState plan = PlanState::None;
    if (DbExec("select ORPS into ? from OTRL where TGID = ?"_q, &plan, team) != DbResult::Ok)
        return PlanState::None;
    return plan;
}

[[nodiscard]] bool MovingOrMoved(PlanState plan)
{
    return plan == PlanState::Approved || plan == PlanState::CarriedOut;
}

int32_t ComputerClubsMoving()
{
    int32_t count = 0;
    TeamId team = kNoTeam;
    int32_t user = 0;
    DbScan owners("select TGID into ?, CFUC into ? from OWNR"_q, &team, &user);
    while (owners.Next()) {
        if (user != 0)
            continue;
        int32_t type = 0;
        const bool relocated = DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team) == DbResult::Ok &&
                               type == kRelocatedTeamType;
        if (relocated || MovePlanOf(team) == PlanState::Approved)
            ++count;
    }
    // A failed count counts as none.
    return AllowNoRow(owners.Result()) == DbResult::Ok ? count : 0;
}

/// The computer-run club with the deepest debts among those that have lost for long and never moved; none when
/// no club is in debt.
DbResult ClubInDistress(int32_t season, TeamId& chosen)
{
    chosen = kNoTeam;
    struct Club {
        TeamId team;
        int32_t relocated;
    };
    std::vector<Club> clubs;
    {
        Club club{};
        DbScan rows("select OWNR.TGID into ?, TEAM.TMRE into ? from OWNR inner join OWTI on OWTI.TGID = OWNR.TGID "
                    "inner join TEAM on TEAM.TGID = OWNR.TGID where OWNR.CFUC = 0 and OWTI.OWRY = 0"_q,
                    &club.team, &club.relocated);
        while (rows.Next())
            clubs.push_back(club);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    int32_t deepest = 0;
    for (const Club& club : clubs) {
        if (MovingOrMoved(MovePlanOf(club.team)))
            continue;
        int32_t losses = 0;
        DB_TRY(OwnerLossStreak(club.team, losses));
        if (losses < kDistressLossSeasons || season < kDistressLeastSeason || club.relocated != 0)
            continue;
        int32_t balance = 0;
        DB_TRY(OwnerCashBalance(club.team, balance));
        if (balance < deepest) {
            deepest = balance;
            chosen = club.team;
        }
    }
    return DbResult::Ok;
}

enum class Claim { None, Courted, PassOver };

/// Whether a user-run club is restless enough to be courted; PassOver when the season's books are missing.
DbResult UserClubClaim(TeamId team, int32_t season, Claim& claim)
{
    claim = Claim::None;
    int32_t support = 0;
    const DbResult read = DbExec("select OWFS into ? from OTIS where TGID = ? and SEYR = ?"_q, &support, team, season);
    if (read == DbResult::NoRow) {
        claim = Claim::PassOver;
        return DbResult::Ok;
    }
    DB_TRY(read);
    if (MovingOrMoved(MovePlanOf(team)))
        return DbResult::Ok;
    int32_t losses = 0;
    DB_TRY(OwnerLossStreak(team, losses));
    if (losses > 0 || support < kRestlessSupport)
        claim = Claim::Courted;
    return DbResult::Ok;
}

DbResult Court(const CourtingCity& city, TeamId team)
{
    RelocationOffer offer;
    DB_TRY(RelocationOfferDraw(city.size, RelocationOfferClass::Courting, offer));
    return DbExec("update CITY set OROT = ?, OWRY = ?, OWRC = ? where CYID = ?"_q, team, offer.years,
                  offer.yearlyIncome, city.city);
}

}  // namespace

DbResult RelocationCourting(int32_t season)
{
    std::vector<CourtingCity> cities;
    DB_TRY(CourtingCities(cities));
    TeamId distressed = kNoTeam;
    if (ComputerClubsMoving() < kMostMovingClubs)
        DB_TRY(ClubInDistress(season, distressed));

    struct Club {
        TeamId team;
        int32_t user;
    };
    std::vector<Club> clubs;
    {
        Club club{};
        DbScan rows("select TEAM.TGID into ?, OWNR.CFUC into ? from TEAM inner join OWTI on OWTI.TGID = TEAM.TGID "
                    "inner join OWNR on OWNR.TGID = TEAM.TGID where OWTI.OWRY = 0 order by TEAM.TROV desc"_q,
                    &club.team, &club.user);
        while (rows.Next())
            clubs.push_back(club);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    size_t nextCity = 0;
    for (int32_t pass = 0; pass < kCourtingPasses; ++pass) {
        for (const Club& club : clubs) {
            Claim claim = Claim::None;
            if (club.user != 0)
                DB_TRY(UserClubClaim(club.team, season, claim));
            else if (club.team == distressed)
                claim = Claim::Courted;
            if (claim == Claim::PassOver)
                break;
            if (claim != Claim::Courted)
                continue;
            if (nextCity >= cities.size())
                break;
            DB_TRY(Court(cities[nextCity++], club.team));
        }
    }
    return DbResult::Ok;
}

DbResult RelocationCourtingStep(int32_t season)
{
    // A season whose stage can't be read is taken as over.
    int32_t stage = static_cast<int32_t>(ScheduleStage::Season);
    if (DbExec("select SEST into ? from SEAI"_q, &stage) != DbResult::Ok)
        stage = static_cast<int32_t>(ScheduleStage::Season);
    if (stage == static_cast<int32_t>(ScheduleStage::Preseason))
        return DbResult::Ok;
    OwnerEventNotify(OwnerEvent::CityCourting);
    DB_TRY(RelocationCourting(season));
    ProgressPump();
    return DbResult::Ok;
}

}  // namespace franchise
