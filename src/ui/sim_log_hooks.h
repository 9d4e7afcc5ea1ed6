// The franchise's progress lines reach the simulation log screen through the screen hooks: while the menus run and
// nothing else watches the franchise's screens, these hooks pass each line and the end of a run to the screen.
#pragma once

namespace ui {

/// Binds the hooks unless other screen hooks are bound; kept until the menus stop.
void BindSimLogHooks();
/// Unbinds them, when they are the ones bound.
void UnbindSimLogHooks();

}  // namespace ui
