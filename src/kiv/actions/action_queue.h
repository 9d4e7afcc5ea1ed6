// The action queue: a fixed ring of entries of deferred script work (frame action blocks, clip-event handlers,
// function calls), run in order by the interpreter. It holds at most capacity - 1 entries; a full queue drops the
// new entry. Each entry holds references to its instance (and function), released when the entry is consumed.
#pragma once

#include <cstdint>

#include "kiv/actions/action_block.h"

namespace kiv {

class KivValue;

enum class KivQueueEntryKind : uint8_t { Empty = 0, ActionBlock = 1, FunctionCall = 2 };

/// The load id of an action block that no frame queued.
inline constexpr uint32_t kNotFrameActions = 0;
/// The load id of the action blocks a sprite's frame queues: the frame's number, counted from 1.
[[nodiscard]] constexpr uint32_t KivFrameActionId(int32_t frame)
{
    return static_cast<uint32_t>(frame) + 1;
}

struct KivActionPool {
    KivQueueEntryKind kind = KivQueueEntryKind::Empty;
    uint32_t eventWord = 0;
    uint32_t loadId = 0;
    KivActionBlock block;
    KivValue* instance = nullptr;
    KivValue* function = nullptr;
    int32_t argumentCount = 0;
};

class KivActionQueueC {
public:
    explicit KivActionQueueC(uint32_t capacity);
    ~KivActionQueueC();
    KivActionQueueC(const KivActionQueueC&) = delete;
    KivActionQueueC& operator=(const KivActionQueueC&) = delete;

    [[nodiscard]] KivActionPool* GetFirstItem() const { return first_; }
    [[nodiscard]] KivActionPool* GetLastItem() const { return end_; }
    [[nodiscard]] bool IsLastItem(const KivActionPool* entry) const { return entry == end_; }
    [[nodiscard]] KivActionPool* GetCurItem() const { return current_; }
    void SetCurItem(KivActionPool* entry) { current_ = entry; }
    [[nodiscard]] KivActionPool* GetNextItem(KivActionPool* entry) const { return IncrementDequeLocation(entry); }
    [[nodiscard]] KivActionPool* DecrementDequeLocation(KivActionPool* entry) const;

    /// False when the queue is full and the entry was dropped; the queue takes its references.
    bool AddBack(const KivActionPool& entry);
    bool AddFront(const KivActionPool& entry);
    /// Takes the oldest entry out; the caller releases its references.
    bool PopFront(KivActionPool& entry);
    [[nodiscard]] uint32_t Count() const;
    [[nodiscard]] KivActionPool* EntryAt(uint32_t index) const;
    void Mark() const;
    void Clear();
    /// Removes the oldest action-block entry of the clip other than the one being run; at most one per call.
    bool RemoveClipAction(const KivValue* clip);
    [[nodiscard]] uint32_t Capacity() const { return capacity_; }

private:
    [[nodiscard]] KivActionPool* IncrementDequeLocation(KivActionPool* entry) const;
    static void TakeReferences(const KivActionPool& entry);

    KivActionPool* array_;
    KivActionPool* first_;
    KivActionPool* end_;
    KivActionPool* current_ = nullptr;
    uint32_t capacity_;
};

}  // namespace kiv
