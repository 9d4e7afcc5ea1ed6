// Moving skivors onto and off staffs: signing, release, firing, the yearly contract roll, and filling a post within the
// owner's budget. Through all of it TEAM.TCSA must stay the sum of the running assistants' salaries.
#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/range_tables.h"
#include "franchise/staff/carousel/hiring.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Works on one computer team with the carousel stopped, owner mode on and the stored payrolls
// freshly recomputed. The tests look up a post's holder or take a skivor from the pool, move him
// through the hiring functions, and then compare the stored TCSA with a sum taken straight from
// SKVR. A move that forgets to adjust the payroll, or adjusts it twice, shows up there. The range
// tables and staff constants are loaded first and released in TearDown.
class StaffHiringTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OCSI"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OCSI set SCSS = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
        // The user's team is avoided: if he has team 2, the tests use team 3.
        team = FranUserTeamId() == kTeam ? kTeam + 1 : kTeam;
        // The payroll as the rules keep it, so that every test starts from a true sum.
        ASSERT_EQ(FranUpdateAllTeamsStaffPayroll(), DbResult::Ok);
    }

    void TearDown() override
    {
        StaffConstantsClear();
        RangeTablesShutdown();
        FranchiseTest::TearDown();
    }

    // An empty post is not an error. The lookup still returns Ok and the holder is kNoSkivor,
    // which the tests on vacancies rely on.
    SkivorId Holder(StaffPost post) const
    {
        SkivorId holder = kNoSkivor;
        EXPECT_EQ(StaffPostHolder(team, post, holder), DbResult::Ok);
        return holder;
    }

    // Any skivor of the free agent team who is not under user control will do. Signing him changes
    // his TGID, so a later call finds somebody else.
    SkivorId Unemployed() const
    {
        SkivorId skivor = kNoSkivor;
        EXPECT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam),
                  DbResult::Ok);
        return skivor;
    }

    /// The rule that the stored payroll must satisfy after any sequence of moves.
    void ExpectPayrollIsFreshSum() const
    {
        int32_t sum = 0;
        int32_t pay = 0;
        int32_t post = 0;
        // Only posts 1 to 11 with a running contract count. A head paid 900, a coordinator paid
        // 400 with two years left and a line skivor paid 250 with none left make a sum of 400. So
        // pay can leave the payroll while the skivor is still on the team.
        DbScan staff("select CSAL into ?, COPS into ? from SKVR where TGID = ? and CCYL > 0"_q, &pay, &post, team);
        while (staff.Next())
            if (post >= 1 && post <= 11)
                sum += pay;
        EXPECT_EQ(staff.Result(), DbResult::Ok);
        EXPECT_EQ(FranTeamTcsa(team), sum);
    }

    /// A computer team of the starter league, with a full staff.
    static constexpr TeamId kTeam = 2;
    TeamId team = kNoTeam;
};

TEST_F(StaffHiringTest, SigningToAHeldAssistantPostReleasesTheHolderAndKeepsThePayrollTrue)
{
    const SkivorId old = Holder(StaffPost::Quarterbacks);
    ASSERT_NE(old, kNoSkivor);
    // A running contract makes sure that the holder's pay is part of the payroll, so that his
    // release has something to take out.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where CCID = ?"_q, old), DbResult::Ok);
    // The update above went straight to the table and left TCSA as it was, so the sum is brought
    // up to date before it is read as the starting point.
    ASSERT_EQ(FranUpdateTeamStaffPayroll(team), DbResult::Ok);
    const int32_t before = FranTeamTcsa(team);
    const int32_t oldPay = FranSkivorSalary(old);
    const SkivorId fresh = Unemployed();
    constexpr int32_t kPay = 321;
    constexpr int32_t kLength = 3;
    ASSERT_EQ(SkivorSign({fresh, team, StaffPost::Quarterbacks, kPay, kLength}), DbResult::Ok);

    EXPECT_EQ(FranSkivorTeam(old), kFreeAgentTeam);
    EXPECT_EQ(FranSkivorYearsLeft(old), 0);
    EXPECT_EQ(Holder(StaffPost::Quarterbacks), fresh);
    EXPECT_EQ(FranSkivorYearsLeft(fresh), kLength);
    // With 2000 stored and 300 paid to the old holder, the newcomer's 321 makes 2021.
    EXPECT_EQ(FranTeamTcsa(team), before - oldPay + kPay);
    ExpectPayrollIsFreshSum();

    // Signed again by the same team mid-contract: the old salary leaves the payroll, it does not count twice.
    constexpr int32_t kRaise = 400;
    ASSERT_EQ(SkivorSign({fresh, team, StaffPost::Quarterbacks, kRaise, kLength}), DbResult::Ok);
    // The starting point is still the payroll before both signings. In the same example the result
    // is 2100, where counting the newcomer twice would give 2421.
    EXPECT_EQ(FranTeamTcsa(team), before - oldPay + kRaise);
    ExpectPayrollIsFreshSum();
}

