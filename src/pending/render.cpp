#include "pending/render.h"

namespace pending {

void ShadersApply() {}

void RenderContextFrameStart() {}

}  // namespace pending
