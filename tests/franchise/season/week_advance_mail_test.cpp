// The week's turn clears the inbox of the mails whose time is up, and only of those, so that the office's mail
// count is what the mail screen will list; the year's turn takes the year's mail with its calendar.
#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/year/calendar_events.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace franchise;
using test::FranchiseTest;

class WeekAdvanceMail : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(LeagueTeamIdAt(0)));
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        CalSetClockSource([] { return Season().CurrentSlot(); });
        (void)Season().Shutdown();
        Season().Reset();
        FranUserSkivorReset();
        FranchiseTest::TearDown();
    }
};

TEST_F(WeekAdvanceMail, TheWeeksTurnDeletesTheExpiredMailsAndKeepsTheOthersInOrder)
{
    ASSERT_EQ(MailInbox::DeleteAll(), DbResult::Ok);
    // A Monday of March, when the week's turn has nothing else to say.
    static constexpr Slot kNow = 1680;
    CalSetClockSource([] { return kNow; });
    const int32_t now = kNow;
    // The week's turn may post mails of its own; the ones laid in here carry their own template.
    constexpr int32_t kMarked = 60000;
    struct Mail {
        int32_t expiry;
        bool kept;
    };
    // Oldest first: an expiry before now goes, one at now or later stays, and 0 never expires.
    const Mail mails[] = {{0, true},   {now - 1, false},   {now + 336, true}, {now - 336, false},
                          {now, true}, {now + 1344, true}, {1, false},        {0, true}};
    for (const Mail& mail : mails)
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = 0, EMEX = ?, EMP1 = -1, EMP2 = -1, "
                         "EMP3 = -1, EMP4 = -1, EMP5 = -1, EMRS = 0"_q,
                         MailInbox::Count(), kMarked, mail.expiry),
                  DbResult::Ok);
    std::vector<int32_t> expected;
    for (const Mail& mail : mails)
        if (mail.kept)
            expected.push_back(mail.expiry);

    CalEventHandlerTableInit();
    ASSERT_EQ(CalEventHandle(EventRow{.id = 1, .type = EventKind::WeekAdvance, .slot = CalNow(), .data = 0}),
              DbResult::Ok);

    std::vector<int32_t> left;
    for (int32_t slot = 0; slot < MailInbox::Count(); ++slot) {
        if (DbValueOr(0, "select EMID from MAIL where SLOT = ?"_q, slot) == kMarked)
            left.push_back(DbValueOr(-2, "select EMEX from MAIL where SLOT = ?"_q, slot));
    }
    EXPECT_EQ(left, expected);
}

// The year's mail is dated on the year's calendar, which the next year's counts again from its first slot: at the
// turn it goes, so that no mail of an earlier year reads as one of the new year, and every mail left is dated on the
// new calendar.
TEST_F(WeekAdvanceMail, TheYearsTurnTakesTheYearsMailWithItsCalendar)
{
    ASSERT_EQ(MailInbox::DeleteAll(), DbResult::Ok);
    static constexpr Slot kLastDay = 17400;
    CalSetClockSource([] { return kLastDay; });
    constexpr int32_t kMarked = 60000;
    for (const int32_t received : {15477, 17000, int32_t{kLastDay}})
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = ?, EMEX = 0, EMP1 = -1, EMP2 = -1, "
                         "EMP3 = -1, EMP4 = -1, EMP5 = -1, EMRS = 0"_q,
                         MailInbox::Count(), kMarked, received),
                  DbResult::Ok);
    CalSetClockSource([] { return Season().CurrentSlot(); });

    ASSERT_EQ(Season().YearEndRollover(), DbResult::Ok);

    EXPECT_EQ(DbCount("select * from MAIL where EMID = ?"_q, kMarked), 0);
    const int32_t now = CalNow();
    int32_t received = 0;
    DbScan mails("select EMRX into ? from MAIL"_q, &received);
    while (mails.Next())
        EXPECT_LE(received, now);
    EXPECT_EQ(mails.Result(), DbResult::Ok);
}

}  // namespace
