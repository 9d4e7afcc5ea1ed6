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

constexpr auto kOpenTime = static_cast<int32_t>(TaskType::OpenTime);

bool IsEndMarker(const CalendarEntry& entry)
{
    return static_cast<Slot>(entry.slot) == kNoSlot;
}

/// The task that a search stopped on, short of the end markers.
std::optional<TaskRow> FoundTask(bool found, const CalendarTable& tasks)
{
    // The order matters: the cursor's row is read only after a search that succeeded.
    if (!found || IsEndMarker(tasks.CurrentEntry()))
        return std::nullopt;
    return TaskRowOf(tasks.CurrentEntry());
}

TaskRow WithType(TaskRow row, TaskType type)
{
    row.type = type;
    return row;
}

}  // namespace

// Hands out the manager's own cursor, not a copy: whoever moves it moves the one that the searches
// below use. Null for None.
CalendarTable* SeasonManager::CursorOfKind(CalendarKind kind) const
{
    switch (kind) {
    case CalendarKind::Events:
        return &events_;
    case CalendarKind::Tasks:
        return &tasks_;
    case CalendarKind::PeerTasks:
        return &peerTasks_;
    case CalendarKind::None:
        break;
    }
    return nullptr;
}

std::optional<EventRow> SeasonManager::EventById(RowId id) const
{
    CalendarEntry entry;
    return events_.FindById(id, entry) ? std::optional(EventRowOf(entry)) : std::nullopt;
}

std::optional<TaskRow> SeasonManager::TaskById(RowId id) const
{
    CalendarEntry entry;
    return tasks_.FindById(id, entry) ? std::optional(TaskRowOf(entry)) : std::nullopt;
}

// Unlike the searches that go through FoundTask, this does not filter end markers, so the row
// returned may have kNoSlot as its slot.
std::optional<TaskRow> SeasonManager::TaskAfterId(RowId id) const
{
    CalendarEntry entry;
    return tasks_.NextAfterId(id, entry) ? std::optional(TaskRowOf(entry)) : std::nullopt;
}

std::optional<TaskRow> SeasonManager::TaskCovering(Slot slot) const
{
    CalendarEntry entry;
    return tasks_.FindCovering(slot, entry) ? std::optional(TaskRowOf(entry)) : std::nullopt;
}

std::optional<TaskRow> SeasonManager::FindTaskOfType(TaskType type) const
{
    tasks_.Rewind();
    return FoundTask(tasks_.NextOfType(static_cast<int32_t>(type)), tasks_);
}

// Looks strictly after the slot, with kNoSlot standing for the current one: given 10, the search
// begins at 11, and a task that starts at 10 is not found.
std::optional<TaskRow> SeasonManager::FindTaskAfter(TaskType type, Slot slot) const
{
    const Slot after = slot == kNoSlot ? at_.currentSlot : slot;
    const auto wanted = static_cast<int32_t>(type);
    tasks_.Rewind();
    // The first row reached is tested by itself, because NextOfType moves on before it compares
    // and would pass over it.
    const bool found = tasks_.NextFromSlot(static_cast<Slot>(after + 1)) &&
                       (tasks_.CurrentEntry().type == wanted || tasks_.NextOfType(wanted));
    return FoundTask(found, tasks_);
}

std::optional<TaskRow> SeasonManager::TaskAtOrAfter(Slot slot) const
{
    tasks_.Rewind();
    return FoundTask(tasks_.NextFromSlot(slot), tasks_);
}

std::optional<PeerTaskRow> SeasonManager::FindPeerTaskAt(TeamId team) const
{
    return PeerTaskAtOrAfter(CurrentSlot(), team);
}

// Finds the team's first row of kind Game. The cursor is rewound just once, so each turn of the
// loop goes on from the row that the last one rejected.
std::optional<PeerTaskRow> SeasonManager::PeerTaskAtOrAfter(Slot slot, TeamId team) const
{
    peerTasks_.Rewind();
    while (peerTasks_.NextForPartyFromSlot(slot, team, team)) {
        const CalendarEntry& game = peerTasks_.CurrentEntry();
        if (IsEndMarker(game))
            return std::nullopt;
        if (game.type == static_cast<int32_t>(PeerTaskKind::Game))
            return PeerTaskRowOf(game);
    }
    return std::nullopt;
}

