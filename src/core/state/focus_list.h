// Which of several cameras drives the scene's view. The camera selected last has it; when that one is released, the
// one before takes over. The list lives in the state block 'vptm', and holds at most eight cameras.
#pragma once

namespace render {
struct Camera;
struct ViewT;
}  // namespace render

namespace core {

struct StateBlock;

/// A camera's own way of taking or leaving the view; false when it can't. Null means plain attaching or detaching.
using FocusCallback = bool (*)(render::ViewT& view, render::Camera& camera);

/// How the renderer ties cameras to views.
struct FocusHooks {
    void (*attach)(render::ViewT& view, render::Camera& camera);
    void (*detach)(render::ViewT& view, render::Camera& camera);  ///< only if the view has that camera
    render::Camera* (*cameraOf)(render::ViewT& view);
};

/// Null when the block can't be registered.
[[nodiscard]] StateBlock* CreateFocusList(const FocusHooks& hooks);
[[nodiscard]] bool FocusListExists();

/// Gives a camera the view. False, with nothing changed, when the list is full or the current camera won't leave.
/// A camera that is listed already keeps its callbacks.
[[nodiscard]] bool FocusSelect(render::ViewT& view, render::Camera& camera, FocusCallback enter = nullptr,
                               FocusCallback leave = nullptr);

/// False for a camera that is not listed.
bool FocusRelease(render::ViewT& view, render::Camera& camera);

/// Puts another camera in a listed one's place. False when that is not listed, or won't leave.
[[nodiscard]] bool FocusSetKey(render::ViewT& view, render::Camera& camera, render::Camera& newCamera);

/// Null when the list is empty.
[[nodiscard]] render::Camera* FocusCurrentKey();

/// Attaches the current camera again if something else has taken the view.
void FocusReapply();

}  // namespace core
