#include <cmath>
#include <cstdlib>

#include "kiv/actions/interpreter.h"
#include "kiv/runtime/host_functions.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

constexpr double kTolerance = 0.001;

bool IsText(const KivValue* v)
{
    return v->isString();
}
bool IsNumber(const KivValue* v)
{
    return v->isNumber();
}
bool IsPrimitive(const KivValue* v)
{
    return IsNumber(v) || v->isBoolean() || IsText(v);
}
/// Waiting roots count as undefined in the equalities.
bool CountsUndefined(const KivValue* v)
{
    return v->isUndefined() || v->getVtblIndex() == KivValueType::WaitingRoot;
}

const QvStringC& TextOf(const KivValue* v)
{
    return c_string(v)->GetString();
}

bool SameBytes(const QvStringC& a, const QvStringC& b)
{
    return a.Equal(b);
}

bool HasFraction(const KivValue* v)
{
    return v->isFloat() || (IsText(v) && TextOf(v).FindChar('.') >= 0);
}

KivValue* Undefined()
{
    return KivUndefinedValue();
}
KivValue* Bool(bool b)
{
    return KivBoolean::Create(b);
}

bool NumericEquals(KivValue* a, KivValue* b)
{
    if (b->isInteger()) {
        if (!HasFraction(a))
            return a->ToInteger() == static_cast<KivInteger*>(b)->GetInt();
        return KivToleranceEqual(static_cast<KivInteger*>(b)->GetInt(), a->ToNumber());
    }
    if (a->isInteger()) {
        if (!HasFraction(b))
            return b->ToInteger() == static_cast<KivInteger*>(a)->GetInt();
        return KivToleranceEqual(b->ToNumber(), static_cast<KivInteger*>(a)->GetInt());
    }
    return KivToleranceEqual(b->ToNumber(), a->ToNumber());
}

}  // namespace

bool KivToleranceEqual(double x, double y)
{
    return std::fabs(static_cast<double>(static_cast<float>(x)) - y) < kTolerance;
}

