// The user's mail on the real engine: dense slots, expiry, a full inbox, templates filled in, and the dates shown.
#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_hooks.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/office/mail/message_text.h"
#include "franchise/records/news/text_fields.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace franchise {
namespace {

constexpr int32_t kNow = 1000;

Slot Clock()
{
    return kNow;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override { CalSetClockSource(Clock); }
    void TearDown() override { CalSetClockSource(nullptr); }

    /// A mail in the next slot, told apart by its first parameter.
    void Post(int32_t tag, int32_t expiry = 0)
    {
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = 1, EMRX = 5, EMEX = ?, EMP1 = ?, EMRS = 0"_q,
                         MailInbox::Count(), expiry, tag),
                  DbResult::Ok);
    }

    std::vector<int32_t> TagsBySlot()
    {
        std::vector<int32_t> tags;
        for (int32_t slot = 0; slot < MailInbox::Count(); ++slot)
            tags.push_back(DbValueOr(-1, "select EMP1 from MAIL where SLOT = ?"_q, slot));
        return tags;
    }

    test::SimLeague league_;
};

TEST_F(MailTest, DeletedMailsLeaveTheOthersInOrderInDenseSlots)
{
    for (int32_t tag = 10; tag < 15; ++tag)
        Post(tag);
    MailInbox inbox;
    ASSERT_EQ(inbox.MarkForDelete(0), DbResult::Ok);  // the newest, tag 14
    ASSERT_EQ(inbox.MarkForDelete(2), DbResult::Ok);  // tag 12
    ASSERT_EQ(inbox.DeleteMarked(), DbResult::Ok);
    EXPECT_EQ(TagsBySlot(), (std::vector<int32_t>{10, 11, 13}));
}

TEST_F(MailTest, AnInboxThatCantBeCountedMarksNothingAndSaysSo)
{
    Post(10);
    ASSERT_EQ(DbDropTable("MAIL"_cc), DbResult::Ok);
    MailInbox inbox;
    EXPECT_EQ(inbox.MarkForDelete(0), DbResult::NoSuchTable);
    EXPECT_EQ(inbox.MarkRead(0), DbResult::NoSuchTable);
}

TEST_F(MailTest, ExpiryZeroNeverComesAndAPastOneIsPurged)
{
    Post(1, 0);
    Post(2, 1);
    Post(3, kNow);  // due now: shown as expired, not yet purged
    Post(4, kNow + 50);
    ASSERT_EQ(MailInbox::PurgeExpired(), DbResult::Ok);
    EXPECT_EQ(TagsBySlot(), (std::vector<int32_t>{1, 3, 4}));
}

// A full inbox makes room by losing its expired mails and its newest mail together, so the count may drop below
// the capacity less one.
TEST_F(MailTest, AFullInboxLosesItsExpiredMailsAndItsNewest)
{
    for (int32_t tag = 0; tag < MailInbox::kCapacity; ++tag)
        Post(tag, tag == 7 ? 1 : 0);
    MailInbox inbox;
    ASSERT_EQ(inbox.MakeRoom(), DbResult::Ok);
    std::vector<int32_t> tags = TagsBySlot();
    ASSERT_EQ(tags.size(), static_cast<size_t>(MailInbox::kCapacity - 2));
    EXPECT_EQ(std::ranges::count(tags, 7), 0);
    EXPECT_EQ(tags.back(), MailInbox::kCapacity - 2) << "the newest went with the expired one";

    Post(500);
    Post(501);
    ASSERT_EQ(inbox.MakeRoom(), DbResult::Ok);
    tags = TagsBySlot();
    ASSERT_EQ(tags.size(), static_cast<size_t>(MailInbox::kCapacity - 1));
    EXPECT_EQ(tags.back(), 500) << "nothing had expired: the newest, 501, gave way alone";
}

