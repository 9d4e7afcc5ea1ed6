// The user's staff from the office: every empty post filled at once, the best-paid assistant replaced, and when the
// phone's directory lets the user hire.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;

// Runs the user's staff operations against a real league database: filling and replacing posts,
// judging whether a post is open, and booking or calling off meetings. The fixture hands team 2 to
// the user, because many of the session's calls take no team and work on the user's own. Two
// places hold state: the database has the skivors, contracts and offers, while the session object
// has the open flags, the budget flag and the pending meetings. Tests that need the calendar start
// the season manager first and shut it down at the end. The two plain tests need no database.
class StaffVacancies : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the loads and queries after it need its database.
        FranchiseTest::SetUp();
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OCSI"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OCSI set SCSS = 0"_q), DbResult::Ok);
        // A fatal assertion inside a helper leaves just the helper. This wrapper makes SetUp stop
        // too, so that no test goes on with the wrong team.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(kTeam));
        ASSERT_EQ(FranUserTeamId(), kTeam);
        session = SessionCtl{};
    }
    void TearDown() override
    {
        // The loaded tables are released in the reverse order of SetUp, and the base fixture goes
        // last.
        FranUserSkivorReset();
        StaffConstantsClear();
        RangeTablesShutdown();
        FranchiseTest::TearDown();
    }
    // Asks the database, not the session, so it can be compared with the session's open flags.
    static bool Held(StaffPost post) { return FranSkivorByTeamRole(kTeam, post).has_value(); }

    static constexpr TeamId kTeam = 2;
    SessionCtl session;
};

