/*
 * Turns use of the office's objects into screens, sounds, camera moves and calls on the running
 * season task, and puts the room back afterwards. OfficeStartInteraction asks the focused
 * hotspot's handler to activate and records an interaction only if it accepts;
 * OfficeEnvActivateFocus and OfficeTrophyCloseUpEnd later call that handler's End, which for most
 * objects runs through OfficeStandardEnd. The handlers are file-wide objects sharing one state,
 * hs, with the UI hooks, the close-up mode, the first day's step and the trophy view. A hook left
 * null turns its request into nothing, or its question into a default answer. Entering a room is
 * driven by a table of screens, input contexts and music.
 */
#include "office/interaction/hotspot_handlers.h"

#include "office/tasks/career_start.h"

#include "office/interaction/help_hints.h"
#include "office/interaction/trophy_case.h"
#include "office/tasks/todo_tree.h"

#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/office_task.h"
#include "render/screen/screen_transitions.h"

#include <algorithm>
#include <utility>

namespace office {
namespace {

// Screens, levels and modes the handlers ask for.
constexpr int32_t kLevelMain = 1;
// The office HUD lives on this level too, so a handler that closes it on activation also takes the
// HUD down. OfficeStandardEnd or the room's entry row has to request the HUD again afterwards.
constexpr int32_t kLevelOverlay = 2;
constexpr int32_t kModeDefault = 0;
constexpr int32_t kModeKeep = 2;
constexpr int32_t kScreenComputerFrame = 105;
constexpr int32_t kScreenPhoneFrame = 106;
constexpr int32_t kScreenOfficeHud = 41;
constexpr int32_t kScreenDraftBoard = 118;
constexpr int32_t kScreenTelevision = 56;
constexpr int32_t kScreenReports = 26;
constexpr int32_t kScreenDraftReports = 73;
constexpr int32_t kScreenMail = 60;
constexpr int32_t kScreenComputer = 19;
constexpr int32_t kScreenTrophyDetail = 44;
constexpr int32_t kScreenWithFlags = 17;
constexpr int32_t kScreenMessages = 52;
constexpr int32_t kScreenCalls = 51;

constexpr int32_t kContextOffice = 12;
constexpr int32_t kContextTour = 14;
constexpr int32_t kLevelFront = 3;
constexpr int32_t kModeModal = 1;
constexpr int32_t kNoScreen = -1;
constexpr int32_t kScreenOfficeFrame = 15;
constexpr int32_t kScreenHall = 14;
constexpr int32_t kScreenCorridor = 116;

// What each room asks for on entry; the office's screens and context wait while the skivor is created.
enum class Music : uint8_t { None, Cue, MenuRestart, UnlessCreating };
// One room's requests: a front screen on level 3, a HUD on level 2 unless it is kNoScreen, and an
// input context. idleAfter sends the idle input once those requests are made.
struct EnterRow {
    RoomIndex room;
    int32_t frontScreen;
    int32_t frontMode;
    int32_t hudScreen;
    int32_t context;
    bool idleAfter;
    Music music;
};
// Rows are found by their room field, so their order is free. A room without a row gets no
// screens, context, music or rank flash on entry.
constexpr EnterRow kEnterRows[] = {
    {RoomIndex::WarRoom, kScreenOfficeFrame, kModeDefault, kScreenOfficeHud, kContextOffice, false, Music::Cue},
    {RoomIndex::MeetingRoom, kScreenOfficeFrame, kModeDefault, kScreenOfficeHud, kContextOffice, false,
     Music::MenuRestart},
    {RoomIndex::Hall, kScreenHall, kModeModal, kNoScreen, kContextTour, true, Music::MenuRestart},
    {RoomIndex::Office, kScreenOfficeFrame, kModeDefault, kScreenOfficeHud, kContextOffice, false,
     Music::UnlessCreating},
    {RoomIndex::Corridor, kScreenCorridor, kModeModal, kNoScreen, kContextTour, true, Music::None},
};
// In force while the trophy case is open; OfficeTrophyCloseUpEnd replaces it through the reinstall
// hook.
constexpr int32_t kContextTrophy = 16;
constexpr int32_t kPhoneConversationMode = 15;

constexpr int32_t kSoundComputer = 68;
constexpr int32_t kSoundTrophyOpen = 79;
constexpr int32_t kSoundTrophyDetail = 81;
constexpr int32_t kSoundTrophyClose = 83;

// Hint groups and numbers.
constexpr int32_t kHintComputer = 1;
constexpr int32_t kHintPhone = 2;
constexpr int32_t kHintInTray = 3;
constexpr int32_t kHintOffers = 6;
constexpr int32_t kHintTrophy = 7;
constexpr int32_t kHintTelevision = 8;
constexpr int32_t kHintAny = 0;
constexpr int32_t kHintFirstDayComputer = 19;

// To-do nodes the handlers count: (tree, id).
struct TodoNode {
    int32_t tree;
    int32_t id;
};
constexpr TodoNode kComputerWork{1, 5};
constexpr TodoNode kPhoneCalls{2, 2};
constexpr TodoNode kPhoneMessages{2, 3};
constexpr TodoNode kReportsWaiting{3, 1};
constexpr TodoNode kFirstDayComputerWork{1, 19};

// OffField states of skivor creation.
constexpr int32_t kCreationState = 25;
constexpr int32_t kCreationRunningState = 26;

constexpr int32_t kTransitionFrames = 8;
constexpr int32_t kTrophyCloseUp = 15;
constexpr int32_t kTrophyDetailCloseUp = 24;
constexpr int32_t kTrophyStop = 15;
constexpr int32_t kTrophyReturnStop = 6;
constexpr int32_t kNoCloseUpMode = -1;
// These two lengths only reserve capacity when the case opens. Nothing is cut to them, so a longer
// title or text still fits.
constexpr size_t kTrophyTitleLength = 63;
constexpr size_t kTrophyTextLength = 255;

// The first day's in-tray question and the phone that spins while it rings.
constexpr int32_t kIntroSigning = 14;
// The first day's phone reports one pending item at exactly this step and none at any other.
constexpr int32_t kIntroPhoneRings = 6;
constexpr int32_t kIntroReadMail = 11;

// The character camera commands: {kind, column, row} queued for the user's character.
struct CameraCommand {
    int32_t kind;
    uint8_t column;
    uint8_t row;
};
constexpr CameraCommand kCameraComputer{5, 2, 12};
constexpr CameraCommand kCameraPhone{4, 3, 10};
constexpr CameraCommand kCameraFirstDayPhone{4, 2, 10};
constexpr CameraCommand kCameraFirstDayComputer{5, 6, 12};
constexpr CameraCommand kCameraClipboard{5, 2, 12};
constexpr CameraCommand kCameraReset{0, 255, 255};

// The state behind all the handlers and free functions here. OfficeHandlersReset puts every field
// back to the defaults below except the hooks, the director and the user's character, so a new
// field is reset unless it is carried over there as well.
struct HandlersState {
    OfficeScreenHooks hooks;
    OfficeAnimDirector* director = nullptr;
    OfficeCharacter* user = nullptr;
    // The camera mode that OfficeCloseUpMode reports; -1 means none. Set it before starting the
    // transition, since StartCloseUpTransition takes no mode of its own.
    int32_t closeUpMode = kNoCloseUpMode;
    // Good for one transition: StartCloseUpTransition clears it whether or not the caller also
    // asked for a skip.
    bool skipTransition = false;
    // Gates the start of an interaction only. One that is already running can still be ended while
    // this is false.
    bool interactionAllowed = true;
    int32_t introStep = 0;
    // While armed, and with the first day at kIntroAskOffers, the in-tray asks its question
    // instead of opening the mail. A YES disarms it.
    bool introQuestion = false;
    bool trophyOpen = false;
    // The detail view of a single trophy is up. It counts only while trophyOpen is set, and it
    // blocks moves in the grid.
    bool trophySubView = false;
    std::string trophyTitle;
    std::string trophyText;
};
HandlersState hs;

void RequestScreen(int32_t screen, int32_t level, int32_t mode = kModeDefault)
{
    if (hs.hooks.requestScreen != nullptr)
        hs.hooks.requestScreen(screen, level, mode);
}

void CloseLevel(int32_t level)
{
    if (hs.hooks.closeLevel != nullptr)
        hs.hooks.closeLevel(level);
}

void Popup(std::string_view title, std::string_view text, PopupAnswer answer = nullptr)
{
    if (hs.hooks.popup != nullptr)
        hs.hooks.popup(title, text, {}, answer);
}

void SetInputContext(int32_t context)
{
    if (hs.hooks.setInputContext != nullptr)
        hs.hooks.setInputContext(context);
}

void ReinstallInputContext()
{
    if (hs.hooks.reinstallInputContext != nullptr)
        hs.hooks.reinstallInputContext();
}

void Sound(int32_t sound)
{
    if (hs.hooks.playSound != nullptr)
        hs.hooks.playSound(sound);
}

// A query without a hook answers no. Callers must therefore phrase questions so that "no" is the
// right default; OfficeScreenLevelsIdle needs the opposite default and tests its hook itself.
bool Ask(bool (*query)())
{
    return query != nullptr && query();
}

// Without a hook the state is 0, which matches neither creation state (25 or 26), so the office
// then behaves as it does outside creation.
int32_t OffFieldState()
{
    return hs.hooks.offFieldState != nullptr ? hs.hooks.offFieldState() : 0;
}

// Queues the command for the user's character. Without a director it is dropped, not kept for
// later.
void CharacterCamera(const CameraCommand& command)
{
    if (hs.director == nullptr)
        return;
    hs.director->Queue(AnimRequest{.kind = command.kind,
                                   .column = command.column,
                                   .row = command.row,
                                   .state = 0,
                                   .character = hs.user,
                                   .option = 0});
}

int32_t Count(const TodoNode& node)
{
    return OfficeTodoCount8(node.tree, node.id);
}

// Without a season the result is the zero value of TaskType, so callers can compare types without
// first checking that a season exists.
franchise::TaskType TaskType()
{
    return franchise::SeasonIsActive() ? franchise::CurrentTaskType() : franchise::TaskType{};
}

// The running office task's hooks for what the user does with the office's objects; nothing without a season.
franchise::OfficeTask* Task()
{
    return franchise::SeasonIsActive() ? &franchise::CurrentTaskObject() : nullptr;
}

franchise::Interaction InteractionOf(int32_t argument)
{
    franchise::Interaction interaction;
    interaction.participant = argument;
    return interaction;
}

// Adapts the renderer's typed phase to the integer that the office's own transition callback
// takes.
void CloseUpCallback(render::TransitionPhase phase, float progress)
{
    OfficeTransitionCallback(static_cast<int32_t>(phase), progress);
}

// The close-up transition into the mode just set, unless it was to be skipped this once. A skip asked for by the
// caller takes the place of the office's skip flag, which is used up all the same.
void StartCloseUpTransition(CloseUpTransition closeUp = CloseUpTransition::Play)
{
    // The exchange has to stay on the left of the ||. In the other order a caller's Skip would
    // short-circuit it, and the office's flag would survive to swallow some later transition.
    if (std::exchange(hs.skipTransition, false) || closeUp == CloseUpTransition::Skip)
        return;
    render::ScreenTransitionStart(render::TransitionType::FadeOutToColourAndHold, kTransitionFrames, 0,
                                  CloseUpCallback);
}

// A handler whose object has a screen of its own in the UI.
class ObjectHandler : public InteractionHandler {
public:
    // Several handlers may share one id, such as the season's phone and the first day's phone. The
    // id chooses which object's screen is looked up; it does not identify the handler.
    explicit ObjectHandler(HandlerId id) : id_(id) {}
    void OnFocus(int32_t) override {}
    int32_t Pending(int32_t) override { return 0; }
    // Looks the object's screen up and makes it the UI's current one.
    int32_t TakeScreen()
    {
        screen = hs.hooks.objectScreen != nullptr ? hs.hooks.objectScreen(static_cast<int32_t>(id_)) : 0;
        return screen;
    }
    // Remembers the screen here and passes it to the UI. OfficeStandardEnd later compares the
    // remembered value with the UI's current object screen to decide how to go back, so a handler
    // that swaps the looked-up screen for another must call this with the final one.
    void SetScreen(int32_t s)
    {
        screen = s;
        if (hs.hooks.setObjectScreen != nullptr)
            hs.hooks.setObjectScreen(s);
    }
    // Stays 0 for the television, both in-trays, the trophy case and the first day's computer,
    // which never set it. For those of them that end through OfficeStandardEnd, the office view is
    // restored instead of the camera being returned.
    int32_t screen = 0;

private:
    HandlerId id_;
};

class ComputerHandler final : public ObjectHandler {
public:
    ComputerHandler() : ObjectHandler(HandlerId::Computer) {}
    bool Activate(int32_t argument) override
    {
        CharacterCamera(kCameraComputer);
        Sound(kSoundComputer);
        const int32_t s = TakeScreen();
        SetScreen(s);
        OfficeShowHint(kHintComputer, s, false);
        CloseLevel(kLevelOverlay);
        RequestScreen(kScreenComputerFrame, kLevelMain);
        // Only screen 17 needs its flags set, and they are set after the computer's frame has been
        // requested.
        if (s == kScreenWithFlags && hs.hooks.setComputerFlags != nullptr)
            hs.hooks.setComputerFlags();
        // An argument of 0 means there is nothing to report to the task. Otherwise the argument
        // travels as the interaction's participant.
        if (argument != 0 && Task() != nullptr)
            Task()->OnObjectResult(InteractionOf(argument));
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        CharacterCamera(kCameraReset);
        OfficeStandardEnd(*this, false);
        return true;
    }
    int32_t Pending(int32_t) override { return Count(kComputerWork); }
};

class PhoneHandler final : public ObjectHandler {
public:
    PhoneHandler() : ObjectHandler(HandlerId::Phone) {}
    // Merely bringing the phone into focus notifies the running task, before the user has picked
    // it up.
    void OnFocus(int32_t) override
    {
        if (Task() != nullptr)
            Task()->OnObjectNotify();
    }
    bool Activate(int32_t argument) override
    {
        busy = 0;
        CharacterCamera(kCameraPhone);
        int32_t s = TakeScreen();
        // Screen 52 gives way to screen 51 when node {2, 3} has something pending and the season
        // manager is not busy. With no hook for that question the manager counts as not busy. The
        // swap comes before SetScreen, so that the remembered screen is the one in use.
        if (s == kScreenMessages && OfficeTodo() != nullptr &&
            OfficeTodo()->HasPending(kPhoneMessages.tree, kPhoneMessages.id) && !Ask(hs.hooks.seasonManagerBusy))
            s = kScreenCalls;
        SetScreen(s);
        OfficeShowHint(kHintPhone, s, false);
        OfficeShowHint(kHintPhone, s, true);
        CloseLevel(kLevelOverlay);
        RequestScreen(kScreenPhoneFrame, kLevelMain);
        if (hs.hooks.startConversationMode != nullptr)
            hs.hooks.startConversationMode(kPhoneConversationMode);
        // The task hears of the call only for screen 51, whether it was looked up or swapped in
        // above, and only when the hotspot carries an argument.
        if (argument != 0 && s == kScreenCalls && Task() != nullptr)
            Task()->OnObjectCommand();
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        CharacterCamera(kCameraReset);
        OfficeStandardEnd(*this, false);
        return true;
    }
    // Calls and messages are added together: two calls and one message give 3, and any nonzero sum
    // makes OfficePhoneRinging true while this phone is in focus.
    int32_t Pending(int32_t) override { return Count(kPhoneCalls) + Count(kPhoneMessages); }
};

class TelevisionHandler final : public ObjectHandler {
public:
    TelevisionHandler() : ObjectHandler(HandlerId::Television) {}
    bool Activate(int32_t) override
    {
        RequestScreen(kScreenTelevision, kLevelOverlay);
        OfficeShowHint(kHintTelevision, kHintAny, false);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        OfficeStandardEnd(*this, false);
        return true;
    }
};

class FirstDayInTrayHandler final : public ObjectHandler {
public:
    FirstDayInTrayHandler() : ObjectHandler(HandlerId::InTray) {}
    bool Activate(int32_t) override
    {
        // The question is a popup and not an interaction, so this returns false and the room stays
        // free. AnswerOffers starts the in-tray again after a YES.
        if (hs.introStep == kIntroAskOffers && hs.introQuestion) {
            Popup("CC83", "CC81", AnswerOffers);
            busy = 0;
            return false;
        }
        RequestScreen(kScreenMail, kLevelOverlay, kModeKeep);
        OfficeShowHint(kHintInTray, kScreenMail, false);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        // This End does its own closing instead of calling OfficeStandardEnd, because whether the
        // HUD comes back depends on the season manager existing and not on the transition or the
        // creation state.
        const bool seasonRuns = Ask(hs.hooks.seasonManagerExists);
        if (hs.introStep == kIntroSigning)
            OfficeShowHint(kHintOffers, kHintAny, false);
        // The letters leave with the in-tray: on the first day before the signing no office screen takes their level,
        // and a letter left up would hold the keys with no way back to the room.
        if (hs.introStep == kIntroSigning || !seasonRuns)
            CloseLevel(kLevelOverlay);
        // Comes after the close above, so at the signing step with a season running the letters go
        // first and the HUD then takes their level.
        if (seasonRuns) {
            RequestScreen(kScreenOfficeHud, kLevelOverlay);
            SetInputContext(kContextOffice);
        }
        OfficeReturnCamera();
        busy = 0;
        return true;
    }
    int32_t Pending(int32_t) override { return Count(kReportsWaiting); }

private:
    // YES moves the first day on and opens the in-tray's letters.
    static void AnswerOffers(int32_t answer);
};

FirstDayInTrayHandler firstDayInTray;

void FirstDayInTrayHandler::AnswerOffers(int32_t answer)
{
    // A NO leaves both the question and the step untouched, so the next press on the in-tray asks
    // again.
    if (answer == 0)
        return;
    // Both changes must precede the restart below. With the question still armed at
    // kIntroAskOffers, the in-tray's Activate would only put up the same popup again.
    hs.introQuestion = false;
    ++hs.introStep;
    // The tray's next step waits for a press when it does not start now: a refusal gives the room its input back.
    (void)OfficeStartInteraction(GetCurrentOfficeEnv());
}

class InTrayHandler final : public ObjectHandler {
public:
    InTrayHandler() : ObjectHandler(HandlerId::InTray) {}
    // The first matching case wins: a completed task answers with a popup even on a day when
    // reports could be opened. Cases that only show a popup leave busy at 0, so the result is
    // false and OfficeStartInteraction gives the room its input back.
    bool Activate(int32_t argument) override
    {
        busy = 0;
        if (franchise::SeasonIsActive() && franchise::CurrentTaskIsComplete()) {
            Popup("CR06", "CR86");
        } else if (TaskType() == franchise::TaskType::ScoutingReportMeeting) {
            OfficeShowHint(kHintInTray, kScreenReports, false);
            RequestScreen(kScreenReports, kLevelOverlay);
            if (OfficeTodo() != nullptr && Count(kReportsWaiting) > 0)
                (void)OfficeTodo()->Remove(kReportsWaiting.tree, kReportsWaiting.id, 1);
            busy = 1;
        } else if (franchise::CalNowInEventRange(franchise::Milestone::CombineEnd, franchise::Milestone::DraftEnd)) {
            if (!Ask(hs.hooks.reportRowsExist)) {
                Popup("CM02", "CM01");
            } else {
                OpenDraftReports();
            }
        } else if (franchise::CalNowInEventRange(kReportsFrom, franchise::Milestone::ChampionshipGame)) {
            OpenDraftReports();
        } else if (Ask(hs.hooks.meetingCharactersPresent)) {
            // With no case of the season matching and the meeting's characters present, the first
            // day's handler supplies the whole activation, including its question popup, and its
            // result is passed on as it is.
            return firstDayInTray.Activate(argument);
        } else {
            Popup("OR24", {});
        }
        return busy != 0;
    }
    bool End(int32_t) override
    {
        OfficeStandardEnd(*this, false);
        return true;
    }
    int32_t Pending(int32_t) override { return Count(kReportsWaiting); }

private:
    static constexpr auto kReportsFrom = franchise::Milestone::PreseasonStart;
    void OpenDraftReports()
    {
        OfficeShowHint(kHintInTray, kScreenDraftReports, false);
        RequestScreen(kScreenDraftReports, kLevelOverlay);
        busy = 1;
    }
};

class TrophyCaseHandler final : public ObjectHandler {
public:
    TrophyCaseHandler() : ObjectHandler(HandlerId::TrophyCase) {}
    bool Activate(int32_t) override
    {
        // Paired with the false in End, which also moves the room's camera from the trophy stop,
        // 15, to stop 6.
        if (hs.hooks.trophyCamera != nullptr)
            hs.hooks.trophyCamera(true);
        CloseLevel(kLevelOverlay);
        // Set here so that the mode is right even when the hotspot names no close-up. If it does
        // name one, OfficeStartInteraction overwrites this value after Activate returns.
        hs.closeUpMode = kTrophyCloseUp;
        hs.trophyOpen = true;
        hs.trophySubView = false;
        // The close-up starts at the middle cell, whose camera stop is the trophy stop.
        TrophyCaseSetCell(kTrophyStop);
        (void)GetCurrentOfficeEnv().GoToCameraStop(kTrophyStop, true);
        SetInputContext(kContextTrophy);
        hs.trophyTitle.clear();
        hs.trophyTitle.reserve(kTrophyTitleLength);
        hs.trophyText.clear();
        hs.trophyText.reserve(kTrophyTextLength);
        OfficeShowHint(kHintTrophy, kHintAny, false);
        Sound(kSoundTrophyOpen);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        if (hs.hooks.trophyCamera != nullptr)
            hs.hooks.trophyCamera(false);
        (void)GetCurrentOfficeEnv().GoToCameraStop(kTrophyReturnStop, true);
        OfficeStandardEnd(*this, false);
        return true;
    }
};

class FirstDayPhoneHandler final : public ObjectHandler {
public:
    FirstDayPhoneHandler() : ObjectHandler(HandlerId::Phone) {}
    bool Activate(int32_t) override
    {
        CharacterCamera(kCameraFirstDayPhone);
        SetScreen(TakeScreen());
        RequestScreen(kScreenPhoneFrame, kLevelMain);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        CharacterCamera(kCameraReset);
        OfficeStandardEnd(*this, false);
        return true;
    }
    int32_t Pending(int32_t) override { return hs.introStep == kIntroPhoneRings ? 1 : 0; }
};

class FirstDayComputerHandler final : public ObjectHandler {
public:
    FirstDayComputerHandler() : ObjectHandler(HandlerId::Computer) {}
    bool Activate(int32_t) override
    {
        CharacterCamera(kCameraFirstDayComputer);
        RequestScreen(kScreenComputerFrame, kLevelMain);
        RequestScreen(kScreenComputer, kLevelOverlay, kModeKeep);
        OfficeShowHint(kHintComputer, kHintFirstDayComputer, false);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        CharacterCamera(kCameraReset);
        // The steps of OfficeStandardEnd are done by hand here, without a HUD request, an input
        // context or the hint of the offers.
        OfficeReturnCamera();
        CloseLevel(kLevelOverlay);
        CloseLevel(kLevelMain);
        busy = 0;
        // The welcome mail is what the first day asked of the computer: once it is read, the offers come next.
        if (hs.introStep == kIntroReadMail)
            OfficeIntroRequestAdvance();
        return true;
    }
    int32_t Pending(int32_t) override { return Count(kFirstDayComputerWork); }
};

class ChairHandler final : public ObjectHandler {
public:
    ChairHandler() : ObjectHandler(HandlerId::Chair) {}
    // The task's method names do not follow the office's: focus calls OnObjectActivate, activation
    // calls OnObjectResult, and the pending count comes from OnObjectQuery. The first is told even
    // if the user never uses the seat.
    void OnFocus(int32_t argument) override
    {
        if (Task() != nullptr)
            Task()->OnObjectActivate(InteractionOf(argument));
    }
    bool Activate(int32_t argument) override
    {
        busy = 0;
        // An empty seat shows the talk that the office already holds there; with none, it is nothing to use.
        if (argument == 0 && !franchise::Conversation().IsBusy())
            return false;
        SetScreen(TakeScreen());
        // The talk already held is shown through its screen alone. The interaction counts as
        // started, but busy stays 0 and the task is not told.
        if (argument == 0)
            return true;
        busy = 1;
        CloseLevel(kLevelMain);
        // The conversation is examined only after this call, because it is what gives the task its
        // chance to start one.
        if (Task() != nullptr)
            Task()->OnObjectResult(InteractionOf(argument));
        // A seat with nobody to talk to, or a topic that the running task's conversation lacks, holds no
        // conversation: the office is handed straight back. The talk's screen is given up as well, both as the one
        // waiting to be shown and as the view requested, or the next object used would open the empty talk.
        if (!franchise::Conversation().IsBusy()) {
            // Must run before SetScreen(0). It compares the chair's remembered screen with the
            // UI's current one, and a screen already zeroed could never match, so the camera would
            // not be returned.
            OfficeStandardEnd(*this, false);
            SetScreen(0);
            if (hs.hooks.clearObjectScreen != nullptr)
                hs.hooks.clearObjectScreen();
            if (hs.hooks.interactionEnded != nullptr)
                hs.hooks.interactionEnded();
            return false;
        }
        return true;
    }
    bool End(int32_t) override
    {
        // When the task ended the talk itself, its animations are left alone and OfficeStandardEnd
        // is told to keep the current HUD and input context. The flag is cleared below, so it
        // covers one ending only.
        if (endedByTask == 0 && hs.hooks.stopConversationAnimations != nullptr)
            hs.hooks.stopConversationAnimations();
        OfficeStandardEnd(*this, endedByTask != 0);
        endedByTask = 0;
        return true;
    }
    // An empty seat, or no season, has nothing pending; otherwise the running task decides for the
    // participant in this seat.
    int32_t Pending(int32_t argument) override
    {
        if (argument == 0 || Task() == nullptr)
            return 0;
        return Task()->OnObjectQuery(InteractionOf(argument));
    }
    /// Set when the running task ended the conversation itself.
    uint8_t endedByTask = 0;
};

class ClipboardHandler final : public ObjectHandler {
public:
    ClipboardHandler() : ObjectHandler(HandlerId::InTray) {}
    bool Activate(int32_t) override
    {
        CharacterCamera(kCameraClipboard);
        SetScreen(TakeScreen());
        CloseLevel(kLevelOverlay);
        RequestScreen(kScreenComputerFrame, kLevelMain);
        busy = 1;
        return true;
    }
    bool End(int32_t) override
    {
        CharacterCamera(kCameraReset);
        OfficeStandardEnd(*this, false);
        return true;
    }
    int32_t Pending(int32_t) override { return 1; }
};

// MenuRestart restarts the menu music and ignores the room. The other values play the room's own
// cue or nothing: UnlessCreating stays silent in state 25 only, so in state 26 the cue plays
// although the office's screens still wait.
void PlayRoomMusic(Music music, RoomIndex room)
{
    if (music == Music::MenuRestart) {
        if (hs.hooks.menuMusicRestart != nullptr)
            hs.hooks.menuMusicRestart();
        return;
    }
    const bool cue = music == Music::Cue || (music == Music::UnlessCreating && OffFieldState() != kCreationState);
    if (cue && hs.hooks.roomMusic != nullptr)
        hs.hooks.roomMusic(static_cast<int32_t>(room));
}

ComputerHandler computer;
PhoneHandler phone;
TelevisionHandler television;
InTrayHandler inTray;
TrophyCaseHandler trophyCase;
FirstDayPhoneHandler firstDayPhone;
FirstDayComputerHandler firstDayComputer;
ChairHandler chair;
ClipboardHandler clipboard;

// Every handler has to be listed here. One left out would keep its busy flag and screen through
// OfficeHandlersReset, and ScreenOf would report 0 for it, so ending it would never return the
// camera.
ObjectHandler* const kAllHandlers[] = {&computer,       &phone,         &television,       &inTray, &trophyCase,
                                       &firstDayInTray, &firstDayPhone, &firstDayComputer, &chair,  &clipboard};

// Finds the screen by comparing addresses, since OfficeStandardEnd receives the plain handler
// interface. An unknown handler gives 0, which its caller never treats as a match.
int32_t ScreenOf(const InteractionHandler& handler)
{
    for (const ObjectHandler* h : kAllHandlers)
        if (h == &handler)
            return h->screen;
    return 0;
}

}  // namespace

void OfficeSetScreenHooks(const OfficeScreenHooks& hooks)
{
    hs.hooks = hooks;
}

// Stores plain pointers and takes no ownership; both must outlive their use by the camera
// commands. OfficeHandlersReset keeps them.
void OfficeSetCharacterCamera(OfficeAnimDirector* director, OfficeCharacter* user)
{
    hs.director = director;
    hs.user = user;
}

OfficeHandlers OfficeGameHandlers()
{
    // The values are matched by position, so their order must follow the members of
    // OfficeHandlers.
    return {&computer,       &phone,         &television,       &inTray, &trophyCase,
            &firstDayInTray, &firstDayPhone, &firstDayComputer, &chair,  &clipboard};
}

void OfficeInstallGameHandlers()
{
    OfficeSetHandlers(OfficeGameHandlers());
    OfficeSetCloseUpHandlers(&television, &phone);
}

void OfficeHandlersReset()
{
    for (ObjectHandler* h : kAllHandlers) {
        h->busy = 0;
        h->screen = 0;
    }
    chair.endedByTask = 0;
    // The wiring to the UI and the character is saved across the reset, so the hooks need not be
    // installed again. Everything else starts afresh, with interaction allowed, no close-up mode
    // and the first day at step 0.
    const OfficeScreenHooks hooks = hs.hooks;
    OfficeAnimDirector* director = hs.director;
    OfficeCharacter* user = hs.user;
    hs = HandlersState{};
    hs.hooks = hooks;
    hs.director = director;
    hs.user = user;
}

// Goes by the hotspot's id and not by a fixed object, so it works for whichever phone handler the
// room holds. The first phone spot that has a handler decides.
bool OfficePhoneBusy()
{
    const OfficeEnvironment& room = GetCurrentOfficeEnv();
    for (const Hotspot& spot : room.Hotspots())
        if (spot.handlerId == static_cast<int32_t>(HandlerId::Phone) && spot.handler != nullptr)
            return spot.handler->busy != 0;
    return false;
}

bool OfficePhoneInFocus()
{
    // Compares with the season's phone object only; the first day's phone in focus gives false
    // here and in OfficePhoneRinging.
    return GetCurrentOfficeEnv().CurrentHotspotHandler() == &phone;
}

bool OfficePhoneRinging()
{
    return OfficePhoneInFocus() && phone.Pending(0) != 0;
}

void OfficeReturnCamera()
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const int32_t i = room.CurrentHotspot();
    // With no valid hotspot the previous mode is kept, but the transition still starts.
    if (i >= 0 && static_cast<size_t>(i) < room.Hotspots().size())
        hs.closeUpMode = room.Hotspots()[static_cast<size_t>(i)].cameraStop;
    StartCloseUpTransition();
}

