// The vibration of the controller devices, counted down once a frame and sent as a block: a motor runs its frames
// and then stops, a device that may not vibrate is left alone, and a device that is gone refuses the block. And the
// front end's input, which keeps the attract mode away while the user is at the menus.
#include "platform/window/keyboard_state.h"
#include "platform/window/window_events.h"
#include "render/scene/vibration.h"
#include "shell/input/controller_map.h"
#include "shell/input/input_contexts.h"
#include "shell/input/input_devices.h"
#include "shell/input/input_filter.h"
#include "shell/input/pads.h"
#include "ui/input/controller_scan.h"
#include "ui/screens/help_topics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kPad = 0;
constexpr uint32_t kDevice = 1;

class InputRumble : public ::testing::Test {
protected:
    void SetUp() override
    {
        render::VibrationSetPadDeviceQuery(
            [](int32_t pad) { return pad == kPad ? static_cast<int32_t>(kDevice) : -1; });
        render::VibrationEnableAll();
    }
    void TearDown() override
    {
        render::VibrationDisableAll();
        render::VibrationSetPadDeviceQuery(nullptr);
    }
    static std::array<uint8_t, 2> Sent() { return render::VibrationRecord(kDevice).sent; }
};

TEST_F(InputRumble, MotorsRunTheirFramesThenStopAndOnlyTheLowBytesAreSent)
{
    constexpr uint16_t kStrength = 0x12C;  // the block carries its low byte, 0x2C
    render::VibrateStrong(kPad, kStrength, 2);
    render::VibrateWeak(kPad, 1);
    struct Frame {
        std::array<uint8_t, 2> sent;
        uint16_t strongFrames;
    };
    const Frame frames[] = {
        {{1, 0x2C}, 1},  // both counted down a frame
        {{0, 0x2C}, 0},  // the weak motor had no frame left, so it stops
        {{0, 0}, 0},     // and now the strong one
    };
    for (const Frame& frame : frames) {
        shell::InputRumbleUpdate();
        EXPECT_EQ(Sent(), frame.sent);
        EXPECT_EQ(render::VibrationRecord(kDevice).strong.frames, frame.strongFrames);
    }
}

TEST_F(InputRumble, ADeviceThatMayNotVibrateIsNotCountedDown)
{
    render::VibrateStrong(kPad, 90, 5);
    render::VibrationDisableAll();  // stops the motors of the enabled devices, and then disables them
    render::VibrationRecord(kDevice).strong = {90, 5};
    shell::InputRumbleUpdate();
    EXPECT_EQ(render::VibrationRecord(kDevice).strong.frames, 5);
    EXPECT_EQ(Sent(), (std::array<uint8_t, 2>{0, 0}));
}

TEST(InputDevices, WritesAndClosesAreRefusedWithoutTheLibraryOrTheDevice)
{
    const std::array<uint8_t, shell::kRumbleBlockSize> block{};
    EXPECT_EQ(shell::InputDeviceWrite(0, block), shell::DeviceStatus::NotStarted);
    EXPECT_EQ(shell::InputDeviceClose(0), shell::DeviceStatus::NotStarted);
    // The host's keyboard and mouse are found once its window system is up.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const platform::WindowSystem host;
    ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
    ASSERT_EQ(shell::InputDeviceCount(), 2) << "the keyboard, and the keyboard with the mouse";
    EXPECT_EQ(shell::InputDeviceWrite(2, block), shell::DeviceStatus::NoDevice);
    EXPECT_EQ(shell::InputDeviceClose(2), shell::DeviceStatus::NoDevice);
    EXPECT_EQ(shell::InputDeviceWrite(1, {}), shell::DeviceStatus::NoDestination);
    EXPECT_EQ(shell::InputDeviceWrite(1, block), shell::DeviceStatus::Ok);
    EXPECT_EQ(shell::InputDeviceClose(1), shell::DeviceStatus::Ok);
    EXPECT_FALSE(shell::InputDevicePresent(1));
    EXPECT_EQ(shell::CountPresentInputDevices(), 1);
    EXPECT_EQ(shell::InputDeviceWrite(1, block), shell::DeviceStatus::NoDevice) << "a closed device is gone";
    EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
}

TEST(InputDevices, EachDeviceSeesEveryTapOnceWhicheverDevicesArePolled)
{
    // The Down arrow: the window system's scan code, and the key's bit in a device's state.
    constexpr int kDownScanCode = 81;
    constexpr int32_t kDownBit = 78;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const platform::WindowSystem host;
    ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
    const auto downAfterPoll = [](int32_t device) {
        std::vector<uint8_t> state(shell::InputDeviceStateSize());
        EXPECT_EQ(shell::InputDevicePoll(device), shell::DeviceStatus::Ok);
        EXPECT_EQ(shell::InputDeviceRead(device, state), shell::DeviceStatus::Ok);
        const size_t byte = shell::kStateDataOffset + static_cast<size_t>(shell::kDeviceDataBytes) + kDownBit / 8;
        return (state[byte] & (1u << (kDownBit % 8))) != 0;
    };
    // Only the keyboard is polled, as when one pad is in play: each tap, let go before the poll, reads as one
    // press. A tap was once latched until the last device was polled, so the keyboard saw the first tap held on.
    for (int tap = 0; tap < 3; ++tap) {
        platform::CountKeyPress(kDownScanCode);
        EXPECT_TRUE(downAfterPoll(0)) << "tap " << tap;
        EXPECT_FALSE(downAfterPoll(0)) << "tap " << tap << " is over";
    }
    // The other device was not polled meanwhile: it sees that the key was pressed, once.
    EXPECT_TRUE(downAfterPoll(1));
    EXPECT_FALSE(downAfterPoll(1));
    EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
}

