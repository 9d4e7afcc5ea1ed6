// One frame of the main menu on the OpenGL device (the software driver where there is no display): the movies'
// step, the screen manager's tick, the draw of every level and the present.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/screen/primitive_batcher.h"
#include "shell/modules/ui_hooks.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"

namespace {

constexpr int32_t kMainMenu = 2;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kSettleFrames = 10;

class QuietApp : public render::D3DApp {
public:
    QuietApp()
    {
        hiddenWindow = true;
        presentInterval = 0;
    }
    void ShowMessage(const std::string&, const std::string&) override {}
};

void MenuFrame(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    constexpr uint32_t kHeapBytes = 16 << 20;
    // The league of the other benchmarks keeps the heap and the resource files up for the whole process; the menu
    // runs on them when they are, and starts and ends its own when it runs alone.
    const bool ownEngine = !core::MemFindHeap(core::MemHeapId::Main);
    if (ownEngine &&
        (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}) != core::ErrorCode::Ok ||
         core::ResInit({16, 0}) != core::ErrorCode::Ok)) {
        state.SkipWithError("no memory");
        return;
    }
    QuietApp app;
    if (render::D3DAppCreate(app) != render::kAppOk) {
        state.SkipWithError("no device");
        return;
    }
    render::DeviceLayerInit();
    render::ApplyAllDefaults();
    render::PrimBatchInit();
    shell::BindUiHooks();
    ui::UiHostDelegate delegate;
    delegate.drawMovies = true;
    if (!ui::StartGameUi(delegate)) {
        state.SkipWithError("the menus did not start");
        return;
    }
    (void)ui::ScreenRequestSubmit(kMainMenu, kScreenLevel, ui::RequestMode::Normal, 0, nullptr);
    for (int32_t frame = 0; frame < kSettleFrames; ++frame)
        ui::GameUiFrame();
    for (auto _ : state) {
        ui::GameUiFrame();
        (void)render::DeviceClear();
        ui::GetUiHost()->Render();
        benchmark::DoNotOptimize(render::DevicePresent());
    }
    ui::StopGameUi();
    render::PrimBatchShutdown();
    render::DeviceLayerShutdown();
    if (ownEngine) {
        (void)core::ResShutdown();
        core::MemShutdown();
    }
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
