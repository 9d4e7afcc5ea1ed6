// The framework on the OpenGL device: recovery from a lost device, and a host with no usable OpenGL.
#include "../gl_fixture.h"
#include "../layer_fixture.h"

#include "platform/graphics/recording_device.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace render;
namespace gfx = platform::gfx;

constexpr uint32_t kSide = 32;

// Vertices are copied into the ring as raw bytes, so the field order has to match kColourFvf:
// transformed position with rhw first, then the packed colour. Four floats and one uint32_t make
// 20 bytes, which kRing and the bind in DrawScene both use as the stride.
struct ColourVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};
constexpr uint32_t kColourFvf = gfx::fvf::kXyzRhw | gfx::fvf::kDiffuse;
constexpr uint32_t kRingBytes = 4096;

// The game's way of drawing: states through the layer, geometry through a ring of the default pool that is given
// back before a reset and made again after it.
class GlApp : public D3DApp {
public:
    // These are starting values. A test may still change them, or set a factory, between
    // construction and D3DAppCreate, as the one asking for 1024 x 768 does.
    GlApp()
    {
        desiredWidth = kSide;
        desiredHeight = kSide;
        hiddenWindow = true;
        presentInterval = 0;
    }
    // The pair of overrides hands the framework's restore and release steps on to the device
    // layer, which is where RingCallback is registered. Without this forwarding the ring would not
    // follow the device through a reset.
    uint32_t RestoreDeviceResources() override
    {
        DeviceNotifyRestore();
        return kAppOk;
    }
    uint32_t ReleaseDeviceResources() override
    {
        DeviceNotifyInvalidate();
        return kAppOk;
    }
    // Messages are collected instead of shown, so no test waits on a dialog. Text is appended, so
    // several messages in a row are kept and can be searched or printed when an expectation fails.
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

const BufferRingDesc kRing{0, kRingBytes, kRingTypeVertex << kRingTypeShift, kColourFvf, sizeof(ColourVertex)};

// One function serves both directions: true gives the ring back, false makes it. The first test
// also calls it by hand with false, so the first ring and the one after a reset are built the same
// way.
void RingCallback(bool invalidate)
{
    if (invalidate) {
        DynamicBuffersRelease();
        return;
    }
    std::array<const BufferRingDesc*, 2> list{&kRing, nullptr};
    (void)DynamicBuffersCreate(list);
}

// Returns void because gtest's ASSERT macros need that. The states go through the cached setters
// on both passes, so a value wrongly taken as still set on the reset device would show up as a
// different picture.
void DrawScene()
{
    SetClearColor(0xFF102030);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::ZEnable), 0);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::AlphaBlendEnable), 1);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::SrcBlend),
                         static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::DestBlend),
                         static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp),
                               static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorArg1),
                               static_cast<uint32_t>(gfx::TextureArg::Diffuse));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaOp),
                               static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaArg1),
                               static_cast<uint32_t>(gfx::TextureArg::Diffuse));
    // The three alphas differ (0x80, 0xC0, 0xFF), so the picture depends on the blend states too.
    // At the first corner red comes to about 255 x 0.5 + 16 x 0.5 = 136 over the clear colour's
    // 0x10.
    const std::array<ColourVertex, 3> triangle{
        {{2, 2, 0.5f, 1, 0x80FF0000}, {30, 4, 0.5f, 1, 0xC000FF00}, {6, 28, 0.5f, 1, 0xFF0000FF}}};
    void* data = nullptr;
    bool wrapped = false;
    // The order matters: lock to get the write position, copy 3 x 20 = 60 bytes, advance by that
    // amount, unlock, and then bind and draw. The draw starts at vertex 0, so the triangle must
    // lie at the start of the ring.
    DynamicBuffer* ring = DynamicBufferLockAt(0, sizeof triangle, data, wrapped);
    ASSERT_NE(data, nullptr);
    std::memcpy(data, triangle.data(), sizeof triangle);
    DynamicBufferAdvance(ring, sizeof triangle);
    DynamicBufferUnlock(ring);
    DynamicBufferBind(ring, sizeof(ColourVertex), nullptr, 0);
    SetFVFCached(kColourFvf);
    ASSERT_EQ(DevDrawPrimitive(gfx::Primitive::TriangleList, 0, 1), gfx::Result::Ok) << LayerDevice()->LastError();
}

