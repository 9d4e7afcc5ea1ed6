#include "franchise/season/phases.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/person_rows.h"
#include "franchise/data/stat_run.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/league/season_steps.h"
#include "franchise/personnel/market/former_players.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/resigning.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/personnel/roster/all_star_rosters.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/league/team_order.h"
#include "franchise/records/league/team_records.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/setup/team_data.h"
#include "franchise/records/setup/team_upkeep.h"
#include "franchise/records/setup/uniforms.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/schedule.h"
#include "franchise/season/steps/draft_classes.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/carousel/hiring.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/league/season_records.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/owner/trainers.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_history.h"
#include "franchise/staff/skivors/staff_progression.h"
#include "franchise/staff/steps/phase_steps.h"
#include "franchise/staff/steps/roster_steps.h"

namespace franchise {
namespace {

constexpr int32_t kNoSeason = 63;
constexpr int32_t kFirstPhase = static_cast<int32_t>(Phase::FranchiseStart);
constexpr int32_t kLastPhase = static_cast<int32_t>(Phase::NewSeason);
/// MTGI.MTGT of a franchise game of the schedule; any other type came from outside it.
constexpr int32_t kScheduledGameType = 7;
/// What a new league drops of the teams that take no part in it: the user-made and relocated ones go whole, the
/// others lose their rows, staff and owners' records.
constexpr uint32_t kUnusedSpecialTeamTables = kAllTeamTables;
constexpr uint32_t kUnusedTeamTables = kTeamStaffHistory | kTeamOwnerGoals | kTeamPastSeasons | kTeamStaff | kTeamRow;
/// What each team of the set-up slots brings from the league into the franchise, under ids of the franchise's own.
constexpr TeamCopyMasks kSetupTeamCopy{
    .tables = kTeamStaffHistory | kTeamOwnerGoals | kTeamPastSeasons | kTeamDepthChart | kTeamInjuries |
              kTeamDesignations | kTeamSeasonStats | kTeamCareerStats | kTeamUniforms | kTeamStaff | kTeamPlayers |
              kTeamRow,
    .ids = kNewTeamIds | kNewPlayerIds,
};

/// The phases entered since the list was last taken.
struct PhaseJournal {
    std::vector<Phase> entered;
};
PhaseJournal journal;

/// Records the phase as the one the franchise stands in, and notes it in the journal once it is recorded.
DbResult RecordPhase(Phase phase)
{
    DB_TRY(DbExec("update MOIN set MCSA = ?"_q, phase));
    const auto number = static_cast<int32_t>(phase);
    if (number >= kFirstPhase && number <= kLastPhase)
        journal.entered.push_back(phase);
    return DbResult::Ok;
}

constexpr std::array<std::string_view, kLastPhase + 1> kPhaseNames = {
    "FranchiseStart", "FranchiseSetup", "Preseason", "PreseasonEnd", "Season", "MatchSetup",  "Match",     "OwnerMode",
    "Offseason",      "ResignStart",    "Resign",    "FreeAgency",   "Draft",  "LateSigning", "NewSeason",
};

int32_t SeasonIndex()
{
    int32_t season = kNoSeason;
    // An unreadable season is the unknown one, whose year lies past every real season; the steps that take it go on.
    (void)DbExec("select SEYR into ? from SEAI"_q, &season);
    return season;
}

DbResult ReadWeekType(WeekType& type)
{
    return DbExec("select SEWT into ? from SEAI"_q, &type);
}

bool OwnerModeOn()
{
    int32_t ownerMode = 0;
    // A franchise without its game options plays without owners, as a new one does before they are written.
    (void)DbExec("select OOWN into ? from GOPT"_q, &ownerMode);
    return ownerMode == 1;
}

/// The common part of every leave: the phase is recorded as left, and nothing is installed until the next.
DbResult LeavePhase(Phase phase)
{
    DB_TRY(DbExec("update MOIN set MPSA = ?, MCSA = ?"_q, phase, Phase::Between));
    PhaseClear();
    return DbResult::Ok;
}

/// Installs the phase's operations and records it, without its entry work.
DbResult InstallPhase(Phase phase)
{
    PhaseInstall(PhaseGetOps(phase));
    return RecordPhase(phase);
}

DbResult LeaveOnly(Phase phase, Phase next)
{
    DB_TRY(LeavePhase(phase));
    return InstallPhase(next);
}

// Entry work.

/// The preseason's games are back in the week's schedule, which the regular season's count of them had left out.
DbResult CountPreseasonWeeks()
{
    int32_t weeks = 0;
    DB_TRY(DbCountRows("SCHD"_cc, DbCol("SEWT"_cc) == WeekType::Preseason && DbCol("SGNM"_cc) == 0, weeks));
    return DbExec("update SEAI set SBRW = ?"_q, weeks);
}

DbResult EnterPreseason()
{
    DB_TRY(InstallPhase(Phase::Preseason));
    const int32_t season = SeasonIndex();
    DB_TRY(DbExec("update SEAI set SEST = ?, SESI = 0"_q, ScheduleStage::Preseason));
    DB_TRY(CountPreseasonWeeks());
    DB_TRY(Pumped(NewSeasonTeamsReset()));
    DB_TRY(Pumped(NewSeasonCareerRows()));
    (void)Pumped(TeamSeasonStatsReset());  // a standings table that can't be cleared is rebuilt by the first week
    return PhaseStartSteps(season);
}

DbResult EnterSeason()
{
    DB_TRY(InstallPhase(Phase::Season));
    DB_TRY(PreseasonStageClose());
    DB_TRY(Pumped(ScheduleRestoreFromCopy()));
    // The closed preseason hands over to the first week of the regular season, which its games are now in.
    if (SeasonGetWeekType() == WeekType::PreseasonOver)
        DB_TRY(SeasonSetWeek(0));
    return PhaseStartSteps(SeasonIndex());
}

DbResult EnterMatch()
{
    PhaseInstall(PhaseGetOps(Phase::Match));
    DbSetLoadHeap(core::MemHeapId::Db);
    DB_TRY(RecordPhase(Phase::Match));
    int32_t week = kNoWeek;
    int32_t game = kNoGameNumber;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    DB_TRY(DbExec("select SGNM into ? from GINF"_q, &game));
    // The news definitions give the match their memory, and come back once it is over.
    StoryDefsFree();
    bool ready = false;  // a match that can't be played has been refused at its set-up, before this phase
    return ScheduledMatchSetUp(week, game, MatchRequest{}, ready);
}

DbResult EnterOwnerMode()
{
    DB_TRY(InstallPhase(Phase::OwnerMode));
    DB_TRY(OwnerPhaseRelocations());
    return CarouselOpenStep();
}

/// Re-signing opens: restricted tenders first.
DbResult OpenResigning()
{
    DB_TRY(RfaStart());
    return ResignPeriodStart();
}

DbResult EnterResignStart()
{
    DB_TRY(InstallPhase(Phase::ResignStart));
    return OpenResigning();
}

/// The skivors' year for a franchise without owners: with owners, their yearly progression at the season's end has
/// aged them already.
DbResult SkivorsAgeYearWithoutOwners()
{
    return OwnerModeOn() ? DbResult::Ok : SkivorsAgeYear();
}

/// The off-season is passed through: its work runs, and re-signing starts at once.
DbResult EnterOffseason()
{
    DB_TRY(InstallPhase(Phase::Offseason));
    if (!OwnerModeOn())
        DB_TRY(Pumped(HeadSkivorsEnsure()));
    // The players, the skivors and the players' agents all grow a year older together.
    DB_TRY(RunPumped({PlayerYearAdvance, SkivorsAgeYearWithoutOwners, AgntRow::AgeAll, UserTeamsRosterSteps,
                      StaffReleaseExpired, CapChargesAdvanceYear}));
    // Next season's dead money is this season's now.
    DB_TRY(Pumped(LeaguePayrollStore(ReservePay::LeftOut, CapCharge::Counted)));
    return Pumped(EnterResignStart());
}

// Advances.

DbResult AdvanceFranchiseStart()
{
    return LeaveOnly(Phase::FranchiseStart, Phase::FranchiseSetup);
}

DbResult FillDepthCharts()
{
    return DepthChartsComputerFill(true);
}

/// A new league is set up from the choices of the franchise's creation.
DbResult SetUpLeague()
{
    DB_TRY(RunPumped({TeamMarkInUse}));
    DB_TRY(Pumped(TeamDataDeleteUnusedSpecial(kUnusedSpecialTeamTables)));
    DB_TRY(Pumped(TeamDataDeleteUnused(kUnusedTeamTables)));
    DbResult copied = StatRunOpen(&FranTeamFlagsFixup);
    if (copied == DbResult::Ok)
        copied = StatRunAll(kSetupTeamCopy);
    // The run is freed whether the copy went through or not.
    StatRunClose();
    DB_TRY(Pumped(copied));
    DB_TRY(LeagDbClose());
    DB_TRY(RunPumped({PlayerPrevTeamRemap, StaffHistoryTeamIdsFix, LeagueStructureLoad, ContractRowsRebuildAll,
                      FillDepthCharts, TeamOrderRebuild, LeagueStructureLoad, DraftAssignPickOwners,
                      UserTeamsRosterSteps, OwnersInitAll}));
    return EnterPreseason();
}

DbResult AdvanceFranchiseSetup()
{
    DB_TRY(LeavePhase(Phase::FranchiseSetup));
    return SetUpLeague();
}

DbResult AdvancePreseason()
{
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeekType(type));
    DB_TRY(LeavePhase(Phase::Preseason));
    if (type != WeekType::PreseasonOver)
        return InstallPhase(Phase::MatchSetup);
    DB_TRY(UserTeamsRosterSteps());
    return InstallPhase(Phase::PreseasonEnd);
}

DbResult AdvancePreseasonEnd()
{
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeekType(type));
    DB_TRY(LeavePhase(Phase::PreseasonEnd));
    bool battles = false;
    DB_TRY(DbExec("select OPBA into ? from MOPT"_q, &battles));
    if (battles)
        DB_TRY(Pumped(PositionBattlesStep()));
    DB_TRY(Pumped(CaptainsPreseasonStep()));
    DB_TRY(Pumped(PhaseEndSteps(SeasonIndex())));
    DB_TRY(Pumped(EnterSeason()));
    return Pumped(AltUniformScheduleBuild());
}

