// The Math object: eighteen methods on single-precision floats, answered through its member table.
#include <cmath>

#include "kiv/builtins/members.h"
#include "kiv/runtime/random.h"

namespace kiv {

namespace {

// This is 2 to the power of -32, so a draw of 2147483648 becomes 0.5.
constexpr float kRandomScale = 1.0f / 4294967296.0f;
constexpr float kLn2 = 0.693147181f;

constexpr uint32_t kMathMemberCount = 18;

// Each id is one more than the method's position in kMathNatives; adding or moving a name means
// changing both arrays.
constexpr std::array<KivMemberName, kMathMemberCount> kMathNames{{
    {"sin", 1},
    {"cos", 2},
    {"atan2", 3},
    {"round", 4},
    {"min", 5},
    {"max", 6},
    {"abs", 7},
    {"acos", 8},
    {"asin", 9},
    {"atan", 10},
    {"ceil", 11},
    {"exp", 12},
    {"floor", 13},
    {"log", 14},
    {"pow", 15},
    {"random", 16},
    {"sqrt", 17},
    {"tan", 18},
}};
constexpr KivMemberTable kMathTable{kMathNames, 3, 6};

// Methods may compute in double, but the script value is narrowed to single precision here. A
// failed creation answers undefined.
KivValue* FloatResult(double value)
{
    KivFloat* result = KivFloat::Create(static_cast<float>(value));
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

/// A method of one float argument.
template <double (*F)(double)>
KivValue* Unary(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 1)
        return KivUndefinedValue();
    // Extra arguments are ignored.
    return FloatResult(F(KivArgFloat(1)));
}

// The standard functions are overloaded, so these wrappers give each one a single double signature
// that can serve as template argument of Unary.
double Sin(double x)
{
    return std::sin(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Acos(double x)
{
    return std::acos(x);
}
double Asin(double x)
{
    return std::asin(x);
}
// With 1.0 as the second argument, atan2 equals the plain arc tangent.
double Atan(double x)
{
    return std::atan2(x, 1.0);
}
double Ceil(double x)
{
    return std::ceil(x);
}
double Exp(double x)
{
    return std::exp(x);
}
double Floor(double x)
{
    return std::floor(x);
}
// The natural logarithm by way of base 2: for 8 it is 3 * 0.693147, about 2.07944.
double Log(double x)
{
    return std::log2(x) * kLn2;
}
double Sqrt(double x)
{
    return std::sqrt(x);
}
double Tan(double x)
{
    return std::tan(x);
}

// The first argument is y and the second x, so atan2(1, 0) is a quarter turn, about 1.5708.
KivValue* Atan2(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 2)
        return KivUndefinedValue();
    return FloatResult(std::atan2(KivArgFloat(1), KivArgFloat(2)));
}

KivValue* Pow(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 2)
        return KivUndefinedValue();
    return FloatResult(std::pow(KivArgFloat(1), KivArgFloat(2)));
}

// Equal arguments, and any comparison with NaN, answer the second argument.
KivValue* Min(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 2)
        return KivUndefinedValue();
    const float a = KivArgFloat(1);
    const float b = KivArgFloat(2);
    return FloatResult(b > a ? a : b);
}

KivValue* Max(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 2)
        return KivUndefinedValue();
    const float a = KivArgFloat(1);
    const float b = KivArgFloat(2);
    // The order of the comparison decides the NaN case: max(NaN, 3) gives 3, while max(3, NaN)
    // gives NaN.
    return FloatResult(b < a ? a : b);
}

KivValue* Round(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 1)
        return KivUndefinedValue();
    constexpr float kHalf = 0.5f;
    const float x = KivArgFloat(1);
    // Halves move away from zero: 2.5 becomes 3.0 and -2.5 becomes -3.0 before the conversion to
    // integer.
    KivInteger* result = KivInteger::Create(KivTruncate(x > 0 ? x + kHalf : x - kHalf));
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

// Integers stay integers instead of turning into floats, which could not hold every 32-bit value
// exactly.
KivValue* Abs(KivValue* self, int32_t count)
{
    if (!self->Is(KivValueType::Math) || count < 1)
        return KivUndefinedValue();
    KivValue* x = KivArg(1);
    if (x->isInteger()) {
        // Widening first keeps std::abs defined for -2147483648, whose magnitude does not fit in
        // 32 signed bits.
        const int64_t magnitude = std::abs(static_cast<int64_t>(x->ToInteger()));
        KivInteger* result = KivInteger::Create(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
        return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
    }
    return FloatResult(std::fabs(KivArgFloat(1)));
}

// Arguments are ignored; each call advances the shared generator.
KivValue* Random(KivValue* self, int32_t)
{
    if (!self->Is(KivValueType::Math))
        return KivUndefinedValue();
    return FloatResult(static_cast<float>(KivRandomNext()) * kRandomScale);
}

constexpr std::array<KivHostFunction, kMathMemberCount> kMathNatives{
    Unary<Sin>,  Unary<Cos>,  Atan2,      Round,        Min,        Max, Abs,    Unary<Acos>, Unary<Asin>,
    Unary<Atan>, Unary<Ceil>, Unary<Exp>, Unary<Floor>, Unary<Log>, Pow, Random, Unary<Sqrt>, Unary<Tan>,
};

std::array<KivNativeCache, kMathMemberCount> mathCache;

}  // namespace

// Null means the name is not a Math member. For a known name, id - 1 selects both the function and
// its cache entry.
KivValue* KivMathGetMember(KivValue*, const QvStringC& name)
{
    const int32_t id = kMathTable.Find(name);
    if (id == kNotAMember)
        return nullptr;
    const auto slot = static_cast<uint32_t>(id - 1);
    return KivCachedNative(mathCache[slot], kMathNatives[slot]);
}

}  // namespace kiv
