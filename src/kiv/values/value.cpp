/*
 * Implements the lifetime and the conversions of the runtime's script values. One packed state
 * word per value holds type, reference count, root count and flags; a new value starts at count 0
 * and normally waits on the release list, so KivReleasePass destroys it unless somebody took a
 * reference meanwhile. Booleans, integers, floats and strings are drawn from free lists before new
 * ones are allocated. The conversions switch on the type in the state word, and some of them also
 * depend on the movie version. The release list, version, sweep flag, mark list and shared
 * undefined, null and extern values live in one static state, so the shared values and the list
 * have to be created before they are used.
 */
#include "kiv/values/value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiv/builtins/members.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/host_functions.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

constexpr int32_t kVersion7 = 7;
/// Strings that go back to their free list keep buffers this small.
constexpr uint32_t kKeptStringCapacity = 33;

// A null releaseList means there is no deferral: new values are not queued, and a count falling to
// 0 destroys the value at once. The three shared values are null until KivCreateSharedValues runs.
struct ValueState {
    KivValueVector* releaseList = nullptr;
    int32_t movieVersion = 0;
    bool sweeping = false;
    KivNone* undefinedValue = nullptr;
    KivNone* nullValue = nullptr;
    KivExtern* externValue = nullptr;
    /// The values marked whose children are still to be marked, and whether a walk is draining them.
    std::vector<KivValue*> markWork;
    bool marking = false;
    /// The arrays whose text is being made: an array met again inside itself, directly or through others, adds
    /// nothing, so that a cycle of arrays cannot recurse without end.
    std::vector<const KivArray*> arraysInText;
};
ValueState state;

uint32_t TypeBits(KivValueType type)
{
    return static_cast<uint32_t>(type) << kiv_state::kTypeShift;
}

// The length must exceed 2, so a bare "0x" is not hexadecimal. The test is exact at the first
// byte: "0X1F", " 0x1F" and "-0x1F" all go to the decimal readers, which stop at the x.
bool StartsWithHex(const QvStringC& text)
{
    return text.GetLength() > 2 && text[0] == '0' && text[1] == 'x';
}

constexpr uint32_t kHexBase = 16;
constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kHexLetterBase = 10;

