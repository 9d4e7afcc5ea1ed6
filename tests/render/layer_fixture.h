// A framework whose device is the recording one, set up through the real creation path, with the device layer
// started on it, so a test sees each call the layer sends.
#pragma once

#include "platform/graphics/recording_device.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test {

// Lets a test drive the device layer against a RecordingDevice. RecordingApp installs a factory
// that makes the device, and LayerTest creates the app, starts the dynamic buffers and the device
// layer, then clears the calls recorded so far, so a test begins with an empty record.
class RecordingApp : public render::D3DApp {
public:
    explicit RecordingApp(std::function<void(platform::gfx::RecordingDevice&)> prepare = {})
    {
        desiredWidth = 640;
        desiredHeight = 480;
        factory = [this, prepare](const platform::gfx::WindowDesc&, const platform::gfx::PresentParams& params,
                                  std::string&) {
            auto made = std::make_unique<platform::gfx::RecordingDevice>(params);
            recording = made.get();
            // Runs before the device is handed over, so its settings already hold during creation.
            // An empty function must be skipped, since calling it would throw.
            if (prepare)
                prepare(*made);
            return std::unique_ptr<platform::gfx::Device>(std::move(made));
        };
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text + "\n"; }
    // Not an owner: the factory's caller owns the device, so this must not be used after the app
    // lets it go.
    platform::gfx::RecordingDevice* recording = nullptr;
    std::string messages;
};

class LayerTest : public ::testing::Test {
protected:
    void Start(std::function<void(platform::gfx::RecordingDevice&)> prepare = {})
    {
        app = std::make_unique<RecordingApp>(std::move(prepare));
        ASSERT_EQ(render::D3DAppCreate(*app), render::kAppOk) << app->messages;
        render::DynamicBuffersEnable();
        render::DeviceLayerInit();
        device().ClearCalls();
    }
    void SetUp() override { Start(); }
    void TearDown() override
    {
        // Both layers stop while the app and its device still exist.
        render::DynamicBuffersShutdown();
        render::DeviceLayerShutdown();
        app.reset();
    }
    platform::gfx::RecordingDevice& device() { return *app->recording; }
    std::unique_ptr<RecordingApp> app;
};

}  // namespace test