TEST_F(StaffHiringTest, HeadAndFrontOfficePostsNeverCountInThePayroll)
{
    for (const StaffPost post : {StaffPost::Head, StaffPost::GeneralManager, StaffPost::ScoutingDirector}) {
        SCOPED_TRACE(StaffPostAbbreviation(post));
        const int32_t before = FranTeamTcsa(team);
        // Signing may also push out a holder of the post. Neither his pay nor the newcomer's 500
        // may move TCSA, since these posts lie outside 1 to 11.
        ASSERT_EQ(SkivorSign({Unemployed(), team, post, 500, 2}), DbResult::Ok);
        EXPECT_EQ(FranTeamTcsa(team), before);
        ExpectPayrollIsFreshSum();
    }
}

TEST_F(StaffHiringTest, AOneSeasonContractRolledAtSeasonEndLeavesThePayrollOnce)
{
    const SkivorId skivor = Unemployed();
    constexpr int32_t kPay = 250;
    // One season is the edge case: the next roll takes the count from 1 to 0, and his 250 must
    // leave the payroll at that moment and not at his later release.
    ASSERT_EQ(SkivorSign({skivor, team, StaffPost::Linebackers, kPay, 1}), DbResult::Ok);
    const int32_t signedPayroll = FranTeamTcsa(team);
    ASSERT_EQ(StaffContractYearRoll(), DbResult::Ok);
    EXPECT_EQ(FranSkivorYearsLeft(skivor), 0);
    EXPECT_LE(FranTeamTcsa(team), signedPayroll - kPay) << "other contracts may have ended as well";
    ExpectPayrollIsFreshSum();
    const int32_t rolled = FranTeamTcsa(team);
    // The second roll meets a count that is already 0. It must not go on to -1, and his pay must
    // not be taken out again, which the fresh sum below would reveal.
    ASSERT_EQ(StaffContractYearRoll(), DbResult::Ok);
    EXPECT_EQ(FranSkivorYearsLeft(skivor), 0) << "a count of 0 stays 0";
    EXPECT_LE(FranTeamTcsa(team), rolled);
    ExpectPayrollIsFreshSum();

    // Released when the owner phase ends: he goes to the pool, and the payroll does not move again.
    ASSERT_EQ(StaffReleaseExpired(), DbResult::Ok);
    EXPECT_EQ(FranSkivorTeam(skivor), kFreeAgentTeam);
    // The release covers the whole league: no team may keep a skivor whose count is 0.
    EXPECT_EQ(DbCount("select * from SKVR where TGID <= ? and CCYL = 0"_q, kLastLeagueTeam), 0);
    ExpectPayrollIsFreshSum();
}