DbResult AdvanceSeason()
{
    const int32_t season = SeasonIndex();
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeekType(type));
    DB_TRY(LeavePhase(Phase::Season));
    if (type != WeekType::SeasonOver)
        return InstallPhase(Phase::MatchSetup);
    DB_TRY(TeamSeasonToPrevious());
    // The year's awards were recorded after the last regular week, by the week's inactive-list step.
    // The head skivors' values are decided with the season's awards, before the year-end steps read them.
    DB_TRY(Pumped(SkivorValuesUpdate()));
    DB_TRY(PhaseEndSteps(season));
    return OwnerModeOn() ? EnterOwnerMode() : EnterOffseason();
}

DbResult AdvanceMatchSetup()
{
    DB_TRY(LeavePhase(Phase::MatchSetup));
    return EnterMatch();
}

DbResult AdvanceMatch()
{
    DbSetLoadHeap(core::MemHeapId::Default);
    DB_TRY(LeavePhase(Phase::Match));
    DB_TRY(StoryDefsLoad());
    DB_TRY(MatchRecordResult());
    return PhaseFromMatch();
}

DbResult BackFromMatchSetup()
{
    DB_TRY(LeavePhase(Phase::MatchSetup));
    return PhaseFromMatch();
}

DbResult BackFromMatch()
{
    DbSetLoadHeap(core::MemHeapId::Default);
    DB_TRY(LeavePhase(Phase::Match));
    DB_TRY(StoryDefsLoad());
    return PhaseFromMatch();
}

