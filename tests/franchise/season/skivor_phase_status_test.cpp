// The head skivors' standing as a season ends: each keeps his place among all skivors by career points.
#include "franchise/data/skivors/ranking.h"
#include "franchise/season/steps/skivor_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace franchise {
namespace {

// Runs SkivorPhaseStatus and compares the places it writes to PAOC with the career points of the
// ranking. Each test first zeroes PAOC and sets the stage in SEAI, because the step writes places
// in the season stage and none in the preseason.
class SkivorPhaseStatusTest : public test::FranchiseTest {};

// One head's row: the place comes from the scan, the points start at 0 and are filled in from the
// ranking afterwards.
struct HeadPlace {
    SkivorId skivor;
    int32_t place;
    int32_t points;
};

TEST_F(SkivorPhaseStatusTest, HeadSkivorsKeepTheirPlaceByCareerPoints)
{
    ASSERT_EQ(DbExec("update SKVR set PAOC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Season), DbResult::Ok);
    ASSERT_EQ(SkivorPhaseStatus(0), DbResult::Ok);

    std::vector<HeadPlace> heads;
    SkivorId skivor = kNoSkivor;
    int32_t place = 0;
    // Each Next() refills the two bound variables, so the loop copies them into heads at once.
    DbScan rows("select CCID into ?, PAOC into ? from SKVR where COPS = 0 and TGID <= ?"_q, &skivor, &place,
                kLastLeagueTeam);
    while (rows.Next())
        heads.push_back({skivor, place, 0});
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    // Keeps the checks below from passing on an empty or nearly empty list.
    ASSERT_GE(heads.size(), 30u);

    // Points are read only between this build and the release below.
    ASSERT_EQ(FranSkivorRankingBuild(kNoSkivor), DbResult::Ok);
    for (HeadPlace& head : heads)
        head.points = FranSkivorRankPoints(head.skivor, RankColumn::Total);
    ASSERT_EQ(FranSkivorRankingRelease(), DbResult::Ok);

    // Places are distinct, and more points never stand lower.
    std::set<int32_t> places;
    for (const HeadPlace& head : heads) {
        // A place of 0 would mean the step skipped him, since all were zeroed beforehand.
        EXPECT_GT(head.place, 0) << head.skivor;
        places.insert(head.place);
    }
    // The set drops duplicates, so the sizes agree only if no two heads share a place.
    EXPECT_EQ(places.size(), heads.size());
    // The scan asks for no order. Once sorted by place, comparing neighbours is enough: points of
    // 90, 90, 40 pass, while 90, 40, 60 fail at the third.
    std::ranges::sort(heads, {}, &HeadPlace::place);
    for (size_t i = 1; i < heads.size(); ++i)
        EXPECT_GE(heads[i - 1].points, heads[i].points) << heads[i].skivor;
}

TEST_F(SkivorPhaseStatusTest, ThePreseasonLeavesThePlacesAlone)
{
    ASSERT_EQ(DbExec("update SKVR set PAOC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Preseason), DbResult::Ok);
    ASSERT_EQ(SkivorPhaseStatus(0), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from SKVR where PAOC != 0"_q));
}

}  // namespace
}  // namespace franchise