TEST_F(StaffHiringTest, AReleasedCoordinatorWhoOnceLedATeamReturnsToThePoolAsAHeadSkivor)
{
    const SkivorId coordinator = Holder(StaffPost::OffensiveCoordinator);
    ASSERT_NE(coordinator, kNoSkivor);
    int32_t season = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OCIS where CCID = ?"_q, coordinator), DbResult::Ok);
    // The delete above leaves him this one record, as head three seasons back. The head post that
    // he returns with can therefore come only from his past and not from the job he is leaving.
    ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = ?, SEYR = ?"_q, coordinator, team,
                     StaffPost::Head, season - 3),
              DbResult::Ok);
    ASSERT_EQ(SkivorRelease(team, coordinator), DbResult::Ok);
    int32_t post = -1;
    ASSERT_EQ(DbExec("select COPS into ? from SKVR where CCID = ?"_q, &post, coordinator), DbResult::Ok);
    EXPECT_EQ(static_cast<StaffPost>(post), StaffPost::Head);
    EXPECT_EQ(FranSkivorTeam(coordinator), kFreeAgentTeam);
    ExpectPayrollIsFreshSum();
}

TEST_F(StaffHiringTest, FiringMarksTheTeamThatFiredHimAndStaffChangesSwitchedOffKeepHim)
{
    const SkivorId skivor = Holder(StaffPost::DefensiveLine);
    ASSERT_NE(skivor, kNoSkivor);
    ASSERT_EQ(DbExec("update GOPT set OFCF = 0"_q), DbResult::Ok);
    // The call returns Ok even though nobody is fired, so a caller can't tell from the result
    // whether he has left and must read his team.
    ASSERT_EQ(SkivorFire(skivor), DbResult::Ok);
    EXPECT_EQ(FranSkivorTeam(skivor), team) << "no staff changes: he stays";

    ASSERT_EQ(DbExec("update GOPT set OFCF = 1"_q), DbResult::Ok);
    ASSERT_EQ(SkivorFire(skivor), DbResult::Ok);
    EXPECT_EQ(FranSkivorTeam(skivor), kFreeAgentTeam);
    EXPECT_EQ(FranSkivorCltf(skivor), team);
    EXPECT_EQ(FranSkivorSalary(skivor), 0);
    ExpectPayrollIsFreshSum();
    // The team that fired him does not pick him again.
    for (int32_t draw = 0; draw < 20; ++draw) {
        SkivorId pick = kNoSkivor;
        // The pick can vary from draw to draw, so a single one would prove little. He has just
        // held this very post and is in the pool, so only the mark of the firing team keeps him
        // out.
        ASSERT_EQ(SkivorCandidatePick(team, StaffPost::DefensiveLine, CandidateRole::Matching, pick), DbResult::Ok);
        EXPECT_NE(pick, skivor);
    }
}

TEST_F(StaffHiringTest, APostIsNeededWhenItsHolderIsGoneOrLeavingAndNoOfferStandsForIt)
{
    const TeamId rival = team + 1;
    const SkivorId holder = Holder(StaffPost::Receivers);
    ASSERT_NE(holder, kNoSkivor);
    // Clearing the offers first makes each row added below the one thing that can change the
    // answer.
    ASSERT_EQ(DbExec("delete from OWSC"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where CCID = ?"_q, holder), DbResult::Ok);
    EXPECT_FALSE(TeamNeedsPost(team, StaffPost::Receivers)) << "held under contract";

    // SCOT is the team that makes the offer and FARE = 1 marks it as accepted. The holder is still
    // on the team with two years left, yet the post already counts as needed because he is on his
    // way out.
    ASSERT_EQ(
        DbExec("insert into OWSC set CCID = ?, SCOT = ?, COPS = ?, FARE = 1"_q, holder, rival, StaffPost::Receivers),
        DbResult::Ok);
    EXPECT_TRUE(TeamNeedsPost(team, StaffPost::Receivers)) << "his holder has accepted a rival's offer";

    // The rival's offer stays in place, so the holder is still leaving. It is the team's own offer
    // for the post that ends the need, which keeps the team from looking for a second newcomer.
    const SkivorId pooled = Unemployed();
    ASSERT_EQ(
        DbExec("insert into OWSC set CCID = ?, SCOT = ?, COPS = ?, FARE = 1"_q, pooled, team, StaffPost::Receivers),
        DbResult::Ok);
    EXPECT_FALSE(TeamNeedsPost(team, StaffPost::Receivers)) << "an offer of the team's stands for the post";

    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, holder), DbResult::Ok);
    // Both offers go, so the run-out contract is the only ground left, although the holder is
    // still on the team.
    ASSERT_EQ(DbExec("delete from OWSC"_q), DbResult::Ok);
    EXPECT_TRUE(TeamNeedsPost(team, StaffPost::Receivers)) << "his contract has run out";
}