TEST(FrameworkTest, AForcedDeviceResetGivesTheSamePicture)
{
    test::MakeGlDevice(1, 1);  // chooses the off-screen driver where there is no display
    GlApp app;
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    DeviceResetCallbackAdd(RingCallback);
    // The application was created before the callback was registered, so its first restore could
    // not build the ring. This call does it.
    RingCallback(false);
    ASSERT_EQ(GlibInit(0), kGlibOk);

    ASSERT_TRUE(GfxBeginFrame());
    DrawScene();
    GfxEndFrame();
    std::vector<uint32_t> before = test::ReadBack(*app.device);
    // A failed read may give an empty vector. Stopping here keeps the index into the picture
    // further down within bounds.
    ASSERT_EQ(before.size(), size_t{app.backBuffer.width} * app.backBuffer.height);

    app.device->ForceLost();
    EXPECT_EQ(D3DAppCheckDevice(app), kAppOk) << "a device that can be reset is reset by the check";
    ASSERT_TRUE(GfxBeginFrame());
    DynamicBuffersRewind();
    DrawScene();
    GfxEndFrame();
    std::vector<uint32_t> after = test::ReadBack(*app.device);
    EXPECT_EQ(after, before);
    // Two blank pictures would also be equal, so one pixel is checked against the clear colour.
    // Pixel (8, 4) lies inside the triangle: at x = 8 its upper edge is at about y = 2.4, and at y
    // = 4 its left edge is at about x = 2.3.
    EXPECT_NE(before[4 * app.backBuffer.width + 8], 0xFF102030u) << "the triangle is in the picture";

    EXPECT_EQ(GlibShutdown(), kGlibOk);
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
}

TEST(FrameworkTest, WithNoUsableOpenGlTheProgramSaysSoAndCloses)
{
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because a pointer from getenv may no longer hold after setenv. The
    // pointer itself is later compared with null only, which tells a variable that was unset from
    // one set to empty text.
    std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    test::LetGlLibraryGo();
    GlApp app;
    uint32_t result = D3DAppCreate(app);
    // The environment belongs to the whole process, so it is put back before the results are
    // checked and later tests find the driver choice they started with.
    if (previous != nullptr)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(result, kNoGraphics);
    EXPECT_NE(app.messages.find("Could not initialize OpenGL 3.3"), std::string::npos) << app.messages;
    EXPECT_NE(app.messages.find("will now exit."), std::string::npos);
    EXPECT_TRUE(D3DAppCloseRequested(app));
    EXPECT_EQ(app.device, nullptr);
}

