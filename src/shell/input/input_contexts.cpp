#include "shell/input/input_contexts.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "kiv/display/input_dispatch.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"
#include "pending/match.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_pairs.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/flow/menus.h"
#include "shell/input/input_filter.h"
#include "shell/input/pads.h"
#include "ui/input/pause_profiles.h"
#include "ui/input/pause_state.h"
#include "ui/input/ui_input.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/qai_popups.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace shell {
namespace {

/// The event types that have a handler; the others (20, 63 to 129, 132 to 143) have none.
bool TypeHasHandler(uint32_t type)
{
    return type <= 62 && type != 20 ? true : type == 130 || type == 131 || type == 144;
}

// Event types of the vocabulary that the rules name.
enum Event : uint32_t {
    kStart = 0,
    kSelect = 1,
    kFaceUp = 2,
    kFaceDown = 3,
    kFaceLeft = 4,
    kFaceRight = 5,
    kBack = 6,
    kAccept = 7,
    kCancel = 8,
    kNextTask = 9,
    kHelp = 12,
    kStickX = 16,
    kStickY = 17,
    kMouseLeft = 23,
    kDoubleLeft = 24,
    kRightDouble = 27,
    kMouseMove = 31,
    kHoldAction = 52,
    kPauseAlternate = 61,
    kPressStart = 62,
    kFaceRelease = 134,
    kArrowFirst = 138,
    kArrowLast = 141,
    kNone = 21,
    kOnlineStart = 130,
    kRawAxis = 144,
};

constexpr int32_t kKeyboardPort = 0;
constexpr int32_t kReservedPort = 8;

/// Keys that came while the popup could no longer take them: it has answered, or may be answering with a key it has
/// not acted on yet. They wait, in order, for whatever takes them next.
struct HeldInput {
    int32_t port = 0;
    uint32_t type = 0;
    float value = 0;
};
constexpr size_t kMostHeldInputs = 16;
/// Menu frames that held keys wait for the popup to go before they are dropped: some three seconds.
constexpr uint32_t kMostHeldFrames = 90;
/// Menu frames that a key waits for the popup to act on the key before it: the popup answers in the movie's
/// handlers, which run a frame or two after the key is given.
constexpr uint32_t kMostPopupWaitFrames = 8;
struct HeldInputs {
    std::array<HeldInput, kMostHeldInputs> inputs{};
    size_t count = 0;
    uint32_t frames = 0;
    bool holding = false;
};

struct Contexts {
    InputContext current = InputContext::ScreenData;
    HeldInputs held;
    /// Menu frames so far; the frame and the pads' evaluation in which the popup was last given a key press.
    uint64_t menuFrame = 0;
    std::optional<uint64_t> popupPressFrame;
    uint64_t popupPressEvaluation = 0;
    /// Held keys are being given out: they go where they are given, not back into the hold.
    bool releasing = false;
    bool set = false;
    std::unique_ptr<InputRuleSet> title;
    std::unique_ptr<InputRuleSet> frontEnd;
    std::unique_ptr<InputActionRuleSet> office;
    std::unique_ptr<InputActionRuleSet> officeWalk;
    std::unique_ptr<InputRuleSet> officeNavigation;
    std::unique_ptr<InputRuleSet> conversation;
    std::unique_ptr<InputRuleSet> officeComputer;
    std::unique_ptr<InputRuleSet> skivorCreation;
};
Contexts contexts;

class TitleRules final : public InputRuleSet {
protected:
    void Handle(int32_t, uint32_t type, float value) override
    {
        if ((type == kStart || type == kMouseLeft) && value == 1.0f)
            ReturnToFrontEndCareer();
    }
};

/// The trophy case's keys: Accept looks at the cell's trophy close up and Back (or Start) steps out again, out of the
/// case once no trophy is close; the stick and the arrows move between the cells.
class NavigationRules final : public InputRuleSet {
protected:
    void Handle(int32_t, uint32_t type, float value) override
    {
        enum GridMove : int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
        const bool pressed = value > 0.0f;
        switch (type) {
        // The keyboard's Escape arrives as Start; the room's help promises that it closes the case.
        case kStart:
        case kBack:
            if (pressed)
                office::OfficeTrophySubView(0);
            break;
        case kAccept:
            if (pressed)
                office::OfficeTrophySubView(1);
            break;
        case kStickX:
            if (value != 0.0f)
                office::OfficeTrophyGridMove(value < 0.0f ? kLeft : kRight);
            break;
        case kStickY:
            if (value != 0.0f)
                office::OfficeTrophyGridMove(value > 0.0f ? kUp : kDown);
            break;
        // The arrows of the keyboard arrive as the face buttons.
        case kFaceUp:
        case kFaceDown:
        case kFaceLeft:
        case kFaceRight:
            if (pressed) {
                constexpr GridMove kFaceMoves[] = {kUp, kDown, kLeft, kRight};
                office::OfficeTrophyGridMove(kFaceMoves[type - kFaceUp]);
            }
            break;
        default:
            break;
        }
    }
};

/// The office's actions go to the room the user stands in (a room that is not entered takes none), and then to the
/// office's pause, which Start asks for. A paused office takes no actions: the pause screen has its own input.
void OfficeAction(int32_t port, int32_t action, float value)
{
    // Nothing reaches the room while the office is between states (the idle callback stands in) or paused.
    if (!contexts.set || ui::PauseIsActive())
        return;
    // Only a user standing in the room pauses: the Escape that closes the computer, a call or a talk must not also
    // open the pause menu behind it.
    const bool inRoom = contexts.current == InputContext::Office;
    office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    if (action == kNextTask) {
        // The same advance as the quick-access panel's: the task in hand begins or ends, or the user is told why not.
        if (inRoom && value == 1.0f)
            ui::QaiAdvanceTask();
        return;
    }
    // A click, or a move, over a panel or a widget of the menus is theirs: the room behind takes neither, and a
    // pick that an earlier move asked for must not land under the panel either.
    const bool pointer = action == kMouseLeft || action == kMouseMove;
    if (pointer && MenusCoverPointer()) {
        (void)office::OfficePickRequested();  // asking clears the pick, which is all that is wanted of it here
        return;
    }
    if (room.IsActive())
        office::OfficeForwardAction(port, action, value);
    if (inRoom)
        ui::OfficePausePress(port, action, value);
}

void Forward(int32_t port, uint32_t type, float value)
{
    MenusForwardInput(port, type, value);
}

/// The last round of the draft, from 0; a later round means the draft is over.
constexpr int32_t kLastDraftRound = 6;
/// The office screen's level, and the draft's own screens on it that take the pick themselves.
constexpr int32_t kOfficeScreenLevel = 2;
constexpr int32_t kDraftBoardScreen = 94;
constexpr int32_t kDraftPickScreen = 59;

/// Whether the draft runs now: the draft day is the task in hand and its last round is not over.
bool DraftUnderway()
{
    const franchise::SeasonManager& season = franchise::Season();
    return season.IsActive() && season.GetTaskType() == franchise::TaskType::DraftDay &&
           franchise::DraftCurrentRound() <= kLastDraftRound;
}

/// While the user's team is on the clock the draft waits for his pick; the key that would move on says so, unless
/// a talk runs or a draft screen that takes the pick is in front.
bool UserMustPick()
{
    const ui::ScreenLevelManager* levels = ui::GetScreenLevelManager();
    if (levels == nullptr || franchise::TheConversation().IsBusy())
        return false;
    if (levels->IsScreenOnLevel(kDraftBoardScreen, kOfficeScreenLevel) ||
        levels->IsScreenOnLevel(kDraftPickScreen, kOfficeScreenLevel))
        return false;
    return franchise::DraftTeamOnClock(0) == franchise::FranUserTeamId();
}

/// The event that a control fires every frame while held: controls 2 to 13 have one.
constexpr uint32_t kHeldOffset = 45;
constexpr uint32_t Held(uint32_t control)
{
    return kHeldOffset + control;
}

/// The skivor-creation screen's keys: a fixed set of events goes on to the screen (the shoulder buttons as the
/// screen's own page events), the held sideways keys turn the preview figure, the arrows' releases end their holds,
/// and every other event is dropped.
class SkivorCreationRules final : public InputRuleSet {
public:
    void TranslateEvent(int32_t port, uint32_t& type, float& value) override
    {
        if (port != kKeyboardPort && port != kReservedPort)
            return;
        if (type != kTurnLeftHeld && type != kTurnRightHeld)
            return;
        if (value == 0.0f) {
            type = kTurnReleased;
            return;
        }
        value = type == kTurnLeftHeld ? -1.0f : 1.0f;
        type = kTurnFigure;
    }

protected:
    void Handle(int32_t port, uint32_t type, float value) override
    {
        if (type == kTurnFigure) {
            TurnPreview(value);
            return;
        }
        // The arrows reach the screen as their held events, which fire only while a key is down: the press's own
        // release is what tells the screen's repeat filter that the key came up. Without it the filter took the
        // next press of the same arrow for the same hold, and the line or choice moved only once.
        if (type >= kFaceUp && type <= kFaceRight) {
            if (value == 0.0f)
                Forward(port, Held(type), 0.0f);
            return;
        }
        for (const CreationForward& row : kForwards)
            if (row.event == type) {
                Forward(port, row.action, value);
                return;
            }
    }

private:
    static constexpr uint32_t kTurnFigure = 18;
    static constexpr uint32_t kTurnLeftHeld = 142;
    static constexpr uint32_t kTurnRightHeld = 143;
    static constexpr uint32_t kTurnReleased = 136;
    /// One frame's turn of the preview, in binary-angle units; a turn the other way is its complement.
    static constexpr core::Angle kTurnStep = 139810;
    static constexpr uint32_t kPreviewPair = 0;

