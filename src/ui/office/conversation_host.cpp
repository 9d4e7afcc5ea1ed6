#include "ui/office/conversation_host.h"

#include "franchise/office/conversation/conversation_session.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/season_manager.h"
#include "match/flow/phases/coin_toss.h"
#include "office/interaction/help_hints.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/office_views.h"
#include "office/people/meeting_cast.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/playbooks.h"
#include "ui/input/pause_state.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/computer/job_offer_report.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include <utility>

namespace ui {
namespace {

/// The kinds of help line that the office's HUD shows: its own, or none while a conversation plays.
constexpr int32_t kOfficeHelp = 6;
constexpr int32_t kNoHelp = 9;
constexpr int32_t kDraftBoardView = 2;
constexpr int32_t kDraftBoardScreen = 94;
constexpr int32_t kComputerView = 0;
constexpr int32_t kPhoneView = 1;
constexpr int32_t kPhoneCallScreen = 51;
constexpr int32_t kConversationView = 3;
constexpr int32_t kConversationScreen = 59;
constexpr int32_t kOfficeViewScreen = 41;
constexpr int32_t kOfficeViewLevel = 2;
constexpr int32_t kInteractionRunning = 1;

/// The office's side of a meeting held through the conversation: whether one is under way, and whether the office
/// is to take its own view back once the talk is over.
struct MeetingState {
    bool marked = false;
    bool resume = false;
};
MeetingState meeting;

/// The poses that the talked-to person alone takes: a reply that pleased him, or one that did not.
constexpr office::TalkPose kPleased{7, 0};
constexpr office::TalkPose kDispleased{8, 0};
constexpr office::TalkPose kNoPose{};

class UiConversationHost final : public franchise::ConversationHost {
public:
    bool OfficeRunning() override { return Shell().IsOffFieldRunning(); }
    bool FrontEndRunning() override { return Shell().IsMainFERunning(); }
    /// A view asked for without a screen brings up its own.
    void SwitchView(int32_t view, int32_t screen) override
    {
        (void)OfficeSwitchView(view, screen != 0 ? screen : OfficeObjectDefaultScreen(view));
    }
    void RequestScreen(int32_t screen, int32_t level, int32_t mode) override
    {
        (void)ScreenRequestSubmit(screen, level, static_cast<RequestMode>(mode), kOrdinaryRequest, nullptr);
    }
    bool ScreenShown(int32_t screen, int32_t level) override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        return levels != nullptr && levels->IsScreenOnLevel(screen, level);
    }
    void CloseLevel(int32_t level) override { (void)ScreenCloseLevel(level, nullptr); }
    /// The talk is over: the object it was held at gives the focus back, which takes its screens down.
    void NormalInput() override { OfficeActivateFocusedView(); }
    void DropWaitingTalkView() override { (void)OfficeDropDeferredView(kConversationView); }
    /// The bar leaves the talk's help line for the office's own and brings its task line up to date.
    void NormalHud() override
    {
        office::OfficeShowHint(kOfficeHelp, 0, true);
        OfficeHudRefreshTask();
    }
    void HudFlash(franchise::GoalNotice notice) override { OfficeHudFlash(static_cast<HudNotice>(notice)); }
    void SetInteractionKind(int32_t kind) override { office::OfficeTodoSetKind(kind); }
    void SetPendingView(int32_t view, int32_t mode) override
    {
        OfficeSetDeferredView(view, static_cast<ViewMode>(mode));
    }
    /// The game plan screen keeps which side it opens on: the offence while the flag is set.
    void SetAlternateView(bool on) override { pending::GamePlanSetSelector(on ? 1 : 0); }
    void SetTaskViewMode(int32_t mode) override { RosterSetExitState(mode); }
    void SetMeetingMarker(bool on) override { meeting.marked = on; }
    void SetResume() override { meeting.resume = true; }
    void RefreshTaskList() override { franchise::Office().RefreshHud(); }
    /// Only a report that is up is prepared again: a first preparation marks every offer unread, which must wait
    /// until the offers are there to be read.
    void UpdateApprovalReport() override
    {
        const WidgetInstanceMap* reports = GetWidgetInstanceMap(WidgetClass::SkivorApprovalReport);
        if (reports != nullptr && reports->Instances() != nullptr)
            OfferReportPrepare();
    }
    /// The pick is in: the war room's board of the draft comes up again.
    void OpenDraftBoard() override { SwitchView(kDraftBoardView, kDraftBoardScreen); }
    void ShowHudHelp(bool shown) override { office::OfficeShowHint(shown ? kOfficeHelp : kNoHelp, 0, true); }
    /// The office's ticker is the news list of the simulation screen: the line waits there until the list is seen.
    void Ticker(std::string_view text) override { franchise::SimNoticeLine(text, franchise::Season().CurrentSlot()); }
    /// The one spoken to is the participant that the talk is with now.
    void Animate(int32_t otherAnimation, int32_t otherBlend, int32_t ownAnimation, int32_t ownBlend) override
    {
        office::OfficeAnimateTalk(franchise::TheConversation().CurrentSlot(), {otherAnimation, otherBlend},
                                  {ownAnimation, ownBlend});
    }
    void React(bool positive) override
    {
        if (OfficeRunning())
            office::OfficeAnimateTalk(franchise::TheConversation().CurrentSlot(), positive ? kPleased : kDispleased,
                                      kNoPose);
    }
    /// The talk is done: the person talked to sits down in his chair again and the head skivor goes back to rest.
    void WalkMeetingCharactersToPlaces() override { office::OfficeStopTalkAnimations(); }
    bool PhoneBusy() override { return office::OfficePhoneBusy(); }
    bool PhoneIsCurrentObject() override { return office::OfficePhoneInFocus(); }
    bool PhoneIsRinging() override { return office::OfficePhoneRinging(); }
    /// The object the call was taken at is put down, unless the end of the talk has done so already.
    void ActivateFocusedObject() override
    {
        if (office::GetCurrentOfficeEnv().InteractionState() == kInteractionRunning)
            office::OfficeEndInteraction();
    }
    /// The office forgets the interaction that the call ended, so that the switch after it is made at once.
    void ResetOfficeFlags() override { OfficeViewsClearFlags(); }
    /// A call held outside the office was pushed over the screens; they come back.
    void PopCallLevel() override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels != nullptr && levels->StackDepth() > 0)
            (void)ScreenGoBack(RequestMode::Normal);
    }
    /// A call is held at the phone, on its call screen. While another object is in use the switch waits for it to be
    /// put down; a call placed from the computer's screens puts the computer down, so that the phone takes the call
    /// at once (the call's end brings back the list that it was placed from).
    void ShowCall(int32_t) override
    {
        (void)OfficeSwitchView(kPhoneView, kPhoneCallScreen);
        if (office::OfficeFocusedView() == kComputerView &&
            office::GetCurrentOfficeEnv().InteractionState() == kInteractionRunning)
            OfficeActivateFocusedView();
    }
    /// The talk goes on in the office's conversation view, whoever it is with.
    void ShowOfficeConversation(int32_t) override { (void)OfficeSwitchView(kConversationView, kConversationScreen); }
    /// The staff member who asked for the meeting is turned to, and the talk icon counts it.
    void AnnounceMeeting(int32_t) override
    {
        office::OfficeLookAtParticipant(franchise::TheConversation().CurrentSlot());
        franchise::Office().ShowPrompt(franchise::TodoTree::Talk);
    }
    bool MatchOptionMessage(int32_t kind, int32_t side, int32_t value) override
    {
        return match::MatchOptionMessage(static_cast<match::TossMessage>(kind), side, value);
    }
    bool PctlHomeSideIsCpu() override { return match::PctlHomeSideIsCpu(); }
    bool WindSideChoice(int32_t choice) override { return match::WindSideChoice(choice); }
    bool StadiumStryIsOne() override { return match::StadiumStryIsOne(); }
    void MatchOptionWaitClear(bool answer) override { pending::MatchOptionWaitClear(answer); }
};

