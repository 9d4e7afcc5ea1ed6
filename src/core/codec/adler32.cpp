#include "core/codec/adler32.h"

#include <algorithm>

namespace core {
namespace {

constexpr uint32_t kModulus = 65521;

// The most bytes that can be summed before the second sum could pass 32 bits.
constexpr size_t kLongestRun = 5552;

}  // namespace

uint32_t Adler32(std::span<const uint8_t> data, uint32_t running)
{
    uint32_t low = running & 0xFFFF;
    uint32_t high = running >> 16;
    while (!data.empty()) {
        const size_t run = std::min(data.size(), kLongestRun);
        for (const uint8_t byte : data.first(run)) {
            low += byte;
            high += low;
        }
        low %= kModulus;
        high %= kModulus;
        data = data.subspan(run);
    }
    return high << 16 | low;
}

}  // namespace core
