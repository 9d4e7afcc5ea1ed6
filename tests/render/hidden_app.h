// The application frame of the renderer in a hidden window of a given size, for tests that draw through the
// frame's device; it keeps the messages that the frame would show the user, so a failed start can say why.
#pragma once

#include "render/device/app_framework.h"

#include <cstdint>
#include <string>

namespace test {

class HiddenApp : public render::D3DApp {
public:
    HiddenApp(uint32_t width, uint32_t height)
    {
        desiredWidth = width;
        desiredHeight = height;
        hiddenWindow = true;
        presentInterval = 0;
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

}  // namespace test
