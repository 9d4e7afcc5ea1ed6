// The stock-lit fill and the vertex tint against values worked out by hand.
#include "../layer_fixture.h"
#include "../pipeline_fixture.h"

#include "core/math/matrix_library.h"
#include "render/lighting/scene_lights.h"
#include "render/models/mesh_drawing.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/pipelines/vertex_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace render;

/// The vertex constant whose fourth component is the scene's alpha while vertex programs light the streams.
constexpr uint32_t kAlphaRegister = 19;

TEST(StockLitTest, TheColourIsTheAlphaByteOverAGreyHeldInRange)
{
    // 0.5 x 255 = 127.5 is cut to 127. A brightness outside the range gives 255 on both sides, so
    // a negative one comes out white and not black.
    const std::pair<float, uint32_t> cases[] = {{1.0f, 255}, {0.5f, 127}, {2.0f, 255}, {-0.5f, 255}, {0.0f, 0}};
    for (const auto& [brightness, grey] : cases)
        EXPECT_EQ(StockLitColour(brightness, 0xFF000000u), 0xFF000000u | grey << 16 | grey << 8 | grey) << brightness;
    EXPECT_EQ(StockLitColour(1.0f, 0x80123456u), 0x80FFFFFFu) << "only the alpha byte of the word is taken";
}