TEST_F(StaffHiringTest, TheCarouselsIndexesAreMadeOnceAndDroppedOnce)
{
    const DbTableId skivors{kFranchiseDb, "SKVR"_cc};
    const DbTableId pool{kFranchiseDb, "OWSC"_cc};
    EXPECT_EQ(StaffIndexesDrop(), DbResult::Ok) << "none made: nothing to drop";
    ASSERT_EQ(StaffIndexesCreate(), DbResult::Ok);
    EXPECT_TRUE(DbIndexExists(skivors, "TGID"_cc));
    EXPECT_TRUE(DbIndexExists(pool, "CCID"_cc));
    // Dropped behind the mark's back: a second creation trusts the mark and makes nothing.
    ASSERT_EQ(DbDropIndex(pool, "CCID"_cc), DbResult::Ok);
    ASSERT_EQ(StaffIndexesCreate(), DbResult::Ok);
    EXPECT_FALSE(DbIndexExists(pool, "CCID"_cc));
    // One of the indexes is already gone at this point. The drop must still return Ok and remove
    // the others.
    ASSERT_EQ(StaffIndexesDrop(), DbResult::Ok);
    EXPECT_FALSE(DbIndexExists(skivors, "TGID"_cc));
    EXPECT_FALSE(DbIndexExists(skivors, "CCID"_cc));
}

TEST_F(StaffHiringTest, AComputerTeamWithAnEmptyPostFillsItFromThePoolWithinItsBudget)
{
    const SkivorId old = Holder(StaffPost::RunningBacks);
    ASSERT_NE(old, kNoSkivor);
    // Going through the release, and not a direct update, also takes his pay out of TCSA, so the
    // payroll is true when the newcomer is measured against the budget.
    ASSERT_EQ(SkivorRelease(team, old), DbResult::Ok);
    ASSERT_EQ(Holder(StaffPost::RunningBacks), kNoSkivor);

    SkivorId holder = kNoSkivor;
    ASSERT_EQ(StaffHireForPosition(team, StaffPost::RunningBacks, holder), DbResult::Ok);
    ASSERT_NE(holder, kNoSkivor);
    EXPECT_EQ(Holder(StaffPost::RunningBacks), holder);
    EXPECT_GT(FranSkivorYearsLeft(holder), 0);
    EXPECT_EQ(FranSkivorYearsLeft(holder), SkivorContractYearsRange(StaffPost::RunningBacks).standard);
    EXPECT_LE(FranTeamTcsa(team), FranOwnerSalaryBudget(team).plain);
    ExpectPayrollIsFreshSum();

    // A filled post keeps its holder.
    SkivorId again = kNoSkivor;
    // On a filled post the call works as a lookup and hands back the same skivor.
    ASSERT_EQ(StaffHireForPosition(team, StaffPost::RunningBacks, again), DbResult::Ok);
    EXPECT_EQ(again, holder);
}

