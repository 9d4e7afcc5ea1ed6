#include "shell/modules/office_hooks.h"

#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "office/career_start.h"
#include "office/corridor_tour.h"
#include "office/environment.h"
#include "office/hotspot_handlers.h"
#include "shell/flow/groups.h"
#include "shell/flow/menus.h"
#include "shell/input/input_contexts.h"
#include "ui/generic_popup.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"

#include <string>

namespace shell {
namespace {

struct OfficeHookState {
    // The office's popup answers take a whole number; the popup hands back a byte, so the answer is kept here.
    office::PopupAnswer popupAnswer = nullptr;
    bool bound = false;
};
OfficeHookState hooks;

void RequestScreen(int32_t screen, int32_t level, int32_t mode)
{
    (void)ui::ScreenRequestSubmit(screen, level, static_cast<ui::RequestMode>(mode), ui::kOrdinaryRequest, nullptr);
}

void CloseLevel(int32_t level)
{
    (void)ui::ScreenCloseLevel(level, nullptr);
}

void CloseLevelThen(int32_t level, void (*closed)())
{
    (void)ui::ScreenCloseLevel(level, closed);
}

void PopupAnswered(uint8_t answer)
{
    const office::PopupAnswer answerTo = hooks.popupAnswer;
    hooks.popupAnswer = nullptr;
    if (answerTo != nullptr)
        answerTo(answer);
}

/// The office names its popups' texts by id: a title, a body and one button, or the usual NO then YES pair.
void Popup(std::string_view titleId, std::string_view bodyId, std::string_view buttonId, office::PopupAnswer answer)
{
    hooks.popupAnswer = answer;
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

void SetMainFrontEndState(int32_t state)
{
    (void)SetGroupState(Group::MainFE, static_cast<State>(state));
}

void SetLoadingState(int32_t state)
{
    (void)SetGroupState(Group::Loading, static_cast<State>(state));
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

}  // namespace

void BindOfficeHooks()
{
    if (hooks.bound)
        return;
    hooks.bound = true;
    office::OfficeScreenHooks screens;
    screens.requestScreen = RequestScreen;
    screens.closeLevel = CloseLevel;
    screens.popup = Popup;
    screens.levelsIdle = ui::ScreenLevelsIdle;
    screens.popupUp = PopupUp;
    screens.setInputContext = SetOfficeInputContext;
    screens.offFieldState = OffFieldState;
    office::OfficeSetScreenHooks(screens);
    office::OfficeInstallGameHandlers();

    office::FrontEndHooks frontEnd;
    frontEnd.closeLevelThen = CloseLevelThen;
    frontEnd.setLoadingState = SetLoadingState;
    frontEnd.setMainFrontEndState = SetMainFrontEndState;
    office::OfficeSetFrontEndHooks(frontEnd);

    office::IntroServices intro;
    intro.startConversation = StartIntroConversation;
    intro.conversationBusy = ConversationBusy;
    office::OfficeSetIntroServices(intro);

    office::CorridorHooks corridor;
    corridor.tryScreen = TryScreen;
    office::OfficeSetCorridorHooks(corridor);
}

bool OfficeRoomsReady()
{
    // The first day opens on skivor creation and its script waits on that screen; without its movie the user would
    // stand in the office with no way on or back, so the career is not offered until the screen exists.
    constexpr std::string_view kCreationScreen = "sporadic\\createskivor\\createskivor";
    const ui::UiHost* host = ui::GetUiHost();
    const bool creationScreen =
        host != nullptr && host->Project().FindByName(ui::MovieProjectName(kCreationScreen)) != nullptr;
    return creationScreen && office::GetCurrentOfficeEnv().IsLoaded();
}

}  // namespace shell