    static constexpr uint32_t kLeftShoulder = 10;
    static constexpr uint32_t kRightShoulder = 11;

    struct CreationForward {
        uint32_t event;
        uint32_t action;
    };
    // A press of a shoulder counts as its held event, so the screen pages once for a press as it does for a hold.
    static constexpr CreationForward kForwards[] = {
        {kStart, kStart},
        {kBack, kBack},
        {kAccept, kAccept},
        {kCancel, kCancel},
        {kNextTask, kNextTask},
        {kLeftShoulder, Held(kLeftShoulder)},
        {kRightShoulder, Held(kRightShoulder)},
        {kStickX, kStickX},
        {kStickY, kStickY},
        {Held(kFaceUp), Held(kFaceUp)},
        {Held(kFaceDown), Held(kFaceDown)},
        {Held(kFaceLeft), Held(kFaceLeft)},
        {Held(kFaceRight), Held(kFaceRight)},
        {Held(kLeftShoulder), Held(kLeftShoulder)},
        {Held(kRightShoulder), Held(kRightShoulder)},
    };

    /// Both figures of the preview pair face the way the shown one now faces, so an exchange of the two after an
    /// edit does not snap the preview back.
    static void TurnPreview(float value)
    {
        const uint32_t first = render::SkivorPairFirstFigure(kPreviewPair);
        const render::Character* shown = render::SkivorFigureCharacter(first);
        if (shown == nullptr)
            return;
        const core::Angle step = value >= 0.0f ? kTurnStep : core::kFullTurn - kTurnStep;
        const core::Angle heading = (shown->heading + step) & core::kAngleMask;
        for (const uint32_t figure : {first, render::SkivorPairSecondFigure(kPreviewPair)})
            if (const render::Character* character = render::SkivorFigureCharacter(figure))
                render::SkivorFigurePlace(figure, character->position, heading);
    }
};

void TranslateThenDispatch(InputRuleSet* rules, int32_t port, uint32_t type, float value)
{
    if (rules == nullptr)
        return;
    rules->TranslateEvent(port, type, value);
    rules->Dispatch(port, type, value);
}

void ToMatch(InputContext context, int32_t port, uint32_t type, float value)
{
    pending::MatchInputEvent(static_cast<int32_t>(context), port, type, value);
}

void OnScreenData(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::ScreenData, port, type, value);
}
void OnReplayA(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::ReplayCameraA, port, type, value);
}
void OnReplayB(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::ReplayCameraB, port, type, value);
}
/// The front end's menus: an event that the input filter lets through goes to the menus, and every event but the
/// raw stick samples counts as the user's, so it restarts the idle count after which the front end begins its
/// attract mode.
void MenuInputEvent(int32_t port, uint32_t type, float value)
{
    // This event clears the front end's pending flag before anything else, even when the filter then drops it.
    if (type == kPauseAlternate)
        (void)FrontEndPendingSet(1);  // the flag's new value is not needed here
    if (!InputEventFilter({port, type, value}, type, value))
        return;
    Forward(port, type, value);
    if (type != kRawAxis)
        ui::AttractIdleReset();
}
/// The title's prompt: any button or stick of the pads counts as the user's and restarts the attract mode's idle
/// count; the pointer's events do not.
void OnTitle(int32_t port, uint32_t type, float value)
{
    constexpr uint32_t kFirstNonPadEvent = 20;
    if (type < kFirstNonPadEvent)
        ui::AttractIdleReset();
    if (contexts.title)
        contexts.title->Dispatch(port, type, value);
}
void InstallCallback(InputCallback callback);

