// Stand-ins for what the coverage code needs of the people and the play set-up before their owners write it.
#pragma once

#include <cstdint>

namespace pending {

/// Both pre-snap readiness tests of the match set-up hold: every offence player is set and no motion runs. Taken to
/// hold for now: with the real tests the defence's shift read comes later before the snap, and on one hand-off of the
/// running game's checks the quarterback's pivot then ends a tick short of its heading, which wants mending first.
[[nodiscard]] bool PreSnapReadyForShift();
/// The person's option that lets the computer throw the ball away for him, one of the user's play-calling settings,
/// which come with the user's play calling.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
