// Stand-ins for what the coverage code needs of the people and the play set-up before their owners write it.
#pragma once

#include <cstdint>

namespace pending {

/// The person's option that lets the computer throw the ball away for him, one of the user's play-calling settings,
/// which come with the user's play calling.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