/// The pointer's events, and the sticks' raw samples of every frame, are never held: they tell where things are now.
bool HoldsForLater(uint32_t type)
{
    constexpr uint32_t kFirstPointerEvent = 22;
    constexpr uint32_t kLastPointerEvent = 34;
    // Nor the events that a held control fires every frame: the next frame brings them again.
    constexpr uint32_t kFirstHeldEvent = kHeldOffset + 2;
    constexpr uint32_t kLastHeldEvent = kHeldOffset + 13;
    const bool pointer = type >= kFirstPointerEvent && type <= kLastPointerEvent;
    const bool held = type >= kFirstHeldEvent && type <= kLastHeldEvent;
    return !pointer && !held && type != kRawAxis;
}

/// Every pad's callback while input is held: keys wait in order; the pointer goes on to the current context.
void OnHeld(int32_t port, uint32_t type, float value)
{
    HeldInputs& held = contexts.held;
    if (!HoldsForLater(type)) {
        if (const InputCallback callback = InputContextCallback(contexts.current))
            callback(port, type, value);
        return;
    }
    if (held.count < held.inputs.size())
        held.inputs[held.count++] = {port, type, value};
}

void StartHolding()
{
    HeldInputs& held = contexts.held;
    if (held.holding)
        return;
    held = HeldInputs{};
    held.holding = true;
    InstallCallback(OnHeld);
}

