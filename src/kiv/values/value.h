// Script values. Every value the scripts handle is a `KivValue`: a table of virtual operations and one packed state
// word (type, reference count, root count, collector mark, defined and deferred-release bits). A new value sits in
// the release-at-end list and dies at the next release pass unless someone took a reference; values that can form
// cycles are also swept by the collector, whose roots are the values with a non-zero root count. Booleans,
// integers, floats and strings are recycled through one free list per class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kiv/memory/pool.h"
#include "kiv/values/qv_string.h"

namespace kiv {

class KivNativeHash;

/// Value type numbers; the number also selects the value's operations.
enum class KivValueType : uint8_t {
    String = 1,
    None = 3,
    Register = 4,
    Boolean = 5,
    Float = 6,
    Integer = 7,
    Lookup = 8,
    NativeFunction = 9,
    Extern = 11,
    ShapeInstance = 12,
    SpriteInstance = 13,
    ButtonInstance = 14,
    EditTextInstance = 15,
    StaticTextInstance = 16,
    MorphShapeInstance = 17,
    MovieRoot = 18,
    WaitingRoot = 19,
    FrameStack = 20,
    Sound = 21,
    Array = 22,
    Math = 23,
    Key = 24,
    Global = 25,
    ScriptColour = 26,
    Object = 27,
    Prototype = 28,
    Date = 29,
    MovieClip = 30,
    Mouse = 31,
    XmlNode = 32,
    Xml = 33,
    XmlAttributes = 34,
    TextFormat = 36,
    Extension = 37,
    GlobalExtension = 38,
    Stage = 39,
    Error = 41,
    StringObject = 42,
    ScriptFunction = 43,
    ScriptFunctionEx = 44,
    EventFunction = 45,
};
inline constexpr uint32_t kValueTypeCount = 47;

/// Bits of the state word.
namespace kiv_state {
inline constexpr uint32_t kInUse = 1u << 0;
inline constexpr uint32_t kGcMark = 1u << 1;
inline constexpr uint32_t kInReleaseList = 1u << 2;
inline constexpr uint32_t kReserved = 1u << 3;
inline constexpr uint32_t kDefined = 1u << 4;
inline constexpr uint32_t kDeferred = 1u << 5;
inline constexpr uint32_t kRefShift = 6;
inline constexpr uint32_t kRefMask = 0xFFFu << kRefShift;
inline constexpr uint32_t kMaxRefCount = 4095;
inline constexpr uint32_t kRootShift = 18;
inline constexpr uint32_t kRootMask = 0x3Fu << kRootShift;
inline constexpr uint32_t kMaxRootCount = 63;
inline constexpr uint32_t kSticky = 1u << 24;
inline constexpr uint32_t kTypeShift = 25;
}  // namespace kiv_state

class KivValue {
public:
    enum class CIH_ONLY { Tag };

    KivValue(const KivValue&) = delete;
    KivValue& operator=(const KivValue&) = delete;

    // The value operations, in their fixed order.
    virtual void AddRef();
    virtual void Release();
    /// Unlink, release the references held, then free (small values return to their free list).
    virtual void Destroy();
    [[nodiscard]] virtual KivNativeHash* GetNativeHash() { return nullptr; }
    [[nodiscard]] virtual bool HasNativeHash() const { return false; }
    [[nodiscard]] virtual bool IsInCtor() const { return false; }
    virtual void SetInCtor(bool) {}
    /// Members answered by the value itself rather than its property hash; null when none.
    [[nodiscard]] virtual KivValue* GetSpecialMember(const QvStringC& name);
    /// True when the value handled the store itself.
    virtual bool SetSpecialMember(const QvStringC& name, KivValue* value);
    virtual void Delete();
    virtual void Unlink() {}
    virtual void ReleaseReferences() {}
    [[nodiscard]] virtual bool IsCollectable() const = 0;
    virtual void MarkChildren() = 0;
    virtual ~KivValue() = default;

