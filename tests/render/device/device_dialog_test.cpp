// The device dialog over the recording device: the lists it shows, the choices that follow an adapter or device,
// an unchanged OK that cancels, and a changed choice that makes the device again.
#include "../layer_fixture.h"

#include "render/device/adapters.h"
#include "render/device/device_dialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Stands in for the person at the dialog: a test's function makes the choices and Accept then
// plays the OK button. Accept's result is passed on as the dialog's own, which is how an OK
// without changes can come back as a cancel.
class ChoosingApp : public test::RecordingApp {
public:
    using RecordingApp::RecordingApp;
    bool RunDeviceDialog(DeviceDialog& dialog) override
    {
        // Without a function the base class answers, which the first test relies on.
        if (!choose)
            return RecordingApp::RunDeviceDialog(dialog);
        choose(dialog);
        return dialog.Accept();
    }
    std::function<void(DeviceDialog&)> choose;
};

class DeviceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This function sets up each recording device as it is made, so the counter shows whether
        // a selection made a new one. The two modes differ in depth, which the dialog lists as 16
        // and 32.
        app = std::make_unique<ChoosingApp>([this](gfx::RecordingDevice& d) {
            ++devicesMade;
            d.adapter.description = "Test adapter";
            d.modes = {{640, 480, 60, gfx::Format::R5G6B5}, {800, 600, 60, gfx::Format::X8R8G8B8}};
        });
        ASSERT_EQ(D3DAppCreate(*app), kAppOk) << app->messages;
    }
    void TearDown() override { app.reset(); }
    std::unique_ptr<ChoosingApp> app;
    int32_t devicesMade = 0;
};

TEST_F(DeviceDialogTest, TheDialogListsTheCurrentChoiceAndTheBaseKeepsIt)
{
    DeviceDialog dialog(*app);
    ASSERT_EQ(dialog.AdapterTexts(), std::vector<std::string>{"Test adapter"});
    ASSERT_FALSE(dialog.DeviceTexts().empty());
    EXPECT_EQ(dialog.DeviceTexts()[0], "HAL");
    const std::vector<std::string> modes = dialog.ModeTexts();
    EXPECT_NE(std::find(modes.begin(), modes.end(), "800 x 600 x 32"), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), "640 x 480 x 16"), modes.end());
    EXPECT_FALSE(dialog.MultisampleEnabled());
    // The mode list can be used only when the selection is full screen.
    EXPECT_EQ(dialog.ModeEnabled(), !dialog.Selection().windowed);

    const int32_t made = devicesMade;
    // The flag starts as the opposite of the expected result, so the call itself must have written
    // it.
    bool changed = true;
    EXPECT_EQ(D3DAppSelectDevice(*app, changed), kAppOk);
    EXPECT_FALSE(changed);
    EXPECT_NE(app->messages.find("Test adapter"), std::string::npos) << app->messages;
    EXPECT_EQ(devicesMade, made) << "the device stays";
}

TEST_F(DeviceDialogTest, AnUnchangedOkCancelsAndAChangedChoiceMakesTheDeviceAgain)
{
    // Choosing the device that is already selected leaves the selection equal to the current one.
    app->choose = [](DeviceDialog& dialog) { dialog.ChooseDevice(dialog.Selection().device); };
    // The count is taken beforehand so that only resets caused by the dialog are compared.
    const size_t resets = app->recording->Count("Reset");
    bool changed = true;
    EXPECT_EQ(D3DAppSelectDevice(*app, changed), kAppOk);
    EXPECT_FALSE(changed);
    EXPECT_EQ(app->recording->Count("Reset"), resets);

    app->choose = [](DeviceDialog& dialog) {
        dialog.SetHardwareTnl(false);  // clearing it alone is a change
    };
    EXPECT_EQ(D3DAppSelectDevice(*app, changed), kAppOk);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(app->hardwareTnLAllowed);
    EXPECT_EQ(app->recording->Count("Reset"), resets + 1) << "the device is set up again, by a reset on this host";
}

TEST_F(DeviceDialogTest, TheSampleCountsTheDeviceTakesAreOfferedAndAChosenOneReachesTheBackBuffer)
{
    // The counts are set after the app was created, so the dialog has to pick them up when it
    // opens.
    app->recording->sampleCounts = {2, 4};
    app->choose = [](DeviceDialog& dialog) {
        EXPECT_EQ(dialog.MultisampleTexts(), (std::vector<std::string>{"none", "2 samples", "4 samples"}));
        EXPECT_TRUE(dialog.MultisampleEnabled());
        // The argument is a place in the list, not a number of samples: entry 2 of none, 2 and 4
        // samples is the 4 expected in the presentation below.
        dialog.ChooseMultisample(2);
        dialog.ChooseMultisample(7);  // past the list: nothing changes
    };
    bool changed = false;
    EXPECT_EQ(D3DAppSelectDevice(*app, changed), kAppOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(app->presentation.multisampleType, 4u);
    EXPECT_EQ(app->recording->Presentation().multisampleType, 4u) << "the device was set up with it";

    // The device stops offering the 4 samples now in use. The dialog still opens with 4 selected,
    // and only refilling its lists brings the selection to 0.
    app->recording->sampleCounts = {2};
    app->choose = [](DeviceDialog& dialog) {
        EXPECT_EQ(dialog.Selection().multisample, 4u);
        // Passing the value it already has keeps the window mode and serves only to cause the
        // refill.
        dialog.SetWindowed(dialog.Selection().windowed);  // a refill drops a count no longer offered
        EXPECT_EQ(dialog.Selection().multisample, 0u);
    };
    EXPECT_EQ(D3DAppSelectDevice(*app, changed), kAppOk);
    EXPECT_EQ(app->presentation.multisampleType, 0u);
}

}  // namespace
