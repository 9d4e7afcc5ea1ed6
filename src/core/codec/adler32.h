// The Adler-32 check value: two sums modulo 65521, the first starting at 1, with the second in the high half.
#pragma once

#include <cstdint>
#include <span>

namespace core {

inline constexpr uint32_t kAdler32Start = 1;

/// Pass one piece's result as the next piece's running value to get the check value of the whole.
[[nodiscard]] uint32_t Adler32(std::span<const uint8_t> data, uint32_t running = kAdler32Start);

}  // namespace core
