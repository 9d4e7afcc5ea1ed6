// Game controllers plugged in and pulled out while the game runs, and the switch between the window and the full
// screen: a pad found by the hot-plug pass drives its own pad slot through the controller mapping, so that its
// presses, sticks and releases reach an input rule set on its own port; pulling it out lets go of whatever it
// held; Alt+Enter flips the window's mode and back, tells the key blocker each time, and keeps the pads as they are.
#include "../render/gl_fixture.h"
#include "core/input/remap_table.h"
#include "core/memory/heap.h"
#include "platform/window/game_controllers.h"
#include "platform/window/host_services.h"
#include "platform/window/window_events.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "shell/app/game_app.h"
#include "shell/flow/match_hooks.h"
#include "shell/input/controller_map.h"
#include "shell/input/input_contexts.h"
#include "shell/input/input_devices.h"
#include "shell/input/pad_services.h"
#include "shell/input/pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using platform::PadAxis;
using platform::PadButton;

constexpr int32_t kFirstControllerDevice = 2;  // after the keyboard and the keyboard with the mouse
constexpr uint32_t kAccept = 7;                // the Enter key's event: the pad's south face button
constexpr uint32_t kUp = 2;                    // the up arrow's: the pad's cross up
constexpr uint32_t kStickY = 17;               // the left stick's vertical axis, up positive
constexpr uint32_t kEveryFrame = 144;          // raised on every pad every frame
constexpr size_t kCodesPerCell = 2;

struct Seen {
    int32_t port = 0;
    uint32_t type = 0;
    float value = 0;
};

/// Takes the events as the match's and the menus' rule sets do, through the rule set's dispatch.
class RecordingRules final : public shell::InputRuleSet {
public:
    std::vector<Seen> seen;

protected:
    void Handle(int32_t port, uint32_t type, float value) override { seen.push_back({port, type, value}); }
};
RecordingRules* rules = nullptr;

void ToRules(int32_t port, uint32_t type, float value)
{
    rules->Dispatch(port, type, value);
}

class ControllerInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        rules = &rules_;
        constexpr uint32_t kHeapBytes = 1 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_TRUE(controllers_.Started());
        ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
        ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::Ok);
        ASSERT_EQ(core::RemapInit(shell::kPadCount, shell::kPadControls, kCodesPerCell), core::ErrorCode::Ok);
        shell::InitControllerRows();
        shell::PadSetProperty(shell::kAllPads, shell::PadProperty::Sampler, {.sampler = shell::MatchPadFilter});
        for (int32_t device = 0; device < shell::InputDeviceCount(); ++device)
            shell::AttachInputDevice(device);
        shell::PadSetProperty(shell::kAllPads, shell::PadProperty::Callback, {.callback = ToRules});
    }
    void TearDown() override
    {
        if (pad_)
            platform::DetachVirtualPad(*pad_);
        shell::FreeControllerRows();
        EXPECT_EQ(core::RemapShutdown(), core::ErrorCode::Ok);
        EXPECT_EQ(shell::PadShutdown(), shell::PadStatus::Ok);
        EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
        core::MemShutdown();
        rules = nullptr;
    }

    void PlugIn()
    {
        pad_ = platform::AttachVirtualPad();
        ASSERT_TRUE(pad_.has_value()) << "the host can make no virtual pad";
    }

    /// One frame of the pads: the hot-plug pass, then every pad sampled and its bindings raised.
    std::vector<Seen> Frame(int32_t port = kFirstControllerDevice)
    {
        rules_.seen.clear();
        shell::InputHotPlugStep();
        shell::PadFireCallback(shell::kAllPads);
        shell::PadEvaluateBindings(shell::kAllPads);
        std::vector<Seen> fromPort;
        std::ranges::copy_if(rules_.seen, std::back_inserter(fromPort),
                             [port](const Seen& s) { return s.port == port && s.type != kEveryFrame; });
        return fromPort;
    }

    static bool Has(const std::vector<Seen>& seen, uint32_t type, float value)
    {
        return std::ranges::any_of(seen, [&](const Seen& s) { return s.type == type && s.value == value; });
    }

    /// The host reads these as its systems start, which is before SetUp: the test's window is hidden and never has
    /// the focus, which the host asks before it lets a pad be read, so here the pads read as they do for the game
    /// in front.
    struct HostSettings {
        HostSettings()
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
        }
    };
    const HostSettings settings_;
    const platform::WindowSystem host_;
    const platform::ControllerSystem controllers_;
    RecordingRules rules_;
    std::optional<platform::VirtualPadHandle> pad_;
};

