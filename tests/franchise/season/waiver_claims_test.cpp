// Waivers on the starter league: a released player with years left goes on waivers, the deadline is set in working
// days, and when it comes the worst team that wants him and can take him gets him, or nobody does.
#include "franchise/records/roster/waiver_claims.h"
#include "support/franchise/calendar_rows.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_hooks.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/year/calendar_events.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace franchise;
using test::FranchiseTest;

class WaiverClaims : public FranchiseTest {
protected:
    // The league structure is loaded before User() asks for the team at place 0, and the season
    // starts only once that team has its user.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(User()));
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        (void)Season().Shutdown();
        Season().Reset();
        FranUserSkivorReset();
        FranchiseTest::TearDown();
    }
    static TeamId User() { return LeagueTeamIdAt(0); }
    static TeamId Other() { return LeagueTeamIdAt(1); }
    /// The best player of a team with years left on his contract, as a player on waivers has: every other team
    /// has somebody worse at his position.
    static PlayerId BestOf(TeamId team)
    {
        // Stays kNoPlayer if the team has nobody under contract, which callers check before they
        // go on.
        PlayerId player = kNoPlayer;
        EXPECT_EQ(
            DbExec("select PGID into ? from PLAY where TGID = ? and PCYL > 0 order by POVR desc"_q, &player, team),
            DbResult::Ok);
        return player;
    }
    /// Puts the player on waivers as a release does, and sets every team's record.
    static void Waive(PlayerId player, TeamId from)
    {
        // The player's row moves to the waivers team first. After that it no longer tells where he
        // came from, so the old team is handed to OnPlayerWaived separately.
        ASSERT_EQ(DbExec("update PLAY set TGID = ? where PGID = ?"_q, kWaiversTeam, player), DbResult::Ok);
        ASSERT_EQ(OnPlayerWaived(player, from), DbResult::Ok);
    }
    static TeamId TeamOf(PlayerId player)
    {
        return DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player);
    }
};

TEST_F(WaiverClaims, ClaimsCloseAfterWorkingDaysOnly)
{
    const Slot deadline = ClaimDeadlineSlot();
    ASSERT_GT(deadline, CalNow());
    // The deadline lies a whole number of days ahead, at the same time of day as now. The loop
    // below depends on this to land on it exactly.
    EXPECT_EQ((deadline - CalNow()) % kSlotsPerDay, 0);
    // Counting starts with the day after today and includes the deadline's own day. From a
    // Thursday, the three working days would be Friday, Monday and Tuesday, so the deadline would
    // be five days ahead.
    int32_t working = 0;
    for (Slot day = static_cast<Slot>(CalNow() + kSlotsPerDay); day <= deadline;
         day = static_cast<Slot>(day + kSlotsPerDay))
        working += CalWeekdayOfSlot(day) != Weekday::Saturday && CalWeekdayOfSlot(day) != Weekday::Sunday ? 1 : 0;
    // The count of three holds for spring, so the test first makes sure that the calendar stands
    // there.
    ASSERT_TRUE(CalNowInPeriod(Period::Spring));
    EXPECT_EQ(working, 3) << "in spring claims stay open for three working days";
    EXPECT_NE(CalWeekdayOfSlot(deadline), Weekday::Saturday);
    EXPECT_NE(CalWeekdayOfSlot(deadline), Weekday::Sunday);
}

TEST_F(WaiverClaims, TheWorstTeamThatWantsHimGetsHimAndTheUsersTeamOnlyFromItsList)
{
    const PlayerId star = BestOf(Other());
    ASSERT_NE(star, kNoPlayer);
    // The user's team has the worst record: it would come first, but claims only whom the user listed.
    ASSERT_EQ(DbExec("update TEAM set TSWI = 5, TSLO = 5, TSTI = 0 where TTYP = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 10 where TGID = ?"_q, User()), DbResult::Ok);
    // One win in ten puts this team behind the user's none and ahead of the even records of the
    // others, so the first two places of the order are known.
    ASSERT_EQ(DbExec("update TEAM set TSWI = 1, TSLO = 9 where TGID = ?"_q, Other()), DbResult::Ok);
    std::vector<TeamId> order;
    ASSERT_EQ(ClaimOrder(order), DbResult::Ok);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], User());
    EXPECT_EQ(order[1], Other());

    // The row is changed directly instead of through Waive, since ClaimResolve can be asked
    // without a posted deadline.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where PGID = ?"_q, kWaiversTeam, star), DbResult::Ok);
    EXPECT_NE(ClaimResolve(star), User()) << "not on the user's claim list";
    // The list entry is the only thing that changes between the two answers.
    ASSERT_EQ(ClaimListAdd(star), DbResult::Ok);
    EXPECT_EQ(ClaimResolve(star), User());

    // A team of 55 claims nobody, however much it wants him.
    const int32_t room = 55 - DbCount("select * from PLAY where TGID = ?"_q, User());
    // The fillers are gathered first and moved afterwards, so the scan is finished before the TGID
    // it selects by is changed. With 53 players on the team, room is 2 and two free agents are
    // taken.
    std::vector<PlayerId> fillers;
    PlayerId free = kNoPlayer;
    DbScan pool("select PGID into ? from PLAY where TGID = ?"_q, &free, kFreeAgentTeam);
    while (static_cast<int32_t>(fillers.size()) < room && pool.Next())
        fillers.push_back(free);
    // The loop also ends when the pool gives no more rows, so the scan's result is checked before
    // the fillers are used.
    ASSERT_EQ(pool.Result(), DbResult::Ok);
    for (const PlayerId filler : fillers)
        ASSERT_EQ(DbExec("update PLAY set TGID = ? where PGID = ?"_q, User(), filler), DbResult::Ok);
    // The user's team still has the worst record and still lists him, so only its full roster can
    // turn him away.
    EXPECT_NE(ClaimResolve(star), User());
}

