// Stand-in for the season manager's office computer rules, which are not written yet.
#pragma once

#include <cstdint>

namespace pending {

/// The office computer's enabled buttons, bit n for the button of flag 2 to the n; with no rules yet every button
/// is enabled.
[[nodiscard]] uint32_t OfficeEnabledButtons();

/// Whether a task type is drawn with its marked icon; the task types carry no icons yet, so none is.
[[nodiscard]] bool TaskTypeIconMarked(int32_t type);

}  // namespace pending
