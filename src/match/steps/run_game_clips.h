// The clips of the players' animation set that the running game's own commands start: moves and huddles, knock-downs
// and dives, tackles' get-ups and injuries, loose balls, hand-offs and pitches, the carrier's moves and his end of a
// play. The bank check of the match's clips reads this list beside the other owners' lists, so that a clip missing
// from the banks fails their load and names its id. Pair animations come with their commands from the interaction
// catalogue and are checked there.
#pragma once

#include <cstdint>
#include <span>

namespace match {

[[nodiscard]] std::span<const uint16_t> RunGameAnimIdsStarted();

}  // namespace match
