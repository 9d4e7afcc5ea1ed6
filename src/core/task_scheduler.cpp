/*
 * Runs callbacks periodically or once, from a list whose comparator works on priority.
 * TaskSchedInit must come first; after that each TaskSchedTick takes the time elapsed since the
 * last one and walks the list, handing each task to Advance. The running and upNext pointers are
 * shared with TaskSchedRemove, so a callback can remove its own task or another during the walk.
 */
#include "core/task_scheduler.h"

#include "core/containers/collection.h"
#include "core/system.h"
#include "platform/threads.h"

#include <algorithm>

namespace core {
namespace {

// 900 ticks. After a longer gap the surplus is dropped, which bounds how many calls a task has to
// make up.
constexpr uint32_t kLongestCatchUp = 15 * kTicksPerSecond;

struct {
    CollT<TaskSchedEntry>* tasks = nullptr;
    uint32_t lastTick = 0;
    TaskSchedEntry* running = nullptr;
    TaskSchedEntry* upNext = nullptr;
    bool inTick = false;
    platform::Lock lock;
} state;

// Calls the task once for each period that has run out. With period 10, countdown 3 and 25 ticks
// elapsed, the countdown goes from -22 through -12 and -2 to 8: three calls, and 8 is kept. It is
// signed here so that it can fall below zero.
void Advance(TaskSchedEntry& task, uint32_t elapsed)
{
    state.running = &task;
    int32_t countdown = task.countdown - static_cast<int32_t>(elapsed);
    // The period is read again after each call, so a callback that removes its own task gets no
    // further catch-up calls.
    for (bool due = countdown <= 0; due; due = countdown <= 0 && task.period != 0) {
        countdown += task.period;
        task.callback(task);
    }
    task.countdown = static_cast<uint16_t>(countdown);
    state.running = nullptr;
    // Covers both one-shot tasks and those removed while running; freed last because the lines
    // above still use the task.
    if (task.period == 0)
        CollFreeItem(*state.tasks, &task);
}

}  // namespace

ErrorCode TaskSchedInit(size_t capacity)
{
    if (state.tasks)
        return SetLastErrorCode(ErrorCode::TaskAlreadyStarted);
    state.tasks = CollCreate<TaskSchedEntry>(
        MemHeapId::Main, CollKind::List, capacity,
        [](const TaskSchedEntry& existing, const TaskSchedEntry& added) { return existing.priority - added.priority; });
    // Time before this point doesn't count towards the first tick.
    state.lastTick = SysTicks60();
    return SetLastErrorCode(state.tasks ? ErrorCode::Ok : ErrorCode::HeapBadMemory);
}

ErrorCode TaskSchedShutdown()
{
    if (!state.tasks)
        return SetLastErrorCode(ErrorCode::TaskNotStarted);
    CollDestroy(std::exchange(state.tasks, nullptr));
    return SetLastErrorCode(ErrorCode::Ok);
}

// The first call comes a full period after adding; a period of 0 makes a task that runs once, when
// a tick next reaches it.
TaskSchedEntry* TaskSchedAdd(TaskSchedEntry::Callback callback, uint16_t priority, uint16_t period)
{
    TaskSchedEntry* task = state.tasks ? CollNewItem(*state.tasks) : nullptr;
    if (!task) {
        SetLastErrorCode(state.tasks ? ErrorCode::TaskListFull : ErrorCode::TaskNotStarted);
        return nullptr;
    }
    *task = {.period = period, .priority = priority, .callback = callback, .countdown = period};
    return CollInsert(*state.tasks, task);
}

void TaskSchedRemove(TaskSchedEntry* task)
{
    if (!task)
        return;
    // Advance still holds this task, so it is only marked here and freed there.
    if (task == state.running) {
        task->period = 0;
        return;
    }
    // Moves the walk on before the entry it would visit next is freed.
    if (task == state.upNext)
        state.upNext = CollNext(*state.tasks, task);
    CollFreeItem(*state.tasks, task);
}

size_t TaskSchedSetData(TaskSchedEntry& task, std::span<const std::byte> data)
{
    const size_t length = std::min(data.size(), task.data.size());
    std::copy_n(data.begin(), length, task.data.begin());
    return length;
}

size_t TaskSchedGetData(const TaskSchedEntry& task, std::span<std::byte> data)
{
    const size_t length = std::min(data.size(), task.data.size());
    std::copy_n(task.data.begin(), length, data.begin());
    return length;
}

void TaskSchedTick()
{
    // A caller that finds the lock taken returns at once; lastTick is untouched, so no time is
    // lost. inTick turns away a callback that calls back in here.
    const platform::LockGuard guard(state.lock, std::try_to_lock);
    if (!guard || state.inTick || !state.tasks)
        return;
    state.inTick = true;
    const uint32_t now = SysTicks60();
    const uint32_t elapsed = std::min(now - std::exchange(state.lastTick, now), kLongestCatchUp);
    state.upNext = elapsed == 0 ? nullptr : CollGet(*state.tasks, CollEnd::First);
    while (TaskSchedEntry* task = state.upNext) {
        // Fetched before the task runs, because Advance may free it.
        state.upNext = CollNext(*state.tasks, task);
        Advance(*task, elapsed);
    }
    state.inTick = false;
}

}  // namespace core
