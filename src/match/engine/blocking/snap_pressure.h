// Snap pressure on the offensive linemen: a pressure of 0 to 100 built up by pre-snap events, against which one
// lineman a play is drawn for a false start.
#pragma once

#include <cstdint>

namespace match {

/// Pressure added by each pre-snap event.
inline constexpr uint8_t kSnapPressureIncrements[] = {75, 5, 10, 4, 25};
/// The event that the pre-play passes as the ball is snapped.
inline constexpr int32_t kSnapPressureAtSnap = 0;

/// The variants of the two false-start options of the line: the plain one (option 73) and the one that builds snap
/// pressure on a hard count (option 76).
inline constexpr int32_t kLineFalseStartVariant = 0;
inline constexpr int32_t kHardCountFalseStartVariant = 3;

/// Whether the false-start option of the variant is on; false for any other variant and in an online match.
[[nodiscard]] bool IsFalseStartOptionOn(int32_t variant);
/// No pressure and no lineman chosen: the pre-play does it for every new play.
void ResetSnapPressure();
void AddSnapPressure(int32_t eventIndex);
[[nodiscard]] uint8_t SnapPressure();
/// Picks the lineman and hands him to the false-start decision.
void PressureLineman();
void SetSettingsValue(int32_t value);
[[nodiscard]] int32_t GetSettingsValue();

}  // namespace match
