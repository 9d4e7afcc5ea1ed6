#include "ui/office/season_screens.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/tasks/draft_day.h"
#include "office/rooms/environment.h"
#include "render/screen/screen_transitions.h"
#include "ui/input/busy_counter.h"
#include "ui/input/ui_input.h"
#include "ui/office/task_screens.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/mode_objects.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

namespace ui {
namespace {

using franchise::OrientationScreen;
using franchise::ScreenLevel;

/// The office's own screen, on the screens' level, which the orientation tells apart from every other.
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kScreensLevel = 2;

/// The screens that the orientation walks the user to, in its order: the computer, the in-tray and the calendars.
struct OrientationRow {
    int32_t screen;
    OrientationScreen target;
};
constexpr std::array<OrientationRow, 7> kOrientationTargets{{
    {17, OrientationScreen::FirstTarget},
    {42, OrientationScreen::FirstTarget},
    {26, OrientationScreen::SecondTarget},
    {60, OrientationScreen::SecondTarget},
    {73, OrientationScreen::SecondTarget},
    {27, OrientationScreen::ThirdTarget},
    {28, OrientationScreen::ThirdTarget},
}};

/// Leaving a meeting: the room fades back in over this many frames.
constexpr uint32_t kMeetingFadeFrames = 30;
/// The frames the save screens stay up once shown, however soon the write ends: a save that ends before its screens
/// are drawn would otherwise leave the user nothing to see.
constexpr int32_t kSaveScreensLeastFrames = 15;

/// The draft screen's clock, a function of the draft screen's own clip.
constexpr const char* kDraftClock = "UpdateDraftClock";
constexpr const char* kHintBar = "_root.OVERLAY_2.TheHintBarComponent";
constexpr const char* kShowHintBar = "ShowHintBar";
/// The generic popup's OK, NO and YES buttons.
constexpr std::string_view kOk = "GN05";
constexpr std::string_view kNo = "GN04";
constexpr std::string_view kYes = "GN03";

int32_t LevelOf(ScreenLevel level)
{
    return static_cast<int32_t>(level);
}

/// The season's automatic save, asked for before a run and at the turn of a day while the user has chosen to save
/// automatically: the career is written at once, over the file it was last saved to or loaded from (or into a new
/// one), while the save screens show, and the season waits until the write has ended. Its result is the save
/// flow's to report.
class SeasonAutoSave final : public SaveLoadListener {
public:
    void Start() { writing_ = franchise::FranHasUserSkivor() && GetSaveLoadState().BeginSaveCareerNow(this); }
    [[nodiscard]] bool Finished() const { return !writing_; }
    void Forget() { writing_ = false; }