UiConversationHost host;

}  // namespace

void BindConversationHost()
{
    franchise::ConversationHostBind(&host);
    // The goals' notices flash on the office bar, or wait for the next bar while there is none.
    franchise::WeeklyGoalsSetNoticeHook(
        [](franchise::GoalNotice notice) { OfficeHudFlash(static_cast<HudNotice>(notice)); });
}

void UnbindConversationHost()
{
    franchise::ConversationHostBind(nullptr);
    franchise::WeeklyGoalsSetNoticeHook({});
    meeting = MeetingState{};
}

void ConversationHostStep()
{
    if (!meeting.resume || franchise::TheConversation().IsBusy() || !ScreenLevelsIdle() || GenPopBusy() ||
        PauseIsActive())
        return;
    meeting.resume = false;
    const bool held = std::exchange(meeting.marked, false);
    // An object still in use puts the office's view back itself when it is put down.
    if (!held || !Shell().IsOffFieldRunning() || franchise::InSkivorCreation() ||
        office::GetCurrentOfficeEnv().InteractionState() == kInteractionRunning)
        return;
    const ScreenLevelManager* levels = GetScreenLevelManager();
    if (levels == nullptr || levels->IsScreenOnLevel(kOfficeViewScreen, kOfficeViewLevel))
        return;
    (void)ScreenRequestSubmit(kOfficeViewScreen, kOfficeViewLevel, RequestMode::Deferred, kOrdinaryRequest, nullptr);
    Shell().SetInputContext(InputContext::Office);
}

}  // namespace ui
