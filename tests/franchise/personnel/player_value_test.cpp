// How much a player matters to his team beside the others, and what a cheap contract adds to his value.
#include "franchise/personnel/players/player_value.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr TeamId kWorkTeam = 900;

class PlayerValueTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        const std::array<std::array<int32_t, 3>, 3> players{{
            // id, position, overall: two guards of 70 and 80 and a quarterback of 66 make a mean of 72
            {30001, static_cast<int32_t>(Position::LG), 70},
            {30002, static_cast<int32_t>(Position::RG), 80},
            {30003, static_cast<int32_t>(Position::QB), 66},
        }};
        for (const auto& [id, position, overall] : players)
            ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = ?, PPOS = ?, POVR = ?"_q, id, kWorkTeam, position,
                             overall),
                      DbResult::Ok);
    }
    void TearDown() override
    {
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }
    static int32_t Importance(PlayerId player)
    {
        return DbValueOr(-1, "select PIMP from PLAY where PGID = ?"_q, player);
    }
    static void Compute(int32_t guardImportance, int32_t quarterbackImportance)
    {
        ASSERT_EQ(DbExec("update DRPS set PPIM = ? where PDRP = ?"_q, guardImportance, RosterPosition::G),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update DRPS set PPIM = ? where PDRP = 0"_q, quarterbackImportance), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(PlayerImportanceCompute("PLAY"_cc, DbCol("TGID"_cc) == kWorkTeam), DbResult::Ok);
    }
};

TEST_F(PlayerValueTest, ImportanceWeighsAPlayerAgainstHisPositionAndEveryone)
{
    Compute(80, 80);
    EXPECT_EQ(Importance(30002), 63);  // 2 x 80 - 75 - 72 + 50
    EXPECT_EQ(Importance(30001), 43);  // 2 x 70 - 75 - 72 + 50
    EXPECT_EQ(Importance(30003), 60);  // alone: 66 x 25 / 100 + 66 - 72 + 50
    Compute(200, 40);
    EXPECT_EQ(Importance(30002), 99);
    EXPECT_EQ(Importance(30003), 30);  // 60 x 50 / 100
    ASSERT_EQ(PlayerImportanceCompute("PLAY"_cc, DbCol("TGID"_cc) == 901), DbResult::Ok);
}

TEST_F(PlayerValueTest, ACheapContractRaisesTheValueAndAgeLowersIt)
{
    PayTiers tiers;
    tiers.typical.fill(1'000);
    tiers.lowest.fill(500);
    tiers.highest.fill(2'000);
    tiers.typicalBonus.fill(100);
    const int32_t usual = PlayerValueOverall(70, {3'000, 300, 3}, 20, tiers, 100'000);
    const int32_t cheap = PlayerValueOverall(70, {1'500, 300, 3}, 20, tiers, 100'000);
    const int32_t dear = PlayerValueOverall(70, {6'000, 300, 3}, 20, tiers, 100'000);
    EXPECT_GT(cheap, usual);
    EXPECT_LT(dear, usual);
    EXPECT_LT(PlayerValueOverall(70, {3'000, 300, 3}, 34, tiers, 100'000), usual);
    // 70 + (50 + a + 50 + 70) x 30 / 400 - 10 with a = 50 + 5000 x 0.01 (truncated just below): 49 or 50.
    EXPECT_GE(usual, 70 + (50 + 49 + 50 + 70) * 30 / 400 - 10);
    EXPECT_LE(usual, 70 + (50 + 50 + 50 + 70) * 30 / 400 - 10);
    // A league without a cap, and bounds that meet the usual, divide by nothing.
    PayTiers flat;
    EXPECT_EQ(PlayerValueOverall(70, {0, 0, 0}, 0, flat, 0), 70 + (50 + 50 + 50 + 70) * 30 / 400);
}

}  // namespace
}  // namespace franchise
