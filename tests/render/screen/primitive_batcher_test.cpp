// The batcher over the recording device: when it draws, how many primitives, and with which stage set-up.
#include "../layer_fixture.h"

#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace render;
using platform::gfx::Primitive;

class BatcherTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        PrimBatchInit();
        // Forgets the calls recorded during set-up, so that each test counts its draws from zero.
        device().ClearCalls();
    }
    void TearDown() override
    {
        PrimBatchShutdown();
        LayerTest::TearDown();
    }
};

TEST_F(BatcherTest, LikePrimitivesShareOneDrawAndAnotherKindFlushesThem)
{
    PrimQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0xFFFFFFFF);
    // The quad goes in as two triangles, so this triangle can join the same triangle list and
    // nothing is drawn yet.
    PrimTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0xFF00FF00);
    EXPECT_EQ(device().Count("DrawPrimitiveUp"), 0u);
    PrimLine({0, 0, 0}, 0xFFFFFFFF, {1, 1, 0}, 0xFFFFFFFF);
    // The pattern reads as primitive type, primitive count and vertex size: type 4 is a triangle
    // list, here with 2 + 1 = 3 triangles.
    EXPECT_EQ(device().Count("DrawPrimitiveUp 4 3 32"), 1u) << "two triangles of the quad and one more";
    PrimBatchFlush();
    EXPECT_EQ(device().Count("DrawPrimitiveUp 2 1 32"), 1u);
    PrimBatchFlush();
    EXPECT_EQ(device().Count("DrawPrimitiveUp"), 2u) << "an empty flush draws nothing";
}

TEST_F(BatcherTest, StripsContinueUntilAFlush)
{
    std::vector<BatchPoint> strip{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    PrimStrip(strip, 0xFFFFFFFF);
    PrimStrip(strip, 0xFFFFFFFF);
    PrimBatchFlush();
    // A strip of n vertices gives n - 2 triangles, so the two strips of four, joined, give 8 - 2 =
    // 6. Drawn apart they would give two each.
    EXPECT_EQ(device().Count("DrawPrimitiveUp 5 6 32"), 1u) << "eight vertices make one strip of six triangles";
}

TEST_F(BatcherTest, StageZeroFollowsTheBatchKind)
{
    PrimRectTextured(0, 1, 0, 1, 0, 1, 0, 1, 0xFFFFFFFF);
    // Stage state 1 is the colour operation, and state 4, checked below, is the alpha operation.
    EXPECT_EQ(TextureStageStateShadow(0, 1), static_cast<uint32_t>(platform::gfx::TextureOp::Modulate));
    PrimStripReserve(3, BatchModulate::Off);
    EXPECT_EQ(TextureStageStateShadow(0, 1), static_cast<uint32_t>(platform::gfx::TextureOp::SelectArg1));
    PrimRect(0, 1, 0, 1, 0xFFFFFFFF);
    EXPECT_EQ(TextureStageStateShadow(0, 1), static_cast<uint32_t>(platform::gfx::TextureOp::Disable));
    EXPECT_EQ(TextureStageStateShadow(0, 4), static_cast<uint32_t>(platform::gfx::TextureOp::Disable));
    // Ending the batch puts stage 0 back to modulate after the untextured rectangle had disabled
    // it.
    PrimBatchEnd();
    EXPECT_EQ(TextureStageStateShadow(0, 1), static_cast<uint32_t>(platform::gfx::TextureOp::Modulate));
}

TEST_F(BatcherTest, AFullBufferIsDrawnBeforeMoreIsAddedAndTooLargeAStripIsRefused)
{
    EXPECT_EQ(PrimStripReserveFlat(kBatchCapacity + 1), nullptr);
    // Each rectangle takes six vertices and the division rounds down, so the loop stops with fewer
    // than six places free. A capacity of 1000 would take 166 rectangles, or 996 vertices.
    for (uint32_t i = 0; i < kBatchCapacity / 6; ++i)
        PrimRect(0, 1, 0, 1, 0xFFFFFFFF);
    EXPECT_EQ(device().Count("DrawPrimitiveUp"), 0u);
    EXPECT_EQ(PrimBatchPending(), kBatchCapacity / 6 * 6);
    PrimRect(0, 1, 0, 1, 0xFFFFFFFF);
    // The one draw holds the earlier rectangles at two triangles each. The rectangle that did not
    // fit waits alone with its six vertices.
    EXPECT_EQ(device().Count("DrawPrimitiveUp 4 " + std::to_string(kBatchCapacity / 6 * 2)), 1u);
    EXPECT_EQ(PrimBatchPending(), 6u);
}

}  // namespace
