#include "shell/flow/match_hooks.h"

#include "core/random/random_streams.h"
#include "core/resource/resource_loading.h"
#include "core/state/tick_clock.h"
#include "core/system.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/game_log.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/setup/match_bringup.h"
#include "match/setup/stadium_statics.h"
#include "pending/match.h"
#include "pending/match_frame.h"
#include "pending/online.h"
#include "platform/window/window_events.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/device/graphics_settings.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/scene/vibration.h"
#include "render/scene/views.h"
#include "render/screen/loading_screen.h"
#include "render/screen/screen_meters.h"
#include "render/screen/screen_transitions.h"
#include "shell/app/custom_music.h"
#include "shell/app/game_app.h"
#include "shell/app/glue_services.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/loading.h"
#include "shell/flow/menus.h"
#include "shell/input/controller_map.h"
#include "shell/input/pads.h"
#include "shell/modules/audio_bindings.h"
#include "ui/input/controller_scan.h"
#include "ui/input/pause_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace shell {
namespace {

using namespace core::literals;

constexpr int32_t kMatchMeterLine = 3;
constexpr int32_t kClockRate = 60;
constexpr int32_t kStartTicks = 2;
constexpr int32_t kMeterHoldFrames = 3;
constexpr int32_t kMostPrimingDraws = 10;
constexpr int32_t kMotorStopPasses = 10;
constexpr float kCrowdSceneValue = 2.0f;

// The pad values: 0-24 are read as the device gives them, 25-28 are the sticks, 29 the analogue source.
constexpr size_t kFirstStick = 25;
constexpr size_t kLastStick = 28;
constexpr size_t kAnalogueControl = 29;
constexpr float kSevenths = 7.0f;
constexpr float kQuantiseBias = 1.0001f;
constexpr float kSmallest = 1.0f / 8388608.0f;  // 2^-23
constexpr uint32_t kAnalogueOffset = 0x7FFFF;
constexpr uint32_t kAnalogueMask = 0xFFFFFF;
constexpr float kAnalogueScale = 1.0f / 16777216.0f;  // 2^-24

struct MatchHooks {
    MatchFrameRecord frame;
    bool continues = false;
    AnalogueSource analogue = nullptr;
    std::array<bool, kPadCount> fresh{};
};
MatchHooks hooks;

bool DeviceReady()
{
    const GameApp& app = TheGameApp();
    return app.device != nullptr && app.deviceReady;
}

/// The simulation steps of a due frame: one tick fed while no menu is open over the match, then one step of the
/// match for every step the clock hands out.
void RunSimulationSteps()
{
    MatchFrameRecord& frame = hooks.frame;
    if (MatchOverlayDepth() == 0)
        core::TickClockAddTime(1);
    for (int32_t ticks = core::TickClockStep(); ticks > 0; ticks = core::TickClockStep()) {
        // Its answer is the frame parity byte, which the screens read and the frame step does not.
        (void)match::UpdatePlayPhaseFrame(static_cast<float>(ticks) * SimSpeedFactor());
        frame.drawCounter = core::RandomDrawCountAndSeed();
        ++frame.simulationSteps;
        (void)DispatchUiInput();
        ++frame.frameSteps;
    }
    MenusFrame();
    ui::PauseTick();
    InputRumbleUpdate();
    pending::MatchUiFrameHook();
    pending::MatchPresentationUpdate();
    pending::CrowdSceneUpdate(kCrowdSceneValue);
    pending::SceneFrameUpdate();
}

/// While a menu is open over the match, the match stands and the menu takes its steps from the match ticks that
/// passed since the last due frame.
void RunOverlaySteps(uint32_t matchTick)
{
    MatchFrameRecord& frame = hooks.frame;
    const auto elapsed = static_cast<int64_t>(static_cast<int32_t>(matchTick - frame.lastMatchTick));
    frame.frameSteps = OverlaySteps(elapsed, frame.overlayAccumulator);
    // The menus over the match hear the pads as the front end's do: sampled, then their bindings raise the events.
    (void)PadFireCallback(kAllPads);
    (void)PadEvaluateBindings(kAllPads);
    for (int32_t step = 0; step < frame.frameSteps && MatchOverlayDepth() > 0; ++step) {
        pending::MatchUiOverlayStep();
        (void)DispatchUiInput();
    }
}

/// The match's picture: cleared, the views drawn (each view draws in a scene of its own), and the menus and the
/// meters over them. False when the frame is given up: a device that refuses the clear or the scene is lost, and
/// the views' own device check before the next frame waits for it or resets it.
bool DrawMatch(GameApp& app)
{
    (void)pending::CubeMapCaptureOnce();
    render::SetClearColor(kClearColour);
    if (render::DeviceClear() != platform::gfx::Result::Ok)
        return false;
    pending::TextureAnimationUpdate();
    render::ViewRenderAll();
    if (app.device->BeginScene() != platform::gfx::Result::Ok)
        return false;
    MenusDraw();
    DrawMeters();
    return app.device->EndScene() == platform::gfx::Result::Ok;
}

void StopEveryMotor()
{
    for (int32_t pass = 0; pass < kMotorStopPasses; ++pass)
        render::VibrationStopAll();
}

void UpdateOnlineKit()
{
    if (franchise::IsOnlineMatchMode())
        pending::OnlineKitUpdate();
}

}  // namespace

