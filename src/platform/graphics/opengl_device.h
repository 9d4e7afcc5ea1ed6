// The graphics device on the host's OpenGL 3.3 core profile, in a window of its own. The fixed-function model is
// turned into GLSL programs, generated from the state that matters to them and kept by that state; programmable
// stages take GLSL text written against the interface in shader_interface.h. Everything draws into an off-screen
// colour, depth and stencil target that the present copies to the window, so the back buffer can be read back.
// Palette and block-compressed formats are absent.
#pragma once

#include "platform/graphics/device.h"

#include <memory>
#include <string>

namespace platform::gfx {

struct WindowDesc {
    std::string title;
    uint32_t width = 0;
    uint32_t height = 0;
    bool hidden = false;  ///< made but never shown: for tests and the game's runs with no picture
};

/// Null, with the reason in error, when the host has no usable OpenGL 3.3 or no window can be made.
[[nodiscard]] std::unique_ptr<Device> CreateOpenGlDevice(const WindowDesc& window, const PresentParams& params,
                                                         std::string& error);

}  // namespace platform::gfx
