// Reading the arguments of the natives that the game publishes to the movies. Script arithmetic gives floats, so a
// whole float counts as the integer it holds; anything else that is asked for as an integer is refused.
#pragma once

#include <cstdint>

namespace ui {

/// Argument `index` of the native being served as an integer; false when it is missing or not a whole number.
[[nodiscard]] bool IntegerParam(int32_t index, int32_t& out);

}  // namespace ui
