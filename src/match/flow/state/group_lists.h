// The team menu's player lists, one for each side: the side's bench players of one position group, best first, or
// its eleven on the field. The menu shows them, and the talks of the side's staff reach the players they list. A
// list holds at most 22 players; reading past its end, or past the 22nd place, gives kNoPlayerId.
#pragma once

#include <cstdint>

namespace match {

/// The team menu's groups: the bench groups by position, then the players on the field.
enum class MenuGroup : int32_t {
    Kickers = 0,
    DefensiveLine = 1,
    DefensiveBacks = 2,
    Linebackers = 3,
    Passers = 4,
    Runners = 5,
    Receivers = 6,
    OffensiveLine = 7,
    OnField = 8,
};
inline constexpr int32_t kMenuGroups = 9;
/// The most bench players that one group's list holds.
inline constexpr int32_t kBenchListLimit = 12;

/// Builds the side's list of the group: a bench group's or the on-field one; another group leaves it as it was.
void BuildGroupList(int32_t group, int32_t side);
/// The side's players of a bench group (0 to 7) who are not holding out, by their overall rating: those who may play
/// (healthy, or cleared in this match) and are not on the field, up to kBenchListLimit. A team with no player of the
/// group keeps its list empty and the count as it was.
void BuildBenchList(int32_t side, int32_t group);
/// The side's players on the field in player order, skipping an empty place; in a practice drill, the drill's players
/// of both sides.
void BuildOnFieldList(int32_t side);
/// The player id at the index of the side's list.
[[nodiscard]] uint16_t GroupListPlayer(int32_t index, int32_t side);
/// The number of players in the list built last.
[[nodiscard]] int32_t GroupListCount();

}  // namespace match
