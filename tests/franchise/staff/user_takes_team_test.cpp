// The user's skivor taking a team: a philosophy that he has not chosen becomes his team's, so that its players keep
// the overall ratings that their weights give them.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/settings/settings.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "support/franchise/franchise_fixture.h"

#include <map>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr TeamId kTeam = 1;
constexpr int32_t kSalary = 1000;
constexpr int32_t kYears = 3;

// Overall ratings are worked out from loaded weights, so every test runs between loading and
// clearing them. The helpers read a skivor's philosophies and the whole team's ratings, to be
// compared before and after a move.
class UserTakesTeamTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        // The weights are cleared before the base fixture is taken down, the reverse of the order
        // in SetUp.
        OverallWeightsClear();
        FranchiseTest::TearDown();
    }

    int32_t Philosophy(SkivorId skivor, FourCc field)
    {
        // The column is passed as a parameter, so one query serves both philosophies. A missing
        // skivor gives -1.
        return DbValueOr(-1, "select ? from SKVR where CCID = ?"_q, field, skivor);
    }

    /// Every player of the team by his overall as the team's head sees him.
    std::map<PlayerId, int32_t> TeamOveralls()
    {
        // Keyed by player, two results compare equal only if both the squad and each rating are
        // unchanged.
        std::map<PlayerId, int32_t> overalls;
        PlayRow rows(kTeam);
        for (bool more = rows.First(); more; more = rows.Next())
            overalls[rows.CurrentId()] = rows.ExactOverall(rows.CurrentId(), kTeam);
        return overalls;
    }
};

TEST_F(UserTakesTeamTest, ANewSkivorTakesTheReplacedHeadsPhilosophiesAndThePlayersKeepTheirOveralls)
{
    const std::optional<SkivorId> head = FranSkivorByTeamRole(kTeam, StaffPost::Head);
    ASSERT_TRUE(head);
    // The head's values are read before the takeover, while he still holds the post.
    const int32_t offence = Philosophy(*head, "AUQQ"_cc);
    const int32_t defence = Philosophy(*head, "AUQB"_cc);
    // The head needs real philosophies of his own, or there would be nothing definite for the new
    // skivor to take over.
    ASSERT_LT(offence, kPhilosophyCount);
    ASSERT_LT(defence, kPhilosophyCount);
    const std::map<PlayerId, int32_t> before = TeamOveralls();
    // A nearly empty team would make the comparison at the end pass without proving much.
    ASSERT_GT(before.size(), 40u);
    // A player already at the floor could keep his rating even under wrong weights, so none may
    // start there.
    for (const auto& [player, overall] : before)
        ASSERT_GT(overall, kLowestOverall) << "the fixture's team must rate above the floor: player " << player;

    SkivorId user = kNoSkivor;
    ASSERT_EQ(SkivorCreate(user), DbResult::Ok);
    ASSERT_EQ(Philosophy(user, "AUQQ"_cc), SkvrRow::kTeamDefaultStyle) << "a new skivor has chosen none";
    ASSERT_EQ(UserTakesTeam(user, kTeam, kSalary, kYears), DbResult::Ok);

    EXPECT_EQ(FranSkivorByTeamRole(kTeam, StaffPost::Head), user);
    EXPECT_EQ(Philosophy(user, "AUQQ"_cc), offence);
    EXPECT_EQ(Philosophy(user, "AUQB"_cc), defence);
    EXPECT_EQ(TeamOveralls(), before);
}

TEST_F(UserTakesTeamTest, ChosenPhilosophiesStayAndATeamWithoutAHeadGivesEachPositionItsUsualOne)
{
    const std::optional<SkivorId> head = FranSkivorByTeamRole(kTeam, StaffPost::Head);
    ASSERT_TRUE(head);
    // Moving the head to the free agents' team leaves the post vacant, so there is no one to copy
    // from.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kFreeAgentTeam, *head), DbResult::Ok);
    ASSERT_FALSE(FranSkivorByTeamRole(kTeam, StaffPost::Head));

    SkivorId user = kNoSkivor;
    ASSERT_EQ(SkivorCreate(user), DbResult::Ok);
    // Only the offence is chosen. The defence stays open, which shows that the two are settled
    // separately: 2 is kept, and the other becomes the default.
    constexpr int32_t kChosenOffence = 2;
    ASSERT_EQ(DbExec("update SKVR set AUQQ = ? where CCID = ?"_q, kChosenOffence, user), DbResult::Ok);
    ASSERT_EQ(UserTakesTeam(user, kTeam, kSalary, kYears), DbResult::Ok);

    EXPECT_EQ(Philosophy(user, "AUQQ"_cc), kChosenOffence);
    EXPECT_EQ(Philosophy(user, "AUQB"_cc), kDefaultPhilosophy);
    for (const auto& [player, overall] : TeamOveralls())
        EXPECT_GT(overall, kLowestOverall) << "player " << player;
}