bool IsNumericText(std::string_view t)
{
    const size_t n = t.size();
    if (n == 0)
        return false;
    if (n > 2 && t[0] == '0' && t[1] == 'x') {
        const std::string text(t);
        const char* end = nullptr;
        (void)ParseIntegerText(text.c_str(), &end, 16);  // only how far it reads is wanted
        if (end == text.c_str() + n)
            return true;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char last = t[n - 1];
    if (!digit(last) && last != '-' && last != '+' && last != 'e' && last != '.')
        return false;
    if (!digit(t[0]) && t[0] != '.' && t[0] != '-' && t[0] != '+')
        return false;
    bool dot = false;
    for (size_t i = 1; i < n; ++i) {
        const char c = t[i];
        if (c == '.' && !dot) {
            dot = true;
        } else if (c == 'e' && i != 1) {
            if (i == 2 && (t[0] == '+' || t[0] == '-'))
                return false;
            if (i + 1 < n) {
                const char following = t[i + 1];
                if (following != '-' && following != '+' && !digit(following))
                    return false;
                ++i;
            }
        } else if (!digit(c)) {
            return false;
        }
    }
    return true;
}

KivValue* KivAddValues(KivValue* a, KivValue* b)
{
    if (IsText(b) || IsText(a)) {
        QvStringC text = a->ToString();
        text.Append(b->ToString().View());
        return KivString::Create(text);
    }
    const bool v7Undefined = KivIsVersion7() && (a->isUndefined() || b->isUndefined());
    if ((!a->isInteger() && !b->isInteger()) || a->isFloat() || b->isFloat()) {
        if (v7Undefined)
            return Undefined();
        return KivFloat::Create(static_cast<float>(a->ToNumber() + b->ToNumber()));
    }
    if (v7Undefined)
        return Undefined();
    return KivInteger::Create(
        static_cast<int32_t>(static_cast<uint32_t>(a->ToInteger()) + static_cast<uint32_t>(b->ToInteger())));
}

KivValue* KivLess(KivValue* a, KivValue* b)
{
    if (KivIsVersion7() && (a->isUndefined() || b->isUndefined()))
        return Undefined();
    if (IsText(a) && IsText(b))
        return Bool(TextOf(a).Compare(TextOf(b)) < 0);
    for (KivValue* v : {b, a}) {
        if (IsNumber(v))
            continue;
        if (IsText(v)) {
            if (!IsNumericText(TextOf(v).View()))
                return Undefined();
        } else if ((v->getIsDefined() && !v->isNull()) || KivIsVersion7()) {
            return Undefined();
        }
    }
    if (a->isFloat() || b->isFloat())
        return Bool(static_cast<float>(a->ToNumber()) < b->ToNumber());
    return Bool(a->ToInteger() < b->ToInteger());
}

KivValue* KivGreater(KivValue* a, KivValue* b)
{
    if (KivIsVersion7() && (a->isUndefined() || b->isUndefined()))
        return Undefined();
    if (IsText(a) && IsText(b))
        return Bool(TextOf(a).Compare(TextOf(b)) > 0);
    if (a->isFloat() || b->isFloat())
        return Bool(b->ToNumber() < static_cast<float>(a->ToNumber()));
    return Bool(b->ToInteger() < a->ToInteger());
}

bool KivLooseEquals(KivValue* a, KivValue* b)
{
    const bool aUndefined = CountsUndefined(a);
    const bool bUndefined = CountsUndefined(b);
    if (KivIsVersion7() && (aUndefined || bUndefined))
        return aUndefined && bUndefined;
    if (!(IsPrimitive(a) && IsPrimitive(b))) {
        const bool sameKind = a->getVtblIndex() == b->getVtblIndex();
        if (!sameKind)
            return aUndefined && bUndefined;
        if (bUndefined)
            return true;
    }
    if (a->isInteger() && b->isInteger())
        return a->ToInteger() == b->ToInteger();
    if (a->isFloat() && b->isFloat())
        return static_cast<KivFloat*>(a)->GetFloat() == static_cast<KivFloat*>(b)->GetFloat();
    if (IsText(a) && IsText(b))
        return SameBytes(TextOf(a), TextOf(b));
    const bool aNumeric = IsNumber(a) || (IsText(a) && IsNumericText(TextOf(a).View()));
    const bool bNumeric = IsNumber(b) || (IsText(b) && IsNumericText(TextOf(b).View()));
    if ((IsNumber(b) && aNumeric) || (IsNumber(a) && bNumeric))
        return NumericEquals(a, b);
    if (IsText(b) && !a->isBoolean())
        return SameBytes(b->ToString(), a->ToString());
    if (b->isBoolean() && !IsText(a))
        return a->ToInteger() == b->ToInteger();
    return a == b;
}

bool KivStrictEquals(KivValue* a, KivValue* b)
{
    const bool aUndefined = CountsUndefined(a);
    const bool bUndefined = CountsUndefined(b);
    if (KivIsVersion7() && (aUndefined || bUndefined))
        return aUndefined && bUndefined;
    const bool bothNumbers = IsNumber(a) && IsNumber(b);
    // A string and a String object are of different kinds, so they are never strictly equal.
    if (!bothNumbers && (a->getVtblIndex() != b->getVtblIndex() || aUndefined != bUndefined))
        return false;
    switch (b->getVtblIndex()) {
    case KivValueType::Integer:
    case KivValueType::Boolean:
        if (a->isInteger())
            return b->ToInteger() == a->ToInteger();
        return KivToleranceEqual(b->ToInteger(), a->ToNumber());
    case KivValueType::Float:
        return KivToleranceEqual(b->ToNumber(), a->ToNumber());
    case KivValueType::String:
    case KivValueType::StringObject:
        return TextOf(a).EqualNoCase(TextOf(b));
    default:
        return a == b;
    }
}

KivValue* KivConvertToNumber(KivValue* v)
{
    if (IsNumber(v))
        return nullptr;
    if (IsText(v) && !IsNumericText(TextOf(v).View()))
        return Undefined();
    if (!IsText(v) && ((v->getIsDefined() && !v->isNull()) || KivIsVersion7()))
        return Undefined();
    if (KivIsVersion7() && v->isUndefined())
        return Undefined();
    if (v->ToString().FindChar('.') < 0)
        return KivInteger::Create(v->ToInteger());
    return KivFloat::Create(static_cast<float>(v->ToNumber()));
}

KivValue* KivConvertToString(KivValue* v)
{
    if (IsText(v))
        return nullptr;
    if (KivIsVersion7() && v->isUndefined())
        return KivString::Create(StringPool::GetString(StringCode::Undefined));
    return KivString::Create(v->ToString());
}

const QvStringC& KivTypeOf(KivValue* v)
{
    auto name = [](StringCode code) -> const QvStringC& { return StringPool::GetString(code); };
    static const QvStringC empty;
    if (v->isUndefined())
        return name(StringCode::Undefined);
    switch (v->getVtblIndex()) {
    case KivValueType::Integer:
    case KivValueType::Float:
        return name(StringCode::Number);
    case KivValueType::Boolean:
        return name(StringCode::Boolean);
    case KivValueType::String:
    case KivValueType::StringObject:
        return name(StringCode::String);
    case KivValueType::Object:
    case KivValueType::Array:
    case KivValueType::ShapeInstance:
    case KivValueType::ButtonInstance:
    case KivValueType::EditTextInstance:
    case KivValueType::StaticTextInstance:
    case KivValueType::MorphShapeInstance:
        return name(StringCode::Object);
    case KivValueType::SpriteInstance:
    case KivValueType::MovieRoot:
        return name(StringCode::MovieClip);
    case KivValueType::WaitingRoot:
        return name(StringCode::Undefined);
    case KivValueType::None:
        return name(StringCode::Null);
    case KivValueType::ScriptFunction:
    case KivValueType::ScriptFunctionEx:
    case KivValueType::EventFunction:
    case KivValueType::NativeFunction:
        return name(StringCode::Function);
    default:
        return empty;
    }
}

}  // namespace kiv
