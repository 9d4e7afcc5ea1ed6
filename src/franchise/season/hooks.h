// How the franchise reaches the things around it: screens, sound, the office, its meetings and the module groups.
// Each class answers as if nobody were watching, so a career runs without a window; the shell binds classes of its own
// that override what they serve. Nothing that decides a result belongs here.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace franchise {

enum class ScreenId : int32_t {
    Backdrop = 15,
    SignDraftPicks = 39,
    Popup = 40,
    TaskTransition = 41,
    Clothing = 58,
    OfferLetter = 60,
    SimProgress = 93,
    SaveBackdrop = 104,
    SaveProgress = 110,
    Draft = 118,
    Simulation = 119,
};

enum class ScreenLevel : int32_t { Base = 1, Main = 2, Frame = 3, Top = 4 };
enum class SimLineKind : int32_t { Clear, Date, Header, Body };
enum class PopupKind : int32_t { Notice = 1, Confirm = 2, NoYes = 3 };

/// The screens that the orientation waits for on the main level.
enum class OrientationScreen { Office, FirstTarget, SecondTarget, ThirdTarget, Other };

class ScreenHooks {
public:
    virtual ~ScreenHooks() = default;

    /// Runs one frame of menus, sound and input in the middle of a long operation.
    virtual void KeepAlive() {}

    /// True when no level is in a transition.
    virtual bool LevelsIdle() { return true; }
    virtual bool LevelShown(ScreenLevel) { return false; }
    virtual OrientationScreen MainScreen() { return OrientationScreen::Office; }
    virtual void Request(ScreenId, ScreenLevel, int32_t /*argument*/ = 0) {}
    virtual void Close(ScreenLevel) {}
    /// Closes every level that is not kept.
    virtual void CloseAll() {}
    virtual void Keep(ScreenLevel) {}
    virtual void Release(ScreenLevel) {}
    /// The shown screens read what they show anew.
    virtual void Refresh() {}
    /// Gives the office its input back and fades out of a meeting into the room.
    virtual void FadeOutOfMeeting() {}
    virtual void AddSimLine(SimLineKind, std::string_view /*upperCaseText*/) {}
    virtual void ShowHintBar(std::string_view /*text*/) {}
    virtual void SimComplete(bool /*autoSaveOn*/) {}

    virtual bool AutoSaveOn() { return false; }
    virtual void ShowSavePopup() {}
    virtual bool SavePopupFinished() { return true; }
    virtual void CloseSavePopup() {}

    /// Introduces a task that has just begun: a due summary question, else the task's first-time help.
    virtual void ShowTaskScreen(TaskType) {}
    /// `closed` runs when the user has dismissed the popup.
    virtual void ShowPopup(PopupKind, std::string_view /*title*/, std::string_view /*body*/,
                           const std::function<void()>& closed = {})
    {
        if (closed)
            closed();
    }
    virtual bool PopupIsUp() { return false; }
    /// Shows a set of help pages, given by their text ids.
    virtual void ShowHelp(const std::array<std::string_view, 4>&) {}
    virtual bool FirstTimeHelpSeen(TaskType) { return true; }

    /// Calls a script function of a screen, named by its whole path.
    virtual void CallScript(std::string_view /*function*/) {}
    /// Shows the draft clock's time on the draft screen.
    virtual void SetDraftClock(std::string_view /*text*/) {}

    /// The busy indicator that the screens raise over long work: whether it is up, and the text it shows.
    virtual bool UiBusyActive() { return false; }
    virtual std::string UiBusyText() { return {}; }
    virtual void UiBusyRaise(std::string_view /*text*/) {}
    virtual void UiBusyLower() {}
};

class SoundHooks {
public:
    virtual ~SoundHooks() = default;

    /// Starts the music again if it was stopped.
    virtual void ResumeMusic() {}
    virtual void RestartMusic() {}
    /// Stops the music and rewinds it.
    virtual void StopMusic() {}
    /// Changes between the draft's music and the usual.
    virtual void SetDraftMusic(bool /*on*/) {}
    virtual void StopDraftCommentary() {}
    /// Plays a clip, which the user may skip, and returns when it has ended.
    virtual void PlayMovie(std::string_view /*file*/, int32_t /*clip*/) {}
    /// One step of the audio director, so that its streams keep playing through a long evaluation.
    virtual void ServiceAudio(int32_t /*timeStep*/) {}
};

