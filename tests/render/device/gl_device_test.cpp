// Pixels drawn by the OpenGL device, read back and held against the formulas of the fixed-function model.
#include "../gl_fixture.h"

#include "platform/graphics/device.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace platform::gfx;
using test::Byte;
using test::FromArgb;
using test::Rgba;

constexpr uint32_t kSize = 16;

// The layout must agree with kScreenFvf: transformed position with rhw, packed colour, then one
// pair of texture coordinates, 28 bytes in all. With rhw present the coordinates are already in
// screen pixels and no transform is applied.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kScreenFvf = fvf::kXyzRhw | fvf::kDiffuse | (1u << fvf::kTexCountShift);

// A quad over the pixels [left, right) x [top, bottom), its texture corners at 0 and 1.
std::array<ScreenVertex, 4> Quad(float left, float top, float right, float bottom, uint32_t diffuse, float z = 0.5f)
{
    // Pixel centres lie at whole coordinates, so taking off half a pixel puts the edges between
    // pixels. Quad(2, 1, 5, 3) runs from 1.5 to 4.5 and from 0.5 to 2.5, which covers columns 2 to
    // 4 and rows 1 to 2. The corner order suits a strip of two triangles.
    return {{{left - 0.5f, top - 0.5f, z, 1, diffuse, 0, 0},
             {right - 0.5f, top - 0.5f, z, 1, diffuse, 1, 0},
             {left - 0.5f, bottom - 0.5f, z, 1, diffuse, 0, 1},
             {right - 0.5f, bottom - 0.5f, z, 1, diffuse, 1, 1}}};
}

void DrawQuad(Device& device, const std::array<ScreenVertex, 4>& quad)
{
    device.SetFvf(kScreenFvf);
    ASSERT_EQ(device.DrawPrimitiveUp(Primitive::TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), Result::Ok)
        << device.LastError();
}

// Needs at least width x height texels in argb, row by row from the top. The caller owns the
// returned texture and must release it; null comes back if creation failed. EXPECT is used because
// ASSERT cannot be used in a function that returns a value.
Texture* MakeTexture(Device& device, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    Texture* texture = nullptr;
    EXPECT_EQ(device.CreateTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    if (texture == nullptr)
        return nullptr;
    Surface* level = texture->SurfaceLevel(0);
    LockedRect locked;
    EXPECT_EQ(level->Lock(locked, nullptr, 0), Result::Ok);
    // Rows are copied one at a time because the pitch may be larger than width x 4 bytes; a single
    // copy of the whole block would then shift the later rows.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &argb[y * width], width * 4);
    EXPECT_EQ(level->Unlock(), Result::Ok);
    // Gives back the reference taken by SurfaceLevel. The texture keeps its level, and the
    // caller's reference to the texture is not touched.
    level->Release();
    return texture;
}

// Compares channel by channel so that a failure names the colour and the case. The tolerance is in
// steps of 1/255 and makes room for rounding in the graphics and in the expected value.
void ExpectNear(Rgba got, Rgba want, int tolerance, const std::string& what)
{
    EXPECT_NEAR(got.r, want.r, tolerance) << what << " red";
    EXPECT_NEAR(got.g, want.g, tolerance) << what << " green";
    EXPECT_NEAR(got.b, want.b, tolerance) << what << " blue";
    EXPECT_NEAR(got.a, want.a, tolerance) << what << " alpha";
}

class GlDeviceTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so states set by one test do not reach the next.
    // Lighting, depth testing and culling start off; a test about one of them turns it back on. If
    // no device is made, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        device = test::MakeGlDevice(kSize, kSize);
        ASSERT_NE(device, nullptr);
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    }
    // Reads the whole back buffer again on each call, so it shows the picture as it stands at that
    // moment. x and y must be below kSize, which is also the row length. After a failed read the
    // channels are -1, which no real pixel has, so even an exact comparison with 0 fails.
    Rgba Pixel(uint32_t x, uint32_t y)
    {
        std::vector<uint32_t> pixels = test::ReadBack(*device);
        return pixels.empty() ? Rgba{-1, -1, -1, -1} : FromArgb(pixels[y * kSize + x]);
    }
    std::unique_ptr<Device> device;
};

