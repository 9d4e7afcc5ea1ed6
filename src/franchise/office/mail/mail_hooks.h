// The mail that waivers send to the user, and the deadline that ends a player's time on waivers.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Lets the personnel rules call the hooks below.
void MailHooksInstall();

/// Tells the user, and sets the deadline for claims.
DbResult OnPlayerWaived(PlayerId player, TeamId team);
/// The calendar event of that deadline: the player goes to the claiming team, or becomes a free agent.
DbResult OnWaiverDeadline(PlayerId player);
/// Tells the user where he went.
DbResult OnWaiverDone(PlayerId player, TeamId team);

}  // namespace franchise
