// What the rooms add: the office's grades and light, the boards, the trophy case's cells and awards, the seats and
// the corridor's cases and pedestal groups.
#include "office/rooms/room_dressing.h"

#include "office/rooms/environment.h"

#include "core/memory/heap.h"
#include "core/memory/named_heaps.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <gtest/gtest.h>

#include <tuple>

namespace office {
namespace {

TEST(OfficeGrade, TheGradePicksItsObjectSetAndLightmapAndAPendingGradeWinsOnce)
{
    // Each row holds a grade, then the object set, lightmap base and lightmap object that its
    // descriptor must carry; the second material table is 7 for all three.
    const std::tuple<int32_t, int32_t, int32_t, std::string_view> grades[] = {
        {0, 31, 20, "LM_LIGHT"}, {1, 57, 8, "LM_OFFICE"}, {2, 113, 12, "LM_OFFICE"}};
    for (const auto& [grade, set, base, lightmap] : grades) {
        const RoomDescriptor d = OfficeGradeDescriptor(grade);
        EXPECT_EQ(d.objectSet, set);
        EXPECT_EQ(d.lightmapBase, base);
        EXPECT_EQ(d.lightmapObject, lightmap);
        EXPECT_EQ(d.secondMaterialTable, 7);
    }
    EXPECT_EQ(OfficeRoomAt(RoomIndex::Office).Descriptor().objectSet, OfficeGradeDescriptor(1).objectSet)
        << "the office is built at grade 1";
    // -1 means that no grade is pending, so the next four calls are decided by their other
    // arguments alone.
    int32_t pending = -1;
    EXPECT_EQ(OfficeGradeFor(true, 0, 2, pending), 0);
    EXPECT_EQ(OfficeGradeFor(false, 156, 2, pending), 0) << "a first-day task";
    EXPECT_EQ(OfficeGradeFor(false, 0, 2, pending), 2);
    EXPECT_EQ(OfficeGradeFor(false, 0, 3, pending), 1);
    // The same leading true gave grade 0 above, but a pending 2 overrides it. The call writes -1
    // back through the argument, so the grade is used up by one call.
    pending = 2;
    EXPECT_EQ(OfficeGradeFor(true, 0, 1, pending), 2);
    EXPECT_EQ(pending, -1);
}

TEST(OfficeGrade, LightVariantsTurnToEveningAtFivePrecisely)
{
    // The third argument is the time as hour times 100 plus minutes, so 1659 and 1700 are one
    // minute apart on either side of the change.
    EXPECT_EQ(OfficeLightVariant(true, 0, 1659, 1), 0);
    EXPECT_EQ(OfficeLightVariant(true, 0, 1700, 1), 1);
    EXPECT_EQ(OfficeLightVariant(true, 1, 900, 2), 3);
    EXPECT_EQ(OfficeLightVariant(true, 1, 1800, 0), 0) << "grade 0 has one light";
    EXPECT_EQ(OfficeLightVariant(false, 1, 1800, 1), 0);
    EXPECT_EQ(OfficeLightSet(2, 1), 9);
    // For variant 1, art index 3 and 4 variants: the views follow 8 runs of 33 textures, eight to
    // an art index, so the near one is 264 + 8 * 2 + 1 = 281 and the far one lies 4 further on.
    EXPECT_EQ(StadiumBackgroundTextures(1, 3, 4), (std::pair<int32_t, int32_t>{281, 285}));
}

TEST(TrophyCase, MovesStayInsideTheGridAndCellsNameTheirObjectsAndAwards)
{
    // Browsing cells 11 to 19 form a grid three wide: sideways moves change the cell by 1, up and
    // down by 3, so 15 goes up to 12. A move off the edge returns the cell it started from.
    const std::tuple<int32_t, CellMove, int32_t> moves[] = {
        {11, CellMove::Left, 11}, {11, CellMove::Up, 11},   {19, CellMove::Down, 19}, {19, CellMove::Right, 19},
        {15, CellMove::Up, 12},   {15, CellMove::Down, 18}, {15, CellMove::Left, 14}, {15, CellMove::Right, 16}};
    for (const auto& [from, move, to] : moves)
        EXPECT_EQ(TrophyCellMove(from, move), to) << from;
    EXPECT_EQ(TrophyCellObject(11, 1), "Case_UL_mO");
    // Close-up cells lie nine above their browsing cells: 28 - 9 = 19, the lower right corner.
    EXPECT_EQ(TrophyCellObject(28, 2), "Case_LR_uO") << "a close-up cell highlights its browsing cell";
    EXPECT_EQ(TrophyCellObject(-1, 1), "");

    // Being static, the flag can be read by the lambda without a capture, which keeps the lambda
    // convertible to a plain function pointer.
    static bool holdsSeven = false;
    holdsSeven = true;
    auto held = [](uint8_t kind) { return holdsSeven && (kind == 7 || kind == 12); };
    EXPECT_EQ(TrophyCellAward(21, held), 7) << "the longest streak held";
    // With no way to ask what is held, cell 21 falls back to award 5, whereas cell 27 below has no
    // fallback and yields nothing.
    EXPECT_EQ(TrophyCellAward(21, nullptr), 5);
    EXPECT_EQ(TrophyCellAward(27, held), 12);
    EXPECT_EQ(TrophyCellAward(27, nullptr), std::nullopt) << "no career-wins award held: the cell tells nothing";
    EXPECT_EQ(TrophyCellAward(20, nullptr), 10);
    EXPECT_EQ(TrophyCellAward(15, nullptr), std::nullopt);

    EXPECT_EQ(OfficeTrophyKind("trophy_coy", 10), 0);
    // The first 15 characters are "Trophy_Playoffs", so the "_left" ending takes no part in the
    // match.
    EXPECT_EQ(OfficeTrophyKind("Trophy_Playoffs_left", 15), 14) << "compared over the caller's length";
    EXPECT_EQ(OfficeTrophyKind("Trophy_Contin", 13), 5) << "a short length matches the first of the family";
    EXPECT_EQ(OfficeTrophyKind("Trophy_Nothing", 14), kNoTrophy);
}

TEST(OfficeSeats, APersonTakesTheLocatorLessAQuarterTurn)
{
    SceneList scene(2);
    scene[0].name = "Chair_03";
    scene[0].position = {1, 2, 0};
    scene[0].heading = 0x100000;
    scene[1].name = "HOL_Statue";
    const std::optional<Placement> seat = OfficeSeatPlacement(scene, 3);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->position, scene[0].position);
    // Headings are 24-bit with 0x1000000 as a full turn: 0x100000 less the quarter turn 0x400000
    // is negative and wraps round to 0xD00000.
    EXPECT_EQ(seat->heading, 0xD00000);
    // Seat 14 is found through "HOL_Statue", not through a numbered chair.
    EXPECT_TRUE(OfficeSeatPlacement(scene, 14));
    EXPECT_FALSE(OfficeSeatPlacement(scene, 2)) << "no such locator in the room";
    EXPECT_FALSE(OfficeSeatPlacement(scene, 15)) << "past the list";
}

TEST(Corridor, CasesRunAlongOneSideAndBackAndGroupsWrap)
{
    EXPECT_EQ(CorridorCaseLocator(0), "HOL_CCI_DRV_E_4");
    EXPECT_EQ(CorridorCaseLocator(3), "HOL_CCI_DRV_E_1");
    EXPECT_EQ(CorridorCaseLocator(15), "HOL_CCI_DRV_W_1");
    EXPECT_EQ(CorridorCaseLocator(16), "HOL_CCI_LMQ_W_1");
    EXPECT_EQ(CorridorCaseLocator(31), "HOL_CCI_LMQ_E_4");
    EXPECT_EQ(CorridorCaseTeam(0), 18);
    EXPECT_EQ(CorridorCaseTeam(31), 26);
    // The columns are the requested group, then the group, facing and stop expected. Requests wrap
    // over 32 groups, so -1 becomes 31 and 32 becomes 0. Stops rise along the first side and fall
    // on the way back: 12 and 16 share stop 4, while 0, 28 and 31 share stop 1.
    const std::tuple<int32_t, int32_t, bool, int32_t> views[] = {
        {-1, 31, false, 1}, {32, 0, true, 1}, {12, 12, true, 4}, {16, 16, false, 4}, {28, 28, false, 1}};
    for (const auto& [target, group, facing, stop] : views) {
        const CorridorView view = CorridorGroupView(target);
        EXPECT_EQ(view.group, group) << target;
        EXPECT_EQ(view.facing, facing) << target;
        EXPECT_EQ(view.stop, stop) << target;
    }
}

TEST(DryErase, TheBoardsComeFromTheSeasonsRangeAndNeverShowTheSameTexture)
{
    ASSERT_EQ(core::StartProgramHeaps(), core::ErrorCode::Ok);
    ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, 4, {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4096, 16});
    ASSERT_NE(group, nullptr);
    core::OpenStateBlockGroup(*group);
    ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 3), nullptr);

    // Two conditions hold here and skivor creation wins over the postseason; its range is also the
    // one used when no condition holds.
    EXPECT_EQ(DryEraseRange({.creatingSkivor = true, .postseasonDays = true}), (std::pair<int32_t, int32_t>{21, 23}));
    EXPECT_EQ(DryEraseRange({.draftDays = true, .seasonDays = true}), (std::pair<int32_t, int32_t>{24, 26}))
        << "the first range that holds";
    EXPECT_EQ(DryEraseRange({.postseasonDays = true}), (std::pair<int32_t, int32_t>{27, 28}));
    EXPECT_EQ(DryEraseRange({.seasonDays = true}), (std::pair<int32_t, int32_t>{29, 31}));
    EXPECT_EQ(DryEraseRange({}), (std::pair<int32_t, int32_t>{21, 23}));
    // A range of two textures is the tightest case: the pair must be 27 and 28 in one order or the
    // other. Repeating the draw 200 times makes a chance pass very unlikely if the two boards
    // could match.
    for (int i = 0; i < 200; ++i) {
        const auto [first, second] = DryEraseBoards({27, 28});
        EXPECT_NE(first, second);
        EXPECT_TRUE(first >= 27 && first <= 28 && second >= 27 && second <= 28);
    }
    // Taken down in the reverse order of the setup: the group before its registry, and the heaps
    // last.
    core::DestroyStateBlockGroup(*group);
    core::DestroyStateBlockRegistry();
    core::MemShutdown();
}

}  // namespace
}  // namespace office
