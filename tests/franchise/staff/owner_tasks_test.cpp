// The owners' small operations: the record rating, attendances, the staff paid off and the renewal offer.
#include "franchise/personnel/players/overall.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_tasks.h"
#include "franchise/staff/owner/owner_week.h"
#include "support/franchise/franchise_fixture.h"

#include <array>

namespace {

using namespace franchise;
using test::FranchiseTest;

// These tests set up a few rows or plain arguments, call one owner operation at a time and compare
// the result with figures worked out by hand. The record rating needs no database and runs without
// the fixture, while the others replace or adjust rows before each call. Operations that depend on
// the current week get it from the season row, so that row is updated first. The renewal offer is
// random, so it is tested by range and by repeated draws from a fixed seed.
TEST(OwnerRecordRating, BlendsTheRecordWithTheTeamRatingWithinOneTo99)
{
    struct Case {
        int32_t wins, losses, ties, teamRating, rating;
    };
    // The winning percentage counts twice against the team rating once, in whole numbers: 8-8 is
    // 50 percent, so (60 + 2 * 50) / 3 = 53. No games is a case of its own, since the formula
    // would give 80 / 3 = 26 rather than 1.
    constexpr std::array kCases = {
        Case{0, 0, 0, 80, 1},    // no games
        Case{16, 0, 0, 99, 99},  // (99 + 200) / 3, kept at 99
        Case{0, 16, 0, 0, 1},    // 0, raised to 1
        Case{8, 8, 0, 60, 53},   // (60 + 100) / 3
        Case{0, 0, 2, 0, 33},    // a tie counts half
    };
    for (const Case& c : kCases)
        EXPECT_EQ(OwnerRecordRating(c.wins, c.losses, c.ties, c.teamRating), c.rating)
            << c.wins << "-" << c.losses << "-" << c.ties << " at " << c.teamRating;
}

class OwnerTasksTest : public FranchiseTest {
protected:
    static constexpr TeamId kTeam = 1;
    static constexpr TeamId kOther = 2;
};

TEST_F(OwnerTasksTest, RecentAttendancesGoBackFromWeekTwentyAtMostAndSkipWeeksWithoutAHomeGame)
{
    ASSERT_EQ(DbExec("delete from OTIW"_q), DbResult::Ok);
    // Even weeks hold 50 plus the week and odd weeks 0, so each attendance tells which week it
    // came from. Weeks 22 and 24 hold 72 and 74, which must not appear in the results.
    for (int32_t week = 0; week <= 25; ++week) {
        const int32_t attendance = week % 2 == 0 ? 50 + week : 0;
        ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFA = ?"_q, kTeam, week, attendance), DbResult::Ok);
        // The other team has 90 in every week, so a query that ignored the team would return a
        // value the first team never has.
        ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFA = 90"_q, kOther, week), DbResult::Ok);
    }
    ASSERT_EQ(DbExec("update SEAI set SEWN = 25, SEWT = ?"_q, WeekType::Regular), DbResult::Ok);
    std::array<int32_t, 4> recent{};
    ASSERT_EQ(OwnerRecentAttendances(recent, kTeam), DbResult::Ok);
    // The search starts at week 20 although the season is in week 25: weeks 20, 18, 16 and 14 give
    // 70, 68, 66 and 64, newest first.
    EXPECT_EQ(recent, (std::array{70, 68, 66, 64}));

    // Larger than the supply on purpose. The even weeks from 20 down to 0 are eleven, filling
    // places 0 to 10, and the next place stays 0.
    std::array<int32_t, 14> all{};
    ASSERT_EQ(OwnerRecentAttendances(all, kTeam), DbResult::Ok);
    EXPECT_EQ(all[10], 50) << "week 0 is the last";
    EXPECT_EQ(all[11], 0);

    // A play-off week's game forgets both teams' attendance of that week; a preseason game does not.
    ASSERT_EQ(DbExec("update SEAI set SEWN = 20, SEWT = ?"_q, WeekType::WildCard), DbResult::Ok);
    ASSERT_EQ(OwnerGameAttendanceReset(kTeam, kOther), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWFA from OTIW where TGID = ? and SEWN = 20"_q, kTeam), 0);
    EXPECT_EQ(DbValueOr(-1, "select OWFA from OTIW where TGID = ? and SEWN = 20"_q, kOther), 0);
    // Week 18 still holds 90 for the other team, so a reset that ignored the week type would be
    // seen.
    ASSERT_EQ(DbExec("update SEAI set SEWN = 18, SEWT = ?"_q, WeekType::Preseason), DbResult::Ok);
    ASSERT_EQ(OwnerGameAttendanceReset(kTeam, kOther), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWFA from OTIW where TGID = ? and SEWN = 18"_q, kOther), 90);
}

TEST_F(OwnerTasksTest, StaffPaidOffStopsWhereTheBooksEnd)
{
    ASSERT_EQ(DbExec("delete from OWTI where TGID = ?"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OWTI set TGID = ?, OWEC = 2000"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(OwnerStaffCostAdd(kTeam, 40), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWEC from OWTI where TGID = ?"_q, kTeam), 2040);
    // A second 40 would bring the cost to 2080, but the sum is held at the limit instead of being
    // stored in full or refused: the call still returns Ok.
    ASSERT_EQ(OwnerStaffCostAdd(kTeam, 40), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWEC from OWTI where TGID = ?"_q, kTeam), kMostStaffPaidOff);

    // Removes every team's trainer, so the first answer can't come from a row of another team.
    ASSERT_EQ(DbExec("delete from OWTS"_q), DbResult::Ok);
    EXPECT_TRUE(TeamHasNoTrainer(kTeam));
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 1, TGID = ?"_q, kTeam), DbResult::Ok);
    EXPECT_FALSE(TeamHasNoTrainer(kTeam));
}

TEST_F(OwnerTasksTest, TheRenewalOfferFollowsTrustAndPurse)
{
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, kTeam), DbResult::Ok);
    // With a salary of 1000 each 10 in an offer is one percent, which makes the expected ranges
    // easy to read.
    ASSERT_EQ(DbExec("update SKVR set CSAL = 1000 where CCID = ?"_q, skivor), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OWNR where TGID = ?"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OWNR set OWID = 900, TGID = ?, TRUS = 50, OWNF = 4"_q, kTeam), DbResult::Ok);
    bool sawLow = false;
    bool sawHigh = false;
    FranRandomReseed(5);
    // One draw could only show that an offer lies in the range. Forty draws from the seeded stream
    // also show that both 980 and 990, 98 and 99 percent of the salary, come up.
    for (int32_t offer = 0; offer < 40; ++offer) {
        int32_t salary = 0;
        ASSERT_EQ(SkivorRenewalSalary(kTeam, skivor, salary), DbResult::Ok);
        EXPECT_TRUE(salary == 980 || salary == 990) << salary;
        sawLow = sawLow || salary == 980;
        sawHigh = sawHigh || salary == 990;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of the range are drawn";

    // Raising the trust from 50 to 99 and setting OWNF to 0 turns a small cut into a raise of 10
    // to 13 percent. A single draw is made, so only the bounds are checked.
    ASSERT_EQ(DbExec("update OWNR set TRUS = 99, OWNF = 0 where TGID = ?"_q, kTeam), DbResult::Ok);
    int32_t salary = 0;
    ASSERT_EQ(SkivorRenewalSalary(kTeam, skivor, salary), DbResult::Ok);
    EXPECT_GE(salary, 1100);
    EXPECT_LE(salary, 1130);
}

TEST_F(OwnerTasksTest, TheGatesThatNoConversationCountsOnNeverHold)
{
    ASSERT_EQ(DbExec("insert into SCHD set SEWN = 0, SEWT = ?, SGNM = 30, GSTA = 1, GHTG = ?, GATG = ?"_q,
                     WeekType::Regular, kTeam, kOther),
              DbResult::Ok);
    EXPECT_FALSE(OwnerPromotionGate(kTeam)) << "a game to play holds no promotion back";
    EXPECT_FALSE(OwnerPromotionGate(kNoTeam)) << "nor does a week without one";
    const SkivorId head = DbValueOr(kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = 0"_q, kTeam);
    // Trust is put at 100 for all owners, so the false result below can't be blamed on a low
    // value.
    ASSERT_EQ(DbExec("update OWNR set TRUS = 100"_q), DbResult::Ok);
    EXPECT_FALSE(OwnerTrustBothHigh(kTeam, head));

    struct Case {
        int32_t condition, first, second;
        bool holds;
    };
    // The condition holds at 80 with both other values at exactly 0. The -1 case shows that being
    // below 1 is not enough, and 79 shows that the value just under 80 fails.
    for (const Case& c : {Case{80, 0, 0, true}, Case{80, 1, 0, false}, Case{80, 0, -1, false}, Case{79, 0, 0, false}})
        EXPECT_EQ(OwnerCommentCondition80(c.condition, c.first, c.second), c.holds)
            << c.condition << c.first << c.second;
}

TEST_F(OwnerTasksTest, APlayersOverallIsRefreshedFromHisRatingsIntoTheAskedTable)
{
    // The weights have to be loaded before either way of computing the overall is used.
    ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
    const PlayerId player = DbValueOr(kNoPlayer, "select PGID from PLAY where TGID = ?"_q, kTeam);
    ASSERT_NE(player, kNoPlayer);
    // His own row worked out by the table-wide recompute is what the refresh must write elsewhere.
    ASSERT_EQ(OverallRecompute("PLAY"_cc, DbCol("PGID"_cc) == player, OverallRange::Clamped), DbResult::Ok);
    const int32_t expected = DbValueOr(-1, "select POVR from PLAY where PGID = ?"_q, player);
    // The FAPL row starts at 0, so an expected value of 0 would let a refresh that wrote nothing
    // pass.
    ASSERT_GT(expected, 0);
    // The row gets an id and an overall but no ratings, so the refresh has to take the ratings
    // from the player's PLAY row.
    ASSERT_EQ(DbExec("insert into FAPL set PGID = ?, POVR = 0"_q, player), DbResult::Ok);
    ASSERT_EQ(PlayerOverallRefresh("FAPL"_cc, player, OverallRange::Clamped), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select POVR from FAPL where PGID = ?"_q, player), expected);

    // A player without a row anywhere is no failure, and changes nothing.
    ASSERT_EQ(DbExec("delete from PLAY where PGID = ?"_q, player), DbResult::Ok);
    // The 3 is a marker: the row to write to exists, but with the PLAY row deleted there is
    // nothing to compute from, and the marker must survive.
    ASSERT_EQ(DbExec("update FAPL set POVR = 3 where PGID = ?"_q, player), DbResult::Ok);
    EXPECT_EQ(PlayerOverallRefresh("FAPL"_cc, player, OverallRange::Clamped), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select POVR from FAPL where PGID = ?"_q, player), 3);
    OverallWeightsClear();
}

}  // namespace
