// The collectable script objects: a value header, then a property hash. They live in the object pool, so the
// collector finds them all; their `MarkChildren` marks what their hash holds. Plain objects, prototypes, the global
// object, the global extension table, native functions, arrays, string and error objects, and the permanent
// built-in objects whose members the built-in classes answer.
#pragma once

#include <cstdint>
#include <vector>

#include "kiv/values/native_hash.h"
#include "kiv/values/value.h"

namespace kiv {

class KivObjectBase : public KivValue {
public:
    static void* operator new(size_t size) noexcept { return KivAllocator::AllocTracked(size); }
    static void operator delete(void* p, size_t size) { KivAllocator::FreeTracked(p, size); }

    [[nodiscard]] KivNativeHash* GetNativeHash() override { return &hash_; }
    [[nodiscard]] bool HasNativeHash() const override { return true; }
    /// Plain script objects answer `registerClass` with the runtime's native.
    [[nodiscard]] KivValue* GetSpecialMember(const QvStringC& name) override;
    void ReleaseReferences() override { hash_.ReleaseValues(); }
    [[nodiscard]] bool IsCollectable() const override { return true; }
    void MarkChildren() override { hash_.MarkValues(); }
    ~KivObjectBase() override { hash_.Destroy(); }

    [[nodiscard]] KivNativeHash& Hash() { return hash_; }
    void Set(const QvStringC& name, KivValue* value) { hash_.Set(name, value); }
    [[nodiscard]] KivValue* Lookup(const QvStringC& name) const { return hash_.Lookup(name); }

protected:
    KivObjectBase(KivValueType type, uint32_t capacity);
    KivObjectBase(KivValueType type, uint32_t capacity, CIH_ONLY);

    KivNativeHash hash_;
};

/// Flags of plain objects.
inline constexpr uint32_t kObjectInCtor = 1u << 8;
inline constexpr uint32_t kObjectOnTargetStack = 1u << 9;

class KivObject final : public KivObjectBase {
public:
    explicit KivObject(uint32_t capacity = 8);
    [[nodiscard]] bool IsInCtor() const override { return (flags_ & kObjectInCtor) != 0; }
    void SetInCtor(bool inCtor) override;
    [[nodiscard]] uint32_t Flags() const { return flags_; }
    void SetFlag(uint32_t bit, bool on);
    void Set__Proto__(KivValue* value) { hash_.Set__Proto__(value); }
    void SetPrototype(KivValue* value) { hash_.SetPrototype(value); }

private:
    uint32_t flags_ = 0;
};

/// The prototype a constructor gives its instances; dies as soon as its count returns to 0.
class KivPrototype final : public KivObjectBase {
public:
    KivPrototype();
    /// `__constructor__` gives the super constructor.
    [[nodiscard]] KivValue* GetSpecialMember(const QvStringC& name) override;
    bool SetSpecialMember(const QvStringC& name, KivValue* value) override;
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] KivValue* GetSuperConstructor() const { return superConstructor_; }
    void SetSuperConstructor(KivValue* value);
    [[nodiscard]] uint32_t Flags() const { return flags_; }

private:
    uint32_t flags_ = 0;
    KivValue* superConstructor_ = nullptr;
};

class KivGlobal final : public KivObjectBase {
public:
    KivGlobal();
};

/// The table of extension objects by class name.
class KivGlobalExtensionObject final : public KivObjectBase {
public:
    KivGlobalExtensionObject();
    void UnSet(const QvStringC& name) { hash_.Remove(name); }
};

/// A host function: (receiver, argument count) -> result, the arguments on the interpreter's stack.
using KivHostFunction = KivValue* (*)(KivValue* self, int32_t argumentCount);

class KivNativeFunction final : public KivObjectBase {
public:
    explicit KivNativeFunction(KivHostFunction function);
    [[nodiscard]] KivHostFunction Function() const { return function_; }

private:
    KivHostFunction function_;
};

/// Arrays never grow past this many elements: a script's `a[1e9] = x` is ignored instead of exhausting memory.
inline constexpr uint32_t kMaxArrayLength = 1u << 22;

/// Elements of an array hold one reference each. A slot never written (below a later index, or past the end) is
/// empty: it reads as undefined but, unlike a stored undefined, adds nothing to the array's text.
class KivArray final : public KivObjectBase {
public:
    KivArray();
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] uint32_t length() const { return static_cast<uint32_t>(elements_.size()); }
    /// Undefined for an empty slot; null past the end.
    [[nodiscard]] KivValue* GetAt(uint32_t index) const;
    /// True for a slot never written, and past the end.
    [[nodiscard]] bool IsEmptyAt(uint32_t index) const;
    /// Grows the array to hold the index; the gap stays empty.
    void SetAt(uint32_t index, KivValue* value);
    void Push(KivValue* value);
    /// Takes the last element out with the array's reference.
    [[nodiscard]] KivValue* PopBack();
    /// Drops elements past `length`, or adds empty slots up to it.
    void Resize(uint32_t length);
    [[nodiscard]] static KivArray* ConvertKivValue(KivValue* value) { return static_cast<KivArray*>(value); }

private:
    std::vector<KivValue*> elements_;
};

/// A wrapped string: `new String(...)`.
class KivStringObject final : public KivObjectBase {
public:
    explicit KivStringObject(KivString* text);
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] KivString* Inner() const { return text_; }

private:
    KivString* text_;
};

class KivErrorObject final : public KivObjectBase {
public:
    KivErrorObject(const QvStringC& message, const QvStringC& name);
    [[nodiscard]] const QvStringC& Message() const { return message_; }
    [[nodiscard]] const QvStringC& Name() const { return name_; }
    void SetMessage(const QvStringC& message) { message_ = message; }
    void SetName(const QvStringC& name) { name_ = name; }

private:
    QvStringC message_;
    QvStringC name_;
};

/// The permanent built-in objects (Math, Key, Mouse, Sound, Color, Date, MovieClip, Stage, TextFormat, XML): a
/// typed object whose class members are installed by the built-in classes.
class KivBuiltinObject final : public KivObjectBase {
public:
    KivBuiltinObject(KivValueType type, uint32_t capacity = 8);
};

/// The first non-null `__proto__` chain entry that is `prototype`, or nothing; at most `kMaxProtoChain` links are
/// followed, so a cycle ends.
inline constexpr uint32_t kMaxProtoChain = 256;
[[nodiscard]] bool KivProtoChainContains(KivValue* start, const KivValue* prototype);

}  // namespace kiv
