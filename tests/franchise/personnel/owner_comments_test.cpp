// The advisers' weekly comments: the bounds of the conditions, and a week's run for an owner whom the user runs.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/owner_comments.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace franchise {
namespace {

/// The one condition of the range that holds, if any.
std::optional<int32_t> Holding(int32_t first, int32_t last, const OwnerLeagueFigures& league,
                               const OwnerTeamFigures& team)
{
    // If two conditions hold, the check fails but the loop goes on, and the later one is returned.
    // Callers therefore test two things at once: which condition holds and that no other in the
    // range does.
    std::optional<int32_t> held;
    for (int32_t id = first; id <= last; ++id) {
        if (OwnerCommentConditionHolds(id, league, team)) {
            EXPECT_FALSE(held) << "both " << *held << " and " << id;
            held = id;
        }
    }
    return held;
}

TEST(OwnerCommentConditions, AttendanceIsBandedInSinglePrecisionWithGapsBetweenTheBands)
{
    struct Case {
        int32_t percent;
        std::optional<int32_t> condition;
    };
    // The edges belong to no band: 59 is in the lowest and 61 in the next, but 60 gives nothing.
    // The same happens at 70, 80, 94 and 97.
    const std::array cases{
        Case{59, 25},           Case{60, std::nullopt}, Case{61, 26}, Case{70, std::nullopt}, Case{71, 27},
        Case{80, std::nullopt}, Case{90, 29},           Case{93, 29}, Case{94, std::nullopt}, Case{95, 30},
        Case{97, std::nullopt}, Case{99, 31},           Case{100, 32}};
    const OwnerLeagueFigures league;
    for (const Case& c : cases) {
        OwnerTeamFigures team;
        team.attendance = c.percent;
        EXPECT_EQ(Holding(25, 32, league, team), c.condition) << c.percent << " percent";
    }
    // Figures left at their defaults fall in no band, so a team without an attendance figure gets
    // no comment on it.
    EXPECT_EQ(Holding(25, 32, league, OwnerTeamFigures{}), std::nullopt);
}

TEST(OwnerCommentConditions, PricesCapRoomStreaksAndTheDepthChartHaveTheirBounds)
{
    OwnerLeagueFigures league;
    league.week = 3;
    OwnerTeamFigures team;
    struct PriceCase {
        int32_t difference;
        int32_t condition;
    };
    // The middle band runs from -10 to 10 with both ends included; the outermost ones begin past
    // 25 on either side.
    for (const PriceCase& c : {PriceCase{-26, 0}, PriceCase{-11, 1}, PriceCase{-10, 2}, PriceCase{10, 2},
                               PriceCase{11, 3}, PriceCase{25, 3}, PriceCase{26, 4}}) {
        team.priceDifferences[0] = c.difference;
        EXPECT_EQ(Holding(0, 4, league, team), c.condition) << c.difference;
    }
    // A share of exactly 0.1 still counts as the upper band, and 0.0999 is already in the middle
    // one.
    for (const auto& [share, condition] : {std::pair{0.1F, 38}, std::pair{0.0999F, 39}, std::pair{0.04F, 40}}) {
        team.capRoomShare = share;
        EXPECT_EQ(Holding(38, 40, league, team), condition) << share;
    }
    team.missStreak = 5;
    EXPECT_EQ(Holding(41, 48, league, team), 41);
    // Reset before the other streak is set, so that just one of the two can speak for a condition.
    team.missStreak = 0;
    team.playoffStreak = 2;
    EXPECT_EQ(Holding(41, 48, league, team), 46);
    // The playoff streak is unchanged, so only the later week silences the comment.
    league.week = 16;
    EXPECT_EQ(Holding(41, 48, league, team), std::nullopt);

    // A line that misses a player gives no comment; a weak one does.
    EXPECT_FALSE(OwnerCommentConditionHolds(51, league, team));
    // Until here the figure had its default, which stands for a line that misses a player.
    team.defensiveLine = 71;
    EXPECT_TRUE(OwnerCommentConditionHolds(51, league, team));
    // A form of 30 gives no comment this early in the season.
    league.week = 1;
    team.formAgainstExpectation = 30;
    EXPECT_EQ(Holding(33, 37, league, team), std::nullopt);
    EXPECT_EQ(Holding(20, 24, league, team), std::nullopt);
    EXPECT_EQ(OwnerCommentCategoryRange(18).first, 255);
}

// Runs the advisers against a started franchise with a fixed random stream.
class OwnerCommentsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
        // Reseeded after the start, so nothing drawn while starting can shift the choices of the
        // test.
        FranRandomReseed(91);
    }
    void TearDown() override
    {
        // A failed stop is reported without leaving the function, so the base fixture is still
        // torn down.
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        test::FranchiseTest::TearDown();
    }
};