TEST_F(MailTest, MailsOfTheYearsTurnMoveOntoTheNewCalendarWithTheTimeTheyHadLeft)
{
    constexpr int32_t kTurn = 17400;
    constexpr int32_t kNewDay = 1;
    struct Mail {
        int32_t received;
        int32_t expiry;
        int32_t movedReceived;
        int32_t movedExpiry;
    };
    constexpr Mail kMails[] = {
        {kTurn, 0, kNewDay, 0},                                            // never expires
        {kTurn, kTurn + kSlotsPerWeek, kNewDay, kNewDay + kSlotsPerWeek},  // a week to go
        {kTurn, kTurn - 1, kNewDay, kNewDay},                              // had run out: runs out at once
        {kTurn - 400, kTurn - 64, kTurn - 400, kTurn - 64},                // not of the turn: left alone
    };
    for (const Mail& mail : kMails)
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = 1, EMRX = ?, EMEX = ?, EMRS = 0"_q, MailInbox::Count(),
                         mail.received, mail.expiry),
                  DbResult::Ok);
    ASSERT_EQ(MailInbox::MoveOntoNewCalendar(kTurn, kNewDay), DbResult::Ok);
    for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kMails)); ++slot) {
        const Mail& mail = kMails[slot];
        EXPECT_EQ(DbValueOr(-1, "select EMRX from MAIL where SLOT = ?"_q, slot), mail.movedReceived) << slot;
        EXPECT_EQ(DbValueOr(-1, "select EMEX from MAIL where SLOT = ?"_q, slot), mail.movedExpiry) << slot;
    }
}

TEST_F(MailTest, ReadMailsAreNotCountedAsUnread)
{
    for (int32_t tag = 0; tag < 3; ++tag)
        Post(tag);
    MailInbox inbox;
    ASSERT_EQ(inbox.MarkRead(0), DbResult::Ok);
    ASSERT_EQ(inbox.MarkRead(7), DbResult::Ok);  // past the count: nothing
    EXPECT_EQ(MailInbox::UnreadCount(), 2);
    EXPECT_EQ(DbValueOr(-1, "select EMRS from MAIL where SLOT = 2"_q), 1);
}

TEST_F(MailTest, TokensAreFilledInAndTheTextIsInCapitals)
{
    league_.AddTeam({1, 70, 1});
    const PlayerId player = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 0"_q);
    ASSERT_EQ(DbExec("update PLAY set PLNA = [Okafor] where PGID = ?"_q, player), DbResult::Ok);
    const std::array<int32_t, 5> values{player, 41, -1, -1, -1};
    std::string out = "untouched";
    EXPECT_EQ(ExpandMessageText(out, 256, "Dear %plyr_last_name-1%,", values), DbResult::Ok);
    EXPECT_EQ(out, "DEAR OKAFOR,");
    EXPECT_EQ(ExpandMessageText(out, 256, "no tokens here", values), DbResult::Ok);
    EXPECT_EQ(out, "NO TOKENS HERE");
    EXPECT_EQ(ExpandMessageText(out, 256, "You are %rank-2% with %number-t% wins", values), DbResult::Ok);
    EXPECT_EQ(out, "YOU ARE 42ND WITH 0 WINS");
    out = "untouched";
    EXPECT_EQ(ExpandMessageText(out, 256, "Hello %no_such_field-1%", values), kFieldUnsupported);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(ExpandMessageText(out, 256, "The %movie-1% field", values), kFieldUnsupported);

    MailText mail{"", "kept", ""};
    EXPECT_TRUE(MailParseText("<FROM>Front office</FROM>No subject mark here", values, mail));
    EXPECT_EQ(mail.sender, "FRONT OFFICE");
    EXPECT_EQ(mail.subject, "kept");
}

// The mail's own texts read from the game's data, on the starter league.
class MailOnTheStarterLeague : public ::test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        CalSetClockSource(Clock);
    }
    void TearDown() override
    {
        CalSetClockSource(nullptr);
        FranchiseTest::TearDown();
    }
};

