// Camera objects: the module's life, the approaches of the free and follow cameras, and views' aspects.
#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "render/scene/cameras.h"
#include "render/scene/views.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Runs the camera module on a small heap and steps its cameras by hand, one update call per frame.
// SetUp brings up the angle tables, heap, matrix stacks and object system before the camera
// module, and TearDown stops them in reverse order. The tests then follow the free camera's
// easing, the angle approach, the follow camera's orbit and the exchange of projection values
// between a camera and its view.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        ASSERT_EQ(CameraModuleInit(kCameraObjects, LibraryCameraKinds(), kObjCamera), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        (void)CameraModuleShutdown();
        (void)GameObjShutdown();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
    }
};

TEST_F(CameraTest, TheModuleStartsOnceAndStopsOnce)
{
    // A second start reports that the module is up and must not disturb the kinds registered by
    // SetUp, as the creation that follows shows.
    EXPECT_EQ(CameraModuleInit(1, LibraryCameraKinds(), kObjCamera), kCameraAlreadyUp);
    Camera* camera = CameraCreate(0, nullptr);
    ASSERT_NE(camera, nullptr) << "the first registration stays";
    EXPECT_EQ(camera->fieldOfView, kDefaultFieldOfView);
    EXPECT_EQ(camera->header.value, 0);
    CameraDestroy(camera);
    EXPECT_EQ(CameraModuleShutdown(), core::ErrorCode::Ok);
    EXPECT_EQ(CameraModuleShutdown(), kCameraNotUp);
}

TEST_F(CameraTest, AFreeCameraEasesTowardItsTargetNeverFasterThanItsShareOfTheDistance)
{
    Camera* camera = CameraCreate(0, nullptr);
    FreeCamSetPosition(camera, 0, 0, 0);
    FreeCamSetTarget(camera, 10, 0, 0);
    FreeCamUpdate(camera);
    EXPECT_FLOAT_EQ(FreeCam(camera).velocity[0], 0.2f) << "10 x 0.2 x 0.1";
    EXPECT_FLOAT_EQ(FreeCam(camera).position.x, 0.2f);
    // Steps that are a share of the remaining distance shrink without ever covering it, so arrival
    // depends on the final snap. The limit of 500 frames ends the loop if the snap does not come,
    // and the check after it then fails.
    for (int frame = 0; frame < 500 && FreeCam(camera).position.x < 10; ++frame) {
        // The distance is taken before the update, because the update moves the camera and the
        // limit applies to the distance it started from.
        const float remaining = 10 - FreeCam(camera).position.x;
        FreeCamUpdate(camera);
        EXPECT_LE(FreeCam(camera).velocity[0], 0.2f * remaining + 1e-6f);
    }
    EXPECT_FLOAT_EQ(FreeCam(camera).position.x, 10.0f) << "it arrives and snaps";
    CameraDestroy(camera);
}

TEST_F(CameraTest, AnglesTakeTheShorterWayAndHalfATurnGoesThePositiveWay)
{
    core::Angle angle = 0, velocity = 0;
    // A target half a turn away is equally far both ways, so the sign of the velocity shows which
    // way the tie is settled. The result 0 means that the angle has not arrived yet.
    EXPECT_EQ(AngleApproach(angle, velocity, core::kHalfTurn, kAngleK, kAngleA), 0);
    EXPECT_GT(velocity, 0);
    angle = 0x100000;
    velocity = 0;
    (void)AngleApproach(angle, velocity, 0xF00000, kAngleK, kAngleA);
    EXPECT_LT(velocity, 0) << "from 1/16 to 15/16 of a turn the short way is backwards";
    EXPECT_EQ(angle, 0x100000 + velocity);
    angle = 5;
    // The velocity is still negative from the step before. Arriving returns 1 and must clear it,
    // or the angle would drift on.
    EXPECT_EQ(AngleApproach(angle, velocity, 5, kAngleK, kAngleA), 1);
    EXPECT_EQ(velocity, 0);
}

TEST_F(CameraTest, AFollowCameraOrbitsItsPointAndWaitsWithoutOne)
{
    // The first argument picks the kind among those registered: 0 gives the free camera used
    // above, 1 the follow camera.
    Camera* camera = CameraCreate(1, nullptr);
    FollowCamUpdate(camera);
    EXPECT_FLOAT_EQ(FollowCam(camera).position.z, 0.0f) << "no point: unchanged";
    const core::Vec3T point{3, 4, 5};
    FollowCamSetTarget(camera, &point);
    // After the snap a single update puts the camera at its full distance, with no approach over
    // several frames. The offset from the point is along +z only.
    FollowCamSnap(camera);
    FollowCamUpdate(camera);
    EXPECT_NEAR(FollowCam(camera).position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(FollowCam(camera).position.y, 4.0f, 1e-5f);
    EXPECT_NEAR(FollowCam(camera).position.z, 5.0f + kFollowDistance, 1e-5f);
    CameraDestroy(camera);
}

TEST_F(CameraTest, AttachingTakesTheViewsAspectUnlessAskedToKeepItsOwn)
{
    ASSERT_EQ(ViewModuleInit({}), core::ErrorCode::Ok);
    ViewT* wide = ViewCreate({});
    ViewT* square = ViewCreate({});
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(square, nullptr);
    (void)ViewSetProjection(wide, 45, 16.0f / 9.0f, 1, 1000);
    (void)ViewSetProjection(square, 45, 16.0f / 9.0f, 1, 1000);
    Camera* first = CameraCreate(0, nullptr);
    Camera* second = CameraCreate(0, nullptr);
    // CameraAttachView copies the view's aspect into the camera, while CameraAttach lets the
    // camera's aspect replace the view's. Both views start at 16:9, so the difference comes from
    // the call alone.
    CameraAttachView(wide, first);
    EXPECT_FLOAT_EQ(first->aspect, 16.0f / 9.0f);
    CameraAttach(square, second);
    EXPECT_FLOAT_EQ(second->aspect, kDefaultAspect);
    EXPECT_FLOAT_EQ(square->aspect, kDefaultAspect) << "the projection is rebuilt with the camera's";
    // The near plane comes first and the field of view second, the other way round from the
    // function's name. The far plane keeps the 1000 set on the view.
    CameraSetFovNear(first, 2.5f, 60.0f);
    EXPECT_EQ(wide->fieldOfView, 60.0f);
    EXPECT_EQ(wide->nearPlane, 2.5f);
    EXPECT_EQ(wide->farPlane, 1000.0f);
    EXPECT_EQ(ViewUserData(wide), first);
    CameraDetachView(wide, second);
    EXPECT_EQ(first->view, wide) << "another camera detaches nothing";
    // Null stands for whichever camera is attached. Both directions of the link and the view's
    // user data have to be cleared, or one side would still point at the other.
    CameraDetachView(wide, nullptr);
    EXPECT_EQ(first->view, nullptr);
    EXPECT_EQ(wide->camera, nullptr);
    EXPECT_EQ(ViewUserData(wide), nullptr);
    CameraDestroy(first);
    CameraDestroy(second);
    (void)ViewModuleShutdown();
}

}  // namespace
