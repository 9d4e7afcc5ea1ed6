// The Morton layout and its undoing, against the layout's worked examples.
#include "render/textures/morton_swizzle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using namespace render;

TEST(MortonTest, MasksInterleaveAndTheLargerSideTakesTheHighBits)
{
    // A 4 x 4 square needs two bits a side, and they alternate from bit 0: x takes bits 0 and 2, y
    // takes bits 1 and 3. Depositing 3 through both masks therefore fills the four low bits, 15.
    SwizzleMasks2 square = SwizzleMasks(4, 4);
    EXPECT_EQ(square.x, 0b0101u);
    EXPECT_EQ(square.y, 0b1010u);
    EXPECT_EQ(SwizzleDeposit(1, square.x), 1u);
    EXPECT_EQ(SwizzleDeposit(1, square.y), 2u);
    EXPECT_EQ(SwizzleDeposit(3, square.x) | SwizzleDeposit(3, square.y), 15u);
    // Three x bits meet a single y bit. Bits 0 and 1 are shared out as before, then y has run out
    // and x takes bits 2 and 3, giving 0b1101 and 0b0010.
    SwizzleMasks2 wide = SwizzleMasks(8, 2);
    EXPECT_EQ(wide.x, 0b1101u);
    EXPECT_EQ(wide.y, 0b0010u);
    SwizzleMasks2 single = SwizzleMasks(1, 1);
    EXPECT_EQ(single.x | single.y, 0u);
}

TEST(MortonTest, UnswizzlingPutsEachTexelInItsRow)
{
    // A swizzled 8 x 2 texture whose texel at Morton index i holds i.
    std::vector<uint16_t> swizzled(16);
    std::iota(swizzled.begin(), swizzled.end(), 0);
    std::vector<uint16_t> rows(16);
    ASSERT_TRUE(UnswizzleBox({reinterpret_cast<const uint8_t*>(swizzled.data()), 32}, 8, 2, 1,
                             {reinterpret_cast<uint8_t*>(rows.data()), 32}, 2));
    SwizzleMasks2 m = SwizzleMasks(8, 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(rows[y * 8 + x], SwizzleDeposit(x, m.x) | SwizzleDeposit(y, m.y)) << x << ", " << y;
    EXPECT_EQ(rows[8], 2u) << "the second row starts at index 2";
    std::vector<uint8_t> small(3);
    // A side of 3 has no whole number of index bits, so the call returns false.
    EXPECT_FALSE(UnswizzleBox(small, 3, 1, 1, small, 1)) << "not a power of two";
}

}  // namespace