TEST_F(StaffVacancies, EveryEmptyPostIsFilledAndEverySearchEnds)
{
    for (const StaffPost post : {StaffPost::OffensiveCoordinator, StaffPost::Quarterbacks, StaffPost::Linebackers}) {
        const std::optional<SkivorId> holder = FranSkivorByTeamRole(kTeam, post);
        ASSERT_TRUE(holder);
        ASSERT_EQ(SkivorRelease(kTeam, *holder), DbResult::Ok);
        ASSERT_FALSE(Held(post));
    }
    // One flag is set on a post that is really empty and one on a post that is still held. Filling
    // has to clear both, whether or not it hired anybody for them.
    session.posts[static_cast<size_t>(StaffPost::Quarterbacks)].open = true;
    session.posts[static_cast<size_t>(StaffPost::DefensiveBacks)].open = true;
    ASSERT_EQ(session.FillStaffVacancies(), DbResult::Ok);
    for (const StaffPost post : kStaffPosts) {
        EXPECT_TRUE(Held(post)) << static_cast<int32_t>(post);
        EXPECT_FALSE(session.posts[static_cast<size_t>(post)].open) << static_cast<int32_t>(post);
    }
    // Filling a full staff hires nobody.
    const int32_t staff = DbCount("select * from SKVR where TGID = ?"_q, kTeam);
    ASSERT_EQ(session.FillStaffVacancies(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from SKVR where TGID = ?"_q, kTeam), staff);
    EXPECT_FALSE(session.budgetCheckPending);  // filling is no change of staff for the conversations
}

TEST_F(StaffVacancies, APostIsOpenWhenNobodyHoldsItWithSeasonsLeft)
{
    const std::optional<SkivorId> coordinator = FranSkivorByTeamRole(kTeam, StaffPost::OffensiveCoordinator);
    const std::optional<SkivorId> receivers = FranSkivorByTeamRole(kTeam, StaffPost::Receivers);
    ASSERT_TRUE(coordinator && receivers);
    // Gives the whole staff two seasons, so that no post is open at the start and each later
    // change accounts for the one that opens. The two ids are read beforehand because the steps
    // below single these skivors out.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ?"_q, kTeam), DbResult::Ok);
    EXPECT_FALSE(StaffSlotOpen(kTeam, StaffPost::OffensiveCoordinator));
    EXPECT_FALSE(SessionCtl::HasOpenSlotsOfKind());
    EXPECT_FALSE(SessionCtl::HasOpenSlots());

    // A contract that has run out leaves the post open though he still sits in it; so does an empty seat.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, *coordinator), DbResult::Ok);
    EXPECT_TRUE(StaffSlotOpen(kTeam, StaffPost::OffensiveCoordinator));
    EXPECT_TRUE(SessionCtl::HasOpenSlotsOfKind());
    ASSERT_EQ(SkivorRelease(kTeam, *receivers), DbResult::Ok);
    EXPECT_TRUE(StaffSlotOpen(kTeam, StaffPost::Receivers));
    EXPECT_TRUE(SessionCtl::HasOpenSlots());
    // Another team's post is its own affair.
    EXPECT_FALSE(StaffSlotOpen(kTeam == 1 ? 3 : 1, StaffPost::Receivers));
}

TEST_F(StaffVacancies, StandingOffersOfTheCarouselDecideAPost)
{
    const std::optional<SkivorId> receivers = FranSkivorByTeamRole(kTeam, StaffPost::Receivers);
    const std::optional<SkivorId> linebackers = FranSkivorByTeamRole(kTeam, StaffPost::Linebackers);
    ASSERT_TRUE(receivers && linebackers);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ?"_q, kTeam), DbResult::Ok);
    // Clears the offers the fixture may hold, so that the rows written below are the only ones
    // that can decide a post.
    ASSERT_EQ(DbExec("delete from OWSC"_q), DbResult::Ok);
    const TeamId other = kTeam == 1 ? 3 : 1;
    const SkivorId candidate = DbValueOr(kNoSkivor, "select CCID from SKVR where TGID = 1009"_q);
    ASSERT_NE(candidate, kNoSkivor);

    // The linebackers' skivor is in the pool with nobody's offer: he stays.
    ASSERT_EQ(DbExec("insert into OWSC set CCID = ?, SCOT = ?, COPS = ?"_q, *linebackers, kNoTeam, StaffPost::None),
              DbResult::Ok);
    EXPECT_FALSE(StaffSlotOpen(kTeam, StaffPost::Linebackers));
    // Another team's standing offer takes him away: his post is to be filled.
    ASSERT_EQ(DbExec("update OWSC set SCOT = ?, COPS = ? where CCID = ?"_q, other, StaffPost::Head, *linebackers),
              DbResult::Ok);
    EXPECT_TRUE(StaffSlotOpen(kTeam, StaffPost::Linebackers));

    // A post that the team has offered to somebody is not open, though its holder's contract has run out.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, *receivers), DbResult::Ok);
    EXPECT_TRUE(StaffSlotOpen(kTeam, StaffPost::Receivers));
    // The holder's contract stays at 0 and the post was open a moment ago, so the team's own offer
    // outweighs the expired contract.
    ASSERT_EQ(DbExec("insert into OWSC set CCID = ?, SCOT = ?, COPS = ?"_q, candidate, kTeam, StaffPost::Receivers),
              DbResult::Ok);
    EXPECT_FALSE(StaffSlotOpen(kTeam, StaffPost::Receivers));
    ASSERT_EQ(DbExec("delete from OWSC"_q), DbResult::Ok);
}

TEST_F(StaffVacancies, EachOpenPostWaitsForItsMeeting)
{
    const std::optional<SkivorId> coordinator = FranSkivorByTeamRole(kTeam, StaffPost::OffensiveCoordinator);
    const std::optional<SkivorId> receivers = FranSkivorByTeamRole(kTeam, StaffPost::Receivers);
    ASSERT_TRUE(coordinator && receivers);
    // The answer starts as false, so a call that fails to write it cannot pass the checks that
    // expect true.
    const auto allBooked = [&] {
        bool booked = false;
        EXPECT_EQ(session.OpenPostsAllBooked(booked), DbResult::Ok);
        return booked;
    };
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ?"_q, kTeam), DbResult::Ok);
    // With nothing open there is nothing to wait for, so an empty list of meetings counts as fully
    // booked.
    EXPECT_TRUE(allBooked()) << "no post open";

    // The coordinator's contract has run out and the receivers' post is empty.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, *coordinator), DbResult::Ok);
    ASSERT_EQ(SkivorRelease(kTeam, *receivers), DbResult::Ok);
    constexpr uint8_t kRenegotiation = 2;
    constexpr uint8_t kCandidate = 4;
    constexpr int32_t kFirstCandidate = 401;
    constexpr int32_t kSecondCandidate = 402;
    EXPECT_FALSE(allBooked());
    // A talk with the coordinator about his contract settles his post; the empty one still waits.
    session.AddPending(*coordinator, 100, kRenegotiation);
    EXPECT_FALSE(allBooked());
    // A candidate is not tied to a post; he covers any one that is left. Two open posts are now
    // met by one talk and one candidate.
    session.AddPending(kFirstCandidate, 110, kCandidate);
    EXPECT_TRUE(allBooked());
    // Without the coordinator's talk, the one candidate can fill only one of the two posts.
    ASSERT_LT(session.RemovePending(*coordinator), SessionCtl::kPendingPlaces);
    EXPECT_FALSE(allBooked());
    // Two open posts against two candidates: the count is level again without the coordinator's
    // talk.
    session.AddPending(kSecondCandidate, 120, kCandidate);
    EXPECT_TRUE(allBooked());
}

TEST_F(StaffVacancies, AnExtensionForTheHeadSkivorRunsAnyLengthHisPostAllows)
{
    const StaffContractYears range = SkivorContractYearsRange(StaffPost::Head);
    // Indexed by the number of years, hence one place more than the longest contract. The places
    // below the shortest stay 0 and are not looked at.
    std::vector<int32_t> seen(static_cast<size_t>(range.longest + 1), 0);
    // This test sets no seed, so it relies on many draws. With five equally likely lengths, the
    // chance of missing a given one would be 0.8 to the power of 400, which is practically
    // nothing.
    constexpr int32_t kDraws = 400;
    for (int32_t i = 0; i < kDraws; ++i) {
        const int32_t years = SkivorHeadContractYearsRandom();
        // Both bounds are fatal assertions because the value is used as an index right after.
        ASSERT_GE(years, range.shortest);
        ASSERT_LE(years, range.longest);
        ++seen[static_cast<size_t>(years)];
    }
    for (int32_t years = range.shortest; years <= range.longest; ++years)
        EXPECT_GT(seen[static_cast<size_t>(years)], 0) << years;
}

TEST_F(StaffVacancies, TheBestPaidAssistantMakesWayAndTheChangeIsNoted)
{
    const SkivorId top = SkvrRow::HighestPaidAssistant(kTeam);
    ASSERT_NE(top, kNoSkivor);
    // His post has to be read before the replacement, since his row may not keep it once he has
    // left.
    const auto post = static_cast<StaffPost>(DbValueOr(-1, "select COPS from SKVR where CCID = ?"_q, top));
    session.posts[static_cast<size_t>(StaffPost::Receivers)].open = true;
    ASSERT_EQ(session.ReplaceTopPaidAssistant(), DbResult::Ok);
    // Reading kNoTeam for a missing row lets the check pass whether he was moved to another team
    // or removed altogether.
    EXPECT_NE(DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, top), kTeam);
    const std::optional<SkivorId> successor = FranSkivorByTeamRole(kTeam, post);
    ASSERT_TRUE(successor);
    EXPECT_NE(*successor, top);
    // Replacing somebody sets the flag that a plain filling of vacancies leaves alone.
    EXPECT_TRUE(session.budgetCheckPending);
    EXPECT_FALSE(session.posts[static_cast<size_t>(StaffPost::Receivers)].open);
}

TEST(StaffInterviews, TheInterviewListRunsByMeetingTimeAndLosesARemovedCandidate)
{
    SessionCtl session;
    // The second argument is the meeting time. The three take places 0, 1 and 2 in the order they
    // are added, and the two at time 40 are then told apart by place.
    session.AddPending(12, 40, 0);
    session.AddPending(7, 20, 1);
    session.AddPending(9, 40, 2);
    EXPECT_EQ(session.InterviewList(), (std::vector<int32_t>{7, 12, 9})) << "equal times keep their places' order";
    // The result is his place in the session, 0, and not his position in the sorted list, where he
    // came second.
    EXPECT_EQ(session.RemovePending(12), 0u);
    EXPECT_EQ(session.InterviewList(), (std::vector<int32_t>{7, 9}));
    EXPECT_TRUE(SessionCtl{}.InterviewList().empty());
}

TEST(StaffHiring, EachTestOfTheDirectoryEntryHoldsItBack)
{
    // A set of facts that passes every test: the open time 500 lies before both the next game at
    // 600 and the end of the staff week at 520. Each case below starts from it and departs in as
    // little as it can, so a failure points at one rule.
    StaffHiringFacts open;
    open.assistantPostOpen = true;
    open.meetingPlaceFree = true;
    open.inStaffTask = true;
    open.openTime = 500;
    open.nextGame = 600;
    open.staffWeekEnd = 520;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not compile here.
        void (*change)(StaffHiringFacts&);
        bool allowed;
    };
    const Case kCases[] = {
        {"all holds", [](StaffHiringFacts&) {}, true},
        {"making the skivor", [](StaffHiringFacts& f) { f.creatingSkivor = true; }, false},
        {"no open post", [](StaffHiringFacts& f) { f.assistantPostOpen = false; }, false},
        {"all meeting places taken", [](StaffHiringFacts& f) { f.meetingPlaceFree = false; }, false},
        {"another task", [](StaffHiringFacts& f) { f.inStaffTask = false; }, false},
        {"the task is done", [](StaffHiringFacts& f) { f.taskComplete = true; }, false},
        {"no open time", [](StaffHiringFacts& f) { f.openTime.reset(); }, false},
        {"open time after the game", [](StaffHiringFacts& f) { f.openTime = 600; }, false},
        {"no game ahead", [](StaffHiringFacts& f) { f.nextGame.reset(); }, false},
        {"staff week, before its end", [](StaffHiringFacts& f) { f.inStaffWeek = true; }, true},
        // Below the end, not at it.
        {"staff week, at its end",
         [](StaffHiringFacts& f) {
             // In the staff week the limit is its end, and 520 is not below 520. Outside that week
             // the same time would pass, since the game is at 600.
             f.inStaffWeek = true;
             f.openTime = 520;
         },
         false},
        {"staff week, no game needed",
         [](StaffHiringFacts& f) {
             // The week's end takes the place of the next game as the limit, so a missing game no
             // longer matters.
             f.inStaffWeek = true;
             f.nextGame.reset();
         },
         true},
    };
    for (const Case& c : kCases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        StaffHiringFacts facts = open;
        c.change(facts);
        EXPECT_EQ(StaffHiringAllowed(facts), c.allowed) << c.what;
    }
}

