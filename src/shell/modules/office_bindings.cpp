#include "shell/modules/office_bindings.h"

#include "audio/front/sound_events.h"
#include "core/resource/resource_loading.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/schedule.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/match_records.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/setup/match_bringup.h"
#include "office/people/actor_slots.h"
#include "office/people/office_anim_manager.h"
#include "office/people/staff_commands.h"
#include "office/rooms/environment.h"
#include "office/tasks/career_start.h"
#include "pending/match.h"
#include "pending/online.h"
#include "pending/playbooks.h"
#include "render/device/graphics.h"
#include "render/lighting/scene_light_sets.h"
#include "render/scene/views.h"
#include "shell/app/glue_services.h"
#include "shell/app/program.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/data_files.h"
#include "shell/modules/office_skivors.h"
#include "shell/modules/render_bindings.h"
#include "ui/input/pause_profiles.h"
#include "ui/input/pause_state.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/screen_flows.h"

namespace shell {
namespace {

/// The office and the front end talk in meetings; a match in calls (practice and owner matches) or in talks.
franchise::SessionType ConversationTypeNow()
{
    if (IsMainFERunning() || IsOffFieldRunning())
        return franchise::SessionType::Office;
    if (!IsInGameRunning())
        return franchise::SessionType::Bare;
    const franchise::GameModeType mode = GetGameModeType();
    return mode == franchise::GameModeType::Practice || mode == franchise::GameModeType::PracticeDrill
               ? franchise::SessionType::MatchCall
               : franchise::SessionType::MatchTalk;
}

/// The office's session begins: its pause starts afresh on the office's profile, and may be asked for at once (the
/// screens that must not be interrupted take locks of their own); it keeps the UI that it runs its screens on; the
/// shell now knows that an office runs, which is what lets the user leave it for the main menu. Its one contract
/// negotiation record lives as long as it does.
void OfficeModulesStart()
{
    // The rooms come up after this module, so their shared state is the last office's leftovers, never a room's.
    if (!office::OfficeRoomsReset())
        LogNote("the office rooms were up before the office began, and keep their state");
    franchise::ContractNegotiationCreate();
    // Both answer the pause machine's counters, which start over here; neither reports a failure.
    (void)ui::PauseInitReady();
    ui::PauseInstallOfficeProfile();
    (void)ui::PauseLockRelease();
    KeepOfficeUi(ui::GetUiHost());
    OfficeStartHook();
    SetOfficeRunning(true);
}

/// The office's session ends: a pause still shown goes with it, and so does what its views were showing or about to
/// show, which would otherwise hold the next office's first view (a call, a meeting) off its screen.
void OfficeModulesStop()
{
    // A frame still being drawn may read the office's state; the second wait covers a frame queued behind it.
    render::GfxSyncRenderLock();
    render::GfxSyncRenderLock();
    (void)ui::PauseInitOff();  // its answer is a fixed -1, not a failure
    ui::OfficeViewsClear();
    franchise::ContractNegotiationDestroy();
    KeepOfficeUi(nullptr);
    SetOfficeRunning(false);
}

std::span<office::ActorMember* const> OfficePeople()
{
    const office::OfficeAnimManager* manager = office::GetOfficeAnimManager();
    return manager == nullptr ? std::span<office::ActorMember* const>{} : manager->People();
}

void DirectorTransition(int32_t phase)
{
    if (office::OfficeAnimManager* manager = office::GetOfficeAnimManager())
        manager->Director().OnTransition(phase);
}

/// An office actor's sound event, posted with no position (63 ends an actor scene).
void PostOfficeSoundEvent(int32_t event)
{
    audio::SndPostEvent(static_cast<uint16_t>(event), nullptr);
}

/// The office's animations: a share of the actor slots over the animation data, and the manager whose director
/// animates the office's people; the middle of each office transition plays the director's queued requests.
void StartOfficeAnimations()
{
    office::ActorSlotsSetHooks(
        {.soundEvent = PostOfficeSoundEvent, .frontEnd = IsMainFERunning, .candidates = OfficePeople});
    office::OfficeAnimManager& manager = office::OfficeAnimManagerCreate(GetFile(ModuleId::AnimData));
    if (!manager.PreloadLoad())
        LogNote("the office people's animations could not all be read");
    office::OfficeSetTransitionDirector(DirectorTransition);
}

void StopOfficeAnimations()
{
    office::OfficeAnimManagerDestroy();
}

/// The answers of the prompt after a franchise load, as the head skivor's set-up reads them.
enum class LoadAnswer : int32_t { Continue = 0, Restart = 1, NewStaff = 2, Closed = 4 };

/// After the head skivor is made: the kind-0 table goes in, then the load prompt's answer decides what is set up,
/// and the answer is spent (closed) whatever it was.
void StartPostSkivorCreate()
{
    office::AssignInstallPlayerTable(match::AssignKind::Player);
    const office::CreationCommitHooks commit{.bindOfficeCharacter = ShowSkivorOnTheOfficeCharacter,
                                             .refreshStaff = RebindOfficeStaff};
    if (office::SkivorCreationCommit(commit) != tdb::DbResult::Ok)
        LogNote("the user's new skivor could not be committed");
    const auto answer = static_cast<LoadAnswer>(LoadAnswerGet());
    // New staff: every post of the user's team that nobody holds is filled before the playbooks are read.
    if (answer == LoadAnswer::NewStaff && franchise::Session().FillStaffVacancies() != tdb::DbResult::Ok)
        LogNote("the user's staff could not all be hired");
    if (answer == LoadAnswer::Continue || answer == LoadAnswer::Restart || answer == LoadAnswer::NewStaff) {
        match::PlaybookBlockReset();
        if (const tdb::DbResult books = match::AttachUserPlaybooks(true); books != tdb::DbResult::Ok)
            LogNote(Joined({"the user's playbooks could not be opened: ", tdb::ToString(books)}));
        pending::OfficeUserGamePlanSetup();
    } else if (answer == LoadAnswer::Closed) {
        match::PlaybookBlockReset();
        franchise::Slot savedSlot = 0;
        if (franchise::SeasonGetSavedSlot(savedSlot) == tdb::DbResult::Ok && savedSlot == 0)
            pending::OfficeUserGamePlanSetup();
    }
    LoadAnswerSet(static_cast<int32_t>(LoadAnswer::Closed));
}

/// The user's books stay attached, for the career's saves hold them and the office's designer writes into them; the
/// playbook block is the front end's and goes with its module, so the creation has nothing of its own to let go.
void StopPostSkivorCreate()
{
    match::AssignUnregisterTable(match::AssignKind::Player);
}

/// The lights are worked out in the in-game view's first stage, before what it draws there; the office starts under its
/// lamps, and each room puts its own set on as it is entered.
constexpr uint32_t kLightsStage = 1;
constexpr uint32_t kLightsOrder = 1;
constexpr int32_t kOfficeLampPreset = 6;

void StartOfficeLights()
{
    if (render::ViewT* view = InGameView();
        view != nullptr &&
        render::ViewAddRenderCallback(view, kLightsStage, render::SceneLightsDraw, kLightsOrder) != core::ErrorCode::Ok)
        LogNote("the office lights could not be added to the view");
    render::OfficeLightsChoose(kOfficeLampPreset);
}

void StopOfficeLights()
{
    if (render::ViewT* view = InGameView())
        render::ViewRemoveRenderCallback(view, render::SceneLightsDraw);
}

}  // namespace

bool MatchModuleStart()
{
    SetInputContext(InputContext::Jumbotron);
    // The same last steps as every match's set-up: its logs emptied and its records begun. The match is ready when
    // its players and its phases are up.
    match::StartMatchLogs();
    return match::PlayersExist() && match::CurrentPlayPhase() != match::PlayPhase::GameEnd;
}

void OfficeMatchEnd()
{
    // The flow stops in phase 0 with nobody in control; what the play engine keeps from play to play was reset by
    // the match's stop hook.
    match::MatchPhasesEnd();
    pending::PeerLinkClose();
    // The match's loading raised the wait; when it never did, the library refuses to take the count below 0.
    (void)core::ResSetSyncLoading(-1);
}

bool RunOfficeModuleWork(ModuleId id, ModulePhase phase)
{
    if (id == ModuleId::OFLight) {
        if (phase == ModulePhase::Start)
            StartOfficeLights();
        else
            StopOfficeLights();
        return true;
    }
    if (id == ModuleId::OFPostSkivorCreate) {
        if (phase == ModulePhase::Start)
            StartPostSkivorCreate();
        else
            StopPostSkivorCreate();
        return true;
    }
    if (id == ModuleId::OFAnimMgr) {
        if (phase == ModulePhase::Start)
            StartOfficeAnimations();
        else
            StopOfficeAnimations();
        return true;
    }
    if (id == ModuleId::OffField) {
        if (phase == ModulePhase::Start)
            OfficeModulesStart();
        else
            OfficeModulesStop();
        return true;
    }
    if (id != ModuleId::Conversation)
        return false;
    franchise::ConversationSession& session = franchise::TheConversation();
    // Starting and stopping a session only resets its own state, and neither can fail.
    if (phase == ModulePhase::Start)
        (void)session.StartSession(ConversationTypeNow());
    else
        (void)session.StopSession();
    return true;
}

}  // namespace shell
