// The scene modules as the front end and the office start them in the real program: at the main menu the in-game
// view, the shadows at the field's strength and the inverse-kinematics manager are up for the menu's figures; in a
// continued career's office the view draws the scene's list, the shadows are at full strength and the office has its
// sixteen info icon slots. When the program ends, all of it is down.

#include "anim/ik_manager.h"
#include "driver_career.h"
#include "program_home.h"
#include "render/lighting/blob_shadows.h"
#include "render/scene/info_icons.h"
#include "render/scene/views.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/modules/render_bindings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace road;

constexpr auto kMostTime = std::chrono::seconds(90);

struct SceneSeen {
    bool view = false;
    bool viewDrawsScene = false;
    uint32_t shadowColour = 0;
    bool icons = false;
    uint32_t iconSlots = 0;
    bool ik = false;
    uint32_t ikSlots = 0;
};

SceneSeen Look()
{
    const render::ViewT* view = shell::InGameView();
    return {.view = view != nullptr,
            .viewDrawsScene = view != nullptr && render::ViewGetList(view) == shell::SceneObjectList(),
            .shadowColour = render::BlobShadowsRunning() ? render::BlobShadowsColour() : 0,
            .icons = render::InfoIconsMade(),
            .iconSlots = render::InfoIconSlots(),
            .ik = anim::IkMgrRunning(),
            .ikSlots = anim::IkPoseSlots()};
}

class SceneModulesRoad : public ProgramHome {};

TEST_F(SceneModulesRoad, TheMenuAndTheOfficeHaveTheirSceneModulesAndTheEndTakesThemDown)
{
    SaveDriverCareer(home_);
    Hand hand{.mostTime = kMostTime, .mostWait = kMostTime};
    SceneSeen menu;
    SceneSeen office;
    hand.steps = {
        {"the main menu", OnMainMenu,
         [&] {
             menu = Look();
             return ChooseOnMainMenu(shell::MainMenuChoice::Continue);
         }},
        {"the office", [] { return InOffice(); },
         [&] {
             office = Look();
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));

    EXPECT_TRUE(menu.view) << "the menu's figures need the in-game view";
    EXPECT_EQ(menu.shadowColour, render::kBlobColourMatch) << "outside the office the shadows are faint";
    EXPECT_FALSE(menu.icons) << "the menus show no info icons";
    EXPECT_TRUE(menu.ik);
    EXPECT_EQ(menu.ikSlots, 24u);

    EXPECT_TRUE(office.view);
    EXPECT_TRUE(office.viewDrawsScene);
    EXPECT_EQ(office.shadowColour, render::kBlobColourOffice);
    EXPECT_TRUE(office.icons);
    EXPECT_EQ(office.iconSlots, render::kInfoIconsOffice);
    EXPECT_TRUE(office.ik);

    const SceneSeen after = Look();
    EXPECT_FALSE(after.view);
    EXPECT_EQ(after.shadowColour, 0u) << "the shadows are down";
    EXPECT_FALSE(after.icons);
    EXPECT_FALSE(after.ik);
}

}  // namespace