TEST_F(GlDeviceTest, TextureMapsTexelForTexel)
{
    std::vector<uint32_t> texels(kSize * kSize);
    // Gives neighbouring texels clearly different colours: texel 1 is 0xFF0D275B. The blue byte is
    // 91 x i modulo 256, and as 91 is odd, the 256 texels have 256 different blues, so a texel
    // drawn in the wrong place cannot pass for the right one.
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 0x010307u * 13u & 0xFFFFFFu);
    Texture* texture = MakeTexture(*device, kSize, kSize, texels);
    device->SetTexture(0, texture);
    // Argument 1 is left at its default, the texture, for both colour and alpha. The vertex colour
    // therefore plays no part and the comparison below can be exact, with no tolerance.
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    // Linear filtering shows any half-texel slip as a blend of neighbours.
    device->SetSamplerState(0, SamplerState::MagFilter, static_cast<uint32_t>(Filter::Linear));
    device->SetSamplerState(0, SamplerState::MinFilter, static_cast<uint32_t>(Filter::Linear));
    ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
    DrawQuad(*device, Quad(0, 0, kSize, kSize, 0xFFFFFFFF));
    std::vector<uint32_t> pixels = test::ReadBack(*device);
    ASSERT_EQ(pixels.size(), texels.size());
    for (uint32_t i = 0; i < texels.size(); ++i)
        ASSERT_EQ(pixels[i], texels[i]) << "pixel " << i % kSize << ", " << i / kSize;
    // The texture is unbound before the test lets go of it, so the device is not left with a
    // released texture on stage 0.
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GlDeviceTest, AMultisampledBackBufferSmoothsEdgesAndIsReadResolved)
{
    constexpr uint32_t kSamples = 4;
    if (!device->CheckMultisampleType(Format::X8R8G8B8, true, kSamples))
        GTEST_SKIP() << "this host's graphics take no multisampling";
    EXPECT_FALSE(device->CheckMultisampleType(Format::X8R8G8B8, true, 1)) << "one sample is no type";
    EXPECT_FALSE(device->CheckMultisampleType(Format::X8R8G8B8, true, kMostSamples + 1));

    // A white triangle across the square's diagonal on black: single-sampled, every pixel is one or the other;
    // multisampled, the pixels along the edge take shades between, and nothing else changes.
    const auto edgePixels = [&](uint32_t samples) {
        // Starts from the current presentation, so the size and format stay as they are and just
        // the sample count changes.
        PresentParams params = device->Presentation();
        params.multisampleType = samples;
        EXPECT_EQ(device->Reset(params), Result::Ok) << device->LastError();
        // A reset puts device states back to their defaults, so what SetUp chose has to be set
        // again here, or lighting and culling would affect the triangle.
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
        device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
        EXPECT_EQ(device->Clear(kClearTarget, 0xFF000000, 1.0f, 0), Result::Ok);
        // The three corners are the same white, so any other shade can come from partly covered
        // pixels alone. The corners (0, 0), (14.4, 4.8) and (3.2, 16) give slanted edges that cut
        // through many pixels.
        std::array<ScreenVertex, 3> triangle{{{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                              {kSize * 0.9f, kSize * 0.3f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                              {kSize * 0.2f, kSize * 1.0f, 0.5f, 1, 0xFFFFFFFF, 0, 0}}};
        device->SetFvf(kScreenFvf);
        EXPECT_EQ(device->DrawPrimitiveUp(Primitive::TriangleList, 1, triangle.data(), sizeof(ScreenVertex)),
                  Result::Ok);
        const std::vector<uint32_t> pixels = test::ReadBack(*device);
        EXPECT_EQ(device->Present(), Result::Ok);
        uint32_t between = 0;
        uint32_t white = 0;
        for (uint32_t pixel : pixels) {
            between += pixel != 0xFF000000u && pixel != 0xFFFFFFFFu;
            white += pixel == 0xFFFFFFFFu;
        }
        // With nothing drawn there would be no shades in between either, and the single-sampled
        // case would pass on an empty picture. Some white proves the triangle is there.
        EXPECT_GT(white, 0u) << samples << " samples";
        return between;
    };
    EXPECT_EQ(edgePixels(0), 0u);
    EXPECT_GT(edgePixels(kSamples), 0u);
    PresentParams params = device->Presentation();
    params.multisampleType = kMostSamples + 1;
    EXPECT_EQ(device->Reset(params), Result::NotAvailable) << "a count the graphics cannot take is refused";
}

TEST_F(GlDeviceTest, QuadCoversExactlyItsPixelsAndRowZeroIsTheTop)
{
    ASSERT_EQ(device->Clear(kClearTarget, 0xFF000000, 1.0f, 0), Result::Ok);
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    DrawQuad(*device, Quad(2, 1, 5, 3, 0xFFFF0000));
    std::vector<uint32_t> pixels = test::ReadBack(*device);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            // The rows count from the top of the picture. If the read-back were upside down, the
            // quad would turn up in rows 13 and 14 instead of 1 and 2 and the comparison would
            // fail.
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(pixels[y * kSize + x], inside ? 0xFFFF0000u : 0xFF000000u) << x << ", " << y;
        }
}

// Ties an operation to its formula on channels scaled to 0..1. The lambdas capture nothing, so
// they convert to plain function pointers. A formula may leave that range: subtract gives green 64
// - 96 = -32, which a pixel shows as 0.
struct StageCase {
    TextureOp op;
    double (*formula)(double a1, double a2, double texAlpha, double diffuseAlpha);
    const char* name;
};

TEST_F(GlDeviceTest, StageOperationsFollowTheirFormulas)
{
    // Argument 1 is the texture, argument 2 the vertex colour.
    const uint32_t texel = 0x80C04020;
    // The two colours differ in every channel, so swapped arguments show in select and subtract.
    // The alphas differ as well, 128 and 64: for red, blending 192 over 48 gives about 120 by the
    // texture's alpha and about 84 by the vertex's.
    const uint32_t diffuse = 0x40306090;
    const StageCase kCases[] = {
        {TextureOp::SelectArg1, [](double a, double, double, double) { return a; }, "select 1"},
        {TextureOp::SelectArg2, [](double, double b, double, double) { return b; }, "select 2"},
        {TextureOp::Modulate, [](double a, double b, double, double) { return a * b; }, "modulate"},
        {TextureOp::Modulate2x, [](double a, double b, double, double) { return 2 * a * b; }, "modulate 2x"},
        {TextureOp::Modulate4x, [](double a, double b, double, double) { return 4 * a * b; }, "modulate 4x"},
        {TextureOp::Add, [](double a, double b, double, double) { return a + b; }, "add"},
        {TextureOp::AddSigned, [](double a, double b, double, double) { return a + b - 0.5; }, "add signed"},
        {TextureOp::AddSigned2x, [](double a, double b, double, double) { return 2 * (a + b - 0.5); }, "signed 2x"},
        {TextureOp::Subtract, [](double a, double b, double, double) { return a - b; }, "subtract"},
        {TextureOp::AddSmooth, [](double a, double b, double, double) { return a + b - a * b; }, "add smooth"},
        {TextureOp::BlendDiffuseAlpha, [](double a, double b, double, double d) { return a * d + b * (1 - d); },
         "blend diffuse alpha"},
        {TextureOp::BlendTextureAlpha, [](double a, double b, double t, double) { return a * t + b * (1 - t); },
         "blend texture alpha"},
        {TextureOp::BlendTextureAlphaPremultiplied,
         [](double a, double b, double t, double) { return a + b * (1 - t); }, "blend premultiplied"},
    };
    // With a single texel, sampling gives the same colour all over the quad, whatever the
    // coordinates, so one pixel is enough to judge the operation.
    Texture* texture = MakeTexture(*device, 1, 1, {texel});
    device->SetTexture(0, texture);
    Rgba t = FromArgb(texel);
    Rgba d = FromArgb(diffuse);
    for (const StageCase& c : kCases) {
        // Colour and alpha run the same operation, so the alpha channel checks the formula a
        // fourth time with its own pair of values.
        device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(c.op));
        device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Texture));
        device->SetStageState(0, StageState::ColorArg2, static_cast<uint32_t>(TextureArg::Diffuse));
        device->SetStageState(0, StageState::AlphaOp, static_cast<uint32_t>(c.op));
        device->SetStageState(0, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Texture));
        device->SetStageState(0, StageState::AlphaArg2, static_cast<uint32_t>(TextureArg::Diffuse));
        ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
        DrawQuad(*device, Quad(0, 0, kSize, kSize, diffuse));
        // Scales the two channel values to 0..1, applies the formula together with both alphas,
        // and turns the result back into a byte. For modulate, red is 192 x 48 / 255, about 36.
        auto want = [&](int a, int b) { return Byte(c.formula(a / 255.0, b / 255.0, t.a / 255.0, d.a / 255.0)); };
        ExpectNear(Pixel(3, 3), {want(t.r, d.r), want(t.g, d.g), want(t.b, d.b), want(t.a, d.a)}, 2, c.name);
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GlDeviceTest, SecondStageCombinesWithTheFirstAndComplementAppliesToItsArgument)
{
    const uint32_t diffuse = 0xFF4080C0;
    const uint32_t factor = 0xFF808080;
    device->SetRenderState(RenderState::TextureFactor, factor);
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    // The complement is a flag joined to the argument by OR, and it turns the value into 1 -
    // value. It is set on the colour argument and not on the alpha argument, so alpha should go
    // through unchanged at 255.
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse) | kTextureArgComplement);
    device->SetStageState(0, StageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    // Current stands for the result of stage 0, which is how the stages are chained. Red 0x40 is
    // complemented to 191 and then multiplied by the factor's 128 / 255, giving about 96.
    device->SetStageState(1, StageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    device->SetStageState(1, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Current));
    device->SetStageState(1, StageState::ColorArg2, static_cast<uint32_t>(TextureArg::Factor));
    device->SetStageState(1, StageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(1, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Current));
    ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
    DrawQuad(*device, Quad(0, 0, kSize, kSize, diffuse));
    Rgba d = FromArgb(diffuse);
    auto want = [](int channel) { return Byte((1.0 - channel / 255.0) * (128 / 255.0)); };
    ExpectNear(Pixel(5, 5), {want(d.r), want(d.g), want(d.b), 255}, 2, "complement then modulate");
}

