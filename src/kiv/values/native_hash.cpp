/*
 * Maps names to reference-counted script values in an open-addressed array, with the two prototype
 * links held in fields outside it. A name is probed from its home slot upward and then downward
 * within a bounded window, and insertion and search must follow the same order. A null key marks a
 * slot never used, the shared empty buffer marks a removed entry, and other keys are live. When a
 * window is full the table grows or places the name elsewhere and sets a flag that makes later
 * misses search the whole array. Values must be released before the array is freed.
 */
#include "kiv/values/native_hash.h"

#include <array>
#include <cstring>
#include <string_view>

#include "kiv/memory/pool.h"
#include "kiv/values/names.h"
#include "kiv/values/value.h"

namespace kiv {

namespace {

struct EventName {
    std::string_view name;
    uint32_t bit;
};

constexpr std::array kEventNames{
    EventName{"onLoad", kEventLoad},
    EventName{"onEnterFrame", kEventEnterFrame},
    EventName{"onUnload", kEventUnload},
    EventName{"onMouseMove", kEventMouseMove},
    EventName{"onMouseDown", kEventMouseDown},
    EventName{"onMouseUp", kEventMouseUp},
    EventName{"onKeyDown", kEventKeyDown},
    EventName{"onKeyUp", kEventKeyUp},
    EventName{"onData", kEventData},
    EventName{"onPress", kEventPress},
    EventName{"onRelease", kEventRelease},
    EventName{"onReleaseOutside", kEventReleaseOutside},
    EventName{"onRollOver", kEventRollOver},
    EventName{"onRollOut", kEventRollOut},
    EventName{"onDragOver", kEventDragOver},
    EventName{"onDragOut", kEventDragOut},
    EventName{"onMouseWheel", kEventMouseWheel},
};

/// A table is crowded when a quarter or more of its slots are live.
constexpr uint32_t kCrowdedFraction = 4;
// Growth stops here. The hash has 16 bits, so home slots stay below 65536 however large the table
// becomes.
constexpr uint32_t kMaxCapacity = 1u << 24;

// Compares the buffer's address, not its length. Set, FindSlot and Remove turn empty names away,
// so this marker cannot be mistaken for a real key.
bool IsEmptyKey(const QvStringC::StringDataC* key)
{
    return key == QvStringC::EmptyBuffer();
}

// Only the key decides: a live slot may hold a null value after ReleaseValues or UnsetAt.
bool IsLiveKey(const QvStringC::StringDataC* key)
{
    return key != nullptr && !IsEmptyKey(key);
}

// WindowOf masks the hash with the capacity less one, which works only for powers of two: 5
// becomes 8, and 8 stays 8.
uint32_t RoundUpPowerOfTwo(uint32_t n)
{
    uint32_t capacity = 1;
    while (capacity < n)
        capacity <<= 1;
    return capacity;
}

bool IsProtoName(const QvStringC& name)
{
    return name.EqualNoCaseHash(StringPool::GetString(StringCode::Proto));
}

bool IsPrototypeName(const QvStringC& name)
{
    return name.EqualNoCaseHash(StringPool::GetString(StringCode::Prototype));
}

}  // namespace

// The spelling must match exactly; 0 means that the name is no event.
uint32_t KivEventBitOfName(const QvStringC& name)
{
    for (const EventName& entry : kEventNames) {
        if (name.View() == entry.name)
            return entry.bit;
    }
    return 0;
}

// The name's hash must be up to date, since only the stored values are compared. Names that share
// a buffer match at once; others reach the text comparison only when hash and length agree.
bool KivKeyEquals(const QvStringC::StringDataC* key, const QvStringC& name)
{
    if (key == name.GetInternalBuffer())
        return true;
    if (key->hash != name.GetHashValue() || key->length != name.GetLength())
        return false;
    return name.EqualNoCase(key->Text());
}

// Allocates nothing: a table that never receives a member has no array. Any array held before
// would be lost, so this is for a fresh table.
void KivNativeHash::Init(uint32_t capacity)
{
    capacity_ = RoundUpPowerOfTwo(std::max<uint32_t>(capacity, 1));
    slots_ = nullptr;
    proto_ = nullptr;
    prototype_ = nullptr;
    eventMask_ = 0;
    overflow_ = false;
}

// Also used by Grow, so capacity_ must be set first. Zeroed memory gives every slot a null key and
// a null value, the never-used state. On failure slots_ is null, which the callers test.
void KivNativeHash::FirstAllocation()
{
    slots_ = static_cast<KivHashItem*>(KivAllocator::Alloc(sizeof(KivHashItem) * capacity_));
    if (slots_)
        std::memset(static_cast<void*>(slots_), 0, sizeof(KivHashItem) * capacity_);
}

// With 16 slots, hash 0x35 has home 5. Near either end the window is moved inward and does not
// wrap around. The result depends only on hash and capacity, so a change of capacity requires that
// every entry be inserted again.
KivNativeHash::Window KivNativeHash::WindowOf(uint16_t hash) const
{
    const uint32_t home = hash & (capacity_ - 1);
    if (capacity_ <= kHashWindow)
        return {home, 0, capacity_ - 1};
    if (home < kHashWindowHalf)
        return {home, 0, kHashWindow - 1};
    if (home + kHashWindowHalf > capacity_ - 1)
        return {home, capacity_ - kHashWindow, capacity_ - 1};
    return {home, home - kHashWindowHalf, home + kHashWindowHalf};
}

KivHashItem* KivNativeHash::SearchWindow(const QvStringC& name) const
{
    const Window w = WindowOf(name.UpdateHashValue());
    auto visit = [&](uint32_t i, bool& end) -> KivHashItem* {
        KivHashItem& slot = slots_[i];
        // A never-used slot ends the search, because Insert would have taken it before going
        // further. This is why Remove must leave a marker and not a null key.
        if (!slot.key) {
            end = true;
            return nullptr;
        }
        return !IsEmptyKey(slot.key) && KivKeyEquals(slot.key, name) ? &slot : nullptr;
    };
    bool end = false;
    if (KivHashItem* hit = visit(w.home, end); hit || end)
        return hit;
    for (uint32_t i = w.home + 1; i <= w.high; ++i) {
        if (KivHashItem* hit = visit(i, end); hit || end)
            return hit;
    }
    // The test comes before the decrement, so a low end of 0 does not wrap: from home 2 the loop
    // visits 1 and 0.
    for (uint32_t i = w.home; i-- > w.low;) {
        if (KivHashItem* hit = visit(i, end); hit || end)
            return hit;
    }
    return nullptr;
}

// Relies on the hash that the window search has just brought up to date.
KivHashItem* KivNativeHash::SearchOverflow(const QvStringC& name) const
{
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (IsLiveKey(slots_[i].key) && KivKeyEquals(slots_[i].key, name))
            return &slots_[i];
    }
    return nullptr;
}

