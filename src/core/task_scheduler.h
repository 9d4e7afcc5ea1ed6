// Periodic callbacks run from the frame loop, by priority: the lower number first, and among equals the newer task.
// Periods are in ticks of the system clock. A task that has fallen behind runs once for each period that it missed.
#pragma once

#include "core/last_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

struct TaskSchedEntry {
    using Callback = void (*)(TaskSchedEntry& task);

    uint16_t period;  ///< a task that sets it to 0 ends after this run
    uint16_t priority;
    Callback callback;
    std::array<std::byte, 32> data;
    uint16_t countdown;
};

ErrorCode TaskSchedInit(size_t capacity);
ErrorCode TaskSchedShutdown();

/// Null, with the last error set, when there is no room.
[[nodiscard]] TaskSchedEntry* TaskSchedAdd(TaskSchedEntry::Callback callback, uint16_t priority, uint16_t period);

/// Takes null. A callback may remove any task, its own included.
void TaskSchedRemove(TaskSchedEntry* task);

/// Copy as much user data as fits, and return how much that was.
size_t TaskSchedSetData(TaskSchedEntry& task, std::span<const std::byte> data);
size_t TaskSchedGetData(const TaskSchedEntry& task, std::span<std::byte> data);

/// Runs the tasks that are due. Does nothing inside a tick, on this thread or another.
void TaskSchedTick();

}  // namespace core