// Holds the two blend factors, the operation that joins them and the expected result for one
// channel. In the formula s and d are the source and destination channels, sa and da their alphas,
// on a scale of 0 to 1.
struct BlendCase {
    Blend source;
    Blend dest;
    BlendOp op;
    double (*formula)(double s, double sa, double d, double da);
    const char* name;
};

TEST_F(GlDeviceTest, BlendModesFollowTheirFormulas)
{
    // Chosen so that some results leave the range and must be held to it: add takes green to 64 +
    // 192 = 256, shown as 255, and reverse subtract takes red to 32 - 128 = -96, shown as 0.
    const uint32_t destination = 0xC0204080;
    const uint32_t source = 0x6080C040;
    // The last case names Zero as the destination factor, yet its formula uses 1 - source alpha:
    // BothSrcAlpha sets both factors and the destination factor given with it does not count.
    const BlendCase kCases[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add,
         [](double s, double sa, double d, double) { return s * sa + d * (1 - sa); }, "alpha"},
        {Blend::One, Blend::One, BlendOp::Add, [](double s, double, double d, double) { return s + d; }, "add"},
        {Blend::Zero, Blend::SrcColor, BlendOp::Add, [](double s, double, double d, double) { return d * s; },
         "multiply"},
        {Blend::DestAlpha, Blend::InvDestAlpha, BlendOp::Add,
         [](double s, double, double d, double da) { return s * da + d * (1 - da); }, "dest alpha"},
        {Blend::One, Blend::One, BlendOp::RevSubtract, [](double s, double, double d, double) { return d - s; },
         "reverse subtract"},
        {Blend::InvDestColor, Blend::Zero, BlendOp::Add, [](double s, double, double d, double) { return s * (1 - d); },
         "inverse dest colour"},
        {Blend::BothSrcAlpha, Blend::Zero, BlendOp::Add,
         [](double s, double sa, double d, double) { return s * sa + d * (1 - sa); }, "both source alpha"},
    };
    // Stage 0 hands on the vertex colour and alpha as they are, so the source values that reach
    // the blender are exactly those the formulas use.
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetStageState(0, StageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    Rgba s = FromArgb(source);
    Rgba d = FromArgb(destination);
    for (const BlendCase& c : kCases) {
        device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(c.source));
        device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(c.dest));
        device->SetRenderState(RenderState::BlendOp, static_cast<uint32_t>(c.op));
        // Blending reads what is already in the target, so the known destination colour must be
        // laid down again for each case; otherwise one case's result would feed the next.
        ASSERT_EQ(device->Clear(kClearTarget, destination, 1.0f, 0), Result::Ok);
        DrawQuad(*device, Quad(0, 0, kSize, kSize, source));
        // For the alpha case, red is 128 x 96 / 255 + 32 x 159 / 255, about 68.
        auto want = [&](int sc, int dc) { return Byte(c.formula(sc / 255.0, s.a / 255.0, dc / 255.0, d.a / 255.0)); };
        Rgba got = Pixel(7, 7);
        // Alpha is set to 0 on both sides, so this compares the colour channels and leaves the
        // blended alpha out of the check.
        ExpectNear({got.r, got.g, got.b, 0}, {want(s.r, d.r), want(s.g, d.g), want(s.b, d.b), 0}, 2, c.name);
    }
}

