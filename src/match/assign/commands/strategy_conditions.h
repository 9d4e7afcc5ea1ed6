// Whether a strategy code is active for a player: it stands in his list of strategy codes for the play and its
// condition test passes. The command handlers ask it through this one place.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// The list holds the code and its condition passes for the player.
[[nodiscard]] bool StrategyActive(const std::array<uint8_t, 11>& codes, const FieldPlayer& player, int32_t code);

}  // namespace match