TEST_F(UserTakesTeamTest, AMovedSkivorReplacesTheHeadTakesHisTeamsPlaybooksAndIsRatedByHisTeamsStrength)
{
    // The rating module is opened before its tuning is read and stays open until the last check
    // that uses the reference.
    ASSERT_EQ(SkivorRatingModuleOpen(), DbResult::Ok);
    const JobRatingTuning& tuning = SkivorRatingTuning();
    // If both ends were equal, the two rating checks below could not tell a strong team from a
    // weak one.
    ASSERT_NE(tuning.startAtWorstTeam, tuning.startAtBestTeam) << "the fixture must tell the two ends apart";
    // The weakest team of the league gives the highest starting rating.
    ASSERT_EQ(DbExec("update TEAM set TROV = 0 where TGID = ?"_q, kTeam), DbResult::Ok);
    const std::optional<SkivorId> head = FranSkivorByTeamRole(kTeam, StaffPost::Head);
    ASSERT_TRUE(head);

    SkivorId moved = kNoSkivor;
    ASSERT_EQ(SkivorCreate(moved), DbResult::Ok);
    // A new skivor leaves both playbooks to his team.
    ASSERT_EQ(DbValueOr(-1, "select CPID from SKVR where CCID = ?"_q, moved), SkvrRow::kTeamDefaultStyle);
    ASSERT_EQ(DbValueOr(-1, "select CDID from SKVR where CCID = ?"_q, moved), SkvrRow::kTeamDefaultStyle);
    ASSERT_EQ(SkivorMoveTeam(moved, kTeam), DbResult::Ok);

    EXPECT_EQ(FranSkivorByTeamRole(kTeam, StaffPost::Head), moved);
    EXPECT_EQ(DbValueOr(-1, "select TGID from SKVR where CCID = ?"_q, *head), kNoTeam);
    // The fallbacks differ, -1 against -2, so two missing rows can't pass as a match.
    EXPECT_EQ(DbValueOr(-1, "select CPID from SKVR where CCID = ?"_q, moved),
              DbValueOr(-2, "select TOPB from TEAM where TGID = ?"_q, kTeam));
    EXPECT_EQ(DbValueOr(-1, "select CDID from SKVR where CCID = ?"_q, moved),
              DbValueOr(-2, "select TDPB from TEAM where TGID = ?"_q, kTeam));
    EXPECT_EQ(DbValueOr(-1, "select CRAT from SKVR where CCID = ?"_q, moved), tuning.startAtWorstTeam);

    // Taken off his team, he has no team to be weighed by.
    ASSERT_EQ(SkivorMoveTeam(moved, kNoTeam), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select TGID from SKVR where CCID = ?"_q, moved), kNoTeam);
    // Without a team the rating falls to the other end of the scale, the value given at the best
    // team.
    EXPECT_EQ(DbValueOr(-1, "select CRAT from SKVR where CCID = ?"_q, moved), tuning.startAtBestTeam);
    SkivorRatingModuleClose();
}

TEST_F(UserTakesTeamTest, InOwnerModeAMovedSkivorLeavesTheOwnersHeadInPlace)
{
    // The setting must be on before the move, since it decides whether the old head is put out.
    // Both skivors then hold the same team.
    ASSERT_EQ(SetGameSetting(Setting::OwnerMode, 1), DbResult::Ok);
    const std::optional<SkivorId> head = FranSkivorByTeamRole(kTeam, StaffPost::Head);
    ASSERT_TRUE(head);
    SkivorId moved = kNoSkivor;
    ASSERT_EQ(SkivorCreate(moved), DbResult::Ok);
    ASSERT_EQ(SkivorMoveTeam(moved, kTeam), DbResult::Ok);

    EXPECT_EQ(DbValueOr(-1, "select TGID from SKVR where CCID = ?"_q, *head), kTeam);
    EXPECT_EQ(DbValueOr(-1, "select TGID from SKVR where CCID = ?"_q, moved), kTeam);
}

}  // namespace