bool SeasonManager::IsNextTaskRow(RowId id) const
{
    const std::optional<TaskRow> next = TaskAfterId(at_.taskId);
    return next && next->id == id;
}

// Finds where a simulation towards the aim halts. An aim whose own type stops the simulation is
// returned as it is; otherwise the rows from its slot on are walked to the first that does. With
// rows A at 40, B at 44 and C at 50, of which only C stops it, the result is C's row with type A.
// If none stops it, the last row before the end marker serves, or the aim itself when there is no
// row.
TaskRow SeasonManager::NextStop(const TaskRow& aim) const
{
    if (aim.type != TaskType::Any && TaskDefOf(aim.type).stopsSim)
        return aim;
    TaskRow stop = aim;
    std::optional<TaskType> firstSeen;
    tasks_.Rewind();
    for (bool more = tasks_.NextFromSlot(aim.slot); more && !IsEndMarker(tasks_.CurrentEntry()); more = tasks_.Next()) {
        stop = TaskRowOf(tasks_.CurrentEntry());
        firstSeen = firstSeen.value_or(stop.type);
        if (TaskDefOf(stop.type).stopsSim)
            break;
    }
    // The stop's slot and id, with the type of the first row walked: what the run starts with.
    stop.type = firstSeen.value_or(aim.type);
    return stop;
}

// Both bounds are exclusive: between 10 and 20, tasks at 11 and 19 count, those at 10 and 20 do
// not.
int32_t SeasonManager::CountTasksOfTypeBetween(TaskType type, Slot from, Slot to) const
{
    int32_t count = 0;
    tasks_.Rewind();
    while (tasks_.NextOfType(static_cast<int32_t>(type))) {
        const Slot slot = static_cast<Slot>(tasks_.CurrentEntry().slot);
        count += slot > from && slot < to ? 1 : 0;
    }
    return count;
}

// Walks from the first row and remembers the one just passed. The result is empty both for the
// first row and for an id that is not in the calendar.
std::optional<TaskRow> SeasonManager::TaskBeforeId(RowId id) const
{
    std::optional<TaskRow> before;
    tasks_.Rewind();
    while (tasks_.Next()) {
        if (tasks_.CurrentEntry().id == id)
            return before;
        before = TaskRowOf(tasks_.CurrentEntry());
    }
    return std::nullopt;
}

// A row that no longer exists counts as fixed.
bool SeasonManager::FixedOfRow(RowId id) const
{
    const std::optional<TaskRow> row = TaskById(id);
    return !row || TaskDefOf(row->type).fixed;
}

RowId SeasonManager::NewRowId()
{
    // Zero means that the counter has not been seeded. The largest id of all three calendars seeds
    // it, so a new id is unique across them: with maxima 7, 42 and 30 the next is 43. The floor of
    // 1 keeps the seed from staying zero.
    if (at_.lastRowId == 0)
        at_.lastRowId = std::max({events_.MaxRowId(), tasks_.MaxRowId(), peerTasks_.MaxRowId(), 1});
    return ++at_.lastRowId;
}

DbResult SeasonManager::InsertEvent(EventKind kind, Slot slot, uint32_t data)
{
    const EventRow row{NewRowId(), kind, slot, data};
    DB_TRY(events_.Insert(EntryOf(row)));
    // An event that comes before the one being waited for must not be passed over.
    const std::optional<EventRow> awaited = EventById(at_.eventId);
    // With the current slot 20 and the awaited event at 30, a new event at 25 becomes the awaited
    // one; one at 30 or at 19 does not.
    if (awaited && slot >= at_.currentSlot && slot < awaited->slot)
        at_.eventId = row.id;
    return DbResult::Ok;
}

DbResult SeasonManager::InsertTask(TaskType type, Slot slot, Slot length, int32_t value, uint32_t data)
{
    return tasks_.Insert(EntryOf(TaskRow{NewRowId(), type, slot, length, value, data}));
}

