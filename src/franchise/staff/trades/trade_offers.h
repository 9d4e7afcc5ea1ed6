// Trades between two teams: concrete offers (TRST), and proposals (TRPR) that name only the kind of player wanted.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/calendar.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/draft/draft.h"

#include <array>
#include <span>

namespace franchise {

inline constexpr size_t kTradeItemLimit = 3;
inline constexpr int32_t kNoTradeNumber = -1;
inline constexpr int32_t kNoTradeStatus = 127;
inline constexpr int32_t kNoOverall = 127;

/// TSTA: open offers are new or in one of two states that the screens give them; an offer whose player is gone keeps
/// the list and place of that player.
enum class TradeStatus : int32_t {
    New = 0,
    FirstOpen = 1,
    SecondOpen = 2,
    OfferedPlayerGone = 15,  ///< to 17, by the player's place
    WantedPlayerGone = 27,   ///< to 29
};

/// What one team gives. The used entries of each list come first.
struct TradeSide {
    TeamId team = kNoTeam;
    std::array<PlayerId, kTradeItemLimit> players{kNoPlayer, kNoPlayer, kNoPlayer};
    std::array<int32_t, kTradeItemLimit> picks{kNoPick, kNoPick, kNoPick};
    int32_t playerCount = 0;
    int32_t pickCount = 0;
};

struct TradeOffer {
    int32_t number = kNoTradeNumber;
    int32_t proposal = kNoTradeNumber;  ///< the one that it answers
    int32_t status = kNoTradeStatus;    ///< TSTA
    int32_t week = kNoWeek;
    TradeSide offered;  ///< by the team that makes the offer
    TradeSide wanted;   ///< of the other team
};

struct TradeWant {
    RosterPosition position = RosterPosition::None;
    int32_t lowestOverall = kNoOverall;

    bool operator==(const TradeWant&) const = default;
};

struct TradeProposal {
    int32_t id = kNoTradeNumber;
    TradeSide offered;
    std::array<TradeWant, kTradeItemLimit> wants{};
    std::array<int32_t, kTradeItemLimit> wantedPicks{kNoPick, kNoPick, kNoPick};
    int32_t wantCount = 0;
    int32_t wantedPickCount = 0;
};

/// The side of an offer that an operation works on: what the offering team gives, or what it wants of the other.
enum class TradeOfferSide { Offering, Wanted };

/// Every field empty: no teams, no items, no number.
void TradeOfferInit(TradeOffer& offer);
void TradeOfferSetTeam(TradeOffer& offer, TeamId team, TradeOfferSide side);
/// That side's team, players and picks back to none.
void TradeOfferClearSide(TradeOffer& offer, TradeOfferSide side);

// The lists of an offer or a proposal. A list that is full takes nothing more, and removing what it does not hold
// changes nothing: both say so with false.
[[nodiscard]] bool TradeOfferAddPlayer(TradeOffer& offer, PlayerId player, TradeOfferSide side);
[[nodiscard]] bool TradeOfferAddPick(TradeOffer& offer, int32_t pick, TradeOfferSide side);
[[nodiscard]] bool TradeOfferRemovePlayer(TradeOffer& offer, PlayerId player, TradeOfferSide side);
[[nodiscard]] bool TradeOfferRemovePick(TradeOffer& offer, int32_t pick, TradeOfferSide side);

void TradeProposalInit(TradeProposal& proposal);
/// What the proposing team offers.
[[nodiscard]] bool TradeProposalAddPlayer(TradeProposal& proposal, PlayerId player);
[[nodiscard]] bool TradeProposalAddPick(TradeProposal& proposal, int32_t pick);
[[nodiscard]] bool TradeProposalRemovePlayer(TradeProposal& proposal, PlayerId player);
/// An offered pick, or with Wanted one that it wants.
[[nodiscard]] bool TradeProposalRemovePick(TradeProposal& proposal, int32_t pick, TradeOfferSide side);
/// Sets the wanted position and least overall, or the wanted pick, at a place of its list, which counts one more;
/// false for a place outside the list.
[[nodiscard]] bool TradeProposalSetWant(TradeProposal& proposal, int32_t index, TradeWant want);
[[nodiscard]] bool TradeProposalSetWantedPick(TradeProposal& proposal, int32_t index, int32_t pick);
[[nodiscard]] bool TradeProposalRemoveWant(TradeProposal& proposal, TradeWant want);

/// For numbers in ascending order: the start of the last gap among them, else one past the highest, 0 for none.
[[nodiscard]] int32_t TradeFreeNumberAmong(std::span<const int32_t> numbers);
/// Gives the offer a number that no row of TRST has.
DbResult TradeOfferFreeNumber(TradeOffer& offer);
DbResult TradeProposalFreeId(int32_t& id);

/// Reads every field but the proposal, which stays as it was.
DbResult TradeOfferRead(int32_t number, TradeOffer& offer);
/// Writes the row of the offer's number, in place of any that has it.
DbResult TradeOfferWrite(const TradeOffer& offer);
DbResult TradeOfferDelete(int32_t number);
/// The team's offers that answer a proposal.
DbResult TradeOffersDeleteProposed(TeamId team);

DbResult TradeProposalRead(int32_t id, TradeProposal& proposal);
/// Whose proposal a stored one is: TCPU.
enum class ProposalMaker { User, Computer };
/// Stores the proposal under its id, which must be free.
DbResult TradeProposalStore(const TradeProposal& proposal, ProposalMaker maker);
/// Whether the proposing team still holds every player and pick that it offers.
DbResult TradeProposalStillValid(const TradeProposal& proposal, bool& valid);
/// With the offers that answer it.
DbResult TradeProposalDelete(int32_t id);
DbResult TradeProposalsDeleteOfTeam(TeamId team);
/// Deletes every proposal that is no longer valid.
DbResult TradeProposalsPurge();
DbResult TradeOffersDeleteAll();
/// The player has left his team: voids the open offers that name him and deletes the proposals that offer him.
DbResult TradePlayerWithdrawn(PlayerId player);

/// Trade check codes after which a search for a swap gives up at once: a game still to play, a full roster.
[[nodiscard]] bool TradeCodeEndsSearch(int32_t code);
/// Codes that rule out the wanted player, whatever he is offered for: gone, unsigned, injured, an all-star, or the
/// other team falling short at a position.
[[nodiscard]] bool TradeCodeRulesOutWanted(int32_t code);

/// Slot 0 stands for now.
[[nodiscard]] bool TradeWindowNotOpen(Slot slot = 0);
/// With the trade deadline switched on during a season: past the fifth regular week, in the play-offs, or in the
/// all-star week.
DbResult TradeLateSeasonClosed(bool& closed);
[[nodiscard]] bool TradeDeadlinePassed(Slot slot = 0);

}  // namespace franchise