// A mail is one of its type's variants, drawn once from the game's stream, so that the league's own draws do not
// move with the mail that the user gets.
TEST_F(MailOnTheStarterLeague, ASendDrawsItsVariantFromTheGameStream)
{
    FranSetOpenMode(FranOpenMode::Resume);
    const uint32_t before = core::RandomDrawCountAndSeed();
    ASSERT_EQ(MailInbox::Send(MailType::CreationNotice, MailNoExpiry()), DbResult::Ok);
    EXPECT_EQ(core::RandomDrawCountAndSeed() - before, 1u);
    const int32_t text = DbValueOr(-1, "select EMID from MAIL where SLOT = 0"_q);
    EXPECT_TRUE(DbExists("select * from ETPL where EMTP = ? and EMID = ?"_q, MailType::CreationNotice, text)) << text;
    FranSetOpenMode(FranOpenMode::Closed);
}

// The user hears of his own offer sheets only: one that another team outbid or the player's team matched, and one
// that the player signed, which also clears the player's scouting blur.
TEST_F(MailOnTheStarterLeague, TheUsersOfferSheetsSendTheirMail)
{
    FranSetOpenMode(FranOpenMode::Resume);
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
    const TeamId user = FranUserTeamId();
    PlayerId player = kNoPlayer;
    int32_t agent = 0;
    ASSERT_EQ(DbExec("select PGID into ?, AGID into ? from PLAY where TGID != ?"_q, &player, &agent, user),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set SCRG = 5 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into RFPL set PGID = ?, FABD = ?"_q, player, user), DbResult::Ok);
    const auto mailOf = [](int32_t slot) { return DbValueOr(-1, "select EMID from MAIL where SLOT = ?"_q, slot); };
    const auto isType = [](int32_t text, MailType type) {
        return DbExists("select * from ETPL where EMTP = ? and EMID = ?"_q, type, text);
    };

    ASSERT_EQ(OnContractEvent(player, user, OfferStatus::TooLow), DbResult::Ok);
    EXPECT_EQ(MailInbox::Count(), 0) << "an answer to the sheet itself is no news";
    ASSERT_EQ(OnContractEvent(player, user, OfferStatus::OutbidByOther), DbResult::Ok);
    ASSERT_EQ(MailInbox::Count(), 1);
    EXPECT_TRUE(isType(mailOf(0), MailType::OfferSheetMatched));
    EXPECT_EQ(DbValueOr(-1, "select EMP2 from MAIL where SLOT = 0"_q), agent);
    ASSERT_EQ(OnContractEvent(player, user, OfferStatus::Signed), DbResult::Ok);
    ASSERT_EQ(MailInbox::Count(), 2);
    EXPECT_TRUE(isType(mailOf(1), MailType::OfferSheetSigned));
    EXPECT_EQ(DbValueOr(-1, "select EMP1 from MAIL where SLOT = 1"_q), player);
    EXPECT_EQ(DbValueOr(-1, "select SCRG from PLAY where PGID = ?"_q, player), 0);

    ASSERT_EQ(DbExec("update RFPL set FABD = ? where PGID = ?"_q, kNoTeam, player), DbResult::Ok);
    ASSERT_EQ(OnContractEvent(player, user, OfferStatus::Signed), DbResult::Ok);
    EXPECT_EQ(MailInbox::Count(), 2) << "another team's sheet sends the user nothing";
    FranSetOpenMode(FranOpenMode::Closed);
    FranUserSkivorReset();
}

// Each year's clock starts again, so a mail kept from last year has a slot later than now.
TEST_F(MailOnTheStarterLeague, AMailFromLastYearIsDatedInThatYear)
{
    const int32_t text = DbValueOr(-1, "select EMID from ETPL where EMTP = ?"_q, MailType::CreationNotice);
    ASSERT_GE(text, 0);
    ASSERT_EQ(CalCalendarYear(), 2006);  // begun on 13 February 2006; the year before began on 14 February 2005
    for (const int32_t received : {16000, kNow - 40})
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = ?, EMEX = 0, EMRS = 0"_q, MailInbox::Count(),
                         text, received),
                  DbResult::Ok);
    MailInbox inbox;
    ASSERT_EQ(inbox.Load(), DbResult::Ok);
    EXPECT_EQ(inbox.GetHeader(0).date, "03/05/06");  // day 20 of this year's clock
    EXPECT_EQ(inbox.GetHeader(1).date, "01/13/06");  // day 333 of last year's
}

