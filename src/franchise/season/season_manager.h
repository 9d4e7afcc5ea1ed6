// The franchise's day controller. It keeps the clock and walks the three calendars in slot order: it fires the events
// and games that fall due, and starts each office task, with the user or simulated up to a target slot.
// There is one, Season(). While it is not started it has no calendars, but still knows where it stood.
#pragma once

#include "franchise/season/manager/calendar_table.h"
#include "franchise/season/task_types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace franchise {

class OfficeTask;
enum class ProcessGroup : int32_t;

/// What Dispatch does next. The numbers are saved.
enum class RunState : int32_t {
    TaskRunning = 0,
    Visiting = 1,  ///< the user is in a room that has no tasks
    SimPrepare = 2,
    SimBegin = 3,
    SimEnter = 4,
    SimSettle = 5,
    SimRun = 6,
    Idle = 7,  ///< between two tasks: fires what is due
    SimPaused = 8,
    SimComplete = 9,  ///< stays until RequestSimStart or ContinueSim
    ViewChange = 10,
    SaveDone = 11,
    SaveSettle = 12,
    SaveThenSim = 13,
    SimScreenWait = 14,
    UserGame = 15,
    Practice = 16,
    FieldDayStart = 17,
    WaitOffField = 19,
    PracticeResult = 20,
    PostGameStep = 21,
};

/// Where a task takes place. The numbers are saved.
enum class ViewKind : int32_t {
    None = 0,
    Office = 1,
    Dressing = 2,
    MeetingRoom = 3,
    WarRoom = 4,
    SideRoom = 5,
    BackRoom = 6,
    GameDay = 7,
    PracticeField = 8,
    SeasonEnd = 9,
    Spare = 10,
    Phone = 11,
};

enum class AutoSave { No, Yes };

/// The bytes that the manager adds to a saved franchise.
inline constexpr size_t kSeasonBlockSize = 1240;
using SeasonBlock = std::array<std::byte, kSeasonBlockSize>;

class SeasonManager;
/// Notes where the running task stands, so that it resumes there, and leaves the manager between two tasks.
DbResult SeasonManagerAfterTask();
/// Runs the current task's completion check and remembers the answer, which the next Shutdown acts on.
void SeasonManagerCheckTask();

class SeasonManager {
public:
    friend DbResult SeasonManagerAfterTask();
    friend void SeasonManagerCheckTask();

    // Life and persistence.

    /// Opens the calendars of the open franchise and takes over the clock.
    DbResult Start();
    /// Finishes the running task when it is complete (or in progress in an office room), and stops.
    DbResult Shutdown();
    [[nodiscard]] bool IsActive() const { return active_; }
    /// Gives a franchise that has none its first calendar.
    DbResult NewFranchiseCalendar();
    /// The office is coming up: starts, lays a first calendar if need be, and asks for the next task's room.
    DbResult StartForOffice();
    /// Forgets the position and the running task, as before another franchise is opened.
    void Reset();

    /// Fails when the running task's state does not fit.
    DbResult WriteBlock(SeasonBlock& block);
    /// Takes a saved position, after the franchise's tables have been loaded. A block that makes no sense is refused.
    DbResult ReadBlock(const SeasonBlock& block);
    /// The group that ran when the block was written; told once.
    [[nodiscard]] ProcessGroup TakeSavedGroup();

    // Running.

    /// One frame's work. After a failure the manager stands still, and returns that failure, until it is started anew.
    DbResult Dispatch();
    /// What the manager was doing when it failed.
    [[nodiscard]] const std::string& FailedStep() const { return failedStep_; }
    [[nodiscard]] RunState GetRunState() const { return at_.runState; }
    void SetRunState(RunState state) { at_.runState = state; }

    /// Ends the current task and goes on to the next that needs the user, or to the target if one is set.
    void BeginTask(AutoSave autoSave = AutoSave::No);
    /// Changes the current task's type and goes on as BeginTask does.
    DbResult ReplaceCurrentTask(TaskType type);
    /// Moves the clock to a task and goes on as BeginTask does; false when there is no such row.
    bool JumpToTask(RowId id);
    /// Puts the running task aside, as when the user leaves its room; IsTaskInProgress tells whether it is kept.
    DbResult SuspendTask();
    /// The office's frame screen has closed after a match or a drill: a drill of the field day that is not done
    /// starts again, and a game, or a task that is done, goes back to the office.
    DbResult OfficeResumeAfterScreen();
    void RefreshRows();

    // Fast-forward.

