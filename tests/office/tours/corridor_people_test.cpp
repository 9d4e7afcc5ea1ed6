// The corridor's people and pedestals, on the starter franchise and the compiled rooms: entering the corridor puts
// each team's head skivor on his case's locator at 1.2 times life size, a team without one leaves its case empty,
// leaving gives every figure back; the user's group of pedestals is lit as the room is loaded; and the views that the
// tour moves along the corridor look at the group or the case it shows.
#include "office/rooms/room_dressing.h"
#include "office/tours/corridor_people.h"
#include "office/tours/corridor_tour.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "render/figures/head_skivors.h"
#include "tdb/query.h"

#include "../people_rooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace office {
namespace {

using namespace tdb::literals;

constexpr int32_t kNoRole = 9;

class CorridorPeople : public PeopleRoomTest {
protected:
    // The corridor's population: its 37 figure slots and nobody of the user's side.
    render::SkivorPopulationSpec Population() const override
    {
        render::SkivorPopulationSpec spec;
        spec.heads = kCorridorFigureSlots;
        return spec;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PeopleRoomTest::SetUp());
        // Every screen the tour asks for comes up at once.
        CorridorHooks hooks;
        hooks.tryScreen = [](int32_t, int32_t, int32_t) { return true; };
        hooks.levelShown = [](int32_t) { return true; };
        OfficeSetCorridorHooks(hooks);
    }
    void TearDown() override
    {
        OfficeSetCorridorHooks({});
        PeopleRoomTest::TearDown();
    }
    static OfficeEnvironment& Corridor() { return OfficeRoomAt(RoomIndex::Corridor); }
    static franchise::SkivorId HeadOf(int32_t team, int32_t role)
    {
        return tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = ?"_q, team, role);
    }
    void LoadAndEnter()
    {
        ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvCorridor, files_.objects, files_.dressings));
        OfficeSwitchRoom(RoomIndex::Corridor);
        ASSERT_EQ(GetCurrentOfficeEnv().Descriptor().identity, kEnvCorridor);
    }
    // The case's locator as the scene has it.
    static const SceneEntry& CaseAt(int32_t n)
    {
        const SceneEntry* entry = OfficeFindEntry(Corridor().Scene(), CorridorCaseLocator(n));
        EXPECT_NE(entry, nullptr) << CorridorCaseLocator(n);
        static const SceneEntry none;
        return entry != nullptr ? *entry : none;
    }
    // Which template a pedestal entry shows: the lit objects have the gold rim's extra parts, so a model of their own.
    static bool ShowsLit(int32_t n)
    {
        char name[16];
        std::snprintf(name, sizeof name, n % 4 == 0 || n % 4 == 3 ? "PED_S_%02d" : "PED_T_%02d", n);
        const SceneEntry* entry = OfficeFindEntry(Corridor().Scene(), name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr || !entry->object)
            return false;
        const bool end = n % 4 == 0 || n % 4 == 3;
        const OfficeSceneObject* lit = CorridorPedestalTemplate(end, true);
        const OfficeSceneObject* unlit = CorridorPedestalTemplate(end, false);
        EXPECT_TRUE(lit != nullptr && unlit != nullptr && lit->resource != unlit->resource) << name;
        return lit != nullptr && entry->object->resource == lit->resource;
    }
};

TEST_F(CorridorPeople, EachTeamsHeadSkivorStandsOnItsCaseUntilTheCorridorIsLeft)
{
    // The listed teams' heads, read here apart from the corridor; the second case's team has neither a head nor an
    // assistant head, and its case stands empty.
    constexpr int32_t kListedTeams[kCorridorCases] = {18, 3,  12, 22, 25, 29, 5,  2,  32, 30, 10, 17, 23, 9,  4,  8,
                                                      15, 24, 7,  28, 6,  27, 21, 14, 19, 1,  20, 31, 13, 11, 16, 26};
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = ? where TGID = ? and COPS < 2"_q, kNoRole, kListedTeams[1]),
              tdb::DbResult::Ok);
    ASSERT_NO_FATAL_FAILURE(LoadAndEnter());

    for (uint32_t slot = 0; slot < kCorridorFirstCaseSlot; ++slot) {
        EXPECT_EQ(render::HeadSkivorAt(slot)->person, static_cast<int32_t>(franchise::FranSkivorRankedIds().front()))
            << "slot " << slot << " shows the best ranked skivor";
        EXPECT_FALSE(render::HeadSkivorVisible(slot)) << "slot " << slot;
    }
    for (int32_t k = 0; k < kCorridorCases; ++k) {
        const uint32_t slot = kCorridorFirstCaseSlot + static_cast<uint32_t>(k);
        const render::HeadSkivor* figure = render::HeadSkivorAt(slot);
        ASSERT_NE(figure, nullptr) << "case " << k;
        if (k == 1) {
            EXPECT_EQ(figure->person, -1) << "a team without a head shows nobody";
            EXPECT_FALSE(render::HeadSkivorVisible(slot));
            continue;
        }
        const franchise::SkivorId head = HeadOf(kListedTeams[k], 0);
        ASSERT_NE(head, franchise::kNoSkivor) << "team " << kListedTeams[k];
        EXPECT_EQ(figure->person, static_cast<int32_t>(head)) << "case " << k;
        const SceneEntry& place = CaseAt(k);
        EXPECT_EQ(At(*figure), place.position) << "case " << k;
        EXPECT_EQ(figure->heading, (place.heading + 0xC00000) & 0xFFFFFF) << "case " << k << " faces the corridor";
        EXPECT_FLOAT_EQ(render::HeadSkivorCharacter(slot)->scale[0], 1.2f) << "case " << k;
        // From the corridor's near end its far end is out of sight.
        const std::array<float, 3> camera = OfficeCameraState().position;
        const std::array<float, 3> at = At(*figure);
        const float away = std::hypot(at[0] - camera[0], at[1] - camera[1], at[2] - camera[2]);
        EXPECT_EQ(render::HeadSkivorVisible(slot), away <= 16.0f) << "case " << k;
    }

    OfficeSwitchRoom(RoomIndex::Office);
    for (uint32_t slot = 0; slot < kCorridorFigureSlots; ++slot) {
        EXPECT_EQ(render::HeadSkivorAt(slot)->person, -1) << "slot " << slot;
        EXPECT_FALSE(render::HeadSkivorVisible(slot)) << "slot " << slot;
        EXPECT_FLOAT_EQ(render::HeadSkivorCharacter(slot)->scale[0], 1.0f) << "slot " << slot;
    }
    // Walking in again places them afresh.
    OfficeSwitchRoom(RoomIndex::Corridor);
    EXPECT_EQ(render::HeadSkivorAt(kCorridorFirstCaseSlot)->person, static_cast<int32_t>(HeadOf(kListedTeams[0], 0)));
}

