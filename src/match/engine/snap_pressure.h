// Snap pressure on the offensive linemen: a pressure of 0 to 100 built up by pre-snap events, against which one
// lineman a play is drawn for a false start.
#pragma once

#include <cstdint>

namespace match {

/// Pressure added by each pre-snap event.
inline constexpr uint8_t kSnapPressureIncrements[] = {75, 5, 10, 4, 25};

[[nodiscard]] bool IsFalseStartOptionOn(int32_t variant);
void ResetSnapPressure();
void AddSnapPressure(int32_t eventIndex);
[[nodiscard]] uint8_t SnapPressure();
/// Picks the lineman and hands him to the false-start decision.
void PressureLineman();
void SetSettingsValue(int32_t value);
[[nodiscard]] int32_t GetSettingsValue();

}  // namespace match
