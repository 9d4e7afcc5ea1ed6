// The passing input of a person at the controls of the passer: pass mode, receiver buttons in the side's layout,
// the pump fake toward the stick, throw-aways, and taking over the run.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// Receiver slots in button order, by the side's layout setting.
inline constexpr std::array<std::array<uint8_t, 5>, 4> kReceiverButtonLayouts = {{
    {0, 1, 2, 3, 4},
    {0, 1, 2, 3, 4},
    {0, 1, 2, 3, 4},
    {0, 3, 1, 2, 4},
}};

/// The check handler of the pass play; answers 0.
uint8_t PassInputCheck(AssignEntity& entity);
[[nodiscard]] FieldPlayer* ReceiverByStickDirection(const FieldPlayer& player, int32_t direction);

}  // namespace match
