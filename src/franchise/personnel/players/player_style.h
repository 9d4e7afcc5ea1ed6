// Which of his position's two opposite styles a player has, by fixed thresholds on his attributes.
#pragma once

#include "franchise/data/position_ids.h"
#include "franchise/personnel/players/attributes.h"

namespace franchise {

/// PTEN. The first style is the slow, strong or blocking one on offence, and the quick one on defence.
enum class PlayerStyle : int32_t { First, Second, Neither, NoPosition };

/// Prospects are measured against lower marks.
enum class StyleScale { Veteran, Prospect };

[[nodiscard]] PlayerStyle PlayerStyleClassify(Position position, StyleScale scale, const Ratings& ratings);

}  // namespace franchise
