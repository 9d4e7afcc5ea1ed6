// The off-season carousel on the starter league: the pool, the offers and their replies, and the rounds of hiring
// that must leave every staff that the computer handles complete, and stop when the pool has nobody left.
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/tasks/task_classes.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/staff/carousel/hiring.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/departures.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Puts the off-season carousel on a repeatable footing and offers the helpers that measure its
// outcome straight from the tables. The tests change contracts, ratings or posts in SKVR, open the
// pool, let offers, signings or promotions run, and then compare the staffs with what the helpers
// count afresh. The hiring code reports through a callback into the fixture's list of diagnostics.
// Whatever SetUp loads or registers has to be given back in TearDown, where the carousel is also
// ended and its averages must be gone.
class CarouselTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OCSI"_q), DbResult::Ok);
        // Leaves exactly one OCSI row, with SCSS at 0. The tests that need SCSS at 1 set it with
        // an update, which relies on this row being there.
        ASSERT_EQ(DbExec("insert into OCSI set SCSS = 0"_q), DbResult::Ok);
        ASSERT_EQ(FranUpdateAllTeamsStaffPayroll(), DbResult::Ok);
        // A fixed seed makes the random draws of the hiring rounds the same on each run, so a
        // failure can be repeated.
        FranRandomReseed(2026);
        // The callback holds a pointer to this fixture. TearDown must put an empty one in its
        // place, or a later report would write into a destroyed object.
        HiringDiagnosticSet([this](std::string_view text) { diagnostics.emplace_back(text); });
    }

    void TearDown() override
    {
        LeagueStructureFree();
        HiringDiagnosticSet({});
        OfferEventObserverSet({});
        // Ends the carousel for the tests that left it open. It also runs after tests that have
        // already ended theirs, so it has to answer Ok with nothing left to clear.
        EXPECT_EQ(SkivorCandidateTablesClear(), DbResult::Ok);
        EXPECT_FALSE(StaffPoolSnapshotExists()) << "ending the carousel frees the pool's averages";
        StaffConstantsClear();
        RangeTablesShutdown();
        FranchiseTest::TearDown();
    }

    static std::vector<TeamId> ComputerTeams()
    {
        std::vector<TeamId> teams;
        // The fallback of 1 stands for a team without an OWNR row, which therefore counts as not
        // the computer's and is left out. Only a stored CFUC of 0 lets a team in.
        for (const TeamId team : LeagueTeams())
            if (DbValueOr(1, "select CFUC from OWNR where TGID = ?"_q, team) == 0)
                teams.push_back(team);
        return teams;
    }

    /// The posts that the team fills with skivors under contract, each counted once.
    static std::multiset<int32_t> ContractedPosts(TeamId team)
    {
        // A multiset keeps two holders of one post as two entries. Comparing it with one entry for
        // each post thus catches a doubled post as well as an empty one.
        std::multiset<int32_t> posts;
        int32_t post = 0;
        DbScan staff("select COPS into ? from SKVR where TGID = ? and CCYL > 0"_q, &post, team);
        while (staff.Next())
            posts.insert(post);
        // Running out of rows is how the scan normally ends, so that result is allowed and only a
        // real database failure counts.
        EXPECT_EQ(AllowNoRow(staff.Result()), DbResult::Ok);
        return posts;
    }

    /// The assistants' payroll that the rules must keep: the sum of their salaries.
    static int64_t FreshPayroll(TeamId team)
    {
        // Works the payroll out independently of the stored one, so the two can be compared. The
        // sum has 64 bits, and each salary is taken as unsigned: a field read as -1 would add
        // 4294967295 rather than take 1 away. Posts that IsAssistantPost turns down add nothing.
        int64_t sum = 0;
        int32_t pay = 0;
        int32_t post = 0;
        DbScan staff("select CSAL into ?, COPS into ? from SKVR where TGID = ? and CCYL > 0"_q, &pay, &post, team);
        while (staff.Next())
            if (IsAssistantPost(static_cast<StaffPost>(post)))
                sum += static_cast<uint32_t>(pay);
        return sum;
    }

    /// Every n-th skivor of the computer's teams comes to the end of his contract.
    static void ContractsRunOut(int32_t every)
    {
        // The ids are gathered first and the contracts changed afterwards, so that no scan is open
        // on SKVR while its rows are updated.
        std::vector<SkivorId> staff;
        for (const TeamId team : ComputerTeams()) {
            SkivorId skivor = kNoSkivor;
            DbScan rows("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team);
            while (rows.Next())
                staff.push_back(skivor);
        }
        // The count runs on across the teams and does not start again at each one. With 3 it takes
        // the entries 0, 3, 6 and so on, so the posts that fall open differ between teams. A step
        // of 0 would never end the loop.
        for (size_t i = 0; i < staff.size(); i += static_cast<size_t>(every))
            ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, staff[i]), DbResult::Ok);
        // The contracts were changed directly in the table, so the payrolls stored with the teams
        // still include the salaries that have just run out until they are worked out again.
        ASSERT_EQ(FranUpdateAllTeamsStaffPayroll(), DbResult::Ok);
    }

    std::vector<std::string> diagnostics;
};

