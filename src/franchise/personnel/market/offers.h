// What the three markets for players share: an offer, what can become of it, and who is told.
#pragma once

#include "franchise/personnel/contracts/contracts.h"

#include <functional>

namespace franchise {

/// FARE: why a computer team made an offer, or that the user did.
enum class OfferKind : int32_t { WeakNeed = 0, Need = 1, Upgrade = 2, OwnDraftPick = 4, User = 5, None = 7 };

/// PSIS, and what a hook is told.
enum class OfferStatus : int32_t {
    Acceptable = 1,    ///< and there is no other offer to beat
    BeatsCurrent = 2,  ///< for a restricted free agent: acceptable, and there is another
    FirstOffer = 3,
    Replaced = 4,
    Matched = 5,
    Tagged = 6,
    TooLow = 10,
    WantsLonger = 13,
    WantsShorter = 14,
    Beaten = 15,
    Unavailable = 16,
    OverCap = 17,
    RosterFull = 18,
    OutbidByOther = 21,
    MatchedByOwnTeam = 22,
    NoCompensation = 23,
    TooManyPicks = 24,
    DraftedByOther = 25,
    Withdrawn = 27,
    Signed = 28,
    Failed = 255,
};

/// An offer in one of these states is stored.
[[nodiscard]] constexpr bool IsStanding(OfferStatus status)
{
    return status >= OfferStatus::Acceptable && status <= OfferStatus::Tagged;
}

struct ContractOffer {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    ContractTerms terms;
    OfferKind kind = OfferKind::User;
};

/// A failure of the hook ends the operation that told it.
using OfferHook = std::function<DbResult(PlayerId player, TeamId team, OfferStatus status)>;

/// Tells the hook, if there is one.
DbResult OfferNotify(const OfferHook& hook, PlayerId player, TeamId team, OfferStatus status);

/// The field of FAPL and RFPL that marks the players to whom the team has made an offer.
[[nodiscard]] FourCc TeamOfferedField(TeamId team);

}  // namespace franchise
