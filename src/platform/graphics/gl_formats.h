// How the device's pixel formats are held by OpenGL: the internal format, how memory is read into it, and the
// channel order the samplers see, so that every format samples as its own channels whatever its storage.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform::gfx {

struct GlFormat {
    int32_t internalFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    uint32_t bytesPerPixel = 0;
    std::array<int32_t, 4> swizzle{};  ///< what red, green, blue and alpha read
};

/// Nothing for a format that textures cannot have here.
[[nodiscard]] std::optional<GlFormat> GlTextureFormat(Format format);
[[nodiscard]] bool IsDepthStencil(Format format);

}  // namespace platform::gfx
