#include "pending/render.h"

#include "render/device_layer.h"

#include <map>

namespace pending {
namespace {

struct ViewStandIn {
    float aspect = 4.0f / 3.0f;
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;
    float fieldOfView = 0;
    float projectionNear = 0;
    float scale = 1.0f;
    ViewRenderHook hook = nullptr;
    void* data = nullptr;
    render::GameObjList* list = nullptr;
};

struct ContextStandIn {
    std::map<void*, ViewStandIn> views;
    uint8_t hudFlag = 0;
};

ContextStandIn& Context()
{
    static ContextStandIn state;
    return state;
}

ViewStandIn& ViewOf(void* view)
{
    return Context().views[view];
}

}  // namespace

float ViewAspect(void* view)
{
    return ViewOf(view).aspect;
}

void ViewSetAspect(void* view, float aspect)
{
    ViewOf(view).aspect = aspect;
}

float ViewNear(void* view)
{
    return ViewOf(view).nearPlane;
}

float ViewFar(void* view)
{
    return ViewOf(view).farPlane;
}

void ViewSetProjection(void* view, float fieldOfView, float aspect, float nearPlane, float)
{
    ViewStandIn& v = ViewOf(view);
    v.fieldOfView = fieldOfView;
    v.aspect = aspect;
    v.projectionNear = nearPlane;
}

std::pair<float, float> ViewProjection(void* view)
{
    return {ViewOf(view).fieldOfView, ViewOf(view).projectionNear};
}

void ViewSetRenderHook(void* view, ViewRenderHook hook, void* data)
{
    ViewOf(view).hook = hook;
    ViewOf(view).data = data;
}

void* ViewRenderHookData(void* view)
{
    return ViewOf(view).hook != nullptr ? ViewOf(view).data : nullptr;
}

void ViewSetScale(void* view, float factor)
{
    ViewOf(view).scale = factor;
}

size_t ViewMatrixStack(void*)
{
    return 0;
}

render::GameObjList* ViewObjectList(void* view)
{
    return ViewOf(view).list;
}

void ViewSetObjectList(void* view, render::GameObjList* list)
{
    ViewOf(view).list = list;
}

uint32_t ViewStage(void*)
{
    return 0;
}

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

void FlushDeferredReleases() {}

core::Mat4 SceneMatrix(uint32_t)
{
    return core::Mat4Identity();
}

float VertexFillBrightness()
{
    return 1.0f;
}

uint32_t AlphaRefWord()
{
    return 0xFF000000u;
}

void HoldPlayerRender(int32_t) {}

}  // namespace pending

namespace pending {

void RenderModuleWork(std::string_view, bool) {}

void LoadingPicturesBuild(void*, uint32_t) {}

}  // namespace pending
