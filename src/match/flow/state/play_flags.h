// The play flags that the play engine, the ball and the match flow leave for the screens: the match-clock flag (the
// clock display's), the flight flag and the phase flag, one byte each, and the two tick marks of a ball in the air
// (when its flight began and when it ended; 0 is no mark). A mark is the match's elapsed tick count when it was
// taken, the count the punt's launch is asked to store: a reading of the state-block pool's entries would not move
// while the ball flies, so the two marks could never time a flight. Beside them the per-play selector byte, which a
// free kick's set-up stores and marks as set. Apart from the pause and the replay viewer, which save and restore them,
// the screens only show them; the rules never read them, so they are not part of a snapshot. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

namespace match {

/// Each stores its byte and answers the one before.
uint8_t ExchangeClockFlag(uint8_t value);
uint8_t ExchangeFlightFlag(uint8_t value);
/// A phase flag other than 0 also clears the flight flag.
uint8_t ExchangePhaseFlag(uint8_t value);

void FlightMarksClear();
void FlightStartMark();
/// The first end mark is kept, and the flight flag cleared when it is taken; the clock flag is cleared every time.
void FlightEndMark();
[[nodiscard]] uint32_t FlightStartTick();
[[nodiscard]] uint32_t FlightEndTick();

/// The per-play selector byte: stored and marked as set; none until it was first set.
void SetPerPlaySelectorByte(uint8_t value);
[[nodiscard]] std::optional<uint8_t> PerPlaySelectorByte();

/// Outside a practice drill, both marks, the three flags and the selector byte go back to 0 (the byte unset).
void MatchCountersReset();

}  // namespace match