// A carousel still running when its career closes goes with that career. The engine forgets every routine when it
// starts again, so a second career in the same run, saved during its own carousel, prepares its pool afresh and
// ends its carousel cleanly as its re-sign period begins.
TEST_F(CarouselTest, ACarouselLeftRunningByAClosedCareerLeavesNothingToTheNextOne)
{
    ASSERT_EQ(CarouselOpenStep(), DbResult::Ok);
    ASSERT_TRUE(StaffPoolSnapshotExists());
    EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
    EXPECT_FALSE(StaffPoolSnapshotExists()) << "the first career's averages went with it";
    // Unregistering serves as the probe here: NoSuchCallback is the answer only if the routine was
    // already gone. Were it still registered, this call would remove it and the comparison would
    // fail.
    EXPECT_EQ(DbUnregisterUpdateCallback(kCandidateScoreCallback), DbResult::NoSuchCallback)
        << "the first career's score routine went with it";

    // The resume path must build the averages again from nothing, since the check above has shown
    // that none were left over.
    ASSERT_EQ(StaffPoolResumeHook(), DbResult::Ok);
    EXPECT_TRUE(StaffPoolSnapshotExists()) << "the next career's pool is prepared";
    EXPECT_EQ(SkivorCandidateTablesClear(), DbResult::Ok) << "and its carousel ends";
}

TEST_F(CarouselTest, TheCarouselLeavesEveryComputerStaffCompleteWithATruePayroll)
{
    ContractsRunOut(3);
    const std::vector<TeamId> teams = ComputerTeams();
    // Guards the loops below against passing on an empty or very short list. The loop after it
    // makes sure that each team really has a gap to fill, without which a complete staff at the
    // end would prove nothing.
    ASSERT_GT(teams.size(), 20U);
    for (const TeamId team : teams)
        ASSERT_LT(ContractedPosts(team).size(), kStaffPostCount);

    // The order matters: opening fills the pool and places the first offers in OCSS, signing turns
    // the standing ones into contracts, and the fill passes then deal with the posts that are
    // still open.
    ASSERT_EQ(CarouselOpenStep(), DbResult::Ok);
    EXPECT_GT(DbCount("select * from OCSS"_q), 0);
    ASSERT_EQ(StaffOffersSignAll(), DbResult::Ok);
    ASSERT_EQ(StaffFillPasses(), DbResult::Ok);

    std::multiset<int32_t> full;
    for (const StaffPost post : kStaffPosts)
        full.insert(static_cast<int32_t>(post));
    // The stored payroll is set against a sum taken from the staff rows, so a signing that changed
    // the staff without bringing TCSA up to date would show here.
    for (const TeamId team : teams) {
        SCOPED_TRACE(team);
        EXPECT_EQ(ContractedPosts(team), full);
        EXPECT_EQ(FranTeamTcsa(team), FreshPayroll(team));
    }
    // Nobody signed twice: every skivor under contract is on one team, in one post.
    EXPECT_EQ(DbCount("select * from OWSC where SCOT != ?"_q, kNoTeam), 0);
}