/// A post that the pool cannot fill stays open until the next carousel; the passes have said which.
DbResult FillComputerStaffs()
{
    return AllowNoRow(StaffFillPasses());
}

/// The owner's work after the season, unless the franchise is being closed.
DbResult LeaveOwnerMode()
{
    if (!FranIsClosing()) {
        for (const auto step : {StaffOffersSignAll, FillComputerStaffs, TrainersComputerHire,
                                SkivorCandidateTablesClear, StaffReleaseExpired, RelocationComputerPlans})
            DB_TRY(step());
    }
    return LeavePhase(Phase::OwnerMode);
}

DbResult AdvanceOwnerMode()
{
    DB_TRY(LeaveOwnerMode());
    return EnterOffseason();
}

DbResult AdvanceOffseason()
{
    DB_TRY(LeavePhase(Phase::Offseason));
    return EnterResignStart();
}

DbResult AdvanceResignStart()
{
    return LeaveOnly(Phase::ResignStart, Phase::Resign);
}

DbResult CloseResigning()
{
    DB_TRY(ResignReset());
    return RfaWrapUp();
}

DbResult LeaveResign()
{
    DB_TRY(CloseResigning());
    return LeavePhase(Phase::Resign);
}

DbResult AdvanceResign()
{
    DB_TRY(LeaveResign());
    DB_TRY(InstallPhase(Phase::FreeAgency));
    return FaStart(FaMode::Early);
}

