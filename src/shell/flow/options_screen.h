// The options screens' view of the user's settings: each option, named by the code of the column that holds it, has
// a label and a value text taken from the option catalogue, and steps through the values the catalogue allows.
// Numbers stop at their ends; lists of words go round. A step is stored at once, so the settings file written at
// the close holds it. Main thread only.
#pragma once

#include "core/four_cc.h"

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

/// The option's label without its list of allowed values, as the screens show it; nothing for an unknown code.
[[nodiscard]] std::optional<std::string> OptionLabel(core::FourCc column);
/// The stored value in the words of the catalogue; empty when the value is not one the option allows.
[[nodiscard]] std::optional<std::string> OptionShownValue(core::FourCc column);
/// Moves the value by `step` choices and stores it; false for an unknown code, a text option or a failed write.
[[nodiscard]] bool OptionStep(core::FourCc column, int32_t step);

/// Registers the options screens' script object, `Options`, with the menus; undone by the stop.
void OptionsScriptsStart();
void OptionsScriptsStop();

}  // namespace shell