TEST_F(CarouselTest, TheRoundsStopWhenThePoolHasNobodyLeft)
{
    ContractsRunOut(2);
    // Everybody out of work leaves the league: nobody is left for the open posts but those out of contract.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = ? and CFUC = 0"_q, kRetiredTeam, kFreeAgentTeam),
              DbResult::Ok);
    // The skivors whose contracts have just run out could enter the pool too, so they follow the
    // free agents to the retired team. Only with both groups gone does the pool open empty, which
    // the count of OWSC confirms.
    ASSERT_EQ(
        DbExec("update SKVR set TGID = ?, CCYL = 0 where CCYL = 0 and TGID <= ?"_q, kRetiredTeam, kLastLeagueTeam),
        DbResult::Ok);
    ASSERT_EQ(FranUpdateAllTeamsStaffPayroll(), DbResult::Ok);

    ASSERT_EQ(CarouselOpenStep(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OWSC"_q), 0);
    // Posts are still open, but there is nobody to put in them. The passes must give up with a
    // no-row result instead of going round for ever or claiming success, and must have reported
    // something through the fixture's callback.
    EXPECT_TRUE(IsNoRow(StaffFillPasses()));
    EXPECT_FALSE(diagnostics.empty());
}

TEST_F(CarouselTest, OfferRepliesFollowTheDemandAndTheStandardLength)
{
    ASSERT_EQ(StaffPoolOpen(), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam,
                     StaffPost::Quarterbacks),
              DbResult::Ok);
    const TeamId team = ComputerTeams().front();
    const StaffPost post = StaffPost::Quarterbacks;
    // The demand is asked for at the standard length and the offers below use that same length, so
    // only the salary decides between the replies.
    const int32_t standard = SkivorContractYearsRange(post).standard;
    SkivorDemand demand;
    ASSERT_EQ(SkivorSalaryDemand(skivor, team, post, standard, demand), DbResult::Ok);
    const int32_t d = demand.salary;
    // Keeps the three salaries apart. Even at 11 the limit is 9, which leaves 11, 9 and 8 as
    // separate cases.
    ASSERT_GT(d, 10);
    // The smallest whole salary that is not below 0.8 of the demand, found in Real24 so that it
    // rounds as that type does. For a demand of 101 the product is about 80.8 while the
    // whole-number result is 80; they differ, so the product is cut to 80 and raised to 81. An
    // offer of 81 is then low and one of 80 far too low. If the two agree, the whole number is the
    // limit itself.
    const auto near = static_cast<int32_t>(core::Real24(0.8F) * core::Real24(d) == core::Real24(d * 4 / 5)
                                               ? d * 4 / 5
                                               : (core::Real24(0.8F) * core::Real24(d)).Truncate<int32_t>() + 1);
    struct Case {
        int32_t salary;
        StaffReply reply;
    };
    const Case cases[] = {
        {d, StaffReply::Accepted},
        {near, StaffReply::Low},
        {near - 1, StaffReply::FarTooLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salary);
        // Forcing an offer gets it accepted at each of the three salaries, even the one that is
        // otherwise far too low. The reply is reset to Open before each call, so an answer that
        // was not written can't pass for an expected one.
        for (const OfferForce force : {OfferForce::Normal, OfferForce::Forced}) {
            StaffReply reply = StaffReply::Open;
            ASSERT_EQ(StaffOfferReply({skivor, team, post, c.salary, standard}, force, reply), DbResult::Ok);
            EXPECT_EQ(reply, force == OfferForce::Forced ? StaffReply::Accepted : c.reply);
        }
    }
}

