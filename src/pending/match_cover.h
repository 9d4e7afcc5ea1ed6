// Stand-ins for what the passing engine asks of the user's control of players before it is written.
#pragma once

#include <cstdint>

namespace pending {

/// The user's option that lets the computer throw the ball away for the passer he steers, which the user's control of
/// players will keep; until then it is off, and the throw-away rests on the side's setting and on whether a person
/// plays the side.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
