// Head skivors' honours in OWCA: the user keeps all of his, others only the latest winner of each award.
#include "franchise/data/people_queries.h"
#include "franchise/office/skivor_awards.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr SkivorId kUser = 1;
constexpr SkivorId kRival = 2;
constexpr SkivorId kThird = 3;

class SkivorAwards : public ::testing::Test {
protected:
    void SetUp() override
    {
        league_.AddTeam({1, 70, 1});  // head skivor 1
        league_.AddTeam({2, 70, 2});  // head skivor 2
        league_.AddTeam({3, 70, 3});  // head skivor 3
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, kUser), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEYR = 6"_q), DbResult::Ok);
        FranUserSkivorReset();
    }
    void TearDown() override { FranUserSkivorReset(); }

    test::SimLeague league_;
};

TEST_F(SkivorAwards, TheUserKeepsHisAndOthersOnlyTheLatest)
{
    ASSERT_EQ(AwardGive(kUser, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kUser, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kRival, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kThird, SkivorAward::MostImproved), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select CACT from OWCA where CCID = ? and CAWD = 9"_q, kUser), 2);
    EXPECT_FALSE(DbExists("select * from OWCA where CCID = ?"_q, kRival));
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ?"_q, kThird));
}

TEST_F(SkivorAwards, OnlyTheHighestLoyaltyOfATierCounts)
{
    ASSERT_EQ(AwardGive(kUser, SkivorAward::Loyalty5), DbResult::Ok);
    EXPECT_TRUE(AwardHighestInTier(kUser, SkivorAward::Loyalty5));
    ASSERT_EQ(AwardGive(kUser, SkivorAward::Loyalty10), DbResult::Ok);
    EXPECT_FALSE(AwardHighestInTier(kUser, SkivorAward::Loyalty5));
    EXPECT_TRUE(AwardHighestInTier(kUser, SkivorAward::Loyalty10));
    EXPECT_FALSE(AwardHighestInTier(kUser, SkivorAward::Loyalty20));
}

TEST_F(SkivorAwards, TheMostImprovedNeedsARecordBeforeAndAGainOverIt)
{
    // Team 1 went from 4-12 to 10-6, team 2 from 0-0 (no record last season) to 16-0, team 3 from 8-8 to 9-7.
    ASSERT_EQ(DbExec("update TEAM set TSWI = 10, TSLO = 6, TPSW = 4, TPSL = 12, TMPS = 1 where TGID = 1"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 16, TSLO = 0, TPSW = 0, TPSL = 0, TMPS = 1 where TGID = 2"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 9, TSLO = 7, TPSW = 8, TPSL = 8, TMPS = 1 where TGID = 3"_q),
              DbResult::Ok);
    ASSERT_EQ(SkvrAwardMostImproved(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ? and CAWD = 9"_q, kUser));
    EXPECT_EQ(DbCount("select * from OWCA"_q), 1);
    // Not two seasons in a row: the user is passed over, and the next best is team 3.
    ASSERT_EQ(DbExec("update SEAI set SEYR = 7"_q), DbResult::Ok);
    ASSERT_EQ(SkvrAwardMostImproved(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ? and CAWD = 9"_q, kThird));
}

}  // namespace
}  // namespace franchise
