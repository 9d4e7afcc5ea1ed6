// A new year for the players: a year older, a year deeper into the career and the contract.
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/year_end.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

class PlayerYearTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(CareerSpansLoad(), DbResult::Ok);
        DbScan rows("select PGID into ? from PLAY where PPOS = ? and TGID <= ? order by PGID"_q, &found,
                    static_cast<int32_t>(Position::QB), kLastLeagueTeam);
        for (PlayerId* player : {&veteran, &expiring, &prospect}) {
            ASSERT_TRUE(rows.Next());
            *player = found;
        }
    }
    void TearDown() override
    {
        CareerSpansFree();
        test::FranchiseTest::TearDown();
    }

    static void Set(PlayerId player, const DbValueList& values)
    {
        ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, values), DbResult::Ok);
    }
    static int32_t Get(PlayerId player, FourCc field)
    {
        return DbSelectOneValue(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, field).value_or(-1);
    }

    PlayerId found = 0;
    PlayerId veteran = 0;
    PlayerId expiring = 0;
    PlayerId prospect = 0;
};

TEST_F(PlayerYearTest, AgesCareersAndContractsMoveOnAYear)
{
    Set(veteran, {{"PAGE"_cc, 30},
                  {"PYRP"_cc, 6},
                  {"PYWT"_cc, 2},
                  {"PCON"_cc, 4},
                  {"PCYL"_cc, 4},
                  {"PSA1"_cc, 500},
                  {"PSB1"_cc, 120},
                  {"PSA0"_cc, 1},
                  {"PSB0"_cc, 1}});
    Set(expiring,
        {{"PCON"_cc, 3}, {"PCYL"_cc, 1}, {"PTSA"_cc, 900}, {"PSBO"_cc, 90}, {"PCSA"_cc, 300}, {"PFHO"_cc, 1}});
    Set(prospect, {{"TGID"_cc, kDraftPoolTeam}, {"PAGE"_cc, 21}, {"PYRP"_cc, 0}, {"PYWT"_cc, 0}});
    ASSERT_EQ(PlayerYearAdvance(), DbResult::Ok);

    EXPECT_EQ(Get(veteran, "PAGE"_cc), 31);
    EXPECT_EQ(Get(veteran, "PYRP"_cc), 7);
    EXPECT_EQ(Get(veteran, "PYWT"_cc), 3);
    EXPECT_EQ(Get(veteran, "PCYL"_cc), 3);
    EXPECT_EQ(Get(veteran, "PCSA"_cc), 620);  // the second year of four
    // 31 with 7 years: he counts 7 either way; the phase follows the position's spans.
    const std::optional<int32_t> improving =
        DbSelectOneValue(DbTableList("PLCP"_cc), DbCol("PDRP"_cc) == RosterPosition::QB, "PCIY"_cc);
    const std::optional<int32_t> peak =
        DbSelectOneValue(DbTableList("PLCP"_cc), DbCol("PDRP"_cc) == RosterPosition::QB, "PCPY"_cc);
    ASSERT_TRUE(improving && peak);
    constexpr int32_t kYears = 7;
    EXPECT_EQ(Get(veteran, "PCPH"_cc), kYears < *improving ? 0 : kYears < *improving + *peak ? 1 : 2);

    EXPECT_EQ(Get(expiring, "PCYL"_cc), 0);
    EXPECT_EQ(Get(expiring, "PCON"_cc), 3);
    for (const FourCc field : {"PTSA"_cc, "PSBO"_cc, "PCSA"_cc, "PFHO"_cc})
        EXPECT_EQ(Get(expiring, field), 0) << core::ToString(field);

    EXPECT_EQ(Get(prospect, "PAGE"_cc), 21);
    EXPECT_EQ(Get(prospect, "PYRP"_cc), 0);
    EXPECT_EQ(Get(prospect, "PYWT"_cc), 0);
}

}  // namespace
}  // namespace franchise
