// The starter franchise with the compiled rooms and a population of figures in the office's scene, for the tests of
// the rooms whose people stand in head-skivor slots (the hall, the corridor): the matrix stacks that a character's
// frame works on, the game objects, and the figures started from the room's population. The teardown leaves in the
// office, as the game does, shuts the rooms down and then stops what the set-up started.
#pragma once

#include "office/rooms/environment.h"

#include "core/math/matrix_stack.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/scene/game_objects.h"
#include "render/screen/screen_transitions.h"
#include "support/franchise/franchise_fixture.h"

#include "room_files.h"

#include <gtest/gtest.h>

#include <array>

namespace office {

class PeopleRoomTest : public test::FranchiseTest {
protected:
    /// The figures that the room's test starts: its head-skivor slots and the skivors of each side.
    [[nodiscard]] virtual render::SkivorPopulationSpec Population() const = 0;

    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        franchise::FranUserSkivorReset();
        franchise::FranSkivorRankingReset();
        ASSERT_NO_FATAL_FAILURE(files_.Open());
        ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
        // A character's frame works on the second stack.
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
        core::MatStackSelect(0);
        ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
        render::SkivorPopulationSpec spec = Population();
        spec.scene = render::SkivorSceneKind::Office;
        (void)render::SkivorFiguresStart(spec);
        ASSERT_TRUE(render::SkivorFiguresRunning());
        ASSERT_EQ(render::HeadSkivorCount(), spec.heads);
    }
    void TearDown() override
    {
        if (OfficeRoomAt(RoomIndex::Office).IsLoaded())
            OfficeSwitchRoom(RoomIndex::Office);
        // The room the test ends in lets its hotspots go, which point into the scenes that the rooms' shutdown frees.
        GetCurrentOfficeEnv().SetHotspots({}, 0);
        render::ScreenTransitionRelease();
        OfficeShutdownRooms();
        render::SkivorFigureServiceOff();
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

inline std::array<float, 3> At(const render::HeadSkivor& head)
{
    return {head.position.x, head.position.y, head.position.z};
}

}  // namespace office
