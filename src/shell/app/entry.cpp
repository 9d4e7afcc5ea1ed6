#include "shell/app/entry.h"

#include "shell/flow/frame_steps.h"

#include "core/module/module_base.h"
#include "platform/graphics/recording_device.h"
#include "platform/paths.h"
#include "platform/window/game_controllers.h"
#include "platform/window/host_services.h"
#include "platform/window/instance_lock.h"
#include "platform/window/window_events.h"
#include "render/graphics.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/module_catalogue.h"

#include <unistd.h>

#include <cstdio>

namespace shell {
namespace {

constexpr uint16_t kFpuWord = 0x0C7F;
constexpr std::string_view kLockFile = "strandel.lock";
constexpr uint64_t kMegabyte = 1024 * 1024;
constexpr uint64_t kLeastFreeMemory = 210 * kMegabyte;
constexpr uint64_t kWarnTotalMemory = 224 * kMegabyte;

struct Entry {
    uint64_t ticks = 0;
};
Entry entry;

uint64_t PhysicalBytes(int name)
{
    const long pages = sysconf(name);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

/// False when the machine cannot run the game, after saying why; a warning lets the user choose.
bool CheckMinimumSystem()
{
    std::string message = "Your computer fails to meet the minimum system requirements.\n";
    const uint64_t available = PhysicalBytes(_SC_AVPHYS_PAGES);
    if (available != 0 && available < kLeastFreeMemory) {
        message += "\nNot enough memory available--try closing other applications.";
        ReportFatal(message);
        return false;
    }
    const uint64_t total = PhysicalBytes(_SC_PHYS_PAGES);
    if (total != 0 && total < kWarnTotalMemory) {
        message += "\nYou may experience poor overall game performance if you continue into game.\n\n"
                   "Continue and run the game anyway?";
        // No one to ask counts as going on.
        return platform::AskYesNo("Strandel Warning", message.c_str()).value_or(true);
    }
    return true;
}

std::unique_ptr<platform::gfx::Device> NoPictureDevice(const platform::gfx::WindowDesc&,
                                                       const platform::gfx::PresentParams& params, std::string&)
{
    return std::make_unique<platform::gfx::RecordingDevice>(params);
}

void AppSetUp()
{
    render::SetFpuControlWord(kFpuWord);
    (void)Module(ModuleId::DS).Start();
    (void)Module(ModuleId::System).Start();
    render::SetFpuControlWord(kFpuWord);
}

}  // namespace

void RunMainLoop(const std::function<void()>& afterTick)
{
    SetRunning(true);
    AppSetUp();
    core::ModuleManager& manager = GetModuleManager();
    manager.Init();
    ActivateGroup(Group::Loading, State::LoadingBootScreen);
    ActivateGroup(Group::System, State::SystemBoot);
    SetGroupState(Group::Loading, State::LoadingInactive);
    ActivateGroup(Group::MainFE, State::FeFirstStart);
    ActivateGroup(Group::Online, State::OnlineInactive);
    entry.ticks = 0;
    while (IsRunning()) {
        if (platform::QuitSignalled()) {
            RequestQuit();
            break;
        }
        if (render::D3DAppCloseRequested(TheGameApp())) {
            ReportFatal("the display failed, and the game had to close", FatalShown::Already);
            break;
        }
        manager.Tick();
        ++entry.ticks;
        if (afterTick)
            afterTick();
    }
    MediaAndMetersRelease();
    for (size_t group = kGroupCount; group-- > 0;)
        DeactivateGroup(static_cast<Group>(group));
    manager.Shutdown();
}

uint64_t MainLoopTicks()
{
    return entry.ticks;
}

/// Takes the heaps down again on a start that ends before the main loop, which would otherwise stop them.
void StopMemoryBeforeTheLoop()
{
    core::ModuleBase& memory = Module(ModuleId::Memory);
    if (!memory.IsRunning())
        return;
    memory.AddRef();
    (void)memory.Release();
}

int RunProgram(const ProgramOptions& options)
{
    ClearFatal();
    ResetModuleCounts();
    // The heaps come first, so that everything the start-up makes can be counted in them.
    (void)Module(ModuleId::Memory).Start();
    SaveCommandLine(options.commandLine);
    std::optional<platform::InstanceLock> lock = platform::InstanceLock::Acquire(platform::UserDataDir() / kLockFile);
    if (!lock) {
        StopMemoryBeforeTheLoop();
        return kExitNotStarted;
    }
    platform::InstallQuitSignals();
    platform::StartKeyBlocker();
    platform::SaveAccessibilityKeys();
    if (!CheckMinimumSystem()) {
        StopMemoryBeforeTheLoop();
        platform::RestoreAccessibilityKeys();
        platform::StopKeyBlocker();
        return kExitRefused;
    }
    const platform::WindowSystem windowSystem;
    const platform::ControllerSystem controllerSystem;
    GameApp& app = TheGameApp();
    if (options.noPicture) {
        app.factory = NoPictureDevice;
        app.hiddenWindow = true;
    }
    app.closeRequested = false;
    const int created = render::D3DAppCreate(app) == render::kAppOk ? kExitNormal : kExitNotStarted;
    if (created == kExitNormal) {
        render::SetFpuControlWord(kFpuWord);
        EnableUiInput(true, true);
        platform::RegisterAutomationInterface();
        RunMainLoop(options.afterTick);
        CloseApplicationWindow();
    }
    if (created != kExitNormal)
        StopMemoryBeforeTheLoop();
    platform::RestoreAccessibilityKeys();
    platform::StopKeyBlocker();
    if (created != kExitNormal)
        return kExitNotStarted;
    return FatalMessage() ? kExitRefused : kExitNormal;
}

}  // namespace shell
