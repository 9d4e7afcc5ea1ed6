// The starter league's career tables cover every position and season: a young player is expected to improve, an old
// one to decline, and every position has an age at which its players think of retiring.
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"

#include <map>
#include <tuple>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr uint32_t kRosterPositions = 17;
constexpr uint32_t kPlayerPositions = 21;
constexpr uint32_t kSeasons = 18;
constexpr uint32_t kYearsAhead = 7;
constexpr uint32_t kPercent = 100;

TEST_F(FranchiseTest, EveryPositionSeasonAndYearAheadHasItsExpectedCourse)
{
    const OnDemandTable loaded("PFOA"_cc);
    ASSERT_EQ(loaded.Result(), DbResult::Ok);
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> course;
    uint32_t position = 0;
    uint32_t season = 0;
    uint32_t ahead = 0;
    uint32_t percent = 0;
    DbScan rows("select PDRP into ?, PYRP into ?, PYER into ?, PGOP into ? from PFOA"_q, &position, &season, &ahead,
                &percent);
    while (rows.Next())
        EXPECT_TRUE(course.emplace(std::tuple{position, season, ahead}, percent).second) << position << " " << season;
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    for (position = 0; position < kRosterPositions; ++position) {
        for (season = 0; season < kSeasons; ++season) {
            for (ahead = 1; ahead <= kYearsAhead; ++ahead)
                ASSERT_TRUE(course.contains({position, season, ahead})) << position << " " << season << " " << ahead;
        }
        // A rookie's next year is better than this one, and a veteran of the longest career only gets worse.
        EXPECT_GT(course.at({position, 0, 1}), kPercent) << position;
        EXPECT_LT(course.at({position, kSeasons - 1, 1}), kPercent) << position;
        EXPECT_LT(course.at({position, kSeasons - 1, kYearsAhead}), course.at({position, kSeasons - 1, 1})) << position;
    }
}

TEST_F(FranchiseTest, EveryPlayerPositionHasAnAgeAndRateOfRetiring)
{
    constexpr uint32_t kYoungestRetiring = 28;
    constexpr uint32_t kOldestRetiring = 42;
    const OnDemandTable loaded("PLRP"_cc);
    ASSERT_EQ(loaded.Result(), DbResult::Ok);
    for (uint32_t position = 0; position < kPlayerPositions; ++position) {
        uint32_t age = 0;
        uint32_t rate = 0;
        ASSERT_EQ(DbExec("select PAGE into ?, RERA into ? from PLRP where PPOS = ?"_q, &age, &rate, position),
                  DbResult::Ok)
            << position;
        EXPECT_GE(age, kYoungestRetiring) << position;
        EXPECT_LE(age, kOldestRetiring) << position;
        EXPECT_GT(rate, 0u) << position;
        EXPECT_LE(rate, kPercent) << position;
    }
}

}  // namespace
