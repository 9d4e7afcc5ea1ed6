#include "shell/modules/office_hooks.h"
#include "shell/modules/playbook_hooks.h"

#include "audio/front/cues.h"
#include "audio/front/music.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/job_offers.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "match/people/staff_roster.h"
#include "match/setup/side_setup.h"
#include "office/interaction/help_hints.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/office_views.h"
#include "office/people/meeting_cast.h"
#include "office/rooms/environment.h"
#include "office/rooms/free_camera.h"
#include "office/rooms/office_modules.h"
#include "office/tasks/career_start.h"
#include "office/tasks/job_search.h"
#include "office/tasks/todo_tree.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"
#include "render/device/graphics.h"
#include "render/device/surface_capture.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/flow/loading.h"
#include "shell/flow/menus.h"
#include "shell/input/input_contexts.h"
#include "shell/input/pads.h"
#include "shell/saves/file_manager.h"
#include "tdb/result.h"
#include "ui/input/controller_scan.h"
#include "ui/input/pause_state.h"
#include "ui/movie/ui_host.h"
#include "ui/office/season_screens.h"
#include "ui/office/task_screens.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace shell {
namespace {

/// What the franchise asks of the game's flow: which module group runs and whether the skivor is being created.
class FlowHooks final : public franchise::ShellHooks {
public:
    franchise::ProcessGroup RunningGroup() override
    {
        if (IsInGameRunning())
            return franchise::ProcessGroup::InGame;
        if (IsOffFieldRunning())
            return franchise::ProcessGroup::OffField;
        if (IsMainFERunning())
            return franchise::ProcessGroup::FrontEnd;
        return franchise::ProcessGroup::None;
    }
    bool InSkivorCreation() override { return shell::InSkivorCreation(); }
    /// The season's game or practice match on the field: the office is left for the match.
    void StartMatch() override { LeaveOfficeToMatch(); }
    void StartPractice() override { LeaveOfficeToMatch(); }
    franchise::OfficeView CurrentView() override { return static_cast<franchise::OfficeView>(OfficeEnvCurrent()); }
    /// The room that the office comes up in: the one before is remembered, and nothing is loaded now.
    void SetReturnView(franchise::OfficeView view) override
    {
        (void)OfficeEnvSetCurrent(static_cast<int>(view));  // its answer is the room before, not kept here
    }
    int32_t SaveReportFile(uint32_t type, std::string_view directory, std::string_view name,
                           std::span<const char> bytes) override
    {
        return FileMgrSaveReport(type, directory, name, bytes);
    }
    std::string LastReportPath() override { return FileMgrLastReportPath(); }
    std::optional<franchise::FramePicture> CaptureFrame(uint32_t width, uint32_t height, bool filtered) override
    {
        std::optional<render::CapturedPicture> picture = render::CaptureBackBufferPicture(width, height, filtered);
        if (!picture)
            return std::nullopt;
        return franchise::FramePicture{picture->width, picture->height, std::move(picture->rgb)};
    }
    bool DeferredCallbackSet(void (*call)(int32_t), int32_t value, bool once) override
    {
        render::GlibSetFrameEndCallback(call, value, once);
        return true;
    }
    bool ReportFileExists(uint32_t type, std::string_view directory, std::string_view name) override
    {
        return FileMgrReportExists(type, directory, name);
    }