// Withdrawing an offer from a skivor who is no longer in the pool finds no standing offer to clear, and still
// removes the team's closed offers to him.
TEST_F(CarouselTest, WithdrawingFromASkivorOutsideThePoolRemovesOnlyTheClosedOffers)
{
    ASSERT_EQ(StaffPoolOpen(), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    const TeamId team = ComputerTeams().front();
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from OWSC"_q, &skivor), DbResult::Ok);
    // Only his pool row goes. The two offers added next differ in nothing but their status, so
    // whatever is removed afterwards is removed for its status.
    ASSERT_EQ(DbExec("delete from OWSC where CCID = ?"_q, skivor), DbResult::Ok);
    for (const StaffReply status : {StaffReply::Open, StaffReply::Closed})
        ASSERT_EQ(DbExec("insert into OCSS set CCID = ?, TGID = ?, COPS = 0, CSAL = 1, CCLN = 1, FARE = 1, PSIS = ?, "
                         "SFSI = 0"_q,
                         skivor, team, status),
                  DbResult::Ok);
    EXPECT_EQ(StaffOfferWithdraw(skivor, team), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OCSS where CCID = ? and TGID = ?"_q, skivor, team), 1);
    // The fallback of -1 keeps a missing row from being read as a status. With one row left and
    // its status Open, it is the closed offer that has gone.
    EXPECT_EQ(DbValueOr(-1, "select PSIS from OCSS where CCID = ? and TGID = ?"_q, skivor, team),
              static_cast<int32_t>(StaffReply::Open));
}

// A coordinator who is put into the pool for his promotion stays under contract: however good, he is nobody
// else's candidate, even when the user's team holds his contract.
TEST_F(CarouselTest, ASkivorUnderContractInThePoolIsNoCandidate)
{
    // The list is taken before the holder is handed to the user. Asked for afterwards, it would
    // leave that team out and the two indexes would mean other teams.
    const std::vector<TeamId> teams = ComputerTeams();
    ASSERT_GE(teams.size(), 2U);
    const TeamId holder = teams[0];
    ASSERT_EQ(DbExec("update OWNR set CFUC = 1, OFSI = 0 where TGID = ?"_q, holder), DbResult::Ok);
    SkivorId coordinator = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &coordinator, holder,
                     StaffPost::OffensiveCoordinator),
              DbResult::Ok);
    // Two years of contract keep him bound, and ratings of 99 make him hard to pass over on merit.
    // If the search then leaves him out, it is the contract that does it.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2, CMOT = 99, CKNW = 99, CCHM = 99, CETH = 99, COFF = 99, CDEF = 99, "
                     "CRQB = 99, CRRB = 99, CRWR = 99, CHTE = 99, CROL = 99, CRDL = 99, CRLB = 99, CRDB = 99 "
                     "where CCID = ?"_q,
                     coordinator),
              DbResult::Ok);
    ASSERT_EQ(StaffPoolOpen(), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    ASSERT_EQ(StaffPoolAdd(coordinator), DbResult::Ok);
    StaffCandidateQuery query{teams[1], StaffPost::Head};
    query.anyPost = true;
    ASSERT_EQ(StaffCandidateSearch(query), DbResult::Ok);
    // The search may find somebody else or nobody; either will do, as long as it is not the
    // coordinator.
    EXPECT_NE(query.candidate, coordinator);
}

TEST_F(CarouselTest, ABetterOfferDisplacesAStandingOneAndMarksItOutbid)
{
    ASSERT_EQ(StaffPoolOpen(), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam,
                     StaffPost::Linebackers),
              DbResult::Ok);
    const std::vector<TeamId> teams = ComputerTeams();
    const StaffPost post = StaffPost::Linebackers;
    const int32_t standard = SkivorContractYearsRange(post).standard;
    SkivorDemand demand;
    // The demand is read while he holds no offer, so an offer of just that salary is accepted
    // below. Later offers meet a higher demand because this one stands.
    ASSERT_EQ(SkivorSalaryDemand(skivor, teams[0], post, standard, demand), DbResult::Ok);

    StaffReply reply = StaffReply::Open;
    ASSERT_EQ(StaffOfferMake({skivor, teams[0], post, demand.salary, standard}, StaffOfferKind::First,
                             OfferForce::Normal, reply),
              DbResult::Ok);
    ASSERT_EQ(reply, StaffReply::Accepted);
    // Holding an offer, he asks more than it: the same money again is too little.
    ASSERT_EQ(StaffOfferMake({skivor, teams[1], post, demand.salary, standard}, StaffOfferKind::First,
                             OfferForce::Normal, reply),
              DbResult::Ok);
    EXPECT_EQ(reply, StaffReply::Low);
    // Half as much again, rounded down: a demand of 100 gives 150, and 101 gives 151. The rise is
    // meant to clear what he asks on top of the standing offer.
    const int32_t better = demand.salary * 3 / 2;
    ASSERT_EQ(
        StaffOfferMake({skivor, teams[1], post, better, standard}, StaffOfferKind::First, OfferForce::Normal, reply),
        DbResult::Ok);
    EXPECT_EQ(reply, StaffReply::AcceptedOverRival);
    StaffTerms standing;
    ASSERT_EQ(StaffStandingOffer(skivor, standing), DbResult::Ok);
    EXPECT_EQ(standing.team, teams[1]);
    EXPECT_EQ(standing.salary, better);
    // The beaten offer keeps its row in OCSS and only its status changes, so the first team can
    // still learn what became of it.
    EXPECT_EQ(DbValueOr(0, "select PSIS from OCSS where CCID = ? and TGID = ?"_q, skivor, teams[0]),
              static_cast<int32_t>(StaffReply::Outbid));

    // Signing takes him out of the pool and onto the team's staff.
    ASSERT_EQ(StaffOffersSignAll(), DbResult::Ok);
    EXPECT_EQ(FranSkivorTeam(skivor), teams[1]);
    EXPECT_EQ(DbCount("select * from OWSC where CCID = ?"_q, skivor), 0);
    EXPECT_EQ(FranTeamTcsa(teams[1]), FreshPayroll(teams[1]));
}

