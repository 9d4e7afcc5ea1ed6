// What the season shows through the menus: the screen manager's levels for the simulation and the draft, the
// generic popup for its questions and help pages, the first-time help it has seen, the hint bar at the end of a
// fast-forward, the simulation screen's log and the automatic save. Bound while the game UI runs, unless other
// screen hooks are bound; without it the season runs with nobody watching.
#pragma once

namespace ui {

/// Binds the hooks unless other screen hooks are bound; kept until the menus stop.
void BindSeasonScreens();
/// Unbinds them, when they are the ones bound.
void UnbindSeasonScreens();

}  // namespace ui
