// Formatting in the manner of printf, for formats that come from data and so can't be trusted to match their
// arguments. Every argument carries its type: a specifier that does not fit its argument prints the argument in its
// plain form, and one that is malformed or has no argument left stays in the text as it is.
#pragma once

#include "core/real24.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace franchise {

struct FormatArg {
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T number) : value(static_cast<int64_t>(number)) {}
    FormatArg(double number) : value(number) {}
    FormatArg(core::Real24 number) : value(static_cast<double>(number)) {}
    FormatArg(std::string_view text) : value(text) {}
    FormatArg(const std::string& text) : value(std::string_view(text)) {}
    FormatArg(const char* text) : value(std::string_view(text)) {}

    std::variant<int64_t, double, std::string_view> value;
};

/// Knows %d %i %u %x %X %c %s %f %e %g and %%, with flags, width and precision.
[[nodiscard]] std::string FormatTextList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
[[nodiscard]] std::string FormatText(std::string_view format, const Args&... args)
{
    return FormatTextList(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

/// These two change only the letters A to Z.
[[nodiscard]] std::string UpperCased(std::string_view text);
[[nodiscard]] bool EqualIgnoringCase(std::string_view a, std::string_view b);

/// "J.Smith": the first name's initial and a point, then the last name, as a stored short name has it; the screens
/// that show it set a space after the point themselves.
[[nodiscard]] std::string InitialAndName(std::string_view firstName, std::string_view lastName);

}  // namespace franchise
