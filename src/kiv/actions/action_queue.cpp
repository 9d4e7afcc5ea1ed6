/*
 * Keeps deferred script work in a fixed ring, where first_ is the oldest entry and end_ the free
 * slot after the newest. One slot stays unused, so first_ == end_ can only mean empty. Adding at
 * either end takes references to the entry's instance and function; popping hands them to the
 * caller, while clearing or removing releases them here. Both pointers wrap through the two
 * location helpers.
 */
#include "kiv/actions/action_queue.h"

#include <algorithm>

#include "kiv/values/value.h"

namespace kiv {

namespace {

void MarkOne(KivValue* value)
{
    KivMark(value);
}

void ReleaseEntry(KivActionPool& entry)
{
    // The slot is emptied before the references go, so anything a release sets off finds no stale
    // pointers in it.
    KivValue* instance = entry.instance;
    KivValue* function = entry.function;
    entry = KivActionPool{};
    KivUnref(instance);
    KivUnref(function);
}

}  // namespace

// A capacity of 0 is raised to 1, which gives a valid ring that refuses each entry.
KivActionQueueC::KivActionQueueC(uint32_t capacity)
    : array_(new KivActionPool[std::max<uint32_t>(capacity, 1)]), capacity_(std::max<uint32_t>(capacity, 1))
{
    first_ = array_;
    end_ = array_;
}

KivActionQueueC::~KivActionQueueC()
{
    Clear();
    delete[] array_;
}

KivActionPool* KivActionQueueC::IncrementDequeLocation(KivActionPool* entry) const
{
    return entry + 1 == array_ + capacity_ ? array_ : entry + 1;
}

KivActionPool* KivActionQueueC::DecrementDequeLocation(KivActionPool* entry) const
{
    return entry == array_ ? array_ + capacity_ - 1 : entry - 1;
}

void KivActionQueueC::TakeReferences(const KivActionPool& entry)
{
    KivRef(entry.instance);
    KivRef(entry.function);
}

bool KivActionQueueC::AddBack(const KivActionPool& entry)
{
    if (IncrementDequeLocation(end_) == first_)
        return false;
    *end_ = entry;
    TakeReferences(entry);
    end_ = IncrementDequeLocation(end_);
    return true;
}

bool KivActionQueueC::AddFront(const KivActionPool& entry)
{
    KivActionPool* before = DecrementDequeLocation(first_);
    if (before == end_)
        return false;
    first_ = before;
    *first_ = entry;
    TakeReferences(entry);
    return true;
}

bool KivActionQueueC::PopFront(KivActionPool& entry)
{
    if (first_ == end_)
        return false;
    // Ownership moves with the copy: the slot is blanked without a release, since the caller now
    // holds the references.
    entry = *first_;
    *first_ = KivActionPool{};
    first_ = IncrementDequeLocation(first_);
    return true;
}

uint32_t KivActionQueueC::Count() const
{
    // Adding the capacity keeps the difference from going negative after a wrap: with capacity 8,
    // first_ at 6 and end_ at 1, (1 - 6 + 8) % 8 gives 3.
    return static_cast<uint32_t>((end_ - first_ + static_cast<std::ptrdiff_t>(capacity_)) % capacity_);
}

KivActionPool* KivActionQueueC::EntryAt(uint32_t index) const
{
    return array_ + (static_cast<uint32_t>(first_ - array_) + index) % capacity_;
}

void KivActionQueueC::Mark() const
{
    for (uint32_t i = 0; i < Count(); ++i) {
        MarkOne(EntryAt(i)->instance);
        MarkOne(EntryAt(i)->function);
    }
}

void KivActionQueueC::Clear()
{
    while (first_ != end_) {
        ReleaseEntry(*first_);
        first_ = IncrementDequeLocation(first_);
    }
    first_ = array_;
    end_ = array_;
    current_ = nullptr;
}

bool KivActionQueueC::RemoveClipAction(const KivValue* clip)
{
    const uint32_t count = Count();
    for (uint32_t i = 0; i < count; ++i) {
        KivActionPool* entry = EntryAt(i);
        if (entry->kind != KivQueueEntryKind::ActionBlock || entry->instance != clip || entry == current_)
            continue;
        KivActionPool removed = *entry;
        // Later entries move down one place to close the gap, which keeps their running order; the
        // removed entry is released only once the ring is consistent again.
        for (uint32_t j = i; j + 1 < count; ++j)
            *EntryAt(j) = *EntryAt(j + 1);
        end_ = DecrementDequeLocation(end_);
        *end_ = KivActionPool{};
        ReleaseEntry(removed);
        return true;
    }
    return false;
}

}  // namespace kiv
