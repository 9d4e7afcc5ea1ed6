// The Hall of Legends' people, on the starter franchise and the compiled rooms: entering the hall puts each legend's
// bust on his case's bust place at 1.2 times life size and the user on the statue's plinth at five times, and
// leaving and freeing the hall gives every figure back as it was.
#include "office/environment.h"
#include "office/hall_tour.h"
#include "office/room_dressing.h"

#include "core/math/matrix_stack.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_figures.h"
#include "render/game_objects.h"
#include "render/model_image.h"
#include "render/screen_transitions.h"
#include "support/franchise/franchise_fixture.h"

#include "room_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace office {
namespace {

class HallPeople : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        franchise::FranUserSkivorReset();
        franchise::FranSkivorRankingReset();
        ASSERT_NO_FATAL_FAILURE(files_.Open());
        // The hall's population: the user's head skivor and its 29 figure slots.
        ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
        // A character's frame works on the second stack.
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
        core::MatStackSelect(0);
        ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
        render::SkivorPopulationSpec spec;
        spec.teamA[0] = 1;
        spec.heads = kHallFigureSlots;
        spec.scene = render::SkivorSceneKind::Office;
        (void)render::SkivorFiguresStart(spec);
        ASSERT_TRUE(render::SkivorFiguresRunning());
        ASSERT_EQ(render::HeadSkivorCount(), kHallFigureSlots);
    }
    void TearDown() override
    {
        // The room the test ends in lets its hotspots go, which point into the scenes that the rooms' shutdown frees.
        GetCurrentOfficeEnv().SetHotspots({}, 0);
        render::ScreenTransitionRelease();
        OfficeShutdownRooms();
        render::SkivorFiguresStop();
        (void)render::GameObjShutdown();
        (void)core::MatStacksShutdown();
        files_.Close();
        franchise::FranSkivorRankingReset();
        franchise::FranUserSkivorReset();
        test::FranchiseTest::TearDown();
    }

    RoomFiles files_;
};

std::array<float, 3> At(const render::HeadSkivor& head)
{
    return {head.position.x, head.position.y, head.position.z};
}

TEST_F(HallPeople, TheLegendsStandAsBustsOnTheirPlacesAndTheUserAsTheStatueUntilTheHallGoes)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Hall);
    OfficeEnvironment& hall = GetCurrentOfficeEnv();
    ASSERT_EQ(hall.Descriptor().identity, kEnvHall);
    ASSERT_TRUE(HallHasLegend(kHallLegends)) << "the premise: the starter league ranks 25 skivors";

    // The first legend fills the five slots before the busts, unseen.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        ASSERT_NE(render::HeadSkivorAt(slot), nullptr);
        EXPECT_EQ(render::HeadSkivorAt(slot)->person, HallLegend(1)) << "slot " << slot;
        EXPECT_FALSE(render::HeadSkivorVisible(slot)) << "slot " << slot;
    }
    for (int32_t k = 1; k <= kHallLegends; ++k) {
        char name[24];
        std::snprintf(name, sizeof name, "HOL_bust_%02d", k);
        const SceneEntry* place = OfficeFindEntry(hall.Scene(), name);
        ASSERT_NE(place, nullptr) << name;
        EXPECT_EQ(place->object, nullptr) << name << " has the figure and no object";
        const render::HeadSkivor* bust = render::HeadSkivorAt(static_cast<uint32_t>(k + 3));
        ASSERT_NE(bust, nullptr) << name;
        EXPECT_EQ(bust->person, HallLegend(k)) << name;
        EXPECT_FLOAT_EQ(bust->scale, 1.2f) << name;
        EXPECT_FLOAT_EQ(render::HeadSkivorCharacter(bust->index)->scale[0], 1.2f) << name;
        EXPECT_EQ(At(*bust), place->position) << name;
        EXPECT_EQ(bust->heading, place->heading) << name;
    }
    // Only the busts near the camera are shown, the first legend's among them when he is near.
    const std::array<float, 3> camera = OfficeCameraState().position;
    for (uint32_t slot = 4; slot < kHallFigureSlots; ++slot) {
        const std::array<float, 3> at = At(*render::HeadSkivorAt(slot));
        const float dx = at[0] - camera[0], dy = at[1] - camera[1], dz = at[2] - camera[2];
        EXPECT_EQ(render::HeadSkivorVisible(slot), std::sqrt(dx * dx + dy * dy + dz * dz) <= 20.0f) << "slot " << slot;
    }

    const render::SkivorFigure* user = render::SkivorFigureAt(0);
    ASSERT_NE(user, nullptr);
    const std::optional<Placement> plinth = OfficeSeatPlacement(hall.Scene(), 14);
    ASSERT_TRUE(plinth.has_value()) << "the hall has its HOL_Statue";
    const render::Character* statue = render::SkivorFigureCharacter(0);
    EXPECT_FLOAT_EQ(user->scale, 5.0f);
    EXPECT_FLOAT_EQ(statue->scale[0], 5.0f);
    EXPECT_EQ((std::array<float, 3>{statue->position.x, statue->position.y, statue->position.z}), plinth->position);
    EXPECT_EQ(statue->heading, plinth->heading);

    // Going back to the office: the user is life size again, and the hall's figures are let go with its scene.
    OfficeSwitchRoom(RoomIndex::Office);
    EXPECT_FLOAT_EQ(render::SkivorFigureCharacter(0)->scale[0], 1.0f);
    ASSERT_TRUE(hall.FreeScene());
    for (uint32_t slot = 0; slot < kHallFigureSlots; ++slot) {
        EXPECT_EQ(render::HeadSkivorAt(slot)->person, -1) << "slot " << slot;
        EXPECT_FALSE(render::HeadSkivorVisible(slot)) << "slot " << slot;
        EXPECT_FLOAT_EQ(render::HeadSkivorCharacter(slot)->scale[0], 1.0f) << "slot " << slot;
    }
}

}  // namespace
}  // namespace office