// The common way back to the room: clear the object's levels, bring back the draft board if
// needed, return the camera or restore the view, then give back the HUD and its input context. A
// true keep leaves out that last step.
void OfficeStandardEnd(InteractionHandler& handler, bool keep)
{
    CloseLevel(kLevelOverlay);
    CloseLevel(kLevelMain);
    OfficeShowHint(kHintOffers, kHintAny, false);
    // Must follow the closing of the main level, where the board is shown, or it would be closed
    // at once. The task type is tested first, so the draft's clock is read only on draft day.
    if (TaskType() == franchise::TaskType::DraftDay &&
        franchise::DraftDay().ClockState() != franchise::DraftDayTask::Clock::Done)
        RequestScreen(kScreenDraftBoard, kLevelMain, kModeKeep);
    const int32_t current = hs.hooks.currentObjectScreen != nullptr ? hs.hooks.currentObjectScreen() : 0;
    // A current screen of 0 means the UI shows no object, and it must not match a handler whose
    // own screen is 0.
    if (current != 0 && ScreenOf(handler) == current) {
        OfficeReturnCamera();
        if (hs.hooks.clearObjectScreen != nullptr)
            hs.hooks.clearObjectScreen();
    } else if (hs.hooks.restoreOfficeView != nullptr) {
        hs.hooks.restoreOfficeView();
    }
    const int32_t group = OffFieldState();
    // Read only after the camera's return above, so that a fade just started there counts as
    // running and holds back the HUD and the input context.
    const bool transitionRunning = render::ScreenTransitionType() != render::TransitionType::None;
    if (!transitionRunning && group != kCreationState && group != kCreationRunningState && !keep) {
        RequestScreen(kScreenOfficeHud, kLevelOverlay, kModeKeep);
        SetInputContext(kContextOffice);
    }
    handler.busy = 0;
}

