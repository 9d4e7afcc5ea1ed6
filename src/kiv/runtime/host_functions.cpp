/*
 * Reads unsigned integers from text by settling the base first and then taking digits until one
 * does not fit it.
 */
#include "kiv/runtime/host_functions.h"

#include <cctype>

namespace kiv {

namespace {

constexpr int kMaxBase = 36;
constexpr int kDefaultBase = 10;
constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;
// Larger than the highest base, 36, so the digit loop stops at any other character, the closing
// null included.
constexpr uint32_t kNotADigit = 99;

uint32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint32_t>(c - 'A' + 10);
    return kNotADigit;
}

bool HasHexPrefix(const char* p)
{
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

}  // namespace

uint32_t ParseIntegerText(const char* text, const char** end, int base)
{
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (base > kMaxBase)
        base = kDefaultBase;
    if (base == kHexBase && HasHexPrefix(p)) {
        p += 2;
    } else if (base == 0) {
        if (HasHexPrefix(p)) {
            base = kHexBase;
            p += 2;
        } else if (p[0] == '0' && p[1] >= '0' && p[1] <= '9') {
            // For "09" this picks base 8 and the loop stops at the 9, so the value is 0 and `end`
            // is `text`.
            base = kOctalBase;
            ++p;
        } else {
            base = kDefaultBase;
        }
    }
    uint32_t value = 0;
    const char* digitsStart = p;
    // With base 0, "0x1F" gives 1 * 16 + 15 = 31.
    for (uint32_t digit = DigitValue(*p); digit < static_cast<uint32_t>(base); digit = DigitValue(*++p))
        value = value * static_cast<uint32_t>(base) + digit;
    if (end)
        *end = p == digitsStart ? text : p;
    return value;
}

}  // namespace kiv
