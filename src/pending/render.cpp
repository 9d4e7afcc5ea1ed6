#include "pending/render.h"

namespace pending {

void ShadersApply() {}

void RenderContextFrameStart() {}

std::optional<CapturedPicture> BackBufferCapture(uint32_t, uint32_t, bool)
{
    return std::nullopt;
}

bool VertexShaderSetTop(std::string_view)
{
    return false;
}

}  // namespace pending