    /// Every room is loaded with the office, so a task in another room is a walk to that room. The season closes
    /// all screens before it changes the view, so a task in the room the user is in brings that room's screens back.
    /// The office that was entered as the user chose his clothes has none of its objects: the task after is the
    /// user's entry into it, or he could reach nothing in it.
    void SwitchView(franchise::OfficeView view) override
    {
        const auto environment = static_cast<uint32_t>(view);
        (void)OfficeEnvSetCurrent(static_cast<int>(environment));  // its answer is the room before, not kept here
        const office::RoomIndex room = office::OfficeRoomForEnv(environment);
        if (office::OfficeEnvironmentKind() == 0 || !office::OfficeRoomAt(room).IsLoaded())
            return;
        if (room != office::OfficeCurrentRoomIndex() || office::OfficeRoomLacksItsObjects(room))
            office::OfficeSwitchRoom(room);
        else
            office::OfficeRoomScreensBack(room);
    }
};

struct OfficeHookState {
    // The office's popup answers take a whole number; the popup hands back a byte, so the answer is kept here.
    office::PopupAnswer popupAnswer = nullptr;
    bool bound = false;
    FlowHooks flow;
};
OfficeHookState hooks;

constexpr int32_t kComputerBackground = 105;
constexpr int32_t kTelephoneBackground = 106;

/// The computer's and the telephone's backgrounds bring up the screen that waits for them once they are ready.
void RequestScreen(int32_t screen, int32_t level, int32_t mode)
{
    const bool background = screen == kComputerBackground || screen == kTelephoneBackground;
    if (!ui::ScreenRequestSubmit(screen, level, static_cast<ui::RequestMode>(mode), ui::kOrdinaryRequest,
                                 background ? ui::OfficeShowWaitingScreen : nullptr))
        LogNote(Joined({"the office asked for screen ", std::to_string(screen), " on level ", std::to_string(level),
                        ", which the screens do not have"}));
}

/// A screen that an object's interaction shows for another view's request (the talk held over it) rather than for
/// its own; 0 when the object shows its own.
int32_t borrowedScreen = 0;

/// The screen that an object's interaction shows: the one the screens asked for with their view request, else
/// the screen the object keeps.
int32_t ObjectScreen(int32_t handlerId)
{
    const ui::OfficeViewRequest current = ui::OfficeCurrentView();
    borrowedScreen = 0;
    if (current.screen != 0) {
        if (current.index != ui::OfficeObjectIndex(handlerId))
            borrowedScreen = current.screen;
        return current.screen;
    }
    return ui::OfficeObjectScreenOf(handlerId);
}

/// The object shows the screen; one borrowed from another view's request is shown this once and not kept as the
/// object's own, or the object would open that talk again, over and over, once the talk is long over.
void SetObjectScreen(int32_t screen)
{
    const int32_t view = office::OfficeFocusedView();
    const int32_t kept = ui::OfficeObjectScreen(view);
    (void)ui::OfficeSetObjectScreen(view, screen);  // its answer is the screen before, which `kept` holds
    if (screen != 0 && std::exchange(borrowedScreen, 0) == screen)
        ui::OfficeKeepObjectScreen(view, kept);
}

/// The screen that the UI keeps for the object in focus.
int32_t CurrentObjectScreen()
{
    return ui::OfficeObjectScreen(office::OfficeFocusedView());
}

/// An interaction that ends on the screen it opened gives its object its own screen back: a phone that took the
/// screen of a talk held over it opens its directory next time, not the talk that is over.
void ClearObjectScreen()
{
    ui::OfficeResetObjectScreen(office::OfficeFocusedView());
}

void CloseLevel(int32_t level)
{
    (void)ui::ScreenCloseLevel(level, nullptr);  // nothing waits on the close, and a level not up has none to do
}

void PopupAnswered(uint8_t answer)
{
    const office::PopupAnswer answerTo = hooks.popupAnswer;
    hooks.popupAnswer = nullptr;
    if (answerTo != nullptr)
        answerTo(answer);
}

/// The office names its popups' texts by id: a title, a body and one button, or the usual NO then YES pair. A
/// popup that waits for no answer is a notice with one OK button; with a single text, that text is its message.
void Popup(std::string_view titleId, std::string_view bodyId, std::string_view buttonId, office::PopupAnswer answer)
{
    hooks.popupAnswer = answer;
    if (buttonId.empty() && answer == nullptr) {
        if (bodyId.empty())
            ui::GenPopShowInfo(titleId);
        else
            ui::GenPopShowInfo(bodyId, titleId);
        return;
    }
    if (buttonId.empty())
        ui::GenPopAskNoYes(PopupAnswered, bodyId, titleId);
    else
        ui::GenPopShowByIds(ui::GenPopKind::OneButton, 0, PopupAnswered, titleId, bodyId, {buttonId});
}

bool PopupUp()
{
    return ui::GenPopBusy();
}

void SetOfficeInputContext(int32_t context)
{
    SetInputContext(static_cast<InputContext>(context));
}

int32_t OffFieldState()
{
    return static_cast<int32_t>(GetGroupState(Group::OffField));
}

bool LevelShown(int32_t level)
{
    return ui::ScreenLevelStateOf(level) == ui::LevelState::Shown;
}

/// Every room is loaded with the office, so going to the rooms of an environment is a move to its first room. The
/// tours ask from their popups' answers, inside the screens that the leave closes: the move is made at the next step.
void SwitchEnvironment(uint32_t mask)
{
    const uint32_t first = mask & (~mask + 1);
    const office::RoomIndex room = office::OfficeRoomForEnv(first);
    if (room != office::OfficeCurrentRoomIndex() && office::OfficeRoomAt(room).IsLoaded())
        office::OfficeRequestSwitchRoom(room);
}

bool TryScreen(int32_t screen, int32_t level, int32_t mode)
{
    if (!ui::ScreenLevelsIdle())
        return false;
    RequestScreen(screen, level, mode);
    return true;
}

/// The first day's conversations come over the phone.
void StartIntroConversation(int32_t topic)
{
    franchise::ConversationStartTopic(topic, franchise::ReplyMode::Call);
}

bool ConversationBusy()
{
    return franchise::TheConversation().IsBusy();
}

constexpr int32_t kHudLevel = 3;

/// The office HUD is shown once its level has taken its screen and its bar is up: what the first day writes on it
/// then stays, where a bar that a request still waits to replace would take it away with it.
bool HudShown()
{
    const ui::ScreenLevelManager* levels = ui::GetScreenLevelManager();
    return levels != nullptr && ui::OfficeHudIsShown() && levels->PendingScreen(kHudLevel) == nullptr;
}

/// The team of the offer letter that the user accepted, once the letters' screen reports one.
std::optional<int32_t> ChosenTeam()
{
    const std::optional<ChosenJobOffer> chosen = ChosenJobOfferStored();
    if (!chosen || chosen->offer < 1)
        return std::nullopt;
    const franchise::JobOfferTeam* team = franchise::JobOfferAt(static_cast<size_t>(chosen->offer - 1));
    if (team == nullptr)
        return std::nullopt;
    return static_cast<int32_t>(team->team);
}

/// The signed skivor's welcome: the first day waits on its answer before it hands over to the office.
void ShowSignedText(std::string_view titleId, int32_t, int32_t)
{
    Popup(titleId, "CC05", "GN05", [](int32_t) { office::OfficeIntroRequestAdvance(); });
}

/// The end of the first day: skivor creation's rooms go and the office proper comes up in the user's office.
void OfficeComesUp()
{
    // The office group runs while its first day ends, so the move to the office proper is always queued.
    (void)OfficeEnvSwitch(static_cast<int>(office::kEnvOffice));
}

/// The first day's task line: a text id, or a text as it stands when no text has that id; none clears the line.
void IntroTaskLine(std::string_view text)
{
    const ui::OfficeHud* hud = ui::CurrentOfficeHud();
    if (hud == nullptr)
        return;
    if (text.empty()) {
        const std::array<const char*, 1> nothing{""};
        (void)hud->Call("UpdateTaskDetails", nothing);  // a bar without the function has no line to clear
        return;
    }
    hud->UpdateTaskDetails(franchise::LookupUiText(text), std::nullopt);
}

/// Skivor creation ends: what its objects were showing or about to show goes with them, so that the office that
/// comes up shows its own first view (a guide's talk, a meeting) on its screen.
void CreationEnds()
{
    ui::OfficeViewsClear();
}

/// The yearly goals that skivor creation held go with it.
void ReleaseCreationGoals()
{
    if (const franchise::DbResult released = franchise::GoalStateLeave(); released != franchise::DbResult::Ok)
        LogNote(Joined({"skivor creation's yearly goals were not let go: ", tdb::ToString(released)}));
}

/// The HUD's counts for the icons of the mask, bit n standing for icon n.
void IntroIcons(uint32_t kinds)
{
    const ui::OfficeHud* hud = ui::CurrentOfficeHud();
    if (hud == nullptr)
        return;
    for (const ui::HudIcon icon : {ui::HudIcon::Talk, ui::HudIcon::Computer, ui::HudIcon::Phone, ui::HudIcon::Reports})
        if (kinds & (1u << static_cast<uint32_t>(icon)))
            hud->UpdateHudIcon(icon);
}

/// The season's detail for the task line; an empty one leaves the focused object's caption there.
void TaskDetails(std::string_view text)
{
    ui::OfficeHudUpdateTask(std::nullopt, text.empty() ? std::nullopt : std::optional<std::string_view>(text));
}

void ArmEndOfTaskQuestion()
{
    ui::OfficeTaskPromptArm(true);
}

/// An object put down leaves the office idle again. The end-of-task question is not put again by it: the office
/// asks once for each task, and a user who answered NO has had his word until he asks himself, with the advance key,
/// which puts the question again to a task whose work is done.
void OfficeInteractionEnded()
{
    ui::OfficeViewsReset();
}

void FlashSimComplete()
{
    ui::OfficeHudFlash(ui::HudNotice::SimulationComplete);
}

/// The skivor whom the running interview meets, as its calendar row names him: he comes into the office as the
/// visiting side's head. Nothing outside an interview.
std::optional<std::optional<franchise::SkivorId>> InterviewGuest()
{
    if (!franchise::SeasonIsActive() || franchise::CurrentTaskType() != franchise::TaskType::InterviewSkivor)
        return std::nullopt;
    const int32_t booked = franchise::Season().GetCurrentTaskRow().value;
    return booked >= 0 && booked != franchise::kNoSkivor ? std::optional<franchise::SkivorId>(booked)
                                                         : std::optional<franchise::SkivorId>{};
}

bool CreatingSkivor()
{
    return franchise::InSkivorCreation();
}

bool SeasonFastForwarding()
{
    return franchise::Season().IsSimming();
}

bool CareerOver()
{
    return franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::GameOver;
}

/// The career's farewell, which the hall waits for at the career's end.
bool FarewellThrough()
{
    return ui::TaskScreenReady(franchise::TaskType::GameOver);
}

void WhenFarewellDone(void (*done)())
{
    ui::TaskScreenOnDone(franchise::TaskType::GameOver, done);
}

// The career's clips, one for each milestone, which the user may skip.
constexpr std::string_view kMilestoneMovie = "quarlmov.dat";

void PlayMilestoneClip(franchise::CareerMilestone milestone)
{
    (void)PlayMovie(kMilestoneMovie, static_cast<int32_t>(milestone), MovieSkip::Skippable);  // false in every case
}

/// The first day's movies: the variant picks the clip of the movie file, which the player streams as its item.
void PlayIntroMovie(std::string_view file, int32_t part, int32_t variant, bool skippable)
{
    (void)PlayMovie(file, office::IntroMovieClip(part, variant),
                    skippable ? MovieSkip::Skippable : MovieSkip::Unskippable);  // it answers false in every case
}

constexpr int32_t kOfficeViewScreen = 41;
constexpr int32_t kOfficeViewLevel = 2;
constexpr int32_t kKeepMode = 2;
constexpr int32_t kOfficeContext = 12;
constexpr int32_t kCreationState = 25;
constexpr int32_t kCreationRunningState = 26;

bool OfficeViewScreenUp()
{
    const ui::ScreenLevelManager* levels = ui::GetScreenLevelManager();
    return levels != nullptr && levels->IsScreenOnLevel(kOfficeViewScreen, kOfficeViewLevel);
}

/// The office view is idle when no screen of an object is up over the room.
bool OfficeViewIdle()
{
    return ui::ScreenLevelsIdle() &&
           (OfficeViewScreenUp() || ui::ScreenLevelStateOf(kOfficeViewLevel) == ui::LevelState::Empty);
}

/// The camera has come back from an object: the room's own screen and input return, unless the skivor is still
/// being made (his screens hold the office then).
/// The pads as the office camera's free mode sees them: a port has a device when a real one drives it.
bool PortHasDevice(int32_t port)
{
    return PadsStarted() && PadGetProperty(port, PadProperty::Device).number >= 0;
}

office::PortCallback PortCallback(int32_t port)
{
    return PadsStarted() ? PadGetProperty(port, PadProperty::Callback).callback : nullptr;
}

bool InstallPortCallback(int32_t port, office::PortCallback callback)
{
    PadValue value;
    value.callback = callback;
    return PadSetProperty(port, PadProperty::Callback, value) == PadStatus::Ok;
}

void ShowOfficeView()
{
    const int32_t state = OffFieldState();
    // A room that is already back, or a popup or the pause over it, keeps the screens and input it has: the pause
    // puts the room's screen back itself when it closes. While the season runs ahead, its screens hold the office
    // until the user takes over.
    if (state == kCreationState || state == kCreationRunningState || OfficeViewScreenUp() || PopupUp() ||
        ui::PauseIsActive() || franchise::Season().IsSimming())
        return;
    RequestScreen(kOfficeViewScreen, kOfficeViewLevel, kKeepMode);
    SetOfficeInputContext(kOfficeContext);
}

/// The war room plays the draft's music; the office starts the menu music over from its group's first track.
void OfficeRoomMusic(int32_t room)
{
    if (room == static_cast<int32_t>(office::RoomIndex::WarRoom)) {
        audio::MusicPlayDraft();
        (void)audio::MusicResume();  // the draft's track waits, held, for the music to be resumed; 1 only says it was
    } else
        audio::MusicReset();
}

}  // namespace

