// Who may enter the skivors' hall of fame (CHOF), and in which years.
#pragma once

#include "franchise/data/db.h"

#include <span>
#include <vector>

namespace franchise {

/// Draws whether this season has an induction: the more recent the last one, the less likely.
[[nodiscard]] bool SkivorHofYearOpen(int32_t season);
[[nodiscard]] bool SkivorHofHasYear(int32_t season);
/// The retired skivors and the user's own.
DbResult SkivorHofCandidates(std::vector<SkivorId>& candidates);
/// 0 for a member, 98 for one of the `topRanked`, otherwise up to 96 by his career.
[[nodiscard]] int32_t SkivorHofScore(SkivorId skivor, std::span<const SkivorId> topRanked);

}  // namespace franchise
