// A team's offers to its own players (PLRS), the period in which most are made (REIN), holdouts, and the franchise
// tag (PFTA): one season at a set price, which each team can impose on one player a year.
#pragma once

#include "franchise/personnel/market/offers.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Opens the period; some veterans begin to hold out.
DbResult ResignPeriodStart();
/// Ends it and forgets the stored offers.
DbResult ResignReset();
/// The open and close hooks.
DbResult ResignPeriodReopen();
void ResignModuleClose();
DbResult ResignState(bool& running);

/// Returns the hook before it.
OfferHook ResignSetNotify(OfferHook hook);

enum class ResignCheck { None, Offer, Tag };

DbResult ResignOfferCheck(PlayerId player, TeamId team, const ContractTerms& terms, ResignCheck check,
                          OfferStatus& status);
/// Replaces the team's stored offer, if the new one is acceptable.
DbResult ResignOfferSubmit(PlayerId player, TeamId team, const ContractTerms& terms, ResignCheck check,
                           OfferStatus& status);
/// Turns the stored offer into a contract.
DbResult ResignAccept(PlayerId player, TeamId team);
DbResult ResignRemoveOffer(PlayerId player, TeamId team);

DbResult TagAmountsLoad();
/// The position's price, or 120 percent of his salary if that is more.
[[nodiscard]] int32_t FranchiseTagAmount(Position position, int32_t salary);

/// PLIA.PIRE.
enum class InactiveReason : int32_t { Holdout = 3 };

DbResult HoldoutsChoose();
/// Takes those whose time is up off the inactive list.
DbResult InactiveListExpire(int32_t week, WeekType type);
/// The same after a week's games; after the last regular week the season's awards are recorded first.
DbResult InactiveListWeek(int32_t week, WeekType type);

}  // namespace franchise
