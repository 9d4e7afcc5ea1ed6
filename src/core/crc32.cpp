/*
 * Computes a CRC-32 one byte at a time, with a 256-entry table built at compile time.
 */
#include "core/crc32.h"

#include <array>

namespace core {
namespace {

constexpr auto kTable = [] {
    constexpr uint32_t kReflectedPolynomial = 0xEDB88320;
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = byte;
        for (int bit = 0; bit < 8; ++bit)
            table[byte] = table[byte] >> 1 ^ (table[byte] & 1 ? kReflectedPolynomial : 0);
    }
    return table;
}();

}  // namespace

uint32_t Crc32(std::span<const std::byte> data, uint32_t running)
{
    // Undoing the last inversion restores the register, so a chained call continues the previous
    // one; 0 gives all ones.
    uint32_t crc = ~running;
    for (const std::byte byte : data)
        crc = kTable[static_cast<uint8_t>(crc ^ std::to_integer<uint32_t>(byte))] ^ crc >> 8;
    return ~crc;
}

}  // namespace core
