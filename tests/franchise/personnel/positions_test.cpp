// The three numberings of positions, and the rows that the league's tables give each position.
#include "franchise/personnel/players/positions.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Checks position lookups in two states: with the league's tables forgotten and with them loaded.
// The first test resets the tables and covers names, sizes, philosophies and key stats, which must
// work without them. The tests on PositionTablesTest load the tables and check links, needs and
// importance, some after changing a row and loading again. The loaded data outlives a single call,
// so the order of reset, change and load decides what each lookup sees.
TEST(PositionsTest, AbbreviationsAndSizesNeedNoTables)
{
    // Tables left loaded by an earlier test would make the links and units below resolve, so they
    // are dropped first.
    PosSchemesReset();
    EXPECT_EQ(PosAbbrev({PosScheme::Player, 25}), "3DRB");
    EXPECT_EQ(PosAbbrev({PosScheme::Player, 26}), "");
    EXPECT_EQ(PosAbbrev({PosScheme::Group, 9}), "P");
    EXPECT_EQ(PosAbbrev({PosScheme::Group, 10}), "");
    EXPECT_EQ(PosAbbrev(RosterPosition::OLB), "OLB");
    // The size is 21 although names reach up to index 25, so a loop over the scheme's size doesn't
    // visit the named indices 21 to 25.
    EXPECT_EQ(PosSchemeSize(PosScheme::Player), 21);
    EXPECT_EQ(PosSchemeSize(PosScheme::Roster), 17);
    EXPECT_EQ(PosSchemeSize(PosScheme::Group), 10);
    EXPECT_EQ(PosSchemeSize(static_cast<PosScheme>(3)), 0);

    // Converting within one scheme hands the index back unchecked, even 40. An unknown scheme on
    // either side gives -1 instead.
    EXPECT_EQ(PosConvert({PosScheme::Player, 40}, PosScheme::Player), 40);
    EXPECT_EQ(PosConvert({static_cast<PosScheme>(3), 1}, PosScheme::Roster), -1);
    EXPECT_EQ(PosConvert(RosterPosition::T, static_cast<PosScheme>(5)), -1);
    // Before the tables are read, a link leads nowhere.
    EXPECT_EQ(PosConvert(Position::LT, PosScheme::Roster), 31);
    EXPECT_EQ(PosUnit(Position::LT), TeamUnit::Unknown);

    // The slots sit on both sides of the changes: 18 and 19, 22 and 23, 25 and 26.
    const std::pair<int32_t, Philosophy> philosophies[] = {{0, 0},  {10, 5}, {18, 5}, {19, 0}, {21, 5},
                                                           {22, 5}, {23, 0}, {25, 0}, {26, 15}};
    for (const auto& [slot, philosophy] : philosophies)
        EXPECT_EQ(PosDefaultPhilosophy(static_cast<Position>(slot)), philosophy) << slot;
    EXPECT_EQ(PosKeyStat(Position::QB).field, "saat"_cc);
    EXPECT_EQ(PosKeyStat(RosterPosition::TE).field, "scca"_cc);
    EXPECT_EQ(PosKeyStat(Position::ROLB).table, "PSNG"_cc);
    EXPECT_EQ(PosKeyStat(PositionGroup::P).field, "spat"_cc);
}

class PositionTablesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        // The loaded tables aren't tied to the fixture's lifetime, so they are dropped here before
        // the base class tears down.
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(PositionTablesTest, LinksAgreeAcrossTheThreeSchemes)
{
    EXPECT_EQ(PosConvert(Position::LT, PosScheme::Roster), static_cast<int32_t>(RosterPosition::T));
    EXPECT_EQ(RosterPositionOf(Position::ROLB), RosterPosition::OLB);
    EXPECT_EQ(RosterPositionOf(Position::KR), RosterPosition::None);
    EXPECT_EQ(PositionGroupOf(Position::SS), PositionGroup::DB);
    for (int32_t i = 0; i < PosSchemeSize(PosScheme::Player); ++i) {
        const PosRef player(PosScheme::Player, i);
        const int32_t roster = PosConvert(player, PosScheme::Roster);
        ASSERT_GE(roster, 0) << i;
        ASSERT_LT(roster, 17) << i;
        // Going to the group by way of the roster position must end where the direct link does.
        EXPECT_EQ(PosConvert({PosScheme::Roster, roster}, PosScheme::Group), PosConvert(player, PosScheme::Group));
        EXPECT_EQ(PosUnit(player) == TeamUnit::Offence, i <= static_cast<int32_t>(Position::RT)) << i;
        // A roster position leads back to a player position that leads to it.
        EXPECT_EQ(PosConvert({PosScheme::Player, PosConvert({PosScheme::Roster, roster}, PosScheme::Player)},
                             PosScheme::Roster),
                  roster);
    }
}

TEST_F(PositionTablesTest, NeedsSumOverTheSchemeForItsAllCode)
{
    for (const PosScheme scheme : {PosScheme::Player, PosScheme::Roster, PosScheme::Group}) {
        int32_t sum = 0;
        for (const int32_t need : PosRosterNeedList(scheme))
            sum += need;
        EXPECT_GT(sum, 0);
        // Index 31 asks for the whole scheme in the player and roster numberings; the group
        // numbering uses 15 for this.
        EXPECT_EQ(PosRosterNeed({scheme, scheme == PosScheme::Group ? 15 : 31}), sum);
        int32_t active = 0;
        for (const int32_t need : PosActiveNeedList(scheme))
            active += need;
        EXPECT_EQ(PosActiveNeed({scheme, scheme == PosScheme::Group ? 15 : 31}), active);
    }
}

TEST_F(PositionTablesTest, ImportanceScalesInFixedPointRoundingHalfUp)
{
    // Each row is value, importance in percent and result. 85 x 95 / 100 = 80.75 gives 81, and 90
    // x 105 / 100 = 94.5 gives 95, where truncation would give 94.
    const std::array<std::array<int32_t, 3>, 4> cases{{{80, 110, 88}, {80, 95, 76}, {85, 95, 81}, {90, 105, 95}}};
    for (const auto& [value, importance, scaled] : cases) {
        ASSERT_EQ(DbExec("update PLPS set PPIM = ? where PPOS = 0"_q, importance), DbResult::Ok);
        // Importance is read from the loaded tables, so a changed row counts only after another
        // load.
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        EXPECT_EQ(PosImportance(Position::QB), importance);
        EXPECT_EQ(PosImportanceScale(Position::QB, value), scaled) << value << " " << importance;
    }
}

TEST_F(PositionTablesTest, ARowOutsideTheSchemeIsPassedOverAndTheResetForgetsTheRest)
{
    // Valid rows run from 0 to 20. Moving row 20 to 21 puts it just outside and leaves the punter
    // without a row.
    ASSERT_EQ(DbExec("update PLPS set PPOS = 21, PPIM = 77 where PPOS = 20"_q), DbResult::Ok);
    // SetUp has already loaded the punter's importance, so it is forgotten here to make the 0
    // below the outcome of this load.
    PosSchemesReset();
    ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    EXPECT_EQ(PosImportance(Position::P), 0);
    EXPECT_NE(PosImportance(Position::K), 0);
    PosSchemesReset();
    EXPECT_EQ(PosImportance(Position::K), 0);
    // An unlinked position gives 31 even when the target is the group scheme, whose own code for
    // the whole is 15.
    EXPECT_EQ(PosConvert(Position::K, PosScheme::Group), 31);
}

}  // namespace
}  // namespace franchise