// A skivor who retires while he holds a team's offer goes into the archive without it: signing the standing offers
// must not bring him back onto a staff, nor look for him once the archive has let his row go.
TEST_F(CarouselTest, ASkivorWhoRetiresDuringTheCarouselTakesNoOfferIntoTheArchive)
{
    const StaffPost post = StaffPost::Linebackers;
    // More skivors of his post than the league has teams, so that he is one too many and retires.
    std::vector<SkivorId> spares;
    SkivorId spare = kNoSkivor;
    DbScan free("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &spare, kFreeAgentTeam);
    while (free.Next())
        spares.push_back(spare);
    // The scan is closed before the loop below changes posts in the table that it was reading.
    free.Close();
    // One more than the number of teams, less those already in the post on a team or free. With 32
    // teams and 30 such skivors, for instance, 3 are missing, and the first three spares change
    // post, among them the one who is to retire.
    const int64_t missing =
        LeagueTeamCount() + 1 - DbCount("select * from SKVR where COPS = ? and TGID <= ?"_q, post, kFreeAgentTeam);
    ASSERT_GE(static_cast<int64_t>(spares.size()), missing);
    for (int64_t i = 0; i < missing; ++i)
        ASSERT_EQ(DbExec("update SKVR set COPS = ? where CCID = ?"_q, post, spares[static_cast<size_t>(i)]),
                  DbResult::Ok);
    // The pool is opened only after the posts have been changed, so that he enters it as a
    // linebackers' skivor and not in his former post.
    ASSERT_EQ(StaffPoolOpen(), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    const SkivorId skivor = spares.front();
    const TeamId team = ComputerTeams().front();
    const int32_t standard = SkivorContractYearsRange(post).standard;
    SkivorDemand demand;
    ASSERT_EQ(SkivorSalaryDemand(skivor, team, post, standard, demand), DbResult::Ok);
    StaffReply reply = StaffReply::Open;
    ASSERT_EQ(
        StaffOfferMake({skivor, team, post, demand.salary, standard}, StaffOfferKind::First, OfferForce::Normal, reply),
        DbResult::Ok);
    ASSERT_EQ(reply, StaffReply::Accepted);

    bool retired = false;
    ASSERT_EQ(SkivorSurplusRetire(skivor, retired), DbResult::Ok);
    ASSERT_TRUE(retired);
    // He has to be gone from three tables: the pool, his expected terms and the offers. A row left
    // in any of them could lead the signing below back to him.
    EXPECT_EQ(DbCount("select * from OWSC where CCID = ?"_q, skivor), 0);
    EXPECT_EQ(DbCount("select * from OSCE where CCID = ?"_q, skivor), 0);
    EXPECT_EQ(DbCount("select * from OCSS where CCID = ?"_q, skivor), 0);
    SkivorId offered = kNoSkivor;
    ASSERT_EQ(StaffOfferedFor(team, post, offered), DbResult::Ok);
    EXPECT_EQ(offered, kNoSkivor) << "the team's post is open again";
    // Signing must succeed although the only offer that this test made has been withdrawn with
    // him, and must leave him with the retired team.
    ASSERT_EQ(StaffOffersSignAll(), DbResult::Ok);
    EXPECT_EQ(FranSkivorTeam(skivor), kRetiredTeam);
}

TEST_F(CarouselTest, PromotionNeedsThreeQuartersOfTheBestScore)
{
    struct Case {
        int32_t offence;
        int32_t defence;
        StaffPost promoted;
    };
    // The levels lie on either side of 75, three quarters of 100, and more than a point away from
    // it, because the fits are only known to within one. At 80 and 80 both pass and the tie goes
    // to the offensive coordinator; at 70 and 73 neither does; at 60 and 90 only the defensive
    // one.
    constexpr Case kCases[] = {
        {80, 80, StaffPost::OffensiveCoordinator},
        {70, 73, StaffPost::None},
        {60, 90, StaffPost::DefensiveCoordinator},
    };
    const TeamId team = ComputerTeams().front();
    SkivorId offence = kNoSkivor;
    SkivorId defence = kNoSkivor;
    // All three holders are looked up while they are still in their posts. Once the head has been
    // moved away and a coordinator promoted, the posts would no longer lead to them.
    ASSERT_EQ(StaffPostHolder(team, StaffPost::OffensiveCoordinator, offence), DbResult::Ok);
    ASSERT_EQ(StaffPostHolder(team, StaffPost::DefensiveCoordinator, defence), DbResult::Ok);
    SkivorId head = kNoSkivor;
    ASSERT_EQ(StaffPostHolder(team, StaffPost::Head, head), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where CCID = ? or CCID = ?"_q, offence, defence), DbResult::Ok);
    // The head post vacant, and the coordinators' fit as head skivor made plain: every rating at one level.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, head), DbResult::Ok);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.offence * 100 + c.defence);
        // With all thirteen ratings at one level, a weighted average comes out at that level
        // whatever the weights are, so the fit can be chosen without knowing them.
        for (const auto& [skivor, level] : {std::pair{offence, c.offence}, std::pair{defence, c.defence}})
            ASSERT_EQ(DbExec("update SKVR set CMOT = ?, CHSG = ?, CHPE = ?, CETH = ?, CRQB = ?, CRRB = ?, CRWR = ?, "
                             "CHTE = ?, CROL = ?, CRDL = ?, CRLB = ?, CRDB = ?, CHST = ? where CCID = ?"_q,
                             level, level, level, level, level, level, level, level, level, level, level, level, level,
                             skivor),
                      DbResult::Ok);
        int32_t offenceFit = 0;
        int32_t defenceFit = 0;
        ASSERT_EQ(SkivorFitForTeam(offence, team, StaffPost::Head, offenceFit), DbResult::Ok);
        ASSERT_EQ(SkivorFitForTeam(defence, team, StaffPost::Head, defenceFit), DbResult::Ok);
        // The weights of the post make an overall of the ratings, short of a point at most.
        ASSERT_NEAR(offenceFit, c.offence, 1);
        ASSERT_NEAR(defenceFit, c.defence, 1);

        ASSERT_EQ(CoordinatorPromotions(), DbResult::Ok);
        // A vacant post is answered with Ok and kNoSkivor, not with an error, which lets the case
        // without a promotion go through the same comparison.
        SkivorId promoted = kNoSkivor;
        ASSERT_EQ(StaffPostHolder(team, StaffPost::Head, promoted), DbResult::Ok);
        EXPECT_EQ(promoted, c.promoted == StaffPost::OffensiveCoordinator   ? offence
                            : c.promoted == StaffPost::DefensiveCoordinator ? defence
                                                                            : kNoSkivor);
        // Back as they were, with the head post vacant.
        ASSERT_EQ(DbExec("update SKVR set TGID = ?, COPS = ?, CCYL = 2 where CCID = ?"_q, team,
                         StaffPost::OffensiveCoordinator, offence),
                  DbResult::Ok);
        // Both coordinators are put back in each round, whichever was promoted. Giving the
        // promoted one his former post is also what empties the head post for the next case.
        ASSERT_EQ(DbExec("update SKVR set TGID = ?, COPS = ?, CCYL = 2 where CCID = ?"_q, team,
                         StaffPost::DefensiveCoordinator, defence),
                  DbResult::Ok);
    }
}

TEST_F(CarouselTest, EvaluationPositionFollowsHistoryRatingsAndMarketValue)
{
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam),
              DbResult::Ok);
    int32_t season = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    // Takes away what could suggest a post: the contract, the group ratings listed here and, in
    // the next statement, his history. Starting from Head, the answer must then be written as
    // None.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0, CROL = 0, CRQB = 0, CRRB = 0, CRWR = 0, CRDL = 0, CRLB = 0, CRDB = 0, "
                     "CRSA = 0 where CCID = ?"_q,
                     skivor),
              DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OCIS where CCID = ?"_q, skivor), DbResult::Ok);
    StaffPost considered = StaffPost::Head;
    ASSERT_EQ(SkivorEvaluationPosition(skivor, considered), DbResult::Ok);
    EXPECT_EQ(considered, StaffPost::None);

    // A running backs' skivor last season, on a team without results: his value is the table's basic one.
    ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = 0, COPS = ?, SEYR = ?"_q, skivor, StaffPost::RunningBacks,
                     season - 1),
              DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OTRS where TGID = 0"_q), DbResult::Ok);
    // OCSA is loaded before its SAAP values are changed, since the updates below need its rows to
    // be there.
    ASSERT_EQ(DbLoadTable("OCSA"_cc), DbResult::Ok);
    // The limit is 1.5 and belongs to the lower side: at 1.5 he is still considered for his old
    // post, at 1.51 for the coordinator's. Each expected post differs from the answer before it,
    // so an answer left over from the last call would fail.
    for (const auto& [value, post] :
         {std::pair{1.5F, StaffPost::RunningBacks}, std::pair{1.51F, StaffPost::OffensiveCoordinator}}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(DbExec("update OCSA set SAAP = ?"_q, value), DbResult::Ok);
        ASSERT_EQ(SkivorEvaluationPosition(skivor, considered), DbResult::Ok);
        EXPECT_EQ(considered, post);
    }
}

