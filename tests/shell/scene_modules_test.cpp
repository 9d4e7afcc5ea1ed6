// The scene modules that the office and the match share, as their starts and stops run them over the starter
// franchise: the in-game view that draws the scene's list in the shape the screen setting asks for, the debug lines,
// the render bin in the scene's list, the people's shadows, the info icons and the inverse-kinematics manager. Each
// stop gives back all that its start made, and the main heap is left as it was.
#include "anim/ik_manager.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "franchise/data/settings/settings.h"
#include "render/device/graphics.h"
#include "render/lighting/blob_shadows.h"
#include "render/scene/game_objects.h"
#include "render/scene/info_icons.h"
#include "render/scene/views.h"
#include "render/screen/debug_lines.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/render_bindings.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace shell {
namespace {

using M = ModuleId;

// Each test starts with the scene's list and the main view already up, and the tests start the
// other modules on top of them.
class SceneModules : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it makes the main heap that the statistics below are
        // read from, and opens the franchise whose settings and data the modules are run over.
        FranchiseTest::SetUp();
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
        render::GfxSetScreenWidth(kScreenWidth);
        render::GfxSetScreenHeight(kScreenHeight);
        // The figure is taken after the matrix stacks and the object types are set up and before
        // the first module starts, so whatever those two hold is part of it and only the modules'
        // own memory can make a difference.
        before_ = core::MemStats(core::MemHeapId::Main).usedBytes;
        Run({M::ObjList3D, M::Vpt}, ModulePhase::Start);
    }
    void TearDown() override
    {
        // The modules stop in the reverse of their start order, and the heap is compared before
        // the object types and matrix stacks go, because the figure was taken while both were
        // there.
        Run({M::Vpt, M::ObjList3D}, ModulePhase::Stop);
        EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBytes, before_) << "the main heap is as it was";
        (void)render::GameObjShutdown();
        (void)core::MatStacksShutdown();
        FranchiseTest::TearDown();
    }
    // An ASSERT in a helper returns from the helper alone: the first module that fails ends this
    // list, but the calling test runs on.
    static void Run(std::initializer_list<ModuleId> modules, ModulePhase phase)
    {
        for (const ModuleId id : modules)
            ASSERT_TRUE(RunRenderModuleWork(id, phase)) << ModuleName(id);
    }
    static constexpr int32_t kScreenWidth = 1280;
    static constexpr int32_t kScreenHeight = 960;
    uint32_t before_ = 0;
};

TEST_F(SceneModules, TheInGameViewDrawsTheSceneListInTheShapeOfTheScreenSetting)
{
    struct Case {
        int32_t screenKind;
        float width, height, aspect;
    };
    // Kind 0 keeps the set 1280 by 960 at 4:3, kind 1 takes the device's widescreen size, and kind
    // 2 keeps 1280 by 960 but is shown at 16:9. Kind 7 stands for a value outside these and is
    // expected to give the same shape as 0.
    const Case cases[] = {
        {0, kScreenWidth, kScreenHeight, 4.0f / 3.0f},
        {1, static_cast<float>(render::GfxWidescreenWidth()), static_cast<float>(render::GfxWidescreenHeight()),
         16.0f / 9.0f},
        {2, kScreenWidth, kScreenHeight, 16.0f / 9.0f},
        {7, kScreenWidth, kScreenHeight, 4.0f / 3.0f},
    };
    for (const Case& c : cases) {
        // The setting is written while no in-game view exists, so the start that follows is the
        // one that must take it up.
        ASSERT_EQ(franchise::SetGameSetting(franchise::Setting::WideScreen, c.screenKind), tdb::DbResult::Ok);
        Run({M::IGVpt}, ModulePhase::Start);
        const render::ViewT* view = InGameView();
        ASSERT_NE(view, nullptr) << c.screenKind;
        EXPECT_NE(view, MainView());
        EXPECT_EQ(view->width, c.width) << c.screenKind;
        EXPECT_EQ(view->height, c.height) << c.screenKind;
        EXPECT_FLOAT_EQ(view->aspect, c.aspect) << c.screenKind;
        EXPECT_EQ(view->fieldOfView, 45.0f);
        EXPECT_EQ(view->nearPlane, 0.1f);
        EXPECT_EQ(view->farPlane, 1000.0f);
        EXPECT_NE(view->flags & render::kViewPerspective, 0u);
        EXPECT_EQ(render::ViewGetList(view), SceneObjectList()) << "the view draws the scene's objects";
        Run({M::IGVpt}, ModulePhase::Stop);
        EXPECT_EQ(InGameView(), nullptr);
    }
    // The view table has room for eight: a view that each stop did not give back would fill it.
    for (int32_t round = 0; round < 10; ++round) {
        // A leak of one place a round would leave no view by the ninth round at the latest, so ten
        // rounds are enough to show it.
        Run({M::IGVpt}, ModulePhase::Start);
        ASSERT_NE(InGameView(), nullptr) << round;
        Run({M::IGVpt}, ModulePhase::Stop);
    }
}

TEST_F(SceneModules, EachModuleMakesItsPartAndItsStopGivesItBack)
{
    Run({M::IGVpt, M::DbgPrim, M::RenderBin, M::SimpShadow, M::InfoIcon, M::IkMgr}, ModulePhase::Start);
    core::MatStackSelect(render::ViewMatrixStack());
    render::DebugLineAdd({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(render::DebugLinesPending(), 1u) << "the debug lines have their buffer";
    // The list holds nothing before the modules start, so the count of 1 is the bin alone, and it
    // must fall to 0 after the stop.
    EXPECT_EQ(render::GameObjListCount(SceneObjectList(), render::GameObjCount::Used), 1u)
        << "the render bin stands in the scene's list";
    EXPECT_TRUE(render::BlobShadowsRunning());
    EXPECT_EQ(render::BlobShadowsColour(), render::kBlobColourMatch) << "outside the office the shadows are faint";
    EXPECT_FALSE(render::BlobShadowsTextured()) << "the starter data has no stadium picture of a shadow";
    EXPECT_TRUE(render::InfoIconsMade());
    EXPECT_FALSE(render::InfoIconHasModel(7)) << "the starter data has no icon models";
    EXPECT_TRUE(anim::IkMgrRunning());
    // The pose slots are there whether or not there is animation data to fill a base pose.
    EXPECT_EQ(anim::IkPoseSlots(), 24u);
    EXPECT_TRUE(anim::IkBasePose(0).empty()) << "without the animation data a base pose has no joints";

    // This is the start list backwards, so the render bin leaves the scene's list while that list
    // still exists; TearDown stops the list itself.
    Run({M::IkMgr, M::InfoIcon, M::SimpShadow, M::RenderBin, M::DbgPrim, M::IGVpt}, ModulePhase::Stop);
    EXPECT_FALSE(anim::IkMgrRunning());
    EXPECT_FALSE(render::InfoIconsMade());
    EXPECT_FALSE(render::BlobShadowsRunning());
    EXPECT_EQ(render::GameObjListCount(SceneObjectList(), render::GameObjCount::Used), 0u);
    // The same call that left one line pending above must now leave none: a line added without a
    // buffer is dropped.
    render::DebugLineAdd({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(render::DebugLinesPending(), 0u) << "the buffer is gone";
    EXPECT_EQ(InGameView(), nullptr);
}

}  // namespace
}  // namespace shell
