#include "franchise/staff/steps/phase_steps.h"

#include "franchise/personnel/development/development.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/season_steps.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/personnel/players/star_players.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/league/team_stat_ranks.h"
#include "franchise/records/stats/stat_module.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/schedule.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/steps/team_steps.h"
#include "franchise/staff/owner/fans.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_season.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/owner/trainers.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_history.h"
#include "franchise/staff/skivors/staff_progression.h"

namespace franchise {
namespace {

/// The pumps that the lists add after their longer stretches, so that a screen keeps up.
constexpr int32_t kExtraPumpsAfterCamp = 2;
constexpr int32_t kExtraPumpsAfterRatings = 2;
constexpr int32_t kExtraPumpsAfterWeek = 3;

struct PhaseState {
    ScheduleStage stage = ScheduleStage::Season;
    WeekType weekType = WeekType::Unknown;
    bool ownerMode = false;
};

DbResult ReadPhaseState(PhaseState& phase)
{
    int32_t ownerMode = 0;
    DB_TRY(DbExec("select SEST into ?, SEWT into ? from SEAI"_q, &phase.stage, &phase.weekType));
    DB_TRY(DbExec("select OOWN into ? from GOPT"_q, &ownerMode));
    phase.ownerMode = ownerMode == 1;
    return DbResult::Ok;
}

void ExtraPumps(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ProgressPump();
}

/// The owners' business at the start of a stage; each step knows in which stage it has work.
DbResult OwnerStartSteps(int32_t season)
{
    DB_TRY(Pumped(OwnerSeasonStart(season)));
    DB_TRY(Pumped(OwnerSeasonStartFans(season)));
    DB_TRY(Pumped(TrainersSeasonStart(season)));
    DB_TRY(Pumped(StadiumFirstSeasonReset(season)));
    DB_TRY(Pumped(RelocationCourtingReset()));
    return Pumped(OwnerFlagsSeasonStart(season));
}

DbResult OwnerEndSteps(int32_t season)
{
    DB_TRY(Pumped(OwnerSeasonEndSteps(season)));
    DB_TRY(Pumped(OwnerSeasonFanAverages()));
    DB_TRY(Pumped(StaffYearEndSteps(season)));
    DB_TRY(Pumped(StadiumSeasonEndSteps(season)));
    DB_TRY(Pumped(RelocationCourtingStep(season)));
    return Pumped(OwnerReplaceLeaving());
}

/// The injuries at the end of a stage: after the preseason there is nothing to heal for a year.
DbResult InjuriesSeasonEnd(ScheduleStage stage)
{
    if (stage == ScheduleStage::Preseason)
        return DbResult::Ok;
    if (!FranOpenedAsNew())
        DB_TRY(Pumped(InjAdvance(InjuryStage::OffseasonWeek)));
    return Pumped(InjuryReportReset());
}

/// The staffs' year of development, team by team: the points of their age and rankings, then the changes.
DbResult SkivorsSeasonEnd()
{
    // The staffs are judged by where the season's statistics put their teams.
    DB_TRY(TeamStatRanksBuild());
    DbResult result = DbResult::Ok;
    for (const TeamId team : LeagueTeams()) {
        result = DevSkivorYearEndRules(team);
        if (result == DbResult::Ok)
            result = Pumped(DevSkivorYearEnd(team));
        if (result != DbResult::Ok)
            break;
    }
    TeamStatRanksFree();
    return result;
}

/// A franchise opened as new keeps its people as the season left them; after the preseason nobody develops.
DbResult DevelopmentSeasonEnd(ScheduleStage stage)
{
    if (!FranOpenedAsNew()) {
        if (stage != ScheduleStage::Preseason)
            DB_TRY(SkivorsSeasonEnd());
        DB_TRY(Pumped(DevYearEnd()));
    }
    return Pumped(DevReset());
}

DbResult StarsSeasonEnd(ScheduleStage stage)
{
    if (stage == ScheduleStage::Preseason)
        return DbResult::Ok;
    DB_TRY(Pumped(StarPlayersChoose()));
    // The season's franchise tags have been spent.
    return Pumped(AllowNoRow(DbExec("delete from PFTA"_q)));
}

/// Announces a step of the staff's year to whoever follows the owners' business, and keeps the screen alive.
void StaffYearEvent(OwnerEvent event)
{
    OwnerEventNotify(event);
    ProgressPump();
}

}  // namespace

DbResult PhaseStartSteps(int32_t season)
{
    DB_TRY(Pumped(SeasonSetWeek(0)));
    PhaseState phase;
    DB_TRY(ReadPhaseState(phase));
    DB_TRY(Pumped(InjCampReset(season)));
    ExtraPumps(kExtraPumpsAfterCamp);
    // The teams' season statistics, and the players' of this year, start again: the regular season's from none of
    // the preseason's.
    DB_TRY(Pumped(StatNewSeason(season)));
    // A franchise that starts afresh has no rosters that still wait for a check.
    if (FranOpenedAsNew())
        DB_TRY(Pumped(DbExec("update MOPT set OIMR = 0"_q)));
    DB_TRY(Pumped(SkivorSeasonStartRatings()));
    DB_TRY(Pumped(AwardNewSeason()));
    ExtraPumps(kExtraPumpsAfterRatings);
    if (phase.ownerMode)
        DB_TRY(OwnerStartSteps(season));
    return Pumped(WeekStartSteps(0, phase.weekType));
}

DbResult PhaseEndSteps(int32_t season)
{
    PhaseState phase;
    DB_TRY(ReadPhaseState(phase));
    DB_TRY(Pumped(AllowNoRow(DbExec("delete from TWQS"_q))));
    DB_TRY(InjuriesSeasonEnd(phase.stage));
    DB_TRY(DevelopmentSeasonEnd(phase.stage));
    DB_TRY(StarsSeasonEnd(phase.stage));
    DB_TRY(Pumped(SeasonBestRecordsIfOption()));
    DB_TRY(Pumped(AllStarDataClear()));
    DB_TRY(Pumped(SkivorPhaseStatus(season)));
    ExtraPumps(kExtraPumpsAfterWeek);
    if (phase.ownerMode)
        DB_TRY(OwnerEndSteps(season));
    return DbResult::Ok;
}

DbResult StaffYearEndSteps(int32_t season)
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage == ScheduleStage::Preseason)
        return DbResult::Ok;
    StaffYearEvent(OwnerEvent::StaffHistory);
    DB_TRY(Pumped(StaffHistorySnapshot(season)));
    StaffYearEvent(OwnerEvent::StaffHistoryDone);
    // The skivors grow with their season, judged from the history just written: who held which post where this
    // season, and for how long. This is where every skivor ages a year in a franchise with owners.
    DB_TRY(Pumped(StaffProgressionRun()));
    StaffYearEvent(OwnerEvent::StaffContracts);
    DB_TRY(Pumped(StaffContractYearRoll()));
    StaffYearEvent(OwnerEvent::StaffContractsDone);
    StaffYearEvent(OwnerEvent::TrainerContracts);
    return Pumped(TrainerContractYearRoll());
}

}  // namespace franchise
