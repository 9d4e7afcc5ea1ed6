#include "shell/app/entry.h"

#include "shell/flow/frame_steps.h"

#include "audio/movie/mad_decoder.h"
#include "audio/movie/vp6_decoder.h"
#include "core/module/module_base.h"
#include "platform/graphics/recording_device.h"
#include "platform/memory_status.h"
#include "platform/paths.h"
#include "platform/processor.h"
#include "platform/threads.h"
#include "platform/window/game_controllers.h"
#include "platform/window/host_services.h"
#include "platform/window/instance_lock.h"
#include "platform/window/window_events.h"
#include "render/device/graphics.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/audio_work.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/ui_hooks.h"

#include <cstdio>

namespace shell {
namespace {

constexpr std::string_view kLockFile = "strandel.lock";
constexpr std::string_view kMainThreadName = "Main";
constexpr int kExitSystemError = 0;  ///< the machine cannot run the game: told so, the run ends as a normal one

struct Entry {
    uint64_t ticks = 0;
};
Entry entry;

/// Takes the verdict to the user: an error is shown and ends the run, a warning asks whether to go on. No one to
/// ask counts as going on. The exit code when the run must end.
std::optional<int> CarryOutSystemCheck(const SystemCheck& check)
{
    switch (check.verdict) {
    case SystemVerdict::Fit:
        return std::nullopt;
    case SystemVerdict::Unfit:
        ReportFatal(check.message);
        return kExitSystemError;
    case SystemVerdict::Weak:
        if (platform::AskYesNo("Strandel Warning", check.message.c_str()).value_or(true))
            return std::nullopt;
        return kExitRefused;
    case SystemVerdict::LowMemory:
        if (platform::AskYesNo("STRANDEL  Warning", check.message.c_str()).value_or(true))
            return std::nullopt;
        return kExitRefused;
    }
    return std::nullopt;
}

std::unique_ptr<platform::gfx::Device> NoPictureDevice(const platform::gfx::WindowDesc&,
                                                       const platform::gfx::PresentParams& params, std::string&)
{
    return std::make_unique<platform::gfx::RecordingDevice>(params);
}

void AppSetUp()
{
    render::SetFpuControlWord(kFpuWord);
    // The game's own movies are MAD streams; VP6 streams go to the host's decoder.
    audio::MovieSetMadFactory(audio::MadDecoderCreate);
    audio::MovieSetVp6Factory(audio::Vp6DecoderCreate);
    // Started outside any group, whose results the set-up ignores: a module that failed stays not running, and the
    // first group list that names it starts it again.
    (void)Module(ModuleId::DS).Start();
    (void)Module(ModuleId::System).Start();
    render::SetFpuControlWord(kFpuWord);
}

}  // namespace

SystemCheck CheckMinimumSystem(const platform::MemoryStatus& memory, int32_t processorMhz)
{
    // Every 64-bit processor has a floating-point unit and MMX, so the processor's own errors cannot arise here.
    SystemCheck check{SystemVerdict::Fit, "Your computer fails to meet the minimum system requirements.\n"};
    const uint64_t available = memory.availablePhysical + memory.availableSwap;
    // A figure the host does not give (zero) is not held against the machine.
    if (memory.availablePhysical != 0 && available < kLeastFreeMemory) {
        check.message += "\nNot enough memory available--try closing other applications or increasing virtual memory "
                         "settings.";
        check.verdict = SystemVerdict::Unfit;
        return check;
    }
    const bool slow = processorMhz > 0 && processorMhz < kLeastProcessorMhz;
    const bool small = memory.totalPhysical != 0 && memory.totalPhysical < kWarnTotalMemory;
    if (slow || small) {
        check.message += "\nYou may experience poor overall game performance if you continue into game.\n\n"
                         "Continue and run the game anyway?";
        check.verdict = SystemVerdict::Weak;
        return check;
    }
    if (memory.totalPhysical > kLowMemoryTotal && memory.availablePhysical < kLowMemoryFree &&
        memory.loadPercent > kLowMemoryLoadPercent) {
        check.message = "Warning:  The system is running low on memory, which may cause poor performance.\n\nContinue?";
        check.verdict = SystemVerdict::LowMemory;
        return check;
    }
    check.message.clear();
    return check;
}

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
    (void)memory.Release();  // the heaps are going in any case: a refused stop leaves nothing to retry before exit
}

int RunProgram(const ProgramOptions& options)
{
    ClearFatal();
    ResetModuleCounts();
    BindUiHooks();
    BindCommentaryHooks();
    platform::NameThisThread(kMainThreadName);
    // The heaps come first, so that everything the start-up makes can be counted in them.
    // Like the set-up's own direct starts, a heap start that fails leaves the module not running for its group to
    // start again; the run does not end on it.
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
    if (const std::optional<int> ended =
            CarryOutSystemCheck(CheckMinimumSystem(platform::ReadMemoryStatus(), platform::ProcessorMhz()))) {
        StopMemoryBeforeTheLoop();
        platform::RestoreAccessibilityKeys();
        platform::StopKeyBlocker();
        return *ended;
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
