#include "pending/render.h"

namespace pending {

void RenderContextFrameStart() {}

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
