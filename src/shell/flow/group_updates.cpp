#include "shell/flow/group_updates.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/manager/after_match.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/standalone/front_end_db.h"
#include "pending/match_frame.h"
#include "pending/render.h"
#include "render/figures/skivor_pairs.h"
#include "saves/save_client.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/loading.h"
#include "shell/flow/match_hooks.h"
#include "shell/flow/menus.h"
#include "shell/input/input_contexts.h"
#include "shell/input/pads.h"
#include "shell/modules/office_hooks.h"
#include "tdb/database.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"

namespace shell {
namespace {

constexpr int32_t kMenuLevel = 1;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kHintLevel = 3;
constexpr int32_t kPressStartScreen = 1;
constexpr int32_t kMainMenuScreen = 2;
constexpr int32_t kMenuBackgroundScreen = 63;
constexpr int32_t kHintBarScreen = 110;
constexpr int32_t kLastQuarter = 6;
constexpr uint32_t kHeadSkivorPair = 0;
constexpr int kCloseWaitSteps = 300;
constexpr std::string_view kIntroMovie = "cameo1.dat";

struct Flow {
    franchise::GameModeType gameMode = franchise::GameModeType::Exhibition;
    bool onlineExitRequested = false;
    /// CONTINUE asked for the newest saved career, or the office's load screen picked one: once it is loaded, the
    /// office opens on it.
    bool continueAfterLoad = false;
};
Flow flow;

void Queue(Group group, State state)
{
    SetGroupState(group, state);
}

/// Hears how the front end's load of a picked career went: a failed one leaves a career that is only part loaded, so
/// it is reset; either way the main menu comes up next.
constexpr std::string_view kNothingSavedText = "MC18";
constexpr std::string_view kListingFailedText = "MC39";

class CareerLoadListener final : public ui::SaveLoadListener {
public:
    void ListingFinished(int32_t code, int32_t) override
    {
        ui::SaveLoadState& saves = ui::GetSaveLoadState();
        const ui::FileEntry* newest = code == 0 ? saves.NewestEntry(ui::FileType::Career) : nullptr;
        if (newest != nullptr) {
            saves.LoadCareer(*newest);
            return;
        }
        if (flow.continueAfterLoad) {
            // Nothing to continue: the user stays on the main menu and is told why.
            flow.continueAfterLoad = false;
            ui::GenPopShowInfo(code == 0 ? kNothingSavedText : kListingFailedText);
            return;
        }
        Queue(Group::MainFE, State::FeMainMenuStart);
    }
    void ReadFinished(int32_t code, int32_t) override
    {
        if (code != 0) {
            flow.continueAfterLoad = false;
            Queue(Group::Loading, State::LoadingBootToFe);
            Queue(Group::MainFE, State::FeResetCareer);
            return;
        }
        // The loaded career's user is shown again on the head skivor figures.
        if (franchise::FranHasUserSkivor())
            render::SkivorPairShowPerson(kHeadSkivorPair, franchise::FranUserSkivorId());
        Queue(Group::MainFE, State::FeMainMenuStart);
    }
};
CareerLoadListener careerLoadListener;

/// Starts the load of the career that the save screens picked; with none picked there is nothing to wait for.
void LoadPickedCareer()
{
    MenusCloseAll();
    ui::SaveLoadState& saves = ui::GetSaveLoadState();
    saves.SetSelection(ui::FileType::Career);
    Queue(Group::MainFE,
          saves.BeginPendingLoad(&careerLoadListener) ? State::FeLoadingCareerData : State::FeMainMenuStart);
}

void PrepareFrontEndLoad()
{
    FrontEndPrepare();
    SetInputContext(InputContext::FrontEnd);
    PadSetProperty(kAllPads, PadProperty::Bindings, {.bindings = DefaultBindings()});
}

/// Back at the menus from a career: the career is closed, so that the next one opens afresh, and the menus' own
/// franchise is opened from its template.
void ReopenFromTemplates()
{
    const tdb::DbResult closed = match::FrontEndDbIsOpen()                ? match::FrontEndDbClose()
                                 : tdb::DbIsOpen(franchise::kFranchiseDb) ? franchise::FranModeEnd()
                                                                          : tdb::DbResult::Ok;
    if (closed != tdb::DbResult::Ok)
        LogNote(Joined({"the career could not be closed (", tdb::ToString(closed), ")"}));
    if (const tdb::DbResult opened = match::FrontEndDbOpen(match::FrontEndDbMode::Resume); opened != tdb::DbResult::Ok)
        LogNote(Joined({"the front end's franchise database could not be opened (", tdb::ToString(opened), ")"}));
}

void ReleaseFrontEndPads()
{
    PadSetProperty(kAllPads, PadProperty::Callback, {.callback = nullptr});
}

/// The front end's pass, and the exit once its shell has left and nothing else is queued. The user's music and the
/// meters go with the shell, and with a front end that has gone idle during the saves' step.
void FrontEndFrame(bool serviceSaves)
{
    if (!FrontEndFrameStep()) {
        ReleaseFrontEndPads();
        MediaAndMetersRelease();
        if (GetModuleManager().QueuedCount() == 0)
            Queue(Group::MainFE, State::FeExitProgram);
        return;
    }
    if (!serviceSaves)
        return;
    saves::SaveDataClientCreate().Tick();
    if (IsFrontEndIdle())
        MediaAndMetersRelease();
}

void UpdateMainFE(State state)
{
    switch (state) {
    case State::FeFirstStart:
        PlayMovie(kIntroMovie, 0, MovieSkip::Skippable);
        ApplyDisplaySettings(DisplayVsync::ForcedOff);
        Queue(Group::Loading, State::LoadingBootToFe);
        Queue(Group::MainFE, State::FeFirstStartComplete);
        return;
    case State::FeFirstStartComplete:
        Queue(Group::MainFE, State::FeLoadingFirstload);
        return;
    case State::FeLoadingFirstload:
        PrepareFrontEndLoad();
        Queue(Group::Loading, State::LoadingInactive);
        MenusRequestScreen(kScreenLevel, kPressStartScreen);
        Queue(Group::MainFE, State::FePressStart);
        Queue(Group::System, State::System);
        return;
    case State::FeLoadingNoAutoload:
        PrepareFrontEndLoad();
        ReopenFromTemplates();
        Queue(Group::MainFE, tdb::DbIsOpen(franchise::kFranchiseDb) ? State::FeMainMenuStart : State::FeAutoLoadCareer);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::FeLoadingAutoload:
    case State::FeLoadingDoload:
        PrepareFrontEndLoad();
        if (state == State::FeLoadingDoload) {
            // The office left to load a career that its load screen picked. The career that ran there is closed
            // first, its calendar and tables let go, so that the loaded one comes up in the menus' franchise as a
            // continued one does; the office then opens again on it.
            ReopenFromTemplates();
            if (ui::GetSaveLoadState().PendingLoad())
                flow.continueAfterLoad = true;
        }
        Queue(Group::MainFE, state == State::FeLoadingDoload ? State::FeLoadCareer : State::FeAutoLoadCareer);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::FePressStart:
        FrontEndFrame(false);
        return;
    case State::FeAutoLoadCareer:
        Queue(Group::MainFE, State::FeMainMenuStart);
        return;
    case State::FeLoadCareer:
        LoadPickedCareer();
        return;
    case State::FeLoadingCareerData:
        FrontEndFrame(true);
        return;
    case State::FeMainMenu:
        FrontEndFrame(true);
        (void)FrontEndNoticeShow();  // its answer says whether one was shown; none pending is nothing to do
        if (flow.continueAfterLoad && franchise::FranHasUserSkivor()) {
            flow.continueAfterLoad = false;
            CareerStartChoice(CareerStartKind::Office, 0);
        }
        return;
    case State::FeResetCareer:
        Queue(Group::MainFE, State::FeMainMenuStart);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::FeMainMenuStart:
        SetInputContext(InputContext::FrontEnd);
        MenusRequestScreen(kMenuLevel, kMenuBackgroundScreen);
        MenusRequestScreen(kScreenLevel, kMainMenuScreen);
        MenusRequestScreen(kHintLevel, kHintBarScreen);
        MenusKeepLevel(kMenuLevel);
        MenusKeepLevel(kHintLevel);
        CareerStartArm();
        Queue(Group::MainFE, State::FeMainMenu);
        return;
    case State::FeExitToInGame:
    case State::FeExitToOffField:
    case State::FeExitToSkivorCreation:
        DeactivateGroup(Group::MainFE);
        if (state == State::FeExitToInGame)
            ActivateGroup(Group::InGame);
        else if (state == State::FeExitToOffField)
            ActivateGroup(Group::OffField);
        else
            ActivateGroup(Group::OffField, State::OfLoadingSkivorCreation);
        return;
    case State::FeExitProgram:
        RequestQuit();
        return;
    case State::FeExitToOnline:
        DeactivateGroup(Group::MainFE);
        Queue(Group::Online, State::OnlineLoadingFrontEnd);
        return;
    default:
        return;
    }
}

/// With no office rooms to run a career in, the office hands straight back to the menu and says why.
bool LeaveUnavailableOffice()
{
    if (OfficeRoomsReady())
        return false;
    FrontEndNoticeSet(kNoOfficeNotice);
    Queue(Group::Loading, State::LoadingOfToFe);
    Queue(Group::OffField, State::OfExitToMainFeNormal);
    return true;
}

void UpdateOffField(State state)
{
    switch (state) {
    case State::OfSkivorCreation:
    case State::OfEnvironment:
        // Once the office has stopped, no pad may reach what it leaves behind.
        if (!LeaveUnavailableOffice() && !OfficeFrame())
            ReleaseFrontEndPads();
        // The office's save and load screens run on the same save-data client as the front end's: without its
        // step here a save started in the office would never finish.
        saves::SaveDataClientCreate().Tick();
        return;
    case State::OfLoadingSkivorCreation:
        Queue(Group::OffField, State::OfSkivorCreation);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::OfLoading:
        Queue(Group::OffField, State::OfEnvironment);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::OfSkivorCreationUnloadEnv:
    case State::OfUnloadEnv:
        // The rows of the office's save screens name files of the career that is left.
        ui::GetSaveLoadState().ClearLists();
        Queue(Group::OffField, State::OfLoading);
        return;
    case State::OfExitToInGame:
    case State::OfExitToMainFeNormal:
    case State::OfExitToMainFeToload:
        DeactivateGroup(Group::OffField);
        if (state == State::OfExitToInGame)
            ActivateGroup(Group::InGame);
        else
            ActivateGroup(Group::MainFE,
                          state == State::OfExitToMainFeNormal ? State::FeLoadingNoAutoload : State::FeLoadingDoload);
        return;
    default:
        return;
    }
}

State LoadingAfterMatch(franchise::GameModeType mode)
{
    switch (mode) {
    case franchise::GameModeType::Exhibition:
        return State::LoadingIgToFe;
    case franchise::GameModeType::Franchise:
    case franchise::GameModeType::PracticeDrill:
        return State::LoadingIgToOf;
    case franchise::GameModeType::Online:
        return State::LoadingOnlineGameToFe;
    default:
        return State::LoadingInactive;
    }
}

/// A season step that fails leaves the office to start the manager afresh; the log says which step and why.
void NoteSeasonStep(franchise::DbResult result, std::string_view step)
{
    if (result != franchise::DbResult::Ok)
        LogNote(Joined({"the season's ", step, " after the match failed (", tdb::ToString(result), ")"}));
}

void LeaveMatch(State state)
{
    const franchise::GameModeType mode = flow.gameMode;
    // What the match kept of the franchise's answers goes with it: the next reads are made afresh.
    franchise::ResetGameStateCaches();
    DeactivateGroup(Group::InGame);
    const bool playedOut = state == State::IgExitNormal;
    switch (mode) {
    case franchise::GameModeType::Exhibition:
        ActivateGroup(Group::MainFE, State::FeLoadingNoAutoload);
        return;
    case franchise::GameModeType::Franchise:
    case franchise::GameModeType::PracticeDrill:
        if (playedOut) {
            const franchise::FieldMatchKind kind = mode == franchise::GameModeType::Franchise
                                                       ? franchise::FieldMatchKind::ScheduledGame
                                                       : franchise::FieldMatchKind::PracticeMatch;
            NoteSeasonStep(franchise::SeasonPostGameStep(kind), "post-game step");
            ActivateGroup(Group::MainFE, State::FeLoadingNoAutoload);
        } else if (mode == franchise::GameModeType::Franchise) {
            NoteSeasonStep(franchise::SeasonMatchLeftStep(), "task check");
            ActivateGroup(Group::OffField);
        }
        return;
    case franchise::GameModeType::Online:
        Queue(Group::Online, State::OnlineLoadingFrontEnd);
        return;
    default:
        return;
    }
}

void UpdateInGame(State state)
{
    switch (state) {
    case State::IgLoading:
        Queue(Group::InGame, State::IgDuringPlay);
        Queue(Group::Loading, State::LoadingInactive);
        return;
    case State::IgDuringPlay: {
        // Without its scene the window would show nothing for the length of the match: the match ends as soon as
        // it starts, without a result, and the user is told that it cannot be played yet.
        const bool watched = pending::MatchSceneAvailable();
        if (!watched)
            FrontEndNoticeSet(kNoMatchNotice);
        else if (InGameFrameStep())
            return;
        // The flow's own mode, not the database's: the front end's database is opened in the franchise mode, and
        // the main menu's quick game plays in it, so the database's would send a quick game to the office.
        const franchise::GameModeType mode = flow.gameMode;
        if (const State loading = LoadingAfterMatch(mode); loading != State::LoadingInactive)
            Queue(Group::Loading, loading);
        const int32_t quarter = watched ? match::ClockQuarter() : kLastQuarter;
        Queue(Group::InGame, quarter == kLastQuarter || mode == franchise::GameModeType::PracticeDrill
                                 ? State::IgExitNormal
                                 : State::IgExitMainFe);
        return;
    }
    case State::IgExitNormal:
    case State::IgExitMainFe:
        LeaveMatch(state);
        return;
    default:
        return;
    }
}

void UpdateOnline(State state)
{
    switch (state) {
    case State::OnlineShutdown:
        saves::SaveDataClientCreate().Resume();
        Queue(Group::Online, State::OnlineInactive);
        return;
    case State::OnlineLoadingFrontEnd:
        saves::SaveDataClientCreate().Pause();
        Queue(Group::Loading, State::LoadingInactive);
        Queue(Group::Online, State::OnlineFrontEnd);
        return;
    case State::OnlineFrontEnd:
        // No online service can be reached yet: the online front end closes at once, back to the menu.
        FrontEndNoticeSet(kNoMatchNotice);
        Queue(Group::Online, State::OnlineShutdown);
        saves::SaveDataClientCreate().Tick();
        return;
    case State::OnlineExitToInGame:
        Queue(Group::Online, State::OnlineInGame);
        return;
    default:
        return;
    }
}

}  // namespace

bool ContinueSavedCareer()
{
    ui::SaveLoadState& saves = ui::GetSaveLoadState();
    saves.SetSelection(ui::FileType::Career);
    if (!saves.BeginListFiles(true, &careerLoadListener))
        return false;
    flow.continueAfterLoad = true;
    return true;
}

void RunGroupUpdate(Group group, State state)
{
    const bool frozen = IsGroupActive(Group::Debug);
    switch (group) {
    case Group::MainFE:
        if (!frozen)
            UpdateMainFE(state);
        return;
    case Group::InGame:
        if (!frozen)
            UpdateInGame(state);
        return;
    case Group::OffField:
        UpdateOffField(state);
        return;
    case Group::Online:
        UpdateOnline(state);
        return;
    default:
        return;
    }
}

bool RunGroupChange(Group group, State oldState, State newState)
{
    if (group != Group::Online)
        return true;
    if (oldState == State::OnlineExitToInGame && newState == State::OnlineInGame) {
        SetGameModeType(franchise::GameModeType::Online);
        ActivateGroup(Group::InGame);
    } else if (oldState == State::OnlineShutdown && newState == State::OnlineInactive) {
        if (flow.onlineExitRequested)
            RequestQuit();
        else
            ActivateGroup(Group::MainFE, State::FeLoadingAutoload);
    }
    return true;
}

void RunGroupBeginChange(Group group, State newState)
{
    if (group != Group::Loading || newState == State::LoadingInactive)
        return;
    MenusCloseAll();
    // A level that never finishes closing must not hold the game: the wait gives up after a while.
    for (int step = 0; step < kCloseWaitSteps && MenusBusy(); ++step)
        MenusFrame();
}

void SetGameModeType(franchise::GameModeType type)
{
    flow.gameMode = type;
}

franchise::GameModeType GetGameModeType()
{
    return flow.gameMode;
}

}  // namespace shell