KivHashItem* KivNativeHash::FindSlot(const QvStringC& name) const
{
    if (!slots_ || name.IsEmpty())
        return nullptr;
    KivHashItem* hit = SearchWindow(name);
    if (!hit && overflow_)
        hit = SearchOverflow(name);
    return hit;
}

// The two prototype names are tested after a miss because Set keeps them out of the slots. The
// result carries no new reference, and null stands both for an absent name and for an entry
// without a value.
KivValue* KivNativeHash::Lookup(const QvStringC& name) const
{
    if (KivHashItem* slot = FindSlot(name))
        return slot->value;
    if (IsPrototypeName(name))
        return prototype_;
    if (IsProtoName(name))
        return proto_;
    return nullptr;
}

// Overwrites an existing entry or takes a slot within the window; false means that the window has
// neither room nor the name. Set and Grow decide what happens then.
bool KivNativeHash::Insert(const QvStringC& name, KivValue* value)
{
    const Window w = WindowOf(name.UpdateHashValue());
    KivHashItem* tombstone = nullptr;
    auto visit = [&](uint32_t i) -> bool {
        KivHashItem& slot = slots_[i];
        if (!slot.key) {
            // The name may live outside its window. Taking this free slot without looking there
            // would store it twice.
            if (overflow_) {
                if (KivHashItem* existing = SearchOverflow(name)) {
                    KivAssign(existing->value, value);
                    return true;
                }
            }
            slot.key =
                QvStringC::IncreaseInternalRefCount(const_cast<QvStringC::StringDataC*>(name.GetInternalBuffer()));
            slot.value = KivRef(value);
            return true;
        }
        if (IsEmptyKey(slot.key)) {
            // Only remembered for now: the name itself may follow further on, and reusing the slot
            // at once would create a second entry.
            if (!tombstone)
                tombstone = &slot;
            return false;
        }
        if (KivKeyEquals(slot.key, name)) {
            KivAssign(slot.value, value);
            return true;
        }
        return false;
    };
    if (visit(w.home))
        return true;
    for (uint32_t i = w.home + 1; i <= w.high; ++i) {
        if (visit(i))
            return true;
    }
    for (uint32_t i = w.home; i-- > w.low;) {
        if (visit(i))
            return true;
    }
    if (overflow_) {
        if (KivHashItem* existing = SearchOverflow(name)) {
            KivAssign(existing->value, value);
            return true;
        }
    }
    if (!tombstone)
        return false;
    // Gives back the reference to the empty buffer that Remove took. The old value is already
    // null, so the new one is written without a release.
    QvStringC::DecreaseInternalRefCount(tombstone->key);
    tombstone->key = QvStringC::IncreaseInternalRefCount(const_cast<QvStringC::StringDataC*>(name.GetInternalBuffer()));
    tombstone->value = KivRef(value);
    return true;
}

