// Stand-ins for the stadium scene that the match's set-up drives, which the scene code will own: its pieces and
// particle system, the precipitation effect's colliders, the two switches that let objects fly over the stadium, and
// those flying objects. No stadium scene is built, so the updates do nothing, the switches are only kept, and a flying
// object made stays active and is remembered for whoever asks what was made.
#pragma once

#include "core/math/angle.h"
#include "core/math/quaternion.h"
#include "core/math/vector.h"

#include <cstdint>
#include <optional>
#include <span>

namespace pending {

/// The per-frame work of the stadium scene's pieces and of its particle system, at that time scale.
void StadiumPiecesUpdate(float timeScale);
void SceneParticlesUpdate(float timeScale);
/// Lets the rain or snow of the precipitation effect meet a ball's collision primitives; there is no effect yet, so
/// nothing is kept.
void PrecipitationAddCollider(int32_t kind, const void* primitives);
/// The stadium scene's pieces let go of their data from the stadium data file.
void StadiumPiecesRelease();
/// Whether both of the stadium scene's switches for flying objects are on.
[[nodiscard]] bool StadiumFlyersEnabled();
void SetStadiumFlyersEnabled(bool on);

struct SkyObjectMade {
    core::Vec3T position;
    int32_t kind = 0;
};
/// A flying object of that kind made at a place (yards) with an identity orientation; its handle.
[[nodiscard]] int32_t SkyObjectCreate(core::Vec3T position, int32_t kind);
/// False once the object's own system has disposed of it.
[[nodiscard]] bool SkyObjectActive(int32_t handle);
[[nodiscard]] std::span<const SkyObjectMade> SkyObjectsMade();
void SkyObjectsForget();

/// The scene's weather effects (rain, snow, breath), switched on as the game day's environment starts; there are
/// none to switch yet.
void WeatherEffectsSwitch(bool on);
/// The scene's own test of its environment, which can take the game day's weather over from the match: with no scene
/// there is nothing to take over, so it answers false and the match's environment starts as usual.
[[nodiscard]] bool SceneEnvironmentTest();

/// The scene's particle effects beside those it spawns: whether the effects system is ready, and the loading and
/// unloading of an effect kind. The scene keeps no particle effects yet, so the system is never ready and no kind
/// loads.
[[nodiscard]] bool ParticleEffectsReady();
void ParticleEffectLoad(int32_t kind);
[[nodiscard]] bool ParticleEffectLoaded(int32_t kind);
void ParticleEffectUnload(int32_t kind);

/// The scene's camera streams, the scripted flights over the stadium: a stream started of a kind, variant and flags
/// gives its handle (-1 when none starts), runs until it ends and is stopped; the start then waits for the stream's
/// resources. No stadium scene is built, so no stream ever starts.
[[nodiscard]] int32_t CameraStreamStart(int32_t kind, int32_t variant, uint32_t flags);
[[nodiscard]] bool CameraStreamRunning(int32_t stream);
void CameraStreamStop(int32_t stream);
void SceneResourcesWait();

/// The scene code's loading of a prop model's item from the player data file. No prop models are built, so a load
/// completes at once: the completion hears the item number and an empty data block. A release has nothing to free.
using PropItemLoaded = void (*)(int32_t item, const void* data);
void PropItemLoad(int32_t item, PropItemLoaded done);
void PropItemRelease(int32_t item);

/// What the stadium scene does at the game's end: it hides the field's extras while a ceremony step plays, and
/// afterwards sets the field's presentation and the stadium's objects back for the end-of-game screens. No stadium
/// scene is built, so there is nothing to hide or set back.
void FieldExtrasHide();
void FieldPresentationReset();
void StadiumObjectsReset();

/// A named spot of the stadium (the ends' spots that the game's end stands its players at, and the others): its
/// place and heading. No stadium scene is built, so no stadium has a spot.
struct StadiumSpotPlace {
    float x = 0;
    float y = 0;
    core::Angle heading = 0;
};
[[nodiscard]] std::optional<StadiumSpotPlace> StadiumSpot(int32_t place);

/// The camera layer's preferred intro stream, -1 when it has none; no stadium scene is built, so it has none.
[[nodiscard]] int32_t CameraPreferredIntro();
/// The intro camera's projection set back (field of view in degrees, near and far planes); nothing is drawn yet.
void IntroCameraProjectionReset(float fieldOfView, float nearPlane, float farPlane);
/// The scene's two displays and the ball boys' display, shown through the pre-game; nothing is drawn yet.
void PreGameDisplaysShow(bool on);
/// The scene's service that fixes a carried object's drawn pose to its carrier's figure, so that the ball sits in the
/// drawn hand whatever the frame's timing. No figure is drawn yet, so the pose is left as the match placed it.
void SceneFixCarriedObject(uint16_t carrierFigure, core::Vec3T& position, core::QuatT& orientation);

/// The match's presentation as its phases come up: its four shared presentation animations resolved and the
/// on-field presentation state cleared; nothing is drawn yet, so there is nothing to resolve.
void PresentationReset();

}  // namespace pending
