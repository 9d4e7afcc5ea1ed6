#include "ui/conversation_host.h"

#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/season_manager.h"
#include "office/help_hints.h"
#include "office/meeting_cast.h"
#include "shell/flow/groups.h"
#include "ui/screen_flows.h"
#include "ui/screen_manager.h"
#include "ui/widgets/job_offer_report.h"
#include "ui/widgets/widget_registry.h"

namespace ui {
namespace {

/// The kinds of help line that the office's HUD shows: its own, or none while a conversation plays.
constexpr int32_t kOfficeHelp = 6;
constexpr int32_t kNoHelp = 9;
constexpr int32_t kDraftBoardView = 2;
constexpr int32_t kDraftBoardScreen = 94;

class UiConversationHost final : public franchise::ConversationHost {
public:
    bool OfficeRunning() override { return shell::IsOffFieldRunning(); }
    bool FrontEndRunning() override { return shell::IsMainFERunning(); }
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
    /// What the office's bar offers next: the conversation hands it back to nothing in particular.
    void SetInteractionKind(int32_t kind) override
    {
        franchise::Office().FlashHint(static_cast<franchise::HudHint>(kind));
    }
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
};

UiConversationHost host;

}  // namespace

void BindConversationHost()
{
    franchise::ConversationHostBind(&host);
}

void UnbindConversationHost()
{
    franchise::ConversationHostBind(nullptr);
}

}  // namespace ui
