// How often each player has won each award across the league's seasons, and where he ranked in a season's
// statistic: the record that the choice of the league's stars weighs.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Award categories 0..12 of the season's awards, and the selection to an all-star team.
inline constexpr int32_t kAwardCategoryCount = 15;
inline constexpr int32_t kAllStarSelection = 14;

/// Counts the league-wide awards and the all-star selections of AYPL, by player. Rows of an unknown category are
/// passed over.
DbResult AwardTallyBuild();
void AwardTallyFree();
/// 0 for a player without awards, and for a category outside 0..14.
[[nodiscard]] int32_t AwardTallyCount(PlayerId player, int32_t category);

/// 1 for the season's highest value of the field, shared by everybody level with it; players who are level share
/// a rank and the next value takes the next one. One without a row gets the number of distinct values; 0 when the
/// table can't be read.
[[nodiscard]] int32_t SeasonStatDenseRank(PlayerId player, int32_t season, FourCc table, FourCc field);

}  // namespace franchise