TEST_F(StaffVacancies, AFranchiseJustOpenedRunsNoStaffTask)
{
    const std::optional<SkivorId> holder = FranSkivorByTeamRole(kTeam, StaffPost::TightEnds);
    ASSERT_TRUE(holder);
    // Opens a post first, so that a lack of vacancies cannot be the reason for the refusal; what
    // is missing is a running staff task.
    ASSERT_EQ(SkivorRelease(kTeam, *holder), DbResult::Ok);
    ASSERT_TRUE(SessionCtl::HasOpenSlots());
    EXPECT_FALSE(SessionCtl::StaffTaskActive());
    EXPECT_FALSE(session.StaffHiringAvailable());
}

TEST_F(StaffVacancies, MeetingsThatAreNotNowAreCalledOffAndTheirTimeOpened)
{
    SeasonManager& season = Season();
    ASSERT_EQ(season.Start(), DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), DbResult::Ok);
    // Starting from kNoSlot searches the calendar from its beginning.
    const std::optional<TaskRow> later = season.FindTaskAfter(TaskType::OpenTime, kNoSlot);
    ASSERT_TRUE(later);
    // The test marks the calendar slot as an interview by hand, so that there is a booked time for
    // the expiry to open again.
    ASSERT_EQ(season.SetTaskTypeAt(later->slot, TaskType::InterviewSkivor), DbResult::Ok);
    constexpr int32_t kLater = 301;
    constexpr int32_t kNow = 302;
    session.AddPending(kLater, later->slot, 1);
    session.AddPending(kNow, CalNow(), 2);
    bool dropped = false;
    ASSERT_EQ(session.PendingItemsExpire(dropped), DbResult::Ok);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(session.HasPending(kLater));
    EXPECT_TRUE(session.HasPending(kNow));
    const std::optional<TaskRow> reopened = season.TaskAtOrAfter(later->slot);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->type, TaskType::OpenTime);
    // The flag is still true from the first call, so a second call with nothing to drop must write
    // false itself.
    ASSERT_EQ(session.PendingItemsExpire(dropped), DbResult::Ok);
    EXPECT_FALSE(dropped);
    ASSERT_EQ(season.Shutdown(), DbResult::Ok);
}

