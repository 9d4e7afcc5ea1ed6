// A player's overall rating: a weighted average of his attributes, stretched onto the scale 0..99. The weights depend
// on the position and the philosophy (PECI), and are in memory while a franchise is open.
#pragma once

#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/positions.h"

namespace franchise {

inline constexpr int32_t kLowestOverall = 12;

/// Clamped keeps it between kLowestOverall and kHighestRating. Unclamped, an exceptional player can pass 99.
enum class OverallRange { Unclamped, Clamped };

/// The open and close hooks.
DbResult OverallWeightsLoad();
void OverallWeightsClear();

/// The lowest rating for a position or philosophy that has no weights.
[[nodiscard]] int32_t PlayerOverall(Position slot, const Ratings& ratings, OverallRange range,
                                    Philosophy philosophy = kDefaultPhilosophy);

struct OverallWeights {
    float top = 0;     ///< the weighted average that rates 99
    float bottom = 0;  ///< and that rates 0
    std::array<uint32_t, kRatingAttributeCount> weights{};
    uint32_t sum = 0;
};

/// All zero where PECI has no row.
[[nodiscard]] const OverallWeights& OverallWeightsOf(Position slot, Philosophy philosophy = kDefaultPhilosophy);

/// Recomputes POVR of the matching rows of a table of players.
DbResult OverallRecompute(FourCc table, const DbCond& where, OverallRange range);

}  // namespace franchise