TEST_F(ControllerInput, APadPluggedInWhileRunningReachesTheRulesAndLetsGoWhenPulledOut)
{
    const int32_t before = shell::InputDeviceCount();
    ASSERT_EQ(before, kFirstControllerDevice) << "the keyboard and the keyboard with the mouse come first";
    PlugIn();
    EXPECT_TRUE(Frame().empty()) << "a pad at rest raises nothing";
    ASSERT_EQ(shell::InputDeviceCount(), before + 1);
    EXPECT_EQ(shell::InputDeviceType(kFirstControllerDevice), shell::kControllerKind);
    EXPECT_EQ(shell::ControllerSlotType(kFirstControllerDevice), 10);
    EXPECT_EQ(shell::PadGetProperty(kFirstControllerDevice, shell::PadProperty::Device).number, kFirstControllerDevice)
        << "the pad drives the pad slot of its own number";

    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, true));
    std::vector<Seen> seen = Frame();
    EXPECT_TRUE(Has(seen, kAccept, 1.0f));
    EXPECT_FALSE(Has(Frame(), kAccept, 1.0f)) << "a held button is pressed once";
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, false));
    EXPECT_TRUE(Has(Frame(), kAccept, 0.0f));

    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::Up, true));
    EXPECT_TRUE(Has(Frame(), kUp, 1.0f));
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::Up, false));
    (void)Frame();  // the cross's release

    // The stick's dead zone holds a small push back; past it the stick reads up as positive.
    ASSERT_TRUE(platform::SetVirtualPadAxis(*pad_, PadAxis::LeftY, -6000));
    seen = Frame();
    EXPECT_FALSE(std::ranges::any_of(seen, [](const Seen& s) { return s.type == kStickY; }));
    ASSERT_TRUE(platform::SetVirtualPadAxis(*pad_, PadAxis::LeftY, -32768));
    seen = Frame();
    EXPECT_TRUE(std::ranges::any_of(seen, [](const Seen& s) { return s.type == kStickY && s.value > 0.9f; }));
    ASSERT_TRUE(platform::SetVirtualPadAxis(*pad_, PadAxis::LeftY, 0));
    (void)Frame();

    // Pulled out with its button held: the device reads as absent and its pad lets the button go.
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, true));
    EXPECT_TRUE(Has(Frame(), kAccept, 1.0f));
    ASSERT_TRUE(platform::DetachVirtualPad(*pad_));
    pad_.reset();
    seen = Frame();
    EXPECT_FALSE(shell::InputDevicePresent(kFirstControllerDevice));
    EXPECT_EQ(shell::InputDevicePoll(kFirstControllerDevice), shell::DeviceStatus::PollFailed);
    EXPECT_TRUE(Has(seen, kAccept, 0.0f));
    EXPECT_TRUE(Frame().empty());

    // Plugged in again, it takes back the index it left, so its pad slot drives from it once more.
    PlugIn();
    (void)Frame();
    EXPECT_EQ(shell::InputDeviceCount(), before + 1);
    EXPECT_TRUE(shell::InputDevicePresent(kFirstControllerDevice));
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, true));
    EXPECT_TRUE(Has(Frame(), kAccept, 1.0f));
}

TEST_F(ControllerInput, AClosedPadStaysClosedUntilARescanFindsIt)
{
    PlugIn();
    (void)Frame();
    ASSERT_EQ(shell::InputDeviceClose(kFirstControllerDevice), shell::DeviceStatus::Ok);
    (void)Frame();
    EXPECT_FALSE(shell::InputDevicePresent(kFirstControllerDevice)) << "still plugged in, but let go";
    std::vector<uint8_t> state(shell::InputDeviceStateSize(), 0xEE);
    EXPECT_EQ(shell::InputDeviceRead(kFirstControllerDevice, state), shell::DeviceStatus::NoDevice);
    ASSERT_EQ(shell::InputDevicesRescan(), shell::DeviceStatus::Ok);
    EXPECT_TRUE(shell::InputDevicePresent(kFirstControllerDevice));
    EXPECT_EQ(shell::InputDeviceType(kFirstControllerDevice), shell::kControllerKind);
}

TEST_F(ControllerInput, AltEnterFlipsTheWindowToTheFullScreenAndBackKeepingThePad)
{
    test::KeepGlLibraryLoaded();
    shell::GameApp& app = shell::TheGameApp();
    app.hiddenWindow = true;
    ASSERT_EQ(render::D3DAppCreate(app), render::kAppOk);
    render::DeviceLayerInit();
    ASSERT_TRUE(app.windowed);
    PlugIn();
    (void)Frame();
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, true));
    EXPECT_TRUE(Has(Frame(), kAccept, 1.0f)) << "the pad reaches the rules before the switch";
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, false));
    EXPECT_TRUE(Has(Frame(), kAccept, 0.0f));
    platform::StartKeyBlocker();

    const platform::WindowEvent altEnter{
        .message = platform::WindowMessage::KeyDown, .key = platform::kKeyEnter, .alt = true};
    platform::PostWindowEvent(altEnter);
    shell::PumpMessages(true);
    EXPECT_FALSE(app.windowed);
    EXPECT_TRUE(platform::WindowShowsFullScreen());
    EXPECT_EQ(platform::LastKeyBlockerMessage(), platform::kEnableKeyBlocker);
    EXPECT_TRUE(shell::QueuedUiInput().empty()) << "the window's command is no key for the screens";

    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, true));
    EXPECT_TRUE(Has(Frame(), kAccept, 1.0f)) << "the pad outlives the switch";

    platform::PostWindowEvent(altEnter);
    shell::PumpMessages(true);
    EXPECT_TRUE(app.windowed);
    EXPECT_FALSE(platform::WindowShowsFullScreen());
    EXPECT_EQ(platform::LastKeyBlockerMessage(), platform::kDisableKeyBlocker);
    ASSERT_TRUE(platform::SetVirtualPadButton(*pad_, PadButton::South, false));
    EXPECT_TRUE(Has(Frame(), kAccept, 0.0f));

    // A display change tells the blocker the window's mode first, even when that mode is set already.
    const uint32_t width = app.desiredWidth;
    const uint32_t height = app.desiredHeight;
    ASSERT_TRUE(shell::ChangeDisplayMode(width, height, 32, 60, false, true));
    platform::SendKeyBlocker(false);
    EXPECT_TRUE(shell::ChangeDisplayMode(width, height, 32, 60, false, true));
    EXPECT_EQ(platform::LastKeyBlockerMessage(), platform::kDisableKeyBlocker);
    EXPECT_TRUE(app.windowed);

    platform::StopKeyBlocker();
    EXPECT_EQ(platform::LastKeyBlockerMessage(), platform::kExitKeyBlocker);
    render::DeviceLayerShutdown();
    shell::CloseApplicationWindow();
}

}  // namespace
