/*
 * Decides which screen belongs to each office view and when it is requested. One record holds the
 * view being entered, a single deferred view and the screen last set for each view. A switch to
 * another view starts at once until the views are marked ready; after that it is parked as the
 * deferred view, which the next reset starts. Stepping back from a screen either ends the
 * interaction or asks for the view's default screen.
 */
#include "ui/screens/screen_flows.h"

#include "office/interaction/office_views.h"
#include "ui/screens/screen_flows_internal.h"

#include <array>
#include <optional>

namespace ui {

namespace {

// Indexed by view. Views 1 and 5 share screen 52, so a screen number alone does not tell which
// view it belongs to.
constexpr std::array<int32_t, kOfficeViewCount> kDefaultViewScreens{17, 52, 94, 59, 26, 52, 43};

struct OfficeViews {
    OfficeViewRequest current = kIdleView;
    OfficeViewRequest deferred = kIdleView;
    std::array<int32_t, kOfficeViewCount> screens = kDefaultViewScreens;
    bool ready = false;
    // 0 means that no screen waits for its background.
    int32_t waitingScreen = 0;
    // Works once: the next step back that gets past its checks clears it and ends the interaction.
    bool restore = false;
};
OfficeViews views;

bool ValidView(int32_t index)
{
    return index >= 0 && index < kOfficeViewCount;
}

bool OnLevel(int32_t screen, int32_t level)
{
    const ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->IsScreenOnLevel(screen, level);
}

}  // namespace

int32_t OfficeObjectIndex(int32_t object)
{
    // A view may itself have no object, so without this test the search could match such a view
    // and answer its index.
    if (object == office::kNoOfficeObject)
        return kNoOfficeView;
    for (int32_t index = 0; index < kOfficeViewCount; ++index)
        if (office::OfficeViewObject(index) == object)
            return index;
    return kNoOfficeView;
}

std::optional<int32_t> OfficeObjectByIndex(int32_t index)
{
    if (!ValidView(index))
        return std::nullopt;
    const int32_t object = office::OfficeViewObject(index);
    return object == office::kNoOfficeObject ? std::nullopt : std::optional(object);
}

bool IsOfficeViewObject(int32_t object)
{
    return OfficeObjectIndex(object) != kNoOfficeView;
}

int32_t OfficeObjectScreenOf(int32_t object)
{
    return OfficeObjectScreen(OfficeObjectIndex(object));
}

void OfficeResetObjectScreenOf(int32_t object)
{
    OfficeResetObjectScreen(OfficeObjectIndex(object));
}

int32_t OfficeObjectDefaultScreen(int32_t index)
{
    return ValidView(index) ? kDefaultViewScreens[static_cast<size_t>(index)] : 0;
}

int32_t OfficeObjectScreen(int32_t index)
{
    return ValidView(index) ? views.screens[static_cast<size_t>(index)] : 0;
}

void OfficeResetObjectScreen(int32_t index)
{
    if (ValidView(index))
        views.screens[static_cast<size_t>(index)] = kDefaultViewScreens[static_cast<size_t>(index)];
}

// The waiting screen is set whatever the index, but a view already current keeps its index, mode
// and screen.
int32_t OfficeSetObjectScreen(int32_t index, int32_t screen)
{
    if (ValidView(index))
        views.screens[static_cast<size_t>(index)] = screen;
    views.waitingScreen = screen;
    if (views.current == kIdleView)
        views.current = {index, ViewMode::WhenReached, screen};
    return index;
}

// Unlike OfficeSetObjectScreen, this leaves the waiting screen and the current view alone.
void OfficeKeepObjectScreen(int32_t index, int32_t screen)
{
    if (ValidView(index))
        views.screens[static_cast<size_t>(index)] = screen;
}

bool OfficeViewGoTo(int32_t index, int32_t screen, ViewMode mode)
{
    if (!ValidView(index) || !office::OfficeAvailable())
        return false;
    // The conversation skips the focus step. For the other views a refused focus returns before
    // any state changes.
    if (index != office::kConversationView && !office::OfficeFocusView(index))
        return false;
    views.screens[static_cast<size_t>(index)] = screen;
    // Set before the interaction begins, so that code running inside it which asks for the current
    // view gets the new one.
    views.current = {index, mode, screen};
    const bool started = office::OfficeBeginInteraction(index);
    // A talk that begins by itself (a staff member's call in a meeting) has no object of the user's to bring its
    // screen up, and the conversation waits for no camera and no background: its screen comes at once, or the talk
    // would wait for ever with nothing to answer it on.
    if (index == office::kConversationView && screen != 0 && !OnLevel(screen, kScreenLevel))
        Request(screen, kScreenLevel);
    return started;
}

void OfficeViewsReset()
{
    views.current = kIdleView;
    views.ready = false;
    if (views.deferred == kIdleView)
        return;
    // Copied because the slot is emptied before the switch; a switch that is refused does not put
    // it back.
    const OfficeViewRequest deferred = views.deferred;
    views.deferred = kIdleView;
    (void)OfficeViewGoTo(deferred.index, deferred.screen, deferred.mode);
}

void OfficeViewsSetReady()
{
    views.ready = true;
}

bool OfficeViewsNotReady()
{
    return !views.ready;
}

bool OfficeViewDeferredPending()
{
    return views.deferred != kIdleView;
}

bool OfficeDropDeferredView(int32_t index)
{
    if (views.deferred == kIdleView || views.deferred.index != index)
        return false;
    views.deferred = kIdleView;
    return true;
}

void OfficeDropAnyDeferredView()
{
    views.deferred = kIdleView;
}

void OfficeMarkViewRestore()
{
    // With no view current there is nothing to restore, and a flag left set would cut short a
    // later view's step back.
    if (views.current != kIdleView)
        views.restore = true;
}

// The deferred screen stays as it was; OfficeViewSwitch for the same index fills it in later.
void OfficeSetDeferredView(int32_t index, ViewMode mode)
{
    views.deferred.index = index;
    views.deferred.mode = mode;
}

// The current and the deferred view both survive this; only OfficeViewsClear drops everything.
void OfficeViewsClearFlags()
{
    views.ready = false;
    views.restore = false;
}

bool OfficeViewSwitch(ViewMode mode, int32_t index, int32_t screen)
{
    if (index >= kOfficeViewCount)
        return false;
    if (index == views.current.index) {
        if (!GetScreenLevelManager())
            return false;
        // The computer's and the phone's screens wait for their backgrounds; the conversation has none to wait for.
        const bool waitsForBackground = screen == views.waitingScreen && index != office::kConversationView;
        // The conversation's screen is requested just below, so it stops waiting here; otherwise
        // OfficeShowWaitingScreen would submit it again.
        if (index == office::kConversationView && screen == views.waitingScreen)
            views.waitingScreen = 0;
        // A screen that waits for its background is left to OfficeShowWaitingScreen, and one
        // already up is not requested twice. Both still count as success.
        if (!waitsForBackground && !OnLevel(screen, kScreenLevel))
            Request(screen, kScreenLevel);
        return true;
    }
    // A repeated switch to the deferred view replaces only its screen and keeps the mode given
    // first.
    if (index != views.deferred.index) {
        if (!views.ready)
            return OfficeViewGoTo(index, screen, mode);
        views.deferred.index = index;
        views.deferred.mode = mode;
    }
    views.deferred.screen = screen;
    return true;
}

bool OfficeSwitchView(int32_t index, int32_t screen)
{
    return OfficeViewSwitch(ViewMode::WhenReached, index, screen);
}

bool OfficeSwitchViewNow(int32_t index, int32_t screen)
{
    return OfficeViewSwitch(ViewMode::AtOnce, index, screen);
}

int32_t OfficeShowViewScreen(ViewMode mode)
{
    const int32_t index = office::OfficeFocusedView();
    if (!office::OfficeAvailable() || !ValidView(index) || !GetScreenLevelManager())
        return -1;
    if (views.restore) {
        views.restore = false;
        mode = ViewMode::AtOnce;
    }
    if (mode == ViewMode::AtOnce) {
        office::OfficeEndInteraction();
        return index;
    }
    const int32_t defaultScreen = OfficeObjectDefaultScreen(index);
    // A view entered at once gets one stop at its default screen. Entering view 0 with screen 40
    // makes the first step back request 17 and change the mode; the next one finds 17 up and ends
    // the interaction.
    if (views.current.mode == ViewMode::AtOnce) {
        views.current.mode = ViewMode::WhenReached;
        views.current.screen = defaultScreen;
        views.screens[static_cast<size_t>(index)] = defaultScreen;
        Request(defaultScreen, kScreenLevel);
        return index;
    }
    // Leaves the view when its default screen is already up or when another screen is remembered
    // for it. The default is requested only when it is the remembered screen but not on the level.
    if (OnLevel(defaultScreen, kScreenLevel) || OfficeObjectScreen(index) != defaultScreen)
        office::OfficeEndInteraction();
    else
        Request(defaultScreen, kScreenLevel);
    return index;
}

int32_t OfficeRestoreViewScreen()
{
    return OfficeShowViewScreen(ViewMode::WhenReached);
}

void OfficeActivateFocusedView()
{
    if (!ValidView(office::OfficeFocusedView()) || !GetScreenLevelManager())
        return;
    // The interaction ends here, so a pending restore must not end the next one as well.
    views.restore = false;
    office::OfficeEndInteraction();
}

void OfficeShowWaitingScreen()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    // Without a manager the waiting screen is kept for a later call; once submitted it is cleared,
    // so a second call does nothing.
    if (!views.waitingScreen || !manager)
        return;
    SubmitAfterBatch(*manager, views.waitingScreen, kScreenLevel);
    views.waitingScreen = 0;
}

OfficeViewRequest OfficeCurrentView()
{
    return views.current;
}

void OfficeViewsClear()
{
    views = OfficeViews{};
}

}  // namespace ui