DbResult LeaveFreeAgency()
{
    DB_TRY(FaEnd());
    return LeavePhase(Phase::FreeAgency);
}

DbResult AdvanceFreeAgency()
{
    DB_TRY(LeaveFreeAgency());
    DB_TRY(InstallPhase(Phase::Draft));
    return DraftStart();
}

DbResult LeaveDraft()
{
    DB_TRY(DraftFinish());
    return LeavePhase(Phase::Draft);
}

DbResult AdvanceDraft()
{
    DB_TRY(LeaveDraft());
    DB_TRY(InstallPhase(Phase::LateSigning));
    return FaStart(FaMode::Late);
}

DbResult LeaveLateSigning()
{
    DB_TRY(FaEnd());
    return LeavePhase(Phase::LateSigning);
}

DbResult AdvanceLateSigning()
{
    DB_TRY(LeaveLateSigning());
    return InstallPhase(Phase::NewSeason);
}

/// The turn of the year: last year's lists are cleared and the next season begins.
DbResult AdvanceNewSeason()
{
    (void)LeavePhase(Phase::NewSeason);  // the year turns even when the left phase can't be recorded
    if (OwnerModeOn())
        DB_TRY(FormerPlayersToStaffPool());
    for (const auto step : {CaptainsClear, RetiredPlayersRemove, DraftClearTables, AllStarSelectionsClear,
                            FreeAgentPoolTrim, SeasonYearAdvance, DraftClassLoad, DraftAssignPickOwners})
        DB_TRY(step());
    return EnterPreseason();
}

DbResult LeaveFranchiseStart()
{
    return LeavePhase(Phase::FranchiseStart);
}

template <Phase phase>
DbResult LeaveAs()
{
    return LeavePhase(phase);
}

