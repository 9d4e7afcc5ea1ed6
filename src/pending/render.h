// Stand-ins for parts of the renderer not written yet: the shader registry, which selects the vertex and pixel
// programs of the current pass before each draw, and the render context's start of a frame. Until they exist,
// draws use the programs and formats bound on the device as they stand, and a frame starts with no context work.
#pragma once

namespace pending {

void ShadersApply();
void RenderContextFrameStart();

}  // namespace pending
