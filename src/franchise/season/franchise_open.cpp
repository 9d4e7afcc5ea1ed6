#include "franchise/season/franchise_open.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/playbook_list.h"
#include "franchise/data/stat_run.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/options.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/resigning.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/setup/records_lifecycle.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/records/setup/team_data.h"
#include "franchise/records/stats/stat_module.h"
#include "franchise/season/game_hooks.h"
#include "franchise/season/phases.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/steps/draft_classes.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/team_control.h"
#include "franchise/season/tie_breaks.h"
#include "franchise/season/year/game_day.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/league/league_grid.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/staff_model.h"

#include <array>
#include <vector>

namespace franchise {
namespace {

/// What a new franchise takes of the league at once: the teams' rows, under their own ids. The rest of each team
/// comes with the league's set-up.
constexpr TeamCopyMasks kImportedTeamTables{.tables = kTeamRow, .ids = kKeepIds};

/// While a franchise is open its settings come from three places: the system's from SETT, the game's and the user's
/// options from the franchise itself.
const std::array kOptionTables = {
    DbTableId(kSettingsDb, "SOPT"_cc),
    DbTableId(kFranchiseDb, "GOPT"_cc),
    DbTableId(kFranchiseDb, "UOPT"_cc),
};

enum class OptionTable { Mode, Game };

struct DefaultOption {
    OptionTable table;
    FourCc field;
    int32_t value;
};

/// What a franchise begins with, in the order in which it is written.
constexpr std::array<DefaultOption, 20> kDefaultOptions = {{
    {OptionTable::Mode, "MNSE"_cc, 30},  // seasons in a career
    {OptionTable::Mode, "OBOX"_cc, 1},  {OptionTable::Mode, "OTCA"_cc, 1}, {OptionTable::Mode, "OAUS"_cc, 1},
    {OptionTable::Mode, "MOEO"_cc, 1},  {OptionTable::Mode, "MORS"_cc, 0}, {OptionTable::Game, "OSCP"_cc, 1},
    {OptionTable::Game, "OOWN"_cc, 1},  // owner mode
    {OptionTable::Game, "OINR"_cc, 1},  {OptionTable::Mode, "OGIO"_cc, 0}, {OptionTable::Mode, "MOEC"_cc, 1},
    {OptionTable::Mode, "OIMR"_cc, 1},  {OptionTable::Mode, "OFFT"_cc, 0}, {OptionTable::Mode, "OSFS"_cc, 0},
    {OptionTable::Game, "OFCF"_cc, 1},  {OptionTable::Mode, "MOOC"_cc, 1}, {OptionTable::Mode, "MOAC"_cc, 1},
    {OptionTable::Mode, "OPLP"_cc, 1},  {OptionTable::Mode, "OPBA"_cc, 1},  // position battles
    {OptionTable::Game, "OSIM"_cc, 1},
}};

/// The table list's fields that say how a save treats a table.
constexpr FourCc kTableList = "TABL"_cc;
constexpr FourCc kListedTable = "TREF"_cc;
constexpr FourCc kMatchRowsOnly = "TFIO"_cc;
constexpr FourCc kKeptInSaves = "TFPE"_cc;
/// A record before the front end fills it in: no item of the template yet.
constexpr int32_t kNoTemplateItem = -1;

struct OpenState {
    bool closing = false;
    GameModeType modeType = GameModeType::None;
    bool modeTypeWritten = false;
    bool usePushed = false;
    FranModeHooks hooks;
};

OpenState state;

DbResult StartInjuries()
{
    InjModuleOpen(FranInjuryHooks());
    FranGameHooksSet();
    return DbResult::Ok;
}

DbResult StartTeamEvaluations()
{
    return TmevClear();
}

/// The statistics tables, with the week's totals taken after every game.
DbResult StartStatistics()
{
    return StatTablesOpen(FranWeekHooks());
}

/// The head skivors' ratings and their owners' remarks, with the staff's part in every game.
DbResult StartStaffGoals()
{
    SkivorRatingHooksSet(FranStaffHooks());
    return SkivorRatingModuleOpen();
}

DbResult StartResultHooks()
{
    FranResultHooksSet();
    return DbResult::Ok;
}

DbResult ClearOwnerEventHook()
{
    OwnerEventHookClear();
    return DbResult::Ok;
}

/// The franchise's subsystems, in the order in which they start; each step is followed by a pump.
constexpr std::array<DbResult (*)(), 27> kStartSteps = {
    LeagueStructureModuleOpen,
    SchedModuleInit,
    TieBreakModuleInit,
    PosSchemesLoad,
    StartStatistics,
    RecordsFranchiseStart,
    StartTeamEvaluations,
    OverallWeightsLoad,
    DepthTablesOpen,
    GameInfoReset,
    RangeTablesInit,
    TeamControlModuleInit,
    CareerSpansLoad,
    YearsFitLoad,
    RetirementAgesLoad,
    StartStaffGoals,
    RfaOpenHook,
    FaOpenHook,
    DraftModuleOpen,
    StartResultHooks,
    StartInjuries,
    OwnerFanTablesOpenHook,
    OwnerTablesOpen,
    StaffConstantsLoad,
    StaffPoolResumeHook,
    StadiumDeclineLoad,
    RelocationConstantsLoad,
};

/// After the start list: what needs the owners, the news definitions, and a re-signing period under way.
constexpr std::array<DbResult (*)(), 3> kLateStartSteps = {
    ClearOwnerEventHook,
    StoryDefsLoad,
    ResignPeriodReopen,
};

/// The template item that a franchise opened in that mode starts from: a new one from the empty franchise, a resumed
/// or restarted one from the ready one; any other mode attaches FRAN empty.
TemplateItem TemplateItemFor(FranOpenMode mode)
{
    switch (mode) {
    case FranOpenMode::New:
        return TemplateItem::EmptyFranchise;
    case FranOpenMode::Resume:
    case FranOpenMode::Restart:
        return TemplateItem::ReadyFranchise;
    case FranOpenMode::Closed:
        break;
    }
    return TemplateItem::None;
}

DbResult InstallSavedPhase()
{
    Phase phase = Phase::Between;
    // A franchise whose phase can't be read stands between two phases, where nothing is installed.
    (void)DbExec("select MCSA into ? from MOIN"_q, &phase);
    PhaseInstall(PhaseGetOps(phase));
    return DbResult::Ok;
}

DbResult OpenNew(const FranOpenRecord& record)
{
    DB_TRY(Pumped(TeamCopy(kNoTeam, kLeagueDb, kFranchiseDb, kImportedTeamTables)));
    // The league as it stands, which the choices of the franchise's creation may change before it is set up.
    DB_TRY(Pumped(SetupSlotsFromLeague()));
    DB_TRY(Pumped(SettCopyGopt(kFranchiseDb)));
    DB_TRY(Pumped(SettCopyUopt(kFranchiseDb)));
    DB_TRY(Pumped(FranDefaultOptions(record.modeType)));
    DB_TRY(Pumped(FranStartSubsystems()));
    DB_TRY(Pumped(DraftClassLoad()));
    return Pumped(PhaseEnter(Phase::FranchiseStart));
}

DbResult OpenResumed()
{
    DB_TRY(Pumped(FranStartSubsystems()));
    return InstallSavedPhase();
}

DbResult OpenRestarted()
{
    // Starting over enters the first phase as a new franchise does, without its set-up list.
    return Pumped(PhaseEnter(Phase::FranchiseStart));
}

/// Leaves the phase, stops the subsystems and lets the database go; every part runs, and the first failure counts.
DbResult CloseFranchise()
{
    state.closing = true;
    // The season manager runs the calendar of this franchise only: a franchise opened next starts its own.
    DbResult result = Season().Shutdown();
    // Nor does any task of it: a franchise opened next starts its tasks afresh.
    TaskObjectsRenew();
    result = FirstFailure(result, PhaseLeave());
    result = FirstFailure(result, FranStopSubsystems());
    if (state.usePushed) {
        result = FirstFailure(result, DbUsePop());
        state.usePushed = false;
    }
    if (DbIsOpen(kFranchiseDb))
        result = FirstFailure(result, DbClose(kFranchiseDb));
    state = {};
    FranSetOpenMode(FranOpenMode::Closed);
    return result;
}

/// The tables of the table list whose flag is set, or (`wanted` false) clear.
DbResult ListedTables(FourCc flag, bool wanted, std::vector<FourCc>& tables)
{
    tables.clear();
    uint32_t table = 0;
    uint32_t set = 0;
    DbScan listed(DbTableList(kFranchiseDb, kTableList), {}, {});
    DbValueList fields{kListedTable, flag};
    while (listed.Next()) {
        DB_TRY(listed.Read(fields));
        table = static_cast<uint32_t>(fields.Int(kListedTable));
        set = static_cast<uint32_t>(fields.Int(flag));
        if ((set != 0) == wanted)
            tables.push_back(static_cast<FourCc>(table));
    }
    return listed.Result();
}

DbResult HookClose()
{
    return CloseFranchise();
}

DbResult HookBeforeLoad(DbResult status)
{
    const DbResult phase = PhaseBeforeLoad(status);
    if (status != DbResult::Ok)
        return status;
    DB_TRY(phase);
    return CareerPlaybookListClear();
}

DbResult HookLoad(DbIoOps& image, DbResult status)
{
    return status != DbResult::Ok ? status : FranDbLoad(image);
}

DbResult HookAfterLoad(DbResult status)
{
    if (status != DbResult::Ok)
        return status;
    DB_TRY(FranAfterLoad());
    return PhaseAfterLoad(DbResult::Ok);
}

DbResult HookBeforeSave(DbResult)
{
    DB_TRY(FranBeforeSave());
    return PhaseBeforeSave(DbResult::Ok);
}

DbResult HookSave(DbIoOps& image, DbResult status)
{
    return status != DbResult::Ok ? status : FranDbSave(image);
}

DbResult HookAfterSave(DbResult status)
{
    return PhaseAfterSave(status);
}

constexpr FranModeHooks kFranchiseHooks{
    .close = HookClose,
    .beforeLoad = HookBeforeLoad,
    .load = HookLoad,
    .afterLoad = HookAfterLoad,
    .beforeSave = HookBeforeSave,
    .save = HookSave,
    .afterSave = HookAfterSave,
};

DbResult PassOn(DbResult (*step)(DbResult), DbResult status)
{
    return step ? step(status) : status;
}

}  // namespace

FranOpenRecord FranOpenRecordInit()
{
    return {.modeType = GameModeType::None, .sizeHint = 0, .templateItem = kNoTemplateItem};
}

void FranModeHooksSet(const FranModeHooks& hooks)
{
    state.hooks = hooks;
}

const FranModeHooks& FranchiseModeHooks()
{
    return kFranchiseHooks;
}

DbResult ModeBeforeLoad(DbResult status)
{
    return PassOn(state.hooks.beforeLoad, status);
}

DbResult ModeLoad(DbIoOps& image, DbResult status)
{
    return state.hooks.load ? state.hooks.load(image, status) : status;
}

DbResult ModeAfterLoad(DbResult status)
{
    return PassOn(state.hooks.afterLoad, status);
}

DbResult ModeBeforeSave(DbResult status)
{
    return PassOn(state.hooks.beforeSave, status);
}

DbResult ModeSave(DbIoOps& image, DbResult status)
{
    return state.hooks.save ? state.hooks.save(image, status) : status;
}

DbResult ModeAfterSave(DbResult status)
{
    return PassOn(state.hooks.afterSave, status);
}

DbResult FranBeforeSave()
{
    std::vector<FourCc> tables;
    if (CurrentPhase() != Phase::Match) {
        DB_TRY(ListedTables(kMatchRowsOnly, true, tables));
        for (const FourCc table : tables) {
            if (DbTableExists({kFranchiseDb, table}))
                DB_TRY(AllowNoRow(DbExec("delete from ?"_q, table)));
        }
    }
    DB_TRY(ListedTables(kKeptInSaves, false, tables));
    for (const FourCc table : tables) {
        if (DbTableExists({kFranchiseDb, table}))
            DB_TRY(DbTableSetSaveFlag({kFranchiseDb, table}, DbSaveFlag::NotSaved));
    }
    return DbResult::Ok;
}

DbResult FranOpen(const FranOpenRecord& record, FranOpenMode mode)
{
    FranSetOpenMode(mode);
    state.modeTypeWritten = false;
    FranUserSkivorReset();
    // The week's practice focus is the career's: a franchise opened now starts without one, and a load brings its own.
    PracticeFocusReset();
    FranModeHooksSet(kFranchiseHooks);

    const DbTemplate source{record.templateFile, TemplateItemFor(mode)};
    DB_TRY(Pumped(FranDbAttach(source)));
    DB_TRY(DbUsePush(kFranchiseDb, kOptionTables));
    state.usePushed = true;
    DB_TRY(Pumped(FranDbCreateIndexes()));
    DB_TRY(Pumped(FranSetModeType(record.modeType)));

    switch (mode) {
    case FranOpenMode::New:
        DB_TRY(OpenNew(record));
        break;
    case FranOpenMode::Resume:
        DB_TRY(OpenResumed());
        break;
    case FranOpenMode::Restart:
        DB_TRY(OpenRestarted());
        break;
    case FranOpenMode::Closed:
        break;
    }
    return Pumped(InjMatchResume());
}

DbResult FranModeEnd()
{
    // The league's statistics run lives only as long as the franchise's mode.
    StatRunClose();
    if (FranGetOpenMode() == FranOpenMode::Closed && !state.usePushed)
        return DbResult::Ok;
    return state.hooks.close ? state.hooks.close() : CloseFranchise();
}

bool FranIsClosing()
{
    return state.closing;
}

DbResult FranSetModeType(GameModeType type)
{
    if (!state.modeTypeWritten) {
        DB_TRY(DbExec("update MOIN set MTYP = ?"_q, type));
        state.modeTypeWritten = true;
    }
    state.modeType = type;
    return DbResult::Ok;
}

GameModeType FranModeType()
{
    return state.modeType;
}

bool FranModeTypeWritten()
{
    return state.modeTypeWritten;
}

DbResult FranDefaultOptions(GameModeType type)
{
    if (type != GameModeType::Franchise)
        return DbResult::Ok;
    for (const DefaultOption& option : kDefaultOptions)
        DB_TRY(option.table == OptionTable::Mode ? ModeOptSet(option.field, option.value)
                                                 : GameOptSet(option.field, option.value));
    return DbResult::Ok;
}

DbResult FranStartSubsystems()
{
    for (const auto step : kStartSteps)
        DB_TRY(Pumped(step()));
    for (const auto step : kLateStartSteps)
        DB_TRY(Pumped(step()));
    return DbResult::Ok;
}

DbResult FranAfterLoad()
{
    GameModeType type = GameModeType::None;
    Phase phase = Phase::Between;
    DB_TRY(DbExec("select MTYP into ?, MCSA into ? from MOIN"_q, &type, &phase));
    state.modeType = type;
    DB_TRY(FranStartSubsystems());
    PhaseInstall(PhaseGetOps(phase));
    DB_TRY(InjMatchResume());
    DB_TRY(MilestonesLoad());
    DB_TRY(CareerPlaybookListFill());
    if (DbIsOpen(kLeagueDb))
        DB_TRY(LeagDbClose());
    return DbResult::Ok;
}

DbResult FranStopSubsystems()
{
    // The carousel's pool keeps its averages and its score routine only while its franchise is open: a carousel
    // left running goes with its career, so the next one to open, in this run or after the engine has started
    // again, prepares its own and ends it cleanly.
    static_cast<void>(SkivorCandidatesModuleClose());
    ResignModuleClose();
    SkivorRatingModuleClose();
    RelocationConstantsClear();
    StaffConstantsClear();
    OwnerTablesClose();
    OwnerFanTablesCloseHook();
    InjModuleClose();
    FranGameHooksClear();
    DraftModuleClose();
    TeamEvalTrackingClose();
    FaCloseHook();
    RfaCloseHook();
    RetirementAgesClear();
    CareerSpansFree();
    DepthTablesClose();
    OverallWeightsClear();
    // The next career opens with no practice behind it.
    DevPracticeIntensitySet(PracticeIntensity::Light);
    StoryDefsFree();
    PosSchemesReset();
    RangeTablesShutdown();
    TeamControlModuleShutdown();
    const DbResult records = RecordsFranchiseStop();
    LeagueStructureModuleClose();
    TieBreakModuleShutdown();
    SchedModuleShutdown();
    // Nothing can be done about a table that will not drop now: it goes with the database that closes.
    static_cast<void>(UnloadGameDayTables());
    return records;
}

}  // namespace franchise
