// The movie player's skip test reads the real input devices: a key held on the keyboard cuts the movie short, and
// nothing does while the test is off or no key is down.

#include "platform/window/keyboard_state.h"
#include "platform/window/window_events.h"
#include "shell/flow/loading.h"
#include "shell/input/input_devices.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint8_t kEscapeKey = 0x01;

TEST(MovieSkip, AKeyDownOnAnyDeviceSkipsOnlyWhenEnabled)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const platform::WindowSystem windowSystem;
    ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
    ASSERT_GT(shell::InputDeviceCount(), 0);

    // The flag tells of the last movie, whatever an earlier one did: a missing one was not cut short.
    EXPECT_FALSE(shell::PlayMovie("no-such-movie.vid", 0, shell::MovieSkip::Skippable, {}));
    EXPECT_FALSE(shell::MovieWasSkipped());
    EXPECT_TRUE(shell::MovieSkipCheck(true));
    EXPECT_FALSE(shell::MovieWasSkipped());

    platform::SetInjectedKey(kEscapeKey, true);
    EXPECT_TRUE(shell::MovieSkipCheck(false));
    EXPECT_FALSE(shell::MovieWasSkipped());
    EXPECT_FALSE(shell::MovieSkipCheck(true));
    EXPECT_TRUE(shell::MovieWasSkipped());

    platform::ClearInjectedKeys();
    EXPECT_TRUE(shell::MovieSkipCheck(true));
    EXPECT_FALSE(shell::PlayMovie("no-such-movie.vid", 0, shell::MovieSkip::Skippable, {}));
    EXPECT_FALSE(shell::MovieWasSkipped()) << "a skip of one movie does not stay with the next";
    EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
}

TEST(MovieSkip, AKeyTappedBeforeTheMovieBeganDoesNotCutItShort)
{
    constexpr int kEscapeScanCode = 41;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const platform::WindowSystem windowSystem;
    ASSERT_EQ(shell::InputDevicesInit({}), shell::DeviceStatus::Ok);
    // The answer that leads to a milestone's clip is a key that went down and up before the clip began.
    platform::CountKeyPress(kEscapeScanCode);
    shell::MovieSkipArm();
    EXPECT_TRUE(shell::MovieSkipCheck(true));
    EXPECT_FALSE(shell::MovieWasSkipped());
    // A tap while the movie plays still cuts it short.
    platform::CountKeyPress(kEscapeScanCode);
    EXPECT_FALSE(shell::MovieSkipCheck(true));
    EXPECT_TRUE(shell::MovieWasSkipped());
    EXPECT_EQ(shell::InputDevicesShutdown(), shell::DeviceStatus::Ok);
}

}  // namespace
