// The office camera's modes: the free mode takes a port's input and gives it back, its input turns and moves the
// camera by set, and every mode's view comes from the camera's angles.
#include "office/rooms/free_camera.h"

#include "office/rooms/scene_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace office {
namespace {

// A small input layer: which ports have a device, and each port's callback.
std::array<bool, kFreeCameraPorts> devices{};
std::array<PortCallback, kFreeCameraPorts> callbacks{};
bool refuses = false;
int installs = 0;

void ContextInput(int32_t, uint32_t, float) {}
void OtherContextInput(int32_t, uint32_t, float) {}

class FreeCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devices = {};
        callbacks.fill(&ContextInput);
        refuses = false;
        installs = 0;
        OfficeSetInputPorts({[](int32_t port) { return devices[static_cast<size_t>(port)]; },
                             [](int32_t port) { return callbacks[static_cast<size_t>(port)]; },
                             [](int32_t port, PortCallback callback) {
                                 if (refuses)
                                     return false;
                                 ++installs;
                                 callbacks[static_cast<size_t>(port)] = callback;
                                 return true;
                             }});
        OfficeCameraState() = OfficeCamera{};
    }
    void TearDown() override
    {
        OfficeCameraSetMode(kCameraNormal);
        OfficeSetInputPorts({});
    }
};

TEST(FreeCameraRemap, ValuesPastTheDeadZoneSpreadOverTheWholeRange)
{
    const std::pair<float, float> cases[] = {{0, 0}, {0.1f, 0.1f},   {0.2f, 0.2f}, {-0.2f, -0.2f},  {0.6f, 0.5f},
                                             {1, 1}, {-0.6f, -0.5f}, {-1, -1},     {0.21f, 0.0125f}};
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(FreeCameraRemap(in), out, 1e-6f) << in;
}

TEST_F(FreeCameraTest, TheFreeModeTakesTheFirstPortWithADeviceAndGivesItsCallbackBack)
{
    devices[3] = devices[7] = true;
    OfficeCameraSetMode(kCameraFree);
    const OfficeCamera& camera = OfficeCameraState();
    EXPECT_EQ(camera.freePort, 3);
    EXPECT_EQ(callbacks[3], &ContextInput) << "nothing is installed before the update";

    OfficeCameraUpdate();
    OfficeCameraUpdate();
    EXPECT_EQ(callbacks[3], &OfficeFreeCameraInput);
    EXPECT_EQ(callbacks[7], &ContextInput) << "only the chosen port";
    EXPECT_EQ(installs, 1);

    // A context change puts its own callback on the port; the free input comes back and that one is kept.
    callbacks[3] = &OtherContextInput;
    OfficeCameraUpdate();
    EXPECT_EQ(callbacks[3], &OfficeFreeCameraInput);

    OfficeCameraSetMode(kCameraNormal);
    EXPECT_EQ(callbacks[3], &OtherContextInput);
    EXPECT_EQ(OfficeCameraMode(), kCameraNormal);
    OfficeCameraUpdate();
    EXPECT_EQ(callbacks[3], &OtherContextInput) << "the normal mode installs nothing";
}

TEST_F(FreeCameraTest, WithoutADeviceThePortIsZeroAndARefusingPortKeepsItsOwn)
{
    OfficeCameraSetMode(kCameraFree);
    EXPECT_EQ(OfficeCameraState().freePort, 0);
    refuses = true;
    OfficeCameraUpdate();
    EXPECT_EQ(callbacks[0], &ContextInput);
    EXPECT_FALSE(OfficeCameraState().installed);
    // Leaving a mode that never installed hands back nothing, so the port keeps whatever it has.
    callbacks[0] = &OtherContextInput;
    refuses = false;
    OfficeCameraSetMode(kCameraNormal);
    EXPECT_EQ(callbacks[0], &OtherContextInput);
    EXPECT_EQ(installs, 0);
}

TEST_F(FreeCameraTest, ResettingTheRoomsHandsThePortBack)
{
    OfficeCameraSetMode(kCameraFree);
    OfficeCameraUpdate();
    ASSERT_EQ(callbacks[0], &OfficeFreeCameraInput);
    ASSERT_TRUE(OfficeRoomsReset());
    EXPECT_EQ(callbacks[0], &ContextInput);
    EXPECT_EQ(OfficeCameraMode(), kCameraNormal);
}

struct ChannelCase {
    bool turnSet;
    uint32_t channel;
    float value;
    std::array<float, 3> move;  ///< with the camera heading along +y: across, ahead, up
    float headingDegrees;
    float pitchDegrees;
};