void OfficeFadeInWhenSettled()
{
    // A fade to colour holds the room hidden while the camera jumps behind it; once it has reached its colour and
    // the screens over the room have settled, the room fades in again, which also ends the hold. Left holding, it
    // would keep telling the office its camera has just arrived, frame after frame.
    const bool holding = render::ScreenTransitionType() == render::TransitionType::FadeOutToColourAndHold &&
                         render::ScreenTransitionProgress() >= 1.0f;
    // While a popup is up or a level is still moving the room stays hidden, so this has to be
    // called again until both have settled. A missing levels hook counts as settled.
    if (holding && OfficeScreenLevelsIdle() && !Ask(hs.hooks.popupUp))
        render::ScreenTransitionStart(render::TransitionType::FadeInFromColour, kTransitionFrames, 0, nullptr);
}

void OfficeSkipNextTransition()
{
    hs.skipTransition = true;
}

int32_t OfficeCloseUpMode()
{
    return hs.closeUpMode;
}

void OfficeSetInteractionAllowed(bool allowed)
{
    hs.interactionAllowed = allowed;
}

// Tries to use the object in focus and tells whether an interaction began. Input is idled first,
// so each refusal (no handler, a popup up, interaction not allowed, or Activate returning false)
// must reach the reinstall at the bottom, or the room would be left without its input.
bool OfficeStartInteraction(OfficeEnvironment& room, CloseUpTransition closeUp)
{
    if (hs.hooks.idleInput != nullptr)
        hs.hooks.idleInput();
    OfficeClearSelect();
    InteractionHandler* handler = room.CurrentHotspotHandler();
    if (handler != nullptr && !Ask(hs.hooks.popupUp) && hs.interactionAllowed) {
        const Hotspot& spot = room.Hotspots()[static_cast<size_t>(room.CurrentHotspot())];
        if (handler->Activate(spot.argument)) {
            // The room's state changes only once the handler has accepted, so a refused object
            // never leaves the room marked as in use.
            room.RememberStop(room.FocusedStop());
            room.SetInteractionState(1);
            if (hs.hooks.interactionStarted != nullptr)
                hs.hooks.interactionStarted();
            if (spot.closeUp != kNoCloseUp) {
                hs.closeUpMode = spot.closeUp;
                StartCloseUpTransition(closeUp);
            }
            return true;
        }
    }
    ReinstallInputContext();
    return false;
}

