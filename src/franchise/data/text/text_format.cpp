/*
 * Expands printf-style formats against typed arguments. FormatTextList walks the format from one
 * '%' to the next, ParseSpecifier takes a specifier apart, and Converted chooses the printf
 * conversion by the type the argument holds. Printed then builds a pattern of its own from the
 * checked pieces, so the format as a whole is not handed to snprintf. The helpers keep no state
 * between calls.
 */
#include "franchise/data/text/text_format.h"

#include <cstdio>
#include <optional>

namespace franchise {
namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kLengthModifiers = "hlLqjzt";
constexpr size_t kMostDigits = 3;  ///< of a width or a precision; more would let a format ask for huge output

struct Specifier {
    std::string flags;
    std::string width;
    std::string precision;  ///< with its '.'
    char conversion = 0;
    size_t length = 0;  ///< of the whole specifier in the format
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Reads the specifier that starts at the '%'; nothing when it is malformed.
std::optional<Specifier> ParseSpecifier(std::string_view format)
{
    // "%-5.2f" gives flags "-", width "5", precision ".2", conversion 'f' and length 6. A '*' is
    // no digit, so it is taken as the conversion, which FormatTextList then turns down.
    Specifier spec;
    size_t at = 1;
    while (at < format.size() && kFlags.find(format[at]) != std::string_view::npos)
        spec.flags += format[at++];
    while (at < format.size() && IsDigit(format[at]))
        spec.width += format[at++];
    if (at < format.size() && format[at] == '.') {
        spec.precision += format[at++];
        while (at < format.size() && IsDigit(format[at]))
            spec.precision += format[at++];
    }
    while (at < format.size() && kLengthModifiers.find(format[at]) != std::string_view::npos)
        ++at;  // the argument's own type decides the width
    // The precision's '.' is counted with its digits, hence the one more. "%999d" passes; "%1000d"
    // has four digits of width and is refused.
    if (at >= format.size() || spec.width.size() > kMostDigits || spec.precision.size() > kMostDigits + 1)
        return std::nullopt;
    spec.conversion = format[at];
    spec.length = at + 1;
    return spec;
}

// Runs snprintf twice: without a buffer to measure, then into a string one byte longer, since
// snprintf also writes a terminating zero, which the last resize cuts off. An error or an empty
// result gives an empty string. The conversion must suit T, as a variadic call can't check it.
template <class T>
std::string Printed(const Specifier& spec, std::string_view conversion, T value)
{
    const std::string pattern = "%" + spec.flags + spec.width + spec.precision + std::string(conversion);
    const int needed = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (needed <= 0)
        return {};
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern.c_str(), value);
    out.resize(static_cast<size_t>(needed));
    return out;
}

std::string PlainForm(const FormatArg& arg)
{
    if (const auto* number = std::get_if<int64_t>(&arg.value))
        return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&arg.value))
        return Printed(Specifier{}, "g", *real);
    return std::string(std::get<std::string_view>(arg.value));
}

/// The argument as the specifier asks, or in its plain form when the two do not fit together.
std::string Converted(const Specifier& spec, const FormatArg& arg)
{
    const auto* number = std::get_if<int64_t>(&arg.value);
    const auto* real = std::get_if<double>(&arg.value);
    const auto* text = std::get_if<std::string_view>(&arg.value);
    switch (spec.conversion) {
    case 'd':
    case 'i':
        if (number)
            return Printed(spec, "lld", static_cast<long long>(*number));
        break;
    case 'u':
    case 'x':
    case 'X':
        if (number) {
            const std::string conversion = std::string("ll") + spec.conversion;
            // Cut to 32 bits before it is widened, so that -1 under %x prints "ffffffff" and not
            // sixteen digits; %d and %i keep all 64 bits.
            return Printed(spec, conversion, static_cast<unsigned long long>(static_cast<uint32_t>(*number)));
        }
        break;
    case 'c':
        if (number)
            return Printed(spec, "c", static_cast<int>(static_cast<unsigned char>(*number)));
        break;
    case 'f':
    case 'e':
    case 'g':
        if (real || number) {
            const double value = real ? *real : static_cast<double>(*number);
            return Printed(spec, std::string(1, spec.conversion), value);
        }
        break;
    case 's':
        if (text) {
            // A view need not end in a zero byte, which %s relies on, so a terminated copy is
            // printed.
            const std::string copy(*text);
            return Printed(spec, "s", copy.c_str());
        }
        break;
    default:
        break;
    }
    return PlainForm(arg);
}

constexpr std::string_view kConversions = "diuxXcsfeg";

}  // namespace

std::string FormatTextList(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    size_t next = 0;
    while (!format.empty()) {
        const size_t percent = format.find('%');
        out += format.substr(0, percent);
        if (percent == std::string_view::npos)
            break;
        format.remove_prefix(percent);
        if (format.size() > 1 && format[1] == '%') {
            out += '%';
            format.remove_prefix(2);
            continue;
        }
        const std::optional<Specifier> spec = ParseSpecifier(format);
        // Just the '%' is copied and the scan goes on right behind it, so a later specifier still
        // counts: "%5%d" with the argument 7 gives "%57".
        if (!spec || kConversions.find(spec->conversion) == std::string_view::npos || next >= args.size()) {
            out += '%';  // kept as it stands
            format.remove_prefix(1);
            continue;
        }
        // An argument is used up even when it came out in its plain form, so that the ones after
        // it keep their places.
        out += Converted(*spec, args[next++]);
        format.remove_prefix(spec->length);
    }
    return out;
}

std::string UpperCased(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && UpperCased(a) == UpperCased(b);
}

// Takes the first byte as the initial; an empty first name gives ".Smith".
std::string InitialAndName(std::string_view firstName, std::string_view lastName)
{
    std::string name;
    if (!firstName.empty())
        name += firstName.front();
    name += '.';
    name += lastName;
    return name;
}

}  // namespace franchise
