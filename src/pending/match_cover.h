// Stand-ins for what the coverage code needs of the people and the play set-up before their owners write it.
#pragma once

#include <cstdint>

namespace pending {

/// The person's option that lets the computer throw the ball away for him. No settings of the people, the office or
/// the match set-up hold such an option yet, so it is off: the throw-away then rests on the side's setting and on
/// whether a person plays the side.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