// Ends, despite its name, the interaction of the hotspot in focus. If there is no handler, or its
// End refuses, the room's state and the input stay as they are.
bool OfficeEnvActivateFocus(OfficeEnvironment& room)
{
    InteractionHandler* handler = room.CurrentHotspotHandler();
    if (handler == nullptr)
        return false;
    const Hotspot& spot = room.Hotspots()[static_cast<size_t>(room.CurrentHotspot())];
    if (!handler->End(spot.argument))
        return false;
    room.SetInteractionState(0);
    ReinstallInputContext();
    if (hs.hooks.interactionEnded != nullptr)
        hs.hooks.interactionEnded();
    return true;
}

int32_t OfficeIntroStep()
{
    return hs.introStep;
}

void OfficeSetIntroStep(int32_t step)
{
    hs.introStep = step;
}

void OfficeSetIntroInTrayQuestion(bool armed)
{
    hs.introQuestion = armed;
}

void OfficeRequestScreen(int32_t screen, int32_t level, int32_t mode)
{
    RequestScreen(screen, level, mode);
}

void OfficeCloseLevel(int32_t level)
{
    CloseLevel(level);
}

// Unlike the internal Popup, which passes an empty button text, this lets the caller name the
// button.
void OfficePopup(std::string_view title, std::string_view text, std::string_view button, PopupAnswer answer)
{
    if (hs.hooks.popup != nullptr)
        hs.hooks.popup(title, text, button, answer);
}