/// The popup was given an answering key press at an earlier moment and may answer with it yet, as long as the movies
/// have not acted on all their input (nor been given the keys that wait for their tick): a key given now would reach
/// the popup after its answer, which takes no more keys.
/// The events of the press's own moment went with it.
bool PopupMayStillAnswer()
{
    return ui::GenPopIsShowing() && contexts.popupPressFrame && PadEvaluations() > contexts.popupPressEvaluation &&
           contexts.menuFrame <= *contexts.popupPressFrame + kMostPopupWaitFrames &&
           (kiv::KivInputPending() || ui::UiInputWaiting());
}

void OnMenu(int32_t port, uint32_t type, float value)
{
    // A key pressed right after the one that answers a popup (an Escape after its Return) is meant for what the
    // popup goes back to: it waits for that instead of being lost to a popup that no longer listens.
    const bool key = HoldsForLater(type);
    if (key && !contexts.releasing && (ui::GenPopAnswered() || PopupMayStillAnswer())) {
        StartHolding();
        OnHeld(port, type, value);
        return;
    }
    Forward(port, type, value);
    // The popup answers to its accept and back keys (Enter and Escape); the others only move its choice.
    const bool answers = type == kAccept || type == kStart;
    if (answers && value != 0.0f && ui::GenPopIsShowing()) {
        contexts.popupPressFrame = contexts.menuFrame;
        contexts.popupPressEvaluation = PadEvaluations();
    }
}
void OnPreview(int32_t port, uint32_t type, float value)
{
    ui::PreviewInput(port, type, value);
}
void OnJumbotron(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::Jumbotron, port, type, value);
}
void OnGameDayPopup(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::GameDayPopup, port, type, value);
}
void OnMatchPause(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::MatchPause, port, type, value);
}
void OnPlayCall(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::PlayCall, port, type, value);
}
void OnSideline(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::Sideline, port, type, value);
}
void OnOffice(int32_t port, uint32_t type, float value)
{
    TranslateThenDispatch(contexts.office.get(), port, type, value);
}
void OnGameDay(int32_t port, uint32_t type, float value)
{
    ToMatch(InputContext::GameDay, port, type, value);
}
void OnConversation(int32_t port, uint32_t type, float value)
{
    // The room takes input only while every overlay level is empty or shown, as in its other contexts.
    if (MenusBusy())
        return;
    OfficeAction(port, static_cast<int32_t>(type), value);
}
void OnOfficeWalk(int32_t port, uint32_t type, float value)
{
    if (contexts.set && !MenusBusy())
        TranslateThenDispatch(contexts.officeWalk.get(), port, type, value);
}
void OnOfficeNavigation(int32_t port, uint32_t type, float value)
{
    if (contexts.set && !MenusBusy() && office::OfficeCameraIsSettled())
        TranslateThenDispatch(contexts.officeNavigation.get(), port, type, value);
}
void OnScreenNoBack(int32_t port, uint32_t type, float value)
{
    if (type != kBack)
        Forward(port, type, value);
}
void OnHallOfFame(int32_t port, uint32_t type, float value)
{
    if (MenusBusy())
        return;
    if (type == kBack)
        OfficeAction(port, static_cast<int32_t>(type), value);
    else
        Forward(port, type, value);
}
/// The office's pause screen: Start and Back end the pause, every other event is the pause menu's, except while
/// the pause is already ending.
void OnOfficePause(int32_t port, uint32_t type, float value)
{
    if (type == kStart || type == kBack || type == kPauseAlternate) {
        if (contexts.set && ui::ScreenLevelsIdle())
            ui::OfficePausePress(port, static_cast<int32_t>(type), value);
        return;
    }
    if (!ui::PauseIsResuming())
        Forward(port, type, value);
}
void OnOfficeComputer(int32_t port, uint32_t type, float value)
{
    if (contexts.officeComputer)
        contexts.officeComputer->Dispatch(port, type, value);
    if (MenusBusy()) {
        Forward(port, type, value);
        return;
    }
    if (contexts.officeComputer)
        contexts.officeComputer->TranslateEvent(port, type, value);
    OfficeAction(port, static_cast<int32_t>(type), value);
}
void OnSkivorCreation(int32_t port, uint32_t type, float value)
{
    // The week's change of clothes is a task like any other: the next-task key gets the office's answer there (the
    // task is not one to skip: it ends once the clothes are kept), where the new career's creation has no task.
    const bool clothing = !franchise::InSkivorCreation() && franchise::SeasonIsActive() &&
                          franchise::CurrentTaskType() == franchise::TaskType::SelectClothing;
    if (type == kNextTask && clothing) {
        if (value == 1.0f && !MenusBusy())
            ui::QaiAdvanceTask();
        return;
    }
    TranslateThenDispatch(contexts.skivorCreation.get(), port, type, value);
}
void OnScreenBack(int32_t port, uint32_t type, float value)
{
    ui::ScreenBackInput(port, type, value);
}
/// Once the season's run has ended, the log's accept hands the office back to the user.
void SimLogAction(uint32_t type, float value)
{
    franchise::SeasonManager& season = franchise::Season();
    if (type != kAccept || value != 1.0f || !season.IsActive() ||
        season.GetRunState() != franchise::RunState::SimComplete)
        return;
    ui::SimLogNotifyButton();
    season.RequestSimStart();
}
void OnSimLog(int32_t port, uint32_t type, float value)
{
    if (MenusBusy() || !ui::ScreenLevelsIdle())
        return;
    if (type == kBack || type == kAccept || type == kCancel) {
        SimLogAction(type, value);
    } else if (type == kMouseLeft) {
        // A click on the finished log hands the office back as Enter does; before that it is the screens'.
        Forward(port, type, value);
        SimLogAction(kAccept, value);
    } else {
        Forward(port, type, value);
    }
}
void OnIdle(int32_t, uint32_t, float) {}
void OnLookup(int32_t port, uint32_t type, float value)
{
    Forward(port, type, value);
}

