// Four-character codes: the names of tables, fields, texts, options, state blocks and file tags.
// The first character is the highest byte, so codes sort as their texts do. Case matters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class FourCc : uint32_t { None = 0xFFFFFFFF };

/// The code that a text of exactly four characters spells.
constexpr std::optional<FourCc> ParseFourCc(std::string_view text)
{
    if (text.size() != sizeof(FourCc))
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : text)
        value = value << 8 | static_cast<uint8_t>(c);
    return FourCc{value};
}

/// The four characters, with '?' for any that can't be printed.
inline std::string ToString(FourCc code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>(static_cast<uint32_t>(code) >> shift);
        text += c >= ' ' && c <= '~' ? c : '?';
    }
    return text;
}

inline namespace literals {

/// `"TEAM"_cc`. A text of any other length does not compile.
consteval FourCc operator""_cc(const char* text, size_t size)
{
    return ParseFourCc({text, size}).value();
}

}  // namespace literals

}  // namespace core