void OfficeSetInputContext(int32_t context)
{
    SetInputContext(context);
}

void OfficeIdleInput()
{
    if (hs.hooks.idleInput != nullptr)
        hs.hooks.idleInput();
}

void OfficePlaySound(int32_t sound)
{
    Sound(sound);
}

bool OfficeScreenLevelsIdle()
{
    // With no hook the levels count as idle, so OfficeFadeInWhenSettled does not wait for screens
    // that nobody reports on.
    return hs.hooks.levelsIdle == nullptr || hs.hooks.levelsIdle();
}

bool OfficeInSkivorCreation()
{
    const int32_t group = OffFieldState();
    // Both creation states count: 25 and 26 give true, 24 and 27 give false.
    return group == kCreationState || group == kCreationRunningState;
}

bool OfficeRoomTakesHotspots()
{
    return !OfficeInSkivorCreation() && TaskType() != franchise::TaskType::SelectClothing;
}

namespace {

/// The entry row of a room, or nothing for a room that asks nothing on entry.
const EnterRow* EnterRowOf(RoomIndex room)
{
    const auto* row = std::ranges::find(kEnterRows, room, &EnterRow::room);
    return row == std::end(kEnterRows) ? nullptr : row;
}

void RequestRoomScreens(const EnterRow& row)
{
    // The office withholds its front screen, HUD and context during creation. The hall at game
    // over loses only its front screen and still gets its input context and idle input.
    const bool waitForCreation = row.room == RoomIndex::Office && OfficeInSkivorCreation();
    const bool hallHidden = row.room == RoomIndex::Hall && TaskType() == franchise::TaskType::GameOver;
    if (!waitForCreation && !hallHidden)
        RequestScreen(row.frontScreen, kLevelFront, row.frontMode);
    if (!waitForCreation && row.hudScreen != kNoScreen)
        RequestScreen(row.hudScreen, kLevelOverlay);
    if (!waitForCreation)
        SetInputContext(row.context);
    if (row.idleAfter && hs.hooks.idleInput != nullptr)
        hs.hooks.idleInput();
}

}  // namespace