TEST_F(GlDeviceTest, AlphaTestKeepsOnlyPassingPixels)
{
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetStageState(0, StageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(Compare::Greater));
    device->SetRenderState(RenderState::AlphaRef, 0x80);
    ASSERT_EQ(device->Clear(kClearTarget, 0xFF000000, 1.0f, 0), Result::Ok);
    DrawQuad(*device, Quad(0, 0, 8, kSize, 0x80FFFFFF));      // equal to the reference: dropped
    DrawQuad(*device, Quad(8, 0, kSize, kSize, 0x81FFFFFF));  // above it: kept
    // The target was cleared to black and both quads are white, so red 0 means the pixel was
    // dropped and red 255 means it was kept. Greater is strict: 0x80 against 0x80 fails, 0x81
    // passes.
    EXPECT_EQ(Pixel(3, 3).r, 0);
    EXPECT_EQ(Pixel(12, 3).r, 255);
}

// A world-space quad facing the camera at a given distance, drawn through the transforms.
struct WorldVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
};
constexpr uint32_t kWorldFvf = fvf::kXyz | fvf::kNormal | fvf::kDiffuse;

// Row vectors are used, so m[2][3] = 1 copies view z into w, and m[3][3] must be cleared because a
// new matrix starts as the identity. After the division, depth is 0 at the near plane and 1 at the
// far one. farPlane must be greater than nearPlane; equal values would divide by zero.
Matrix4 Perspective(float nearPlane, float farPlane)
{
    // A 90-degree view: x and y reach the edges at |x| = z.
    Matrix4 m;
    m.m[0][0] = 1;
    m.m[1][1] = 1;
    m.m[2][2] = farPlane / (farPlane - nearPlane);
    m.m[2][3] = 1;
    m.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    m.m[3][3] = 0;
    return m;
}

