/*
 * Sets up the collectable script objects and manages the references they hold beyond their
 * property hash. Each constructor hands its type and starting capacity to the base, which readies
 * the hash with the object as its owner. Kinds that own further values (prototypes, arrays, string
 * objects) extend two calls: `ReleaseReferences` gives up their own values before those of the
 * hash, and `MarkChildren` marks both. A new field that holds a value needs a place in both, or it
 * would leak or be collected while in use.
 */
#include "kiv/values/objects.h"

#include <algorithm>

#include "kiv/builtins/members.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/names.h"

namespace kiv {

namespace {

constexpr uint32_t kGlobalCapacity = 11;
constexpr uint32_t kPrototypeCapacity = 8;
// The low ten bits, which take in `kObjectInCtor` (bit 8) and `kObjectOnTargetStack` (bit 9).
constexpr uint32_t kObjectFlagsCleared = 0x3FF;

void MarkOne(KivValue* value)
{
    KivMark(value);
}

}  // namespace

KivObjectBase::KivObjectBase(KivValueType type, uint32_t capacity) : KivValue(type)
{
    hash_.Init(capacity);
    hash_.SetOwner(this);
}

// Passes the tag on to the `KivValue` constructor; of the kinds built here, only prototypes come
// this way.
KivObjectBase::KivObjectBase(KivValueType type, uint32_t capacity, CIH_ONLY) : KivValue(type, CIH_ONLY::Tag)
{
    hash_.Init(capacity);
    hash_.SetOwner(this);
}

KivValue* KivObjectBase::GetSpecialMember(const QvStringC& name)
{
    // The built-in members are asked first, so a `registerClass` among them wins over the fallback
    // below.
    if (KivValue* member = KivBuiltinGetMember(this, name))
        return member;
    // Every object kind without a member table of its own answers registerClass, so that scripts can write
    // Object.registerClass; a scope is no object a script names, so it answers nothing.
    const KivValueType type = getVtblIndex();
    if (type != KivValueType::FrameStack && !KivHasBuiltinMembers(type) && name == "registerClass")
        return KivRegisterClassNative();
    return nullptr;
}

KivObject::KivObject(uint32_t capacity) : KivObjectBase(KivValueType::Object, capacity)
{
    flags_ &= ~kObjectFlagsCleared;
}

void KivObject::SetInCtor(bool inCtor)
{
    SetFlag(kObjectInCtor, inCtor);
}

void KivObject::SetFlag(uint32_t bit, bool on)
{
    flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
}

KivPrototype::KivPrototype() : KivObjectBase(KivValueType::Prototype, kPrototypeCapacity, CIH_ONLY::Tag) {}

KivValue* KivPrototype::GetSpecialMember(const QvStringC& name)
{
    if (name == "__constructor__")
        return superConstructor_;
    return KivObjectBase::GetSpecialMember(name);
}

// Takes `__constructor__` alone; false for another name means that nothing was stored.
bool KivPrototype::SetSpecialMember(const QvStringC& name, KivValue* value)
{
    if (!(name == "__constructor__"))
        return false;
    SetSuperConstructor(value);
    return true;
}

void KivPrototype::ReleaseReferences()
{
    KivValue* super = superConstructor_;
    // Cleared before the release, so that nothing run while the old value dies can find it here,
    // and a second call does not release it twice.
    superConstructor_ = nullptr;
    KivUnref(super);
    KivObjectBase::ReleaseReferences();
}

void KivPrototype::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(superConstructor_);
}

// References the new value before dropping the old one: if the same value is set again, the
// reverse order could bring its count to 0 in between.
void KivPrototype::SetSuperConstructor(KivValue* value)
{
    KivValue* old = superConstructor_;
    superConstructor_ = value;
    KivRef(value);
    KivUnref(old);
}

KivGlobal::KivGlobal() : KivObjectBase(KivValueType::Global, kGlobalCapacity) {}

KivGlobalExtensionObject::KivGlobalExtensionObject() : KivObjectBase(KivValueType::GlobalExtension, 8) {}

KivNativeFunction::KivNativeFunction(KivHostFunction function)
    : KivObjectBase(KivValueType::NativeFunction, 8), function_(function)
{}

KivArray::KivArray() : KivObjectBase(KivValueType::Array, 8) {}

void KivArray::ReleaseReferences()
{
    // The elements move to a local list first, so the array is already empty while they are
    // released.
    std::vector<KivValue*> elements;
    elements.swap(elements_);
    for (KivValue* element : elements)
        KivUnref(element);
    KivObjectBase::ReleaseReferences();
}

void KivArray::MarkChildren()
{
    KivObjectBase::MarkChildren();
    for (KivValue* element : elements_)
        MarkOne(element);
}

// The result is borrowed; the array keeps its reference. After `SetAt(2, x)` on an empty array,
// index 0 gives undefined, 2 gives x and 3 gives null.
KivValue* KivArray::GetAt(uint32_t index) const
{
    if (index >= elements_.size())
        return nullptr;
    return elements_[index] ? elements_[index] : KivUndefinedValue();
}

bool KivArray::IsEmptyAt(uint32_t index) const
{
    return index >= elements_.size() || !elements_[index];
}

void KivArray::SetAt(uint32_t index, KivValue* value)
{
    // This check also keeps `index + 1` below from wrapping to 0.
    if (index >= kMaxArrayLength)
        return;
    if (index >= elements_.size())
        Resize(index + 1);
    // A null is stored as undefined, so the slot counts as written and `IsEmptyAt` turns false.
    KivAssign(elements_[index], value ? value : KivUndefinedValue());
}

void KivArray::Push(KivValue* value)
{
    elements_.push_back(KivRef(value ? value : KivUndefinedValue()));
}

// Null comes back both for an empty array and for a last slot never written. The caller must
// release what it gets.
KivValue* KivArray::PopBack()
{
    if (elements_.empty())
        return nullptr;
    KivValue* last = elements_.back();
    elements_.pop_back();
    return last;
}

void KivArray::Resize(uint32_t length)
{
    length = std::min(length, kMaxArrayLength);
    while (elements_.size() > length) {
        KivValue* last = elements_.back();
        // Taken out of the list before the release, so the array never shows an element that may
        // be gone.
        elements_.pop_back();
        KivUnref(last);
    }
    // At most `length` elements are left here, so this only adds: 3 elements and a length of 5
    // give two new null slots.
    elements_.resize(std::max<size_t>(elements_.size(), length), nullptr);
}

KivStringObject::KivStringObject(KivString* text) : KivObjectBase(KivValueType::StringObject, 8), text_(text)
{
    KivRef(text_);
}

void KivStringObject::ReleaseReferences()
{
    KivValue* text = text_;
    text_ = nullptr;
    KivUnref(text);
    KivObjectBase::ReleaseReferences();
}

void KivStringObject::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(text_);
}

KivErrorObject::KivErrorObject(const QvStringC& message, const QvStringC& name)
    : KivObjectBase(KivValueType::Error, 8), message_(message), name_(name)
{}

KivBuiltinObject::KivBuiltinObject(KivValueType type, uint32_t capacity) : KivObjectBase(type, capacity) {}

// The walk begins at the `__proto__` of `start`, so `start` itself is never the match. A value
// without a hash ends it with false.
bool KivProtoChainContains(KivValue* start, const KivValue* prototype)
{
    KivValue* at = start;
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            return false;
        at = hash->Get__Proto__();
        // A null `prototype` would match the end of the chain, which must still give false.
        if (at == prototype)
            return at != nullptr;
    }
    return false;
}

}  // namespace kiv
