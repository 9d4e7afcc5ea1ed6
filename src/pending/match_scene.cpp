/*
 * Answers the scene's calls with fixed results, apart from one file-local record that holds the
 * flyer switch and the sky objects made. A sky object's handle is its index in that list, so
 * handles hold good only because entries are never removed singly. Streams, spots and prop loads
 * report at once that nothing came, through -1, an empty optional or a null data pointer.
 */
#include "pending/match_scene.h"

#include <vector>

namespace pending {
namespace {

struct StadiumSceneStandIn {
    bool flyersEnabled = false;
    std::vector<SkyObjectMade> skyObjects;
};
StadiumSceneStandIn stadiumScene;

}  // namespace

void StadiumPiecesUpdate(float) {}

void SceneParticlesUpdate(float) {}

void PrecipitationAddCollider(int32_t, const void*) {}

void SceneFixCarriedObject(uint16_t, core::Vec3T&, core::QuatT&) {}

void StadiumPiecesRelease() {}

bool StadiumFlyersEnabled()
{
    return stadiumScene.flyersEnabled;
}

void SetStadiumFlyersEnabled(bool on)
{
    stadiumScene.flyersEnabled = on;
}

int32_t SkyObjectCreate(core::Vec3T position, int32_t kind)
{
    stadiumScene.skyObjects.push_back({position, kind});
    // The size is read after the push, so the first object gets handle 0 and the third gets 2.
    return static_cast<int32_t>(stadiumScene.skyObjects.size()) - 1;
}

bool SkyObjectActive(int32_t handle)
{
    // After a clear, an old handle 0 answers false until a new object takes index 0.
    return handle >= 0 && static_cast<size_t>(handle) < stadiumScene.skyObjects.size();
}

std::span<const SkyObjectMade> SkyObjectsMade()
{
    // The span views the vector's own storage, so finish with it before the next create or clear.
    return stadiumScene.skyObjects;
}

void SkyObjectsForget()
{
    stadiumScene.skyObjects.clear();
}

void WeatherEffectsSwitch(bool) {}

bool SceneEnvironmentTest()
{
    return false;
}

bool ParticleEffectsReady()
{
    return false;
}

void ParticleEffectLoad(int32_t) {}

bool ParticleEffectLoaded(int32_t)
{
    return false;
}

void ParticleEffectUnload(int32_t) {}

int32_t CameraStreamStart(int32_t, int32_t, uint32_t)
{
    return -1;
}

bool CameraStreamRunning(int32_t)
{
    return false;
}

void CameraStreamStop(int32_t) {}

void SceneResourcesWait() {}

void PropItemLoad(int32_t item, PropItemLoaded done)
{
    // The callback runs before this call returns, so the caller's state must be ready for it
    // beforehand; a null callback is skipped.
    if (done != nullptr)
        done(item, nullptr);
}

void PropItemRelease(int32_t) {}

void FieldExtrasHide() {}

void FieldPresentationReset() {}

void StadiumObjectsReset() {}

std::optional<StadiumSpotPlace> StadiumSpot(int32_t)
{
    return std::nullopt;
}

int32_t CameraPreferredIntro()
{
    return -1;
}

void IntroCameraProjectionReset(float, float, float) {}

void PreGameDisplaysShow(bool) {}

void PresentationReset() {}

}  // namespace pending
