// Retired players who become skivors, and what a skivor asks for a post.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// At the start of a season in owner mode: the most aware retired players fill the scarcest position posts, until
/// no skivor id is left.
DbResult FormerPlayersToStaffPool();
/// Adds an unemployed skivor with the player's name and looks. TableFull when no skivor id is free.
DbResult SkivorFromFormerPlayer(PlayerId player, StaffPost post);

/// The post's typical salary times `value`: less for a step up from where he belongs, more for a step down.
DbResult SkivorAskingSalary(SkivorId skivor, StaffPost post, core::Real24 value, int32_t& salary);

}  // namespace franchise
