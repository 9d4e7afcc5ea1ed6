// Stand-ins for parts of the scene code not written yet: its matrices, environment texture and transparent
// surfaces, the presentation flag, the player render's hold and the render module's work. Until they exist, nothing
// is held and the scene's values are the neutral ones.
#pragma once

#include "platform/graphics/device.h"
#include "render/models/model_image.h"
#include "render/scene/game_objects.h"
#include "render/textures/textures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace pending {

/// The material code's environment texture for shiny surfaces (none until the scene code exists).
void SetSceneEnvTexture(platform::gfx::BaseTexture* texture);
/// The byte of the match's presentation state that the HUD keeps (0 until the HUD exists).
[[nodiscard]] uint8_t HudPresentationFlag();
void SetHudPresentationFlag(uint8_t value);
/// The scene code's queued transparent surfaces, sorted and drawn (none are queued until it exists).
void DrawTransparentSurfaces();
/// The scene's matrix of that number (the identity until the scene code keeps them).
[[nodiscard]] core::Mat4 SceneMatrix(uint32_t index);
/// Holds the player render for the frames given; nothing holds it while there is no player render.
void HoldPlayerRender(int32_t frames);
/// The scene code's stadium shadow texture, which the lit programs sample on stage 5 (none until it exists).
[[nodiscard]] platform::gfx::BaseTexture* StadiumShadowTexture();

/// The scene's display of a try as it is lined up after a touchdown, with its field display in mode 2; the match's
/// scene is not drawn yet, so nothing is shown.
void SceneTryDisplay();

/// The match's player draw switch, which hides flagged players while on; the player render is not built, so the
/// value is only kept. Returns the previous value.
bool SetPlayerDrawSwitch(bool on);

/// Clears the renderer's option table as the display settings' module stops; the renderer keeps no such table yet.
void RenderOptionsClear();

/// The start or stop of a renderer module whose subsystem is not written yet: nothing is brought up.
void RenderModuleWork(std::string_view module, bool start);

/// The scene's presentation level, which the match's presentation sets back to 1 now and then; kept only.
void SetScenePresentationLevel(int32_t level);
[[nodiscard]] int32_t ScenePresentationLevel();

/// The match's 3D view, a focus context of the scene: the game camera of a slot is attached to it, the view is
/// handed from one slot's camera to another's, and released. The match's views are not drawn yet, so nothing is
/// attached; the camera block keeps which slot is active, which is all the rules read.
/// The position of an object of the match's scene that a game camera follows, by its index, and the facing that
/// follows it; the scene's objects are not built yet, so none is known and the camera keeps its last point.
[[nodiscard]] std::optional<std::array<float, 3>> SceneObjectPosition(uint32_t object);
[[nodiscard]] std::optional<int32_t> SceneObjectFacing(uint32_t object);
void MatchViewSelectCamera(int32_t view, int32_t slot);
void MatchViewReplaceCamera(int32_t view, int32_t oldSlot, int32_t newSlot);
void MatchViewReleaseCamera(int32_t view, int32_t slot);

/// The scene's particle effects, which are not written yet: an effect spawned is only counted while it lives, placing
/// it does nothing, and its intensity is 0 at once, so that whoever waits for it to fade lets it go at the next look.
[[nodiscard]] int32_t ParticleEffectSpawn(int32_t type, const core::Mat4& at, float strength);
void ParticleEffectPlace(int32_t effect, const core::Mat4& at);
[[nodiscard]] float ParticleEffectIntensity(int32_t effect);
void ParticleEffectRelease(int32_t effect);
/// The effects spawned and not yet let go.
[[nodiscard]] int32_t ParticleEffectsLive();

/// The collision effects' mode, which the particle manager starts in; the collision effects are not built, so it is
/// 0, the plainest.
[[nodiscard]] int32_t CollisionEffectsMode();
/// The particle manager over the stadium data and the scene's objects in an effect mode 0-5, and its stop. It is not
/// built, so nothing starts; the mode it was started in is kept.
void ParticleManagerStart(int32_t mode);
void ParticleManagerStop();
[[nodiscard]] int32_t ParticleManagerMode();

}  // namespace pending