// Any id that the caller put into the row is replaced.
DbResult SeasonManager::InsertPeerTask(PeerTaskRow row)
{
    row.id = NewRowId();
    return peerTasks_.Insert(EntryOf(row));
}

// The refresh brings the manager's rows in line with the change. It may also move the cursors, so
// a walk over the calendar must be finished or restarted around this call.
DbResult SeasonManager::UpdateTaskRow(const TaskRow& row)
{
    DB_TRY(tasks_.UpdateById(row.id, EntryOf(row)));
    RefreshRows();
    return DbResult::Ok;
}

DbResult SeasonManager::UpdatePeerTask(const PeerTaskRow& row)
{
    DB_TRY(peerTasks_.UpdateById(row.id, EntryOf(row)));
    RefreshRows();
    return DbResult::Ok;
}

DbResult SeasonManager::ScheduleTask(TaskType type, Slot length, int32_t value, Slot* slot)
{
    return ScheduleTaskInOpenTime(type, length, value, CurrentSlot(), slot);
}

// Turns the first long enough OpenTime row that starts after `earliest` into the task; length 0
// takes the type's default. A row of 8 from slot 30 given a task of 3 becomes the task at 30 and a
// new OpenTime row of 5 at 33. NoRow leaves the calendar unchanged.
DbResult SeasonManager::ScheduleTaskInOpenTime(TaskType type, Slot length, int32_t value, Slot earliest, Slot* slot)
{
    if (length == 0)
        length = TaskDefOf(type).length;
    std::optional<TaskRow> open;
    tasks_.Rewind();
    // NextFromSlot may stop on a row of any type, hence the type test in the body. The loop steps
    // once more after a hit, which does no harm because `open` holds a copy.
    for (bool more = tasks_.NextFromSlot(earliest); more && !open; more = tasks_.NextOfType(kOpenTime)) {
        const CalendarEntry& row = tasks_.CurrentEntry();
        if (row.type == kOpenTime && static_cast<Slot>(row.slot) > earliest && row.length >= length)
            open = FoundTask(true, tasks_);
    }
    if (!open)
        return DbResult::NoRow;

    // The task takes over the open row's id and data, so no row has to be deleted.
    const TaskRow task{open->id, type, open->slot, length, value, open->data};
    DB_TRY(UpdateTaskRow(task));
    if (slot)
        *slot = task.slot;
    if (open->length > length)
        return InsertTask(TaskType::OpenTime, task.End(), open->length - length, open->value);
    return DbResult::Ok;
}

// Splits the row that covers the slot. A row from 10 to 20 with a task of 4 placed at 13 becomes
// FreeTime 10 to 13, the task 13 to 17 and FreeTime 17 to 20. The task keeps the covering row's
// id, and that row is changed last, after both inserts.
DbResult SeasonManager::PlaceTaskInFreeTime(TaskType type, Slot slot, Slot length, int32_t value)
{
    const std::optional<TaskRow> free = TaskCovering(slot);
    if (!free || free->slot == kNoSlot)
        return DbResult::NoRow;

    const TaskRow task{free->id, type, slot, length, value, free->data};
    if (free->slot < slot)
        DB_TRY(InsertTask(TaskType::FreeTime, free->slot, slot - free->slot, value));
    if (free->End() > task.End())
        DB_TRY(InsertTask(TaskType::FreeTime, task.End(), free->End() - task.End(), value));
    return UpdateTaskRow(task);
}

// Turns the task into FreeTime and merges it with FreeTime rows that touch it, so that they do not
// pile up side by side. FreeTime at 10 for 5, the task at 15 for 3 and FreeTime at 18 for 4 become
// one row at 10 for 12.
DbResult SeasonManager::RemoveTask(RowId id)
{
    const std::optional<TaskRow> removed = TaskById(id);
    if (!removed)
        return DbResult::NoRow;

    TaskRow free = WithType(*removed, TaskType::FreeTime);
    // Both neighbours are looked up before anything is deleted, since the searches need the row of
    // this id to find them.
    const std::optional<TaskRow> before = TaskBeforeId(id);
    const std::optional<TaskRow> after = TaskAfterId(id);
    if (before && before->type == TaskType::FreeTime && before->End() == free.slot) {
        DB_TRY(DeleteTask(id));
        free = *before;
        free.length += removed->length;
    }
    if (after && after->type == TaskType::FreeTime && after->slot == free.End()) {
        DB_TRY(DeleteTask(after->id));
        free.length += after->length;
    }
    // The manager's current task may be one of the rows just merged away; it must name the
    // surviving row before UpdateTaskRow refreshes.
    if (!TaskById(at_.taskId))
        at_.taskId = free.id;
    return UpdateTaskRow(free);
}