/// The four trees of the office's to-do list, each with its prompt.
enum class TodoTree : int32_t { Talk, Computer, Phone, InTray };

/// Whether a task's job offers arrive as it begins or come back with a career that was loaded.
enum class OffersArrival { Begin, Resume };

/// The hints that the office's display can flash.
enum class HudHint : int32_t { None = 0, DraftPick = 1, OnTheClock = 5, SimComplete = 6 };

class OfficeHooks {
public:
    virtual ~OfficeHooks() = default;

    virtual void TodoClear(TodoTree) {}
    /// Empties every tree: what the year's tasks left undone does not follow the user into the next.
    virtual void TodoClearAll() {}
    /// Empties the node and the nodes below it.
    virtual void TodoClearNode(TodoTree, int32_t /*node*/) {}
    /// What waits on the node and the nodes below it.
    virtual int32_t TodoCount(TodoTree, int32_t /*node*/) { return 0; }
    /// A negative amount takes items off.
    virtual void TodoAdd(TodoTree, int32_t /*node*/, int32_t /*amount*/) {}
    virtual void TodoRecount() {}
    /// Recounts, and flashes the hint for what has changed.
    virtual void TodoRecountFlash() {}
    virtual std::vector<std::byte> TodoSave() { return {}; }
    /// False when the saved counts are too short to read; the to-do lists are then left as they were.
    [[nodiscard]] virtual bool TodoLoad(std::span<const std::byte>) { return true; }

    virtual void ShowPrompt(TodoTree) {}
    virtual void ShowHud(bool /*shown*/) {}
    virtual void RefreshHud() {}
    virtual void SetHudTaskDetails(std::string_view /*text*/) {}
    virtual void FlashHint(HudHint) {}
    /// Allows the one reminder of things left undone to be shown again.
    virtual void ArmReminder() {}
    /// From now on the office tells the running task what the user does with its objects.
    virtual void ListenToObjects() {}
    /// Asks the user whether the running task shall end.
    virtual void OfferTaskEnd(std::string_view /*title*/, std::string_view /*body*/) {}
    /// Turns the office's focus to the object of the tree (the talk's is the visitor's chair), as the arrows would.
    virtual void FocusObject(TodoTree) {}
    virtual bool IsPaused() { return false; }

    /// Something has happened that changes how the rooms look.
    virtual void RefreshRooms() {}
    virtual void BeginDressing() {}
    virtual void EndDressing() {}
    /// Puts the job offers into the in-tray and tells how many there are; offers that have just arrived open
    /// their letters at once.
    virtual int32_t SetUpOffers(OffersArrival) { return 0; }

    /// Opens the contract talks with a player for the user's team.
    virtual void OpenPlayerTalks(PlayerId) {}
    virtual void CloseTalks() {}
};

/// Somebody who can be in a meeting: a member of the user's staff by role (COPS), or one of the two other kinds.
struct CastMember {
    enum class Kind : int32_t { Staff, Owner, Visitor };

    int32_t group = 0;
    Kind kind = Kind::Staff;
    int32_t role = 0;

    bool operator==(const CastMember&) const = default;
};

/// What an object of a room is good for while a task runs.
enum class SeatLink : int32_t { Calendar = 0, Computer = 1, Phone = 2, Door = 3, InTray = 4, DraftBoard = 7 };

/// Where a room's cast table puts a member.
struct CastPlace {
    int32_t slot;
    int32_t participant;  ///< his place in the conversation
};

/// The room in which the running task plays.
class MeetingHooks {
public:
    virtual ~MeetingHooks() = default;

    /// Frees all slots of the current room and returns its id.
    virtual int32_t OpenScene() { return 0; }
    virtual void ReopenScene(int32_t /*sceneId*/) {}
    virtual void StartScene() {}
    virtual void LinkSlot(int32_t /*slot*/, SeatLink) {}
    virtual void FreeSlot(int32_t /*slot*/) {}

