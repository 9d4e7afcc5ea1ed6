// The season manager's searches in its calendars, and its changes to them.
#include "franchise/data/session_ctl.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"

#include <array>
#include <ranges>

namespace franchise {
namespace {

/// A skivor without a job has this many days to find one.
constexpr int32_t kUnemployedDays = 3;

/// The first row that passes the test, short of the end markers.
template <typename Row, typename Test>
std::optional<Row> FirstOf(std::span<const Row> rows, Test test)
{
    const auto row = std::ranges::find_if(rows, test);
    return row == rows.end() || row->slot == kNoSlot ? std::nullopt : std::optional(*row);
}

auto OfType(TaskType type)
{
    return [=](const TaskRow& row) { return row.type == type; };
}

TaskRow WithType(TaskRow row, TaskType type)
{
    row.type = type;
    return row;
}

}  // namespace

std::optional<TaskRow> SeasonManager::FindTaskOfType(TaskType type) const
{
    return FirstOf(tasks_.Rows(), OfType(type));
}

std::optional<TaskRow> SeasonManager::FindTaskAfter(TaskType type, Slot slot) const
{
    const Slot after = slot == kNoSlot ? at_.currentSlot : slot;
    return FirstOf(tasks_.From(after + 1), OfType(type));
}

std::optional<TaskRow> SeasonManager::TaskAtOrAfter(Slot slot) const
{
    return FirstOf(tasks_.From(slot), [](const TaskRow&) { return true; });
}

std::optional<PeerTaskRow> SeasonManager::FindPeerTaskAt(TeamId team) const
{
    return PeerTaskAtOrAfter(CurrentSlot(), team);
}

std::optional<PeerTaskRow> SeasonManager::PeerTaskAtOrAfter(Slot slot, TeamId team) const
{
    return FirstOf(peerTasks_.From(slot), [=](const PeerTaskRow& game) { return game.Involves(team); });
}

bool SeasonManager::IsNextTaskRow(RowId id) const
{
    const std::optional<TaskRow> next = tasks_.NextAfterId(at_.taskId);
    return next && next->id == id;
}

TaskRow SeasonManager::NextStop(const TaskRow& aim) const
{
    if (aim.type != TaskType::Any && TaskDefOf(aim.type).stopsSim)
        return aim;
    TaskRow stop = aim;
    for (const TaskRow& row : tasks_.From(aim.slot)) {
        if (row.slot == kNoSlot)
            break;
        stop = row;
        if (TaskDefOf(row.type).stopsSim)
            break;
    }
    return stop;
}

int32_t SeasonManager::CountTasksOfTypeBetween(TaskType type, Slot from, Slot to) const
{
    return static_cast<int32_t>(std::ranges::count_if(
        tasks_.Rows(), [=](const TaskRow& row) { return row.type == type && row.slot > from && row.slot < to; }));
}

bool SeasonManager::FixedOfRow(RowId id) const
{
    const std::optional<TaskRow> row = tasks_.FindById(id);
    return !row || TaskDefOf(row->type).fixed;
}

RowId SeasonManager::NewRowId()
{
    if (at_.lastRowId == 0)
        at_.lastRowId = std::max({events_.MaxRowId(), tasks_.MaxRowId(), peerTasks_.MaxRowId(), 1});
    return ++at_.lastRowId;
}

DbResult SeasonManager::InsertEvent(EventKind kind, Slot slot, uint32_t data)
{
    const EventRow row{NewRowId(), kind, slot, data};
    DB_TRY(events_.Insert(row));
    // An event that comes before the one being waited for must not be passed over.
    const std::optional<EventRow> awaited = events_.FindById(at_.eventId);
    if (awaited && slot >= at_.currentSlot && slot < awaited->slot)
        at_.eventId = row.id;
    return DbResult::Ok;
}

DbResult SeasonManager::InsertTask(TaskType type, Slot slot, Slot length, int32_t value, uint32_t data)
{
    return tasks_.Insert({NewRowId(), type, slot, length, value, data});
}

DbResult SeasonManager::InsertPeerTask(PeerTaskRow row)
{
    row.id = NewRowId();
    return peerTasks_.Insert(row);
}

DbResult SeasonManager::UpdateTaskRow(const TaskRow& row)
{
    DB_TRY(tasks_.Update(row));
    RefreshRows();
    return DbResult::Ok;
}

DbResult SeasonManager::UpdatePeerTask(const PeerTaskRow& row)
{
    DB_TRY(peerTasks_.Update(row));
    RefreshRows();
    return DbResult::Ok;
}

DbResult SeasonManager::ScheduleTask(TaskType type, Slot length, int32_t value, Slot* slot)
{
    return ScheduleTaskInOpenTime(type, length, value, CurrentSlot(), slot);
}

DbResult SeasonManager::ScheduleTaskInOpenTime(TaskType type, Slot length, int32_t value, Slot earliest, Slot* slot)
{
    if (length == 0)
        length = TaskDefOf(type).length;
    const std::optional<TaskRow> open = FirstOf(tasks_.From(earliest), [=](const TaskRow& row) {
        return row.type == TaskType::OpenTime && row.slot > earliest && row.length >= length;
    });
    if (!open)
        return DbResult::NoRow;

    const TaskRow task{open->id, type, open->slot, length, value, open->data};
    DB_TRY(UpdateTaskRow(task));
    if (slot)
        *slot = task.slot;
    if (open->length > length)
        return InsertTask(TaskType::OpenTime, task.End(), open->length - length, open->value);
    return DbResult::Ok;
}

DbResult SeasonManager::PlaceTaskInFreeTime(TaskType type, Slot slot, Slot length, int32_t value)
{
    const std::optional<TaskRow> free = tasks_.FindCovering(slot);
    if (!free || free->slot == kNoSlot)
        return DbResult::NoRow;

    const TaskRow task{free->id, type, slot, length, value, free->data};
    if (free->slot < slot)
        DB_TRY(InsertTask(TaskType::FreeTime, free->slot, slot - free->slot, value));
    if (free->End() > task.End())
        DB_TRY(InsertTask(TaskType::FreeTime, task.End(), free->End() - task.End(), value));
    return UpdateTaskRow(task);
}

DbResult SeasonManager::RemoveTask(RowId id)
{
    const std::optional<TaskRow> removed = tasks_.FindById(id);
    if (!removed)
        return DbResult::NoRow;

    TaskRow free = WithType(*removed, TaskType::FreeTime);
    const std::optional<TaskRow> before = tasks_.PreviousBeforeId(id);
    const std::optional<TaskRow> after = tasks_.NextAfterId(id);
    if (before && before->type == TaskType::FreeTime && before->End() == free.slot) {
        DB_TRY(tasks_.Delete(id));
        free = *before;
        free.length += removed->length;
    }
    if (after && after->type == TaskType::FreeTime && after->slot == free.End()) {
        DB_TRY(tasks_.Delete(after->id));
        free.length += after->length;
    }
    if (!tasks_.FindById(at_.taskId))
        at_.taskId = free.id;
    return UpdateTaskRow(free);
}

DbResult SeasonManager::DeleteTasksBetween(Slot from, Slot to)
{
    for (std::optional<TaskRow> row; (row = TaskAtOrAfter(from)) && row->slot < to;)
        DB_TRY(tasks_.Delete(row->id));
    return DbResult::Ok;
}

DbResult SeasonManager::SetTaskTypeAt(Slot slot, TaskType type)
{
    const std::optional<TaskRow> row = tasks_.FindAtSlot(slot);
    return row && slot != kNoSlot ? UpdateTaskRow(WithType(*row, type)) : DbResult::NoRow;
}

DbResult SeasonManager::MarkUnemployment()
{
    // The days are found before any is changed: a calendar too short for all of them keeps its days off, rather
    // than days of looking for a job that never end the career.
    std::array<TaskRow, kUnemployedDays + 1> days{};
    Slot after = at_.currentSlot;
    for (TaskRow& day : days) {
        const std::optional<TaskRow> dayOff = FindTaskAfter(TaskType::DayOff, after);
        if (!dayOff)
            return DbResult::NoRow;
        day = *dayOff;
        after = dayOff->slot;
    }
    for (size_t day = 0; day < days.size(); ++day)
        DB_TRY(UpdateTaskRow(WithType(days[day], day < kUnemployedDays ? TaskType::Unemployed : TaskType::GameOver)));
    return DbResult::Ok;
}

DbResult SeasonManager::RefreshPendingEvents()
{
    RefreshRows();
    const bool searching = Session().GetMode() == CareerMode::Searching;
    const bool marked = FindTaskOfType(TaskType::Unemployed).has_value();
    // A calendar that already ends the career (the last season's) has no days to look for a job in.
    if (searching && !marked && !FindTaskOfType(TaskType::GameOver))
        DB_TRY(MarkUnemployment());
    else if (!searching && marked)
        DB_TRY(ClearUnemployment());
    else
        return DbResult::Ok;
    RefreshRows();
    return DbResult::Ok;
}

DbResult SeasonManager::ClearUnemployment()
{
    while (const std::optional<TaskRow> day = FindTaskOfType(TaskType::Unemployed))
        DB_TRY(UpdateTaskRow(WithType(*day, TaskType::DayOff)));

    std::optional<TaskRow> last = FindTaskOfType(TaskType::GameOver);
    if (!last)
        last = FindTaskOfType(TaskType::EndOfYearMeeting);
    return last ? UpdateTaskRow(WithType(*last, TaskType::DayOff)) : DbResult::NoRow;
}

void SeasonManager::MoveToNextAfterMarker()
{
    RefreshRows();
    if (task_.type == TaskType::RoundMarker) {
        at_.nextRowRead = true;
        StepToNextRow();
    }
}

void SeasonManager::DisplaceTargetIfMoved(Slot from, Slot to)
{
    if (simTarget_ == from)
        simTarget_ = to;
}

void SeasonManager::StepBackBeforeGameDay()
{
    RefreshRows();
    const std::optional<TaskRow> before = tasks_.PreviousBeforeId(nextTask_.id);
    if (IsGameDay(nextTask_.type) && before) {
        at_.taskId = before->id;
        RefreshRows();
    }
}

}  // namespace franchise
