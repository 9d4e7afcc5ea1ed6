/*
 * Keeps a few pieces of render state in process-wide variables behind plain setters and getters,
 * and answers the remaining calls with fixed neutral results or no action. The particle calls
 * share one set of live handles: a spawn adds a handle, a release takes it out, and the live count
 * is the set's size. No lock guards this state, so the calls that touch it have to come from one
 * thread at a time.
 */
#include "pending/render.h"

#include "render/device/device_layer.h"

#include <set>

namespace pending {
namespace {

struct ContextStandIn {
    uint8_t hudFlag = 0;
};

ContextStandIn& Context()
{
    static ContextStandIn state;
    return state;
}

}  // namespace

void SetSceneEnvTexture(platform::gfx::BaseTexture*) {}

uint8_t HudPresentationFlag()
{
    return Context().hudFlag;
}

void SetHudPresentationFlag(uint8_t value)
{
    Context().hudFlag = value;
}

void DrawTransparentSurfaces() {}

core::Mat4 SceneMatrix(uint32_t)
{
    return core::Mat4Identity();
}

void HoldPlayerRender(int32_t) {}

platform::gfx::BaseTexture* StadiumShadowTexture()
{
    return nullptr;
}

}  // namespace pending

namespace pending {

void RenderOptionsClear() {}

void SceneTryDisplay() {}

void RenderModuleWork(std::string_view, bool) {}

namespace {
bool playerDrawSwitch = false;
}  // namespace

bool SetPlayerDrawSwitch(bool on)
{
    // The old value is read before the write so that a caller can put it back later: with the
    // switch off, passing true returns false, and passing that false back restores it.
    const bool previous = playerDrawSwitch;
    playerDrawSwitch = on;
    return previous;
}

}  // namespace pending

namespace pending {
namespace {
int32_t presentationLevel = 0;
}  // namespace

void SetScenePresentationLevel(int32_t level)
{
    presentationLevel = level;
}

int32_t ScenePresentationLevel()
{
    return presentationLevel;
}

std::optional<std::array<float, 3>> SceneObjectPosition(uint32_t object)
{
    static_cast<void>(object);
    return std::nullopt;
}

std::optional<int32_t> SceneObjectFacing(uint32_t object)
{
    static_cast<void>(object);
    return std::nullopt;
}

void MatchViewSelectCamera(int32_t view, int32_t slot)
{
    static_cast<void>(view);
    static_cast<void>(slot);
}

void MatchViewReplaceCamera(int32_t view, int32_t oldSlot, int32_t newSlot)
{
    static_cast<void>(view);
    static_cast<void>(oldSlot);
    static_cast<void>(newSlot);
}

void MatchViewReleaseCamera(int32_t view, int32_t slot)
{
    static_cast<void>(view);
    static_cast<void>(slot);
}

namespace {

struct ParticleStandIn {
    int32_t next = 1;  // 0 names no effect, as an empty slot holds it
    std::set<int32_t> live;
};

ParticleStandIn& Particles()
{
    static ParticleStandIn state;
    return state;
}

}  // namespace

int32_t ParticleEffectSpawn(int32_t, const core::Mat4&, float)
{
    ParticleStandIn& particles = Particles();
    // Handles count up from 1 and are not reused: after spawning 1 and 2 and releasing 1, the next
    // spawn gives 3.
    const int32_t effect = particles.next++;
    particles.live.insert(effect);
    return effect;
}

void ParticleEffectPlace(int32_t, const core::Mat4&) {}

float ParticleEffectIntensity(int32_t)
{
    return 0.0f;
}

void ParticleEffectRelease(int32_t effect)
{
    // Erasing a handle that is not in the set, such as 0 or one already released, changes nothing,
    // so a repeated release leaves the count right.
    Particles().live.erase(effect);
}

int32_t ParticleEffectsLive()
{
    return static_cast<int32_t>(Particles().live.size());
}

namespace {
struct ParticleManager {
    int32_t mode = 0;
};
ParticleManager particleManager;
}  // namespace

int32_t CollisionEffectsMode()
{
    return 0;
}

void ParticleManagerStart(int32_t mode)
{
    particleManager.mode = mode;
}

void ParticleManagerStop()
{
    particleManager = {};
}

int32_t ParticleManagerMode()
{
    return particleManager.mode;
}

}  // namespace pending
