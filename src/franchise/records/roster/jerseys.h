// What tells the players of one team apart: their jersey numbers and their short names.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <bitset>

namespace franchise {

inline constexpr int32_t kHighestJersey = 99;
inline constexpr int32_t kNoJersey = 127;

/// One bit for each number.
using JerseySet = std::bitset<kHighestJersey + 1>;

DbResult TeamJerseysInUse(TeamId team, JerseySet& taken);
/// Writes the numbers in use to TEAM.JJNM.
DbResult TeamStoreJerseysInUse(TeamId team);
/// The player's own number if it is free, else a free one that suits his position, else any; kNoJersey with none left.
[[nodiscard]] int32_t PickJerseyNumber(Position position, int32_t current, const JerseySet& taken);
/// Whether the number is one of the position's usual ones.
[[nodiscard]] bool JerseyRangeAllows(Position position, int32_t number);
/// Sets the numbers that a player of the position can not choose on that team.
DbResult JerseyAllowedMask(Position position, TeamId team, JerseySet& barred);

/// Lengthens the initials (PJTY) in `table` until no two of the team's players have the same short name.
DbResult TeamShortNames(TeamId team, FourCc table);

}  // namespace franchise
