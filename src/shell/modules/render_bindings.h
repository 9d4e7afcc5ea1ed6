// What the shell gives the renderer and the renderer's modules: the graphics options' view of the settings store,
// the environment maps' option query, the checks of the graphics defaults once the settings are loaded, and the
// start and stop work of the renderer's engine modules. The renderer knows nothing of the settings tables or the
// game modes; these bindings are the one place where the two meet.
#pragma once

#include "render/scene/game_objects.h"
#include "render/scene/views.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// Binds the settings host and the option query; they stay bound until UnbindRenderServices.
void BindRenderServices();
void UnbindRenderServices();

/// Run by the database start once the settings are loaded: the defaults for a new graphics adapter (chosen afresh
/// when the settings ask for it), then the texture options into the device layer.
void ApplyGraphicsSettings();

/// The work of a renderer module that the renderer does; false for one whose work is not written yet.
bool RunRenderModuleWork(ModuleId id, ModulePhase phase);

/// The view that the whole screen is drawn in while the view module runs; null otherwise.
[[nodiscard]] render::ViewT* MainView();
/// The view of the office and of a match, which draws the scene's object list, while its module runs; null otherwise.
[[nodiscard]] render::ViewT* InGameView();
/// The scene's object list, which the scene modules put their objects into; null while its module is down.
[[nodiscard]] render::GameObjList* SceneObjectList();

}  // namespace shell