constexpr std::array<SeasonPhaseOps, kLastPhase + 1> kPhaseOps = {{
    {LeaveFranchiseStart, AdvanceFranchiseStart, nullptr},
    {LeaveAs<Phase::FranchiseSetup>, AdvanceFranchiseSetup, nullptr},
    {LeaveAs<Phase::Preseason>, AdvancePreseason, nullptr},
    {LeaveAs<Phase::PreseasonEnd>, AdvancePreseasonEnd, nullptr},
    {LeaveAs<Phase::Season>, AdvanceSeason, nullptr},
    {LeaveAs<Phase::MatchSetup>, AdvanceMatchSetup, BackFromMatchSetup},
    {LeaveAs<Phase::Match>, AdvanceMatch, BackFromMatch},
    {LeaveOwnerMode, AdvanceOwnerMode, nullptr},
    {LeaveAs<Phase::Offseason>, AdvanceOffseason, nullptr},
    {LeaveAs<Phase::ResignStart>, AdvanceResignStart, nullptr},
    {LeaveResign, AdvanceResign, nullptr},
    {LeaveFreeAgency, AdvanceFreeAgency, nullptr},
    {LeaveDraft, AdvanceDraft, nullptr},
    {LeaveLateSigning, AdvanceLateSigning, nullptr},
    {LeaveAs<Phase::NewSeason>, AdvanceNewSeason, nullptr},
}};

/// The entry work of each phase; the phases without any only install and record themselves.
DbResult EnterWithWork(Phase phase)
{
    switch (phase) {
    case Phase::Preseason:
        return EnterPreseason();
    case Phase::Season:
        return EnterSeason();
    case Phase::Match:
        return EnterMatch();
    case Phase::OwnerMode:
        return EnterOwnerMode();
    case Phase::Offseason:
        return EnterOffseason();
    case Phase::ResignStart:
        return EnterResignStart();
    default:
        return InstallPhase(phase);
    }
}

constexpr bool IsFranchisePhase(Phase phase)
{
    const auto number = static_cast<int32_t>(phase);
    return number >= kFirstPhase && number <= kLastPhase;
}

}  // namespace

SeasonPhaseOps PhaseGetOps(Phase phase)
{
    return IsFranchisePhase(phase) ? kPhaseOps[static_cast<size_t>(phase)] : SeasonPhaseOps{};
}

DbResult PreseasonStageClose()
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage != ScheduleStage::Preseason)
        return DbResult::Ok;
    DB_TRY(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Season));
    // The preseason's results made its own standings; the regular season's record starts from none of them.
    return Pumped(TeamSeasonStatsReset());
}

DbResult PhaseEnter(Phase phase)
{
    if (!IsFranchisePhase(phase))
        return DbResult::BadArgument;
    return EnterWithWork(phase);
}

std::string_view PhaseName(Phase phase)
{
    return IsFranchisePhase(phase) ? kPhaseNames[static_cast<size_t>(phase)] : std::string_view("Between");
}

std::vector<Phase> PhaseTakeEntered()
{
    return std::exchange(journal.entered, {});
}

DbResult PhaseFromMatch()
{
    int32_t gameType = 0;
    DB_TRY(DbExec("select MTGT into ? from MTGI"_q, &gameType));
    Phase phase = Phase::Between;
    if (gameType == kScheduledGameType) {
        WeekType type = WeekType::Unknown;
        DB_TRY(ReadWeekType(type));
        if (type >= WeekType::FirstSpecial && type <= WeekType::LastSpecial)
            DB_TRY(DbExec("select MCSA into ? from MTGI"_q, &phase));
        else
            phase = type == WeekType::Preseason       ? Phase::Preseason
                    : type == WeekType::PreseasonOver ? Phase::PreseasonEnd
                                                      : Phase::Season;
        DB_TRY(RecordPhase(phase));
    } else {
        int32_t modeType = 0;
        Phase left = Phase::Between;
        DB_TRY(DbExec("select MCSA into ?, MTYP into ?, MPSA into ? from MTGI"_q, &phase, &modeType, &left));
        DB_TRY(DbExec("update MOIN set MTYP = ?, MPSA = ?"_q, modeType, left));
        DB_TRY(RecordPhase(phase));
    }
    PhaseInstall(PhaseGetOps(phase));
    return DbResult::Ok;
}

}  // namespace franchise
