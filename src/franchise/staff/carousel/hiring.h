// The computer's part in the carousel: finding candidates for open posts and bidding for them until the staffs are
// full.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <functional>
#include <string_view>

namespace franchise {

/// True when the team has no offer out for the post, and its holder is missing, out of contract or about to leave.
[[nodiscard]] bool TeamNeedsPost(TeamId team, StaffPost post);

/// True, with the skivor, when the team holds the post under contract and has an offer out for it besides.
[[nodiscard]] bool TeamSurplusOffer(SkivorId& offered, TeamId team, StaffPost post);

/// A search of the pool for one of a team's posts, and what it found.
struct StaffCandidateQuery {
    TeamId team = kNoTeam;
    StaffPost post = StaffPost::None;
    SkivorId candidate = kNoSkivor;  ///< out
    int32_t salary = 0;              ///< out
    int32_t length = 0;              ///< out
    bool retry = false;              ///< the lowest scores come first, for an offer that can't be refused
    OutbidUser outbidUser = OutbidUser::No;
    bool anyPost = false;  ///< skivors of any post are scored
};

/// The best candidate whom the team may approach, searched among other posts' skivors when its own have run out.
DbResult StaffCandidateSearch(StaffCandidateQuery& query);

/// Where the passes say what they could not do.
using HiringDiagnostic = std::function<void(std::string_view)>;
void HiringDiagnosticSet(HiringDiagnostic diagnostic);

/// Rounds of offers by the teams that the computer handles, until none needs anybody. NoRow when the pool has
/// nobody for a post that is still needed.
DbResult StaffHiringPass(OutbidUser outbid, bool anyPost);
/// The same rounds for one team.
DbResult TeamHiringPass(TeamId team, OutbidUser outbid);
/// Makes the team's coordinator of that side its head skivor.
DbResult CoordinatorPromote(StaffPost post, TeamId team);

/// On entering the owner phase: opens the pool, promotes coordinators and lets the computer's teams make their offers.
DbResult CarouselOpenStep();
/// Gives each vacant head post to the team's better coordinator, if he is good enough.
DbResult CoordinatorPromotions();
/// On leaving it: hires until every staff that the computer handles is full. NoRow when a post cannot be filled.
DbResult StaffFillPasses();

}  // namespace franchise
