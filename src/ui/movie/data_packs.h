// The menus' data packs of the running part of the game: the picture files its screens show, opened as numbered
// image libraries, and the movies it keeps resident. The front end, the office and the match each have their own
// set; the first of them that runs decides, and unloading undoes exactly what loading did.
#pragma once

#include <cstdint>

namespace ui {

/// Which set of packs is open.
enum class UiPackSet : int8_t { None = -1, FrontEnd = 0, Office = 1, Match = 2 };

/// Opens the running part's libraries and pins its movies on the current host; nothing without a host or when no
/// part runs.
void LoadUiDataPacks();
/// Unpins, from last to first, what loading pinned, and closes its libraries in the reverse order of opening.
void UnloadUiDataPacks();
/// The set that is open now.
[[nodiscard]] UiPackSet OpenUiPackSet();

}  // namespace ui
