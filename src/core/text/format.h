// Bounded copies and the game's own formatter.
// A conversion is % [-] [0] [width] [.precision] letter, with the letters d i u x X p c s f e E g G. Each argument
// knows its type, so a format from a data file is safe: a conversion with no argument of its kind prints nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace core {

struct FormatArgument {
    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArgument(T number) : value(static_cast<int64_t>(number))
    {}
    FormatArgument(double real) : value(real) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text ? text : "(null)")) {}

    std::variant<int64_t, double, std::string_view> value;
};

[[nodiscard]] std::string StrFormatList(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
[[nodiscard]] std::string StrFormat(std::string_view format, const Arguments&... arguments)
{
    return StrFormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

/// Copies what fits before a closing NUL, and returns that many. An empty destination is left alone.
size_t StrCopyN(std::span<char> destination, std::string_view text);

template <typename... Arguments>
size_t StrFormatN(std::span<char> destination, std::string_view format, const Arguments&... arguments)
{
    return StrCopyN(destination, StrFormat(format, arguments...));
}

}  // namespace core
