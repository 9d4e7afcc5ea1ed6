// The formation spots of the playbook's sets on the starter franchise: a spot is filled once, the three removals
// reach exactly what they name, and the screens' rows are those of one team, set and side.
#include <gtest/gtest.h>

#include "franchise/data/rows/table_row.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/roster/formation_spots.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;
using tdb::DbResult;

// Two teams, two sets and two sides give a change neighbours that it must leave alone. The tests
// write through the ui::FormationSpot functions and read back with their own queries on PLSU, so
// an error in a write shows.
constexpr int32_t kTeam = 5;
constexpr int32_t kOtherTeam = 6;
constexpr int32_t kSet = 40;
constexpr int32_t kOtherSet = 41;
constexpr int32_t kOffence = 0;
constexpr int32_t kDefence = 1;

// Each test starts from an empty PLSU, so the row counts it expects are exactly its own puts.
class FormationSpotsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(tdb::DbExec("delete from PLSU"_q), DbResult::Ok);
    }
    static int32_t Rows(int32_t team, int32_t set, int32_t side)
    {
        int32_t count = 0;
        EXPECT_EQ(tdb::DbExec("select count(*) into ? from PLSU where TGID = ? and PLFO = ? and PFIO = ?"_q, &count,
                              team, set, side),
                  DbResult::Ok);
        return count;
    }
    static int32_t PlayerOn(int32_t team, int32_t set, int32_t side, int32_t spot)
    {
        // The query's result is dropped because an empty spot is a normal answer here: player then
        // keeps its -1, which means nobody.
        int32_t player = -1;
        (void)tdb::DbExec("select PGID into ? from PLSU where TGID = ? and PLFO = ? and PFIO = ? and PFPI = ?"_q,
                          &player, team, set, side, spot);
        return player;
    }
};

TEST_F(FormationSpotsTest, APutFillsASpotOnceAndReplacesWhoeverStoodThere)
{
    ASSERT_EQ(ui::FormationSpotPut(100, 3, kTeam, kSet, kOffence), DbResult::Ok);
    EXPECT_EQ(Rows(kTeam, kSet, kOffence), 1);
    EXPECT_EQ(PlayerOn(kTeam, kSet, kOffence, 3), 100);
    // Team, set, side and spot repeat the first put and only the player differs, so the count must
    // stay at 1.
    ASSERT_EQ(ui::FormationSpotPut(200, 3, kTeam, kSet, kOffence), DbResult::Ok);
    EXPECT_EQ(Rows(kTeam, kSet, kOffence), 1) << "no second row for one spot";
    EXPECT_EQ(PlayerOn(kTeam, kSet, kOffence, 3), 200);
    ASSERT_EQ(ui::FormationSpotPut(200, 3, kTeam, kSet, kDefence), DbResult::Ok);
    EXPECT_EQ(Rows(kTeam, kSet, kDefence), 1) << "the other side's spot is a spot of its own";
}

TEST_F(FormationSpotsTest, EachRemovalReachesOnlyWhatItNames)
{
    // Two players in each of four set and side pairs make eight rows for kTeam; the other team's
    // row is the ninth.
    for (const int32_t set : {kSet, kOtherSet}) {
        for (const int32_t side : {kOffence, kDefence}) {
            ASSERT_EQ(ui::FormationSpotPut(100, 0, kTeam, set, side), DbResult::Ok);
            ASSERT_EQ(ui::FormationSpotPut(101, 1, kTeam, set, side), DbResult::Ok);
        }
    }
    ASSERT_EQ(ui::FormationSpotPut(100, 0, kOtherTeam, kSet, kOffence), DbResult::Ok);

    ASSERT_EQ(ui::FormationSpotRemovePlayer(kTeam, 100, kOffence), DbResult::Ok);
    EXPECT_EQ(PlayerOn(kTeam, kSet, kOffence, 0), -1);
    EXPECT_EQ(PlayerOn(kTeam, kOtherSet, kOffence, 0), -1) << "every set of that side";
    EXPECT_EQ(PlayerOn(kTeam, kSet, kDefence, 0), 100) << "not the other side";
    EXPECT_EQ(PlayerOn(kOtherTeam, kSet, kOffence, 0), 100) << "not another team";
    EXPECT_EQ(PlayerOn(kTeam, kSet, kOffence, 1), 101);

    // Player 100 has already left this set's offence, so taking 101 off spot 1 empties it.
    ASSERT_EQ(ui::FormationSpotRemoveSpot(1, kTeam, kSet, kOffence), DbResult::Ok);
    EXPECT_EQ(Rows(kTeam, kSet, kOffence), 0);
    EXPECT_EQ(PlayerOn(kTeam, kOtherSet, kOffence, 1), 101);

    // Two rows go at once. The offence of the same set holds only 101 by now, hence the 1 expected
    // below.
    ASSERT_EQ(ui::FormationSpotRemoveSet(kTeam, kOtherSet, kDefence), DbResult::Ok);
    EXPECT_EQ(Rows(kTeam, kOtherSet, kDefence), 0);
    EXPECT_EQ(Rows(kTeam, kOtherSet, kOffence), 1) << "the same set's other side stays";
    EXPECT_EQ(Rows(kTeam, kSet, kDefence), 2);
}

TEST_F(FormationSpotsTest, TheScreensRowsAreThoseOfOneTeamSetAndSideInSpotOrder)
{
    // Spot 7 is put before spot 2, so rows in the order of insertion would fail. The puts for the
    // other side and the other team use spot 2 as well and must not show up.
    ASSERT_EQ(ui::FormationSpotPut(102, 7, kTeam, kSet, kDefence), DbResult::Ok);
    ASSERT_EQ(ui::FormationSpotPut(101, 2, kTeam, kSet, kDefence), DbResult::Ok);
    ASSERT_EQ(ui::FormationSpotPut(103, 2, kTeam, kSet, kOffence), DbResult::Ok);
    ASSERT_EQ(ui::FormationSpotPut(104, 2, kOtherTeam, kSet, kDefence), DbResult::Ok);
    franchise::TableRow rows;
    ui::FormationSpotOpenRows(&rows, kTeam, kSet, kDefence);
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (bool more = rows.IsOpen() && rows.First(); more; more = rows.Next())
        seen.emplace_back(rows.GetInt("PFPI"_cc), rows.GetInt("PGID"_cc));
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 101}, {7, 102}}));
    // There is no result to compare: the test only needs the call to return when given a null
    // pointer.
    ui::FormationSpotOpenRows(nullptr, kTeam, kSet, kDefence);  // nothing to open
}

}  // namespace