// The corners are z away from the axis at distance z, so after the division by w they land on -1
// and 1, and the quad fills the 90-degree view at any distance. z must lie between the near and
// far planes, or the quad is clipped away.
void DrawWorldQuad(Device& device, float z, uint32_t diffuse, Vector3 normal)
{
    std::array<WorldVertex, 4> quad{{{-z, z, z, normal.x, normal.y, normal.z, diffuse},
                                     {z, z, z, normal.x, normal.y, normal.z, diffuse},
                                     {-z, -z, z, normal.x, normal.y, normal.z, diffuse},
                                     {z, -z, z, normal.x, normal.y, normal.z, diffuse}}};
    device.SetFvf(kWorldFvf);
    ASSERT_EQ(device.DrawPrimitiveUp(Primitive::TriangleStrip, 2, quad.data(), sizeof(WorldVertex)), Result::Ok)
        << device.LastError();
}

TEST_F(GlDeviceTest, FogFollowsItsFormulas)
{
    const uint32_t colour = 0xFFE08020;
    const uint32_t fogColour = 0xFF204060;
    device->SetTransform(TransformSlot::Projection, Perspective(1.0f, 100.0f));
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::FogColor, fogColour);
    // Render states are 32-bit integers, so the floating-point values are passed as their bit
    // patterns. A plain conversion to an integer would turn the density 0.1 into 0.
    device->SetRenderState(RenderState::FogStart, FloatBits(2.0f));
    device->SetRenderState(RenderState::FogEnd, FloatBits(12.0f));
    device->SetRenderState(RenderState::FogDensity, FloatBits(0.1f));
    // factor is the share of the object's own colour that is left: 1 means no fog, 0 nothing but
    // fog.
    struct FogCase {
        RenderState modeState;
        FogMode mode;
        double distance;
        double factor;
    };
    // Distances are in view units, also for the table modes. Projected depth would not do: at
    // distance 9 it is about 0.9, which is below the fog start of 2 and would give no fog at all.
    const FogCase kCases[] = {
        {RenderState::FogVertexMode, FogMode::Linear, 6.0, (12.0 - 6.0) / (12.0 - 2.0)},
        {RenderState::FogTableMode, FogMode::Linear, 9.0, (12.0 - 9.0) / (12.0 - 2.0)},
        {RenderState::FogTableMode, FogMode::Exp, 5.0, std::exp(-0.1 * 5.0)},
        {RenderState::FogTableMode, FogMode::Exp2, 7.0, std::exp(-(0.1 * 7.0) * (0.1 * 7.0))},
    };
    Rgba c = FromArgb(colour);
    Rgba f = FromArgb(fogColour);
    for (const FogCase& k : kCases) {
        // Both modes are switched off before one is set, so the mode of the case before cannot
        // stay on and add its own fog.
        device->SetRenderState(RenderState::FogVertexMode, 0);
        device->SetRenderState(RenderState::FogTableMode, 0);
        device->SetRenderState(k.modeState, static_cast<uint32_t>(k.mode));
        ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
        DrawWorldQuad(*device, static_cast<float>(k.distance), colour, {0, 0, -1});
        // In the first case the factor is (12 - 6) / 10 = 0.6, so red is 0.6 x 224 + 0.4 x 32,
        // about 147.
        auto want = [&](int a, int b) { return Byte(k.factor * a / 255.0 + (1 - k.factor) * b / 255.0); };
        ExpectNear(Pixel(8, 8), {want(c.r, f.r), want(c.g, f.g), want(c.b, f.b), 255}, 2,
                   "fog mode " + std::to_string(static_cast<int>(k.mode)));
    }
}

