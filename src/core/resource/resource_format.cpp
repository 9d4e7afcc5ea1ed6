/*
 * Computes two name hashes from the bytes alone, without locale or shared state; both give 0 for
 * an empty name.
 */
#include "core/resource/resource_format.h"

namespace core {

uint32_t ResPolynomialHash(std::string_view name, uint32_t multiplier)
{
    uint32_t hash = 0;
    for (const char c : name) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // Bytes above 127 are sign-extended: 0xE9 adds 0xFFFFFFE9.
        hash = hash * multiplier + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(upper)));
    }
    return hash;
}

uint16_t ResChecksumHash(std::string_view name)
{
    uint8_t s1 = 0;
    uint8_t s2 = 0;
    uint8_t s3 = 0;
    for (const char c : name) {
        // For "ab" the sums wrap to s1 = 36 and s2 = 133, giving 36 + 256 * 133 = 34084.
        s1 = static_cast<uint8_t>(s1 + static_cast<uint8_t>(c) + s3);
        s2 = static_cast<uint8_t>(s2 + s1);
        s3 = static_cast<uint8_t>(s3 + s2);
    }
    constexpr uint32_t kHighByte = 256;
    return static_cast<uint16_t>(s1 + kHighByte * s2);
}

}  // namespace core