// The callback of each context, by its number.
constexpr std::array<InputCallback, kInputContextCount> kCallbacks = {
    OnScreenData,     OnReplayA,      OnReplayB,          MenuInputEvent, OnTitle,      OnMenu,        OnPreview,
    OnJumbotron,      OnGameDayPopup, OnMatchPause,       OnPlayCall,     OnSideline,   OnOffice,      OnGameDay,
    OnConversation,   OnOfficeWalk,   OnOfficeNavigation, OnScreenNoBack, OnHallOfFame, OnOfficePause, OnOfficeComputer,
    OnSkivorCreation, OnScreenBack,   OnSimLog,           OnIdle,         OnLookup,
};

void InstallCallback(InputCallback callback)
{
    PadSetProperty(kAllPads, PadProperty::Callback, {.callback = callback});
}

}  // namespace

bool InputRuleSet::HasHandler(uint32_t type)
{
    return TypeHasHandler(type);
}

void InputRuleSet::Dispatch(int32_t port, uint32_t type, float value)
{
    if (type > kLastEventType || !TypeHasHandler(type))
        return;
    Handle(port, type, value);
}

void InputRuleSet::TranslateEvent(int32_t port, uint32_t& type, float& value)
{
    if (port != kKeyboardPort && port != kReservedPort)
        return;
    if (type >= kArrowFirst && type <= kArrowLast) {
        type = kFaceUp + (type - kArrowFirst);
        return;
    }
    if (type < kFaceUp || type > kFaceRight)
        return;
    if (!ButtonsAsAxes()) {
        type = kFaceRelease;
        return;
    }
    struct AxisMove {
        uint32_t type;
        float direction;
    };
    constexpr AxisMove kMoves[] = {{kStickY, 1.0f}, {kStickY, -1.0f}, {kStickX, -1.0f}, {kStickX, 1.0f}};
    const AxisMove& move = kMoves[type - kFaceUp];
    type = move.type;
    if (value != 0.0f)
        value = move.direction;
}

