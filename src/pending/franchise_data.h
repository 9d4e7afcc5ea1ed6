// Stand-ins for what the franchise's data model does not offer yet: a skivor's weighted rating for a post and his
// overall rating (the staff table keeps neither the per-post weights nor the overall), the hiring list's mark on a
// team, and the table load of an exhibition match's set-up.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// His rating 0..99 for the post, from his attribute ratings weighted for it: 0, as for a skivor who can't be found.
[[nodiscard]] int32_t SkivorRoleRating(int32_t skivor, int32_t role);
/// His overall rating 0..99: 50, as for a rating that can't be read.
[[nodiscard]] int32_t SkivorOverallRating(int32_t skivor);
/// Whether the user's hiring list marks the team: it marks none.
[[nodiscard]] bool HiringListMarksTeam(int32_t team);
/// The table load of an exhibition match's set-up, with its two set-up values; succeeds with nothing to load.
tdb::DbResult MatchTablesLoad(uint32_t first, uint32_t second);

}  // namespace pending
