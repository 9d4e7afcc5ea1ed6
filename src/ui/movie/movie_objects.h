// The scene side of the game's objects inside the movies: a list of one stage attached to the UI's view, holding
// one object of the UI-scene type, and a render callback on the view, so that the UI's view runs a scene of its own
// for the figures and diagrams that screens draw in their boxes. Started with the module that prepares them and
// stopped in reverse; a start without a view does nothing.
#pragma once

#include "render/scene/game_objects.h"
#include "render/scene/views.h"

#include <cstdint>

namespace ui {

/// The UI scene's object type and its pool.
inline constexpr uint32_t kUiSceneObjectType = render::kObjUis;
inline constexpr uint32_t kUiSceneObjects = 4;
/// The view's render callback: its stage and the key that orders it among the view's callbacks.
inline constexpr uint32_t kUiSceneCallbackStage = 2;
inline constexpr uint32_t kUiSceneCallbackKey = 31;

/// Registers the type, makes the list with its one object and attaches it to the view, and adds the callback. What
/// was made is taken back on the first failure.
void MovieObjectsStart(render::ViewT* view);
/// Takes all of it back, in reverse.
void MovieObjectsStop();

/// The list the view runs, and its object; null while the module is stopped.
[[nodiscard]] render::GameObjList* MovieObjectsList();
[[nodiscard]] render::GameObj* MovieObjectsObject();

}  // namespace ui
