// Stand-ins for parts of the renderer not written yet: the shader registry, which selects the vertex and pixel
// programs of the current pass before each draw, and the render context's start of a frame. Until they exist,
// draws use the programs and formats bound on the device as they stand, and a frame starts with no context work.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pending {

void ShadersApply();
void RenderContextFrameStart();

/// A copy of the finished frame: rows from the top, three bytes a pixel in red, green, blue order.
struct CapturedPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

/// The back buffer, scaled to the size when one is given; nothing while there is no device to read it from.
[[nodiscard]] std::optional<CapturedPicture> BackBufferCapture(uint32_t width, uint32_t height, bool filtered);

}  // namespace pending
