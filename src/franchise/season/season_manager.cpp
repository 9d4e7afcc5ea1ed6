// The season manager's life, and its steps from one task to the next.
#include "franchise/season/season_manager.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/tick_hook.h"
#include "franchise/office/mail/mail_hooks.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/manager/sim_reports.h"
#include "franchise/season/milestones.h"
#include "franchise/season/schedule.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/year/calendar_events.h"
#include "franchise/season/year/game_day.h"

#include <utility>

namespace franchise {
namespace {

/// How often, in sixtieths of a second, a long operation lets a frame through.
constexpr int32_t kKeepAlivePeriod = 2;

}  // namespace

SeasonManager& Season()
{
    static SeasonManager manager;
    return manager;
}

bool SeasonIsActive()
{
    return Season().IsActive();
}

int32_t SessionKind()
{
    constexpr int32_t kFranchiseInProgress = 1;
    constexpr int32_t kNoSession = 0;
    return SeasonIsActive() ? kFranchiseInProgress : kNoSession;
}

bool SeasonCanSave()
{
    const SeasonManager& season = Season();
    return season.IsActive() && !season.IsSimming() && !season.IsSimActive();
}

TaskType CurrentTaskType()
{
    return Season().GetTaskType();
}

OfficeTask& CurrentTaskObject()
{
    return TaskObjectOf(CurrentTaskType());
}

bool CurrentTaskIsComplete()
{
    return CurrentTaskObject().IsComplete();
}

DbResult SeasonManager::Start()
{
    // The manager starts again with each room of the office that loads, so its tasks keep what they hold; a saved
    // career gives its running task's state back only once the task resumes.
    DB_TRY(TaskDefLoadWeights());
    DB_TRY(OpenCalendars());
    active_ = true;
    FranSetTickHook([](auto) { Screens().KeepAlive(); }, kKeepAlivePeriod);
    CalSetClockSource([] { return Season().CurrentSlot(); });
    RetirementSchedulersInstall();
    MailHooksInstall();
    PickUpAfterPause();
    return DbResult::Ok;
}

DbResult SeasonManager::StartForOffice()
{
    DB_TRY(Start());
    DB_TRY(NewFranchiseCalendar());
    const OfficeView view = Shell().CurrentView();
    if (view != OfficeView::TrophyHall && view != OfficeView::Corridor && !InSkivorCreation())
        Shell().SetReturnView(ViewOf(TaskDefOf(nextTask_.type).viewKind).view);
    return DbResult::Ok;
}

DbResult SeasonManagerAfterTask()
{
    SeasonManager& season = Season();
    DB_TRY(season.KeepTaskState());
    season.at_.runState = RunState::Idle;
    return DbResult::Ok;
}

void SeasonManagerCheckTask()
{
    Season().taskCheckedComplete_ = CurrentTaskObject().IsComplete();
}

DbResult SeasonManager::OpenCalendars()
{
    simTarget_ = 0;
    simActive_ = simStopRequested_ = simScreenShown_ = false;
    failure_ = DbResult::Ok;
    failedStep_.clear();
    // Every kind named here has a table, so an open fails only in the engine, which Result() tells.
    static_cast<void>(events_.Open(CalendarKind::Events));
    static_cast<void>(tasks_.Open(CalendarKind::Tasks));
    static_cast<void>(peerTasks_.Open(CalendarKind::PeerTasks));
    const DbResult opened = FirstFailure(events_.Result(), FirstFailure(tasks_.Result(), peerTasks_.Result()));
    if (opened != DbResult::Ok) {
        // A manager that did not start holds no cursor, or the franchise's close would find its tables in use.
        events_.Close();
        tasks_.Close();
        peerTasks_.Close();
    }
    return opened;
}

/// No screen and no fast-forward outlives a pause, so whatever waited on them goes on from the task in hand. The
/// office comes back in the room it was left by, so the task's own room is entered first: a task that was in progress
/// there is resumed in it, with its screens.
void SeasonManager::PickUpAfterPause()
{
    const RunState state = at_.runState;
    const bool onTheField = state == RunState::UserGame || state == RunState::Practice ||
                            state == RunState::PracticeResult || state == RunState::PostGameStep;
    if (at_.taskId != 0 && !onTheField) {
        at_.nextRowRead = false;
        const bool taskOnTheField = ViewOf(TaskDefOf(task_.type).viewKind).onTheField;
        at_.runState = at_.taskInProgress && taskOnTheField ? RunState::Idle : RunState::ViewChange;
    }
    RefreshRows();
    if (at_.taskInProgress && !onTheField)
        at_.nextSlot = task_.slot;
}

DbResult SeasonManager::Shutdown()
{
    if (!active_)
        return DbResult::Ok;

    DbResult result = KeepTaskState();
    OfficeTask& task = CurrentTaskObject();
    const bool inRoom = at_.taskInProgress && task.IsRunning() && task.InOfficeRoom();
    // The check's answer holds for this stop only: left standing it would finish a later task nobody checked.
    const bool checkedComplete = std::exchange(taskCheckedComplete_, false);
    if (inRoom || checkedComplete)
        result = FirstFailure(result, task.Finish());
    // A run cut short by the close still tracks and keeps the tables that it loaded; they go with it, or the next
    // franchise's loads, the screens' texts among them, would be kept and then evicted as the run's.
    result = FirstFailure(result, ReleaseLoadedTables());
    active_ = false;
    events_.Close();
    tasks_.Close();
    peerTasks_.Close();
    FranClearTickHook();
    // The calendar's clock goes with the manager, as it came with its start: a stopped manager has no slot to give.
    CalSetClockSource(nullptr);
    return result;
}

void SeasonManager::Reset()
{
    CurrentTaskObject().Reset();
    // The tasks of the career that comes next begin with nothing kept from one before it in this run.
    TaskObjectsRenew();
    at_ = {};
    event_ = {};
    task_ = nextTask_ = {};
    peerTask_ = {};
    taskState_.clear();
    tradeOpen_ = saveRequested_ = false;
    viewBackup_.reset();
    Shell().SetReturnView(OfficeView::Office);
}

DbResult SeasonManager::Fail(DbResult result, std::string step)
{
    if (result != DbResult::Ok && failure_ == DbResult::Ok) {
        failure_ = result;
        failedStep_ = std::move(step);
    }
    return result;
}

Slot SeasonManager::CurrentSlot() const
{
    return at_.taskId != 0 || at_.currentSlot != 0 ? at_.currentSlot : kNoSlot;
}

bool SeasonManager::IsSpecialTask() const
{
    return task_.type == TaskType::OpenTime || task_.type == TaskType::StaffOfficeHours ||
           task_.type == TaskType::PreGameReview;
}

bool SeasonManager::IsNearlyComplete() const
{
    const OfficeTask& task = CurrentTaskObject();
    return !IsSimming() && task.IsCounted() && (task.StepsLeft() == 0 || task.StepsLeft() == 1);
}

OfficeTask& SeasonManager::TickTaskProgress()
{
    OfficeTask& task = CurrentTaskObject();
    task.SetProgress(task.Progress() + 1);
    return task;
}

void SeasonManager::RefreshRows()
{
    // A row that is not found leaves its copy as it was.
    CalendarEntry entry;
    if (events_.FindById(at_.eventId, entry))
        event_ = EventRowOf(entry);
    if (tasks_.FindById(at_.taskId, entry))
        task_ = TaskRowOf(entry);
    if (peerTasks_.FindById(at_.peerTaskId, entry))
        peerTask_ = PeerTaskRowOf(entry);
    if (!at_.nextRowRead)
        nextTask_ = task_;
    else if (tasks_.NextAfterId(at_.taskId, entry))
        nextTask_ = TaskRowOf(entry);
}

bool SeasonManager::SetSimTarget(RowId id)
{
    const std::optional<TaskRow> target = TaskById(id);
    if (target) {
        simTarget_ = target->slot;
        ResetSimLines();
    }
    return target.has_value();
}

bool SeasonManager::SimToTask(RowId id, AutoSave autoSave)
{
    if (!SetSimTarget(id))
        return false;
    BeginTask(autoSave);
    return true;
}

bool SeasonManager::ContinueSim(RowId id)
{
    if (at_.taskInProgress)
        return SimToTask(id);
    if (!SetSimTarget(id))
        return false;
    passedInterruption_ = at_.taskId;
    SetSimActive(false);
    KeepLoadedTables();
    at_.runState = RunState::Idle;
    return true;
}

void SeasonManager::RequestSimStart(AutoSave autoSave)
{
    saveRequested_ = autoSave == AutoSave::Yes;
    at_.runState = RunState::SimPrepare;
}

void SeasonManager::SetSimActive(bool active)
{
    simActive_ = active;
    simStopRequested_ = false;
}

void SeasonManager::BeginTask(AutoSave autoSave)
{
    at_.nextRowRead = true;
    RefreshRows();
    at_.nextSlot = task_.End();

    const TaskRow candidate = IsSimming() ? TaskAtOrAfter(simTarget_).value_or(nextTask_) : nextTask_;
    if (IsSimming() || !TaskDefOf(candidate.type).stopsSim) {
        simTarget_ = NextStop(candidate).slot;
    } else {
        // Even a task that follows at once is reached by a run when something must be shown on the way.
        const bool nextDraftDay =
            CalDayStart(nextTask_.slot) != CalDayStart(at_.nextSlot) && CalSlotInPeriod(at_.nextSlot, Period::Draft);
        const bool gameOfOthers = nextTask_.slot >= peerTask_.slot && !peerTask_.Involves(FranUserTeamId());
        if (nextDraftDay || gameOfOthers || nextTask_.type == TaskType::NextSeason)
            simTarget_ = nextTask_.slot;
    }

    saveRequested_ = autoSave == AutoSave::Yes;
    at_.runState = IsSimming() ? RunState::SimEnter : RunState::SimPrepare;
    if (!IsSimming())
        ResetSimLines();
}

DbResult SeasonManager::ReplaceCurrentTask(TaskType type)
{
    RefreshRows();
    TaskRow replaced = task_;
    replaced.type = type;
    DB_TRY(UpdateTaskRow(replaced));
    BeginTask();
    return DbResult::Ok;
}

bool SeasonManager::JumpToTask(RowId id)
{
    const std::optional<TaskRow> row = TaskById(id);
    if (!row)
        return false;
    at_.currentSlot = row->slot;
    BeginTask();
    return true;
}

DbResult SeasonManager::SuspendTask()
{
    if (!active_)
        return DbResult::Ok;
    DB_TRY(KeepTaskState());
    OfficeTask& task = CurrentTaskObject();
    const DbResult result = task.Finish();
    at_.taskInProgress = task.IsActive();
    return result;
}

DbResult SeasonManager::StartCurrentTask()
{
    RefreshRows();
    if (at_.taskInProgress) {
        DB_TRY(ResumeCurrentTask());
    } else {
        DB_TRY(FranSkivorIncEvpl(FranUserSkivorId()));
        at_.currentSlot = task_.slot;
        DB_TRY(CurrentTaskObject().Begin(task_));
    }
    at_.taskInProgress = true;
    MeetingSceneTaskStarted();
    return DbResult::Ok;
}

DbResult SeasonManager::EndCurrentTask()
{
    RefreshRows();
    DB_TRY(CurrentTaskObject().End(task_));
    at_.taskInProgress = false;
    taskState_.clear();
    StepToNextRow();
    at_.runState = RunState::Idle;
    return DbResult::Ok;
}

void SeasonManager::StepToNextRow()
{
    RefreshRows();
    at_.taskId = nextTask_.id;
    at_.nextSlot = nextTask_.slot;
    at_.nextRowRead = false;
    task_ = nextTask_;
}

DbResult SeasonManager::SimStep()
{
    RefreshRows();
    const TaskRow row = nextTask_;
    if (TaskDefOf(row.type).interruptsSim && row.id != passedInterruption_) {
        simTarget_ = row.slot;
        SimInterruptionLines(row);
        SetSimActive(true);
    }
    if (row.slot < simTarget_) {
        DB_TRY(FranSkivorIncEvsm(FranUserSkivorId()));
        at_.currentSlot = row.slot;
        DB_TRY(Fail(TaskObjectOf(row.type).Simulate(row), "simulating " + TaskTypeName(row.type)));
        at_.nextRowRead = true;
    }
    StepToNextRow();
    return DbResult::Ok;
}

DbResult SeasonManager::FireDueEvents(bool& fired)
{
    RefreshRows();
    if (event_.slot < peerTask_.slot) {
        fired = event_.slot <= at_.nextSlot;
        return fired ? FireEvent() : DbResult::Ok;
    }
    // The user's own game waits for the game-day task that shares its slot.
    fired = peerTask_.slot < at_.nextSlot || (peerTask_.slot == at_.nextSlot && !peerTask_.Involves(FranUserTeamId()));
    return fired ? FireGame() : DbResult::Ok;
}

DbResult SeasonManager::FireEvent()
{
    const EventRow event = event_;
    at_.currentSlot = event.slot;
    const KeepAliveScope keepAlive;
    DB_TRY(Fail(CalEventHandle(event), "calendar event " + std::to_string(static_cast<int32_t>(event.type))));
    if (event.type == EventKind::YearEnd)
        return DbResult::Ok;  // it has laid new calendars and stands on their first rows

    CalendarEntry next;
    if (!events_.NextAfterId(event.id, next))
        return Fail(DbResult::PastLastRow, "reading the event calendar");
    at_.eventId = next.id;
    return DbResult::Ok;
}

DbResult SeasonManager::FireGame()
{
    const PeerTaskRow game = peerTask_;
    at_.currentSlot = game.slot;
    const KeepAliveScope keepAlive;
    if (game.type == PeerTaskKind::Game)
        DB_TRY(
            Fail(GameHandlerRun(game), "game " + std::to_string(game.game) + " of week " + std::to_string(game.week)));

    CalendarEntry next;
    if (!peerTasks_.NextAfterId(game.id, next))
        return Fail(DbResult::PastLastRow, "reading the game calendar");
    at_.peerTaskId = next.id;
    return DbResult::Ok;
}

}  // namespace franchise
