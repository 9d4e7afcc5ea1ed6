// The loading screen drawn from its own thread on the OpenGL device, while the main thread works on the device
// under the same lock.
#include "../gl_fixture.h"

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "platform/clock.h"
#include "platform/window/window_events.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/screen/loading_pictures.h"
#include "render/screen/loading_screen.h"
#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace render;
namespace gfx = platform::gfx;

constexpr uint32_t kBackground = 0xFF3366CC;
constexpr uint32_t kFrameColours[] = {0xFFFF0000, 0xFF00FF00};
constexpr uint32_t kWaitMs = 5000;

// Collects message texts in a string instead of showing them, so a failed D3DAppCreate can print
// its reason in the assertion.
class QuietApp : public D3DApp {
public:
    QuietApp()
    {
        hiddenWindow = true;
        presentInterval = 0;
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

// Makes a one-level managed texture filled with a single colour, or returns null if it cannot be
// created. The caller owns the result and gives it back through ReleaseTextureCounted.
gfx::Texture* Solid(uint32_t width, uint32_t height, uint32_t argb)
{
    gfx::Texture* texture = CreateTextureCounted(width, height, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    std::vector<uint32_t> texels(size_t{width} * height, argb);
    gfx::Surface* level = texture->SurfaceLevel(0);
    (void)LoadSurfaceFromMemory(level, texels.data(), gfx::Format::A8R8G8B8, width * 4, width, height);
    // Gives back the reference that SurfaceLevel took. With it still held, the later checks that
    // ReleaseTextureCounted returns 0 would fail.
    level->Release();
    return texture;
}

TEST(LoadingScreenTest, LockDoesNothingWhileNoScreenRuns)
{
    LoadingScreenLock();
    LoadingScreenUnlock();
    EXPECT_EQ(LoadingMode(), kLoadingModeNone);
}

TEST(LoadingScreenTest, ExtentShowsOnlyTheImagePartOfAPaddedTexture)
{
    // A 600 by 1 image sits in a 1024 by 2 texture, because both edges round up to a power of two.
    // The visible part is then 600/1024 across and 1/2 down.
    auto [u, v] = LoadingPictureExtent({nullptr, 600, 1});
    EXPECT_FLOAT_EQ(u, 600.0f / 1024.0f);
    EXPECT_FLOAT_EQ(v, 0.5f) << "the power of two is at least 2";
    // The rectangle is given as left, right, top, bottom. On a width of 400, 100 becomes 100/400 *
    // 2 - 1 = -0.5 and 300 becomes 0.5.
    LoadingRect clip = LoadingRectToClip({100, 300, 0, 200}, 400, 420);
    EXPECT_FLOAT_EQ(clip.left, -0.5f);
    EXPECT_FLOAT_EQ(clip.right, 0.5f);
    EXPECT_FLOAT_EQ(clip.top, 1.0f);
    // Heights scale by 2.1 rather than 2, so row 200 of 420 lands on 1 - 1 = 0 and the bottom edge
    // of the screen is reached at row 400.
    EXPECT_FLOAT_EQ(clip.bottom, 1.0f - 2.1f / 420.0f * 200.0f);
}

TEST(LoadingScreenTest, TheThreadDrawsWhileTheMainThreadWorksUnderTheLock)
{
    test::MakeGlDevice(1, 1).reset();  // chooses the off-screen driver where there is no display
    QuietApp app;
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DeviceLayerInit();
    PrimBatchInit();
    // Picture 0 is the background and the ones after it are the animation frames, which is the
    // order the two load calls below rely on.
    std::vector<LoadingPicture> set{{Solid(64, 32, kBackground), 64, 32},
                                    {Solid(8, 8, kFrameColours[0]), 8, 8},
                                    {Solid(8, 8, kFrameColours[1]), 8, 8}};
    LoadingScreenLoadBackground(set);
    // Against the 64 by 32 background, columns 16 to 48 are the middle half of the width and rows
    // 0 to 8 lie at the top. The pixel checks at the end sample by this placement.
    LoadingScreenLoadFrames(set, 2, {16, 48, 0, 8});
    LoadingScreenStart(0, false, 1);
    uint32_t start = platform::Milliseconds();
    for (int i = 0; i < 10; ++i) {
        LoadingScreenLock();
        // Work on the same state the thread draws with: the shadows and the device's context.
        SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::FogEnable), static_cast<uint32_t>(i % 2));
        // Creating and releasing a texture inside the lock uses the device from this thread while
        // the drawing thread is kept out. The sleep after the unlock gives that thread room to
        // draw.
        gfx::Texture* work = Solid(16, 16, 0xFFFFFFFF);
        EXPECT_NE(work, nullptr);
        EXPECT_EQ(ReleaseTextureCounted(work), 0u);
        LoadingScreenUnlock();
        platform::Sleep(3);
    }
    // The wait is bounded by kWaitMs, so a thread that stops drawing fails the check below instead
    // of hanging the test.
    while (LoadingFramesDrawn() < 6 && platform::Milliseconds() - start < kWaitMs)
        platform::Sleep(5);
    EXPECT_GE(LoadingFramesDrawn(), 6u);
    // Typed and clicked at the picture: dropped when it goes; the loss of focus stays for the game.
    platform::PostWindowEvent({platform::WindowMessage::KeyDown, platform::kKeyEnter});
    platform::PostWindowEvent({platform::WindowMessage::FocusLost});
    platform::PostWindowEvent({platform::WindowMessage::LeftDown});
    // The count is of the events dropped: the key press and the click. The focus event posted
    // between them must be the one event left in the queue.
    EXPECT_EQ(LoadingScreenStop(), 2u);
    EXPECT_EQ(LoadingMode(), kLoadingModeNone);
    const std::optional<platform::WindowEvent> left = platform::PollWindowEvent();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->message, platform::WindowMessage::FocusLost);
    EXPECT_FALSE(platform::PollWindowEvent().has_value());