TEST_F(FreeCameraTest, EachChannelMovesOrTurnsTheCameraByItsSet)
{
    const ChannelCase cases[] = {
        // Both sets.
        {false, 18, 0.6f, {}, 4 * 0.5f, 0},
        {true, 18, 0.6f, {}, 4 * 0.5f, 0},
        {false, 19, 1, {}, 0, -2},
        {true, 19, -1, {}, 0, 2},
        {false, 43, 1, {0, 0, -0.08f}, 0, 0},
        {true, 55, 1, {0, 0, -0.08f}, 0, 0},
        {false, 44, 0.6f, {0, 0, 0.5f * 0.08f}, 0, 0},
        {true, 56, 1, {0, 0, 0.08f}, 0, 0},
        // The move set.
        {false, 16, 1, {0.22f, 0, 0}, 0, 0},
        {false, 16, -0.6f, {-0.5f * 0.22f, 0, 0}, 0, 0},
        {false, 50, 1, {0.22f, 0, 0}, 0, 0},
        {false, 17, 1, {0, 0.22f, 0}, 0, 0},
        {false, 47, 1, {0, 0.22f, 0}, 0, 0},
        {false, 48, 1, {0, -0.22f, 0}, 0, 0},
        {false, 49, 1, {-0.22f, 0, 0}, 0, 0},
        {false, 16, 0.1f, {0.1f * 0.22f, 0, 0}, 0, 0},
        // The turn set: the sticks by their value, the buttons by fixed steps.
        {true, 16, 1, {}, -4, 0},
        {true, 17, 0.6f, {}, 0, 2 * 0.5f},
        {true, 47, 0.5f, {}, 0, 2},
        {true, 48, 1, {}, 0, -2},
        {true, 49, 1, {}, 4, 0},
        {true, 50, 0.3f, {}, -4, 0},
    };
    constexpr std::array<float, 3> kStart{1, 2, 3};
    for (const ChannelCase& c : cases) {
        OfficeCameraState() = OfficeCamera{};
        OfficeCameraSetMode(kCameraFree);
        OfficeCamera& camera = OfficeCameraState();
        camera.turnSet = c.turnSet;
        camera.position = camera.goal = kStart;
        camera.angles = {0x100000, 0, 0};
        OfficeFreeCameraInput(0, c.channel, c.value);
        const std::string what = std::to_string(c.channel) + (c.turnSet ? " turning" : " moving");
        for (size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(camera.position[axis], kStart[axis] + c.move[axis], 1e-5f) << what;
            EXPECT_EQ(camera.goal[axis], camera.position[axis]) << what << ": the goal moves alike";
        }
        const int32_t heading = static_cast<int32_t>(c.headingDegrees * kBinaryAnglePerDegree) & kBinaryAngleMask;
        EXPECT_EQ(camera.angles[1], heading) << what;
        EXPECT_EQ(camera.goalAngles[1], heading) << what << ": the goal heading turns alike";
        const int32_t pitch =
            (0x100000 + static_cast<int32_t>(c.pitchDegrees * kBinaryAnglePerDegree)) & kBinaryAngleMask;
        EXPECT_EQ(camera.angles[0], pitch) << what;
        OfficeCameraSetMode(kCameraNormal);
    }
}

TEST_F(FreeCameraTest, MovesAreTurnedByTheHeadingAndAnglesStayWithin24Bits)
{
    OfficeCameraSetMode(kCameraFree);
    OfficeCamera& camera = OfficeCameraState();
    // A heading angle of minus a quarter turn looks along -x (as a camera stop of heading 90 does): ahead is -x,
    // across (to the view's right) is +y.
    camera.angles = {0xC00000, 0xC00000, 0};
    OfficeFreeCameraInput(0, 17, 1);
    OfficeFreeCameraInput(0, 16, 1);
    EXPECT_NEAR(camera.position[0], -0.22f, 1e-5f);
    EXPECT_NEAR(camera.position[1], 0.22f, 1e-5f);
    const std::array<float, 3> forward = OfficeCameraForward(camera);
    EXPECT_NEAR(forward[0], -1, 1e-5f) << "the view looks where the camera moves ahead";

    camera.angles[1] = 0xFFFFF0;
    OfficeFreeCameraInput(0, 49, 1);
    camera.turnSet = true;
    OfficeFreeCameraInput(0, 49, 1);
    EXPECT_EQ(camera.angles[1], (0xFFFFF0 + static_cast<int32_t>(4 * kBinaryAnglePerDegree)) & kBinaryAngleMask);
    EXPECT_GE(camera.angles[1], 0);
    camera.angles[0] = 8;
    OfficeFreeCameraInput(0, 48, 1);
    EXPECT_EQ(camera.angles[0], (8 - static_cast<int32_t>(2 * kBinaryAnglePerDegree)) & kBinaryAngleMask);
}

TEST_F(FreeCameraTest, ChannelFiftyFourTogglesTheSetsOnlyAtOneAndTheModeStartsWithMoving)
{
    OfficeCameraSetMode(kCameraFree);
    OfficeCamera& camera = OfficeCameraState();
    EXPECT_FALSE(camera.turnSet);
    OfficeFreeCameraInput(0, 54, 0.5f);
    EXPECT_FALSE(camera.turnSet);
    OfficeFreeCameraInput(0, 54, 1.0f);
    EXPECT_TRUE(camera.turnSet);
    OfficeFreeCameraInput(0, 16, 1);
    EXPECT_EQ(camera.position, (std::array<float, 3>{})) << "turning, not moving";
    OfficeFreeCameraInput(0, 54, 1.0f);
    EXPECT_FALSE(camera.turnSet);
    OfficeFreeCameraInput(0, 54, 1.0f);
    OfficeCameraSetMode(kCameraNormal);
    OfficeCameraSetMode(kCameraFree);
    EXPECT_FALSE(OfficeCameraState().turnSet);
}

