// Positions, in the three numberings that the tables use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace franchise {

/// PPOS. A player has one of the first 21; the rest are roles that only a depth chart knows.
enum class Position : int32_t {
    // clang-format off
    QB, HB, FB, WR, TE, LT, LG, C, RG, RT,
    LE, RE, DT, LOLB, MLB, ROLB, CB, FS, SS,
    K, P,
    KR, PR, KOS, LS, ThirdDownBack,
    // clang-format on
    None = 31,
};

/// PDRP: left and right merged.
enum class RosterPosition : int32_t { QB, HB, FB, WR, TE, T, G, C, DE, DT, OLB, MLB, CB, FS, SS, K, P, None = 31 };

/// PPGR.
enum class PositionGroup : int32_t { QB, RB, WR, TE, OL, DL, LB, DB, K, P, None = 15 };

/// Which of the three numberings an index is in.
enum class PosScheme : int32_t { Player, Roster, Group };

inline constexpr size_t kPlayerPositionCount = 21;
inline constexpr size_t kDepthSlotCount = 26;
inline constexpr size_t kRosterPositionCount = 17;
inline constexpr size_t kPositionGroupCount = 10;

}  // namespace franchise