TEST_F(CorridorPeople, TheUsersGroupOfPedestalsIsLitAsTheCorridorLoads)
{
    // Nobody of the corridor's heads is the user: the first group is lit.
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvCorridor, files_.objects, files_.dressings));
    EXPECT_EQ(CorridorUserCase(), -1);
    for (int32_t n = 0; n < kCorridorCases; ++n)
        EXPECT_EQ(ShowsLit(n), n < 4) << "pedestal " << n;
    OfficeShutdownRooms();

    // The head of the tenth case's team is the user: his group, the cases 8 to 11, is lit instead.
    const franchise::SkivorId user = HeadOf(CorridorCaseTeam(9), 0);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvCorridor, files_.objects, files_.dressings));
    EXPECT_EQ(CorridorUserCase(), 9);
    for (int32_t n = 0; n < kCorridorCases; ++n)
        EXPECT_EQ(ShowsLit(n), n >= 8 && n < 12) << "pedestal " << n;
}

TEST_F(CorridorPeople, TheToursViewsLookAtTheGroupAndTheCaseItShows)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndEnter());
    EXPECT_FLOAT_EQ(CorridorCentreLine(), (CaseAt(0).position[0] + CaseAt(31).position[0]) / 2.0f);
    const auto look = [] { return Corridor().CameraStops()[static_cast<size_t>(Corridor().FocusedStop())].look; };
    const auto position = [] {
        return Corridor().CameraStops()[static_cast<size_t>(Corridor().FocusedStop())].position;
    };
    for (int32_t group = 0; group < kCorridorCases; group += 4) {
        CorridorGoToGroup(group);
        // The walk's view and, back from a case, the group view both look at the group's side, between its ends.
        // The scene's places stand on the floor plan's first two coordinates, the third is up.
        const float first = CaseAt(group).position[1];
        const float last = CaseAt(group + 3).position[1];
        const float side = CaseAt(group).position[0];
        for (const char* view : {"walk", "group"}) {
            EXPECT_GT(look()[1], std::min(first, last)) << view << ", group " << group;
            EXPECT_LT(look()[1], std::max(first, last)) << view << ", group " << group;
            EXPECT_LT(std::abs(position()[0]), std::abs(side)) << view << ", group " << group;
            EXPECT_EQ(look()[0] < position()[0], side < 0)
                << view << ", group " << group << " looks at its side from " << position()[0] << " to " << look()[0]
                << ", stop " << Corridor().FocusedStop();
            if (std::string_view(view) == "walk") {
                Corridor().OnAction(0, 7, 1.0f);  // to the case view
                Corridor().Update();
                ASSERT_EQ(CorridorTourState(), TourState::Case);
                Corridor().OnAction(0, 6, 1.0f);  // back to the group
            }
        }
        Corridor().Update();
        ASSERT_EQ(CorridorTourState(), TourState::Groups);
        // Each case of the group is seen face on.
        Corridor().OnAction(0, 7, 1.0f);
        Corridor().Update();
        for (int32_t n = group; n < group + 4; ++n) {
            if (n != group)
                Corridor().OnAction(0, 5, 1.0f);
            ASSERT_EQ(CorridorPedestal(), n);
            const SceneEntry& place = CaseAt(n);
            EXPECT_NEAR(look()[0], place.position[0], 1e-4f) << "case " << n;
            EXPECT_NEAR(look()[1], place.position[1], 1e-4f) << "case " << n;
            EXPECT_NEAR(position()[1], place.position[1], 1e-4f) << "case " << n;
        }
        Corridor().OnAction(0, 6, 1.0f);
        Corridor().Update();
    }
}

}  // namespace
}  // namespace office