/// The hexadecimal digits after "0x", up to the first other character, in wrapping unsigned arithmetic and read as
/// signed, so that 0xFFFFFFFF is -1. Nothing else is skipped: "0x 1F" is 0.
int32_t HexValue(const QvStringC& text)
{
    uint32_t value = 0;
    // Starting two bytes in relies on the caller having checked the "0x" prefix. The terminating
    // NUL is not a digit, so it ends the loop. "0x1FF" runs 1, 31, 511; with more than eight
    // digits the high ones drop out, so "0x123456789" gives 0x23456789.
    for (const char* p = text.c_str() + 2;; ++p) {
        uint32_t digit = 0;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<uint32_t>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            digit = static_cast<uint32_t>(*p - 'a') + kHexLetterBase;
        else if (*p >= 'A' && *p <= 'F')
            digit = static_cast<uint32_t>(*p - 'A') + kHexLetterBase;
        else
            break;
        value = value * kHexBase + digit;
    }
    return static_cast<int32_t>(value);
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The leading decimal integer of a text: white space, a sign, digits; 0 when there are none. A value past the 32-bit
/// range stops at its limit, as the movies' own 32-bit conversion does, rather than wrapping.
int32_t LeadingInteger(const char* text)
{
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // The limit is 2147483648, one more than INT32_MAX, because the negative range reaches one
    // further. Clamping after each digit also keeps the 64-bit product from overflowing on long
    // digit runs. "3000000000" stops at the limit and returns 2147483647; "-3000000000" returns
    // -2147483648.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * kDecimalBase + (*p - '0'), kLimit);
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// Floats become integers through a 64-bit truncation whose low word is kept; out of the 64-bit range the result is
// the processor's "integer indefinite" (the lowest value, low word 0), as on the movies' own platform.
constexpr double kInt64Limit = 9223372036854775808.0;

// The range test is written as a negation so that NaN, which fails both comparisons, also takes
// the INT64_MIN path. The upper bound is exclusive because 2^63 itself does not fit, and casting
// an unrepresentable double would be undefined. Fractions are cut towards zero: -1.5 becomes -1.
int64_t TruncateToInt64(double f)
{
    if (!(f >= -kInt64Limit && f < kInt64Limit))
        return INT64_MIN;
    return static_cast<int64_t>(f);
}

// Keeps the low 32 bits and reads them as signed: 3000000000 becomes -1294967296, and INT64_MIN
// becomes 0.
int32_t LowWord(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

/// The leading decimal floating-point number of a text (white space, sign, digits, fraction, exponent), 0 when
/// there is none; hexadecimal, "inf" and "nan" texts are not numbers here.
double LeadingNumber(const char* text)
{
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            ++p;
            digits = true;
        }
    }
    // A digit on either side of the point is enough, so ".5" and "5." are numbers while "." and
    // "-" give 0.
    if (!digits)
        return 0;
    if (*p == 'e' || *p == 'E') {
        // The exponent is taken only when a digit follows it, so "2e+" reads as 2 and "1.5e3px" as
        // 1500.
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (*exponent >= '0' && *exponent <= '9') {
            p = exponent;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
    }
    // strtod sees a copy of just the scanned characters. Given the original text it would go on to
    // accept forms excluded here, such as "0x10", which this scan ends after the 0.
    const std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

// A last-in, first-out list per type, threaded through the values' own nextFree_, so keeping a
// value for reuse needs no extra memory. Pop returns null on an empty list, which tells the Create
// functions to allocate.
template <class T>
struct KivFreeList {
    static inline T* head = nullptr;
    static T* Pop()
    {
        T* value = head;
        if (value)
            head = value->nextFree_;
        return value;
    }
    static void Purge()
    {
        while (T* value = Pop()) {
            // References are dropped by hand because a plain delete, unlike Destroy, does not go
            // through this step first.
            value->ReleaseReferences();
            delete value;
        }
    }
};

// Puts the value at the head of its type's free list. A string first gives up its text: a buffer
// larger than 33 bytes or shared with another string is let go, while a small private one is
// emptied in place for KivString::Create to refill. The shared empty string needs no emptying.
template <class Derived>
void KivRecycled<Derived>::Recycle()
{
    auto* self = static_cast<Derived*>(this);
    if constexpr (std::is_same_v<Derived, KivString>) {
        QvStringC& text = self->MutableString();
        if (text.GetInternalMaxSize() > kKeptStringCapacity || text.GetInternalRefCount() != 1)
            text.Clear();
        else if (!text.IsEmpty())
            text.Delete(0, static_cast<int32_t>(text.GetLength()));
    }
    nextFree_ = KivFreeList<Derived>::head;
    KivFreeList<Derived>::head = self;
}

bool IsScriptFunctionType(KivValueType type)
{
    return type == KivValueType::ScriptFunction || type == KivValueType::ScriptFunctionEx ||
           type == KivValueType::EventFunction;
}

// A range test, so the instance types must stay contiguous in the enumeration, with ShapeInstance
// first and WaitingRoot last.
bool IsCIHType(KivValueType type)
{
    return type >= KivValueType::ShapeInstance && type <= KivValueType::WaitingRoot;
}

KivValue::KivValue(KivValueType type) : state_(TypeBits(type) | kiv_state::kDefined | kiv_state::kDeferred)
{
    // Prototypes and these two function types are not queued at creation, so a release pass cannot
    // destroy them before their first reference. They are still deferred: Release queues them when
    // their count falls to 0.
    if (type == KivValueType::Prototype || type == KivValueType::ScriptFunction ||
        type == KivValueType::ScriptFunctionEx)
        return;
    if (state.releaseList && !state.releaseList->IsVectorFull()) {
        SetReleaseAtEnd();
        state.releaseList->PushValue(this);
    }
}

// Without the deferred flag, and never queued here: when Release brings such a value to 0 it goes
// straight to Destroy, unless a sweep or the maximum-count mark prevents it.
KivValue::KivValue(KivValueType type, CIH_ONLY) : state_(TypeBits(type) | kiv_state::kDefined) {}

// Gives a recycled value the state of a newly built one. The whole word is overwritten, so the old
// count, marks and roots vanish, and the value is queued again at count 0.
void KivValue::Reconstruct(KivValueType type)
{
    state_ = TypeBits(type) | kiv_state::kDefined | kiv_state::kDeferred;
    if (state.releaseList && !state.releaseList->IsVectorFull()) {
        SetReleaseAtEnd();
        state.releaseList->PushValue(this);
    }
}

void KivValue::setRefCount(uint32_t count)
{
    // A count past the field's maximum is pinned there and marked sticky, since the true number of
    // references is no longer known. Setting exactly the maximum does not set the mark.
    if (count > kiv_state::kMaxRefCount) {
        count = kiv_state::kMaxRefCount;
        state_ |= kiv_state::kSticky;
    }
    state_ = (state_ & ~kiv_state::kRefMask) | (count << kiv_state::kRefShift);
}

void KivValue::setVtblIndex(KivValueType type)
{
    // The type occupies seven bits, so a type value must stay below 128 to keep out of the
    // neighbouring fields.
    state_ = (state_ & ~(0x7Fu << kiv_state::kTypeShift)) | TypeBits(type);
}

void KivValue::setGCMark(bool mark)
{
    state_ = mark ? (state_ | kiv_state::kGcMark) : (state_ & ~kiv_state::kGcMark);
}

void KivValue::setGCRoot(uint32_t roots)
{
    // Clamped so that a large count cannot spill into the bits beside the root field.
    roots = std::min(roots, kiv_state::kMaxRootCount);
    state_ = (state_ & ~kiv_state::kRootMask) | (roots << kiv_state::kRootShift);
}

void KivValue::incGCRoot()
{
    if (getGCRoot() < kiv_state::kMaxRootCount)
        setGCRoot(getGCRoot() + 1);
}

void KivValue::decGCRoot()
{
    if (getGCRoot() > 0)
        setGCRoot(getGCRoot() - 1);
}

void KivValue::setIsDefined(bool defined)
{
    state_ = defined ? (state_ | kiv_state::kDefined) : (state_ & ~kiv_state::kDefined);
}

void KivValue::AddRef()
{
    const uint32_t count = getRefCount() + 1;
    setRefCount(count);
}

// Drops one reference and decides what happens at 0. The order of the tests matters: a sweep takes
// precedence, then the maximum-count mark, then the release list, and only a value that passes
// them all is destroyed here.
void KivValue::Release()
{
    const uint32_t count = getRefCount();
    // A release without a matching reference must not wrap the count below 0. The value is pinned
    // at the maximum and marked instead, so it is kept rather than destroyed.
    if (count == 0) {
        setRefCount(kiv_state::kMaxRefCount);
        SetMaxRefCountHit();
        return;
    }
    setRefCount(count - 1);
    if (count - 1 != 0)
        return;
    // During a sweep a collectable value stays at 0, neither destroyed nor queued, so that
    // dropping references cannot delete it under the sweep.
    if (state.sweeping && IsCollectable())
        return;
    // Once the maximum was hit, reaching 0 proves nothing about remaining holders, so the count
    // goes back up and the value lives on.
    if (GetMaxRefCountHit()) {
        setRefCount(kiv_state::kMaxRefCount);
        return;
    }
    if (IsDeferred()) {
        // Already on the list from its creation or an earlier release; queuing it twice would have
        // the release pass handle it again after destroying it.
        if (IsReleaseAtEnd())
            return;
        if (state.releaseList && !state.releaseList->IsVectorFull()) {
            SetReleaseAtEnd();
            state.releaseList->PushValue(this);
            return;
        }
    }
    Destroy();
}

// Unlinking and releasing come before the delete because both work on the live object. Releasing
// the references may bring other values to 0 and so destroy or queue them in turn.
void KivValue::Destroy()
{
    Unlink();
    ReleaseReferences();
    delete this;
}

void KivValue::Delete()
{
    delete this;
}

KivValue* KivValue::GetSpecialMember(const QvStringC& name)
{
    return KivBuiltinGetMember(this, name);
}

bool KivValue::SetSpecialMember(const QvStringC& name, KivValue* value)
{
    return KivBuiltinSetMember(this, name, value);
}

bool KivValue::isString() const
{
    return Is(KivValueType::String) || Is(KivValueType::StringObject);
}

bool KivValue::isScriptFunction() const
{
    return getIsDefined() && IsScriptFunctionType(getVtblIndex());
}

bool KivValue::isCIH(bool allowUndefined) const
{
    return IsCIHType(getVtblIndex()) && (getIsDefined() || allowUndefined);
}

// Gives the string behind either string type, the inner one for a string object, and null for
// every other type or a null value. Conversions may use the result unchecked only after testing
// the type.
const KivString* c_string(const KivValue* value)
{
    if (!value)
        return nullptr;
    if (value->getVtblIndex() == KivValueType::String)
        return static_cast<const KivString*>(value);
    if (value->getVtblIndex() == KivValueType::StringObject)
        return static_cast<const KivStringObject*>(value)->Inner();
    return nullptr;
}

// Strings accept hexadecimal here but not in ToNumber: "0x10" is 16 as an integer and 0 as a
// number. Any defined value without a case of its own counts as 1, the shared null value included.
int32_t KivValue::ToInteger() const
{
    if (!getIsDefined())
        return 0;
    switch (getVtblIndex()) {
    case KivValueType::String:
    case KivValueType::StringObject: {
        const QvStringC& text = c_string(this)->GetString();
        if (StartsWithHex(text))
            return HexValue(text);
        return LeadingInteger(text.c_str());
    }
    case KivValueType::Boolean:
        return static_cast<const KivBoolean*>(this)->GetBool() ? 1 : 0;
    case KivValueType::Float: {
        return LowWord(TruncateToInt64(static_cast<const KivFloat*>(this)->GetFloat()));
    }
    case KivValueType::Integer:
        return static_cast<const KivInteger*>(this)->GetInt();
    default:
        return this == state.undefinedValue ? 0 : 1;
    }
}

double KivValue::ToNumber() const
{
    if (!getIsDefined())
        return 0;
    switch (getVtblIndex()) {
    case KivValueType::String:
    case KivValueType::StringObject:
        return LeadingNumber(c_string(this)->GetString().c_str());
    case KivValueType::Boolean:
        return static_cast<const KivBoolean*>(this)->GetBool() ? 1 : 0;
    case KivValueType::Float:
        return static_cast<const KivFloat*>(this)->GetFloat();
    case KivValueType::Integer:
        return static_cast<const KivInteger*>(this)->GetInt();
    default:
        return this == state.undefinedValue ? 0 : 1;
    }
}

bool KivValue::ToBoolean() const
{
    switch (getVtblIndex()) {
    case KivValueType::String:
    case KivValueType::StringObject: {
        const QvStringC& text = c_string(this)->GetString();
        // In version 7 a string is true when it has text, so "0" and "false" are true. In other
        // versions its number decides: "false" is false, and "0.5" is true because the fraction is
        // read too.
        if (state.movieVersion == kVersion7)
            return !text.IsEmpty();
        if (StartsWithHex(text))
            return HexValue(text) != 0;
        return LeadingNumber(text.c_str()) != 0;
    }
    case KivValueType::Boolean:
        return static_cast<const KivBoolean*>(this)->GetBool();
    case KivValueType::Float:
        return static_cast<const KivFloat*>(this)->GetFloat() != 0;
    case KivValueType::Integer:
        return static_cast<const KivInteger*>(this)->GetInt() != 0;
    default:
        return this != state.undefinedValue;
    }
}

namespace {

void FloatText(float value, QvStringC& out)
{
    const double f = value;
    // Whole values print without a point and others with six decimals: 3 gives "3", 2.5 gives
    // "2.500000". Infinities and NaN must take the first branch, as the integer path would turn
    // them into 0.
    if (std::fmod(f, 1.0) != 0 || !std::isfinite(f)) {
        out.Format("%f", f);
        return;
    }
    out.Format("%d", LowWord(TruncateToInt64(f)));
}

void ArrayText(const KivArray* array, QvStringC& out)
{
    // The array is on the stack only while its own elements are converted, so just true nesting is
    // suppressed. An array holding itself between 1 and 2 gives "1,,2", while one holding the same
    // [1] twice side by side gives "1,1". Empty slots also keep their commas.
    QvStringC text;
    state.arraysInText.push_back(array);
    for (uint32_t i = 0; i < array->length(); ++i) {
        if (i != 0)
            text.Append(",");
        KivValue* element = array->GetAt(i);
        const bool inside =
            element && element->isArray() &&
            std::find(state.arraysInText.begin(), state.arraysInText.end(), element) != state.arraysInText.end();
        if (!array->IsEmptyAt(i) && !inside)
            text.Append(element->ToString());
    }
    state.arraysInText.pop_back();
    out = text;
}

}  // namespace

void KivValue::ToString(QvStringC& out) const
{
    const KivValueType type = getVtblIndex();
    // Tested before the type, so any value whose defined flag is cleared, an instance included,
    // converts as undefined: a text in version 7, an empty string otherwise.
    if (!getIsDefined()) {
        out = state.movieVersion == kVersion7 ? StringPool::GetString(StringCode::Undefined) : QvStringC();
        return;
    }
    switch (type) {
    case KivValueType::String:
    case KivValueType::StringObject:
        out = c_string(this)->GetString();
        return;
    case KivValueType::Boolean:
        out = StringPool::GetString(static_cast<const KivBoolean*>(this)->GetBool() ? StringCode::True
                                                                                    : StringCode::False);
        return;
    case KivValueType::Float:
        FloatText(static_cast<const KivFloat*>(this)->GetFloat(), out);
        return;
    case KivValueType::Integer:
        out.Format("%d", static_cast<const KivInteger*>(this)->GetInt());
        return;
    case KivValueType::Register:
        out = "[Register]";
        return;
    case KivValueType::Lookup:
        out = "[Lookup]";
        return;
    case KivValueType::NativeFunction:
        // Only the low 32 bits of the function's address are printed, so on a 64-bit platform the
        // text does not identify the function uniquely.
        out.Format("[native function 0x%08x]", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
                                                   static_cast<const KivNativeFunction*>(this)->Function())));
        return;
    case KivValueType::Extern:
        out = "[Extern]";
        return;
    case KivValueType::SpriteInstance:
    case KivValueType::ButtonInstance:
    case KivValueType::EditTextInstance:
    case KivValueType::MovieRoot:
    case KivValueType::WaitingRoot:
        KivGetDotPath(const_cast<KivCIH*>(static_cast<const KivCIH*>(this)), out);
        return;
    case KivValueType::FrameStack:
        out = "[FrameStack]";
        return;
    case KivValueType::Sound:
        out = "[sound]";
        return;
    case KivValueType::Array:
        ArrayText(static_cast<const KivArray*>(this), out);
        return;
    case KivValueType::Math:
    case KivValueType::Key:
    case KivValueType::Global:
    case KivValueType::ScriptColour:
    case KivValueType::Object:
    case KivValueType::Mouse:
    case KivValueType::TextFormat:
    case KivValueType::Stage:
        out = "[object Object]";
        return;
    case KivValueType::Date:
        out = "[object Date]";
        return;
    case KivValueType::Prototype:
        out = "[object (prototype)]";
        return;
    case KivValueType::MovieClip:
        out = "[MovieClip]";
        return;
    case KivValueType::XmlNode:
    case KivValueType::Xml:
    case KivValueType::XmlAttributes:
        out = "[object]";
        return;
    case KivValueType::Extension:
        out = "[Extension]";
        return;
    case KivValueType::GlobalExtension:
        out = "[GlobalExtension]";
        return;
    case KivValueType::Error:
        out = static_cast<const KivErrorObject*>(this)->Message();
        return;
    case KivValueType::ScriptFunction:
    case KivValueType::ScriptFunctionEx:
    case KivValueType::EventFunction:
        out = "[function]";
        return;
    default:
        out.Format("[Type=0x%X]", static_cast<unsigned>(type));
        return;
    }
}

QvStringC KivValue::ToString() const
{
    QvStringC text;
    ToString(text);
    return text;
}

// Cuts the text to the buffer less one byte for the NUL and returns the bytes copied without it: a
// buffer of 8 takes at most 7. The cut counts bytes and may split a UTF-8 character. An empty
// buffer is left alone, since it has no room even for the NUL.
size_t KivValue::ToCString(std::span<char> buffer) const
{
    if (buffer.empty())
        return 0;
    const QvStringC text = ToString();
    const size_t n = std::min<size_t>(text.GetLength(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.c_str(), n);
    buffer[n] = '\0';
    return n;
}

KivValueVector::KivValueVector(uint32_t capacity)
    : capacity_(capacity), items_(static_cast<KivValue**>(KivAllocator::Alloc(sizeof(KivValue*) * capacity)))
{
    // With no slots the capacity must be 0, so that nothing is stored through the null pointer and
    // the destructor passes a matching size.
    if (!items_)
        capacity_ = 0;
}

KivValueVector::~KivValueVector()
{
    KivAllocator::Free(items_, sizeof(KivValue*) * capacity_);
}

void KivValueVector::PushValue(KivValue* value)
{
    if (IsVectorFull()) {
        // Callers set the mark before pushing. Taking it back on a full list matters because
        // Release would otherwise believe the value queued and leave it at count 0 for good.
        value->ClearReleaseAtEnd();
        return;
    }
    items_[count_++] = value;
}

KivValue* KivValueVector::PopValue()
{
    return count_ == 0 ? nullptr : items_[--count_];
}

void KivValueVector::RemoveAt(uint32_t index)
{
    if (index >= count_)
        return;
    // Closes the gap and keeps the order of the rest: with 5 values, removing index 1 moves the 3
    // behind it.
    std::memmove(items_ + index, items_ + index + 1, sizeof(KivValue*) * (count_ - index - 1));
    items_[--count_] = nullptr;
}

// Undefined and null share this type and differ only in the defined flag. The count starts at the
// maximum, so ordinary pairs of AddRef and Release do not bring it near 0; the first AddRef pins
// it.
KivNone::KivNone(bool defined) : KivGeneralValue(KivValueType::None, CIH_ONLY::Tag)
{
    setIsDefined(defined);
    setRefCount(kiv_state::kMaxRefCount);
}

KivExtern::KivExtern() : KivGeneralValue(KivValueType::Extern, CIH_ONLY::Tag)
{
    setRefCount(kiv_state::kMaxRefCount);
    setGCRoot(1);
}

bool KivExtern::SetSpecialMember(const QvStringC& name, KivValue* value)
{
    // The temporary text lives until the call returns, so the host must copy it to keep it. A null
    // value is sent as an empty string, and the result is true even when no hook is installed.
    if (KivHost().setHostValue)
        KivHost().setHostValue(name.c_str(), value ? value->ToString().c_str() : "");
    return true;
}

KivRegister::KivRegister(uint32_t index) : KivGeneralValue(KivValueType::Register, CIH_ONLY::Tag), index_(index) {}

KivLookup::KivLookup(uint32_t index) : KivGeneralValue(KivValueType::Lookup, CIH_ONLY::Tag), index_(index) {}

void KivBoolean::Reset(bool value)
{
    Reconstruct(KivValueType::Boolean);
    value_ = value;
}

void KivInteger::Reset(int32_t value)
{
    Reconstruct(KivValueType::Integer);
    value_ = value;
}

void KivFloat::Reset(float value)
{
    Reconstruct(KivValueType::Float);
    value_ = value;
}

void KivString::Reset(const QvStringC& text)
{
    // Reconstruct comes first because it replaces the whole state word; the text and link left
    // from the previous use are then overwritten.
    Reconstruct(KivValueType::String);
    text_ = text;
    internLink = nullptr;
}

KivBoolean* KivBoolean::Create(bool value)
{
    if (KivBoolean* recycled = KivFreeList<KivBoolean>::Pop()) {
        recycled->Reset(value);
        return recycled;
    }
    return new KivBoolean(value);
}

KivInteger* KivInteger::Create(int32_t value)
{
    if (KivInteger* recycled = KivFreeList<KivInteger>::Pop()) {
        recycled->Reset(value);
        return recycled;
    }
    return new KivInteger(value);
}

KivFloat* KivFloat::Create(float value)
{
    if (KivFloat* recycled = KivFreeList<KivFloat>::Pop()) {
        recycled->Reset(value);
        return recycled;
    }
    return new KivFloat(value);
}

KivString* KivString::Create(const QvStringC& text)
{
    if (KivString* recycled = KivFreeList<KivString>::Pop()) {
        recycled->Reset(text);
        return recycled;
    }
    return new KivString(text);
}

KivString* KivString::Create(std::string_view text)
{
    if (KivString* recycled = KivFreeList<KivString>::Pop()) {
        QvStringC& own = recycled->MutableString();
        // A string that kept its own buffer takes the new text in place if it fits: a capacity of
        // 33 serves 20 bytes. IsEmpty is true only for the shared empty buffer, so an emptied
        // private one passes. Resetting with the text it already holds renews the state without
        // replacing the buffer.
        if (!own.IsEmpty() && own.GetInternalMaxSize() >= text.size()) {
            recycled->Reset(own);
            own.Delete(0, static_cast<int32_t>(own.GetLength()));
            own.Append(text);
            return recycled;
        }
        recycled->Reset(QvStringC(text));
        return recycled;
    }
    return new KivString(QvStringC(text));
}

void KivCreateReleaseList(uint32_t capacity)
{
    KivDestroyReleaseList();
    state.releaseList = new KivValueVector(capacity);
}

// Frees the slots only. Values still queued are neither destroyed nor unmarked, so a caller that
// wants them gone runs KivReleasePass first.
void KivDestroyReleaseList()
{
    delete state.releaseList;
    state.releaseList = nullptr;
}

// Marks everything reachable from the value with a work list instead of recursion, so long chains
// do not deepen the call stack. The mark is set before the value is listed, so in a cycle of A and
// B each is listed once: when B offers A again, the mark turns it away.
void KivMark(KivValue* value)
{
    if (!value || value->getGCMark())
        return;
    value->setGCMark(true);
    state.markWork.push_back(value);
    // The outermost call drains the list; a value's MarkChildren only adds to it.
    if (state.marking)
        return;
    state.marking = true;
    while (!state.markWork.empty()) {
        KivValue* next = state.markWork.back();
        state.markWork.pop_back();
        next->MarkChildren();
    }
    state.marking = false;
}

// Destroys the queued values that nobody holds; code that needs a new value beyond this point must
// have taken a reference. The loop runs until the list is empty, so values queued by a Destroy
// along the way are handled in the same pass.
void KivReleasePass()
{
    if (!state.releaseList)
        return;
    while (KivValue* value = state.releaseList->PopValue()) {
        // Cleared for survivors too: without this, a later Release to 0 would take them for queued
        // and never list them again.
        value->ClearReleaseAtEnd();
        if (value->getRefCount() == 0 && !value->GetMaxRefCountHit())
            value->Destroy();
    }
}

uint32_t KivReleaseListCount()
{
    return state.releaseList ? state.releaseList->GetNumValues() : 0;
}

void KivSetMovieVersion(int32_t version)
{
    state.movieVersion = version;
}

int32_t KivGetMovieVersion()
{
    return state.movieVersion;
}

bool KivIsVersion7()
{
    return state.movieVersion == kVersion7;
}

// While this is set, Release leaves collectable values that reach 0 alone, so it has to be cleared
// again after the sweep for normal destruction to resume.
void KivSetSweepPhase(bool sweeping)
{
    state.sweeping = sweeping;
}

void KivPurgeSmallValueFreeLists()
{
    KivFreeList<KivBoolean>::Purge();
    KivFreeList<KivInteger>::Purge();
    KivFreeList<KivFloat>::Purge();
}

void PurgeStringFreeList()
{
    KivFreeList<KivString>::Purge();
}

KivValue* KivUndefinedValue()
{
    return state.undefinedValue;
}

KivValue* KivNullValue()
{
    return state.nullValue;
}

KivValue* KivExternValue()
{
    return state.externValue;
}

// Creates only what is missing, so repeated calls keep the existing objects and pointers to them
// stay valid.
void KivCreateSharedValues()
{
    if (!state.undefinedValue)
        state.undefinedValue = new KivNone(false);
    if (!state.nullValue)
        state.nullValue = new KivNone(true);
    if (!state.externValue)
        state.externValue = new KivExtern();
}

// Deletes directly, since the pinned counts would keep Release from doing it. Clearing the
// pointers lets the values be created again and makes a second call harmless; pointers obtained
// earlier are dead from here on.
void KivDestroySharedValues()
{
    delete state.undefinedValue;
    delete state.nullValue;
    delete state.externValue;
    state.undefinedValue = nullptr;
    state.nullValue = nullptr;
    state.externValue = nullptr;
}

}  // namespace kiv
