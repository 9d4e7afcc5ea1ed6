// The row edits of a depth chart and the half-time rotation, on the match tables.
#include "franchise/personnel/players/positions.h"
#include "franchise/records/roster/depth_chart.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace franchise {
namespace {

constexpr TeamId kTeam = 3;

struct Listed {
    PlayerId player;
    Position own;
};

/// Lists the players at one depth position of the match chart, each with his own position, in depth order.
void ListAt(Position slot, const std::vector<Listed>& players)
{
    for (int32_t depth = 0; const Listed& listed : players) {
        ASSERT_EQ(DbInsertRow("PLGA"_cc, {{"PGID"_cc, listed.player}, {"TGID"_cc, kTeam}, {"PPOS"_cc, listed.own}}),
                  DbResult::Ok);
        ASSERT_EQ(
            DbInsertRow("DCGA"_cc,
                        {{"TGID"_cc, kTeam}, {"PGID"_cc, listed.player}, {"PPOS"_cc, slot}, {"ddep"_cc, depth++}}),
            DbResult::Ok);
    }
}

std::vector<PlayerId> At(FourCc table, Position slot)
{
    DepthChart chart;
    EXPECT_EQ(DepthChartRead(table, kTeam, chart), DbResult::Ok);
    return chart[static_cast<size_t>(slot)];
}

/// The starter franchise, whose position tables say whose own position fits a depth position, with empty match
/// tables.
class DepthChartTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DbDelete("PLGA"_cc, {}), DbResult::Ok);
        ASSERT_EQ(DbDelete("DCGA"_cc, {}), DbResult::Ok);
    }
    void TearDown() override
    {
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }
};

using DepthChartRotation = DepthChartTest;
using DepthChartEdits = DepthChartTest;

TEST_F(DepthChartRotation, BackupsTakeOverAndThoseOutOfPlaceGoToTheBack)
{
    // One starter: the first backup goes in.
    ListAt(Position::FS, {{11, Position::FS}, {12, Position::FS}, {13, Position::FS}});
    // Two starters and three players: the list turns round.
    ListAt(Position::CB, {{21, Position::CB}, {22, Position::CB}, {23, Position::CB}});
    // Three starters, six players: the second three start.
    ListAt(Position::WR, {{31, Position::WR},
                          {32, Position::WR},
                          {33, Position::WR},
                          {34, Position::WR},
                          {35, Position::WR},
                          {36, Position::WR}});
    // After the turn (51, 41, 52, 42) each one out of place goes to the place of the last one in place behind him.
    ListAt(Position::QB, {{41, Position::QB}, {51, Position::WR}, {52, Position::HB}, {42, Position::QB}});
    // A kicking slot takes a punter as one of its own.
    ListAt(Position::K, {{61, Position::K}, {62, Position::P}});
    ASSERT_EQ(DepthChartRotate(kTeam, kMatchDepth), DbResult::Ok);

    EXPECT_EQ(At("DCGA"_cc, Position::FS), (std::vector<PlayerId>{12, 11, 13}));
    EXPECT_EQ(At("DCGA"_cc, Position::CB), (std::vector<PlayerId>{23, 22, 21}));
    EXPECT_EQ(At("DCGA"_cc, Position::WR), (std::vector<PlayerId>{34, 35, 36, 31, 32, 33}));
    EXPECT_EQ(At("DCGA"_cc, Position::QB), (std::vector<PlayerId>{41, 42, 52, 51}));
    EXPECT_EQ(At("DCGA"_cc, Position::K), (std::vector<PlayerId>{62, 61}));
}

TEST_F(DepthChartRotation, AStarterSlotWithNobodyInPlaceIsLeftEmpty)
{
    ListAt(Position::CB, {{21, Position::CB}, {71, Position::WR}, {72, Position::QB}});
    ASSERT_EQ(DepthChartRotate(kTeam, kMatchDepth), DbResult::Ok);
    EXPECT_EQ(At("DCGA"_cc, Position::CB), (std::vector<PlayerId>{21}));
}

TEST_F(DepthChartEdits, RemovingClosesTheGapOnlyWhenAsked)
{
    ListAt(Position::TE, {{81, Position::TE}, {82, Position::TE}, {83, Position::TE}});
    ListAt(Position::FB, {{81, Position::TE}, {84, Position::FB}});
    ASSERT_EQ(DepthChartRemoveAt("DCGA"_cc, kTeam, 81, Position::TE, DepthGap::Leave), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select ddep from DCGA where PGID = 82 and PPOS = ?"_q, Position::TE), 1);
    ASSERT_EQ(DepthChartRemovePlayer("DCGA"_cc, kTeam, 82, DepthGap::Close), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select ddep from DCGA where PGID = 83 and PPOS = ?"_q, Position::TE), 1)
        << "a gap that was left stays";
    ASSERT_EQ(DepthChartRemovePlayer("DCGA"_cc, kTeam, 81, DepthGap::Close), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select ddep from DCGA where PGID = 84"_q), 0);
    EXPECT_EQ(At("DCGA"_cc, Position::TE), (std::vector<PlayerId>{83}));
}

}  // namespace
}  // namespace franchise
