// The user's e-mail. A mail is a row of MAIL that names a template text and holds the numbers that fill it in.
// Screens address mails by index, 0 being the newest; rows by slot, 0 being the oldest.
#pragma once

#include "core/resource/resource_file.h"
#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <bitset>
#include <memory>
#include <span>
#include <string>

namespace franchise {

/// ETPL.EMTP. A kind that has no name here is sent by its number; add the name and say what its parameters are.
enum class MailType : int32_t {
    JobOffers = 2,             ///< the letters of teams that want the user's skivor
    FirstDayWelcome = 3,       ///< the league's word on a new career's first day: the offers wait in the in-tray
    CreationNotice = 4,        ///< the league's receipt of a skivor's papers while he is being made
    WaiverUnclaimed = 7,       ///< player
    WaiverClaimedByOther = 8,  ///< player, team
    WaiverClaimedByUser = 9,   ///< player
    PlayerOnWaivers = 10,      ///< deadline slot, player, team
    StaffVacancy = 11,         ///< a post on the user's staff has come open
    TradeOffer = 15,           ///< offering team, its player, the user's player that it wants
    StaffCandidates = 17,      ///< three skivors
    SkivorOfTheYear = 70,      ///< skivor, team
    FreeAgentSweep = 74,
    SkivorLeavesForOffer = 75,  ///< skivor
    OfferSheetSigned = 77,      ///< player, agent
    OfferSheetMatched = 78,     ///< player, agent
};

/// A calendar slot that is not cut to 16 bits; 0 for never.
using MailExpiry = int32_t;

[[nodiscard]] MailExpiry CalNowPlusDay();
[[nodiscard]] MailExpiry CalNowPlusWeek();
[[nodiscard]] MailExpiry CalNowPlusTwoWeeks();
[[nodiscard]] MailExpiry CalNowPlusFourWeeks();
[[nodiscard]] constexpr MailExpiry MailNoExpiry()
{
    return 0;
}

struct MailHeader {
    std::string sender;
    std::string subject;
    std::string date;
    bool read = false;
    bool expired = false;
};

/// A mail's three texts once its template is filled in.
struct MailText {
    std::string sender;
    std::string subject;
    std::string body;
};

/// Splits a template text into its sender, subject and body and fills in their tokens with p1..p5. A part whose
/// opening mark is missing leaves its field as it was. False when a part can't be filled in; that field is "ERROR".
[[nodiscard]] bool MailParseText(std::string_view text, std::span<const int32_t, 5> values, MailText& mail);

class MailInbox {
public:
    static constexpr int32_t kCapacity = 160;
    static constexpr int32_t kNoValue = -1;

    MailInbox() = default;
    MailInbox(const MailInbox&) = delete;
    MailInbox& operator=(const MailInbox&) = delete;
    /// Deletes the marked mails of a loaded inbox; a failure to do so leaves them for the next purge.
    ~MailInbox() { (void)Close(); }

    /// Posts one of the type's texts, making room in a full inbox. In a franchise being built as new it posts nothing
    /// and succeeds, except while the user makes his skivor.
    static DbResult Send(MailType type, MailExpiry expiry, int32_t p1 = kNoValue, int32_t p2 = kNoValue,
                         int32_t p3 = kNoValue, int32_t p4 = kNoValue, int32_t p5 = kNoValue);
    static DbResult SendSimple(MailType type, MailExpiry expiry) { return Send(type, expiry); }

    /// Deletes the mails whose expiry has passed, except while the user makes his skivor.
    static DbResult PurgeExpired();
    static DbResult DeleteAll();
    /// A new calendar has begun, whose slots start again from its first: the mails received at `from` on the old one
    /// are received at `to` on the new one, and each keeps the time that it had left.
    static DbResult MoveOntoNewCalendar(Slot from, Slot to);

    [[nodiscard]] static int32_t Count();
    [[nodiscard]] static int32_t UnreadCount();

    // The e-mail screen's inbox: mails by list index, 0 the newest.

    /// Opens the template texts; the marks start clear.
    DbResult Load();
    /// Deletes the marked mails, when loaded.
    DbResult Close();
    DbResult MarkRead(int32_t index);
    /// Marks the mail at that list index for deletion at Close(); an index that names no mail marks nothing.
    DbResult MarkForDelete(int32_t index);
    /// Marks the mails whose expiry has passed, or with `force` every mail.
    DbResult MarkExpired(bool force);
    /// Makes room for one more mail in a full inbox: the expired mails go, and the newest with them.
    DbResult MakeRoom();
    /// Deletes the marked mails; the others keep their order in dense slots.
    DbResult DeleteMarked();
    /// The header and the text of the mail at that list index; empty texts when its template can't be filled in.
    DbResult LoadMail(int32_t slot);
    [[nodiscard]] const MailHeader& GetHeader(int32_t index);
    [[nodiscard]] const std::string& GetText(int32_t index);

private:
    [[nodiscard]] int32_t SlotOf(int32_t index) const { return count_ - 1 - index; }
    DbResult Requery();
    void LoadOrClear(int32_t index);

    core::ResFileT* stories_ = nullptr;
    int32_t count_ = 0;
    std::bitset<kCapacity> marks_;
    MailHeader header_;
    std::string body_;
    bool loaded_ = false;
};

}  // namespace franchise
