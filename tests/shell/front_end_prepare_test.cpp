/*
 * Runs FrontEndPrepare from three starting texture level biases with compression switched on, then
 * reads both settings back from the renderer.
 */
#include "shell/flow/frame_steps.h"

#include "render/device/device_layer.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(FrontEndPrepare, TheMenusDrawUncompressedAndOneTextureLevelFiner)
{
    struct Case {
        int32_t level;
        int32_t after;
    };
    // The bias drops by one but stops at zero: 2 gives 1, while 0 stays 0.
    constexpr Case kCases[] = {{2, 1}, {1, 0}, {0, 0}};
    for (const Case& c : kCases) {
        render::TextureSetLevelBias(c.level);
        render::SetTextureCompression(true);
        FrontEndPrepare();
        EXPECT_EQ(render::TextureLevelBias(), c.after) << "from level " << c.level;
        EXPECT_FALSE(render::TextureCompression());
    }
    render::TextureSetLevelBias(0);
}

}  // namespace
}  // namespace shell
