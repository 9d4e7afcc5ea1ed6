// The view module over the recording device: render order by key, the stages and the camera of one view, hidden
// views, layout for a new display size, the projection and matrix builders against worked values, and deferred
// releases.
#include "../layer_fixture.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "render/device/graphics.h"
#include "render/scene/views.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render;

// Renders views and compares one shared trace string, to which the callbacks append a mark as they
// run, most of them with the view's key. In the trace of a view, stage 0 comes before the camera,
// and stages 1 and 2 after it. The fixture starts angle tables, memory, matrix stacks, objects,
// graphics and the view module in that order and stops them in reverse. Tests that need other
// table sizes shut the view module down and start it again. The matrix builders are checked
// without the fixture, against numbers worked out by hand.
std::string trace;

void Stage0(ViewT* view)
{
    trace += "s0:" + std::to_string(view->key) + " ";
}
void Stage1(ViewT* view)
{
    trace += "s1:" + std::to_string(view->key) + " ";
}
void Stage2(ViewT* view)
{
    trace += "s2:" + std::to_string(view->key) + " ";
}
// Prints no key and is added to one stage twice, so a test can see which of two entries with the
// same function was removed.
void Other(ViewT*)
{
    trace += "other ";
}
// Moves the camera along x by the user value, as a camera callback does on the view stack.
void ShiftCamera(ViewT* view, void* user)
{
    trace += "cam:" + std::to_string(view->key) + " ";
    // The user pointer carries a plain integer and is never dereferenced. Element 12 is the x
    // translation, so 7 shows up there in the captured matrix.
    core::MatStackTop()->m[12] = static_cast<float>(reinterpret_cast<intptr_t>(user));
}

class ViewsTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        ASSERT_EQ(GlibInit(0), kGlibOk);
        // The sizes and positions of the views are laid out for this screen; one test doubles it
        // to see them scale.
        GfxSetScreenWidth(640);
        GfxSetScreenHeight(480);
        ASSERT_EQ(ViewModuleInit({}), core::ErrorCode::Ok);
        trace.clear();
    }
    void TearDown() override
    {
        (void)ViewModuleShutdown();
        (void)GlibShutdown();
        (void)GameObjShutdown();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
        LayerTest::TearDown();
    }
    static ViewT* Make(uint16_t key, uint16_t width = 640, uint16_t height = 480)
    {
        ViewCreateParams params;
        params.key = key;
        params.width = width;
        params.height = height;
        ViewT* view = ViewCreate(params);
        EXPECT_NE(view, nullptr);
        (void)ViewSetProjection(view, 45, 4.0f / 3.0f, 1, 100);
        return view;
    }
};

TEST_F(ViewsTest, ViewsRenderByKeyAndALaterEqualKeyGoesFirst)
{
    ViewT* five = Make(5);
    ViewT* two = Make(2);
    ViewT* laterTwo = Make(2);
    for (ViewT* v : {five, two, laterTwo})
        ASSERT_EQ(ViewAddRenderCallback(v, 0, Stage0, 0), core::ErrorCode::Ok);
    laterTwo->key = 3;  // only to tell the two apart in the trace; the order was fixed at creation
    ViewRenderAll();
    // Had the changed key been used for sorting, the trace would read 2, 3, 5.
    EXPECT_EQ(trace, "s0:3 s0:2 s0:5 ");
}