    [[nodiscard]] uint32_t getRefCount() const { return (state_ & kiv_state::kRefMask) >> kiv_state::kRefShift; }
    /// A count of 4096 or more stores 4095 and makes the value immortal.
    void setRefCount(uint32_t count);
    [[nodiscard]] bool GetMaxRefCountHit() const { return (state_ & kiv_state::kSticky) != 0; }
    void SetMaxRefCountHit() { state_ |= kiv_state::kSticky; }
    [[nodiscard]] KivValueType getVtblIndex() const
    {
        return static_cast<KivValueType>(state_ >> kiv_state::kTypeShift);
    }
    void setVtblIndex(KivValueType type);
    [[nodiscard]] bool getGCMark() const { return (state_ & kiv_state::kGcMark) != 0; }
    void setGCMark(bool mark);
    [[nodiscard]] uint32_t getGCRoot() const { return (state_ & kiv_state::kRootMask) >> kiv_state::kRootShift; }
    void setGCRoot(uint32_t roots);
    /// Stops at 63.
    void incGCRoot();
    /// Stops at 0.
    void decGCRoot();
    [[nodiscard]] bool getIsDefined() const { return (state_ & kiv_state::kDefined) != 0; }
    void setIsDefined(bool defined);
    void SetReleaseAtEnd() { state_ |= kiv_state::kInReleaseList; }
    void ClearReleaseAtEnd() { state_ &= ~kiv_state::kInReleaseList; }
    [[nodiscard]] bool IsReleaseAtEnd() const { return (state_ & kiv_state::kInReleaseList) != 0; }
    [[nodiscard]] bool IsDeferred() const { return (state_ & kiv_state::kDeferred) != 0; }
    [[nodiscard]] uint32_t State() const { return state_; }

    [[nodiscard]] bool Is(KivValueType type) const { return getVtblIndex() == type && getIsDefined(); }
    [[nodiscard]] bool isString() const;
    [[nodiscard]] bool isBoolean() const { return Is(KivValueType::Boolean); }
    [[nodiscard]] bool isInteger() const { return Is(KivValueType::Integer); }
    [[nodiscard]] bool isFloat() const { return Is(KivValueType::Float); }
    [[nodiscard]] bool isNumber() const { return isInteger() || isFloat(); }
    [[nodiscard]] bool isRegister() const { return Is(KivValueType::Register); }
    [[nodiscard]] bool isLookup() const { return Is(KivValueType::Lookup); }
    [[nodiscard]] bool isNativeFunction() const { return Is(KivValueType::NativeFunction); }
    [[nodiscard]] bool isScriptFunction() const;
    [[nodiscard]] bool isExtern() const { return Is(KivValueType::Extern); }
    [[nodiscard]] bool isFrameStack() const { return Is(KivValueType::FrameStack); }
    [[nodiscard]] bool isArray() const { return Is(KivValueType::Array); }
    [[nodiscard]] bool isSound() const { return Is(KivValueType::Sound); }
    [[nodiscard]] bool isKey() const { return Is(KivValueType::Key); }
    [[nodiscard]] bool isMouse() const { return Is(KivValueType::Mouse); }
    [[nodiscard]] bool isMath() const { return Is(KivValueType::Math); }
    [[nodiscard]] bool isScriptColour() const { return Is(KivValueType::ScriptColour); }
    [[nodiscard]] bool isObject() const { return Is(KivValueType::Object); }
    [[nodiscard]] bool isPrototype() const { return Is(KivValueType::Prototype); }
    [[nodiscard]] bool isDate() const { return Is(KivValueType::Date); }
    [[nodiscard]] bool isTextFormat() const { return Is(KivValueType::TextFormat); }
    [[nodiscard]] bool isMovieClip() const { return Is(KivValueType::MovieClip); }
    [[nodiscard]] bool isStage() const { return Is(KivValueType::Stage); }
    [[nodiscard]] bool isNone() const { return getVtblIndex() == KivValueType::None; }
    [[nodiscard]] bool isXmlNode() const { return getVtblIndex() == KivValueType::XmlNode; }
    [[nodiscard]] bool isXml() const { return getVtblIndex() == KivValueType::Xml; }
    [[nodiscard]] bool isXmlAttributes() const { return getVtblIndex() == KivValueType::XmlAttributes; }
    [[nodiscard]] bool isCIH(bool allowUndefined = false) const;
    [[nodiscard]] bool isUndefined() const { return !getIsDefined(); }
    /// Defined and of type 3: the null value.
    [[nodiscard]] bool isNull() const { return isNone() && getIsDefined(); }

