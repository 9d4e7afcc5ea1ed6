// What the e-mail screen shows of a mail: its header and its text, filled in from its template.
#include "core/resource/resource_file.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/office/mail/message_text.h"
#include "franchise/season/hooks.h"

#include <cstdio>

namespace franchise {

namespace {

constexpr std::string_view kTemplateFile = "stryemal.dat";
constexpr size_t kTemplateLimit = 1743;
constexpr size_t kSenderLimit = 96;
constexpr size_t kSubjectLimit = 64;
constexpr size_t kBodyLimit = 1576;
constexpr size_t kDateLimit = 15;
constexpr std::string_view kFailedField = "ERROR";

/// Fills one part in, or marks the field as failed.
bool ExpandPart(std::string_view part, size_t capacity, std::span<const int32_t, 5> values, std::string& field)
{
    if (ExpandMessageText(field, capacity, part, values) == DbResult::Ok)
        return true;
    field = kFailedField;
    return false;
}

/// The franchise year in which the mail of a slot came. Each year's clock starts again from its first slot and the
/// mails keep their order of arrival, so, going back from the newest (which came this year, by now), every mail that
/// came at a later slot than the one after it came a year earlier. A mail's slot alone can't tell it: one kept from
/// last year has passed today's slot by the time its date comes round again.
DbResult ArrivalYear(int32_t slot, int32_t& year)
{
    std::vector<Slot> arrivals(static_cast<size_t>(MailInbox::kCapacity), 0);
    int32_t at = 0;
    int32_t received = 0;
    int32_t newest = -1;
    DbScan mails("select SLOT into ?, EMRX into ? from MAIL"_q, &at, &received);
    while (mails.Next()) {
        if (at < 0 || at >= MailInbox::kCapacity)
            continue;
        arrivals[static_cast<size_t>(at)] = static_cast<Slot>(received);
        newest = std::max(newest, at);
    }
    DB_TRY(mails.Result());
    year = CalCalendarYear();
    Slot after = CalNow();
    for (int32_t s = newest; s >= slot && s >= 0; --s) {
        const Slot arrived = arrivals[static_cast<size_t>(s)];
        if (arrived > after)
            --year;
        after = arrived;
    }
    return DbResult::Ok;
}

}  // namespace

bool MailParseText(std::string_view text, std::span<const int32_t, 5> values, MailText& mail)
{
    constexpr std::string_view kFrom = "<FROM>";
    constexpr std::string_view kFromEnd = "</FROM>";
    constexpr std::string_view kSubject = "<SUBJECT>";
    constexpr std::string_view kSubjectEnd = "</SUBJECT>";
    const size_t from = text.find(kFrom);
    const size_t fromEnd = text.find(kFromEnd);
    const size_t subject = text.find(kSubject);
    const size_t subjectEnd = text.find(kSubjectEnd);
    const auto part = [&](size_t start, size_t length, size_t end) {
        const size_t first = start + length;
        return text.substr(first, end == std::string_view::npos || end < first ? std::string_view::npos : end - first);
    };
    bool parsed = true;
    if (from != std::string_view::npos)
        parsed = ExpandPart(part(from, kFrom.size(), fromEnd), kSenderLimit, values, mail.sender) && parsed;
    if (subject != std::string_view::npos)
        parsed = ExpandPart(part(subject, kSubject.size(), subjectEnd), kSubjectLimit, values, mail.subject) && parsed;
    if (subjectEnd != std::string_view::npos)
        parsed = ExpandPart(text.substr(subjectEnd + kSubjectEnd.size()), kBodyLimit, values, mail.body) && parsed;
    return parsed;
}

DbResult MailInbox::Load()
{
    count_ = 0;
    loaded_ = true;
    stories_ = core::ResOpen(kTemplateFile, core::kFsDefaultDevice);
    body_.clear();
    marks_.reset();
    return Requery();
}

DbResult MailInbox::Close()
{
    if (!loaded_)
        return DbResult::Ok;
    loaded_ = false;
    const DbResult deleted = DeleteMarked();
    if (stories_)
        (void)core::ResClose(stories_);
    stories_ = nullptr;
    body_.clear();
    return deleted;
}

DbResult MailInbox::LoadMail(int32_t slot)
{
    int32_t text = 0;
    int32_t expiry = 0;
    int32_t received = 0;
    int32_t read = 0;
    std::array<int32_t, 5> values{};
    // A slot without a row reads as zeros, which no template fills in; any other failure is the caller's to see.
    DB_TRY(AllowNoRow(
        DbExec("select EMID into ?, EMEX into ?, EMP1 into ?, EMP2 into ?, EMP3 into ?, EMP4 into ?, EMP5 into ?, "
               "EMRX into ?, EMRS into ? from MAIL where SLOT = ?"_q,
               &text, &expiry, &values[0], &values[1], &values[2], &values[3], &values[4], &received, &read, slot)));
    std::string pattern;
    if (stories_ && static_cast<uint32_t>(text) < core::ResItemCount(stories_)) {
        const uint32_t size = std::min<uint32_t>(core::ResGetItemSize(stories_, static_cast<uint32_t>(text)),
                                                 static_cast<uint32_t>(kTemplateLimit));
        std::vector<std::byte> bytes(size);
        if (core::ResReadItem(stories_, static_cast<uint32_t>(text), bytes) == core::ErrorCode{})
            pattern.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const bool creating = InSkivorCreation();
    header_.read = read != 0;
    header_.expired = !creating && expiry != 0 && expiry <= static_cast<int32_t>(CalNow());
    MailText mail{header_.sender, header_.subject, body_};
    if (pattern.empty() || !MailParseText(pattern, values, mail)) {
        header_.sender.clear();
        header_.subject.clear();
        header_.date.clear();
        body_.clear();
        return DbResult::Ok;
    }
    header_.sender = mail.sender;
    header_.subject = mail.subject;
    body_ = mail.body;
    if (creating) {
        const std::string date = LookupUiText("HD38");
        const size_t zero = date.find('0');
        header_.date = zero == std::string::npos ? date : date.substr(zero);
    } else {
        int32_t year = 0;
        header_.date.clear();
        DB_TRY(ArrivalYear(slot, year));
        header_.date = CalFormatShortDate(static_cast<Slot>(received), year).substr(0, kDateLimit);
    }
    return DbResult::Ok;
}

/// A mail that cannot be read shows as an empty one, and the failure is told.
void MailInbox::LoadOrClear(int32_t index)
{
    const DbResult loaded = LoadMail(SlotOf(index));
    if (loaded == DbResult::Ok)
        return;
    std::fprintf(stderr, "Mail %d cannot be read (%d).\n", index, static_cast<int32_t>(loaded));
    header_ = MailHeader{};
    body_.clear();
}

const MailHeader& MailInbox::GetHeader(int32_t index)
{
    LoadOrClear(index);
    return header_;
}

const std::string& MailInbox::GetText(int32_t index)
{
    LoadOrClear(index);
    return body_;
}

}  // namespace franchise
