// Screen transitions: their progress from frame to frame, and a cross-fade drawn on the OpenGL device.
#include "../gl_fixture.h"
#include "../layer_fixture.h"

#include "core/memory/heap.h"
#include "render/device/device_layer.h"
#include "render/screen/primitive_batcher.h"
#include "render/screen/screen_transitions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Holds the reports in the order they arrive. The fixture clears it before each of its tests; the
// cross-fade test has no fixture and clears it itself.
std::vector<std::pair<TransitionPhase, float>> gReports;
void Report(TransitionPhase phase, float progress)
{
    gReports.emplace_back(phase, progress);
}

// The main heap the screen copy is measured against.
class TransitionHeap {
public:
    // The result is kept in ok because gtest's fatal assertions return from the function and
    // cannot be used in a constructor.
    explicit TransitionHeap(uint32_t bytes)
    {
        ok = core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, bytes, 32}) == core::ErrorCode::Ok;
    }
    ~TransitionHeap() { core::MemShutdown(); }
    bool ok = false;
};

// A cross-fade can start in the roomy heap but is refused in the tight one.
constexpr uint32_t kRoomy = 8 << 20;
constexpr uint32_t kTight = 2 << 20;

class TransitionTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        PrimBatchInit();
        ScreenTransitionInit(nullptr);
        gReports.clear();
    }
    void TearDown() override
    {
        ScreenTransitionShutdown();
        PrimBatchShutdown();
        LayerTest::TearDown();
    }
};

TEST_F(TransitionTest, AHeldFadeReportsEachStepThenStaysUntilReleased)
{
    TransitionHeap heap(kRoomy);
    constexpr uint32_t kFrames = 30;
    ScreenTransitionStart(TransitionType::FadeOutToColourAndHold, kFrames, 0xFF000000, Report);
    for (uint32_t i = 0; i < kFrames + 5; ++i)
        ScreenTransitionTick();
    // One start report and one for each of the 35 ticks make 36, which is kFrames + 6.
    ASSERT_EQ(gReports.size(), kFrames + 6);
    EXPECT_EQ(gReports[0].first, TransitionPhase::Start);
    // The first tick reports progress 0, so reaching 1 takes 31 ticks: report 1 is 0/30 and report
    // 31 is 30/30. The last four ticks repeat 1.
    for (uint32_t i = 0; i <= kFrames; ++i)
        EXPECT_FLOAT_EQ(gReports[i + 1].second, static_cast<float>(i) / kFrames) << i;
    EXPECT_FLOAT_EQ(gReports.back().second, 1.0f) << "held on its last step";
    EXPECT_EQ(ScreenTransitionType(), TransitionType::FadeOutToColourAndHold);
    ScreenTransitionRelease();
    EXPECT_EQ(gReports.back(), std::make_pair(TransitionPhase::End, 1.0f));
    EXPECT_EQ(ScreenTransitionType(), TransitionType::None);
}

TEST_F(TransitionTest, StartingAnotherEndsTheFirstAndCopiesNeedTheirMemory)
{
    {
        // The block shuts this heap down before the tight one is made, since both are set up as
        // the main heap.
        TransitionHeap heap(kRoomy);
        ScreenTransitionStart(TransitionType::FadeInFromColour, 10, 0, Report);
        ScreenTransitionTick();
        // This start passes no callback, so the newest report can only come from the fade that it
        // ended.
        ScreenTransitionStart(TransitionType::CrossFade, 10, 0, nullptr);
        EXPECT_EQ(gReports.back(), std::make_pair(TransitionPhase::End, 1.0f)) << "the first one was ended";
        EXPECT_EQ(ScreenTransitionType(), TransitionType::CrossFade);
        // Ends the cross-fade while its heap still exists.
        ScreenTransitionRelease();
    }
    TransitionHeap heap(kTight);
    ASSERT_TRUE(heap.ok);
    gReports.clear();
    ScreenTransitionStart(TransitionType::CrossFade, 10, 0, Report);
    // A refused start sends a single End report and no Start, so a caller that waits for the end
    // still gets it.
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0], std::make_pair(TransitionPhase::End, 1.0f));
    EXPECT_EQ(ScreenTransitionType(), TransitionType::None);
    ScreenTransitionStart(TransitionType::FadeInFromColour, 10, 0, Report);
    EXPECT_EQ(ScreenTransitionType(), TransitionType::FadeInFromColour) << "a colour fade needs no copy";
    ScreenTransitionRelease();
    // Both results are the greatest power of two that fits the height: 256 in 480 and 512 in 768.
    EXPECT_EQ(ScreenCopySize(640, 480), 256u);
    EXPECT_EQ(ScreenCopySize(1024, 768), 512u);
}

struct ColourVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};

// A failed clear is recorded as a fatal failure but returns from this helper alone; the calling
// test carries on.
void FillScreen(uint32_t argb)
{
    SetClearColor(argb);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
}

TEST(CrossFadeTest, HalfWayThePictureIsTheMeanOfBothFrames)
{
    TransitionHeap heap(kRoomy);
    test::MakeGlDevice(1, 1).reset();  // chooses the off-screen driver where there is no display
    class GlApp : public D3DApp {
    public:
        GlApp()
        {
            hiddenWindow = true;
            presentInterval = 0;
            desiredWidth = 640;
            desiredHeight = 480;
        }
        void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
        std::string messages;
    } app;
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DeviceLayerInit();
    ApplyAllDefaults();  // as the start of every frame does
    PrimBatchInit();
    ScreenTransitionInit(nullptr);
    constexpr uint32_t kOld = 0xFFE02040;
    constexpr uint32_t kNew = 0xFF20C0A0;
    constexpr uint32_t kFrames = 10;

    FillScreen(kOld);
    gReports.clear();
    ScreenTransitionStart(TransitionType::CrossFade, kFrames, 0, Report);
    // This tick reports progress 0. The draw after it must come before the screen is filled with
    // the new colour, or the copy would hold the wrong picture.
    ScreenTransitionTick();
    ScreenTransitionDraw();  // the first draw copies the old picture
    // Five passes bring the progress from 0 to 5/10. Each pass paints the new picture first,
    // because the transition blends the old one over what is already on the screen.
    while (gReports.back().second < 0.5f) {
        FillScreen(kNew);
        ScreenTransitionTick();
        ScreenTransitionDraw();
    }
    EXPECT_FLOAT_EQ(ScreenTransitionProgress(), 0.5f);
    std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    ASSERT_FALSE(pixels.empty());
    // Half of the pixel count is the start of row 240 on a 640 by 480 screen, and half the width
    // then leads to the centre pixel.
    test::Rgba got = test::FromArgb(pixels[pixels.size() / 2 + app.backBuffer.width / 2]);
    test::Rgba a = test::FromArgb(kOld);
    test::Rgba b = test::FromArgb(kNew);
    // Red is (224 + 32) / 2 = 128, and green and blue both come to 112. The tolerance of 2 leaves
    // room for rounding in the blend.
    EXPECT_NEAR(got.r, (a.r + b.r) / 2, 2);
    EXPECT_NEAR(got.g, (a.g + b.g) / 2, 2);
    EXPECT_NEAR(got.b, (a.b + b.b) / 2, 2);
    ScreenTransitionShutdown();
    PrimBatchShutdown();
    DeviceLayerShutdown();
}

}  // namespace