    // The last frame the thread presented is still in the back buffer.
    std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    ASSERT_FALSE(pixels.empty());
    // The last pixel is the bottom right corner, which lies outside the frame's rectangle.
    EXPECT_EQ(pixels.back(), kBackground) << "the background covers the screen";
    uint32_t width = app.backBuffer.width;
    uint32_t frameX = width / 2;
    // Row 2 at the middle column falls inside the frame's rectangle. Either frame colour is
    // accepted, since timing decides which frame was drawn last.
    uint32_t frame = pixels[2 * width + frameX];
    EXPECT_TRUE(frame == kFrameColours[0] || frame == kFrameColours[1]) << std::hex << frame;
    PrimBatchShutdown();
    // The test still owns these textures after the stop. A count of 0 shows that nobody else kept
    // a reference to them.
    for (const LoadingPicture& p : set)
        EXPECT_EQ(ReleaseTextureCounted(p.texture), 0u);
    DeviceLayerShutdown();
}

TEST(LoadingScreenTest, ThePicturesOfACompiledItemBecomeTexturesOfPowerOfTwoEdges)
{
    constexpr uint32_t kHeapBytes = 8 << 20;
    constexpr uint32_t kMatchItem = 14;
    constexpr uint32_t kPicturesItem = 1;
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
              core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / "loaddata.dat", std::ios::binary);
    std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    core::ResFileT* file = core::ResOpenMemory(bytes, "loaddata.dat");
    ASSERT_NE(file, nullptr) << "the content build writes loaddata.dat";
    // The item is itself a resource file, so the pictures are reached in two steps: item 14 of the
    // outer file, then item 1 inside it.
    core::ResFileT* item = core::ResOpenNested(file, kMatchItem, core::MemHeapId::Main, core::ResNestedMode::Copy);
    ASSERT_NE(item, nullptr);
    std::byte* image = core::ResGetItem(item, kPicturesItem, core::MemHeapId::Main);
    ASSERT_NE(image, nullptr);

    test::MakeGlDevice(1, 1).reset();
    QuietApp app;
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DeviceLayerInit();
    {
        // The set lives in its own block so that it is destroyed before the device layer shuts
        // down.
        LoadingPictureSet set;
        ASSERT_TRUE(set.Load({image, core::ResGetItemSize(item, kPicturesItem)}));
        ASSERT_GE(set.Pictures().size(), 2u) << "a background and at least one frame";
        for (const LoadingPicture& picture : set.Pictures()) {
            const gfx::SurfaceDesc desc = picture.texture->LevelDesc(0);
            // The picture keeps the size of its image, while the texture may be larger because of
            // the padding.
            EXPECT_GE(desc.width, picture.width);
            // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 600 &
            // 599 is 592.
            EXPECT_EQ(desc.width & (desc.width - 1), 0u) << "a power of two";
            EXPECT_EQ(desc.height & (desc.height - 1), 0u);
        }
        const std::vector<std::byte> broken(16);
        // The set still holds the pictures of the good load at this point, so the refusal must
        // also clear those.
        EXPECT_FALSE(set.Load(broken));
        EXPECT_TRUE(set.Pictures().empty()) << "a failed load leaves nothing behind";
    }
    DeviceLayerShutdown();
    (void)core::ResReleaseItem(item, kPicturesItem);
    (void)core::ResClose(item);
    (void)core::ResClose(file);
    (void)core::ResShutdown();
    core::MemShutdown();
}

}  // namespace