TEST_F(GlDeviceTest, DirectionalLightsFollowTheLightingFormula)
{
    device->SetTransform(TransformSlot::Projection, Perspective(1.0f, 100.0f));
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetRenderState(RenderState::Ambient, 0xFF202020);
    // Takes the diffuse colour from the material, so the white in the vertices of the quad has no
    // part in the result.
    device->SetRenderState(RenderState::DiffuseMaterialSource, static_cast<uint32_t>(MaterialSource::Material));
    Material material;
    material.diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
    material.ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    material.emissive = {0.05f, 0.0f, 0.1f, 0.0f};
    device->SetMaterial(material);
    Light first;
    first.direction = {0.0f, 0.0f, 1.0f};  // straight into the screen, onto a quad facing the camera
    first.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    Light second;
    // A direction points the way the light travels, and the quad's normal (0, 0, -1) faces against
    // it. This vector has length 1.41, so it must be normalised: the cosine is then 0.707, where
    // the raw vector would give 1 and too bright a result.
    second.direction = {1.0f, 0.0f, 1.0f};  // at 45 degrees
    second.diffuse = {0.2f, 0.4f, 0.6f, 1.0f};
    second.ambient = {0.1f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(device->SetLight(0, first), Result::Ok);
    ASSERT_EQ(device->SetLight(1, second), Result::Ok);
    // Setting a light stores its values; it adds nothing to the picture until it is enabled as
    // well.
    ASSERT_EQ(device->LightEnable(0, true), Result::Ok);
    ASSERT_EQ(device->LightEnable(1, true), Result::Ok);
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
    DrawWorldQuad(*device, 4.0f, 0xFFFFFFFF, {0, 0, -1});
    const double cos45 = std::sqrt(0.5);
    const double globalAmbient = 0x20 / 255.0;
    // Emissive light is added as it is, the material's ambient scales the global and the light's
    // own ambient, and its diffuse scales both lights by their cosines. Red: 0.05 + 0.5 x (0.125 +
    // 0.1) + 0.8 x (0.5 + 0.2 x 0.707), about 0.676, or 172.
    auto channel = [&](double emissive, double ambientMaterial, double diffuseMaterial, double lightAmbient, double d0,
                       double d1) {
        return Byte(emissive + ambientMaterial * (globalAmbient + lightAmbient) + diffuseMaterial * (d0 + d1 * cos45));
    };
    ExpectNear(Pixel(8, 8),
               {channel(0.05, 0.5, 0.8, 0.1, 0.5, 0.2), channel(0.0, 0.5, 0.6, 0.0, 0.5, 0.4),
                channel(0.1, 0.5, 0.4, 0.0, 0.5, 0.6), 255},
               2, "two directional lights");
}

TEST_F(GlDeviceTest, CullingFollowsScreenWinding)
{
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CounterClockwise));
    // Clockwise on the screen: top-left, top-right, bottom-left.
    std::array<ScreenVertex, 3> clockwise{
        {{0, 0, 0.5f, 1, 0xFF00FF00, 0, 0}, {16, 0, 0.5f, 1, 0xFF00FF00, 0, 0}, {0, 16, 0.5f, 1, 0xFF00FF00, 0, 0}}};
    // Swapping the last two corners turns the winding round while the triangle covers the same
    // pixels, so culling alone can make the difference.
    std::array<ScreenVertex, 3> counter{clockwise[0], clockwise[2], clockwise[1]};
    device->SetFvf(kScreenFvf);
    ASSERT_EQ(device->Clear(kClearTarget, 0, 1.0f, 0), Result::Ok);
    // The triangle to be culled goes first, onto a cleared target. After the visible one its
    // pixels would already be green, and the check could not tell whether it was culled.
    ASSERT_EQ(device->DrawPrimitiveUp(Primitive::TriangleList, 1, counter.data(), sizeof(ScreenVertex)), Result::Ok);
    EXPECT_EQ(Pixel(2, 2).g, 0) << "a counter-clockwise triangle is culled";
    ASSERT_EQ(device->DrawPrimitiveUp(Primitive::TriangleList, 1, clockwise.data(), sizeof(ScreenVertex)), Result::Ok);
    EXPECT_EQ(Pixel(2, 2).g, 255) << "a clockwise one is drawn";
}

