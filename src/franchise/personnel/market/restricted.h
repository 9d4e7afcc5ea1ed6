// Restricted free agency (RFIN, RFPL, RFST, RFTE). A player whose three-season contract ends after his third season
// can be tendered by his team. Others may then make offer sheets, which his team may match; if it does not, it gets
// draft picks according to the tender. While the period runs the pool follows PLAY and PFTA.
#pragma once

#include "franchise/personnel/market/offers.h"
#include "franchise/personnel/players/positions.h"

#include <optional>
#include <vector>

namespace franchise {

[[nodiscard]] constexpr bool IsRestrictedFreeAgent(int32_t yearsPro, int32_t contractYears, int32_t yearsLeft)
{
    constexpr int32_t kRookieContractYears = 3;
    return yearsPro == kRookieContractYears && contractYears == kRookieContractYears && yearsLeft == 0;
}

// The period.

DbResult RfaStart();
DbResult RfaPoolBuild();
DbResult RfaActivate();
/// Undoes RfaActivate. Every step runs, whichever fails.
DbResult RfaDeactivate();
/// The open and close hooks. Opening resumes a period that was running.
DbResult RfaOpenHook();
void RfaCloseHook();
DbResult RfaState(bool& running);
DbResult RfaRemovePlayer(PlayerId player);
DbResult RfaPoolClear();
DbResult RfaTeamsClear();

/// In money units, lowest first.
using TenderAmounts = std::array<int32_t, 4>;
DbResult RfaTenderAmounts(TenderAmounts& amounts);

/// Rounds from 0.
struct CompensationRounds {
    static constexpr int32_t kNone = 7;

    int32_t first = kNone;
    int32_t second = kNone;
};

/// The rounds of the picks that the team would owe for a player with that tender.
[[nodiscard]] CompensationRounds RfaCompensationRounds(PlayerId player, TeamId offeringTeam, int32_t tender);
/// The picks that the team will hold if all open offer sheets go through; 10 on a failure.
DbResult RfaPickBalance(TeamId team, int32_t& picks);

/// A row of the pool.
struct RestrictedPlayer {
    PlayerId player = kNoPlayer;
    TeamId ownTeam = kNoTeam;
    RosterPosition position = RosterPosition::None;
    int32_t overall = 0;
    ContractTerms ask;
    int32_t tender = 0;
    TeamId bidder = kNoTeam;  ///< his own team, after a tender or a match
    ContractTerms offer;
    int32_t offerCapFigure = 0;
    std::array<int32_t, 2> picks{};  ///< that the bidder would give
};

DbResult RfaRead(PlayerId player, RestrictedPlayer& row);
/// The tendered players whose own team holds the current offer, by the key, if any, and then by worth (PWRA).
DbResult RfaListingOpen(std::optional<DbOrderKey> key, std::vector<RestrictedPlayer>& listing);

// Offers. A team's first offer to its own player is his tender.

/// Returns the hook before it.
OfferHook RfaSetNotify(OfferHook hook);

/// Only the user's offers are checked against the rules.
DbResult RfaOfferCheck(const ContractOffer& offer, OfferStatus& status);
DbResult RfaOfferSubmit(const ContractOffer& offer, OfferStatus& status);
DbResult RfaRemoveOffer(PlayerId player, TeamId team);
[[nodiscard]] bool RfaIsTenderCurrent(PlayerId player);
/// Whether the current offer is the team's.
[[nodiscard]] bool RfaHasOffered(PlayerId player, TeamId team);
DbResult RfaNoOutsideOffers(TeamId team, bool& none);

/// Signs him at the current offer; a new team hands over its picks.
DbResult RfaCompleteSigning(PlayerId player);
/// His team withdraws its offer and releases him.
DbResult RfaLetGo(PlayerId player, TeamId team);

// What the teams do that leave it to the computer.

DbResult RfaCpuTender();
DbResult RfaCpuTenderTeam(TeamId team);
DbResult RfaCpuOffers();
DbResult RfaCpuMatch();

}  // namespace franchise
