// The Hall of Legends' people, on the starter franchise and the compiled rooms: entering the hall puts each legend's
// bust on his case's bust place at 1.2 times life size and the user on the statue's plinth at five times, and
// leaving and freeing the hall gives every figure back as it was.
#include "office/rooms/room_dressing.h"
#include "office/tours/hall_tour.h"

#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_looks.h"
#include "tdb/query.h"

#include "../people_rooms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace office {
namespace {

using namespace tdb::literals;

class HallPeople : public PeopleRoomTest {
protected:
    // The hall's population: the user's head skivor and its 29 figure slots.
    render::SkivorPopulationSpec Population() const override
    {
        render::SkivorPopulationSpec spec;
        spec.teamA[0] = 1;
        spec.heads = kHallFigureSlots;
        return spec;
    }
    void TearDown() override
    {
        // Every test ends in the office, as the game leaves the hall, so that the hall's screens and hints go.
        OfficeSetRoomPeopleHook(nullptr);
        PeopleRoomTest::TearDown();
    }
};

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
        // A figure faces a quarter turn short of his locator's heading: the bust looks out of his case.
        EXPECT_EQ(bust->heading, (place->heading + 0xC00000) & 0xFFFFFF) << name;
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

// The game's hall keeps change records for only five of its 29 characters, as its population says: the busts past
// them take their legends' looks at once, as those with records do.
TEST_F(HallPeople, EveryBustWearsItsLegendsLooksThoughTheChangeRecordsAreFewer)
{
    constexpr uint32_t kChangeRecordHeads = 5;
    render::SkivorFigureServiceOn(render::SkivorFigureCount(), kChangeRecordHeads);
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Hall);
    int32_t differentFaces = 0;
    int32_t firstFace = 0;
    for (int32_t k = 1; k <= kHallLegends; ++k) {
        const uint32_t slot = static_cast<uint32_t>(k + 3);
        const render::SkivorAppearance* looks = render::SkivorAppearanceOf(render::SkivorFigureCount() + slot);
        ASSERT_NE(looks, nullptr) << "bust " << k;
        int32_t face = 0;
        int32_t hair = 0;
        ASSERT_EQ(tdb::DbExec("select CHFC into ? from SKVR where CCID = ?"_q, &face, HallLegend(k)),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("select CHHC into ? from SKVR where CCID = ?"_q, &hair, HallLegend(k)),
                  tdb::DbResult::Ok);
        EXPECT_EQ(looks->faceNumber, face) << "bust " << k << (slot < kChangeRecordHeads ? "" : ", past the records");
        EXPECT_EQ(looks->hairColour, hair) << "bust " << k;
        if (k == 1)
            firstFace = face;
        differentFaces += face != firstFace ? 1 : 0;
    }
    EXPECT_GT(differentFaces, 0) << "the premise: the legends do not all share one face";
}

// A figure that a menu box held frozen would keep his place and his life size: binding the hall's textures lets every
// present figure slot and the user's figure go, so that the busts and the statue stand placed and scaled.
TEST_F(HallPeople, BindingTheHallsTexturesLetsItsHeldFiguresGo)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    for (uint32_t slot = 0; slot < kHallFigureSlots; ++slot)
        render::HeadSkivorSetFrozen(slot, true);
    render::SkivorFigureSetFrozen(0, true);
    OfficeRoomAt(RoomIndex::Hall).BindTextures();
    for (uint32_t slot = 0; slot < kHallFigureSlots; ++slot)
        EXPECT_EQ(render::HeadSkivorCharacter(slot)->flags & render::kCharacterFrozen, 0u) << "slot " << slot;
    EXPECT_EQ(render::SkivorFigureCharacter(0)->flags & render::kCharacterFrozen, 0u);
}

struct RoomChange {
    RoomIndex target = RoomIndex::Office;
    bool leftTheOffice = false;
    bool targetEntered = true;
};
RoomChange roomChange;

// The shell makes a room's people when it hears of the room: after the room left was left, before the new one is
// entered and places them.
TEST_F(HallPeople, TheRoomPeopleHookHearsOfTheRoomBetweenLeavingAndEntering)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeSetRoomPeopleHook([](RoomIndex room) {
        roomChange.target = room;
        roomChange.leftTheOffice = !OfficeRoomAt(RoomIndex::Office).IsActive();
        roomChange.targetEntered = OfficeRoomAt(room).IsActive();
    });
    OfficeSwitchRoom(RoomIndex::Hall);
    EXPECT_EQ(roomChange.target, RoomIndex::Hall);
    EXPECT_TRUE(roomChange.leftTheOffice);
    EXPECT_FALSE(roomChange.targetEntered);
    EXPECT_TRUE(OfficeRoomAt(RoomIndex::Hall).IsActive());
}

}  // namespace
}  // namespace office