void OfficeRoomEnterScreens(RoomIndex room)
{
    const EnterRow* row = EnterRowOf(room);
    if (row == nullptr)
        return;
    RequestRoomScreens(*row);
    PlayRoomMusic(row->music, room);
    // Coming into his own office the user hears whether he has climbed or fallen in the skivor ranking.
    if (room == RoomIndex::Office && hs.hooks.rankFlash != nullptr)
        hs.hooks.rankFlash();
}

void OfficeSetSoundFlag(int32_t index, bool on)
{
    if (hs.hooks.soundFlag != nullptr)
        hs.hooks.soundFlag(index, on);
}

// Ends any object in use before the music and the levels go. The room passed should still be the
// current one, because the handlers' End looks up the camera stop in GetCurrentOfficeEnv and not
// in this argument.
void OfficeRoomLeaveScreens(OfficeEnvironment& room, RoomIndex index)
{
    const bool objectRoom =
        index == RoomIndex::Office || index == RoomIndex::MeetingRoom || index == RoomIndex::WarRoom;
    if (objectRoom && room.InteractionState() == 1)
        (void)OfficeEnvActivateFocus(room);  // an object that will not end keeps the room's state; it is left anyway
    if (hs.hooks.musicFadeOutAndWait != nullptr)
        hs.hooks.musicFadeOutAndWait();
    if (hs.hooks.closeAllLevelsAndWait != nullptr)
        hs.hooks.closeAllLevelsAndWait();
    // The hall and the war room let go of the office's sound flag 2, the meeting room of flag 3.
    if (index == RoomIndex::MeetingRoom)
        OfficeSetSoundFlag(kOfficeSoundFlagMeeting, false);
    if (index == RoomIndex::WarRoom || index == RoomIndex::Hall)
        OfficeSetSoundFlag(kOfficeSoundFlagHall, false);
}

