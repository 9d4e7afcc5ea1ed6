// The user's e-mail. A mail is a row of MAIL that names a template text and holds the numbers that fill it in.
// Screens address mails by index, 0 being the newest; rows by slot, 0 being the oldest.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <bitset>
#include <memory>
#include <string>

namespace franchise {

/// ETPL.EMTP. A kind that has no name here is sent by its number; add the name and say what its parameters are.
enum class MailType : int32_t {
    JobOffers = 2,             ///< the letters of teams that want the user's skivor
    WaiverUnclaimed = 7,       ///< player
    WaiverClaimedByOther = 8,  ///< player, team
    WaiverClaimedByUser = 9,   ///< player
    PlayerOnWaivers = 10,      ///< deadline slot, player, team
    TradeOffer = 15,
    StaffCandidates = 17,  ///< three skivors
    SkivorOfTheYear = 70,  ///< skivor, team
    FreeAgentSweep = 74,
    OfferSheetSigned = 77,   ///< player, agent
    OfferSheetMatched = 78,  ///< player, agent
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

class MailInbox {
public:
    static constexpr int32_t kCapacity = 160;
    static constexpr int32_t kNoValue = -1;

    /// Posts one of the type's texts, making room in a full inbox. While a new franchise is being built, and before
    /// the user makes his skivor, it posts nothing and succeeds.
    static DbResult Send(MailType type, MailExpiry expiry, int32_t p1 = kNoValue, int32_t p2 = kNoValue,
                         int32_t p3 = kNoValue, int32_t p4 = kNoValue, int32_t p5 = kNoValue);
    static DbResult SendSimple(MailType type, MailExpiry expiry) { return Send(type, expiry); }

    /// Deletes the mails whose expiry has passed, except while the user makes his skivor.
    static DbResult PurgeExpired();
    static DbResult DeleteAll();

    [[nodiscard]] static int32_t Count();
    [[nodiscard]] static int32_t UnreadCount();
};

}  // namespace franchise
