// The pool of unsigned players (FAPL), the periods in which teams bid for them (FAIN, FATM), and their signing.
// A player holds the best offer (PSTA) for a few days and remembers the best three (SIOF).
// While the pool is active it follows PLAY: whoever is released joins it.
#pragma once

#include "franchise/personnel/market/offers.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/roster/group_ranks.h"

#include <optional>
#include <span>
#include <vector>

namespace franchise {

/// STPE.
enum class FaMode : int32_t {
    OneDay = 1,
    Early = 2,  ///< 15 days before the draft, in which the computer bids only for the best
    Late = 3,   ///< from the draft to the end of free agency
};

struct FaPoolOptions {
    bool weighByPosition = false;  ///< the listing weighs overalls by the importance of the position
    bool oneSeason = false;        ///< everybody asks for one season

    bool operator==(const FaPoolOptions&) const = default;
};

// The period.

DbResult FaStart(FaMode mode);
/// Every step runs, whichever fails.
DbResult FaEnd();
/// The open and close hooks. Opening resumes a period that was running.
DbResult FaOpenHook();
void FaCloseHook();
DbResult FaState(bool& running);
/// Takes a day off the running period; `ended` tells when none is left.
DbResult FaDayCountdown(bool& ended);
DbResult FaInfoSet(FourCc field, int32_t value);

// The pool, which is also built outside a period to fill rosters.

DbResult FaBuildPool(FaMode mode, FaPoolOptions options);
/// Leaves what FaBuildPool then FaCleanup would leave, for a pool that nothing reads before it is cleaned up: the
/// period's mode and the teams' done marks are written and the franchise stream takes every draw of a full build,
/// but no player's ask is worked out and no row is kept. FaCleanup follows it as it follows a full build.
DbResult FaBuildUnreadPool(FaMode mode, FaPoolOptions options);
DbResult FaActivate();
/// Deactivates and empties the pool.
DbResult FaCleanup();
[[nodiscard]] bool FaPoolActive();
[[nodiscard]] FaPoolOptions FaFlags();
[[nodiscard]] FaMode FaPoolMode();
DbResult FaPoolAdd(PlayerId player);
DbResult FaRemovePlayer(PlayerId player);

/// A row of the pool.
struct FreeAgent {
    PlayerId player = kNoPlayer;
    Position position = Position::None;
    RosterPosition rosterPosition = RosterPosition::None;
    int32_t overall = 0;
    ContractTerms ask;
    int32_t askCapFigure = 0;  ///< of the first season
    TeamId bidder = kNoTeam;
    ContractTerms offer;
    int32_t offerScore = 0;
};

/// The players who have not signed yet, ordered by the key, if any, and then by their worth to the team (PWRA).
DbResult FaListingOpen(TeamId team, std::optional<DbOrderKey> key, std::vector<FreeAgent>& listing);

struct FaSearch {
    std::optional<DbOrderKey> order;
    RosterPositionMask positions = RosterPositionMask().set();
    PerRosterPosition<int32_t> lowestOveralls{};
    std::optional<int32_t> budget;  ///< for the first season
    std::span<const PlayerId> excluded;
};

/// The first healthy player of the listing who fits. Fails for a team without a head skivor.
DbResult FaBestAvailable(TeamId team, const FaSearch& search, std::optional<FreeAgent>& found);

// Offers.

void FaSetNotify(OfferHook hook);
/// Tells the hook.
DbResult FaNotify(PlayerId player, TeamId team, OfferStatus status);

/// `score` is worked out when it is needed and not given.
DbResult FaOfferCheck(const ContractOffer& offer, std::optional<int32_t>& score, OfferStatus& status);
DbResult FaOfferSubmit(const ContractOffer& offer, std::optional<int32_t> score, OfferStatus& status);
/// If it was the player's best offer, the next best takes its place.
DbResult FaOfferWithdraw(PlayerId player, TeamId team);
/// Leaves the player without a current offer.
DbResult FaOfferReset(PlayerId player);
DbResult FaRemoveOffer(PlayerId player, TeamId team);
/// Ranks the offer among the player's best three (SIOF); equal scores keep the earlier ahead.
DbResult FaTopOffersAdd(int32_t score, TeamId team, PlayerId player, const ContractTerms& terms);
/// Takes the team's offer out of the best three; those behind it move up.
DbResult FaTopOfferRemove(TeamId team, PlayerId player);
/// The best of the three becomes the current offer; nothing without one.
DbResult FaPromoteBest(PlayerId player);

/// Writes the contract, moves him to the team and makes the news. Without terms, he gets what he asks.
DbResult FaSign(PlayerId player, TeamId team, std::optional<ContractTerms> terms = std::nullopt);
/// Signs him at the terms of the team's standing offer.
DbResult FaCompleteSigning(PlayerId player, TeamId team);

}  // namespace franchise
