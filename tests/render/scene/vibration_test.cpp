// Vibration requests: which pads may shake, and that a request never lowers a stronger one.
#include "render/scene/vibration.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Sends requests by pad and reads the motor records they change. The query installed in set-up
// maps pad 0 to device 2 and any other pad to -1, meaning no device, so the effect of pad 0 shows
// in record 2. Records and enable flags belong to the module and outlast a test, so set-up enables
// everything and tear-down disables it and removes the query.
constexpr int32_t kPadWithDevice = 0;
constexpr int32_t kPadWithout = 5;

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VibrationSetPadDeviceQuery([](int32_t pad) { return pad == kPadWithDevice ? 2 : -1; });
        VibrationEnableAll();
    }
    void TearDown() override
    {
        VibrationDisableAll();
        VibrationSetPadDeviceQuery(nullptr);
    }
    const Motor& Strong() { return VibrationRecord(2).strong; }
};

TEST_F(VibrationTest, AStrongerRequestIsNeverLoweredAndAnEqualOneTakesItsFrames)
{
    VibrateStrong(kPadWithDevice, 100, 30);
    // 50 is below the running 100, so the request is dropped whole and its 90 frames do not count
    // either.
    VibrateStrong(kPadWithDevice, 50, 90);
    EXPECT_EQ(Strong().strength, 100);
    EXPECT_EQ(Strong().frames, 30);
    VibrateStrong(kPadWithDevice, 100, 60);
    EXPECT_EQ(Strong().frames, 60);
    VibrateWeak(kPadWithDevice, 12);
    EXPECT_EQ(VibrationRecord(2).weak.strength, 1);
    // Written directly, since a weak request takes only a duration and sets the strength to 1.
    VibrationRecord(2).weak.strength = 3;
    VibrateWeak(kPadWithDevice, 40);
    EXPECT_EQ(VibrationRecord(2).weak.frames, 12) << "a weak request leaves a motor above 1";
    VibrationStop(kPadWithDevice);
    EXPECT_EQ(Strong().strength, 0);
    EXPECT_EQ(VibrationRecord(2).weak.strength, 0);
}

TEST_F(VibrationTest, PadsWithoutADeviceOrWithTheGlobalEnableOffChangeNothing)
{
    VibrateStrong(kPadWithout, 200, 10);
    for (uint32_t device = 0; device < kVibrationDevices; ++device)
        EXPECT_EQ(VibrationRecord(device).strong.strength, 0);
    VibrationSetActive(false);
    VibrateStrong(kPadWithDevice, 200, 10);
    EXPECT_EQ(Strong().strength, 0);
}

TEST_F(VibrationTest, TheMatchSetUpLeavesTheGlobalEnableOff)
{
    VibrationSetupFromMatch();
    EXPECT_FALSE(VibrationActive());
    EXPECT_FALSE(VibrationDeviceEnabled(2)) << "no assignment names its controller";
    EXPECT_EQ(VibrationRecord(3).device, 3);
}

}  // namespace
