// The scene side of the movies' 3D objects: started on a view it makes the UI-scene type, a list with its one object
// attached to the view and a render callback; stopped it takes every one of them back, so that it can start again.
#include "../../render/layer_fixture.h"
#include "ui/movie/movie_objects.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "render/device/graphics.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Brings up the modules MovieObjectsStart relies on, one by one, and gives each test a fresh 640
// by 480 view with key 1. A failed ASSERT in SetUp ends it at once and the test body is skipped,
// but TearDown still runs.
class MovieObjectsTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
        ASSERT_EQ(render::GlibInit(0), render::kGlibOk);
        render::GfxSetScreenWidth(640);
        render::GfxSetScreenHeight(480);
        ASSERT_EQ(render::ViewModuleInit({}), core::ErrorCode::Ok);
        render::ViewCreateParams params;
        params.key = 1;
        params.width = 640;
        params.height = 480;
        view_ = render::ViewCreate(params);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override
    {
        // Stopping comes first, while the view, object and heap modules are still up, because it
        // hands back a list, an object and a type that live in them. It also covers a test that
        // failed between its start and its stop.
        MovieObjectsStop();
        (void)render::ViewModuleShutdown();
        (void)render::GlibShutdown();
        (void)render::GameObjShutdown();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
        LayerTest::TearDown();
    }
    render::ViewT* view_ = nullptr;
};

TEST_F(MovieObjectsTest, StartingOnAViewMakesTheSceneAndStoppingTakesItAllBackForTheNextStart)
{
    // The second round is the real check of the stop: a type, list or view attachment left over
    // from round 0 would show up when round 1 starts.
    for (int round = 0; round < 2; ++round) {
        MovieObjectsStart(view_);
        ASSERT_NE(MovieObjectsList(), nullptr) << "round " << round;
        EXPECT_EQ(render::ViewGetList(view_), MovieObjectsList());
        ASSERT_NE(MovieObjectsObject(), nullptr);
        EXPECT_EQ(MovieObjectsObject()->type, kUiSceneObjectType);
        EXPECT_EQ(render::GameObjListCount(MovieObjectsList(), render::GameObjCount::Linked), 1u);
        render::GameObj* another = render::GameObjCreate(kUiSceneObjectType, 0, nullptr);
        EXPECT_NE(another, nullptr) << "the type's pool has room for the UI's other objects";
        // The extra object goes back before the stop, so the type has only the movie's own object
        // when it is taken down.
        render::GameObjDestroy(another);
        MovieObjectsStop();
        EXPECT_EQ(MovieObjectsList(), nullptr);
        EXPECT_EQ(render::ViewGetList(view_), nullptr);
        EXPECT_EQ(render::GameObjCreate(kUiSceneObjectType, 0, nullptr), nullptr) << "the type went with it";
    }
}

TEST_F(MovieObjectsTest, WithoutAViewNothingIsMade)
{
    MovieObjectsStart(nullptr);
    EXPECT_EQ(MovieObjectsList(), nullptr);
    // Creation by type fails here because a start without a view returns before making the type,
    // so there is nothing to undo.
    EXPECT_EQ(render::GameObjCreate(kUiSceneObjectType, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace ui
