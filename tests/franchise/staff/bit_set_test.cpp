// The bit-set record: bytes enough for its bits, all clear, and a clear that answers only an empty record.
#include "franchise/staff/steps/bit_set.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

TEST(BitSetTest, HoldsEnoughClearBytesForItsBits)
{
    struct Case {
        int32_t bits;
        size_t bytes;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{104, 13}, Case{-3, 0}}) {
        const BitSet set = BitSetCreate(7, c.bits);
        EXPECT_EQ(set.bits.size(), c.bytes) << c.bits;
        EXPECT_EQ(set.value, 7);
        for (const uint8_t byte : set.bits)
            EXPECT_EQ(byte, 0);
    }
}

TEST(BitSetTest, ClearEmptiesTheBitsAndAnswersOnlyAnEmptyRecord)
{
    BitSet set = BitSetCreate(0, 9);
    set.bits[1] = 0x01;
    EXPECT_EQ(BitSetClear(set), nullptr);
    EXPECT_EQ(set.bits[1], 0);
    BitSet empty = BitSetCreate(0, 0);
    EXPECT_EQ(BitSetClear(empty), &empty);
}

}  // namespace
}  // namespace franchise