const MatchFrameRecord& MatchFrame()
{
    return hooks.frame;
}

bool MatchContinues()
{
    return hooks.continues;
}

void MatchContinuesClear()
{
    hooks.continues = false;
}

void MatchStart()
{
    MatchStartHookA();
    MatchStartHookB();
    SetSimSpeedFactorDefault();
    hooks.continues = true;
}

void MatchStartHookA()
{
    // With no settings store there are no stored options, and the textures keep what they had.
    (void)render::ReadTextureOptions();
    *FrameMeterLineIndexAddress() = kMatchMeterLine;
    hooks.frame = MatchFrameRecord{.lastDueTick = core::SysTicks60(), .lastMatchTick = CpuTimeUnits()};
    render::SetFpuControlWord(kFpuWord);
    if (const int32_t music = franchise::SettingsReadInt(franchise::kSystemOptions, "OMUS"_cc); music != 0) {
        CustomMusicStart();
        CustomMusicSetMode(static_cast<MusicMode>(music));
    }
    // Nothing a pad held in the menus may reach the match as a press.
    (void)PadClearValues(kAllPads);
    for (bool& fresh : hooks.fresh)
        fresh = true;
    // The resource library keeps no poll of its own to register: the match's frame polls it at each frame's end.
    pending::MatchUiStartHooks();
}

void MatchStartHookB()
{
    pending::MatchCameraStart();
    pending::MatchViewRenderCallbackInstall();
    platform::CentreCursorInWindow();
    if (franchise::GetGameModeType() == franchise::GameModeType::Franchise)
        franchise::MatchQuarterScoresArm();
    for (int32_t timer = 0; timer < match::kClockTimerCount; ++timer)
        match::ClockSetTimerTick(static_cast<match::ClockTimer>(timer), kClockRate);
    CustomMusicEnableSkip(false);
    ApplyMeterSwitches();
    core::TickClockAddTime(kStartTicks);
    hooks.frame.drawCounter = core::RandomDrawCountAndSeed();
    if (!IsPracticeDrillActive())
        (void)ApplyDisplaySettings(DisplayVsync::Stored);  // false only tells that the default mode was taken
    render::SelectLightMode();
    render::RenderMeterHold(kMeterHoldFrames);
    if (DeviceReady() && !franchise::IsOnlineMatchMode()) {
        // The first frames draw the match view until its cube map has been captured, so that the match does not
        // open on a picture without its reflections.
        const render::LoadingScreenGuard device;
        for (int32_t draw = 0; draw < kMostPrimingDraws; ++draw) {
            pending::TextureAnimationUpdate();
            render::ViewRenderAll();
            if (pending::CubeMapCaptureOnce())
                break;
        }
    }
    pending::MatchUiStartOfMatch();
}

void MatchEndHook()
{
    (void)ui::PauseLockAdd();
    if (franchise::IsOnlineMatchMode()) {
        pending::OnlineKitUpdate();
        pending::OnlineReportCollect();
        pending::OnlineReportSubmit();
    }
    StopEveryMotor();
    ui::InputSetScanMode(0);
    pending::MatchUiLayerFlagClear();
    hooks.analogue = nullptr;
    render::ScreenTransitionRelease();
    UpdateOnlineKit();
    pending::MatchUiCamerasRelease();
    pending::MatchAudioSceneStop();
    render::GfxSyncRenderLock();
    UpdateOnlineKit();
    SetSimSpeedFactorDefault();
    render::DeferredReleaseFlush();
    StopEveryMotor();
    ForgetRememberedUiHost();
    (void)PadSetProperty(kAllPads, PadProperty::Sampler, {.sampler = MatchPadFilter});
    if (!IsPracticeDrillActive())
        match::StaticsRelease();
    match::ResetMatchMemories();
    UpdateOnlineKit();
    hooks.continues = false;
}