void BindOfficeHooks()
{
    if (hooks.bound)
        return;
    hooks.bound = true;
    franchise::BoundHooks().shell = &hooks.flow;
    BindFranchisePlaybooks();
    franchise::MilestonesSetClipPlayer(PlayMilestoneClip);
    office::OfficeScreenHooks screens;
    screens.requestScreen = RequestScreen;
    screens.closeLevel = CloseLevel;
    screens.popup = Popup;
    screens.levelsIdle = ui::ScreenLevelsIdle;
    screens.popupUp = PopupUp;
    screens.setInputContext = SetOfficeInputContext;
    screens.offFieldState = OffFieldState;
    screens.objectScreen = ObjectScreen;
    screens.setObjectScreen = SetObjectScreen;
    screens.currentObjectScreen = CurrentObjectScreen;
    screens.clearObjectScreen = ClearObjectScreen;
    screens.interactionStarted = ui::OfficeViewsSetReady;
    screens.interactionEnded = OfficeInteractionEnded;
    screens.stopConversationAnimations = office::OfficeStopTalkAnimations;
    screens.reportRowsExist = franchise::FranScoutingListHolds;
    screens.meetingCharactersPresent = office::OfficeJobOffersWaiting;
    screens.rankFlash = ui::OfficeHudRankFlash;
    // The office's sounds are cues of the office's set, played at their own volume with no place in the room.
    screens.playSound = [](int32_t cue) { (void)audio::SndPlayCueDefault(cue, nullptr); };
    screens.roomMusic = OfficeRoomMusic;
    screens.menuMusicRestart = audio::MusicRestart;
    screens.musicFadeOutAndWait = [] {
        audio::MusicFadeOut();
        audio::MusicWaitForStop();
    };
    screens.closeAllLevelsAndWait = [] {
        // A screen that never says it is done is left behind after a few seconds; the room is left regardless.
        if (ui::ScreenLevelManager* levels = ui::GetScreenLevelManager();
            levels != nullptr && !levels->CloseAllAndWait(false))
            std::fprintf(stderr, "A screen of the office did not close as its room was left.\n");
    };
    screens.soundFlag = audio::OfficeSoundFlag;
    office::OfficeSetScreenHooks(screens);
    office::OfficeSetTransitionViews(OfficeViewIdle, ShowOfficeView);
    office::OfficeSetInputPorts({PortHasDevice, PortCallback, InstallPortCallback});
    office::OfficeInstallGameHandlers();

    office::IntroServices intro;
    intro.startConversation = StartIntroConversation;
    intro.conversationBusy = ConversationBusy;
    intro.hudShown = HudShown;
    intro.hudTaskLine = IntroTaskLine;
    intro.hudIcons = IntroIcons;
    intro.chosenTeam = ChosenTeam;
    intro.showText = ShowSignedText;
    intro.officeManagerUp = OfficeComesUp;
    intro.creationEnd = CreationEnds;
    intro.releaseGoalTables = ReleaseCreationGoals;
    intro.playMovie = PlayIntroMovie;
    office::OfficeSetIntroServices(intro);

    office::CorridorHooks corridor;
    corridor.tryScreen = TryScreen;
    corridor.levelShown = LevelShown;
    corridor.switchEnvironment = SwitchEnvironment;
    office::OfficeSetCorridorHooks(corridor);

    office::HallHooks hall;
    hall.tryScreen = TryScreen;
    hall.levelShown = LevelShown;
    hall.paused = ui::PauseIsActive;
    hall.switchEnvironment = SwitchEnvironment;
    hall.careerOver = CareerOver;
    hall.endScreenReady = FarewellThrough;
    hall.whenEndScreenDone = WhenFarewellDone;
    office::OfficeSetHallHooks(hall);
    ui::SetSeasonKeepAliveStep(OfficeKeepAliveFrame);

    // The front end's team select is not written, so it names no team for a match's set-up.
    match::MatchSetupSetHooks(
        {.pauseActive = ui::PauseIsActive,
         .pauseLockAdd = [] { (void)ui::PauseLockAdd(); },
         .pauseLockRelease = [] { (void)ui::PauseLockRelease(); },
         .padPresent = PortHasDevice,
         .padHeld = [](int32_t pad) { return PadsStarted() && PadGetProperty(pad, PadProperty::Excluded).number != 0; },
         .musicFadeOut = audio::MusicFadeOut,
         .controllerScanRestart = ui::InputSetScanMode,
         .frontEndTeams = nullptr,
         .onlineFrontEnd = [] { return GetGroupState(Group::Online) == State::OnlineFrontEnd; },
         .controllerPresent =
             [](int32_t controller) { return ui::ControllerScanView().connected[static_cast<size_t>(controller)]; }});
    match::StaffSetSceneHooks({.officeRunning = IsOffFieldRunning,
                               .inHall = [] { return office::OfficeCurrentRoomIndex() == office::RoomIndex::Hall; },
                               .meetingGuest = InterviewGuest,
                               .mainFrontEndRunning = IsMainFERunning});
    office::OfficeSetHintQueries({.creatingSkivor = CreatingSkivor, .fastForwarding = SeasonFastForwarding});
    office::OfficeSetHintDisplay(ui::OfficeHudShowHelp);
    office::OfficeTodoSetHudHooks({.refreshTask = ui::OfficeHudRefreshTask,
                                   .taskDetails = TaskDetails,
                                   .showActions = ui::OfficeHudShowActions,
                                   .armReminder = ArmEndOfTaskQuestion,
                                   .flashSimComplete = FlashSimComplete,
                                   .offerTaskEnd = ui::OfficeOfferTaskEnd});
}

bool OfficeRoomsReady()
{
    // The first day opens on skivor creation and its script waits on that screen; without its movie the user would
    // stand in the office with no way on or back, so the career is not run until the screen exists.
    constexpr std::string_view kCreationScreen = "sporadic\\createskivor\\createskivor";
    const ui::UiHost* host = OfficeUi();
    const bool creationScreen =
        host != nullptr && host->Project().FindByName(ui::MovieProjectName(kCreationScreen)) != nullptr;
    return creationScreen && office::GetCurrentOfficeEnv().IsLoaded();
}

}  // namespace shell
