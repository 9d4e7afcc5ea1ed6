// Stand-ins for parts of the renderer not written yet: the views as the cameras use them, the player render's
// hold, and the texture upload. Until they exist, nothing is held and only plain textures are built.
#pragma once

#include "platform/graphics/device.h"
#include "render/game_objects.h"
#include "render/model_image.h"
#include "render/textures.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pending {

/// The brightness of the processor vertex fill (1.0 until the scene code sets it) and the alpha-reference word
/// whose top byte is the fill's alpha (255 until set): the shader-constant layer keeps them.
[[nodiscard]] float VertexFillBrightness();
[[nodiscard]] uint32_t AlphaRefWord();

/// The view module's views, as the cameras use them: each view's aspect, depth planes and matrix stack, its
/// projection and its render hook. Until the module exists a view is a record kept here by its address, made
/// with the 4:3 aspect, near 1 and far 1000, and drawing with matrix stack 0.
using ViewRenderHook = void (*)(void* view, void* data);
[[nodiscard]] float ViewAspect(void* view);
void ViewSetAspect(void* view, float aspect);
[[nodiscard]] float ViewNear(void* view);
[[nodiscard]] float ViewFar(void* view);
void ViewSetProjection(void* view, float fieldOfView, float aspect, float nearPlane, float farPlane);
/// The field of view and near plane of the view's last projection.
[[nodiscard]] std::pair<float, float> ViewProjection(void* view);
void ViewSetRenderHook(void* view, ViewRenderHook hook, void* data);
[[nodiscard]] void* ViewRenderHookData(void* view);
void ViewSetScale(void* view, float factor);
[[nodiscard]] size_t ViewMatrixStack(void* view);
/// The object list a view draws, which a pass may swap for a copy of its own, and the stage of it that the view
/// runs to draw (0 until the view module sets others). A view has no list until one is given.
[[nodiscard]] render::GameObjList* ViewObjectList(void* view);
void ViewSetObjectList(void* view, render::GameObjList* list);
[[nodiscard]] uint32_t ViewStage(void* view);
/// The material code's environment texture for shiny surfaces (none until the scene code exists).
void SetSceneEnvTexture(platform::gfx::BaseTexture* texture);
/// The byte of the match's presentation state that the HUD keeps (0 until the HUD exists).
[[nodiscard]] uint8_t HudPresentationFlag();
void SetHudPresentationFlag(uint8_t value);
/// The scene code's queued transparent surfaces, sorted and drawn (none are queued until it exists).
void DrawTransparentSurfaces();
/// The view module's queue of objects released while a frame may still draw them, emptied (no queue yet).
void FlushDeferredReleases();
/// The scene's matrix of that number (the identity until the scene code keeps them).
[[nodiscard]] core::Mat4 SceneMatrix(uint32_t index);
/// Holds the player render for the frames given; nothing holds it while there is no player render.
void HoldPlayerRender(int32_t frames);

/// The start or stop of a renderer module whose subsystem is not written yet: nothing is brought up.
void RenderModuleWork(std::string_view module, bool start);
/// Builds the pictures of a loading screen from its item, a render model package, and hands them to the loading
/// screen; nothing is built while the renderer cannot read render models.
void LoadingPicturesBuild(void* file, uint32_t item);

}  // namespace pending