bool InGameFrameStep()
{
    MatchFrameRecord& frame = hooks.frame;
    const uint32_t now = core::SysTicks60();
    const uint32_t elapsed = now - frame.lastDueTick;
    const InGamePace pace = PaceInGame(elapsed, frame.lateFrames);
    const bool online = franchise::IsOnlineMatchMode();
    if (online)
        pending::OnlineKitUpdate();
    const bool refused = online && pace.due && !OnlineMatchFrameCheck();
    render::SetFpuControlWord(kFpuWord);
    pending::AudioStreamPoll();
    pending::SelectTextureSet(0);
    // The ball's and the props' places at the start of a step are taken by their own passes of the frame, so the
    // world has nothing to prepare before the steps.

    // The match flow has ended the match once it has left every phase, or its phases have gone with their module.
    if (hooks.continues && (!match::PlayPhasesExist() || match::CurrentPlayPhase() == match::PlayPhase::None))
        hooks.continues = false;
    const uint32_t matchTick = CpuTimeUnits();
    if (pace.due && !refused && hooks.continues) {
        frame.lastDueTick = now;
        frame.frameSteps = 0;
        RunSimulationSteps();
    }
    if (pace.due) {
        if (MatchOverlayDepth() > 0)
            RunOverlaySteps(matchTick);
        frame.lastMatchTick = matchTick;
        pending::SceneStepUpdates(pending::SceneUpdateStage::PostStep);
        for (int32_t step = 0; step < frame.frameSteps; ++step)
            render::ScreenTransitionTick();
    }
    // The device stays held from the drawing to the flip, which comes after the frame's end-of-frame work.
    std::optional<render::LoadingScreenGuard> device;
    bool drawn = false;
    if (IsAppActive() && pace.due && !pace.skipDraw && !refused && frame.frameSteps > 0 && DeviceReady()) {
        device.emplace();
        drawn = DrawMatch(TheGameApp());
    }
    if (pace.due && !refused) {
        pending::SceneStepUpdates(pending::SceneUpdateStage::EndOfFrame);
        AudioDirectorFrame();
        MatchPresentationTick();
    }
    render::RenderMeterFrame();
    if (drawn)
        (void)render::GfxFlip();  // the frame parity it answers is not needed here
    device.reset();
    if (frame.frameSteps > 0)
        CustomMusicService(IsAppActive());
    PumpMessages(true);
    // Whatever the resource library has finished loading is delivered now; a match off the network times none of
    // its loads, so everything that has arrived is due.
    core::ResStreamPoll(core::kResEveryClock);
    render::SetFpuControlWord(kFpuWord);
    pending::AudioStreamPoll();
    if (!IsAppActive() && !online)
        platform::WaitForWindowEvent(kInactiveSleepMs);
    else if (!pace.due)
        // Nothing is due before the next tick: the pass waits for the window instead of spinning.
        platform::WaitForWindowEvent(elapsed >= kTicksPerStep ? kMsPerTick : (kTicksPerStep - elapsed) * kMsPerTick);
    if (hooks.continues && match::CurrentPlayPhase() == match::PlayPhase::None)
        hooks.continues = false;
    return hooks.continues;
}

float QuantiseToSevenths(float channel)
{
    const float v = std::trunc((StickDeadZone(channel) + kQuantiseBias) * kSevenths) / kSevenths - 1.0f;
    return std::fabs(v) < kSmallest ? 0.0f : v;
}

float AnalogueSourceValue(uint32_t reading)
{
    const auto scaled = static_cast<float>((reading + kAnalogueOffset) & kAnalogueMask) * kAnalogueScale;
    return QuantiseToSevenths(scaled * 2.0f - 1.0f);
}

void SetMatchAnalogueSource(AnalogueSource source)
{
    hooks.analogue = source;
}

void MatchPadMarkFresh(int32_t pad)
{
    if (pad >= 0 && pad < kPadCount)
        hooks.fresh[static_cast<size_t>(pad)] = true;
}

void MatchPadFilter(int32_t pad, std::span<float> destination, std::span<float> values)
{
    const size_t count = std::min(destination.size(), values.size());
    const bool local = !franchise::IsOnlineMatchMode() || pending::NetworkPadIsLocal(pad);
    std::array<float, kPadControls> read{};
    const std::span<float> fresh = std::span(read).first(std::min(values.size(), read.size()));
    if (!local || !ReadPadControls(pad, fresh)) {
        std::copy_n(values.begin(), count, destination.begin());
        std::ranges::fill(values, 0.0f);
        return;
    }
    const bool padFresh = pad >= 0 && pad < kPadCount && hooks.fresh[static_cast<size_t>(pad)];
    if (!padFresh)
        std::copy_n(values.begin(), count, destination.begin());
    std::ranges::copy(fresh, values.begin());
    for (size_t control = kFirstStick; control <= kLastStick && control < values.size(); ++control)
        values[control] = QuantiseToSevenths(values[control]);
    if (hooks.analogue != nullptr && kAnalogueControl < values.size())
        values[kAnalogueControl] = AnalogueSourceValue(hooks.analogue());
    if (padFresh) {
        std::copy_n(values.begin(), count, destination.begin());
        hooks.fresh[static_cast<size_t>(pad)] = false;
    }
}

}  // namespace shell