void InputActionRuleSet::SetBlocked(bool blocked)
{
    blocked_ = blocked;
}

bool InputActionRuleSet::ButtonsAsAxes() const
{
    return contexts.office == nullptr || !contexts.office->Blocked();
}

void InputActionRuleSet::OnAction(int32_t port, int32_t action, float value)
{
    if (onAction_ != nullptr)
        onAction_(port, action, value);
}

void InputActionRuleSet::Handle(int32_t port, uint32_t type, float value)
{
    const bool officeBlocked = contexts.office != nullptr && contexts.office->Blocked();
    switch (type) {
    case kSelect:
    case kNone:
    case kPressStart:
    case kOnlineStart:
    case kRawAxis:
        return;
    case kFaceUp:
    case kFaceDown:
    case kFaceLeft:
    case kFaceRight:
    case kCancel:
        Forward(port, type, value);
        return;
    case kDoubleLeft:
        OnAction(port, kMouseLeft, value);
        return;
    case kRightDouble:
        OnAction(port, kDoubleLeft, value);
        return;
    case kMouseLeft:
    case kMouseMove:
        Forward(port, type, value);
        if (!officeBlocked)
            OnAction(port, static_cast<int32_t>(type), value);
        return;
    case kNextTask:
        NextTaskKey(port, value);
        return;
    case kHoldAction:
        if (!blocked_)
            OnAction(port, kHoldAction, value);
        return;
    case kAccept:
        if (blocked_) {
            Forward(port, type, value);
            return;
        }
        if (!MenusBusy())
            OnAction(port, kAccept, value);
        // A pick in the room folds the context help away, unless a to-do of the office is in hand.
        if (IsOffFieldRunning() && value == 1.0f && office::OfficeTodoGetKind() == 0)
            ui::SetHudContextHelpExpanded(ui::HudHelpState::Collapsed);
        return;
    case kHelp:
        // The help key expands the context help while held, and lets it fold away when let go.
        if (!IsOffFieldRunning())
            return;
        if (value < 0.5f)
            ui::SetHudContextHelpExpanded(ui::HudHelpState::Collapsed);
        else if (!MenusBusy())
            ui::SetHudContextHelpExpanded(ui::HudHelpState::Expanded);
        return;
    case kStickX:
        // The office's own sideways move leaves the help to the bar; walking about does not touch it.
        if (this != contexts.office.get()) {
            OnAction(port, kStickX, value);
            return;
        }
        if (IsOffFieldRunning() && !blocked_) {
            OnAction(port, kStickX, value);
            ui::SetHudContextHelpExpanded(ui::HudHelpState::Neutral);
        }
        return;
    default:
        OnAction(port, static_cast<int32_t>(type), value);
        return;
    }
}

void InputActionRuleSet::NextTaskKey(int32_t port, float value)
{
    if (!DraftUnderway()) {
        if (!blocked_) {
            if (ui::ScreenLevelStateOf(kOfficeScreenLevel) == ui::LevelState::Shown)
                OnAction(port, kNextTask, value);
            if (IsOffFieldRunning() && value == 1.0f)
                ui::SetHudContextHelpExpanded(ui::HudHelpState::Collapsed);
        }
        Forward(port, kNextTask, value);
        return;
    }
    // One reminder at a time: a run of presses must not ask again behind the reminder that is up or on its way.
    if (!blocked_ && value == 1.0f && UserMustPick() && !ui::GenPopBusy())
        ui::GenPopShowInfo("AYTT");
    Forward(port, kNextTask, value);
}

