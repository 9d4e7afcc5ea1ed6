#include "shell/flow/exhibition.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/league/options.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/records/setup/team_data.h"
#include "franchise/season/mode_caches.h"
#include "tdb/rows.h"

#include <array>
#include <vector>

namespace shell {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using core::FourCc;

using franchise::DbResult;
using franchise::SeasonPhaseOps;

/// The mode starts with the team rows of the whole league; a match copies in the rest of its two teams' data, all
/// but their stadiums and cities; the roster screens take each team's row, players, depth chart, injuries and
/// designations. None of them gives the copied rows new ids.
constexpr franchise::TeamCopyMasks kEnterCopy{franchise::kTeamRow, franchise::kKeepIds};
constexpr franchise::TeamCopyMasks kMatchTeamsCopy{
    franchise::kAllTeamTables & ~(franchise::kTeamStadium | franchise::kTeamCity), franchise::kKeepIds};
constexpr franchise::TeamCopyMasks kRosterCopy{franchise::kTeamDepthChart | franchise::kTeamInjuries |
                                                   franchise::kTeamDesignations | franchise::kTeamPlayers |
                                                   franchise::kTeamRow,
                                               franchise::kKeepIds};
constexpr uint32_t kLeagueRebuildMask = 0x7ffffff;
/// What the league keeps while a match is played: the team-data tables that a match reads (depth charts, injuries,
/// designations, uniforms, staff, players and teams). The rest of the league goes until a load rebuilds it whole.
constexpr uint32_t kMatchLeagueTables = franchise::kTeamDepthChart | franchise::kTeamInjuries |
                                        franchise::kTeamDesignations | franchise::kTeamUniforms |
                                        franchise::kTeamStaff | franchise::kTeamPlayers | franchise::kTeamRow;
/// GINF.GQTR once the match is over.
constexpr int32_t kQuarterFinal = 6;
/// STTM's slots of the home and the away team.
constexpr int32_t kHomeSlot = 0;
constexpr int32_t kAwaySlot = 1;
/// The roster screens copy the league's teams of these TEAM.TTYP.
constexpr int32_t kLeagueTeamType = 0;
constexpr int32_t kSecondLeagueTeamType = 1;

constexpr FourCc kTableList = "TABL"_cc;
constexpr FourCc kListedTable = "TREF"_cc;
constexpr FourCc kStandardCopy = "TFLS"_cc;
constexpr FourCc kMatchRowsOnly = "TFIO"_cc;
constexpr FourCc kKeptInSaves = "TFPE"_cc;
constexpr FourCc kRosterDb = "ROST"_cc;
/// A match plays copies of its players, which a load puts back among the players.
constexpr FourCc kMatchPlayers = "PLGA"_cc;
constexpr FourCc kPlayers = "PLAY"_cc;

/// While the mode is entered, EXHI borrows the settings of the system, the game and the user.
const std::array kBorrowedSettings = {
    franchise::DbTableId(franchise::kSettingsDb, "SOPT"_cc),
    franchise::DbTableId(franchise::kSettingsDb, "GOPT"_cc),
    franchise::DbTableId(franchise::kSettingsDb, "UOPT"_cc),
};

/// The mode options that an exhibition turns off: the depth battles, position battles and automatic substitutions.
constexpr std::array kModeOptionsOff = {"OPLP"_cc, "OPBA"_cc, "OAUS"_cc};

struct ExhibitionState {
    bool usePushed = false;
};

ExhibitionState state;

DbResult PhaseRecord(ExhibitionPhase current)
{
    return franchise::DbExec("update MOIN set MCSA = ?"_q, static_cast<int32_t>(current));
}

DbResult LeaveRecord(ExhibitionPhase left)
{
    return franchise::DbExec("update MOIN set MPSA = ?, MCSA = ?"_q, static_cast<int32_t>(left),
                             static_cast<int32_t>(ExhibitionPhase::NoPhase));
}

/// The phase that was left last; NoPhase when it can't be read.
ExhibitionPhase LastLeft()
{
    int32_t left = static_cast<int32_t>(ExhibitionPhase::NoPhase);
    if (franchise::DbExec("select MPSA into ? from MOIN"_q, &left) != DbResult::Ok)
        return ExhibitionPhase::NoPhase;
    return static_cast<ExhibitionPhase>(left);
}

/// The phase table is cleared only when the record of the leave succeeded.
DbResult LeavePhase(ExhibitionPhase phase)
{
    DB_TRY(LeaveRecord(phase));
    franchise::PhaseClear();
    return DbResult::Ok;
}

DbResult EnterEntry()
{
    franchise::PhaseInstall(ExhibitionPhaseTable(ExhibitionPhase::Entry));
    return franchise::DbExec("update MOIN set MPSA = ?, MCSA = ?"_q, static_cast<int32_t>(ExhibitionPhase::NoPhase),
                             static_cast<int32_t>(ExhibitionPhase::Entry));
}

DbResult EnterSetup()
{
    franchise::PhaseInstall(ExhibitionPhaseTable(ExhibitionPhase::Setup));
    return PhaseRecord(ExhibitionPhase::Setup);
}

DbResult LeaveEntry()
{
    return LeavePhase(ExhibitionPhase::Entry);
}

DbResult LeaveSetup()
{
    return LeavePhase(ExhibitionPhase::Setup);
}

DbResult LeaveMatch()
{
    (void)franchise::DbSetLoadHeap(core::MemHeapId::Default);  // the heap it gives back is the match's, let go
    return LeavePhase(ExhibitionPhase::Match);
}

DbResult EntryAdvance()
{
    DB_TRY(LeaveEntry());
    return EnterSetup();
}

/// Right after the mode was entered, going back leaves the mode itself.
DbResult EntryAlternate()
{
    if (LastLeft() == ExhibitionPhase::NoPhase)
        return ExhibitionModeHooks().close();
    return EntryAdvance();
}

DbResult SetupAdvance()
{
    DB_TRY(LeaveSetup());
    return ExhibitionStartMatch();
}

DbResult SetupAlternate()
{
    DB_TRY(LeaveSetup());
    return EnterEntry();
}

/// A match that was played to its end is recorded before the set-up comes back.
DbResult MatchAdvance()
{
    int32_t quarter = 0;
    DB_TRY(franchise::DbExec("select GQTR into ? from GINF"_q, &quarter));
    if (quarter == kQuarterFinal)
        DB_TRY(franchise::MatchTearDown());
    DB_TRY(LeaveMatch());
    return EnterEntry();
}

DbResult MatchAlternate()
{
    DB_TRY(LeaveMatch());
    return EnterSetup();
}

/// The tables of the list whose flag is set, or (`wanted` false) clear.
DbResult ListedTables(FourCc flag, bool wanted, std::vector<FourCc>& tables)
{
    tables.clear();
    franchise::DbScan listed(franchise::DbTableList(kExhibitionDb, kTableList), {}, {});
    franchise::DbValueList fields{kListedTable, flag};
    while (listed.Next()) {
        DB_TRY(listed.Read(fields));
        if ((fields.Int(flag) != 0) == wanted)
            tables.push_back(static_cast<FourCc>(static_cast<uint32_t>(fields.Int(kListedTable))));
    }
    return listed.Result();
}

DbResult ModeClose()
{
    ModeCachesRelease();
    DbResult result = DbResult::Ok;
    if (state.usePushed) {
        result = franchise::DbUsePop();
        state.usePushed = false;
    }
    franchise::PhaseClear();
    if (franchise::DbIsOpen(kExhibitionDb))
        result = franchise::FirstFailure(result, franchise::DbClose(kExhibitionDb));
    return result;
}

DbResult ModeBeforeLoad(DbResult status)
{
    ModeCachesRelease();
    return franchise::PhaseBeforeLoad(status);
}

DbResult ModeLoad(franchise::DbIoOps& image, DbResult status)
{
    if (status != DbResult::Ok)
        return status;
    return franchise::DbLoadIntoOpen(kExhibitionDb, image, franchise::DbLoadMode::ReplaceRows);
}

DbResult ModeAfterLoad(DbResult status)
{
    if (status != DbResult::Ok)
        return status;
    DB_TRY(franchise::StdaCopyListedTables(kExhibitionDb, kTableList, kStandardCopy));
    int32_t modeType = static_cast<int32_t>(franchise::GameModeType::None);
    int32_t phase = static_cast<int32_t>(ExhibitionPhase::NoPhase);
    DB_TRY(franchise::DbExec("select MTYP into ?, MCSA into ? from MOIN"_q, &modeType, &phase));
    DB_TRY(ModeCachesLoad());
    franchise::PhaseInstall(ExhibitionPhaseTable(static_cast<ExhibitionPhase>(phase)));
    DB_TRY(franchise::InjMatchResume());
    DB_TRY(tdb::DbCopyRows({kExhibitionDb, kMatchPlayers}, {kExhibitionDb, kPlayers}));
    DB_TRY(franchise::PhaseAfterLoad(DbResult::Ok));
    return franchise::LeagDbRebuildHeap2(kLeagueRebuildMask);
}

/// Outside a match the tables of a match's rows alone are dropped, and what is kept apart from saves is left out.
DbResult ModeBeforeSave(DbResult status)
{
    int32_t phase = static_cast<int32_t>(ExhibitionPhase::NoPhase);
    DB_TRY(franchise::DbExec("select MCSA into ? from MOIN"_q, &phase));
    std::vector<FourCc> tables;
    if (phase != static_cast<int32_t>(ExhibitionPhase::Match)) {
        DB_TRY(ListedTables(kMatchRowsOnly, true, tables));
        for (const FourCc table : tables) {
            if (franchise::DbTableExists({kExhibitionDb, table}))
                DB_TRY(franchise::DbDropTable({kExhibitionDb, table}));
        }
    }
    DB_TRY(ListedTables(kKeptInSaves, false, tables));
    for (const FourCc table : tables) {
        if (franchise::DbTableExists({kExhibitionDb, table}))
            DB_TRY(franchise::DbTableSetSaveFlag({kExhibitionDb, table}, franchise::DbSaveFlag::NotSaved));
    }
    return franchise::PhaseBeforeSave(status);
}

DbResult ModeSave(franchise::DbIoOps& image, DbResult status)
{
    if (status != DbResult::Ok)
        return status;
    return franchise::DbSave(kExhibitionDb, image);
}

DbResult ModeAfterSave(DbResult status)
{
    return franchise::PhaseAfterSave(status);
}

constexpr franchise::FranModeHooks kExhibitionHooks{
    .close = ModeClose,
    .beforeLoad = ModeBeforeLoad,
    .load = ModeLoad,
    .afterLoad = ModeAfterLoad,
    .beforeSave = ModeBeforeSave,
    .save = ModeSave,
    .afterSave = ModeAfterSave,
};

/// Every league team's row is in the mode from its start; a slot's team that has one is not given a second.
void SkipHeldTeamRow(franchise::TeamId team, int32_t, franchise::TeamCopyMasks& masks)
{
    if (franchise::DbExists("select * from TEAM where TGID = ?"_q, team))
        masks.tables &= ~franchise::kTeamRow;
}

/// Copies in what the slots' teams still lack for a match.
DbResult MatchTeamsCopy()
{
    franchise::TeamCopyHandle handle;
    DB_TRY(franchise::TeamCopyHandleOpen(SkipHeldTeamRow, handle));
    const DbResult result = franchise::SetupSlotCopyEvery(handle, kMatchTeamsCopy);
    franchise::TeamCopyHandleClose(handle);
    return result;
}

DbResult SlotTeam(int32_t slot, franchise::TeamId& team)
{
    return franchise::DbExec("select TGID into ? from STTM where SLNU = ?"_q, &team, slot);
}

DbResult EnterDatabase(const ExhibitionRecord& record)
{
    DB_TRY(record.image.Attach(kExhibitionDb, franchise::DbLoadMode::ReplaceRows));
    DB_TRY(franchise::StdaCopyListedTables(kExhibitionDb, kTableList, kStandardCopy));
    DB_TRY(franchise::DbUsePush(kExhibitionDb, kBorrowedSettings));
    state.usePushed = true;
    return DbResult::Ok;
}

}  // namespace

