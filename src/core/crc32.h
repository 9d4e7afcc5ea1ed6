// The CRC-32 of IEEE 802.3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

/// Pass one piece's result as the next piece's running value to get the CRC of the whole.
[[nodiscard]] uint32_t Crc32(std::span<const std::byte> data, uint32_t running = 0);

}  // namespace core