TEST_F(ViewsTest, OneViewRunsItsStagesAroundItsCameraAndHiddenViewsRunNothing)
{
    ViewT* view = Make(1);
    ViewSetCamera(view, ShiftCamera, reinterpret_cast<void*>(intptr_t{7}));
    // Added in the order 2, 1, 0, so the trace shows that the stage number decides and not the
    // order of adding.
    ASSERT_EQ(ViewAddRenderCallback(view, 2, Stage2, 0), core::ErrorCode::Ok);
    ASSERT_EQ(ViewAddRenderCallback(view, 1, Stage1, 0), core::ErrorCode::Ok);
    ASSERT_EQ(ViewAddRenderCallback(view, 0, Stage0, 0), core::ErrorCode::Ok);
    ASSERT_EQ(ViewAddRenderCallback(view, 1, Other, 0), core::ErrorCode::Ok);  // added last: runs first of key 0
    ASSERT_EQ(ViewAddRenderCallback(view, 1, Other, 9), core::ErrorCode::Ok);
    ViewRenderAll();
    EXPECT_EQ(trace, "s0:1 cam:1 other s1:1 other s2:1 ");
    EXPECT_FLOAT_EQ(view->viewMatrix.m[12], 7) << "the camera's matrix is captured";
    EXPECT_FALSE(view->cameraDone);
    EXPECT_EQ(ViewCurrent(), nullptr);

    // Each call removes one entry: the Other with key 0 goes and the one with key 9 stays. The
    // null call then takes the Stage0 entry.
    ViewRemoveRenderCallback(view, Other);
    ViewRemoveRenderCallback(view, nullptr);  // the first entry left, whatever its function
    trace.clear();
    ViewRenderAll();
    EXPECT_EQ(trace, "cam:1 s1:1 other s2:1 ");

    view->flags |= kViewHidden;
    // A rendered view ends its frame with this flag cleared, so finding it still set shows that
    // the hidden view was skipped.
    view->cameraDone = true;
    trace.clear();
    ViewRenderAll();
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(view->cameraDone) << "left untouched";
    ViewDestroy(view);
    ViewT* next = Make(1);
    ViewSetCamera(next, ShiftCamera, nullptr);
    // This view has no render callbacks of its own, so an entry left over from the destroyed view
    // would add a mark to the trace.
    ViewRenderAll();
    EXPECT_EQ(trace, "cam:1 ") << "no callback of the destroyed view is left";
}

TEST_F(ViewsTest, TheTablesHaveTheirConfiguredRoom)
{
    // The default configuration has room for eight views, and the ninth is refused.
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(Make(static_cast<uint16_t>(i)), nullptr);
    ViewCreateParams params;
    EXPECT_EQ(ViewCreate(params), nullptr);
    ViewT* view = ViewCurrent();
    EXPECT_EQ(view, nullptr);
    (void)ViewModuleShutdown();
    // Room for one view and two callbacks. The same function may be added twice, but each add uses
    // an entry, so the third fails.
    ASSERT_EQ(ViewModuleInit({1, 2, 0, 0, 4}), core::ErrorCode::Ok);
    EXPECT_EQ(ViewModuleInit({}), core::ErrorCode::ViewAlreadyStarted);
    view = Make(1);
    ASSERT_EQ(ViewAddRenderCallback(view, 0, Stage0, 0), core::ErrorCode::Ok);
    ASSERT_EQ(ViewAddRenderCallback(view, 0, Stage0, 0), core::ErrorCode::Ok);
    EXPECT_EQ(ViewAddRenderCallback(view, 0, Stage0, 0), core::ErrorCode::PoolEmpty);
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::PoolEmpty);
}

TEST_F(ViewsTest, TheProjectionAndTheLayoutMatchTheirWorkedValues)
{
    ViewCreateParams params;
    params.width = 330;
    params.height = 480;
    ViewT* view = ViewCreate(params);
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->top, 0);
    // The 45 degrees are the full vertical angle: 300 * tan(22.5) = 124.26, and times 4/3 that
    // gives 165.69 for the right edge.
    EXPECT_EQ(ViewSetProjection(view, 45, 4.0f / 3.0f, 300, 1000), 1 << 20);
    EXPECT_NEAR(view->frustumTop, 124.26f, 0.01f);
    EXPECT_NEAR(view->frustumRight, 165.69f, 0.01f);
    ViewSetZoom(view, 2);
    EXPECT_NEAR(view->zoom, 2, 1e-5);

    ViewSetPosition(view, 10, 0);
    GfxSetScreenWidth(1280);
    GfxSetScreenHeight(960);
    ViewRenderAll();
    // Doubling the display doubles the edges: left 10 to 20, right 330 to 660, bottom 480 to 960.
    // The viewport's width is the distance between them, 660 - 20 = 640.
    EXPECT_FLOAT_EQ(view->left, 20);
    EXPECT_FLOAT_EQ(view->right, 660);
    EXPECT_FLOAT_EQ(view->bottom, 960);
    EXPECT_EQ(view->referenceWidth, 1280u);
    float x, y, w, h;
    GetViewportRect(x, y, w, h);
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_FLOAT_EQ(w, 640);
    // Slot 4 is camera times projection; with no camera callback the camera is the identity.
    EXPECT_FLOAT_EQ(core::MatSlotGet(4).m[0], view->projection.m[0]);
    EXPECT_FLOAT_EQ(core::MatSlotGet(6).m[0], view->projection.m[0] * 660 / 2);
}

