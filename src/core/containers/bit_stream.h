// Reads and writes runs of bits in the caller's 64-bit words, from the lowest bit of each word up.
// Past the last word, reads give zeros and writes are lost; the stream remembers that it overran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

struct BitStreamT {
    std::span<uint64_t> words;
    size_t position = 0;
    size_t mark = 0;
    bool overran = false;
};

/// Zeroed bytes with room for that many bits.
[[nodiscard]] std::vector<uint8_t> BitArrayCreate(size_t bits);

[[nodiscard]] BitStreamT BitStreamOpen(std::span<uint64_t> words);

/// The bytes of all the words that the stream has reached into.
[[nodiscard]] size_t BitStreamClose(const BitStreamT& stream);

/// Counts are 1 to 64. A write that starts a word clears the rest of it; any other adds its bits to those there.
[[nodiscard]] uint64_t BitStreamRead(BitStreamT& stream, unsigned count);
void BitStreamWrite(BitStreamT& stream, uint64_t value, unsigned count);

void BitStreamSkip(BitStreamT& stream, size_t bits);
void BitStreamMark(BitStreamT& stream);
void BitStreamRewind(BitStreamT& stream);

}  // namespace core
