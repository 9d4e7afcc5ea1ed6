// A saved franchise loaded into the running one: what the user's career has reached is read back, so that the next
// milestone is added to it rather than written over it.
#include "franchise/data/databases/databases.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"

#include <array>

namespace franchise {
namespace {

class FranchiseLoad : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbUsePush(kFranchiseDb, settings), DbResult::Ok);
        FranSetOpenMode(FranOpenMode::Resume);
    }
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        FranSetOpenMode(FranOpenMode::Closed);
        EXPECT_EQ(DbUsePop(), DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    /// The system's settings, as an open franchise sees them.
    const std::array<DbTableId, 1> settings{DbTableId(kSettingsDb, "SOPT"_cc)};
};

TEST_F(FranchiseLoad, TheCareersMilestonesAreReadBackAndKept)
{
    constexpr SkivorId kSkivor = 7;
    // The running career has only begun; the loaded one has its first win too. One bit a milestone, by its number.
    ASSERT_EQ(MilestonesNewCareer(kSkivor), DbResult::Ok);
    std::array<uint8_t, 6> saved{};
    for (const CareerMilestone reached : {CareerMilestone::FirstWin, CareerMilestone::CareerStart}) {
        const auto bit = static_cast<size_t>(reached);
        saved[bit / 8] = static_cast<uint8_t>(saved[bit / 8] | 1u << bit % 8);
    }
    ASSERT_EQ(DbExec("update CMIL set CMSF = ?"_q, std::span<const uint8_t>(saved)), DbResult::Ok);

    ASSERT_EQ(FranAfterLoad(), DbResult::Ok);
    MilestoneMarkFive();
    ASSERT_EQ(MilestonesCommit(), DbResult::Ok);
    EXPECT_TRUE(MilestoneReached(kSkivor, CareerMilestone::FirstWin)) << "the loaded milestone stays";
    EXPECT_TRUE(MilestoneReached(kSkivor, CareerMilestone::CareerStart));
    EXPECT_TRUE(MilestoneReached(kSkivor, CareerMilestone::HallOfLegends));
}

}  // namespace
}  // namespace franchise
