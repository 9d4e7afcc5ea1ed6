// Offers to skivors. One that is accepted while the carousel runs becomes the skivor's standing offer, which only a
// better one displaces; the standing offers are signed when the carousel ends. OCSS lists all the accepted ones.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/skivor_value.h"

#include <functional>

namespace franchise {

/// A skivor's reply to an offer, and what may become of it later. "Far" is more than a fifth below his demand.
enum class StaffReply : int32_t {
    Open = 0,  ///< only in OCSS
    Accepted = 1,
    AcceptedOverRival = 2,
    UnderContract = 3,
    LowAndShort = 4,
    FarTooLowAndShort = 5,
    LowAndLong = 6,
    FarTooLowAndLong = 7,
    Low = 8,
    FarTooLow = 9,
    TooShort = 10,
    TooLong = 11,
    Outbid = 12,
    BeneathHim = 13,
    Closed = 15,
    Withdrawn = 16,
    Signed = 17,
    Failed = 31,
};

constexpr bool IsAccepted(StaffReply reply)
{
    return reply == StaffReply::Accepted || reply == StaffReply::AcceptedOverRival;
}

/// FARE.
enum class StaffOfferKind : int32_t { First = 1, Renewed = 2, None = 7 };

/// A forced offer is never refused.
enum class OfferForce : int32_t { Normal, Forced };

/// Told of the reply to every offer made, and of every withdrawal and signing. A failure that it returns is passed on.
using OfferEventObserver = std::function<DbResult(SkivorId skivor, TeamId team, StaffReply event)>;
void OfferEventObserverSet(OfferEventObserver observer);

/// His reply, without recording the offer. A rival offer that it beats is marked as outbid.
DbResult StaffOfferReply(const StaffTerms& offer, OfferForce force, StaffReply& reply);
/// Makes the offer, in place of any that the team has standing for that post.
DbResult StaffOfferMake(const StaffTerms& offer, StaffOfferKind kind, OfferForce force, StaffReply& reply);
DbResult StaffOfferWithdraw(SkivorId skivor, TeamId team);
/// Signs him and takes him out of the pool.
DbResult StaffOfferSign(const StaffTerms& offer);
/// Signs every standing offer, the most senior posts first.
DbResult StaffOffersSignAll();
/// Signs him, and leaves no offer standing for him.
DbResult StaffOfferSignAndClear(const StaffTerms& offer);

/// He holds no offer any more.
DbResult StaffPoolOfferReset(SkivorId skivor);
/// Forgets the team's withdrawn and signed offers to him.
DbResult StaffOffersDeleteClosed(TeamId team, SkivorId skivor);
/// Whether he holds exactly that offer, of that kind.
[[nodiscard]] bool StaffPoolOfferStands(const StaffTerms& offer, StaffOfferKind kind);

enum class ApproachFallback { No, Yes };  ///< the post is searched among other posts' skivors
enum class OutbidUser { No, Yes };        ///< the user's own standing offers may be outbid

/// A team's approach to a skivor for a post, and where he stands.
struct StaffApproach {
    StaffPost hisPost = StaffPost::None;
    TeamId offerTeam = kNoTeam;  ///< of the offer that he holds
    TeamId team = kNoTeam;
    SkivorId skivor = kNoSkivor;
    TeamId hisTeam = kNoTeam;
    int32_t yearsLeft = 0;
    StaffPost post = StaffPost::None;
    ApproachFallback fallback = ApproachFallback::No;
    OutbidUser outbidUser = OutbidUser::No;
};

/// Whether the rules let the team approach him for the post; a failed read forbids it.
DbResult StaffMayApproach(const StaffApproach& approach, bool& allowed);
/// The length and salary that a computer team offers, and whether it makes the offer at all.
DbResult StaffCpuOfferTerms(const StaffApproach& approach, int32_t& length, int32_t& salary, bool& allowed);
/// A team that once bid for him offers again, if he would now be its best choice for the post.
DbResult StaffOfferRenew(SkivorId skivor, StaffPost post, TeamId team, bool& done);
/// After his standing offer was taken back, those who bid for him before try again, for the senior posts.
DbResult StaffOfferInterestRenew(SkivorId skivor);

/// His standing offer, whose team is kNoTeam when he has none. NoRow when he is not in the pool.
DbResult StaffStandingOffer(SkivorId skivor, StaffTerms& offer);
/// The skivor to whom the team has an offer standing for the post, or kNoSkivor.
DbResult StaffOfferedFor(TeamId team, StaffPost post, SkivorId& skivor);

}  // namespace franchise