// Once the calendar has passed the slot of a mail kept from last year, its slot no longer tells it apart from this
// year's; nor does it tell last year from the year before. The order of arrival does: each time the slots go back,
// a year has turned.
TEST_F(MailOnTheStarterLeague, MailsKeptOverTheYearsAreDatedInTheYearsTheyCame)
{
    const int32_t text = DbValueOr(-1, "select EMID from ETPL where EMTP = ?"_q, MailType::CreationNotice);
    ASSERT_GE(text, 0);
    ASSERT_EQ(CalCalendarYear(), 2006);
    struct Kept {
        int32_t received;
        std::string_view date;
    };
    // Oldest first, as they came.
    constexpr std::array<Kept, 5> kMails{{
        {16000, "01/14/05"},      // the year before last, late on its clock
        {500, "02/24/05"},        // last year, before today's slot
        {16000, "01/13/06"},      // last year, late on its clock
        {kNow - 40, "03/05/06"},  // this year
        {kNow - 40, "03/05/06"},  // this year, in the same half hour
    }};
    for (const Kept& mail : kMails)
        ASSERT_EQ(DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = ?, EMEX = 0, EMRS = 0"_q, MailInbox::Count(),
                         text, mail.received),
                  DbResult::Ok);
    MailInbox inbox;
    ASSERT_EQ(inbox.Load(), DbResult::Ok);
    for (size_t i = 0; i < kMails.size(); ++i) {
        const int32_t index = static_cast<int32_t>(kMails.size() - 1 - i);
        EXPECT_EQ(inbox.GetHeader(index).date, kMails[i].date) << "the mail that came at " << kMails[i].received;
    }
}

TEST(TextFields, NewsOrdinalsMoneyAndMessageRanks)
{
    for (const auto& [n, text] : std::vector<std::pair<int32_t, std::string>>{
             {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {12, "12th"}, {22, "22nd"}, {111, "111th"}, {113, "113th"}})
        EXPECT_EQ(OrdinalText(n), text);
    for (const auto& [m, text] : std::vector<std::pair<uint32_t, std::string>>{
             {999, "$999"}, {1000, "$1,000"}, {1000000, "$1.0M"}, {1500000, "$1.5M"}, {2999999, "$2.9M"}})
        EXPECT_EQ(NewsMoneyText(m), text);
    const auto rank = std::ranges::find(MessageTokenTable(), std::string_view("rank"), &MessageField::name);
    ASSERT_NE(rank, MessageTokenTable().end());
    std::string out;
    EXPECT_EQ(rank->handler(0, out), DbResult::Ok);
    EXPECT_EQ(out, "1st");
    EXPECT_EQ(rank->handler(110, out), DbResult::Ok);
    EXPECT_EQ(out, "111st");
}

TEST(TextFields, ANewsTemplateTakesItsFieldsAndItsLiterals)
{
    test::SimLeague league;
    league.AddTeam({1, 70, 1});
    const PlayerId player = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 0"_q);
    ASSERT_EQ(DbExec("update PLAY set PLNA = [Okafor] where PGID = ?"_q, player), DbResult::Ok);
    const std::array<int32_t, 3> references{player, 0, 0};
    std::string out;
    EXPECT_EQ(FillTextFields(out, 1024, "<HEADLINE>%plyr_last_name-1% signs", 1, references), DbResult::Ok);
    EXPECT_EQ(out, "Okafor signs");
    // An unknown name leaves a blank and its selector reads as text; the text after it then reads as a name, which
    // is no field either.
    EXPECT_EQ(FillTextFields(out, 1024, "Then %no_field-1% came", 1, references), DbResult::Ok);
    EXPECT_EQ(out, "Then  1 ");
    // A selector that is not one leaves a blank and calls nothing.
    EXPECT_EQ(FillTextFields(out, 1024, "%number-q% games", 1, references), DbResult::Ok);
    EXPECT_EQ(out, "  games");
    EXPECT_EQ(FillTextFields(out, 1024, "The %injury_name-1% again", 1, std::array<int32_t, 3>{230, 0, 0}),
              kFieldUnsupported);
    EXPECT_EQ(out, "The  ");
}

}  // namespace
}  // namespace franchise