TEST(ViewMatrixTest, BuildersFillTheirNamedElements)
{
    (void)core::AngleMathInit();
    core::Mat4 m;
    // Half of 640 and 480 are the scales, and the centre is 10 + 320 = 330 and 20 + 240 = 260. The
    // y scale is negative because screen rows grow downward.
    ViewportMatrix(m, 10, 20, 640, 480);
    EXPECT_FLOAT_EQ(m.m[0], 320);
    EXPECT_FLOAT_EQ(m.m[5], -240);
    EXPECT_FLOAT_EQ(m.m[12], 330);
    EXPECT_FLOAT_EQ(m.m[13], 260);
    // The x scale is 2 * 1 / 4 = 0.5 and the depth scale -11 / (11 - 1) = -1.1. The last argument
    // multiplies the depth offset, giving -3.3, and the -1 in element 11 puts -z into w.
    FrustumMatrix(m, -2, 2, -1, 1, 1, 11, 3);
    EXPECT_FLOAT_EQ(m.m[0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[5], 1);
    EXPECT_FLOAT_EQ(m.m[10], -1.1f);
    EXPECT_FLOAT_EQ(m.m[11], -1);
    EXPECT_FLOAT_EQ(m.m[14], -3.3f);
    EXPECT_FLOAT_EQ(m.m[15], 0);
    // Both offsets are minus sum over difference: -(4 + 0) / (4 - 0) = -1 across and -(3 + 1) / (3
    // - 1) = -2 in depth.
    OrthoMatrix(m, 0, 4, 0, 2, 1, 3);
    EXPECT_FLOAT_EQ(m.m[0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[12], -1);
    EXPECT_FLOAT_EQ(m.m[14], -2);
    // Half of 90 degrees has a tangent of 1, and with an aspect of 1 both scales come out as 1.
    PerspectiveMatrix(m, 90, 1, 1, 10);
    EXPECT_NEAR(m.m[0], 1, 1e-5);
    EXPECT_NEAR(m.m[5], 1, 1e-5);
    (void)core::AngleMathShutdown();
}

int32_t destroyed = 0;
void CountDestroy(GameObj*)
{
    ++destroyed;
}

TEST_F(ViewsTest, DeferredReleasesWaitForTheFrameAndGoAtOnceWithoutAList)
{
    ASSERT_EQ(GameObjTypeRegister(kObjProp, sizeof(GameObj), 4, nullptr, CountDestroy), core::ErrorCode::Ok);
    // The counter is global and not part of the fixture, so the test resets it itself.
    destroyed = 0;
    GameObj* object = GameObjCreate(kObjProp, 0, nullptr);
    ASSERT_NE(object, nullptr);
    DeferRelease(object);
    EXPECT_EQ(destroyed, 0);
    ViewRenderAll();
    EXPECT_EQ(destroyed, 1);

    (void)ViewModuleShutdown();
    // In this configuration the module keeps no release list, so the object is destroyed inside
    // the call, with no frame rendered in between.
    ASSERT_EQ(ViewModuleInit({8, 20, 0, 0, 40}), core::ErrorCode::Ok);
    DeferRelease(GameObjCreate(kObjProp, 0, nullptr));
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