TEST_F(WaiverClaims, ATeamThatHasMovedCityStillClaims)
{
    const PlayerId star = BestOf(Other());
    ASSERT_NE(star, kNoPlayer);
    // A third team, neither the user's, which would need a claim list, nor the one the star comes
    // from.
    const TeamId moved = LeagueTeamIdAt(2);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 5, TSLO = 5, TSTI = 0 where TTYP = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TTYP = ?, TSWI = 0, TSLO = 10 where TGID = ?"_q, kRelocatedTeamType, moved),
              DbResult::Ok);
    std::vector<TeamId> order;
    ASSERT_EQ(ClaimOrder(order), DbResult::Ok);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), moved) << "the worst record claims first, wherever the team now plays";
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where PGID = ?"_q, kWaiversTeam, star), DbResult::Ok);
    // The star is the best of his team, so the moved team is expected to have somebody worse at
    // his position and to want him.
    EXPECT_EQ(ClaimResolve(star), moved);
}

TEST_F(WaiverClaims, ATeamWithoutAHeadSkivorIsNotInTheOrder)
{
    const TeamId headless = LeagueTeamIdAt(2);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 5, TSLO = 5, TSTI = 0 where TTYP = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 10 where TGID = ?"_q, headless), DbResult::Ok);
    // The head's row goes to the free agents' team, which leaves this team with no row of COPS 0.
    // Its record is the worst, so with a head it would have come first.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = ? and COPS = 0"_q, kFreeAgentTeam, headless), DbResult::Ok);
    std::vector<TeamId> order;
    ASSERT_EQ(ClaimOrder(order), DbResult::Ok);
    // An empty order would also hold no headless team, so it is ruled out first.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(std::ranges::count(order, headless), 0);
}

TEST_F(WaiverClaims, TheReleasePostsTheDeadlineWhoseEventSendsAnUnwantedPlayerToFreeAgency)
{
    // The worst player of the league: no team has anybody worse at his position, so nobody claims him.
    PlayerId worst = kNoPlayer;
    ASSERT_EQ(
        DbExec("select PGID into ? from PLAY where TGID <= ? and PCYL > 0 order by POVR"_q, &worst, kLastLeagueTeam),
        DbResult::Ok);
    // Asked before the release to make sure that no team would claim him. Otherwise the end of the
    // test would be about a claim.
    ASSERT_EQ(ClaimResolve(worst), kFreeAgentTeam);
    const int32_t mails = MailInbox::Count();
    Waive(worst, Other());
    EXPECT_EQ(MailInbox::Count(), mails + 1) << "the user hears of the release";
    std::optional<EventRow> deadline;
    // Takes the first deadline that carries this player's id, so a deadline posted for another
    // player is passed over.
    for (const EventRow& row : test::CalendarEvents()) {
        if (!deadline && row.type == EventKind::WaiverDeadline && row.data == uint32_t(worst))
            deadline = row;
    }
    ASSERT_TRUE(deadline.has_value()) << "the release posts the deadline with the player";
    EXPECT_EQ(deadline->slot, ClaimDeadlineSlot());

    // The event is handed over directly instead of advancing the calendar to its slot. Up to here
    // the player is still on waivers.
    ASSERT_EQ(CalEventHandle(*deadline), DbResult::Ok);
    EXPECT_EQ(TeamOf(worst), kFreeAgentTeam);
    EXPECT_EQ(MailInbox::Count(), mails + 2) << "and of where he went";
}

}  // namespace