    /// Nothing when the room has no seat for him.
    virtual std::optional<CastPlace> FindPlace(const CastMember&) { return std::nullopt; }
    virtual void Place(int32_t /*slot*/, const CastMember&) {}
    virtual void Animate(const CastMember&, int32_t /*sceneId*/) {}
    virtual void ShowSlotView(int32_t /*slot*/) {}
    virtual void ShowView(int32_t /*view*/) {}
    /// Sets the room's characters up again after a load.
    virtual void RestoreCharacters() {}

    enum class Looks { Keep, Reset };
    virtual void ReleaseCast(Looks) {}

    /// True once the last speaker holds a pose that spans at most that many frames.
    virtual bool SpeakerHoldsPose(int32_t /*frames*/) { return true; }
    /// Turns the speaker and the user back to their idle poses.
    virtual void TurnBack() {}
    /// The last speaker leaves his seat.
    virtual void DismissSpeaker() {}
};

/// The office conversation, as far as tasks drive it. Without one, no topic is ever pending.
class ConversationHooks {
public:
    static constexpr int32_t kParticipantCount = 21;
    static constexpr int32_t kUserParticipant = 0;
    static constexpr int32_t kOwnerParticipant = 1;
    static constexpr int32_t kStaffParticipant = 14;
    static constexpr int32_t kPhoneParticipant = 15;
    static constexpr int32_t kCandidateParticipant = 17;

    enum class Start : int32_t { NextPending = 0, NextOfUser = 1, FollowUp = 2, Topic = 3 };
    enum class ReplyMode : int32_t { Default = 1, ByTopic = 2, Unattended = 3, Report = 4, Call = 5 };
    enum class Ending { Abandon, Close };
    enum class CallerKind : int32_t { Skivor = 0, Agent = 1, Owner = 2, GeneralManager = 3, Player = 4, None = 255 };

    struct Reply {
        int32_t effect = 0;
        int32_t followUp = 0;
        bool available = false;
    };

    virtual ~ConversationHooks() = default;

    virtual void Open(int32_t /*conversationSet*/) {}
    virtual void Reset() {}
    /// The per-frame step.
    virtual void Step() {}

    virtual void SetCaller(CallerKind, int32_t /*id*/) {}
    /// Sets the caller again, with the kind that his person has.
    virtual void RenewCaller() {}
    virtual void SetParticipant(int32_t /*participant*/, const CastMember&) {}
    /// Makes him the one spoken to.
    virtual void Address(int32_t /*participant*/) {}
    /// Marks him present, with no topics.
    virtual void ClearSubject(int32_t /*participant*/) {}
    /// The player whom the talk is about: the name that its lines give him.
    virtual void SetSubjectPlayer(int32_t /*player*/) {}
    virtual bool IsPresent(int32_t /*participant*/) { return false; }
    /// The trust of the one spoken to.
    virtual int32_t Trust() { return 50; }

    virtual void PrepareTopics() {}
    virtual void QueueClosingTopic(int32_t /*participant*/) {}
    virtual int32_t PendingFor(int32_t /*participant*/) { return 0; }
    /// The topics of all but the phone.
    virtual int32_t PendingTotal() { return 0; }

    virtual bool IsBusy() { return false; }
    virtual void StartTopic(Start, int32_t /*topic*/, ReplyMode) {}
    virtual void End(Ending) {}
    /// The running topic's groups of replies.
    virtual std::span<const std::vector<Reply>> ReplyGroups() { return {}; }
    virtual void ApplyEffects(int32_t /*effect*/) {}
    /// The topic that follows a reply once its effects have run: the reply's own, unless an effect has turned the
    /// talk elsewhere.
    virtual int32_t FollowUpAfterEffects(int32_t planned) { return planned; }
    /// When a screen is to come before the follow-up: opens it, keeps the topic and returns true.
    virtual bool DeferTopic(int32_t /*followUp*/) { return false; }
    /// Ends a deferral and returns the topic that it kept, or 0.
    virtual int32_t TakeDeferredTopic() { return 0; }

    /// The pending topics, for a saved game.
    virtual std::vector<std::byte> SaveState() { return {}; }
    virtual void LoadState(std::span<const std::byte>) {}
};

/// The rooms of the office, as the module groups know them.
enum class OfficeView : int32_t { Office = 1, MeetingRoom = 2, WarRoom = 4, TrophyHall = 64, Corridor = 128 };

