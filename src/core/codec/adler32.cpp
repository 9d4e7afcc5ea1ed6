#include "core/codec/adler32.h"

#include <algorithm>

namespace core {
namespace {

constexpr uint32_t kModulus = 65521;

// The most bytes that can be summed before the second sum could pass 32 bits; a whole number of strides.
constexpr size_t kLongestRun = 5536;
constexpr size_t kStride = 32;

// One stride's sums. The second sum gains the first once for every byte, and each byte once for every byte from it
// to the stride's end; kept apart, the sums of the stride's bytes don't wait on one another.
void AddStride(const uint8_t* bytes, uint32_t& low, uint32_t& high)
{
    uint32_t plain = 0;
    uint32_t weighted = 0;
    for (size_t i = 0; i < kStride; ++i) {
        plain += bytes[i];
        weighted += static_cast<uint32_t>(kStride - i) * bytes[i];
    }
    high += static_cast<uint32_t>(kStride) * low + weighted;
    low += plain;
}

}  // namespace

uint32_t Adler32(std::span<const uint8_t> data, uint32_t running)
{
    uint32_t low = running & 0xFFFF;
    uint32_t high = running >> 16;
    while (!data.empty()) {
        const size_t run = std::min(data.size(), kLongestRun);
        size_t i = 0;
        for (; i + kStride <= run; i += kStride)
            AddStride(data.data() + i, low, high);
        for (const uint8_t byte : data.subspan(i, run - i)) {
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