TEST(FrameworkTest, OnADisplayOfOneSizeTheWindowKeepsTheSizeAskedFor)
{
    const gfx::DisplayMode desktop{1280, 1024, 60, gfx::Format::X8R8G8B8};
    GlApp app;
    app.desiredWidth = 1024;
    app.desiredHeight = 768;
    app.desiredBits = 32;
    // The factory stands in for the real device and describes a display with a single 1280 x 1024
    // mode. OfferCommonSizes then adds smaller ones, which is what lets the request for 1024 x 768
    // be met.
    app.factory = [&](const gfx::WindowDesc&, const gfx::PresentParams& params, std::string&) {
        auto device = std::make_unique<gfx::RecordingDevice>(params);
        device->desktop = desktop;
        device->modes = {desktop};
        gfx::OfferCommonSizes(device->modes, desktop);
        return device;
    };
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    EXPECT_EQ(app.clientRect, (gfx::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(app.presentation.backBufferWidth, 1024u);
    EXPECT_EQ(app.presentation.backBufferHeight, 768u);
    D3DAppReleaseAll(app);
}

TEST(FrameworkTest, PausesNestAndAnUnmatchedResumeLeavesTheApplicationReady)
{
    GlApp app;
    app.factory = [](const gfx::WindowDesc&, const gfx::PresentParams& params, std::string&) {
        return std::make_unique<gfx::RecordingDevice>(params);
    };
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    // The return value is the nesting count after the call. An unmatched resume stays at 0; if it
    // went to -1, the next pause would bring the count to 0 and leave the application running
    // under an open menu.
    EXPECT_EQ(D3DAppPause(app, false), 0);
    EXPECT_TRUE(app.ready);
    EXPECT_EQ(D3DAppPause(app, true), 1);
    EXPECT_EQ(D3DAppPause(app, true), 2);
    EXPECT_FALSE(app.ready);
    EXPECT_EQ(D3DAppPause(app, false), 1);
    EXPECT_FALSE(app.ready) << "one menu is still open";
    EXPECT_EQ(D3DAppPause(app, false), 0);
    EXPECT_TRUE(app.ready);
    D3DAppReleaseAll(app);
}

TEST(FrameworkTest, AMinimisedWindowDrawsNothingAndAResizedOneResetsToItsNewClientSize)
{
    GlApp app;
    gfx::RecordingDevice* device = nullptr;
    app.factory = [&](const gfx::WindowDesc&, const gfx::PresentParams& params, std::string&) {
        auto made = std::make_unique<gfx::RecordingDevice>(params);
        // The application takes ownership of the device, so the test keeps a plain pointer for
        // looking at the recorded calls. It must not be used after D3DAppReleaseAll.
        device = made.get();
        return made;
    };
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    ASSERT_TRUE(app.active);
    ASSERT_TRUE(app.windowed);
    DeviceLayerInit();
    const uint32_t width = app.presentation.backBufferWidth;
    D3DAppWindowEvent(app, WindowEvent::Minimised);
    EXPECT_FALSE(app.active);
    // A resize while minimised changes nothing: only a window that draws takes its new size.
    D3DAppWindowEvent(app, WindowEvent::SizeMoveEnd, 64, 48);
    EXPECT_EQ(app.presentation.backBufferWidth, width);
    D3DAppWindowEvent(app, WindowEvent::Restored);
    EXPECT_TRUE(app.active);

    // Clearing the record first means the count below covers this one resize and no reset from the
    // creation or the restore.
    device->ClearCalls();
    D3DAppWindowEvent(app, WindowEvent::SizeMoveEnd, 64, 48);
    EXPECT_EQ(device->Count("Reset 64 48"), 1u);
    EXPECT_EQ(app.clientRect, (gfx::Rect{0, 0, 64, 48}));
    EXPECT_EQ(app.backBuffer.width, 64u);
    EXPECT_EQ(app.backBuffer.height, 48u);
    EXPECT_TRUE(app.ready);
    // The same size again is no change, and no reset.
    device->ClearCalls();
    D3DAppWindowEvent(app, WindowEvent::SizeMoveEnd, 64, 48);
    EXPECT_EQ(device->Count("Reset "), 0u);
    EXPECT_TRUE(app.messages.empty()) << app.messages;
    DeviceLayerShutdown();
    D3DAppReleaseAll(app);
}

TEST(FrameworkTest, OnlyADisplayOfOneSizeIsOfferedTheCommonSizesBelowIt)
{
    const gfx::DisplayMode desktop{1280, 1024, 60, gfx::Format::X8R8G8B8};
    std::vector<gfx::DisplayMode> modes{desktop};
    gfx::OfferCommonSizes(modes, desktop);
    EXPECT_NE(std::find(modes.begin(), modes.end(), gfx::DisplayMode{1024, 768, 60, gfx::Format::X8R8G8B8}),
              modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), gfx::DisplayMode{640, 480, 60, gfx::Format::R5G6B5}), modes.end());
    // The desktop size was in the list already, so exactly one entry shows that it was not added a
    // second time.
    EXPECT_EQ(
        std::count_if(modes.begin(), modes.end(), [](const auto& m) { return m.width == 1280 && m.height == 1024; }),
        1);
    for (const gfx::DisplayMode& mode : modes)
        EXPECT_TRUE(mode.width <= desktop.width && mode.height <= desktop.height);

    std::vector<gfx::DisplayMode> listed{desktop, {800, 600, 60, gfx::Format::X8R8G8B8}};
    const std::vector<gfx::DisplayMode> before = listed;
    gfx::OfferCommonSizes(listed, desktop);
    EXPECT_EQ(listed, before) << "a display with a list of its own keeps it";
}

TEST(BufferLocks, ASizeOfNoneLocksToTheEndAndOneLockAtATime)
{
    gfx::RecordingDevice device(gfx::PresentParams{});
    gfx::VertexBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(64, 0, 0, gfx::Pool::Managed, buffer), gfx::Result::Ok);
    void* bytes = nullptr;
    void* again = nullptr;
    // Offset 16 with size 0 means the rest of the buffer, 64 - 16 = 48 bytes, the length the
    // memset below fills.
    ASSERT_EQ(buffer->Lock(16, 0, bytes, 0), gfx::Result::Ok);
    EXPECT_EQ(buffer->Lock(0, 4, again, 0), gfx::Result::InvalidCall) << "a second lock";
    std::memset(bytes, 0xAB, 48);  // to the end: a sanitizer sees any overrun
    EXPECT_EQ(buffer->Unlock(), gfx::Result::Ok);
    EXPECT_EQ(buffer->Unlock(), gfx::Result::InvalidCall);
    // The buffer is unlocked by now, so these refusals come from the range alone: 60 + 8 = 68 is
    // past 64. Offset 65 must be refused before the remaining length is worked out, since 64 - 65
    // would wrap in unsigned arithmetic.
    EXPECT_EQ(buffer->Lock(60, 8, bytes, 0), gfx::Result::InvalidCall) << "past the end";
    EXPECT_EQ(buffer->Lock(65, 0, bytes, 0), gfx::Result::InvalidCall);
    buffer->Release();
}

TEST(FrameworkTest, GuidTextHasTheRegistryLayout)
{
    // The first three fields are little-endian and print reversed: 78 56 34 12 becomes 12345678,
    // BC 9A becomes 9ABC, F0 DE becomes DEF0. The last eight bytes print in the order they are
    // stored.
    std::array<uint8_t, 16> guid{0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(GuidToText(guid), "{12345678-9ABC-DEF0-0102-030405060708}");
}

}  // namespace