enum class ProcessGroup : int32_t { None = -1, InGame = 1, FrontEnd = 2, OffField = 3 };

/// A copy of the finished frame: rows from the top, three bytes a pixel in red, green, blue order.
struct FramePicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

class ShellHooks {
public:
    virtual ~ShellHooks() = default;

    virtual ProcessGroup RunningGroup() { return ProcessGroup::OffField; }
    virtual bool InSkivorCreation() { return false; }
    /// True once the office is up and running.
    virtual bool OfficeReady() { return true; }

    virtual OfficeView CurrentView() { return OfficeView::Office; }
    /// Notes the room that is to come up next.
    virtual void SetReturnView(OfficeView) {}
    /// Loads that room now.
    virtual void SwitchView(OfficeView) {}

    /// False while games and drills can only be simulated.
    virtual bool CanEnterField() { return false; }
    enum class Side { Home, Away };
    /// Puts the controller that drives the menus on a side of the coming match.
    virtual void SetControllerSide(Side) {}
    virtual void StartMatch() {}
    virtual void StartPractice() {}
    virtual void LeaveMatch() {}
    /// What the off-field group does once the field is left: 1 comes back from the field to the office's day.
    virtual void SetOffFieldReturnState(int32_t /*state*/) {}

    /// The user's last answer to a three-button question: 0, 1 or 2, or 4 before any.
    virtual int32_t LastChoice() { return 4; }

    /// Something that should always hold did not. The game goes on.
    virtual void ReportInconsistency(std::string_view /*text*/) {}

    /// Writes a report for the user through the file manager: the kind's folder becomes `directory` (when not
    /// empty) before an empty name is replaced by the kind's next free numbered name in it. The file manager's
    /// result; 8 (not supported) while nothing is bound.
    virtual int32_t SaveReportFile(uint32_t /*type*/, std::string_view /*directory*/, std::string_view /*name*/,
                                   std::span<const char> /*bytes*/)
    {
        return 8;
    }
    /// Where the last report that SaveReportFile wrote went, under the user's folder; empty when it was not written
    /// or while nothing is bound.
    virtual std::string LastReportPath() { return {}; }
    /// Whether a report of that type and name is in that folder; never while nothing is bound.
    virtual bool ReportFileExists(uint32_t /*type*/, std::string_view /*directory*/, std::string_view /*name*/)
    {
        return false;
    }
    /// The finished frame resampled to the size given (0 by 0: its own), by area when filtered and by nearest pixel
    /// otherwise; nothing while there is no picture to take, as while nothing is bound.
    virtual std::optional<FramePicture> CaptureFrame(uint32_t /*width*/, uint32_t /*height*/, bool /*filtered*/)
    {
        return std::nullopt;
    }
    /// Runs the call with the value at the end of the next drawn frame, in place of the one set before; with the once
    /// flag it is then removed, otherwise it runs after every frame. False while nothing is bound: nothing will run.
    virtual bool DeferredCallbackSet(void (* /*call*/)(int32_t), int32_t /*value*/, bool /*once*/) { return false; }
};

/// Null stands for the unwatched behaviour. What is bound must outlive its binding.
struct FranchiseHooks {
    ScreenHooks* screens = nullptr;
    SoundHooks* sound = nullptr;
    OfficeHooks* office = nullptr;
    MeetingHooks* meeting = nullptr;
    ConversationHooks* conversation = nullptr;
    ShellHooks* shell = nullptr;
};

/// The bindings, to be changed one at a time or all at once.
[[nodiscard]] FranchiseHooks& BoundHooks();

[[nodiscard]] ScreenHooks& Screens();
[[nodiscard]] SoundHooks& Sound();
[[nodiscard]] OfficeHooks& Office();
[[nodiscard]] MeetingHooks& Meeting();
[[nodiscard]] ConversationHooks& Conversation();
[[nodiscard]] ShellHooks& Shell();

/// True while the user's head skivor is being created.
[[nodiscard]] inline bool InSkivorCreation()
{
    return Shell().InSkivorCreation();
}

/// Reports the text unless `holds`.
void CheckConsistency(bool holds, std::string_view text);

}  // namespace franchise
