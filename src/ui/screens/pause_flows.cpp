#include "ui/screens/screen_flows.h"

#include <utility>

#include "franchise/data/game_state.h"
#include "pending/match.h"
#include "pending/online.h"
#include "ui/screens/screen_flows_internal.h"

namespace ui {

namespace {

constexpr int32_t kPauseForeground = 110;
constexpr int32_t kPauseMenu = 53;
constexpr int32_t kPauseBackground = 54;
constexpr int32_t kPreSnapScreen = 109;
constexpr int32_t kSystemPopupScreen = 117;
constexpr int32_t kStackRoomForPause = 3;

struct SystemPopupState {
    bool shown = false;
    int32_t reason = 0;
    bool peerLinkUp = false;
};
SystemPopupState systemPopup;

/// The stack entry that the open pause saved the room's layout in (1 for the first entry), 0 when it saved none.
/// Pages opened from the pause menu push their own entries over it, and the pause may end from one of them.
int32_t pauseEntry = 0;

}  // namespace

void PauseMenuOpen()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    pauseEntry = 0;
    if (manager->StackDepth() < kStackRoomForPause) {
        if (manager->PushLayout())
            pauseEntry = manager->StackDepth();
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
    manager->UnkeepLevel(kHudLevel);
    manager->UnkeepLevel(kBackgroundLevel);
    const RequestMode mode =
        manager->Batch() == BatchMode::CloseOthers ? RequestMode::CloseOthers : RequestMode::Deferred;
    // A pause that saved the room's layout goes back to it, past the layouts of any settings page still open over
    // the pause menu; the pages' entries must not outlive the pause, or the next close would bring back the pause's
    // screens without a pause.
    const int32_t entry = std::exchange(pauseEntry, 0);
    if (entry > 0 && manager->PopScreensTo(entry, mode))
        return;
    if (manager->StackDepth() > 0)
        (void)manager->PopScreens(mode);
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
    pending::MatchApplyAudible(audible);
    PreSnapShow();
}

void SystemPopupRequest(int32_t reason)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (systemPopup.shown || !manager)
        return;
    systemPopup.shown = true;
    systemPopup.reason = reason;
    const bool online = franchise::IsOnlineMatchMode();
    if (!online && !manager->PushLayout())
        return;
    SubmitAfterBatch(*manager, kSystemPopupScreen, kSystemLevel);
    if (online)
        systemPopup.peerLinkUp = pending::OnlinePeerLinkUp();
}

void SystemPopupClose(int32_t reason)
{
    if (!systemPopup.shown || reason != systemPopup.reason)
        return;
    if (franchise::IsOnlineMatchMode()) {
        (void)ScreenCloseLevel(kSystemLevel, nullptr);
        pending::OnlineGameResume();
    } else {
        (void)ScreenGoBack(RequestMode::CloseOthers);
    }
    systemPopup = SystemPopupState{};
}

bool SystemPopupShown()
{
    return systemPopup.shown;
}

}  // namespace ui