TEST_F(GlDeviceTest, DepthRangeOfTheViewportScalesProjectedDepth)
{
    // SetUp turned depth testing off; here it is needed, both to store the triangle's depth and to
    // test the quads against it.
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(Compare::Less));
    device->SetStageState(0, StageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->SetStageState(0, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
    Matrix4 identity;
    device->SetTransform(TransformSlot::Projection, identity);
    // With an identity projection, z is the depth itself: 0.5 maps to 0.25 + 0.5 x 0.5 = 0.5 in [0.25, 0.75].
    ASSERT_EQ(device->SetViewport({0, 0, kSize, kSize, 0.25f, 0.75f}), Result::Ok);
    ASSERT_EQ(device->Clear(kClearTarget | kClearDepth, 0, 1.0f, 0), Result::Ok);
    // One oversized triangle covers the whole view: its corners reach 3 and -3, and the part
    // outside -1..1 is clipped away. That leaves red and a depth of 0.5 on all pixels.
    std::array<WorldVertex, 3> triangle{{{-1, 1, 0.5f, 0, 0, -1, 0xFFFF0000},
                                         {3, 1, 0.5f, 0, 0, -1, 0xFFFF0000},
                                         {-1, -3, 0.5f, 0, 0, -1, 0xFFFF0000}}};
    device->SetFvf(kWorldFvf);
    ASSERT_EQ(device->DrawPrimitiveUp(Primitive::TriangleList, 1, triangle.data(), sizeof(WorldVertex)), Result::Ok);
    // A screen quad at 0.49 passes, one at 0.51 fails against the stored 0.5.
    DrawQuad(*device, Quad(0, 0, 8, kSize, 0xFF00FF00, 0.49f));
    DrawQuad(*device, Quad(8, 0, kSize, kSize, 0xFF0000FF, 0.51f));
    // On the left the nearer quad replaced red with green. On the right the farther quad was
    // refused, so red is still there and no blue was written.
    EXPECT_EQ(Pixel(3, 8).g, 255);
    EXPECT_EQ(Pixel(12, 8).r, 255);
    EXPECT_EQ(Pixel(12, 8).b, 0);
}

}  // namespace
