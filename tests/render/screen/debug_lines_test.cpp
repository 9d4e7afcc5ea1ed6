// Debug lines: how many are drawn after the buffer fills, and which.
#include "../layer_fixture.h"

#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "render/screen/debug_lines.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Four lines make a full buffer here, and the tests count their lines from this number.
constexpr uint32_t kCapacity = 4;

class DebugLinesTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        constexpr uint32_t kHeapBytes = 1 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(0, 4), core::ErrorCode::Ok);
        ASSERT_NE(core::MatStackSelect(0), nullptr);
        core::MatStackLoadIdentity();
        // The 10 spare bytes are too few for a fifth record, so the buffer still holds four lines
        // and the cursor wraps right after the fourth.
        DebugLinesCreate(kCapacity * sizeof(DebugLineRecord) + 10);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the heap going last. In the rewind test this is a second
        // free, after the test's own.
        DebugLinesFree();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        LayerTest::TearDown();
    }
    void Add(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            DebugLineAdd({0, 0, 0}, {1, 1, 1});
    }
};

TEST_F(DebugLinesTest, AFullBufferStartsAgainSoOnlyTheNewestLinesAreDrawn)
{
    Add(kCapacity);
    EXPECT_EQ(DebugLinesPending(), 0u) << "exactly a buffer's worth brings the cursor back to the start";
    // Six lines have now gone into four slots. The cursor stands at 2, so the flush draws two
    // lines and the four from before the wrap are not drawn.
    Add(2);
    DebugLinesFlush();
    // Type 2 is a line list, so each line is its own draw of one primitive with a 32-byte vertex.
    EXPECT_EQ(device().Count("DrawPrimitiveUp 2 1 32"), 2u);
    EXPECT_EQ(DebugLinesPending(), 0u);
}

TEST_F(DebugLinesTest, RewindDropsPendingLinesAndNoBufferMeansNoLines)
{
    DebugLineColour(0x00FF0000);
    Add(3);
    DebugLinesRewind();
    DebugLinesFlush();
    EXPECT_EQ(device().Count("DrawPrimitiveUp"), 0u);
    DebugLinesFree();
    Add(1);
    EXPECT_EQ(DebugLinesPending(), 0u);
}

}  // namespace
