// The string methods, answered by string values and String objects. Every position, length and count that a script
// sees is counted in code points of the UTF-8 text; searches match bytes.
#include <algorithm>
#include <cstdint>

#include "kiv/builtins/members.h"

namespace kiv {

namespace {

/// An omitted end or length, and an omitted split limit.
constexpr int32_t kOmittedEnd = 9999999;
constexpr int32_t kOmittedLimit = 999999;

constexpr std::array<KivMemberName, 13> kStringNames{{
    {"length", 1},
    {"charAt", 2},
    {"charCodeAt", 3},
    {"concat", 4},
    {"fromCharCode", 5},
    {"indexOf", 6},
    {"lastIndexOf", 7},
    {"slice", 8},
    {"split", 9},
    {"substr", 10},
    {"substring", 11},
    {"toLowerCase", 12},
    {"toUpperCase", 13},
}};
constexpr int32_t kLengthMember = 1;
constexpr KivMemberTable kStringTable{kStringNames, 5, 12};

QvStringC Receiver(KivValue* self)
{
    if (const KivString* text = c_string(self))
        return text->GetString();
    return self->ToString();
}

KivValue* Text(const QvStringC& text)
{
    KivString* value = KivString::Create(text);
    return value ? static_cast<KivValue*>(value) : KivUndefinedValue();
}

KivValue* Integer(int32_t value)
{
    KivInteger* result = KivInteger::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* CharAt(KivValue* self, int32_t)
{
    const QvStringC text = Receiver(self);
    const int32_t i = KivArg(1)->ToInteger();
    if (i < 0 || i >= text.UTF8_Length())
        return KivUndefinedValue();
    return Text(text.UTF8_Mid(i, 1));
}

KivValue* CharCodeAt(KivValue* self, int32_t)
{
    const QvStringC text = Receiver(self);
    const int32_t i = KivArg(1)->ToInteger();
    if (i < 0 || i >= text.UTF8_Length())
        return KivUndefinedValue();
    QvStringC digits;
    digits.Format("%d", text.UTF8_CharAt(i));
    return Text(digits);
}

KivValue* Concat(KivValue* self, int32_t count)
{
    QvStringC text = Receiver(self);
    for (int32_t k = 1; k <= count; ++k)
        text.Append(KivArg(k)->ToString());
    return Text(text);
}

KivValue* FromCharCode(KivValue*, int32_t count)
{
    QvStringC text;
    for (int32_t k = 1; k <= count; ++k) {
        // Every code is encoded, one past the Unicode range too: its four-byte form keeps the low 21 bits.
        const auto codePoint = static_cast<uint32_t>(KivArg(k)->ToInteger());
        QvStringC one;
        one.UTF8_Assign(codePoint);
        text.Append(one);
    }
    return Text(text);
}

KivValue* IndexOf(KivValue* self, int32_t count)
{
    if (count < 1)
        return KivUndefinedValue();
    const QvStringC text = Receiver(self);
    const QvStringC search = KivArg(1)->ToString();
    const int32_t from = count == 2 ? std::max(KivArg(2)->ToInteger(), 0) : 0;
    if (from > text.UTF8_Length())
        return Integer(-1);
    return Integer(text.UTF8_Find(search.c_str(), from));
}

KivValue* LastIndexOf(KivValue*, int32_t)
{
    return KivUndefinedValue();
}

KivValue* Slice(KivValue* self, int32_t count)
{
    if (count < 1)
        return KivUndefinedValue();
    const QvStringC text = Receiver(self);
    const int32_t length = text.UTF8_Length();
    auto bound = [length](int32_t at) {
        if (at < 0)
            at += length;
        return std::clamp(at, 0, length);
    };
    const int32_t start = bound(KivArg(1)->ToInteger());
    const int32_t end = bound(count >= 2 ? KivArg(2)->ToInteger() : kOmittedEnd);
    return Text(end <= start ? QvStringC() : text.UTF8_Mid(start, end - start));
}

KivValue* Substr(KivValue* self, int32_t count)
{
    if (count < 1)
        return KivUndefinedValue();
    const QvStringC text = Receiver(self);
    int64_t start = KivArg(1)->ToInteger();
    int64_t length = count >= 2 ? KivArg(2)->ToInteger() : kOmittedEnd;
    if (start < 0)
        start += text.UTF8_Length();
    // A start still before the text shortens what is taken.
    if (start < 0) {
        length += start;
        start = 0;
    }
    if (length <= 0 || start > INT32_MAX)
        return Text(QvStringC());
    return Text(text.UTF8_Mid(static_cast<int32_t>(start), static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX))));
}

KivValue* Substring(KivValue* self, int32_t count)
{
    if (count < 1)
        return KivUndefinedValue();
    const QvStringC text = Receiver(self);
    int32_t a = KivArg(1)->ToInteger();
    int32_t b = count >= 2 ? KivArg(2)->ToInteger() : kOmittedEnd;
    if (b < a)
        std::swap(a, b);
    a = std::max(a, 0);
    b = std::max(b, 0);
    return Text(text.UTF8_Mid(a, b - a));
}

bool AppendPiece(KivArray* array, std::string_view piece)
{
    KivString* value = KivString::Create(piece);
    if (!value)
        return false;
    array->Push(value);
    return true;
}

void SplitAt(KivArray* array, std::string_view text, std::string_view delimiter, int32_t limit)
{
    size_t position = 0;
    for (int32_t pieces = 0; pieces < limit; ++pieces) {
        const size_t found = text.find(delimiter, position);
        if (found == std::string_view::npos) {
            (void)AppendPiece(array, text.substr(position));
            return;
        }
        if (!AppendPiece(array, text.substr(position, found - position)))
            return;
        position = found + delimiter.size();
    }
}

void SplitCodePoints(KivArray* array, const QvStringC& text, int32_t limit)
{
    const char* at = text.c_str();
    const char* end = at + text.GetLength();
    for (int32_t pieces = 0; at < end && pieces < limit; ++pieces) {
        uint32_t ignored = 0;
        const char* next = std::min(UTF8_ReadCharacter(at, ignored), end);
        if (!AppendPiece(array, std::string_view(at, static_cast<size_t>(next - at))))
            return;
        at = next;
    }
}

KivValue* Split(KivValue* self, int32_t count)
{
    auto* array = new KivArray();
    if (!array)
        return KivUndefinedValue();
    if (count < 1) {
        array->Push(self);
        return array;
    }
    const QvStringC text = Receiver(self);
    const QvStringC delimiter = KivArg(1)->ToString();
    const int32_t limit = count >= 2 ? KivArg(2)->ToInteger() : kOmittedLimit;
    if (delimiter.GetLength() != 0)
        SplitAt(array, text.View(), delimiter.View(), limit);
    else
        SplitCodePoints(array, text, limit);
    return array;
}

KivValue* ToLowerCase(KivValue* self, int32_t)
{
    QvStringC text = Receiver(self);
    text.UTF8_MakeLower();
    return Text(text);
}

KivValue* ToUpperCase(KivValue* self, int32_t)
{
    QvStringC text = Receiver(self);
    text.UTF8_MakeUpper();
    return Text(text);
}

constexpr std::array<KivHostFunction, 13> kStringNatives{
    nullptr, CharAt, CharCodeAt, Concat,    FromCharCode, IndexOf,     LastIndexOf,
    Slice,   Split,  Substr,     Substring, ToLowerCase,  ToUpperCase,
};
std::array<KivNativeCache, 13> stringCache;

}  // namespace

KivValue* KivStringGetMember(KivValue* self, const QvStringC& name)
{
    const int32_t id = kStringTable.Find(name);
    if (id == kNotAMember)
        return nullptr;
    if (id == kLengthMember)
        return Integer(Receiver(self).UTF8_Length());
    const auto slot = static_cast<uint32_t>(id - 1);
    return KivCachedNative(stringCache[slot], kStringNatives[slot]);
}

}  // namespace kiv
