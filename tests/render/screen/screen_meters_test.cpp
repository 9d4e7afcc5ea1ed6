// The on-screen meters: which ones make up the list, what the hold does, and that a line of meter text draws.
#include "../gl_fixture.h"
#include "../hidden_app.h"

#include "content/font/font.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"
#include "render/screen/primitive_batcher.h"
#include "render/screen/screen_meters.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

namespace {

using namespace render;
using core::ErrorCode;
namespace gfx = platform::gfx;

TEST(ScreenMetersTest, OnlyStartedMetersShowAndTurningThemOffEmptiesTheList)
{
    RenderMetricsStart();
    // Meter state outlives a single test, so each test clears it before it starts and again when
    // it ends.
    ScreenMetersOff();
    ScreenMeterShow(ScreenMeter::Memory);
    EXPECT_FALSE(ScreenMeterShown(ScreenMeter::Memory)) << "a meter that was never started stays hidden";
    EXPECT_TRUE(ScreenMeterLines().empty());

    ScreenMeterStart(ScreenMeter::Memory);
    ScreenMeterStart(ScreenMeter::VideoMemory);
    ScreenMeterShow(ScreenMeter::Memory);
    ScreenMeterShow(ScreenMeter::VideoMemory);
    EXPECT_TRUE(ScreenMetersInUse());
    const std::vector<std::string> lines = ScreenMeterLines();
    ASSERT_EQ(lines.size(), 2u);
    // The list has its own order: the video memory line comes first although the memory meter was
    // started and shown before it. A result of 0 from rfind with position 0 means that the line
    // begins with the text.
    EXPECT_EQ(lines[0].rfind("vram ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("mem ", 0), 0u) << lines[1];

    // Stopping the metrics hides the lines but does not forget which meters are shown, so both
    // come back after the restart without another show call.
    RenderMetricsStop();
    EXPECT_TRUE(ScreenMeterLines().empty()) << "without the metrics buffer there is nowhere to write the lines";
    RenderMetricsStart();
    EXPECT_EQ(ScreenMeterLines().size(), 2u);

    ScreenMetersOff();
    EXPECT_FALSE(ScreenMetersInUse());
    EXPECT_FALSE(ScreenMeterActive(ScreenMeter::Memory));
    EXPECT_TRUE(ScreenMeterLines().empty());
    RenderMetricsStop();
}

TEST(ScreenMetersTest, AHeldFrameMeterReadsZeroUntilTheHoldRunsOut)
{
    ScreenMetersOff();
    ScreenMeterStart(ScreenMeter::Frame);
    ScreenMeterShow(ScreenMeter::Frame);
    // The meter is started and shown but the metrics are not running, so this frame must leave the
    // count at zero.
    RenderMeterFrame();
    EXPECT_EQ(ScreenMeterLine(ScreenMeter::Frame), "frames 0") << "no frame is counted before the metrics start";
    RenderMetricsStart();
    EXPECT_TRUE(RenderMetricsRunning());
    RenderMeterFrame();
    RenderMeterFrame();
    EXPECT_EQ(ScreenMeterLine(ScreenMeter::Frame), "frames 2");
    // The hold also discards the count reached so far. From 2 the meter reads 0 through three held
    // frames, and the fourth frame brings it to 1, not to 3 or 6.
    RenderMeterHold(3);
    for (int k = 0; k < 3; ++k) {
        RenderMeterFrame();
        EXPECT_EQ(ScreenMeterLine(ScreenMeter::Frame), "frames 0") << "held frame " << k;
    }
    RenderMeterFrame();
    EXPECT_EQ(ScreenMeterLine(ScreenMeter::Frame), "frames 1");
    RenderMetricsStop();
    // Frames after the stop are ignored, yet the last count stays readable.
    RenderMeterFrame();
    EXPECT_EQ(ScreenMeterLine(ScreenMeter::Frame), "frames 1") << "nor after they stop";
    ScreenMetersOff();
}

// World units are pixels: row 0 at the top.
gfx::Matrix4 ScreenProjection(uint32_t width, uint32_t height)
{
    gfx::Matrix4 m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[2][2] = 0;
    // The extra 1/width is half a pixel in clip space, where the full width spans 2. For a width
    // of 1024, x = 0 maps to about -1.00098 and x = 1024 to about 0.99902. The next line shifts
    // the rows in the same way, with the sign turned because y points up in clip space.
    m.m[3][0] = -1.0f - 1.0f / width;
    m.m[3][1] = 1.0f + 1.0f / height;
    // Depth is scaled by zero and set to 0.5, so text at whatever z lies in the middle of the
    // depth range and is not clipped.
    m.m[3][2] = 0.5f;
    return m;
}

TEST(ScreenMetersTest, AMeterLineDrawsWhiteTextAndReportsTheLineHeight)
{
    test::MakeGlDevice(1, 1);
    test::HiddenApp app{1024, 768};
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    RenderRegistryInit(kRegistryPool, kRegistryTables);
    VertexShaderSystemInit(kRegistryPool);
    PrimBatchInit();
    ASSERT_EQ(LLFontInit({}), ErrorCode::Ok);
    const content::FontRecipe recipe{"body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18, false};
    ASSERT_EQ(FontLoadMemory(1, content::CompileFont(recipe, test::SourceTree() / "content/fonts")), ErrorCode::Ok);
    std::unique_ptr<FontInstance> font = LLFontCreate(1);
    // The glyph textures are prepared here, before the scene begins and the text is drawn.
    ASSERT_TRUE(font && LLFontPrepareTextures(*font));

    const uint32_t width = app.backBuffer.width;
    const uint32_t height = app.backBuffer.height;
    DevSetTransform(gfx::TransformSlot::Projection, ScreenProjection(width, height));
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    // A black background lets the scan below treat any pixel that is not black as ink.
    SetClearColor(0xFF000000);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
    ASSERT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
    (void)FontSetColours(0, 1, 0, 0, 1);
    const float top = 600;
    const float used = MeterTextDraw(*font, Colour4{1, 1, 1, 1}, kMeterLineColumn, top, "vram 4096 KB");
    // The caller's colour has no green, while the meter draws in white. A green of 1 here would
    // mean that the meter's own colour had been left in place.
    EXPECT_EQ(FontStyle().main.g, 0.0f) << "the caller's text colour is put back";
    // An empty text takes up no height, so a caller that stacks lines by the returned value does
    // not move down for it.
    EXPECT_EQ(MeterTextDraw(*font, Colour4{1, 1, 1, 1}, kMeterLineColumn, 100, ""), 0.0f);
    ASSERT_EQ(DeviceEndScene(), gfx::Result::Ok);
    EXPECT_EQ(used, static_cast<float>(LLFontLineHeight(*font)));
    EXPECT_GT(used, 0.0f);

    const std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    ASSERT_EQ(pixels.size(), size_t{width} * height);
    uint32_t whiteInLine = 0;
    uint32_t inkElsewhere = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t rgb = pixels[size_t{y} * width + x] & 0xFFFFFF;
            // The box runs from the meter column to the right edge of the screen and over the
            // height the draw reported, so ink below that height counts as a stray.
            const bool inLine = x >= kMeterLineColumn && y >= top && y < top + used;
            // Partly covered edge pixels come out grey. Inside the box they are neither counted
            // nor treated as an error.
            if (inLine && rgb == 0xFFFFFF)
                ++whiteInLine;
            if (!inLine && rgb != 0)
                ++inkElsewhere;
        }
    }
    EXPECT_GT(whiteInLine, 20u) << "the line is drawn in white where it was asked for";
    EXPECT_EQ(inkElsewhere, 0u);

    // The font instance goes before the font system that made it, and the shutdown is expected to
    // succeed.
    font.reset();
    EXPECT_EQ(FontShutdown(), ErrorCode::Ok);
    PrimBatchShutdown();
    RenderRegistryFree();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
}

}  // namespace