TEST_F(FreeCameraTest, OutsideTheFreeModeItsInputDoesNothing)
{
    OfficeCamera& camera = OfficeCameraState();
    OfficeFreeCameraInput(0, 16, 1);
    OfficeFreeCameraInput(0, 18, 1);
    OfficeFreeCameraInput(0, 54, 1);
    EXPECT_EQ(camera.position, (std::array<float, 3>{}));
    EXPECT_EQ(camera.angles, (std::array<int32_t, 3>{}));
    EXPECT_FALSE(camera.turnSet);
}

TEST_F(FreeCameraTest, SnapJumpsToTheGoalOnceAndEachModeClosesOnItAtItsOwnPace)
{
    OfficeCamera& camera = OfficeCameraState();
    camera.snap = false;
    camera.goal = {10, 0, 0};
    camera.lookGoal = {10, 10, 0};
    OfficeCameraSetSnap();
    OfficeCameraUpdate();
    EXPECT_EQ(camera.position, camera.goal);
    EXPECT_FALSE(camera.snap);
    camera.goal = {20, 0, 0};
    OfficeCameraUpdate();
    EXPECT_FLOAT_EQ(camera.position[0], 10 + 10 * 0.15f);

    // The free mode follows a goal given from elsewhere by 0.3 of the way a frame, its look point alike, and keeps
    // the angles that its steering gave: after n frames 0.7^n of the distance is left.
    OfficeCameraSetMode(kCameraFree);
    camera.position = {0, 0, 0};
    camera.look = {0, 10, 0};
    camera.goal = {10, 0, -5};
    camera.lookGoal = {0, 10, 10};
    camera.angles = {0x123456, 0x654321, 0};
    float left = 1;
    for (int frame = 1; frame <= 12; ++frame) {
        OfficeCameraUpdate();
        left *= 0.7f;
        ASSERT_NEAR(camera.position[0], 10 * (1 - left), 1e-4f) << frame;
        ASSERT_NEAR(camera.position[2], -5 * (1 - left), 1e-4f) << frame;
        ASSERT_NEAR(camera.look[2], 10 * (1 - left), 1e-4f) << frame;
        ASSERT_NEAR(camera.velocity[0], 10 * left * 0.3f / 0.7f, 1e-4f) << frame << ": the step just taken";
    }
    EXPECT_NEAR(camera.position[0], 10, 0.2f) << "within 2% of the goal after twelve frames";
    EXPECT_EQ(camera.angles, (std::array<int32_t, 3>{0x123456, 0x654321, 0})) << "the free view is not aimed";

    // Steering moves the camera and its goal alike, so the next update has nothing to catch up.
    camera.position = camera.goal = {1, 2, 3};
    camera.angles = {0xC00000, 0, 0};
    OfficeFreeCameraInput(0, 17, 1);
    OfficeCameraUpdate();
    EXPECT_NEAR(camera.position[1], 2 + 0.22f, 1e-5f);
    EXPECT_EQ(camera.velocity, (std::array<float, 3>{}));

    OfficeCameraSetSnap();
    camera.goal = {-4, 0, 0};
    OfficeCameraUpdate();
    EXPECT_EQ(camera.position, camera.goal) << "a snap jumps in the free mode too";
}

TEST_F(FreeCameraTest, TheNormalModeAimsAtItsLookPointAsTheCameraStopsDo)
{
    // A stop at (1, 2, 3) with heading 90 and pitch 0 looks at (-9, 2, 3) with both angles at three quarter turns.
    OfficeCamera& camera = OfficeCameraState();
    camera.goal = {1, 2, 3};
    camera.lookGoal = {-9, 2, 3};
    OfficeCameraUpdate();
    EXPECT_NEAR(camera.angles[1], 0xC00000, 2);
    EXPECT_NEAR(camera.angles[0], 0xC00000, 2);
    const std::array<float, 3> forward = OfficeCameraForward(camera);
    EXPECT_NEAR(forward[0], -1, 1e-5f);
    EXPECT_NEAR(forward[1], 0, 1e-5f);
    EXPECT_NEAR(forward[2], 0, 1e-5f);

    // Up and ahead: the forward direction comes back from the angles.
    camera.lookGoal = {1, 5, 7};
    camera.snap = true;
    OfficeCameraUpdate();
    const std::array<float, 3> expected{0, 0.6f, 0.8f};
    const std::array<float, 3> back = OfficeCameraForward(camera);
    for (size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(back[axis], expected[axis], 1e-5f);

    EXPECT_TRUE(OfficeCameraViewsByAngles(camera));
    camera.mode = kCameraAngles;
    EXPECT_TRUE(OfficeCameraViewsByAngles(camera));
    camera.mode = 2;
    EXPECT_FALSE(OfficeCameraViewsByAngles(camera));
    camera.mode = kCameraNormal;
}

}  // namespace
}  // namespace office
