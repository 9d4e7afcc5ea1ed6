#include "shell/flow/menus.h"

#include "kiv/display/input_dispatch.h"
#include "render/screen/loading_screen.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/options_screen.h"
#include "shell/input/input_contexts.h"
#include "ui/input/ui_input.h"
#include "ui/movie/model_views.h"
#include "ui/movie/ui_figures.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"

namespace shell {
namespace {

constexpr int32_t kLevels = 8;
/// Closing screens that never finish must not hold the shutdown.
constexpr int32_t kMostClosingSteps = 300;

struct Menus {
    bool up = false;
};
Menus menus;

ui::ScreenLevelManager* Manager()
{
    return menus.up ? ui::GetScreenLevelManager() : nullptr;
}

}  // namespace

void MenusStart()
{
    if (menus.up)
        return;
    // A run with no picture steps the movies but draws none of them.
    ui::UiHostDelegate delegate;
    delegate.drawMovies = !TheGameApp().hiddenWindow;
    delegate.drawExternalObject = ui::DrawExternalObject;
    // The menus make their fonts' textures as they start, which may be while a loading screen runs.
    {
        const render::LoadingScreenGuard device;
        menus.up = ui::StartGameUi(delegate);
    }
    // With no menus nothing can be chosen, not even to quit: the run ends and says why.
    if (!menus.up) {
        ReportFatal(Joined({"The menus cannot start: ", ui::GameUiStartFailure(), "."}));
        return;
    }
    MainMenuScriptsStart();
    OptionsScriptsStart();
}

void MenusStop()
{
    if (!menus.up)
        return;
    // The screens are taken down before the host, as a change of the game's part takes them down.
    MenusCloseAll();
    for (int32_t step = 0; step < kMostClosingSteps && MenusBusy(); ++step)
        ui::GameUiFrame();
    OptionsScriptsStop();
    MainMenuScriptsStop();
    ui::StopGameUi();
    menus.up = false;
}

bool MenusUp()
{
    return menus.up;
}

void MenusFrame()
{
    if (!menus.up)
        return;
    ui::GameUiFrame();
    ReplayHeldInput();
    ui::StepUiFigures();
}

void MenusDraw()
{
    if (ui::UiHost* host = menus.up ? ui::GetUiHost() : nullptr)
        host->Render();
}

void MenusRequestScreen(int32_t level, int32_t screen)
{
    // With a manager a request fails only for a screen or level that no table names, and the callers' are fixed.
    if (Manager() != nullptr)
        (void)ui::ScreenRequestSubmit(screen, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr);
}

void MenusCloseAll()
{
    if (ui::ScreenLevelManager* manager = Manager())
        manager->CloseAll(true);
}

void MenusKeepLevel(int32_t level)
{
    if (ui::ScreenLevelManager* manager = Manager())
        (void)manager->KeepLevel(level);  // its answer is the level's keep count, not a failure
}

bool MenusBusy()
{
    return Manager() != nullptr && !ui::ScreenLevelsIdle();
}

bool MenusCoverPointer()
{
    if (!menus.up)
        return false;
    const StagePoint at = PointerOnStage();
    return kiv::KivCoversPoint(at.x, at.y);
}

uint32_t MenusLayoutStamp()
{
    ui::ScreenLevelManager* manager = Manager();
    if (manager == nullptr)
        return 0;
    uint32_t stamp = 0;
    for (int32_t level = 0; level < kLevels; ++level)
        stamp = stamp * 7 + static_cast<uint32_t>(manager->StateOf(level));
    return stamp;
}

void MenusForwardInput(int32_t controller, uint32_t type, float value)
{
    if (menus.up)
        ui::ForwardInputToUi(controller, static_cast<int32_t>(type), value);
}

void MenusForwardPointer(int32_t controller, uint32_t type, float value, int32_t x, int32_t y)
{
    if (menus.up)
        ui::ForwardPointerAndInputToUi(controller, static_cast<int32_t>(type), value, x, y);
}

}  // namespace shell