TEST(ControllerScan, AChangedScanModeFindsThePadsWithAPresentControllerAndClearsALoss)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const platform::WindowSystem host;
    ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
    ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::Ok);
    ui::ControllerScanReset();
    // The keyboard drives pad 0 and the keyboard with the mouse pad 1; pad 3 names a device that was never found.
    for (int32_t pad = 0; pad < ui::kScannedPads; ++pad)
        shell::PadSetProperty(pad, shell::PadProperty::Device, {.number = shell::kNoDevice});
    shell::PadSetProperty(0, shell::PadProperty::Device, {.number = 0});
    shell::PadSetProperty(1, shell::PadProperty::Device, {.number = 1});
    shell::PadSetProperty(3, shell::PadProperty::Device, {.number = 5});
    const ui::ControllerScanState& scan = ui::ControllerScanView();

    ui::ControllerScanSetLoss(ui::ControllerLoss::Lost);
    ui::InputSetScanMode(3);
    EXPECT_EQ(ui::InputScanMode(), 3) << "the new mode is kept after its scan";
    EXPECT_EQ(scan.connectedCount, 2);
    EXPECT_TRUE(scan.connected[0]);
    EXPECT_TRUE(scan.connected[1]);
    EXPECT_FALSE(scan.connected[2]) << "no device, and no online peer";
    EXPECT_FALSE(scan.connected[3]);
    EXPECT_EQ(scan.connected, scan.connectedKept);
    EXPECT_EQ(scan.loss, ui::ControllerLoss::None);
    EXPECT_EQ(scan.pauseMenuController, ui::kNoScannedController);

    ASSERT_EQ(shell::InputDeviceClose(1), shell::DeviceStatus::Ok);
    ui::ControllerScanSetLoss(ui::ControllerLoss::Lost);
    ui::InputSetScanMode(3);
    EXPECT_EQ(scan.loss, ui::ControllerLoss::Lost) << "the same mode does not scan again";
    EXPECT_EQ(scan.connectedCount, 2);
    ui::InputSetScanMode(1);
    EXPECT_FALSE(scan.connected[1]) << "a closed device no longer counts";
    EXPECT_EQ(scan.connectedCount, 1);
    EXPECT_EQ(scan.loss, ui::ControllerLoss::None);

    ui::ControllerScanReset();
    EXPECT_EQ(shell::PadShutdown(), shell::PadStatus::Ok);
    EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
}

TEST(MenuInput, EveryEventButTheRawSticksRestartsTheAttractCount)
{
    constexpr uint32_t kSelect = 1;
    constexpr uint32_t kRawAxis = 144;
    const shell::InputCallback menus = shell::InputContextCallback(shell::InputContext::FrontEnd);
    ASSERT_NE(menus, nullptr);
    ui::AttractIdleReset();
    ui::AttractIdleTick();
    ui::AttractIdleTick();
    menus(0, kRawAxis, 0.5f);
    EXPECT_EQ(ui::AttractIdleCount(), 2) << "the sticks are sampled every frame, touched or not";
    menus(0, kSelect, 1.0f);
    EXPECT_EQ(ui::AttractIdleCount(), 0);
}

TEST(MenuInput, AnOpenProgressMessageHoldsBackButtonsAndKeysButTheHookSeesEverything)
{
    struct Case {
        uint32_t type;
        bool progress;
        bool console;
        bool reachesMenus;
    };
    constexpr Case kCases[] = {
        {1, false, false, true},  {1, true, false, false},  {19, true, false, false}, {20, true, false, true},
        {47, true, false, false}, {60, true, false, false}, {90, true, false, true},  {20, false, true, false},
    };
    static std::vector<uint32_t> hooked;
    shell::SetInputHook([](int32_t, uint32_t type, float) { hooked.push_back(type); });
    const shell::InputCallback menus = shell::InputContextCallback(shell::InputContext::FrontEnd);
    ASSERT_NE(menus, nullptr);
    for (const Case& c : kCases) {
        shell::SetProgressMessageOpen(c.progress);
        shell::SetConsoleReadsInput(c.console);
        hooked.clear();
        ui::AttractIdleReset();
        ui::AttractIdleTick();
        menus(0, c.type, 1.0f);
        EXPECT_EQ(hooked, std::vector<uint32_t>{c.type}) << c.type;
        EXPECT_EQ(ui::AttractIdleCount() == 0, c.reachesMenus) << "type " << c.type << " progress " << c.progress;
    }
    shell::SetProgressMessageOpen(false);
    shell::SetConsoleReadsInput(false);
    shell::SetInputHook(nullptr);
}

}  // namespace