DbResult SeasonManager::DeleteTask(RowId id)
{
    CalendarEntry entry;
    // The search also places the cursor, and DeleteCurrent removes the row it stands on.
    if (!tasks_.FindById(id, entry))
        return DbResult::NoRow;
    return tasks_.DeleteCurrent();
}

// Deletes tasks that start at `from` or later but before `to`; an end marker ends the loop, as
// TaskAtOrAfter then returns nothing.
DbResult SeasonManager::DeleteTasksBetween(Slot from, Slot to)
{
    // Each search starts afresh from the first row, as the cursor's place after a delete is the engine's affair.
    for (std::optional<TaskRow> row; (row = TaskAtOrAfter(from)) && row->slot < to;)
        DB_TRY(tasks_.DeleteCurrent());
    return DbResult::Ok;
}

DbResult SeasonManager::SetTaskTypeAt(Slot slot, TaskType type)
{
    CalendarEntry row;
    tasks_.Rewind();
    // kNoSlot is refused because it is the slot of the end markers, which must keep their type.
    if (slot == kNoSlot || !tasks_.FindAtSlot(slot, row))
        return DbResult::NoRow;
    return UpdateTaskRow(WithType(TaskRowOf(row), type));
}

// Retypes the next four days off after the current slot: the first three become Unemployed, the
// fourth GameOver.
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
        // Moving the start to the day just found keeps the next search from returning it again.
        after = dayOff->slot;
    }
    for (size_t day = 0; day < days.size(); ++day)
        DB_TRY(UpdateTaskRow(WithType(days[day], day < kUnemployedDays ? TaskType::Unemployed : TaskType::GameOver)));
    return DbResult::Ok;
}

// Brings the calendar in line with the career mode. Repeated calls change nothing more: once days
// are marked, a searching career takes the last branch.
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
    // Each pass retypes the row it found, so the search from the start finds the next one until
    // none is left.
    while (const std::optional<TaskRow> day = FindTaskOfType(TaskType::Unemployed))
        DB_TRY(UpdateTaskRow(WithType(*day, TaskType::DayOff)));

    // Without a GameOver row, the first EndOfYearMeeting becomes the day off; without either the
    // result is NoRow, though the Unemployed days have been changed by then.
    std::optional<TaskRow> last = FindTaskOfType(TaskType::GameOver);
    if (!last)
        last = FindTaskOfType(TaskType::EndOfYearMeeting);
    return last ? UpdateTaskRow(WithType(*last, TaskType::DayOff)) : DbResult::NoRow;
}

// Steps over a single marker at most; the refresh comes first so that `task_` is up to date when
// tested.
void SeasonManager::MoveToNextAfterMarker()
{
    RefreshRows();
    if (task_.type == TaskType::RoundMarker) {
        at_.nextRowRead = true;
        StepToNextRow();
    }
}

// The target follows only when it stood exactly on the slot that moved.
void SeasonManager::DisplaceTargetIfMoved(Slot from, Slot to)
{
    if (simTarget_ == from)
        simTarget_ = to;
}

// When the next task is a game day, makes the row directly before it the current task; the second
// refresh then reloads the rows for that id. A game day with no row before it changes nothing.
void SeasonManager::StepBackBeforeGameDay()
{
    RefreshRows();
    const std::optional<TaskRow> before = TaskBeforeId(nextTask_.id);
    if (IsGameDay(nextTask_.type) && before) {
        at_.taskId = before->id;
        RefreshRows();
    }
}

}  // namespace franchise