    [[nodiscard]] int32_t ToInteger() const;
    [[nodiscard]] double ToNumber() const;
    [[nodiscard]] bool ToBoolean() const;
    void ToString(QvStringC& out) const;
    [[nodiscard]] QvStringC ToString() const;
    /// Writes the text form and its NUL into `buffer`, cut to fit; returns the bytes written before the NUL.
    size_t ToCString(std::span<char> buffer) const;

protected:
    explicit KivValue(KivValueType type);
    KivValue(KivValueType type, CIH_ONLY);
    /// Re-runs the ordinary construction steps on a recycled value.
    void Reconstruct(KivValueType type);
    void SetState(uint32_t state) { state_ = state; }

private:
    uint32_t state_;
};

/// Whether the value is a script function of any of the three kinds.
[[nodiscard]] bool IsScriptFunctionType(KivValueType type);
/// Character-instance types 12-19.
[[nodiscard]] bool IsCIHType(KivValueType type);

/// A fixed-capacity list of values without references of its own.
class KivValueVector : public KivGeneralAllocated {
public:
    explicit KivValueVector(uint32_t capacity);
    ~KivValueVector();
    KivValueVector(const KivValueVector&) = delete;
    KivValueVector& operator=(const KivValueVector&) = delete;

    /// When full, the value's in-release-list bit is cleared instead.
    void PushValue(KivValue* value);
    [[nodiscard]] KivValue* PopValue();
    [[nodiscard]] KivValue* GetAt(uint32_t index) const { return items_[index]; }
    void SetAt(uint32_t index, KivValue* value) { items_[index] = value; }
    void RemoveAt(uint32_t index);
    [[nodiscard]] uint32_t GetNumValues() const { return count_; }
    [[nodiscard]] bool IsVectorFull() const { return count_ >= capacity_; }

private:
    uint32_t capacity_;
    uint32_t count_ = 0;
    KivValue** items_;
};

/// Values of the general pool.
class KivGeneralValue : public KivValue {
public:
    static void* operator new(size_t size) noexcept { return KivAllocator::Alloc(size); }
    static void operator delete(void* p, size_t size) { KivAllocator::Free(p, size); }
    [[nodiscard]] bool IsCollectable() const override { return false; }
    void MarkChildren() override {}

protected:
    using KivValue::KivValue;
};

/// The undefined value (defined bit clear, immortal) and, with the defined bit set, null.
class KivNone final : public KivGeneralValue {
public:
    explicit KivNone(bool defined);
    void AddRef() override {}
    void Release() override {}
};

class KivExtern final : public KivGeneralValue {
public:
    KivExtern();
    void AddRef() override {}
    void Release() override {}
    /// Passes the name and the value's text to the host's `setHostValue`.
    bool SetSpecialMember(const QvStringC& name, KivValue* value) override;
};

/// Placeholder in push lists: replaced by register n's value when pushed.
class KivRegister final : public KivGeneralValue {
public:
    explicit KivRegister(uint32_t index);
    [[nodiscard]] uint32_t GetIndex() const { return index_; }

private:
    uint32_t index_;
};

/// Placeholder in push lists: replaced by the current constant pool's entry when pushed.
class KivLookup final : public KivGeneralValue {
public:
    explicit KivLookup(uint32_t index);
    [[nodiscard]] uint32_t GetIndex() const { return index_; }

private:
    uint32_t index_;
};

/// A small value recycled through its class's free list.
template <class Derived>
class KivRecycled : public KivGeneralValue {
public:
    void Destroy() override { Recycle(); }
    void Delete() override { Recycle(); }

protected:
    using KivGeneralValue::KivGeneralValue;
    void Recycle();
    Derived* nextFree_ = nullptr;
    template <class>
    friend struct KivFreeList;
};

class KivBoolean final : public KivRecycled<KivBoolean> {
public:
    [[nodiscard]] static KivBoolean* Create(bool value);
    [[nodiscard]] bool GetBool() const { return value_; }
    explicit KivBoolean(bool value) : KivRecycled(KivValueType::Boolean), value_(value) {}
    void Reset(bool value);

private:
    bool value_;
};

class KivInteger final : public KivRecycled<KivInteger> {
public:
    [[nodiscard]] static KivInteger* Create(int32_t value);
    [[nodiscard]] int32_t GetInt() const { return value_; }
    explicit KivInteger(int32_t value) : KivRecycled(KivValueType::Integer), value_(value) {}
    void Reset(int32_t value);

private:
    int32_t value_;
};

class KivFloat final : public KivRecycled<KivFloat> {
public:
    [[nodiscard]] static KivFloat* Create(float value);
    [[nodiscard]] float GetFloat() const { return value_; }
    explicit KivFloat(float value) : KivRecycled(KivValueType::Float), value_(value) {}
    void Reset(float value);

private:
    float value_;
};

class KivString final : public KivRecycled<KivString> {
public:
    [[nodiscard]] static KivString* Create(const QvStringC& text);
    [[nodiscard]] static KivString* Create(std::string_view text);
    [[nodiscard]] const QvStringC& GetString() const { return text_; }
    QvStringC& MutableString() { return text_; }
    explicit KivString(const QvStringC& text) : KivRecycled(KivValueType::String), text_(text) {}
    void Reset(const QvStringC& text);
    /// Link of the interned constant-string chains.
    KivString* internLink = nullptr;

private:
    QvStringC text_;
};

/// The text of a string or string object value; other values have none.
[[nodiscard]] const KivString* c_string(const KivValue* value);

/// Runtime-wide value state: release-at-end list, movie version, collector phase.
void KivCreateReleaseList(uint32_t capacity);
void KivDestroyReleaseList();
/// Destroys every listed value whose count is 0; values listed meanwhile are handled by the same pass.
/// Marks a value for the collector and, through a work list, every value it refers to. However long a chain of
/// references a script builds, the walk takes no native stack of its own.
void KivMark(KivValue* value);
void KivReleasePass();
[[nodiscard]] uint32_t KivReleaseListCount();
void KivSetMovieVersion(int32_t version);
[[nodiscard]] int32_t KivGetMovieVersion();
[[nodiscard]] bool KivIsVersion7();
/// While set, a collectable value whose count drops to 0 is left to the sweep.
void KivSetSweepPhase(bool sweeping);
/// Empties the Boolean, Integer, Float and String free lists back into the general pool.
void KivPurgeSmallValueFreeLists();
void PurgeStringFreeList();

/// The shared undefined value; made at start-up, never freed by counting.
[[nodiscard]] KivValue* KivUndefinedValue();
[[nodiscard]] KivValue* KivNullValue();
[[nodiscard]] KivValue* KivExternValue();
void KivCreateSharedValues();
void KivDestroySharedValues();

/// Takes a reference on a possibly null value and returns it.
inline KivValue* KivRef(KivValue* value)
{
    if (value)
        value->AddRef();
    return value;
}
inline void KivUnref(KivValue* value)
{
    if (value)
        value->Release();
}
/// Stores `value` in a holding slot: the new value's reference first, then the old one's release.
inline void KivAssign(KivValue*& slot, KivValue* value)
{
    KivRef(value);
    KivValue* old = slot;
    slot = value;
    KivUnref(old);
}

}  // namespace kiv