SeasonPhaseOps ExhibitionPhaseTable(ExhibitionPhase phase)
{
    switch (phase) {
    case ExhibitionPhase::Entry:
        return {.leave = LeaveEntry, .advance = EntryAdvance, .back = EntryAlternate};
    case ExhibitionPhase::Setup:
        return {.leave = LeaveSetup, .advance = SetupAdvance, .back = SetupAlternate};
    case ExhibitionPhase::Match:
        return {.leave = LeaveMatch, .advance = MatchAdvance, .back = MatchAlternate};
    case ExhibitionPhase::NoPhase:
        break;
    }
    return {};
}

const franchise::FranModeHooks& ExhibitionModeHooks()
{
    return kExhibitionHooks;
}

DbResult ModeCachesLoad()
{
    for (const franchise::ModeCacheSetup hook : franchise::ModeCacheSetupHooks())
        DB_TRY(hook());
    return DbResult::Ok;
}

void ModeCachesRelease()
{
    for (const franchise::ModeCacheRelease hook : franchise::ModeCacheReleaseHooks())
        hook();
}

DbResult ExhibitionEnter(const ExhibitionRecord& record)
{
    franchise::FranModeHooksSet(kExhibitionHooks);
    DB_TRY(EnterDatabase(record));
    DB_TRY(franchise::TeamCopy(franchise::kNoTeam, franchise::kLeagueDb, kExhibitionDb, kEnterCopy));
    DB_TRY(franchise::FranSetModeType(record.modeType));
    DB_TRY(franchise::GameInfoReset());
    for (const FourCc option : kModeOptionsOff)
        DB_TRY(franchise::ModeOptSet(option, 0));
    DB_TRY(ModeCachesLoad());
    // The slot copies of the match set-up give new ids where they are asked to.
    (void)franchise::SetupSlotsSetIdMode(franchise::SetupIdMode::AsAsked);  // the mode before is not kept
    return EnterEntry();
}

