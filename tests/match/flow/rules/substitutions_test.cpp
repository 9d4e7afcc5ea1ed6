// The called play's personnel applied to a side's depth chart on the starter league: each place takes the first
// player listed at its role, and on third and long the halfback's place goes to the third-down back.
#include "match/world/presnap/substitutions.h"

#include "core/memory/heap.h"
#include "core/state/state_blocks.h"
#include "franchise/data/position_ids.h"
#include "franchise/records/roster/lineup.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/side_setup.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

// Applies a personnel record to side 0 and compares the resulting rank list with the depth chart
// in the franchise database. SetUp builds what SubPackageApply works on in order: the block
// registry, an open match group, the situation, then the team list and the team on side 0.
// TearDown takes these apart in reverse, because the situation lives in the group. The down and
// distance are written straight into the situation, and they decide who takes the halfback's
// place.
class Substitutions : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 1 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_EQ(TeamListOpen(), DbResult::Ok);
        ASSERT_NE(SideTeamFromList(TeamListFind(kTeam), 0), 0);
        ASSERT_EQ(SideTeamId(0), kTeam);
        SubstitutionsInit();
    }
    void TearDown() override
    {
        SubstitutionsShutdown();
        // The rank list outlives the call that fills it, so it is emptied here to keep one test's
        // line-up out of the next.
        franchise::RankListReset();
        TeamListCloseAll();
        ScrimmageRelease();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    /// The player listed first at the depth slot of the team's chart.
    static franchise::PlayerId FirstAt(franchise::Position slot)
    {
        // Starts as no player, so a query that finds no row cannot pass for a real one.
        franchise::PlayerId player = franchise::kNoPlayer;
        EXPECT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 0"_q, &player, kTeam,
                         static_cast<int32_t>(slot)),
                  DbResult::Ok);
        return player;
    }

    static constexpr int32_t kTeam = 1;
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(Substitutions, EachPlaceTakesItsRolesFirstAndThirdAndLongBringsTheThirdDownBack)
{
    using franchise::Position;
    PersonnelRecord personnel;
    const std::array<Position, 11> roles = {Position::QB, Position::HB, Position::FB, Position::WR,
                                            Position::TE, Position::LT, Position::LG, Position::C,
                                            Position::RG, Position::RT, Position::WR};
    for (size_t i = 0; i < roles.size(); ++i)
        personnel.places[i] = {static_cast<uint8_t>(roles[i]), 1};
    // Places 3 and 10 are both wide receivers. Depth counts from 1 here but from 0 in the chart's
    // ddep column, so 2 asks for the second man and keeps one player from filling both places.
    personnel.places[10].depth = 2;
    ScrimmageState& scrim = *ScrimBlock();
    scrim.live.down = 1;
    ASSERT_EQ(SubPackageApply(0, personnel), DbResult::Ok);
    EXPECT_EQ(franchise::RankListLookup(0), FirstAt(Position::QB));
    EXPECT_EQ(franchise::RankListLookup(1), FirstAt(Position::HB));
    EXPECT_EQ(franchise::RankListLookup(7), FirstAt(Position::C));
    EXPECT_NE(franchise::RankListLookup(10), franchise::RankListLookup(3)) << "the second wide receiver";

    scrim.live.down = 3;
    scrim.live.ballSpot = {0, 20};
    scrim.live.lineToGain = 28;
    // 28 less 20 leaves 8 yards; the check makes sure the third down really is a long one.
    ASSERT_GT(ScrimYardsToGo(), 3);
    // The starter chart lists one back first at both; the second halfback becomes the third-down back.
    franchise::PlayerId second = franchise::kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 1"_q, &second, kTeam,
                     static_cast<int32_t>(Position::HB)),
              DbResult::Ok);
    // With the same man first at both roles, the halfback's place would read alike whether or not
    // the swap happened. Putting the second halfback first at the third-down role makes the two
    // answers differ.
    ASSERT_EQ(DbExec("update DCHT set PGID = ? where TGID = ? and PPOS = ? and ddep = 0"_q, second, kTeam,
                     static_cast<int32_t>(Position::ThirdDownBack)),
              DbResult::Ok);
    ASSERT_NE(FirstAt(Position::ThirdDownBack), FirstAt(Position::HB));
    // Applied again because the list still holds the first-down line-up; this call reads the new
    // down and the changed chart.
    ASSERT_EQ(SubPackageApply(0, personnel), DbResult::Ok);
    EXPECT_EQ(franchise::RankListLookup(1), FirstAt(Position::ThirdDownBack));
    EXPECT_EQ(franchise::RankListLookup(0), FirstAt(Position::QB)) << "the others stay";
}

}  // namespace
}  // namespace match
