// The season manager's part of a saved franchise: its position, and the state of the task in progress.
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_state.h"

namespace franchise {
namespace {

/// The position takes the block's first 38 bytes; the task's state has the rest.
constexpr size_t kPositionSize = 38;

}  // namespace

// Writes the task's own state first and the conversation's as a record after it; ResumeCurrentTask
// must read them back in that order. With no task in progress, or one that isn't running,
// taskState_ stays as it was.
DbResult SeasonManager::KeepTaskState()
{
    const OfficeTask& task = CurrentTaskObject();
    if (!at_.taskInProgress || !task.IsRunning())
        return DbResult::Ok;

    StateWriter state;
    task.Save(state);
    state.PutRecord(Conversation().SaveState());
    // WriteBlock copies taskState_ in behind the position without a check of its own, so this
    // limit is what keeps that copy inside the block.
    if (state.Bytes().size() > kSeasonBlockSize - kPositionSize)
        return DbResult::OutOfMemory;
    taskState_ = state.Bytes();
    return DbResult::Ok;
}

DbResult SeasonManager::ResumeCurrentTask()
{
    OfficeTask& task = CurrentTaskObject();
    StateReader state(taskState_);
    task.Load(state);
    const std::span<const std::byte> conversation = state.GetRecord();
    // One check covers both reads, and it comes before Resume, so a task whose state came up short
    // is never set going.
    if (state.Failed())
        return DbResult::StreamFailure;

    DB_TRY(task.Resume());
    Conversation().LoadState(conversation);
    if (task_.type != TaskType::Orientation)
        ShowTalkPrompt(Conversation().PendingTotal());
    if (!tradeOpen_)
        Office().TodoClear(TodoTree::Phone);
    AddPhonePrompt();
    return DbResult::Ok;
}

DbResult SeasonManager::WriteBlock(SeasonBlock& block)
{
    // While the manager is inactive, the state last kept or read goes out again unchanged.
    if (active_)
        DB_TRY(KeepTaskState());

    StateWriter out;
    // ReadBlock gets these fields in the same order. Together they must fit in kPositionSize,
    // since the task's state is laid over whatever lies beyond it.
    out.Put(at_.eventId, at_.taskId, at_.peerTaskId, task_.type, at_.viewKind, at_.runState, at_.nextSlot,
            at_.currentSlot, at_.lastRowId, Shell().RunningGroup(), at_.nextRowRead, at_.taskInProgress);
    block = {};
    std::ranges::copy(out.Bytes(), block.begin());
    std::ranges::copy(taskState_, block.begin() + kPositionSize);
    return DbResult::Ok;
}

DbResult SeasonManager::ReadBlock(const SeasonBlock& block)
{
    // Read into locals, so that a block refused by the range check leaves the manager's position
    // alone.
    Position at;
    TaskType type{};
    ProcessGroup group{};
    StateReader in(block);
    in.Get(at.eventId, at.taskId, at.peerTaskId, type, at.viewKind, at.runState, at.nextSlot, at.currentSlot,
           at.lastRowId, group, at.nextRowRead, at.taskInProgress);

    const auto within = [](auto value, auto last) { return value >= decltype(value){} && value <= last; };
    if (!within(type, TaskType::ReadOffers) || !within(at.viewKind, ViewKind::Phone) ||
        !within(at.runState, RunState::PostGameStep))
        return DbResult::StreamFailure;

    Reset();
    at_ = at;
    task_.type = nextTask_.type = type;
    savedGroup_ = group;
    if (at.taskInProgress)
        taskState_.assign(block.begin() + kPositionSize, block.end());
    CalSetClockSource([] { return Season().CurrentSlot(); });
    return active_ ? Start() : DbResult::Ok;
}

ProcessGroup SeasonManager::TakeSavedGroup()
{
    // The exchange empties savedGroup_, so the group is handed out once; a second call gets None.
    return std::exchange(savedGroup_, std::nullopt).value_or(ProcessGroup::None);
}

}  // namespace franchise
