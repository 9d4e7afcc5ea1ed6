/*
 * Builds the record with its byte buffer already zeroed, and clears that buffer in place without
 * resizing it.
 */
#include "franchise/staff/steps/bit_set.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kBitsPerByte = 8;

}  // namespace

BitSet BitSetCreate(int32_t value, int32_t bitCount)
{
    const int32_t count = std::max(bitCount, 0);
    BitSet set;
    set.bitCount = count;
    set.value = value;
    // Rounds up to whole bytes: 9 bits take 16 / 8 = 2.
    set.bits.assign(static_cast<size_t>((count + kBitsPerByte - 1) / kBitsPerByte), 0);
    return set;
}

BitSet* BitSetClear(BitSet& set)
{
    std::ranges::fill(set.bits, uint8_t{0});
    return set.bits.empty() ? &set : nullptr;
}

}  // namespace franchise
