// Property hashes: the open-addressing table in which every script object keeps its members, keyed by names that
// compare without regard to ASCII case (equal cached hashes, then folded text). `__proto__` and `prototype` are kept
// in fields beside the table. A probe visits a 17-slot window round the home slot; a full window doubles the table.
// Names that share one hash past the window's room go to an overflow search of the whole table, so that neither
// growth nor lookup can run for ever. The hash also keeps the mask of the clip-event handlers its owner defines.
#pragma once

#include <cstdint>

#include "kiv/values/qv_string.h"

namespace kiv {

class KivValue;

/// Clip-event bits of handler masks.
enum KivClipEvent : uint32_t {
    kEventLoad = 0x1,
    kEventEnterFrame = 0x2,
    kEventUnload = 0x4,
    kEventMouseMove = 0x8,
    kEventMouseDown = 0x10,
    kEventMouseUp = 0x20,
    kEventKeyDown = 0x40,
    kEventKeyUp = 0x80,
    kEventData = 0x100,
    kEventPress = 0x400,
    kEventRelease = 0x800,
    kEventReleaseOutside = 0x1000,
    kEventRollOver = 0x2000,
    kEventRollOut = 0x4000,
    kEventDragOver = 0x8000,
    kEventDragOut = 0x10000,
    kEventMouseWheel = 0x80000,
};

/// The clip-event bit of a handler name (exact match), or 0.
[[nodiscard]] uint32_t KivEventBitOfName(const QvStringC& name);

struct KivHashItem {
    QvStringC::StringDataC* key;
    KivValue* value;
};

inline constexpr uint32_t kHashWindowHalf = 8;
inline constexpr uint32_t kHashWindow = 2 * kHashWindowHalf + 1;

class KivNativeHash {
public:
    /// Capacity rounded up to a power of two; no slots until the first member.
    void Init(uint32_t capacity);
    void FirstAllocation();
    [[nodiscard]] KivValue* Lookup(const QvStringC& name) const;
    /// A null value removes the name; the shared empty string as name is ignored.
    void Set(const QvStringC& name, KivValue* value);
    /// The existing value, or stores this one and returns it.
    KivValue* SetIfAbsent(const QvStringC& name, KivValue* value);
    void Remove(const QvStringC& name);
    [[nodiscard]] KivHashItem* FindSlot(const QvStringC& name) const;
    /// Slots with a live key, in slot order.
    [[nodiscard]] KivHashItem* FirstEntry() const;
    [[nodiscard]] KivHashItem* NextEntry(const KivHashItem* slot) const;
    /// Keeps the mask current for handler names; does nothing for a defined character instance owner.
    void UpdateEventMask(const KivValue* owner, const QvStringC& name, bool removing);
    void MarkValues() const;
    /// Releases the two special members and every slot value; the keys stay.
    void ReleaseValues();
    /// As `ReleaseValues`, and the keys go too; the slot array stays.
    void ClearScope();
    /// Releases the keys and frees the slots; the values were released before.
    void Destroy();
    void ClearAndFree();

    [[nodiscard]] KivValue* Get__Proto__() const { return proto_; }
    void Set__Proto__(KivValue* value);
    void Unset__Proto__() { Set__Proto__(nullptr); }
    [[nodiscard]] KivValue* GetPrototype() const { return prototype_; }
    void SetPrototype(KivValue* value);
    void UnsetPrototype() { SetPrototype(nullptr); }
    [[nodiscard]] bool IsEmpty() const { return slots_ == nullptr; }
    void SetEventHandler(uint32_t bits) { eventMask_ |= bits; }
    void RemoveEventHandler(uint32_t bits) { eventMask_ &= ~bits; }
    [[nodiscard]] uint32_t HasEventHandler(uint32_t bits) const { return eventMask_ & bits; }
    [[nodiscard]] uint32_t Capacity() const { return capacity_; }
    [[nodiscard]] uint32_t LiveCount() const;

    [[nodiscard]] KivValue* GetAt(uint32_t index) const { return slots_[index].value; }
    void SetAt(uint32_t index, KivValue* value);
    /// Stores without releasing the old value.
    void OverwriteAt(uint32_t index, KivValue* value);
    void UnsetAt(uint32_t index);

    void SetOwner(const KivValue* owner) { owner_ = owner; }

private:
    struct Window {
        uint32_t home;
        uint32_t low;
        uint32_t high;
    };
    [[nodiscard]] Window WindowOf(uint16_t hash) const;
    [[nodiscard]] KivHashItem* SearchWindow(const QvStringC& name) const;
    [[nodiscard]] KivHashItem* SearchOverflow(const QvStringC& name) const;
    bool Insert(const QvStringC& name, KivValue* value);
    void Grow();
    void FreeSlots(KivHashItem* slots, uint32_t capacity);

    const KivValue* owner_ = nullptr;
    uint32_t capacity_ = 1;
    bool overflow_ = false;
    KivHashItem* slots_ = nullptr;
    KivValue* proto_ = nullptr;
    KivValue* prototype_ = nullptr;
    uint32_t eventMask_ = 0;
};

/// Whether a key holds the name: the same buffer, or equal hashes and folded text.
[[nodiscard]] bool KivKeyEquals(const QvStringC::StringDataC* key, const QvStringC& name);

}  // namespace kiv