TEST_F(StaffHiringTest, WhenNobodyFitsTheBudgetTheDearestAssistantGoesAndTheCallEnds)
{
    // The dearest assistant's pay takes the owner's whole budget, and the players' payroll affords no assistant.
    const SkivorId dearest = Holder(StaffPost::OffensiveCoordinator);
    ASSERT_NE(dearest, kNoSkivor);
    const int32_t budget = FranOwnerSalaryBudget(team).plain;
    // His pay alone reaches the budget, so no newcomer with a salary fits beside him, and the long
    // contract keeps that pay in the sum.
    ASSERT_EQ(DbExec("update SKVR set CSAL = ?, CCYL = 3 where CCID = ?"_q, budget, dearest), DbResult::Ok);
    ASSERT_EQ(FranUpdateTeamStaffPayroll(team), DbResult::Ok);
    // TMSA is the figure that one season of a skivor's demand is held against. At 0 it covers no
    // demand above nothing.
    ASSERT_EQ(DbExec("update TEAM set TMSA = 0 where TGID = ?"_q, team), DbResult::Ok);
    const SkivorId old = Holder(StaffPost::TightEnds);
    ASSERT_EQ(SkivorRelease(team, old), DbResult::Ok);

    SkivorId holder = 0;
    // Ok means that the search came to its end, not that the post is filled, so a caller has to
    // look at the holder as well.
    ASSERT_EQ(StaffHireForPosition(team, StaffPost::TightEnds, holder), DbResult::Ok);
    EXPECT_EQ(holder, kNoSkivor) << "an assistant whom the team cannot pay is not reported as hired";
    EXPECT_EQ(Holder(StaffPost::TightEnds), kNoSkivor);
    EXPECT_NE(FranSkivorTeam(dearest), team) << "the dearest assistant went to make room";
    EXPECT_EQ(FranSkivorCltf(dearest), team);
    EXPECT_LE(FranTeamTcsa(team), budget);
    ExpectPayrollIsFreshSum();
}

// A post that could not be filled as the staff stands costs the dearest assistant his job before anything is
// estimated, even when the owner's budget would hold the newcomer.
TEST_F(StaffHiringTest, AnUnfilledPostAlwaysCostsTheDearestAssistantHisJob)
{
    ASSERT_EQ(DbExec("update TEAM set TMSA = 0 where TGID = ?"_q, team), DbResult::Ok);
    SkivorId dearest = kNoSkivor;
    int32_t post = 0;
    DbScan staff("select CCID into ?, COPS into ? from SKVR where TGID = ? order by CSAL desc"_q, &dearest, &post,
                 team);
    // The rows come by falling salary, and the loop passes over posts that are not an assistant's:
    // with a head at 900, a general manager at 700 and a coordinator at 400 it stops at the
    // coordinator. The bound variables then still hold his row.
    while (staff.Next() && !IsAssistantPost(static_cast<StaffPost>(post)))
        ;
    // The scan was left partway through the rows, so it is closed before the release below writes
    // to the same table.
    staff.Close();
    // The loop also ends when the rows run out, and then the last post read need not be an
    // assistant's.
    ASSERT_TRUE(IsAssistantPost(static_cast<StaffPost>(post)));
    const SkivorId old = Holder(StaffPost::TightEnds);
    // If the released skivor were the dearest himself, his own release would already meet the last
    // expectation and the test would prove nothing.
    ASSERT_NE(old, dearest);
    ASSERT_EQ(SkivorRelease(team, old), DbResult::Ok);
    // States the point of the case: the payroll is below the budget, so a lack of room there is
    // not what costs the assistant his job.
    ASSERT_LT(FranTeamTcsa(team), FranOwnerSalaryBudget(team).plain);

    SkivorId holder = 0;
    ASSERT_EQ(StaffHireForPosition(team, StaffPost::TightEnds, holder), DbResult::Ok);
    EXPECT_NE(FranSkivorTeam(dearest), team);
    ExpectPayrollIsFreshSum();
}

TEST_F(StaffHiringTest, APostThatNobodyCanFillStopsAndSaysSo)
{
    // Nobody is free: every pool skivor retires, and every contract runs.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = ?"_q, kRetiredTeam, kFreeAgentTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    const SkivorId head = Holder(StaffPost::Head);
    // The head is retired and not released, since a release would put him into the pool and make
    // him a candidate for his own post.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, head), DbResult::Ok);

    SkivorId holder = 0;
    ASSERT_EQ(StaffHireForPosition(team, StaffPost::Head, holder), DbResult::Ok);
    EXPECT_EQ(holder, kNoSkivor);
    EXPECT_EQ(Holder(StaffPost::Head), kNoSkivor);
    // The two calls tell of the same vacancy differently: filling one post gives Ok with no
    // holder, while ensuring heads for the league gives NoRow.
    EXPECT_EQ(HeadSkivorsEnsure(), DbResult::NoRow) << "the vacancy is reported, not passed over as a success";
}

