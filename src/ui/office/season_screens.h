// What the season shows through the menus: the screen manager's levels for the simulation and the draft, the
// generic popup for its questions and help pages, the screens that introduce a task, the first-time help it has
// seen, the hint bar at the end of a fast-forward, the simulation screen's log, the automatic save, the draft screen's
// clock, the orientation's target screens, the fade out of a meeting, and the frames that keep the picture alive
// through a long operation. Bound while the game UI runs, unless other screen hooks are bound; without it the season
// runs with nobody watching.
#pragma once

namespace ui {

/// Binds the hooks unless other screen hooks are bound; kept until the menus stop.
void BindSeasonScreens();
/// Unbinds them, when they are the ones bound.
void UnbindSeasonScreens();
/// The one frame of menus, sound, input and picture that the season asks for in the middle of a long operation;
/// nothing while none is set.
void SetSeasonKeepAliveStep(void (*step)());

}  // namespace ui
