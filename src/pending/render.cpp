#include "pending/render.h"

namespace pending {
namespace {

struct ContextStandIn {
    const render::ModelContext* model = nullptr;
    uintptr_t userValue = 0;
};

ContextStandIn& Context()
{
    static ContextStandIn state;
    return state;
}

}  // namespace

void RenderContextFrameStart() {}

const render::ModelContext* RenderContextModel()
{
    return Context().model;
}

void RenderContextSetModel(const render::ModelContext* context)
{
    Context().model = context;
}

uintptr_t RenderContextUserValue()
{
    return Context().userValue;
}

void RenderContextSetUserValue(uintptr_t value)
{
    Context().userValue = value;
}

void MaterialApplyIndex(int32_t) {}

float VertexFillBrightness()
{
    return 1.0f;
}

uint32_t AlphaRefWord()
{
    return 0xFF000000u;
}

std::optional<CapturedPicture> BackBufferCapture(uint32_t, uint32_t, bool)
{
    return std::nullopt;
}

int32_t ViewAddRenderCallback(void*, int32_t, ViewRenderCallback)
{
    return 0;
}

void ViewRemoveRenderCallback(void*, ViewRenderCallback) {}

void HoldPlayerRender(int32_t) {}

}  // namespace pending
