// The fill-rate benchmark over the recording device: it draws its fan of triangles twice with the test texture,
// gives a finite score, and leaves the states and the texture memory as the game had them; with no device it scores
// the fallback.
#include "../render/layer_fixture.h"

#include "render/device/device_layer.h"
#include "shell/app/fill_rate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::LayerTest;

constexpr uint32_t kZEnable = 7;
constexpr uint32_t kCullMode = 22;
constexpr uint32_t kAlphaBlend = 27;

TEST_F(LayerTest, TheBenchmarkDrawsTwiceAndPutsTheGamesStatesBack)
{
    const int32_t memoryBefore = render::TextureMemoryTotal();
    const float score = shell::MeasureFillRate();
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GT(score, 0.0f);
    EXPECT_EQ(device().Count("DrawIndexedPrimitiveUp 6 4 600"), 2u) << "a warm-up run and the measured one";
    EXPECT_EQ(render::RenderStateShadow(kZEnable), 1u);
    EXPECT_EQ(render::RenderStateShadow(kCullMode), 3u) << "counter-clockwise culling again";
    EXPECT_EQ(render::RenderStateShadow(kAlphaBlend), 0u);
    EXPECT_EQ(render::TextureMemoryTotal(), memoryBefore) << "the test texture is released";
}

TEST(FillRate, WithoutADeviceTheScoreIsTheFallback)
{
    EXPECT_EQ(shell::MeasureFillRate(), 1.0f);
}

}  // namespace
