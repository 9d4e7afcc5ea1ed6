// Single-precision arithmetic that rounds toward zero, without touching the processor's rounding mode.
// The franchise's money and ratings are defined in it: 0.01f x 100 is just under 1 here, and truncates to 0.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace core {

/// The one float-to-integer cast: toward zero, clamped to the integer's range, and 0 for NaN.
template <std::integral Int = int32_t>
constexpr Int TruncateTo(double value)
{
    using Limits = std::numeric_limits<Int>;
    if (value != value)
        return 0;
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<Int>(value);
}

/// A real whose every operation is rounded toward zero to 24 bits. Integers, floats and doubles mix with it and enter
/// an operation exactly; only the result is rounded.
class Real24 {
public:
    constexpr Real24() = default;
    constexpr Real24(float value) : value_(value) {}
    template <std::integral Int>
    constexpr Real24(Int value) : value_(Chop(static_cast<double>(value)))
    {}
    constexpr explicit Real24(double value) : value_(Chop(value)) {}

    [[nodiscard]] constexpr float Float() const { return value_; }
    constexpr explicit operator float() const { return value_; }
    constexpr explicit operator double() const { return value_; }

    /// The whole part, as TruncateTo gives it.
    template <std::integral Int = int32_t>
    [[nodiscard]] constexpr Int Truncate() const
    {
        return TruncateTo<Int>(value_);
    }

    constexpr Real24 operator-() const { return -value_; }

    static constexpr Real24 Sum(double a, double b)
    {
        // The error of the double sum is itself exact (Knuth's two-sum), and tells on which side the true sum lies.
        const double sum = a + b;
        const double bPart = sum - a;
        return Chop(sum, (a - (sum - bPart)) + (b - bPart));
    }

    static constexpr Real24 Product(double a, double b)
    {
        const double product = a * b;
        if (IsFloat(a) && IsFloat(b))
            return Chop(product);
        return Chop(product, __builtin_fma(a, b, -product));
    }

    static constexpr Real24 Quotient(double a, double b)
    {
        const double quotient = a / b;
        if (IsFloat(a) && IsFloat(b))
            return Chop(quotient);
        return Chop(quotient, __builtin_fma(-quotient, b, a) / b);
    }

private:
    static constexpr bool IsFloat(double value) { return static_cast<float>(value) == value; }

    /// Rounds `value + error` toward zero, where `error` is too small to show in `value`.
    static constexpr float Chop(double value, double error = 0)
    {
        const auto nearest = static_cast<float>(value);
        const bool overshoots = value > 0 ? nearest > value || (nearest == value && error < 0)
                                          : value < 0 && (nearest < value || (nearest == value && error > 0));
        return overshoots ? std::bit_cast<float>(std::bit_cast<uint32_t>(nearest) - 1) : nearest;
    }

    float value_ = 0;
};

template <typename T>
concept Real24Operand = std::same_as<T, Real24> || std::is_arithmetic_v<T>;

/// Two operands of which at least one is a Real24.
template <typename A, typename B>
concept Real24Operands = Real24Operand<A> && Real24Operand<B> &&(std::same_as<A, Real24> || std::same_as<B, Real24>);

template <typename A, Real24Operands<A> B>
constexpr Real24 operator+(A a, B b)
{
    return Real24::Sum(static_cast<double>(a), static_cast<double>(b));
}

template <typename A, Real24Operands<A> B>
constexpr Real24 operator-(A a, B b)
{
    return Real24::Sum(static_cast<double>(a), -static_cast<double>(b));
}

template <typename A, Real24Operands<A> B>
constexpr Real24 operator*(A a, B b)
{
    return Real24::Product(static_cast<double>(a), static_cast<double>(b));
}

template <typename A, Real24Operands<A> B>
constexpr Real24 operator/(A a, B b)
{
    return Real24::Quotient(static_cast<double>(a), static_cast<double>(b));
}

template <typename A, Real24Operands<A> B>
constexpr bool operator==(A a, B b)
{
    return static_cast<double>(a) == static_cast<double>(b);
}

template <typename A, Real24Operands<A> B>
constexpr std::partial_ordering operator<=>(A a, B b)
{
    return static_cast<double>(a) <=> static_cast<double>(b);
}

constexpr Real24& operator+=(Real24& a, Real24Operand auto b)
{
    return a = a + b;
}

constexpr Real24& operator-=(Real24& a, Real24Operand auto b)
{
    return a = a - b;
}

constexpr Real24& operator*=(Real24& a, Real24Operand auto b)
{
    return a = a * b;
}

constexpr Real24& operator/=(Real24& a, Real24Operand auto b)
{
    return a = a / b;
}

constexpr Real24 Abs(Real24 value)
{
    return value < 0 ? -value : value;
}

inline Real24 Sqrt(Real24 value)
{
    return Real24(std::sqrt(static_cast<double>(value)));
}

}  // namespace core
