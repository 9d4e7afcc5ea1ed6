/*
 * Opens and closes the pause menu, the pre-snap screen and the system popup by sending requests to
 * the screen level manager. Pause and the offline popup put a layout on the manager's stack and
 * take it off again on closing, while the online popup only occupies the system level.
 */
#include "ui/screen_flows.h"

#include "pending/match.h"
#include "pending/online.h"
#include "ui/screen_flows_internal.h"

namespace ui {

namespace {

constexpr int32_t kPauseForeground = 110;
constexpr int32_t kPauseMenu = 53;
constexpr int32_t kPauseBackground = 54;
constexpr int32_t kPreSnapScreen = 109;
constexpr int32_t kSystemPopupScreen = 117;
constexpr int32_t kStackRoomForPause = 3;

// Remembers the one popup that is up and the reason it was raised for, which SystemPopupClose must
// match.
struct SystemPopupState {
    bool shown = false;
    int32_t reason = 0;
    bool peerLinkUp = false;
};
SystemPopupState systemPopup;

}  // namespace

void PauseMenuOpen()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    // At depths 0 to 2 a layout is pushed and the foreground requested; from 3 on, only the menu
    // and its background are submitted.
    if (manager->StackDepth() < kStackRoomForPause) {
        (void)manager->PushLayout();
        (void)manager->RequestScreen(kPauseForeground, kHudLevel, RequestMode::CloseOthers, kOrdinaryRequest, nullptr);
    }
    SubmitAfterBatch(*manager, kPauseMenu, kScreenLevel);
    SubmitAfterBatch(*manager, kPauseBackground, kBackgroundLevel);
    (void)manager->KeepLevel(kHudLevel);
    (void)manager->KeepLevel(kBackgroundLevel);
}

void PauseMenuClose()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    // The marks set by PauseMenuOpen are lifted before the pop, so that they do not outlast the
    // menu.
    manager->UnkeepLevel(kHudLevel);
    manager->UnkeepLevel(kBackgroundLevel);
    if (manager->StackDepth() > 0)
        (void)manager->PopScreens(manager->Batch() == BatchMode::CloseOthers ? RequestMode::CloseOthers
                                                                             : RequestMode::Deferred);
}

void PauseMenuReturn()
{
    pending::MatchPauseReturn();
    Request(kPauseMenu, kScreenLevel);
}

void PreSnapShow()
{
    Request(kPreSnapScreen, kScreenLevel);
}

void PreSnapShowAfterAudible(int32_t audible)
{
    // Applied before the screen is requested, so that the screen comes up after the change.
    pending::MatchApplyAudible(audible);
    PreSnapShow();
}

// A second request while a popup is up is ignored, and the first reason stands.
void SystemPopupRequest(int32_t reason)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (systemPopup.shown || !manager)
        return;
    systemPopup.shown = true;
    systemPopup.reason = reason;
    const bool online = pending::MatchIsOnline();
    // Online no layout is pushed, which is why closing has two ways as well.
    if (!online && !manager->PushLayout())
        return;
    SubmitAfterBatch(*manager, kSystemPopupScreen, kSystemLevel);
    if (online)
        systemPopup.peerLinkUp = pending::OnlinePeerLinkUp();
}

// Only the reason that raised the popup can close it: raised for 4, a close for 2 does nothing.
void SystemPopupClose(int32_t reason)
{
    if (!systemPopup.shown || reason != systemPopup.reason)
        return;
    if (pending::MatchIsOnline()) {
        (void)ScreenCloseLevel(kSystemLevel, nullptr);
        pending::OnlineGameResume();
    } else {
        (void)ScreenGoBack(RequestMode::CloseOthers);
    }
    // Clears the reason and link state too, so that the next request starts fresh.
    systemPopup = SystemPopupState{};
}

bool SystemPopupShown()
{
    return systemPopup.shown;
}

}  // namespace ui
