// The computer's part in the carousel: finding candidates for open posts and bidding for them until the staffs are
// full.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// True when the team has no offer out for the post, and its holder is missing, out of contract or about to leave.
[[nodiscard]] bool TeamNeedsPost(TeamId team, StaffPost post);

/// On entering the owner phase: opens the pool, promotes coordinators and lets the computer's teams make their offers.
DbResult CarouselOpenStep();
/// Gives each vacant head post to the team's better coordinator, if he is good enough.
DbResult CoordinatorPromotions();
/// On leaving it: hires until every staff that the computer handles is full. NoRow when a post cannot be filled.
DbResult StaffFillPasses();

}  // namespace franchise