// A null value means removal. The prototype names go to their fields and cause no allocation.
void KivNativeHash::Set(const QvStringC& name, KivValue* value)
{
    if (!value) {
        Remove(name);
        return;
    }
    if (name.IsEmpty())
        return;
    name.UpdateHashValue();
    if (IsPrototypeName(name)) {
        SetPrototype(value);
        return;
    }
    if (IsProtoName(name)) {
        Set__Proto__(value);
        return;
    }
    if (!slots_)
        FirstAllocation();
    if (!slots_)
        return;
    UpdateEventMask(owner_, name, false);
    if (Insert(name, value))
        return;
    // A full window means a crowded table, unless the table is mostly empty: then the names share home slots and
    // no capacity would separate them. Those names go outside the window, and lookups search the whole table
    // after a miss, so that neither growth nor search can run without end.
    if (LiveCount() * kCrowdedFraction >= capacity_ && capacity_ < kMaxCapacity) {
        // With 64 slots, 16 live entries reach the quarter and the table doubles to 128; with 15
        // it keeps its size and the name goes into the first free slot below.
        Grow();
        if (Insert(name, value))
            return;
    }
    // The failed Insert has shown that the name is absent, so the first slot that is not live can
    // take it, whether never used or removed.
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (!IsLiveKey(slots_[i].key)) {
            if (slots_[i].key)
                QvStringC::DecreaseInternalRefCount(slots_[i].key);
            slots_[i].key =
                QvStringC::IncreaseInternalRefCount(const_cast<QvStringC::StringDataC*>(name.GetInternalBuffer()));
            slots_[i].value = KivRef(value);
            // From now on a miss in the window leads FindSlot and Insert to search the whole
            // array.
            overflow_ = true;
            return;
        }
    }
    // Every slot is live: only growth makes room.
    if (capacity_ < kMaxCapacity) {
        Grow();
        Set(name, value);
    }
}

// An entry whose value is null counts as absent and is filled.
KivValue* KivNativeHash::SetIfAbsent(const QvStringC& name, KivValue* value)
{
    if (KivValue* existing = Lookup(name))
        return existing;
    Set(name, value);
    return value;
}

// Builds the larger array completely before the old one is released, so a failed allocation can
// restore the old state. Homes change with the mask: hash 0x35 moves from slot 5 of 16 to slot 21
// of 32. Markers of removed entries are not carried over.
void KivNativeHash::Grow()
{
    KivHashItem* oldSlots = slots_;
    const uint32_t oldCapacity = capacity_;
    capacity_ = oldCapacity * 2;
    FirstAllocation();
    if (!slots_) {
        slots_ = oldSlots;
        capacity_ = oldCapacity;
        return;
    }
    // Cleared before the entries are inserted again; it is set anew only if one misses its window
    // in the larger array.
    overflow_ = false;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        if (!IsLiveKey(oldSlots[i].key))
            continue;
        const QvStringC key = QvStringC::FromBuffer(oldSlots[i].key);
        if (!Insert(key, oldSlots[i].value)) {
            // A null key is sure to be found: at most half of the new slots are filled, and the
            // new array has no removed entries.
            for (uint32_t j = 0; j < capacity_; ++j) {
                if (!slots_[j].key) {
                    slots_[j].key = QvStringC::IncreaseInternalRefCount(oldSlots[i].key);
                    slots_[j].value = KivRef(oldSlots[i].value);
                    overflow_ = true;
                    break;
                }
            }
        }
    }
    // Insert took references of its own, so those of the old array are given back here, including
    // the ones on the empty buffer.
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        KivUnref(oldSlots[i].value);
        if (oldSlots[i].key)
            QvStringC::DecreaseInternalRefCount(oldSlots[i].key);
    }
    KivAllocator::Free(oldSlots, sizeof(KivHashItem) * oldCapacity);
}

void KivNativeHash::Remove(const QvStringC& name)
{
    if (name.IsEmpty())
        return;
    name.UpdateHashValue();
    if (KivHashItem* slot = FindSlot(name)) {
        UpdateEventMask(owner_, name, true);
        QvStringC::DecreaseInternalRefCount(slot->key);
        // A null key would end searches here and hide names stored further along the probe order.
        slot->key = QvStringC::IncreaseInternalRefCount(QvStringC::EmptyBuffer());
        KivValue* old = slot->value;
        // The slot is cleared before the release, so code reached through it finds no stale
        // pointer.
        slot->value = nullptr;
        KivUnref(old);
        return;
    }
    if (IsPrototypeName(name))
        SetPrototype(nullptr);
    else if (IsProtoName(name))
        Set__Proto__(nullptr);
}