    [[nodiscard]] bool IsSimming() const { return simTarget_ != 0; }
    [[nodiscard]] Slot SimTarget() const { return simTarget_; }
    /// Aims at a task; false when there is no such row. BeginTask then starts the run.
    bool SetSimTarget(RowId id);
    /// Aims at a task and starts the run.
    bool SimToTask(RowId id, AutoSave autoSave = AutoSave::No);
    /// The simulation screen's continue button: hands the task that was reached to the user.
    void RequestSimStart(AutoSave autoSave = AutoSave::No);
    /// Instead of that, simulates the task that was reached, even one that interrupts, and runs on to a later one.
    bool ContinueSim(RowId id);
    /// While set, the run ends at the next task that needs the user.
    void SetSimActive(bool active);
    [[nodiscard]] bool IsSimActive() const { return simActive_; }
    void RequestSimStop(bool stop) { simStopRequested_ = stop; }

    // The clock and the current task.

    /// kNoSlot while no franchise has a calendar.
    [[nodiscard]] Slot CurrentSlot() const;
    [[nodiscard]] Slot NextSlot() const { return at_.nextSlot; }
    [[nodiscard]] TaskType GetTaskType() const { return task_.type; }
    [[nodiscard]] const TaskRow& GetCurrentTaskRow() const { return task_; }
    /// The task that the display announces: the current one until it has been left, then the one after it.
    [[nodiscard]] const TaskRow& NextTaskRow() const { return nextTask_; }
    [[nodiscard]] bool NextRowRead() const { return at_.nextRowRead; }
    [[nodiscard]] const PeerTaskRow& CurrentPeerTaskRow() const { return peerTask_; }
    [[nodiscard]] bool IsTaskInProgress() const { return at_.taskInProgress; }
    /// True once the running task has taken a step since it began: until then what it sets going on its first step
    /// (a guide's welcome) has not started, and the office can't tell whether its work is done.
    [[nodiscard]] bool TaskHasStepped() const { return taskStepped_; }
    /// True in the short tasks that lie between the others.
    [[nodiscard]] bool IsSpecialTask() const;
    /// True when a counted task has at most one step left.
    [[nodiscard]] bool IsNearlyComplete() const;
    /// Counts one step of the current task.
    OfficeTask& TickTaskProgress();
    void SetTradeOpen(bool open) { tradeOpen_ = open; }

    // Looking things up. The end markers are never found. Each search walks a calendar's cursor: where a cursor stands
    // is no part of the manager's state, since every step finds its rows again by their ids.

    /// The cursor over a calendar, for walks of its rows; none for a kind that has no calendar.
    [[nodiscard]] CalendarTable* CursorOfKind(CalendarKind kind) const;
    [[nodiscard]] std::optional<EventRow> EventById(RowId id) const;
    [[nodiscard]] std::optional<TaskRow> TaskById(RowId id) const;
    /// The task that follows the one with that id.
    [[nodiscard]] std::optional<TaskRow> TaskAfterId(RowId id) const;
    /// The first task that reaches past the slot, even one that starts after it.
    [[nodiscard]] std::optional<TaskRow> TaskCovering(Slot slot) const;

    [[nodiscard]] std::optional<TaskRow> FindTaskOfType(TaskType type) const;
    /// The first task of the type that starts after the slot; kNoSlot stands for now.
    [[nodiscard]] std::optional<TaskRow> FindTaskAfter(TaskType type, Slot slot = kNoSlot) const;
    [[nodiscard]] std::optional<TaskRow> TaskAtOrAfter(Slot slot) const;
    /// The team's next game, from now on.
    [[nodiscard]] std::optional<PeerTaskRow> FindPeerTaskAt(TeamId team) const;
    [[nodiscard]] std::optional<PeerTaskRow> PeerTaskAtOrAfter(Slot slot, TeamId team) const;
    [[nodiscard]] bool IsNextTaskRow(RowId id) const;
    /// Where a run aimed at that row would really stop: the slot and id of the first task from there on that needs
    /// the user, with the type of the first task that the run meets.
    [[nodiscard]] TaskRow NextStop(const TaskRow& aim) const;
    /// Neither end counts.
    [[nodiscard]] int32_t CountTasksOfTypeBetween(TaskType type, Slot from, Slot to) const;
    /// Whether the planner must leave the task alone; true when there is no such row.
    [[nodiscard]] bool FixedOfRow(RowId id) const;

    // Changing the calendars. NoRow tells that there was no such row, or no room.

