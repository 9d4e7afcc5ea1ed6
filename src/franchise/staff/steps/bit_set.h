// A small record of bits beside a value, as the staff screens keep one: a count of bits, a value the owner gives it,
// and the bytes that hold the bits. A new record has every bit clear; the bytes are always enough for the count.
#pragma once

#include <cstdint>
#include <vector>

namespace franchise {

struct BitSet {
    int32_t bitCount = 0;
    int32_t value = 0;
    std::vector<uint8_t> bits;  ///< (bitCount + 7) / 8 bytes
};

/// A record of `bitCount` clear bits; a negative count gives none.
[[nodiscard]] BitSet BitSetCreate(int32_t value, int32_t bitCount);
/// Clears every bit; answers the record itself when it holds no bytes, else nothing.
[[nodiscard]] BitSet* BitSetClear(BitSet& set);

}  // namespace franchise
