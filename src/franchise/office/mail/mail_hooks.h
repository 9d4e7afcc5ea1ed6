// The mail that waivers and restricted free agency send to the user.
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

/// Offers the user three skivors out of work, for a post that he still has to fill if there is one.
DbResult StaffCandidatesMail();

}  // namespace franchise