KivHashItem* KivNativeHash::FirstEntry() const
{
    if (!slots_)
        return nullptr;
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (IsLiveKey(slots_[i].key))
            return &slots_[i];
    }
    return nullptr;
}

// The slot must belong to the current array. Adding a name during a walk may call Grow, which
// frees that array; removing the current entry leaves the position usable. The prototype fields
// are not visited.
KivHashItem* KivNativeHash::NextEntry(const KivHashItem* slot) const
{
    for (uint32_t i = static_cast<uint32_t>(slot - slots_) + 1; i < capacity_; ++i) {
        if (IsLiveKey(slots_[i].key))
            return &slots_[i];
    }
    return nullptr;
}

// Scans the whole array, as no running count is kept; Set asks for it only after an insertion has
// failed.
uint32_t KivNativeHash::LiveCount() const
{
    uint32_t count = 0;
    for (KivHashItem* slot = FirstEntry(); slot; slot = NextEntry(slot))
        ++count;
    return count;
}

// Keeps a bit for each event name the table holds, so handlers can be detected without a lookup.
// For a CIH owner the mask is left as it is.
void KivNativeHash::UpdateEventMask(const KivValue* owner, const QvStringC& name, bool removing)
{
    if (owner && owner->isCIH())
        return;
    const uint32_t bit = KivEventBitOfName(name);
    if (bit == 0)
        return;
    if (removing)
        RemoveEventHandler(bit);
    else
        SetEventHandler(bit);
}

namespace {

void MarkOne(KivValue* value)
{
    KivMark(value);
}

}  // namespace

// The prototype fields lie outside the array and need marks of their own. Unused and removed slots
// pass null to KivMark.
void KivNativeHash::MarkValues() const
{
    MarkOne(proto_);
    MarkOne(prototype_);
    if (!slots_)
        return;
    for (uint32_t i = 0; i < capacity_; ++i)
        MarkOne(slots_[i].value);
}

// Drops the values but keeps the keys, so the slots stay live with null values. Each pointer is
// cleared before its release.
void KivNativeHash::ReleaseValues()
{
    KivValue* proto = proto_;
    KivValue* prototype = prototype_;
    proto_ = nullptr;
    prototype_ = nullptr;
    KivUnref(proto);
    KivUnref(prototype);
    if (slots_) {
        for (uint32_t i = 0; i < capacity_; ++i) {
            KivValue* value = slots_[i].value;
            slots_[i].value = nullptr;
            KivUnref(value);
        }
    }
    eventMask_ = 0;
}

// Empties the table but keeps its array for reuse. Since all keys go at once, they can become null
// without leaving markers.
void KivNativeHash::ClearScope()
{
    ReleaseValues();
    if (!slots_)
        return;
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (slots_[i].key)
            QvStringC::DecreaseInternalRefCount(slots_[i].key);
        slots_[i].key = nullptr;
    }
    overflow_ = false;
}

// Releases keys and memory only; references still held by values would be lost, which is why
// ClearAndFree calls ReleaseValues first.
void KivNativeHash::FreeSlots(KivHashItem* slots, uint32_t capacity)
{
    for (uint32_t i = 0; i < capacity; ++i) {
        if (slots[i].key)
            QvStringC::DecreaseInternalRefCount(slots[i].key);
    }
    KivAllocator::Free(slots, sizeof(KivHashItem) * capacity);
}

void KivNativeHash::Destroy()
{
    if (slots_)
        FreeSlots(slots_, capacity_);
    // A later Set allocates again with the same capacity.
    slots_ = nullptr;
}

void KivNativeHash::ClearAndFree()
{
    ReleaseValues();
    Destroy();
}

void KivNativeHash::Set__Proto__(KivValue* value)
{
    KivAssign(proto_, value);
}

void KivNativeHash::SetPrototype(KivValue* value)
{
    KivAssign(prototype_, value);
}

// The index must lie within an allocated array. Neither the key nor the event mask changes.
void KivNativeHash::SetAt(uint32_t index, KivValue* value)
{
    KivAssign(slots_[index].value, value);
}

// Unlike SetAt, this does not release the previous value, so the slot must not own a reference.
void KivNativeHash::OverwriteAt(uint32_t index, KivValue* value)
{
    slots_[index].value = KivRef(value);
}

// The key stays, so walks still visit the slot while Lookup gives null.
void KivNativeHash::UnsetAt(uint32_t index)
{
    KivValue* old = slots_[index].value;
    slots_[index].value = nullptr;
    KivUnref(old);
}

}  // namespace kiv
