/*
 * Expands a format by copying its plain text and giving each conversion the next argument.
 * TakeConversion cuts the conversion off the front of the format, Convert matches its letter with
 * the argument's type, and RealText or IntegerText makes the digits, which Convert then pads.
 * RealText calls StrFormat again for its exponent, but with integer conversions only, so the
 * recursion ends there.
 */
#include "core/text/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace core {
namespace {

constexpr std::string_view kConversionLetters = "diuxXpcsfeEgG";
constexpr int kDefaultPrecision = 6;
// Caps width and precision alike, so a format can't ask for endless padding or decimals.
constexpr int kWidestField = 1024;

struct Conversion {
    bool leftAligned = false;
    bool zeroPadded = false;
    int width = 0;
    int precision = kDefaultPrecision;
    char letter = 0;
};

bool Skip(std::string_view& text, std::string_view anyOf)
{
    const bool found = !text.empty() && anyOf.find(text.front()) != anyOf.npos;
    // The bool counts as 0 or 1 characters.
    text.remove_prefix(found);
    return found;
}

int TakeNumber(std::string_view& text, int otherwise)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return otherwise;
    // On overflow from_chars leaves the number alone but still moves past all its digits. The
    // preset therefore turns 99999999999 into 1024, with nothing left over to be printed as text.
    int number = kWidestField;
    text.remove_prefix(std::from_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    return std::min(number, kWidestField);
}

Conversion TakeConversion(std::string_view& text)
{
    Conversion conversion;
    conversion.leftAligned = Skip(text, "-");
    conversion.zeroPadded = Skip(text, "0");
    conversion.width = TakeNumber(text, 0);
    Skip(text, ".");
    // Each Skip drops at most one character: of %lld the first l goes here, the second after the
    // precision.
    Skip(text, "l");
    conversion.precision = TakeNumber(text, kDefaultPrecision);
    Skip(text, "Lhl");
    // A format that ends inside a conversion keeps the letter 0, which prints nothing and takes no
    // argument.
    if (!text.empty()) {
        conversion.letter = text.front();
        text.remove_prefix(1);
    }
    return conversion;
}

/// The digits of a magnitude, cut off after that many decimals.
std::string Digits(double magnitude, int decimals)
{
    // The values come from a float, whose whole part has at most 39 digits, so 64 characters are
    // enough.
    std::array<char, 64> whole{};
    double fraction = magnitude - std::floor(magnitude);
    std::string text(whole.data(),
                     std::to_chars(whole.begin(), whole.end(), std::floor(magnitude), std::chars_format::fixed).ptr);
    if (decimals > 0)
        text += '.';
    for (int i = 0; i < decimals; ++i) {
        fraction *= 10;
        text += static_cast<char>('0' + static_cast<int>(fraction));
        fraction -= std::floor(fraction);
    }
    return text;
}

std::string RealText(float value, const Conversion& conversion)
{
    constexpr int kLowestPlainExponent = -4;
    // NaN compares false and so gets no sign. Infinity has to return before the scaling below,
    // because multiplying it by 0.1 never brings it under 10.
    const std::string sign = value < 0 ? "-" : "";
    const double magnitude = std::abs(value);
    if (!std::isfinite(value))
        return sign + (std::isnan(value) ? "nan" : "inf");

    double mantissa = magnitude;
    int exponent = 0;
    for (; mantissa >= 10; ++exponent)
        mantissa *= 0.1;  // by a tenth, not a division: the last digit of an exponent form depends on it
    for (; mantissa > 0 && mantissa < 1; --exponent)
        mantissa *= 10;

    // Digits only cuts, so the plain form adds half a unit of the last decimal first: 0.999 with
    // two decimals becomes 1.004 and prints 1.00. The exponent form is cut without rounding. For g
    // the precision also limits the exponent: with the default 6, a value of 1234567 has exponent
    // 6 and takes the exponent form.
    const auto kind = std::tolower(conversion.letter);
    if (kind == 'f' || (kind == 'g' && exponent >= kLowestPlainExponent && exponent < conversion.precision))
        return sign + Digits(magnitude + 0.5 * std::pow(10.0, -conversion.precision), conversion.precision);
    return sign + Digits(mantissa, conversion.precision) +
           StrFormat("%c%c%02d", std::isupper(conversion.letter) ? 'E' : 'e', exponent < 0 ? '-' : '+',
                     std::abs(exponent));
}

std::string IntegerText(int64_t value, char letter)
{
    if (letter == 'c')
        return {static_cast<char>(value)};
    if (letter == 'd' || letter == 'i')
        return std::to_string(value);

    // A negative number shows as its 32-bit pattern.
    const uint64_t bits = value < 0 ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
    // The longest result is a 64-bit value in decimal, 20 digits.
    std::array<char, 24> digits{};
    std::string text(digits.data(), std::to_chars(digits.begin(), digits.end(), bits, letter == 'u' ? 10 : 16).ptr);
    if (letter == 'X')
        std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Convert(const Conversion& conversion, const FormatArgument& argument)
{
    const bool wantsText = conversion.letter == 's';
    // strchr also finds the closing NUL, so a letter of 0 would count as a real; StrFormatList
    // filters it out beforehand.
    const bool wantsReal = std::strchr("feEgG", conversion.letter) != nullptr;
    const bool wantsInteger = !wantsText && !wantsReal;
    std::string text;
    if (const auto* string = std::get_if<std::string_view>(&argument.value); string && wantsText)
        text = *string;
    else if (const auto* real = std::get_if<double>(&argument.value); real && wantsReal)
        text = RealText(static_cast<float>(*real), conversion);
    else if (const auto* integer = std::get_if<int64_t>(&argument.value); integer && wantsInteger)
        text = IntegerText(*integer, conversion.letter);
    else
        return {};

    // A mismatch has returned by now, so it prints no padding either. %c ignores the width, only
    // %s obeys the minus, and only integers are filled with zeros: 42 gives 00042 for %05d.
    const int missing = conversion.letter == 'c' ? 0 : std::max(0, conversion.width - static_cast<int>(text.size()));
    const std::string padding(missing, wantsInteger && conversion.zeroPadded ? '0' : ' ');
    return wantsText && conversion.leftAligned ? text + padding : padding + text;
}

}  // namespace

std::string StrFormatList(std::string_view format, std::span<const FormatArgument> arguments)
{
    std::string text;
    for (size_t percent = format.find('%'); percent != format.npos; percent = format.find('%')) {
        text += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        const Conversion conversion = TakeConversion(format);
        // An unknown letter prints itself and takes no argument, which is how %% gives a percent
        // sign.
        if (kConversionLetters.find(conversion.letter) == kConversionLetters.npos) {
            text.append(conversion.letter ? 1 : 0, conversion.letter);
        } else if (!arguments.empty()) {
            text += Convert(conversion, arguments.front());
            // The argument is used up even when its type did not fit, so the later ones keep their
            // places.
            arguments = arguments.subspan(1);
        }
    }
    return text += format;
}

size_t StrCopyN(std::span<char> destination, std::string_view text)
{
    // Without this return, size() - 1 would wrap round to a huge length.
    if (destination.empty())
        return 0;
    const size_t length = std::min(text.size(), destination.size() - 1);
    // move, unlike copy, allows the text to lie inside the destination.
    std::char_traits<char>::move(destination.data(), text.data(), length);
    destination[length] = '\0';
    return length;
}

}  // namespace core
