// The starter league's skivor market and advisers' comments: every record of a skivor finds one basic value, and
// every condition that the advisers can meet has its comments.
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

TEST_F(FranchiseTest, EverySkivorRecordFindsOneBasicValueThatRisesWithWinning)
{
    constexpr int32_t kMostSeasons = 255;
    constexpr int32_t kFullPercent = 100;
    const OnDemandTable constants("OCIN"_cc);
    const OnDemandTable values("OCSA"_cc);
    ASSERT_EQ(constants.Result(), DbResult::Ok);
    ASSERT_EQ(values.Result(), DbResult::Ok);
    float championship = 0;
    float otherPlayOffs = 0;
    uint32_t retiringAge = 0;
    ASSERT_EQ(
        DbExec("select CSAP into ?, CPAP into ?, CRAG into ? from OCIN"_q, &championship, &otherPlayOffs, &retiringAge),
        DbResult::Ok);
    EXPECT_GT(championship, otherPlayOffs);
    EXPECT_GT(retiringAge, 0u);
    for (int32_t seasons = 0; seasons <= kMostSeasons; ++seasons) {
        float previous = 0;
        for (int32_t percent = 0; percent <= kFullPercent; ++percent) {
            const auto query = "select SAAP from OCSA where CCYI <= ? and CCYX >= ? and CWPI <= ? and CWPX >= ?"_q;
            ASSERT_EQ(DbCount(query, seasons, seasons, percent, percent), 1) << seasons << " " << percent;
            float factor = 0;
            ASSERT_EQ(DbExec("select SAAP into ? from OCSA where CCYI <= ? and CCYX >= ? and CWPI <= ? and CWPX >= ?"_q,
                             &factor, seasons, seasons, percent, percent),
                      DbResult::Ok);
            EXPECT_GT(factor, 0.0f);
            EXPECT_GE(factor, previous) << seasons << " " << percent;
            previous = factor;
        }
    }
}

TEST_F(FranchiseTest, EveryConditionThatTheAdvisersMeetHasItsComments)
{
    constexpr int32_t kEmptyPlace = 511;
    const OnDemandTable comments("OWAC"_cc);
    ASSERT_EQ(comments.Result(), DbResult::Ok);
    std::set<int32_t> ids;
    std::set<int32_t> conditions;
    int32_t id = 0;
    int32_t condition = 0;
    DbScan rows("select ACID into ?, ACTY into ? from OWAC"_q, &id, &condition);
    while (rows.Next()) {
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_NE(id, kEmptyPlace);
        conditions.insert(condition);
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    // Prices, support, attendance, form, cap room, streaks, depth, results, pay, the stadium and its upkeep; then the
    // promotion and the defending champion's first week.
    std::set<int32_t> expected;
    for (condition = 0; condition <= 73; ++condition)
        expected.insert(condition);
    expected.insert({77, 80});
    for (const int32_t wanted : expected)
        EXPECT_TRUE(conditions.contains(wanted)) << wanted;
}

}  // namespace
