// The rows of the user's mail: sending, expiry, marks and deletion, with slots kept dense and in order.
#include "franchise/office/mail/mail_inbox.h"

#include "franchise/season/hooks.h"

#include <algorithm>
#include <vector>

namespace franchise {

namespace {

[[nodiscard]] int32_t Now()
{
    return static_cast<int32_t>(CalNow());
}

[[nodiscard]] int32_t RowCount()
{
    return DbCount("select * from MAIL"_q);
}

}  // namespace

MailExpiry CalNowPlusDay()
{
    return Now() + kSlotsPerDay;
}

MailExpiry CalNowPlusWeek()
{
    return Now() + kSlotsPerWeek;
}

MailExpiry CalNowPlusTwoWeeks()
{
    return Now() + 2 * kSlotsPerWeek;
}

MailExpiry CalNowPlusFourWeeks()
{
    return Now() + 4 * kSlotsPerWeek;
}

DbResult MailInbox::PurgeExpired()
{
    if (InSkivorCreation())
        return DbResult::Ok;
    MailInbox inbox;
    DB_TRY(inbox.MarkExpired(false));
    return inbox.DeleteMarked();
}

DbResult MailInbox::DeleteAll()
{
    MailInbox inbox;
    DB_TRY(inbox.MarkExpired(true));
    return inbox.DeleteMarked();
}

DbResult MailInbox::MoveOntoNewCalendar(Slot from, Slot to)
{
    struct Mail {
        int32_t slot = 0;
        int32_t expiry = 0;
    };
    std::vector<Mail> moved;
    Mail mail;
    DbScan mails("select SLOT into ?, EMEX into ? from MAIL where EMRX = ?"_q, &mail.slot, &mail.expiry, int32_t{from});
    while (mails.Next())
        moved.push_back(mail);
    DB_TRY(mails.Result());
    for (const Mail& each : moved) {
        // One that had run out already runs out at once on the new calendar.
        const int32_t expiry =
            each.expiry == MailNoExpiry() ? MailNoExpiry() : std::max(each.expiry - from + to, int32_t{to});
        DB_TRY(DbExec("update MAIL set EMRX = ?, EMEX = ? where SLOT = ?"_q, int32_t{to}, expiry, each.slot));
    }
    return DbResult::Ok;
}

int32_t MailInbox::Count()
{
    return RowCount();
}

int32_t MailInbox::UnreadCount()
{
    return RowCount() - DbCount("select * from MAIL where EMRS = 1"_q);
}

DbResult MailInbox::Requery()
{
    // A count that can't be read leaves the inbox empty, so that no list index names a mail.
    count_ = 0;
    int32_t count = 0;
    DB_TRY(DbExec("select count(*) into ? from MAIL"_q, &count));
    count_ = count;
    return DbResult::Ok;
}

DbResult MailInbox::MarkRead(int32_t index)
{
    if (count_ == 0)
        DB_TRY(Requery());
    if (index < 0 || index >= count_)
        return DbResult::Ok;
    return DbExec("update MAIL set EMRS = 1 where SLOT = ?"_q, SlotOf(index));
}

DbResult MailInbox::MarkForDelete(int32_t index)
{
    if (count_ == 0)
        DB_TRY(Requery());
    if (index >= 0 && index < count_)
        marks_.set(static_cast<size_t>(SlotOf(index)));
    return DbResult::Ok;
}

DbResult MailInbox::MarkExpired(bool force)
{
    if (count_ == 0)
        DB_TRY(Requery());
    marks_.reset();
    const int32_t now = Now();
    int32_t slot = 0;
    int32_t expiry = 0;
    DbScan mails("select SLOT into ?, EMEX into ? from MAIL"_q, &slot, &expiry);
    while (mails.Next()) {
        if (slot >= 0 && slot < kCapacity && (force || (expiry != 0 && expiry < now)))
            marks_.set(static_cast<size_t>(slot));
    }
    return mails.Result();
}

DbResult MailInbox::MakeRoom()
{
    count_ = RowCount();
    if (count_ < kCapacity)
        return DbResult::Ok;
    // A full inbox loses its expired mails and, with them, its newest mail, so that the new one always finds room.
    DB_TRY(MarkExpired(false));
    marks_.set(static_cast<size_t>(count_ - 1));
    return DeleteMarked();
}

DbResult MailInbox::DeleteMarked()
{
    const int32_t count = RowCount();
    int32_t working = count;
    int32_t slot = 0;
    for (int32_t place = 0; place < count && place < kCapacity; ++place) {
        if (!marks_.test(static_cast<size_t>(place))) {
            ++slot;
            continue;
        }
        DB_TRY(DbExec("delete from MAIL where SLOT = ?"_q, slot));
        for (int32_t later = slot + 1; later < working; ++later)
            DB_TRY(DbExec("update MAIL set SLOT = ? where SLOT = ?"_q, later - 1, later));
        --working;
    }
    marks_.reset();
    count_ = working;
    return DbResult::Ok;
}

}  // namespace franchise
