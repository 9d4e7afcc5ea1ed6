#include "shell/flow/frame_steps.h"

#include "shell/modules/audio_bindings.h"
#include "shell/modules/office_drawing.h"

#include "core/system.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/season_manager.h"
#include "office/rooms/environment.h"
#include "office/tasks/career_start.h"
#include "pending/online.h"
#include "platform/clock.h"
#include "platform/processor.h"
#include "platform/window/window_events.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/device/graphics_settings.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/screen/loading_screen.h"
#include "render/screen/screen_meters.h"
#include "render/screen/screen_transitions.h"
#include "render/textures/textures.h"
#include "shell/app/custom_music.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/flow/loading.h"
#include "shell/flow/menus.h"
#include "shell/input/controller_map.h"
#include "shell/input/pads.h"
#include "ui/input/pause_state.h"
#include "ui/office/conversation_host.h"

#include <algorithm>

namespace shell {
namespace {

using namespace core::literals;

constexpr uint32_t kBurstSteps = 5;
constexpr uint32_t kMostPendingSteps = 4;
constexpr int32_t kFrontEndFrameMode = 1;
constexpr int32_t kOverlayMaxTicks = 180;
constexpr int32_t kOverlayCut = 90;
constexpr int32_t kMostOverlaySteps = 10;

/// A picture that nothing changes is drawn again twice a second: its movies may move on their own, and an uncovered
/// window must not stay empty.
constexpr uint32_t kStillPictureTicks = 30;

struct FrameSteps {
    uint32_t lastDueTick = 0;
    uint32_t lastDrawTick = 0;
    bool inputSinceDraw = true;
    uint32_t layoutDrawn = 0;
    uint8_t frameRateLimit = 0;
    uint32_t lastStepTime = 0;
    uint32_t logicUpdates = 0;
    int32_t meterLine = 0;
    uint32_t lastOfficeTick = 0;
    uint32_t officePending = 0;
    uint32_t pendingSteps = 0;
    uint64_t stepsRun = 0;
    uint64_t framesDrawn = 0;
    bool seasonFailureNoted = false;
    bool inSeasonStep = false;
    bool keepingAlive = false;
};
FrameSteps frames;

/// The office's season work outside skivor creation: the season manager, which came up with the office's rooms,
/// takes one step a frame. A manager that could not start has been noted by its module and does nothing here. After
/// a failure the manager stands still where it failed; that is noted once, with the step that failed, and not again
/// until it runs once more. While the game is paused the season holds where it stands: a day that moved on would
/// bring its screens up over the pause menu and close it.
void OfficeSeasonStep()
{
    franchise::SeasonManager& season = franchise::Season();
    if (ui::PauseIsActive() || !season.IsActive())
        return;
    frames.inSeasonStep = true;
    const tdb::DbResult result = season.Dispatch();
    frames.inSeasonStep = false;
    if (result == tdb::DbResult::Ok) {
        frames.seasonFailureNoted = false;
        return;
    }
    if (std::exchange(frames.seasonFailureNoted, true))
        return;
    LogNote(Joined({"the season stopped at ", season.FailedStep().empty() ? "its start" : season.FailedStep(), ": ",
                    tdb::ToString(result)}));
}

void RunFrontEndStep()
{
    frames.inputSinceDraw |= DispatchUiInput();
    PadFireCallback(kAllPads);
    PadEvaluateBindings(kAllPads);
    MenusFrame();
    ui::PauseTick();
    PasteClipboardIfRequested();
    InputRumbleUpdate();
    FrameStepCounterAdd();
    ++frames.stepsRun;
}

/// Whether the picture may have changed since it was last drawn: input arrived, a screen came or went, or the
/// still picture is due to be drawn again. A menu that nobody touches then costs almost nothing.
bool PictureMayHaveChanged(uint32_t now)
{
    return frames.inputSinceDraw || frames.layoutDrawn != MenusLayoutStamp() ||
           now - frames.lastDrawTick >= kStillPictureTicks;
}

/// Opens the frame's scene on a cleared picture. A frame whose scene can't be opened or cleared (the device is lost,
/// most often) is given up, closed unpresented: drawn over the last frame's leftovers it would show a smeared
/// picture. The device's own check then resets it, and the next pass draws the frame again.
bool BeginClearedScene(GameApp& app)
{
    if (app.device->BeginScene() != platform::gfx::Result::Ok)
        return false;
    render::SetClearColor(kClearColour);
    if (render::DeviceClear() == platform::gfx::Result::Ok)
        return true;
    // The frame is given up whatever closing its scene says; a device that fails that too is found by its check.
    (void)app.device->EndScene();
    return false;
}

/// Ends the scene and shows it. A frame that could not be shown has the device checked at once, so that a lost
/// device waits and a device that needs a reset gets it; a reset that fails is shown by the framework, which then
/// closes the run, so its code needs no second report here.
bool FinishScene(GameApp& app)
{
    const bool ended = app.device->EndScene() == platform::gfx::Result::Ok;
    if (ended) {
        // The finished picture is still in the back buffer: what waits for the frame's end (a screenshot) runs now.
        render::RenderLock();
        render::GfxRunFrameEndCalls();
        render::RenderUnlock();
    }
    if (ended && app.device->Present() == platform::gfx::Result::Ok)
        return true;
    (void)render::D3DAppCheckDevice(app);
    return false;
}

void DrawFrontEnd(uint32_t now)
{
    GameApp& app = TheGameApp();
    if (!app.device || !app.deviceReady || !PictureMayHaveChanged(now))
        return;
    const render::LoadingScreenGuard device;
    // A frame given up leaves the picture marked as changed, so that the next pass draws it.
    if (!BeginClearedScene(app))
        return;
    frames.inputSinceDraw = false;
    frames.lastDrawTick = now;
    frames.layoutDrawn = MenusLayoutStamp();
    MenusDraw();
    render::RenderMeterFrame();
    DrawMeters();
    if (!FinishScene(app)) {
        frames.inputSinceDraw = true;  // the picture was not shown: the next pass draws it again
        return;
    }
    ++frames.framesDrawn;
}

void DrawOffice()
{
    GameApp& app = TheGameApp();
    const render::LoadingScreenGuard device;
    if (!BeginClearedScene(app))
        return;
    FollowOfficeTeam();
    SetOfficeCameraTransforms();
    DrawOfficeScene();
    MenusDraw();
    render::RenderMeterFrame();
    DrawMeters();
    if (FinishScene(app))
        ++frames.framesDrawn;
}

/// Waits for the window until the next step is due, so that a pass with nothing to do costs no time.
void WaitForNextStep(uint32_t elapsedTicks)
{
    const uint32_t ticksLeft = elapsedTicks >= kTicksPerStep ? 1 : kTicksPerStep - elapsedTicks;
    platform::WaitForWindowEvent(ticksLeft * kMsPerTick);
}

}  // namespace

FrontEndPace PaceFrontEnd(uint32_t elapsedTicks)
{
    if (elapsedTicks < kTicksPerStep)
        return {};
    uint32_t steps = elapsedTicks / kTicksPerStep;
    if (steps >= kBurstSteps)
        steps = 1;
    return {.due = true, .steps = steps};
}

InGamePace PaceInGame(uint32_t elapsedTicks, int32_t& lateFrames)
{
    if (elapsedTicks < kTicksPerStep) {
        lateFrames = 0;
        return {};
    }
    if (elapsedTicks == kTicksPerStep) {
        lateFrames = 0;
        return {.due = true, .skipDraw = false};
    }
    // While the game runs behind, every second frame is drawn.
    ++lateFrames;
    if (lateFrames == 1)
        return {.due = true, .skipDraw = true};
    lateFrames = 0;
    return {.due = true, .skipDraw = false};
}

int32_t OverlaySteps(int64_t matchTicks, int32_t& accumulator)
{
    int32_t ticks = 0;
    if (matchTicks > kOverlayMaxTicks)
        ticks = 1;
    else if (matchTicks > 0)
        ticks = static_cast<int32_t>(std::min<int64_t>(matchTicks, kOverlayCut));
    accumulator += ticks;
    int32_t steps = 0;
    if (accumulator > 1) {
        steps = accumulator - 1;
        accumulator = 1;
    }
    return std::clamp(steps, 0, kMostOverlaySteps);
}

bool FrontEndFrameStep()
{
    render::SetFpuControlWord(kFpuWord);
    FrameStepCounterReset();
    const uint32_t now = core::SysTicks60();
    const uint32_t elapsed = now - frames.lastDueTick;
    const FrontEndPace pace = PaceFrontEnd(elapsed);
    uint32_t stepsThisPass = 0;
    if (pace.due) {
        frames.lastDueTick = now;
        if (!IsAppActive())
            platform::WaitForWindowEvent(kInactiveSleepMs);
        PumpMessages(true);
        if (IsAppActive() && frames.pendingSteps < kMostPendingSteps)
            frames.pendingSteps += pace.steps;
        while (IsAppActive() && frames.pendingSteps > 0) {
            --frames.pendingSteps;
            RunFrontEndStep();
            ++stepsThisPass;
        }
    }
    CustomMusicService(IsAppActive());
    render::GfxSetFrameMode(kFrontEndFrameMode);
    // With the frame-rate limit off, every pass draws, due or not.
    if (IsAppActive() && (stepsThisPass > 0 || frames.frameRateLimit == 0))
        DrawFrontEnd(now);
    if (stepsThisPass > 0)
        AudioDirectorFrame();
    if (!pace.due) {
        // Messages that arrive between due passes are taken now, so that waiting for the next one really waits.
        PumpMessages(true);
        WaitForNextStep(elapsed);
    }
    render::SetFpuControlWord(kFpuWord);
    return IsFrontEndRunning();
}

bool OfficeFrame()
{
    render::SetFpuControlWord(kFpuWord);
    const uint32_t now = core::SysTicks60();
    const uint32_t elapsed = now - frames.lastOfficeTick;
    const FrontEndPace pace = PaceFrontEnd(elapsed);
    GameApp& app = TheGameApp();
    const bool deviceReady = app.device != nullptr && app.deviceReady;
    uint32_t stepsThisPass = 0;
    if (pace.due) {
        frames.lastOfficeTick = now;
        if (!deviceReady)
            platform::WaitForWindowEvent(kInactiveSleepMs);
        PumpMessages(true);
        if (deviceReady && frames.officePending < kMostPendingSteps)
            frames.officePending += pace.steps;
        const State office = GetGroupState(Group::OffField);
        const bool creating = office == State::OfLoadingSkivorCreation || office == State::OfSkivorCreation;
        while (frames.officePending > 0) {
            --frames.officePending;
            frames.inputSinceDraw |= DispatchUiInput();
            PadFireCallback(kAllPads);
            PadEvaluateBindings(kAllPads);
            MenusFrame();
            ui::PauseTick();
            if (creating) {
                office::OfficeIntroduction();
            } else {
                OfficeSeasonStep();
                ui::ConversationHostStep();
            }
            office::OfficeSwitchPending();
            office::GetCurrentOfficeEnv().Update();
            office::OfficeCameraUpdate();
            StepOfficePeople();
            render::ScreenTransitionTick();
            ++stepsThisPass;
        }
    }
    if (deviceReady && stepsThisPass > 0)
        DrawOffice();
    if (stepsThisPass > 0)
        AudioDirectorFrame();
    if (!pace.due) {
        PumpMessages(true);
        WaitForNextStep(elapsed);
    }
    render::SetFpuControlWord(kFpuWord);
    return IsOfficeRunning();
}

void OfficeKeepAliveFrame()
{
    // Only the season's own long steps, which the office's frame waits on, are kept alive: a long action of a
    // screen runs inside the menus' frame, and a second frame there would step the movies from within themselves.
    if (!frames.inSeasonStep || frames.keepingAlive)
        return;
    frames.keepingAlive = true;
    PumpMessages(true);
    frames.inputSinceDraw |= DispatchUiInput();
    PadFireCallback(kAllPads);
    PadEvaluateBindings(kAllPads);
    MenusFrame();
    render::ScreenTransitionTick();
    CustomMusicService(IsAppActive());
    const GameApp& app = TheGameApp();
    if (app.device != nullptr && app.deviceReady)
        DrawOffice();
    frames.keepingAlive = false;
}

void FrontEndPrepare()
{
    // The menus draw their textures uncompressed and one level finer than the match does.
    render::SetTextureCompression(false);
    if (const int32_t level = render::TextureLevelBias(); level > 0)
        render::TextureSetLevelBias(level - 1);
    ApplyMeterSwitches();
    frames.lastDueTick = core::SysTicks60();
    frames.frameRateLimit = static_cast<uint8_t>(franchise::SettingsReadInt(franchise::kSystemOptions, "OFRL"_cc));
    frames.pendingSteps = 0;
    render::SetFpuControlWord(kFpuWord);
    render::SelectLightMode();
}

void OfficeStartHook()
{
    // With no settings store there are no stored options, and the textures keep what they had.
    (void)render::ReadTextureOptions();
    frames.lastOfficeTick = core::SysTicks60();
    render::SetFpuControlWord(kFpuWord);
    render::SelectLightMode();
}

void FrontEndUiStarted()
{
    {
        const render::LoadingScreenGuard device;
        ApplyDisplaySettings(DisplayVsync::ForcedOff);
    }
    CustomMusicStart();
    CustomMusicSetMode(static_cast<MusicMode>(franchise::SettingsReadInt(franchise::kSystemOptions, "OMUS"_cc)));
    if (CustomMusicStarted() && CustomMusicCurrentTrack() == kNoTrack && CustomMusicTrackCount() > 0)
        CustomMusicPlayCurrent();
}

uint32_t FrameStepLastTime()
{
    return frames.lastStepTime;
}

void FrameStepSetLastTime(uint32_t ticks)
{
    frames.lastStepTime = ticks;
}

void FrameStepCounterReset()
{
    frames.logicUpdates = 0;
    if (franchise::IsOnlineMatchMode()) {
        pending::OnlineNetworkPump();
        pending::OnlineMatchFrameService();
        pending::OnlineNetworkPump();
    }
}

void FrameStepCounterAdd()
{
    ++frames.logicUpdates;
}

uint32_t FrameStepCounter()
{
    return frames.logicUpdates;
}

uint8_t FrameStepSkipRender()
{
    return frames.frameRateLimit;
}

uint32_t CpuTimeUnits()
{
    constexpr uint64_t kUnitsPerMillisecond = 360;
    constexpr uint64_t kPerThousand = 1000;
    const auto mhz = static_cast<uint64_t>(std::max(platform::ProcessorMhz(), 0));
    if (mhz == 0)
        return 0;
    return static_cast<uint32_t>(platform::Cycles() / (mhz * kPerThousand) * kUnitsPerMillisecond / kPerThousand);
}

int32_t* FrameMeterLineIndexAddress()
{
    return &frames.meterLine;
}

void MediaAndMetersRelease()
{
    CustomMusicStop();
    ReleaseMeters();
}

uint64_t FrontEndStepsRun()
{
    return frames.stepsRun;
}

uint64_t FramesDrawn()
{
    return frames.framesDrawn;
}

}  // namespace shell