InputRuleSet* TitleRuleSet()
{
    return contexts.title.get();
}

InputActionRuleSet* OfficeRuleSet()
{
    return contexts.office.get();
}

InputRuleSet* SkivorCreationRuleSet()
{
    return contexts.skivorCreation.get();
}

void SetInputContext(InputContext context)
{
    contexts.current = context;
    InstallCallback(contexts.held.holding ? OnHeld : InputContextCallback(context));
    contexts.set = true;
}

namespace {

/// Gives the oldest held key to the current context; the hold ends with the last. One a frame, as the menus take
/// one key of a controller a frame.
void GiveOutOldest()
{
    HeldInputs& held = contexts.held;
    const HeldInput input = held.inputs[0];
    std::copy(held.inputs.begin() + 1, held.inputs.begin() + static_cast<std::ptrdiff_t>(held.count),
              held.inputs.begin());
    if (--held.count == 0) {
        held = HeldInputs{};
        InstallCallback(InputContextCallback(contexts.current));
    }
    contexts.releasing = true;
    if (const InputCallback callback = InputContextCallback(contexts.current))
        callback(input.port, input.type, input.value);
    contexts.releasing = false;
}

void DropHeld()
{
    contexts.held = HeldInputs{};
    InstallCallback(InputContextCallback(contexts.current));
}

}  // namespace

void ReplayHeldInput()
{
    ++contexts.menuFrame;
    HeldInputs& held = contexts.held;
    if (!held.holding)
        return;
    const bool waiting =
        ui::GenPopAnswered() || PopupMayStillAnswer() || (!ui::GenPopIsShowing() && !ui::ScreenLevelsIdle());
    if (waiting) {
        if (++held.frames > kMostHeldFrames)
            DropHeld();
        return;
    }
    // A new question on its way has not been seen yet: the keys were not meant for it. A popup that is still up
    // took its key without answering, and the next keys are its own again.
    if (!ui::GenPopIsShowing() && ui::GenPopBusy()) {
        DropHeld();
        return;
    }
    if (held.count == 0) {
        DropHeld();
        return;
    }
    GiveOutOldest();
}

void ReinstallInputContext()
{
    SetInputContext(contexts.current);
}

void SetInputContextId(InputContext context)
{
    contexts.current = context;
}

InputContext GetInputContext()
{
    return contexts.current;
}

void ResetPadCallbacks()
{
    InstallCallback(OnIdle);
    contexts.set = false;
}

bool IsInputContextSet()
{
    return contexts.set;
}

InputCallback InputContextCallback(InputContext context)
{
    const auto index = static_cast<int32_t>(context);
    return index < 0 || index >= kInputContextCount ? nullptr : kCallbacks[static_cast<size_t>(index)];
}

bool CreateInputRuleSets()
{
    if (!contexts.title)
        contexts.title = std::make_unique<TitleRules>();
    if (!contexts.frontEnd)
        contexts.frontEnd = std::make_unique<InputRuleSet>();
    if (!contexts.office)
        contexts.office = std::make_unique<InputActionRuleSet>(OfficeAction);
    if (!contexts.conversation)
        contexts.conversation = std::make_unique<InputRuleSet>();
    if (!contexts.skivorCreation)
        contexts.skivorCreation = std::make_unique<SkivorCreationRules>();
    if (!contexts.officeComputer)
        contexts.officeComputer = std::make_unique<InputRuleSet>();
    if (!contexts.officeWalk)
        contexts.officeWalk = std::make_unique<InputActionRuleSet>(OfficeAction);
    if (!contexts.officeNavigation)
        contexts.officeNavigation = std::make_unique<NavigationRules>();
    return true;
}

bool DestroyInputRuleSets()
{
    contexts.officeNavigation.reset();
    contexts.officeWalk.reset();
    contexts.officeComputer.reset();
    contexts.skivorCreation.reset();
    contexts.conversation.reset();
    contexts.office.reset();
    contexts.frontEnd.reset();
    contexts.title.reset();
    return true;
}

bool InputRuleSetsExist()
{
    return contexts.title != nullptr;
}

}  // namespace shell