TEST_F(CarouselTest, AddingASkivorTwiceReplacesHisPoolRowAndExpectedTerms)
{
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam,
                     StaffPost::Receivers),
              DbResult::Ok);
    ASSERT_EQ(StaffPoolAdd(skivor), DbResult::Ok);
    // Marks the pool row with a team, so that the second add can be seen to replace it. A row
    // merely kept would still say 3, and one added beside it would make the count 2.
    ASSERT_EQ(DbExec("update OWSC set SCOT = 3 where CCID = ?"_q, skivor), DbResult::Ok);
    ASSERT_EQ(StaffPoolAdd(skivor), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OWSC where CCID = ?"_q, skivor), 1);
    EXPECT_EQ(DbValueOr(0, "select SCOT from OWSC where CCID = ?"_q, skivor), kNoTeam);
    // He expects terms for each post that StaffRoleFits allows a receivers' skivor. Were the old
    // terms not cleared by the second add, OSCE would hold twice this number.
    int64_t fitting = 0;
    for (const StaffPost post : kStaffPosts)
        fitting += StaffRoleFits(StaffPost::Receivers, post) ? 1 : 0;
    EXPECT_EQ(DbCount("select * from OSCE where CCID = ?"_q, skivor), fitting);
}

TEST_F(CarouselTest, AStaffMemberInForHisContractEntersThePoolAfreshAndSignsAtTheTable)
{
    constexpr TeamId team = 2;
    // A fatal failure inside the helper only leaves the helper, so it is checked here to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
    ASSERT_EQ(FranUserTeamId(), team);
    const std::optional<SkivorId> member = FranSkivorByTeamRole(team, StaffPost::Receivers);
    ASSERT_TRUE(member);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 1 where CCID = ?"_q, *member), DbResult::Ok);
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    ASSERT_EQ(StaffPoolPrepare(), DbResult::Ok);
    constexpr uint8_t kContractTalk = 2;
    constexpr Slot kMeeting = 130;
    Session() = SessionCtl{};
    // The pending entry and the task row below share the same slot and the same skivor, so that
    // the interview about to begin can be matched with this contract talk.
    Session().AddPending(*member, kMeeting, kContractTalk);

    const TaskPtr interview = MakeInterviewTask(TaskDefOf(TaskType::InterviewSkivor));
    const TaskRow row{.type = TaskType::InterviewSkivor, .slot = kMeeting, .length = 1, .value = *member};
    ASSERT_EQ(interview->Begin(row), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select SCOT from OWSC where CCID = ?"_q, *member), kNoTeam) << "in the pool, unoffered";
    EXPECT_GT(DbCount("select * from OSCE where CCID = ? and COPS = ?"_q, *member, StaffPost::Receivers), 0)
        << "with the terms that he expects for his post";

    // The offer at the table, made on his own terms, is recorded in the pool and signed at once.
    const int32_t length = SkivorContractYearsRange(StaffPost::Receivers).standard;
    // The salary comes from the terms that beginning the interview recorded for him, so it must be
    // read after Begin and before the hiring removes his rows from the pool.
    int32_t salary = 0;
    ASSERT_EQ(
        DbExec("select CESL into ? from OSCE where CCID = ? and COPS = ?"_q, &salary, *member, StaffPost::Receivers),
        DbResult::Ok);
    bool hired = false;
    ASSERT_EQ(StaffHire({*member, team, StaffPost::Receivers, salary, length}, hired), DbResult::Ok);
    EXPECT_TRUE(hired);
    EXPECT_EQ(FranSkivorByTeamRole(team, StaffPost::Receivers), member);
    EXPECT_EQ(DbValueOr(0, "select CCYL from SKVR where CCID = ?"_q, *member), length);
    EXPECT_EQ(DbCount("select * from OWSC where CCID = ?"_q, *member), 0) << "signed, he has left the pool";
    // The session outlives the test, so it is emptied again and no pending meeting reaches the
    // next one.
    Session() = SessionCtl{};
}

TEST_F(CarouselTest, AVacantPostCountsAsThePoolsAverageInTheWeakGroupTest)
{
    const TeamId team = ComputerTeams().front();
    SkivorId head = kNoSkivor;
    SkivorId coordinator = kNoSkivor;
    ASSERT_EQ(StaffPostHolderUnderContract(team, StaffPost::Head, head), DbResult::Ok);
    ASSERT_EQ(StaffPostHolderUnderContract(team, StaffPost::OffensiveCoordinator, coordinator), DbResult::Ok);
    // Both must be in place, because a missing one would count as vacant too and the sum below
    // would no longer hold.
    ASSERT_NE(head, kNoSkivor);
    ASSERT_NE(coordinator, kNoSkivor);
    ASSERT_EQ(DbExec("update SKVR set CRQB = 100 where CCID = ? or CCID = ?"_q, head, coordinator), DbResult::Ok);
    // No quarterbacks' skivor under contract: 0.2 x 100 + 0.2 x 100 + 0.6 x the pool's average against 75.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = ?"_q, team, StaffPost::Quarterbacks),
              DbResult::Ok);
    // An average of 60 gives 20 + 20 + 36 = 76, which is not weak; 55 gives 20 + 20 + 33 = 73,
    // which is.
    for (const auto& [average, weak] : {std::pair{60, false}, std::pair{55, true}}) {
        SCOPED_TRACE(average);
        // Free agents in the post and holders without a contract all get the same rating, so the
        // average is that number however many of them there are.
        ASSERT_EQ(DbExec("update SKVR set CRQB = ? where COPS = ? and TGID = ? or COPS = ? and CCYL = 0"_q, average,
                         StaffPost::Quarterbacks, kFreeAgentTeam, StaffPost::Quarterbacks),
                  DbResult::Ok);
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
        bool isWeak = !weak;
        ASSERT_EQ(TeamStaffWeakInGroup(team, PositionGroup::QB, isWeak), DbResult::Ok);
        EXPECT_EQ(isWeak, weak);
    }
}

}  // namespace