TEST(StockLitTest, TheFillTransformsPointsAndWritesUnitNormals)
{
    // The data directory is found beside the running executable, so the test does not depend on
    // the working directory. An empty optional means that the library was loaded.
    ASSERT_EQ(
        core::LoadMatrixLibrary(core::MatrixBuild::Release,
                                (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0").string()),
        std::nullopt);
    const BufferRingDesc vertices{0, 4096, kRingTypeVertex << kRingTypeShift, kLitVertexFvf, sizeof(LitVertex)};
    const BufferRingDesc indices{1, 1024, kRingTypeIndex << kRingTypeShift, 0, 2};
    test::TestPipeline pipeline("stocklit", vertices, indices, kLitVertexFvf, StockLitFillGate);
    std::array<LitVertex, 2> out{};
    ShadersApply();
    ASSERT_EQ(VertexShaderCurrent(), pipeline.object);
    // The fill takes no destination argument: it writes where the current pipeline's
    // streamDestination points. The pipeline therefore has to be applied first, and out must have
    // room for every vertex that is asked for.
    pipeline.object->streamDestination = out.data();

    std::array<std::byte, 2 * kStockLitSourceBytes> source{};
    const float first[3] = {1, 2, 3};
    // Normals are stored as 16-bit integers with 16384 for 1.0. The slanted one is (0.5, 0.5, 0),
    // of length 0.71, so it only comes out as a unit if the fill normalises it.
    const int16_t normalX[3] = {16384, 0, 0};
    const int16_t slanted[3] = {8192, 8192, 0};
    const float uv[2] = {0.25f, 0.75f};
    std::memcpy(source.data(), first, sizeof first);
    std::memcpy(source.data() + kStockLitSourceNormalOffset, normalX, sizeof normalX);
    std::memcpy(source.data() + kStockLitSourceCoordOffset, uv, sizeof uv);
    std::memcpy(source.data() + kStockLitSourceBytes + kStockLitSourceNormalOffset, slanted, sizeof slanted);

    EXPECT_EQ(StockLitVertexFill(0, source.data()), 0u);
    EXPECT_EQ(out[0].diffuse, 0u) << "no vertex, nothing written";
    // The result is 0 here as well, with two vertices written, so it is not a count of vertices.
    EXPECT_EQ(StockLitVertexFill(2, source.data()), 0u);
    EXPECT_FLOAT_EQ(out[0].x, 1);
    EXPECT_FLOAT_EQ(out[0].z, 3);
    EXPECT_FLOAT_EQ(out[0].nx, 1);
    EXPECT_FLOAT_EQ(out[0].ny, 0);
    EXPECT_EQ(out[0].diffuse, 0xFFFFFFFFu) << "brightness 1 and alpha 255 give opaque white";
    EXPECT_FLOAT_EQ(out[0].u, 0.25f);
    EXPECT_FLOAT_EQ(out[0].v, 0.75f);
    EXPECT_NEAR(std::hypot(out[1].nx, out[1].ny), 1.0f, 1e-6f) << "a normal of length 0.71 is written as a unit";

    // The batch's brightness and the alpha that the scene sets colour every vertex of the next fill.
    SetVertexFillBrightness(0.5f, true);
    SetGlobalAlpha(0x80);
    EXPECT_EQ(StockLitVertexFill(1, source.data()), 0u);
    // The grey is 255 x 0.5 = 127 (0x7F) and the top byte is the scene's alpha, 0x80.
    EXPECT_EQ(out[0].diffuse, 0x807F7F7Fu);
    EXPECT_TRUE(VertexFillShade());
    // The fill and the streams read one light level and one alpha: the scene's.
    EXPECT_FLOAT_EQ(GetSceneLightLevel(), 0.5f);
    // The level is set through the scene this time, without the fill's own setter, and the next
    // fill has to follow it: 255 x 0.25 = 63.75, cut to 63 (0x3F).
    SetSceneLightLevel(0.25f);
    EXPECT_EQ(StockLitVertexFill(1, source.data()), 0u);
    EXPECT_EQ(out[0].diffuse, 0x803F3F3Fu);
    // Brightness and alpha outlive the test, so they are put back for whichever test runs next.
    SetVertexFillBrightness(1.0f, false);
    SetGlobalAlpha(0xFF);
}

TEST(StockLitTest, TheAlphaReachesVertexConstantNineteenOnlyWhileVertexProgramsLight)
{
    const LightMode before = CurrentLightMode();
    std::array<float, 4> constant{};
    SetLightMode(LightMode::FixedFunction);
    SetGlobalAlpha(102);
    VSConstantsGet(kAlphaRegister, constant);
    const float untouched = constant[3];
    // The alpha is kept in the top byte of the word, and it is stored in the fixed-function mode
    // too, although the constant is not written.
    EXPECT_EQ(GetGlobalAlpha() >> 24, 102u);
    SetLightMode(LightMode::VertexConstants);
    SetGlobalAlpha(51);
    VSConstantsGet(kAlphaRegister, constant);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(constant[3], 0.2f);
    // Had the constant already been 0.2, the check above would pass without any write; this one
    // proves that the value changed.
    EXPECT_NE(constant[3], untouched);
    SetLightMode(before);
    SetGlobalAlpha(0xFF);
}

TEST(VertexTintTest, ChannelsScaleTruncateAndSaturate)
{
    struct Case {
        std::array<float, 4> tint;
        std::array<uint8_t, 4> bgra;
    };
    // The tint is in the order red, green, blue, alpha but the bytes are blue, green, red, alpha,
    // so the 0.5 of the second case lands on the third byte: 255 becomes 127. In the last case
    // green 128 x 4 = 512 saturates at 255 and blue stays at 0x40.
    const Case cases[] = {{{1, 1, 1, 1}, {0x40, 0x80, 0xFF, 0xFF}},
                          {{0.5f, 1, 1, 1}, {0x40, 0x80, 127, 0xFF}},
                          {{4, 4, 1, 0.5f}, {0x40, 0xFF, 0xFF, 127}}};
    for (const Case& c : cases) {
        std::array<std::byte, 8> vertex{};
        const uint8_t colour[4] = {0x40, 0x80, 0xFF, 0xFF};
        std::memcpy(vertex.data() + 4, colour, 4);
        // Source and destination are the same vertex, so the multiply has to work in place. The
        // stride is 8 bytes with the colour at offset 4.
        VertexColorMultiply(vertex.data(), 1, vertex.data(), 8, 4, c.tint);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::to_integer<uint8_t>(vertex[4 + k]), c.bgra[k]) << c.tint[0] << " channel " << k;
    }
}

}  // namespace