// Repeats the requests made on entry, but without the music and the rank flash.
void OfficeRoomScreensBack(RoomIndex room)
{
    if (const EnterRow* row = EnterRowOf(room))
        RequestRoomScreens(*row);
}

// An argument of 1 opens the detail; any other steps back one level, from the detail to the grid
// and from the grid out of the case. The close-up mode follows: 15 in the grid, 24 in the detail,
// 15 again on the way back, and -1 once the case is closed.
void OfficeTrophySubView(int32_t argument)
{
    if (!hs.trophyOpen)
        return;
    if (argument == 1) {
        // A second press in the detail, or a cell that will not zoom, changes nothing: the sound,
        // texts and screen come only after the zoom has succeeded.
        if (hs.trophySubView || !TrophyCaseZoom(true))
            return;
        Sound(kSoundTrophyDetail);
        hs.trophyTitle = TrophyCaseTitle(TrophyCaseCell());
        hs.trophyText = TrophyCaseText(TrophyCaseCell());
        RequestScreen(kScreenTrophyDetail, kLevelOverlay);
        hs.closeUpMode = kTrophyDetailCloseUp;
        hs.trophySubView = true;
    } else if (hs.trophySubView) {
        hs.closeUpMode = kTrophyCloseUp;
        CloseLevel(kLevelOverlay);
        (void)TrophyCaseZoom(false);
        hs.trophyTitle.clear();
        hs.trophyText.clear();
        hs.trophySubView = false;
    } else {
        OfficeTrophyCloseUpEnd();
    }
}

