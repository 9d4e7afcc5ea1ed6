#include "pending/render.h"

#include "render/device_layer.h"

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

}  // namespace pending

namespace pending {

void RenderModuleWork(std::string_view, bool) {}

namespace {
float sceneRatio = 0;
bool playerDrawSwitch = false;
}  // namespace

void SetSceneRatio(float ratio)
{
    sceneRatio = ratio;
}

float SceneRatio()
{
    return sceneRatio;
}

bool SetPlayerDrawSwitch(bool on)
{
    const bool previous = playerDrawSwitch;
    playerDrawSwitch = on;
    return previous;
}

void FrontEndScreenDataStart() {}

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

void FrontEndSideFigureState(int32_t, std::array<int32_t, 3>) {}

}  // namespace pending
