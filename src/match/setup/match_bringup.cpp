/*
 * Brings up a match's people, playbook block and per-match memories by calling the modules that
 * own them, and keeps no state of its own. The people starters install the command table first and
 * register the block after it. Functions that return bool pass a refused registration back to the
 * caller, while the reset functions report nothing. ReleaseMatchStaff takes down what
 * BuildMatchStaff put up, and StartMatchLogs begins with ResetMatchLogs.
 */
#include "match/setup/match_bringup.h"

#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/snap.h"
#include "match/engine/blocking/snap_pressure.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/game_info_copy.h"
#include "match/flow/records/match_records.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/people/officials.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/setup/game_options.h"
#include "match/setup/playbook_loader.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/play_result.h"
#include "match/world/match_services.h"
#include "pending/match.h"

#include <array>

namespace match {

bool StartFieldPlayers()
{
    AssignInstallPlayerTable(AssignKind::Player);
    InstallPlayerAnimHandlers();
    return RegisterPlayers(kMatchFieldPlayers);
}

bool StartReferees()
{
    AssignInstallRefereeTable(AssignKind::Referee);
    InstallOfficialAnimHandlers();
    return RegisterReferees(kMatchReferees);
}

bool StartChainGang()
{
    AssignInstallChainGangTable(AssignKind::ChainGang);
    return RegisterChainGang();
}

bool StartBallBoys()
{
    AssignInstallBallBoyTable(AssignKind::BallBoy);
    return RegisterBallBoys();
}

bool BuildMatchStaff()
{
    constexpr int32_t kHeadSkivorRole = 0;
    // One count per staff role, with role 0 alone set to 1, so a group made from it asks for a
    // single character.
    std::array<uint8_t, StaffCounts::kCountedRoles.size()> heads{};
    heads[kHeadSkivorRole] = 1;
    // Each character starts his script as he is made, so the table goes in first.
    AssignInstallStaffTable(AssignKind::Staff);
    // Their motion, looks and scripts change as the match runs, so they are kept in the match's block, which goes
    // in before the characters that take their records from it.
    if (!StaffSidelineRegister())
        return false;
    // The roster of an earlier build goes first, so the heads are not added to one that already
    // holds them.
    StaffRosterDestroy();
    StaffRoster& roster = StaffRosterCreate();
    if (!roster.AddGroup(StaffCounts::FromRoleCounts(heads, 0)))
        return false;
    // Drill id 0 means that no practice drill runs. In a drill the test stops there, AddGroup is
    // not called for the second group, and the build goes on.
    if (pending::ActivePracticeDrillId() == 0 && !roster.AddGroup(StaffCounts::FromRoleCounts(heads, 1)))
        return false;
    return StaffFindByRole(0, kHeadSkivorRole) != nullptr;
}

void ReleaseMatchStaff()
{
    // The reverse order of the build: the characters go before the command table that their
    // scripts were started with.
    StaffRosterDestroy();
    AssignRemoveStaffTable(AssignKind::Staff);
}

bool StartMatchPlaybookBlock()
{
    if (PlaybookBlockInit() == nullptr)
        return false;
    // The reset comes before the flags, so the flags are set on a block that has already been
    // emptied.
    PlaybookBlockReset();
    PlaybookFlagsSet(kLoadAllVariants | kLoadAssignments);
    return true;
}

bool RegisterPlayEngineRecords()
{
    // When the reaction counters cannot be registered, the pass zones are not tried.
    return RegisterReactionCounters() && RegisterPassZoneState();
}

bool RegisterMatchMemories()
{
    return SceneBlockRegister() && MatchServicesRegister();
}

void ResetMatchMemories()
{
    MatchServicesReset();
    TackleMeasuresReset();
    PostPlayStateReset();
    KickLaunchReset();
    ResetSnapPressure();
    TeamToHuddleReset();
    SceneHistoryReset();
    MarkDefenseReadDirty();
    MarkPlayClassCacheDirty();
    ClearPassTargetSetup();
}

void ResetMatchLogs()
{
    ChallengeInit();
    DriveLogClearAll();
    ScoringLogReset();
    GameInfoCopyReset();
    StatLogClear();
    StatWritesReset();
    CreatePlayHistory().Reset();
}

}  // namespace match

namespace match {

void StartMatchLogs()
{
    // The logs are emptied before MatchRecordsStart, so nothing begun there is wiped by the reset.
    ResetMatchLogs();
    LineUpLoadClear();
    PresetMatchupsLoadClear();
    MatchRecordsStart();
    SetupOption92Fill();
}

}  // namespace match
