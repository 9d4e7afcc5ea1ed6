// The game camera with no window: its placement at once and its easing, the field's bounds and the end-zone easing,
// the mode change's messages and the camera-angle cycle.
#include "../match_fixture.h"
#include "match/people/entity.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"

#include <cmath>
#include <vector>

namespace match {
namespace {

using GameCameras = MatchFlowFixture;

// Drives the camera functions directly, mostly on cameras local to a test, and reads back
// position, angles, flags and view matrix. Setting a camera up, changing its offset or angles and
// then updating it is the usual path; two exact checks on a first update and a looser one on the
// next separate placement from easing. The block's own cameras, the role table and the matrix
// stacks are shared state, so tests that touch them depend on the fixture or on their own
// clean-up. This list collects what the role callback receives.
std::vector<CameraMessage> messages;

void Record(GameCamera&, CameraMessage message, void*)
{
    messages.push_back(message);
}

TEST_F(GameCameras, AFieldBoundedCameraEasesDownOverTheEndZone)
{
    // Easing depends on the down as well as on the flag, so an ordinary down is set before the
    // table of cases is run.
    GameCamera camera{};
    GameCameraInit(camera, {CameraViewKind::Free, 1, 0, 0});
    camera.flags |= static_cast<uint32_t>(CameraFlag::FieldBounded);
    camera.offset = {0, 0, 5.5f};
    RulesSetDown(1);
    struct Case {
        float y, height, placedY;
    };
    // At 70 and 75 the camera is held at 68 in both rows, yet the heights differ, so height
    // follows the target's y before it is bounded. At 70 it is 5.5 - 40/29, about 4.12; the same
    // slope would give about 3.78 at 75, so the 3.3 there pins a lower value than the slope alone.
    for (const Case& c : {Case{70, 5.5f - 2 * 20.0f / 29.0f, 68}, Case{75, 3.3f, 68}, Case{40, 5.5f, 40}}) {
        const CameraVec p = GameCameraPlace(camera, {0, c.y, 0});
        EXPECT_NEAR(p[2], c.height, 1e-4f) << c.y;
        EXPECT_FLOAT_EQ(p[1], c.placedY) << c.y;
    }
    RulesSetDown(kDownKickOff);
    EXPECT_FLOAT_EQ(GameCameraPlace(camera, {0, 70, 0})[2], 5.0f) << "a kick-off eases by a third, to 5 at least";
    camera.role = 3;
    EXPECT_FLOAT_EQ(GameCameraPlace(camera, {0, 70, 0})[2], 5.5f) << "role 3 does not ease but is bounded";
    EXPECT_FLOAT_EQ(GameCameraPlace(camera, {0, 70, 0})[1], 68);
}

TEST_F(GameCameras, ANewCameraIsPlacedOnItsFirstTargetAndThenEases)
{
    GameCamera camera{};
    GameCameraInit(camera, {CameraViewKind::Free, 1, 0, 0});
    camera.offset = {0, -10, 5};
    GameCameraUpdate(camera);
    EXPECT_FLOAT_EQ(camera.motion.position[1], -10);
    EXPECT_FLOAT_EQ(camera.motion.position[2], 5);
    camera.offset = {0, 10, 5};
    // One update must move the camera off -10 without reaching 10; the bounds leave the easing
    // rate free to change.
    GameCameraUpdate(camera);
    EXPECT_GT(camera.motion.position[1], -10);
    EXPECT_LT(camera.motion.position[1], 10) << "a moved target is approached, not jumped to";
}

TEST_F(GameCameras, EveryFrameRefreshesTheFollowPointOfBothViewsEvenWhenPlacedAtOnce)
{
    for (const CameraViewKind view : {CameraViewKind::Free, CameraViewKind::Orbit}) {
        for (const bool atOnce : {true, false}) {
            GameCamera camera{};
            GameCameraInit(camera, {view, 1, 0, 0});
            // Overwrites whatever flags the initialisation left, so the false case really takes
            // the easing path on a new camera. The point set next is a stale value that only a
            // refresh can turn into the centre.
            camera.flags = atOnce ? static_cast<uint32_t>(CameraFlag::PlaceAtOnce) : 0u;
            camera.followPoint = {5, 5, 0};
            GameCameraUpdate(camera);
            // Following nothing outside the pre-play, the point is the field's centre.
            EXPECT_EQ(camera.followPoint, (CameraVec{0, 0, 0})) << static_cast<int>(view) << " at once " << atOnce;
            EXPECT_EQ(camera.flags & static_cast<uint32_t>(CameraFlag::PlaceAtOnce), 0u);
        }
    }
}

TEST_F(GameCameras, AModeChangeSendsLeaveBeforeEnterEvenToTheSameMode)
{
    SetCameraRoleRow(6, {nullptr, nullptr, Record, CameraViewKind::Free});
    GameCamera camera{};
    GameCameraInit(camera, {CameraViewKind::Free, 6, 0, 0});
    // Drops anything recorded during initialisation, so the list holds just the messages of the
    // mode change.
    messages.clear();
    GameCameraSetOneMode(camera, camera.mode);
    EXPECT_EQ(messages, (std::vector<CameraMessage>{CameraMessage::LeaveMode, CameraMessage::EnterMode}));
    EXPECT_EQ(camera.previousMode, camera.mode);
    // Takes the recorder out of the row again, so later cameras of role 6 do not write to the
    // list.
    SetCameraRoleRow(6, {nullptr, nullptr, nullptr, CameraViewKind::Free});
}

TEST_F(GameCameras, AFixedPitchStaysWithinItsLimits)
{
    GameCamera camera{};
    GameCameraInit(camera, {CameraViewKind::Free, 1, 0, 0});
    // Angles are 24-bit fractions of a turn. 0xFF0000 is about -1.4 degrees; adding 45 would cross
    // zero, so the pitch stops at 0xFFA4FA, half a degree short of it. From the other side,
    // 0x810000 is about 181.4 degrees and taking 45 away stops at 0x805B05, about 180.5.
    GameCameraSetAngles(camera, {0xFF0000, 0, 0}, 5);
    GameCameraAddPitch(camera, 0x200000);
    EXPECT_EQ(camera.offsetAngles[0], 0xFFA4FA);
    GameCameraSetAngles(camera, {0x810000, 0, 0}, 5);
    GameCameraAddPitch(camera, -0x200000);
    EXPECT_EQ(camera.offsetAngles[0], 0x805B05);
}

TEST_F(GameCameras, TheBlockHoldsFourCamerasAndCyclesItsAngles)
{
    ASSERT_NE(GameCameraAt(0), nullptr);
    EXPECT_EQ(GameCameraAt(0)->role, 1);
    EXPECT_EQ(GameCameraAt(3)->role, 11);
    EXPECT_EQ(GameCameraAt(kActiveCameraSlot), GameCameraAt(0));
    EXPECT_EQ(GameCameraActiveIndex(), 0);
    // Slot 0 is made active again before the cycling checks, which read their result from that
    // slot.
    GameCameraSetActive(3);
    EXPECT_EQ(GameCameraActiveIndex(), 3);
    GameCameraSetActive(0);
    ReplaceSlotCamera(0, 19);
    CycleCameraAngle(1);
    EXPECT_EQ(GameCameraAt(0)->role, 13) << "forward from 19 wraps to 13";
    CycleCameraAngle(0);
    EXPECT_EQ(GameCameraAt(0)->role, 19);
    ReplaceSlotCamera(0, 0);
    CycleCameraAngle(1);
    EXPECT_EQ(GameCameraAt(0)->role, 0) << "a role outside the cycle is not cycled";
}

TEST_F(GameCameras, TheViewMovesTheCameraToTheOriginAndTurnsByItsAngles)
{
    // Only a start that reports Ok here is undone at the end; tables or stacks already running are
    // left to whoever started them.
    const bool ownAngles = core::AngleMathInit() == core::ErrorCode::Ok;
    const bool ownStacks = core::MatStacksInit(1) == core::ErrorCode::Ok;
    constexpr size_t kStack = 0;
    ASSERT_EQ(core::MatStackCreate(kStack, 4), core::ErrorCode::Ok);
    constexpr int32_t kPitch = 0x155555;    // 30 degrees
    constexpr int32_t kHeading = 0x200000;  // 45 degrees
    const core::Vec3T eye{3, -10, 5};
    const core::Vec3T point{8, 20, 1};
    const float apart = std::sqrt(5.0f * 5.0f + 30.0f * 30.0f + 4.0f * 4.0f);
    // The top of a stack is read without naming it, so the stack is selected after the view is
    // built and before the point is transformed.
    auto viewOf = [&](CameraViewKind kind, CameraAngles angles, core::Vec3T p) {
        GameCamera camera{};
        camera.viewKind = kind;
        camera.motion.position = {eye.x, eye.y, eye.z};
        camera.motion.angles = angles;
        EXPECT_TRUE(GameCameraBuildView(kStack, camera));
        (void)core::MatStackSelect(kStack);
        return core::Mat4TransformPoint(*core::MatStackTop(), p);
    };
    const core::Vec3T moved = viewOf(CameraViewKind::Free, {0, 0, 0}, point);
    EXPECT_NEAR(moved.x, 5, 1e-4f);
    EXPECT_NEAR(moved.y, 30, 1e-4f);
    EXPECT_NEAR(moved.z, -4, 1e-4f) << "with no angles the view only moves by the camera's position";
    // Height and horizontal distance, about 30.4, survive any turn about the up axis, so the last
    // check on x is the one that fails if the heading is ignored.
    const core::Vec3T turned = viewOf(CameraViewKind::Direct, {0, 0, kHeading}, point);
    EXPECT_NEAR(turned.z, -4, 1e-3f) << "the heading turns about the up axis";
    EXPECT_NEAR(std::hypot(turned.x, turned.y), std::hypot(5.0f, 30.0f), 1e-3f);
    EXPECT_GT(std::fabs(turned.x - 5), 1.0f);
    const core::Vec3T pitched = viewOf(CameraViewKind::Orbit, {kPitch, 0, 0}, point);
    EXPECT_NEAR(pitched.x, 5, 1e-3f) << "the pitch turns about the across axis";
    // The eye must land on the origin, and the other point must keep its distance of sqrt(25 + 900
    // + 16), about 30.7, with all three angles non-zero.
    for (const core::Vec3T p : {eye, point}) {
        const core::Vec3T v = viewOf(CameraViewKind::Free, {kPitch, 0x80000, kHeading}, p);
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        EXPECT_NEAR(length, p.y == eye.y ? 0.0f : apart, 1e-3f) << "the view is rigid, with the camera at its origin";
    }
    GameCamera other{};
    other.viewKind = static_cast<CameraViewKind>(2);
    // The identity goes onto the stack still selected by the last view, so an unchanged point
    // shows that the refused build left the matrix alone.
    core::MatStackLoad(core::Mat4Identity());
    EXPECT_FALSE(GameCameraBuildView(kStack, other)) << "a view kind of its own builds no view";
    EXPECT_EQ(core::Mat4TransformPoint(*core::MatStackTop(), point).y, point.y);
    core::MatStackDestroy(kStack);
    if (ownStacks)
        (void)core::MatStacksShutdown();
    if (ownAngles)
        (void)core::AngleMathShutdown();
}

TEST_F(GameCameras, AnOrbitCameraStandsAtItsDistanceLookingAlongItsPitchAndHeading)
{
    constexpr int32_t kPitch = 0xF00000;    // 22.5 degrees down
    constexpr int32_t kHeading = 0x400000;  // a quarter turn
    GameCamera camera{};
    CameraCreate(camera, {CameraViewKind::Orbit, 5, kNoEntity, 0});
    EXPECT_FLOAT_EQ(camera.motion.orbitDistance, 4.0f) << "the orbit's own distance until one is set";
    GameCameraSetOffset(camera, {10, 0, 0});
    GameCameraSetAngles(camera, {kPitch, kHeading, 0}, 5);
    GameCameraUpdate(camera);
    const CameraMotion& m = camera.motion;
    EXPECT_EQ(m.angles[0], kPitch);
    EXPECT_EQ(m.angles[2], kHeading) << "the record's second angle is the orbit's heading";
    // 0xF00000 is a full turn less 0x100000, hence -22.5 degrees. At distance 10 the camera stands
    // at x of about -9.24 and z of about 3.83.
    const float pitch = -22.5f * 3.14159265f / 180;
    EXPECT_NEAR(m.position[0], -10 * std::cos(pitch), 1e-3f) << "looking across the field from its far side";
    EXPECT_NEAR(m.position[1], 0, 1e-3f);
    EXPECT_NEAR(m.position[2], -10 * std::sin(pitch), 1e-3f) << "above the point it looks down at";
    GameCameraSetOffset(camera, {20, 0, 0});
    GameCameraUpdate(camera);
    EXPECT_GT(m.distance, 10.0f);
    EXPECT_LT(m.distance, 20.0f) << "a new distance is approached, not jumped to";
    EXPECT_FLOAT_EQ(m.fieldOfView, 45.0f);
}

TEST_F(GameCameras, TheHeldBallPointComesBackWithASnapshotOfTheCameras)
{
    core::StateBlockGroup* group = MatchStateCreate();
    ASSERT_NE(CameraBlockBallPoint(), nullptr);
    *CameraBlockBallPoint() = {{1, 2, 0}, 0, {}};
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group, core::MemHeapId::Main));
    // Stored before the mirroring, so the snapshot holds y = 2. The mirror makes it -2, and 2
    // returns only if the ball point lies in memory the group's snapshot covers.
    core::StoreStateBlockSnapshot(*group);
    MirrorCameraBallPoint();
    EXPECT_FLOAT_EQ(CameraBlockBallPoint()->point[1], -2);
    core::DetachStateBlockGroup(*group);
    core::RestoreStateBlockGroup(*group);
    EXPECT_EQ(CameraBlockBallPoint()->point, (CameraVec{1, 2, 0}));
    core::FreeStateBlockSnapshot(*group);
}

TEST_F(GameCameras, TheBallPointIsClampedToTheStadium)
{
    // Each horizontal axis is limited on its own and keeps its sign: 40 becomes about 31.67 and
    // -70 becomes -65, while the height passes through.
    const CameraVec p = ClampCameraBallPoint({40, -70, 1});
    EXPECT_NEAR(p[0], 31.666666f, 1e-4f);
    EXPECT_FLOAT_EQ(p[1], -65);
    EXPECT_FLOAT_EQ(p[2], 1);
}

}  // namespace
}  // namespace match