TEST_F(StaffHiringTest, WithoutOwnerModeAHireOnlyMovesHimAndEveryTeamGetsAHead)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    const SkivorId head = Holder(StaffPost::Head);
    // The old head goes to the pool and may be chosen again, so the test asks only that the post
    // is held, not that the holder is somebody else.
    ASSERT_EQ(DbExec("update SKVR set TGID = ?, CCYL = 0, COPS = 0 where CCID = ?"_q, kFreeAgentTeam, head),
              DbResult::Ok);
    const int32_t payroll = FranTeamTcsa(team);
    ASSERT_EQ(HeadSkivorsEnsure(), DbResult::Ok);
    const SkivorId fresh = Holder(StaffPost::Head);
    ASSERT_NE(fresh, kNoSkivor);
    EXPECT_EQ(FranTeamTcsa(team), payroll);
    // There must be as many heads as league teams, so a second head signed to a team that already
    // has one would also break the equality.
    EXPECT_EQ(DbCount("select * from TEAM where TGID <= ?"_q, kLastLeagueTeam),
              DbCount("select * from SKVR where TGID <= ? and COPS = 0"_q, kLastLeagueTeam));
}

}  // namespace

namespace {

using namespace franchise;

// Runs without the fixture, as these lookups are called here with no database or tables set up by
// the test.
TEST(StaffPosts, FitsAndFallbacksFollowTheTables)
{
    EXPECT_EQ(StaffPostAbbreviation(StaffPost::ScoutingDirector), "SD");
    EXPECT_EQ(StaffPostAbbreviation(StaffPost::None), "");
    // The order of the arguments matters: head against special teams fits, the reverse does not.
    EXPECT_TRUE(StaffRoleFits(StaffPost::Head, StaffPost::SpecialTeams));
    EXPECT_FALSE(StaffRoleFits(StaffPost::SpecialTeams, StaffPost::Head));
    EXPECT_TRUE(StaffRoleFits(StaffPost::Linebackers, StaffPost::DefensiveCoordinator));
    EXPECT_FALSE(StaffRoleFits(StaffPost::Linebackers, StaffPost::OffensiveCoordinator));
    // A tight ends search starts with receivers, and a general manager is only ever replaced by one.
    EXPECT_EQ(StaffFallbackPost(StaffPost::TightEnds, 0), StaffPost::Receivers);
    // Attempts count from 0, and the post that is wanted need not come first: for tight ends it is
    // the sixth one tried.
    EXPECT_EQ(StaffFallbackPost(StaffPost::TightEnds, 5), StaffPost::TightEnds);
    EXPECT_EQ(StaffFallbackPost(StaffPost::GeneralManager, 0), StaffPost::GeneralManager);
    // An empty result means that the search is over. A general manager has a single attempt, while
    // a head has twelve, numbered 0 to 11, so attempt 12 finds nothing.
    EXPECT_FALSE(StaffFallbackPost(StaffPost::GeneralManager, 1).has_value());
    EXPECT_FALSE(StaffFallbackPost(StaffPost::Head, 12).has_value()) << "the search ends after the last attempt";
    EXPECT_FALSE(StaffFallbackExists(StaffPost::Head, StaffPost::ScoutingDirector));
    // Every post of the twelve coaching ones is searched exactly once in some attempt.
    for (const StaffPost wanted : kStaffPosts) {
        // This relies on the order of the posts: the twelve coaching ones come before the general
        // manager.
        if (wanted >= StaffPost::GeneralManager)
            continue;
        // Counting instead of flagging tells a repeat (2) from a gap (0). Twelve attempts have to
        // cover twelve posts, so a post entered twice in a fallback table always pushes another
        // one out. The array has room for every post, so a front office post turning up by mistake
        // still lands inside it.
        std::array<int32_t, kStaffPostCount> seen{};
        for (int32_t attempt = 0; attempt < 12; ++attempt)
            if (const auto post = StaffFallbackPost(wanted, attempt))
                ++seen[static_cast<size_t>(*post)];
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(seen[i], 1) << StaffPostAbbreviation(wanted) << " " << i;
    }
}

}  // namespace