// Meetings booked for a coordinator are called off for that side's position skivors only, those booked for a post
// for the holders of that post only, and never the meeting of the current slot.
TEST_F(StaffVacancies, MeetingsAreCalledOffBySideAndByPost)
{
    SeasonManager& season = Season();
    ASSERT_EQ(season.Start(), DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), DbResult::Ok);
    // Searches the whole league by post, so the skivors found need not belong to the user's team.
    const auto skivorOf = [](StaffPost post) {
        return DbValueOr(kNoSkivor, "select CCID from SKVR where COPS = ?"_q, static_cast<int32_t>(post));
    };
    const SkivorId quarterbacks = skivorOf(StaffPost::Quarterbacks);
    const SkivorId linebackers = skivorOf(StaffPost::Linebackers);
    const SkivorId otherLinebackers = DbValueOr(kNoSkivor, "select CCID from SKVR where COPS = ? and CCID != ?"_q,
                                                static_cast<int32_t>(StaffPost::Linebackers), linebackers);
    ASSERT_NE(otherLinebackers, kNoSkivor);
    std::vector<Slot> slots;
    // Each search starts from the slot found before, which gives three different open slots in
    // calendar order.
    for (std::optional<TaskRow> open = season.FindTaskAfter(TaskType::OpenTime, kNoSlot); open && slots.size() < 3;
         open = season.FindTaskAfter(TaskType::OpenTime, open->slot))
        slots.push_back(open->slot);
    ASSERT_EQ(slots.size(), 3u);
    // The kinds are bits that can be combined: 1 | 2 gives 3, a meeting that counts as both.
    constexpr uint8_t kCoordinatorItem = 1;
    constexpr uint8_t kPositionItem = 2;
    session.AddPending(quarterbacks, slots[0], kCoordinatorItem);
    session.AddPending(linebackers, slots[1], kCoordinatorItem | kPositionItem);
    session.AddPending(otherLinebackers, CalNow(), kPositionItem);
    // The list marks the teams of the skivors it holds, and only those.
    const auto teamOf = [](SkivorId skivor) {
        return DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, skivor);
    };
    EXPECT_TRUE(session.PendingMarksTeam(teamOf(quarterbacks)));
    EXPECT_TRUE(session.PendingMarksTeam(teamOf(otherLinebackers)));
    // Needs a team that none of the three skivors belongs to, or the negative check would prove
    // nothing.
    const TeamId unmarked = DbValueOr(kNoTeam, "select TGID from TEAM where TGID != ? and TGID != ? and TGID != ?"_q,
                                      teamOf(quarterbacks), teamOf(linebackers), teamOf(otherLinebackers));
    ASSERT_NE(unmarked, kNoTeam);
    EXPECT_FALSE(session.PendingMarksTeam(unmarked));

    bool cancelled = false;
    // The linebackers' meeting goes because it has the coordinator bit and belongs to the defence.
    // The quarterbacks' has the bit but is on the other side, and the third meeting lacks the bit.
    ASSERT_EQ(session.PendingCoordinatorItemsCancel(StaffSide::Defence, cancelled), DbResult::Ok);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(session.HasPending(quarterbacks));
    EXPECT_FALSE(session.HasPending(linebackers));
    // The remaining linebackers' meeting matches by post and kind, yet it sits in the current slot
    // and so is kept. The flag must be reset to false from the call before.
    ASSERT_EQ(session.PendingPositionItemsCancel(StaffPost::Linebackers, cancelled), DbResult::Ok);
    EXPECT_FALSE(cancelled) << "the only one left is now";
    EXPECT_TRUE(session.HasPending(otherLinebackers));
    ASSERT_EQ(session.PendingItemCancel(quarterbacks, cancelled), DbResult::Ok);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(session.HasPending(quarterbacks));
    // The mark belongs to the team, not to the skivor. If both came from the same team, the
    // meeting that is left would rightly keep it marked, so the check holds just for different
    // teams.
    if (teamOf(quarterbacks) != teamOf(otherLinebackers)) {
        EXPECT_FALSE(session.PendingMarksTeam(teamOf(quarterbacks)));
    }
    // Cancelling a meeting that is already gone is no error: the result is Ok and the flag reports
    // that nothing was called off.
    ASSERT_EQ(session.PendingItemCancel(quarterbacks, cancelled), DbResult::Ok);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(season.Shutdown(), DbResult::Ok);
}

}  // namespace