    DbResult InsertEvent(EventKind kind, Slot slot, uint32_t data = 0);
    DbResult InsertTask(TaskType type, Slot slot, Slot length, int32_t value = 0, uint32_t data = 0);
    DbResult InsertPeerTask(PeerTaskRow row);
    DbResult UpdateTaskRow(const TaskRow& row);
    DbResult UpdatePeerTask(const PeerTaskRow& row);
    /// Puts a task into the first open time after now. A length of 0 stands for the type's own.
    DbResult ScheduleTask(TaskType type, Slot length, int32_t value, Slot* slot = nullptr);
    DbResult ScheduleTaskInOpenTime(TaskType type, Slot length, int32_t value, Slot earliest, Slot* slot = nullptr);
    /// Cuts a task out of the free time that covers the slot.
    DbResult PlaceTaskInFreeTime(TaskType type, Slot slot, Slot length, int32_t value);
    /// Turns a task into free time, joined with the free time around it.
    DbResult RemoveTask(RowId id);
    DbResult DeleteTasksBetween(Slot from, Slot to);
    DbResult SetTaskTypeAt(Slot slot, TaskType type);
    /// Turns the next days off into days of looking for a job, and the one after them into the career's end.
    DbResult MarkUnemployment();
    /// Takes that back.
    DbResult ClearUnemployment();
    /// Reads the rows again, and brings the days of looking for a job into line with the career: marked while the
    /// user's skivor is out of work, cleared when he is no longer.
    DbResult RefreshPendingEvents();
    /// Steps over a round marker that has become the current task.
    void MoveToNextAfterMarker();
    void DisplaceTargetIfMoved(Slot from, Slot to);
    /// Makes a game day that was left the next task again.
    void StepBackBeforeGameDay();

    // The turn of the year.

    /// Carries out the user's career decision, leaves the season and lays the next year's calendar.
    DbResult YearEndRollover();
    DbResult RegenerateCalendar();

private:
    /// What a saved franchise remembers.
    struct Position {
        RowId eventId = 0;
        RowId taskId = 0;
        RowId peerTaskId = 0;
        ViewKind viewKind = ViewKind::None;
        RunState runState = RunState::TaskRunning;
        Slot nextSlot = 0;
        Slot currentSlot = 0;
        RowId lastRowId = 0;
        bool nextRowRead = false;
        bool taskInProgress = false;
    };

    /// Keeps the first failure and what was being done.
    DbResult Fail(DbResult result, std::string step);
    DbResult OpenCalendars();
    void FirstRows();
    void PickUpAfterPause();
    DbResult KeepTaskState();
    RowId NewRowId();
    DbResult LayCalendar();
    DbResult ClearCalendars();
    /// Takes the task row out of the calendar; NoRow when there is none of that id.
    DbResult DeleteTask(RowId id);
    /// The task that comes just before the one with that id.
    [[nodiscard]] std::optional<TaskRow> TaskBeforeId(RowId id) const;

    DbResult StartCurrentTask();
    DbResult ResumeCurrentTask();
    DbResult EndCurrentTask();
    void StepToNextRow();
    DbResult SimStep();
    DbResult FireDueEvents(bool& fired);
    DbResult FireEvent();
    DbResult FireGame();

    DbResult RunCurrentState();
    void EnterNextView();
    void ShowSimScreen();
    void ShowSaveScreens();
    void RoomBackAfterSave();
    bool CloseFinishedSavePopup();
    DbResult RunSimBegin();
    DbResult RunSimEnter();
    DbResult RunSimRun();
    DbResult RunIdle();
    DbResult CompleteSim();
    DbResult RunViewChange();
    DbResult RunFieldDayStart();

    Position at_;
    mutable CalendarTable events_{CalendarKind::Events};
    mutable CalendarTable tasks_{CalendarKind::Tasks};
    mutable CalendarTable peerTasks_{CalendarKind::PeerTasks};
    EventRow event_;
    TaskRow task_;
    TaskRow nextTask_;
    PeerTaskRow peerTask_;
    Slot simTarget_ = 0;
    bool active_ = false;
    bool simActive_ = false;
    bool simStopRequested_ = false;
    bool tradeOpen_ = false;
    bool simScreenShown_ = false;
    bool saveRequested_ = false;
    bool taskStepped_ = false;
    RowId passedInterruption_ = 0;  ///< the task that ContinueSim runs through
    int32_t settleFrames_ = 0;
    std::optional<ViewKind> viewBackup_;
    std::optional<ProcessGroup> savedGroup_;
    std::vector<std::byte> taskState_;  ///< of the task in progress, as it was last put aside or saved
    bool taskCheckedComplete_ = false;  ///< the last completion check found the task complete
    DbResult failure_ = DbResult::Ok;
    std::string failedStep_;
};

[[nodiscard]] SeasonManager& Season();
[[nodiscard]] bool SeasonIsActive();
/// The kind of session that runs: 1 while a franchise is in progress, 0 when none is.
[[nodiscard]] int32_t SessionKind();
/// True when the season lets the user save now: a franchise is in progress and no days are being simulated, so the
/// saved calendar is one the user stands on.
[[nodiscard]] bool SeasonCanSave();
[[nodiscard]] TaskType CurrentTaskType();
[[nodiscard]] OfficeTask& CurrentTaskObject();
/// True when the running task counts its steps and has had them all.
[[nodiscard]] bool CurrentTaskIsComplete();

}  // namespace franchise
