// The crowd's level (0-100 in a match, 255 when none is set) and the handler that starts a random variant of an
// animation from its variant list.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <span>

namespace match {

inline constexpr uint8_t kNoCrowdLevel = 255;

void CrowdLevelRandom();
void CrowdLevelClear();
/// The level of the match being played, from the game mode, and in a season from the week, the two teams' records,
/// streaks and rivalry, the weather and the home team's fan base; 35 to 100. The level stays as it was when a table
/// cannot be read, and the first failure is returned.
[[nodiscard]] franchise::DbResult CrowdLevelCompute();
[[nodiscard]] uint8_t CrowdLevel();
/// The fan-base term of a home team id.
[[nodiscard]] float CrowdFanBaseTerm(int32_t homeTeam);

struct AnimVariant {
    uint16_t animationId = 0;
    uint16_t startValue = 0;
};
/// The index chosen for codes 0 and 1 (a draw of the game stream); -1 for other codes or an empty list.
int32_t RandomVariantHandler(std::span<const AnimVariant> variants, int32_t code);

}  // namespace match