    void WriteFinished(int32_t, int32_t) override { writing_ = false; }
    void StorageNotice(int32_t) override { writing_ = false; }

private:
    bool writing_ = false;
};

/// The fade out of a meeting ends as the office's own transitions do: the camera lands and the room's screen
/// returns.
void MeetingFadeCallback(render::TransitionPhase phase, float progress)
{
    office::OfficeTransitionCallback(static_cast<int32_t>(phase), progress);
}

struct SeasonScreenState {
    void (*keepAliveStep)() = nullptr;
};
SeasonScreenState state;

class SeasonScreenHooks final : public franchise::ScreenHooks {
public:
    void KeepAlive() override
    {
        if (state.keepAliveStep != nullptr)
            state.keepAliveStep();
    }
    bool LevelsIdle() override { return ScreenLevelsIdle(); }
    bool LevelShown(ScreenLevel level) override { return ScreenLevelStateOf(LevelOf(level)) == LevelState::Shown; }
    OrientationScreen MainScreen() override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels == nullptr)
            return OrientationScreen::Office;
        const int32_t screen = levels->ScreenIdOfLevel(kScreensLevel);
        if (screen == kOfficeScreen)
            return OrientationScreen::Office;
        const auto* row = std::ranges::find(kOrientationTargets, screen, &OrientationRow::screen);
        return row != kOrientationTargets.end() ? row->target : OrientationScreen::Other;
    }
    /// A level that already shows the screen keeps it: the season asks for the office's own screens again as a
    /// meeting ends, and bringing them up anew would drop the state they hold.
    void Request(franchise::ScreenId screen, ScreenLevel level, int32_t argument) override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels != nullptr && levels->IsScreenOnLevel(static_cast<int32_t>(screen), LevelOf(level)) &&
            levels->StateOf(LevelOf(level)) == LevelState::Shown)
            return;
        (void)ScreenRequestSubmit(static_cast<int32_t>(screen), LevelOf(level), RequestMode::Normal, argument, nullptr);
    }
    void Close(ScreenLevel level) override { (void)ScreenCloseLevel(LevelOf(level), nullptr); }
    void CloseAll() override
    {
        if (ScreenLevelManager* levels = GetScreenLevelManager())
            levels->CloseAll(false);
    }
    void Keep(ScreenLevel level) override
    {
        if (ScreenLevelManager* levels = GetScreenLevelManager())
            (void)levels->KeepLevel(LevelOf(level));
    }
    void Release(ScreenLevel level) override
    {
        if (ScreenLevelManager* levels = GetScreenLevelManager())
            levels->UnkeepLevel(LevelOf(level));
    }
    /// A screen of the shared player list rebuilds its rows, whichever screen of its chain is up (the draft notebook
    /// or its draft list, the roster or its list across the screen), so that a pick leaves every list at once.
    void Refresh() override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels == nullptr || levels->StateOf(kScreensLevel) != LevelState::Shown)
            return;
        if (PlayerListOnScreen(levels->ScreenIdOfLevel(kScreensLevel)))
            PlayerListRefresh();
    }
    /// The meeting gave the office its input back; the room fades in again and its own screen returns.
    void FadeOutOfMeeting() override
    {
        SetUiInputLock(false);
        render::ScreenTransitionStart(render::TransitionType::FadeInFromColour, kMeetingFadeFrames, 0,
                                      MeetingFadeCallback);
    }

    void AddSimLine(franchise::SimLineKind kind, std::string_view upperCaseText) override
    {
        SimLogAddLine(static_cast<int32_t>(kind), upperCaseText);
    }
    void SimComplete(bool autoSaveOn) override { SimLogNotifyComplete(autoSaveOn); }

    bool AutoSaveOn() override { return IsAutoSaveOn(); }
    void ShowSavePopup() override
    {
        saveShownFrames_ = 0;
        autoSave_.Start();
    }
    /// The save is over when the write has ended and its screens have been up long enough to be seen. Screens that
    /// never reached their level (the request refused) hold nothing up.
    bool SavePopupFinished() override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        const int32_t level = LevelOf(ScreenLevel::Base);
        const bool onLevel = levels != nullptr &&
                             levels->IsScreenOnLevel(static_cast<int32_t>(franchise::ScreenId::SaveBackdrop), level);
        if (onLevel && ScreenLevelStateOf(level) == LevelState::Shown)
            ++saveShownFrames_;
        return autoSave_.Finished() && (!onLevel || saveShownFrames_ >= kSaveScreensLeastFrames);
    }
    /// The save screens go with the save.
    void CloseSavePopup() override
    {
        autoSave_.Forget();
        CloseIfShown(franchise::ScreenId::SaveBackdrop, ScreenLevel::Base);
        CloseIfShown(franchise::ScreenId::SaveProgress, ScreenLevel::Frame);
    }
    void ShowHintBar(std::string_view text) override
    {
        const std::string argument(text);
        const char* const arguments[] = {argument.c_str()};
        CallMovieFunction(kHintBar, kShowHintBar, arguments);
    }

    void ShowTaskScreen(franchise::TaskType type) override { ShowOfficeTaskScreen(type); }
    void ShowPopup(franchise::PopupKind kind, std::string_view title, std::string_view body,
                   const std::function<void()>& closed) override
    {
        closed_ = closed;
        if (kind == franchise::PopupKind::NoYes) {
            const std::string buttons = franchise::LookupUiText(kNo) + "|" + franchise::LookupUiText(kYes);
            GenPopShowCustom(GenPopKind::YesNo, title, body, buttons, PopupClosed, 0, 0);
            return;
        }
        GenPopShowCustom(GenPopKind::OneButton, title, body, franchise::LookupUiText(kOk), PopupClosed, 0, 0);
    }
    bool PopupIsUp() override { return GenPopBusy(); }
    void ShowHelp(const std::array<std::string_view, 4>& ids) override { GenPopHelpSet(ids); }
    bool FirstTimeHelpSeen(franchise::TaskType type) override { return FirstHelpTopicSeen(static_cast<int32_t>(type)); }

    /// The path names the clip up to its last dot, then the function.
    void CallScript(std::string_view function) override
    {
        const size_t dot = function.rfind('.');
        if (dot == std::string_view::npos)
            return;
        const std::string target(function.substr(0, dot));
        const std::string name(function.substr(dot + 1));
        CallMovieFunction(target.c_str(), name.c_str());
    }
    void SetDraftClock(std::string_view text) override
    {
        const std::string& path = franchise::DraftScreenPath();
        if (path.empty())
            return;
        const std::string target = path + ".screen";
        const std::string clock(text);
        const char* const arguments[] = {clock.c_str()};
        CallMovieFunction(target.c_str(), kDraftClock, arguments);
    }

    bool UiBusyActive() override { return IsBusyActive(); }
    std::string UiBusyText() override { return GetBusyText().text; }
    void UiBusyRaise(std::string_view text) override { SetBusy(BusyChange::Raise, text); }
    void UiBusyLower() override { SetBusy(BusyChange::Lower); }

private:
    static void PopupClosed(uint8_t);
    static void CloseIfShown(franchise::ScreenId screen, ScreenLevel level)
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels != nullptr && levels->IsScreenOnLevel(static_cast<int32_t>(screen), LevelOf(level)))
            (void)ScreenCloseLevel(LevelOf(level), nullptr);
    }

    std::function<void()> closed_;
    SeasonAutoSave autoSave_;
    int32_t saveShownFrames_ = 0;
};

SeasonScreenHooks seasonScreens;

void SeasonScreenHooks::PopupClosed(uint8_t)
{
    std::function<void()> closed = std::exchange(seasonScreens.closed_, {});
    if (closed)
        closed();
}

}  // namespace

void BindSeasonScreens()
{
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    if (!hooks.screens)
        hooks.screens = &seasonScreens;
}

void UnbindSeasonScreens()
{
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    if (hooks.screens == &seasonScreens)
        hooks.screens = nullptr;
    TaskScreensReset();
}

void SetSeasonKeepAliveStep(void (*step)())
{
    state.keepAliveStep = step;
}

}  // namespace ui
