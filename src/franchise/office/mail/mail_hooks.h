// The mail that waivers and restricted free agents' offer sheets send to the user, and the deadline that ends a
// player's time on waivers.
#pragma once

#include "franchise/data/db.h"
#include "franchise/personnel/market/offers.h"

namespace franchise {

/// Lets the personnel rules call the hooks below.
void MailHooksInstall();

/// Tells the user, and sets the deadline for claims.
DbResult OnPlayerWaived(PlayerId player, TeamId team);
/// The calendar event of that deadline: the player goes to the claiming team, or becomes a free agent.
DbResult OnWaiverDeadline(PlayerId player);
/// Tells the user where he went.
DbResult OnWaiverDone(PlayerId player, TeamId team);
/// Tells the user what became of his offer sheet to a restricted free agent: another team's sheet or the player's own
/// team took its place, or the player signed it. Events of other teams' sheets send nothing.
DbResult OnContractEvent(PlayerId player, TeamId team, OfferStatus status);

}  // namespace franchise
