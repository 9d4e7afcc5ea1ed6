// The office's ties to the layers above it. The office only notifies the screens, popups, input contexts and the
// module groups through hooks; this is where those hooks meet the real screen manager, popup, input rules and group
// states, and where the office's hotspots get their handlers. Binding is idempotent and done once the menus exist.
#pragma once

namespace shell {

/// Binds the office's screen, front-end and corridor hooks and installs the hotspot handlers.
void BindOfficeHooks();

/// Whether the office has a loaded room that a career can run in, and, in the UI that it keeps, the skivor-creation
/// screen its first day opens on.
[[nodiscard]] bool OfficeRoomsReady();

}  // namespace shell
