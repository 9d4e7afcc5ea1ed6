#include "ui/season_screens.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "ui/generic_popup.h"
#include "ui/help_topics.h"
#include "ui/mode_objects.h"
#include "ui/overlay_bridge.h"
#include "ui/saves/save_load_state.h"
#include "ui/screen_manager.h"

#include <functional>
#include <string>
#include <utility>

namespace ui {
namespace {

using franchise::ScreenLevel;

/// The office's own screen, on the screens' level, which the orientation tells apart from every other.
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kScreensLevel = 2;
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

class SeasonScreenHooks final : public franchise::ScreenHooks {
public:
    bool LevelsIdle() override { return ScreenLevelsIdle(); }
    bool LevelShown(ScreenLevel level) override { return ScreenLevelStateOf(LevelOf(level)) == LevelState::Shown; }
    franchise::OrientationScreen MainScreen() override
    {
        const ScreenLevelManager* levels = GetScreenLevelManager();
        if (levels == nullptr || levels->ScreenIdOfLevel(kScreensLevel) == kOfficeScreen)
            return franchise::OrientationScreen::Office;
        return franchise::OrientationScreen::Other;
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

    void AddSimLine(franchise::SimLineKind kind, std::string_view upperCaseText) override
    {
        SimLogAddLine(static_cast<int32_t>(kind), upperCaseText);
    }
    void SimComplete(bool autoSaveOn) override { SimLogNotifyComplete(autoSaveOn); }

    bool AutoSaveOn() override { return IsAutoSaveOn(); }
    void ShowSavePopup() override { autoSave_.Start(); }
    bool SavePopupFinished() override { return autoSave_.Finished(); }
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
}

}  // namespace ui