TEST_F(OwnerCommentsTest, TheDefendingChampionHearsOfItFirstAndOtherOwnersAreLeftAlone)
{
    const TeamId user = LeagueTeams()[0];
    const TeamId other = LeagueTeams()[1];
    int32_t season = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWN = 0"_q), DbResult::Ok);
    // Cleared for all owners first, which leaves the user's team as the only one with the flag.
    ASSERT_EQ(DbExec("update OWNR set CFUC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update OWNR set CFUC = 1 where TGID = ?"_q, user), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OTRS where TGID = ?"_q, user), DbResult::Ok);
    // The row is for the season before the current one, which makes the user's team the defending
    // champion. The delete before it removes any other season's row that could affect the streaks.
    ASSERT_EQ(DbExec("insert into OTRS set TGID = ?, SEYR = ?, TSRL = 0"_q, user, season - 1), DbResult::Ok);
    // A marker in all five places: if the run wrote to this team, the 7 would be gone.
    ASSERT_EQ(DbExec("update TEAM set OAC1 = 7, OAC2 = 7, OAC3 = 7, OAC4 = 7, OAC5 = 7 where TGID = ?"_q, other),
              DbResult::Ok);

    ASSERT_EQ(OwnerCommentsForWeekType(WeekType::Regular), DbResult::Ok);
    // The table is loaded on demand, so this object has to live for as long as the queries below
    // read from it.
    const OnDemandTable comments("OWAC"_cc);
    ASSERT_EQ(comments.Result(), DbResult::Ok);
    const std::array places{"OAC1"_cc, "OAC2"_cc, "OAC3"_cc, "OAC4"_cc, "OAC5"_cc};
    std::vector<int32_t> conditions;
    for (const FourCc place : places) {
        const int32_t comment = DbValueOr(kNoOwnerComment, "select ? from TEAM where TGID = ?"_q, place, user);
        ASSERT_NE(comment, kNoOwnerComment) << core::ToString(place);
        // TEAM stores the comment's id, and OWAC gives the condition behind it. An unknown id
        // becomes -1.
        conditions.push_back(DbValueOr(-1, "select ACTY from OWAC where ACID = ?"_q, comment));
        EXPECT_EQ(DbValueOr(kNoOwnerComment, "select ? from TEAM where TGID = ?"_q, place, other), 7);
    }
    // The champion's condition takes the first place ahead of whatever else holds that week.
    EXPECT_EQ(conditions.front(), 80);
    // Each comment is of another category.
    std::vector<int32_t> categories;
    // Each condition should fall in exactly one category's range. One that falls in none, or in
    // two, makes the sizes checked below differ.
    for (const int32_t condition : conditions) {
        for (int32_t category = 0; category < kOwnerCommentCategories; ++category) {
            const OwnerCommentRange range = OwnerCommentCategoryRange(category);
            if (condition >= range.first && condition <= range.last)
                categories.push_back(category);
        }
    }
    ASSERT_EQ(categories.size(), conditions.size());
    // Sorting brings equal categories side by side, which is the only place where adjacent_find
    // looks for them.
    std::ranges::sort(categories);
    EXPECT_EQ(std::ranges::adjacent_find(categories), categories.end());
}

}  // namespace
}  // namespace franchise