void OfficeTrophyCloseUpEnd()
{
    if (!hs.trophyOpen)
        return;
    // Cleared before anything else, so a second call returns at once and does not end the handler
    // twice.
    hs.trophyOpen = false;
    hs.trophySubView = false;
    Sound(kSoundTrophyClose);
    ReinstallInputContext();
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    if (InteractionHandler* handler = room.CurrentHotspotHandler()) {
        const Hotspot& spot = room.Hotspots()[static_cast<size_t>(room.CurrentHotspot())];
        if (handler->End(spot.argument))
            room.SetInteractionState(0);
    }
    OfficeShowHint(kHintOffers, kHintAny, false);
    // Has to come after the handler's End, which can set the mode to the hotspot's camera stop
    // through OfficeReturnCamera.
    hs.closeUpMode = kNoCloseUpMode;
    hs.trophyTitle = {};
    hs.trophyText = {};
    TrophyCaseSetCell(kNoCell);
}

void OfficeTrophyGridMove(int32_t direction)
{
    constexpr int32_t kSoundTrophyMove = 80;
    // Directions run from 0 to CellMove::Right, and anything outside is dropped before the cast.
    // The sound plays for every accepted direction, whatever TrophyCaseMove returns.
    if (!hs.trophyOpen || hs.trophySubView || direction < 0 || direction > static_cast<int32_t>(CellMove::Right))
        return;
    Sound(kSoundTrophyMove);
    (void)TrophyCaseMove(static_cast<CellMove>(direction));
}

// A view into the shared string, valid only until the title next changes: opening or closing the
// detail and closing the case all rewrite it. Empty while the grid is shown. The same holds for
// OfficeTrophyText.
std::string_view OfficeTrophyTitle()
{
    return hs.trophyTitle;
}

std::string_view OfficeTrophyText()
{
    return hs.trophyText;
}

bool OfficeTrophyCloseUpOpen()
{
    return hs.trophyOpen;
}

bool OfficeTrophySubViewOpen()
{
    return hs.trophyOpen && hs.trophySubView;
}

}  // namespace office