DbResult ExhibitionStartMatch()
{
    franchise::PhaseInstall(ExhibitionPhaseTable(ExhibitionPhase::Match));
    (void)franchise::DbSetLoadHeap(core::MemHeapId::Db);  // leaving the match sets it back to the default
    DB_TRY(franchise::TeamMarkInUse());
    DB_TRY(MatchTeamsCopy());
    DB_TRY(franchise::LeagDbRebuildHeap2(kMatchLeagueTables));
    // The league structure load builds the in-memory team lists as well.
    DB_TRY(franchise::LeagueStructureLoad());
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    DB_TRY(SlotTeam(kHomeSlot, home));
    DB_TRY(SlotTeam(kAwaySlot, away));
    DB_TRY(franchise::GameInfoSetTeam(franchise::MatchSide::Home, home));
    DB_TRY(franchise::GameInfoSetTeam(franchise::MatchSide::Away, away));
    // No copy hook is installed outside a franchise, so nothing calls the match off: a failure is returned.
    bool ready = false;
    DB_TRY(franchise::MatchSetUp(franchise::MatchRequest{}, ready));
    return PhaseRecord(ExhibitionPhase::Match);
}

DbResult RosterCopyLeagueTeams()
{
    franchise::TeamCopyContext* context = nullptr;
    DB_TRY(franchise::TeamCopyContextOpen(kRosterDb, context));
    franchise::TeamId team = franchise::kNoTeam;
    franchise::DbScan teams("select TGID into ? from TEAM where TTYP = ? or TTYP = ? order by TGID"_q, &team,
                            kLeagueTeamType, kSecondLeagueTeamType);
    DbResult result = DbResult::Ok;
    while (result == DbResult::Ok && teams.Next())
        result = franchise::TeamDataCopy(*context, team, team, franchise::kLeagueDb, kRosterCopy);
    result = franchise::FirstFailure(result, teams.Result());
    franchise::TeamCopyContextFree(context);
    return result;
}

}  // namespace shell
