// The season manager's work in each of its run states.
#include "franchise/data/on_demand.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/season/year/game_day.h"

namespace franchise {
namespace {

/// The frames for which the simulation screen is left to itself before the first task is simulated.
constexpr int32_t kSettleFrames = 61;

}  // namespace

// Takes one step of the current state. After a failure it runs nothing more and returns that same
// failure on later calls.
DbResult SeasonManager::Dispatch()
{
    if (failure_ != DbResult::Ok || !active_)
        return failure_;
    const DbResult result = RunCurrentState();
    return result == DbResult::Ok ? result : Fail(result, "task " + TaskTypeName(task_.type));
}

DbResult SeasonManager::RunCurrentState()
{
    // Waiting is not a failure: the result is Ok either way, and the same state is tried again on
    // the next call.
    const auto goWhen = [this](bool ready, RunState next) {
        if (ready)
            at_.runState = next;
        return DbResult::Ok;
    };

    switch (at_.runState) {
    case RunState::TaskRunning: {
        // The conversation steps ahead of the task, so the task's tick sees where the talk now
        // stands.
        Conversation().Step();
        const DbResult stepped = CurrentTaskObject().Tick();
        taskStepped_ = true;
        return stepped;
    }
    case RunState::SimPrepare:
        RefreshRows();
        if (!IsSimming())
            ShowSimScreen();
        return goWhen(true, RunState::SimBegin);
    case RunState::SimBegin:
        return Screens().LevelsIdle() ? RunSimBegin() : DbResult::Ok;
    case RunState::SimEnter:
        return RunSimEnter();
    case RunState::SimSettle:
        // The counter goes down only while the screens are idle, because the first test cuts the
        // second short. From 61 it reaches 0 on the 61st idle pass, which moves on to Idle.
        return goWhen(Screens().LevelsIdle() && --settleFrames_ <= 0, RunState::Idle);
    case RunState::SimRun:
        return RunSimRun();
    case RunState::Idle:
        return Screens().LevelsIdle() ? RunIdle() : DbResult::Ok;
    case RunState::SimPaused:
        return goWhen(!simStopRequested_, RunState::SimRun);
    // Does not leave this state by itself; something else has to set the next one.
    case RunState::SimComplete:
        return ReleaseLoadedTables();
    case RunState::ViewChange:
        return Screens().LevelsIdle() ? RunViewChange() : DbResult::Ok;
    case RunState::SaveDone:
        if (!CloseFinishedSavePopup())
            return DbResult::Ok;
        RoomBackAfterSave();
        return goWhen(true, RunState::SaveSettle);
    case RunState::SaveSettle:
        return goWhen(Screens().LevelsIdle(), RunState::Idle);
    case RunState::SaveThenSim:
        if (!CloseFinishedSavePopup())
            return DbResult::Ok;
        if (IsSimming())
            return goWhen(true, RunState::SimEnter);  // the run that the save came before
        ShowSimScreen();
        return goWhen(true, RunState::ViewChange);
    case RunState::SimScreenWait:
        return goWhen(Screens().LevelsIdle(), RunState::ViewChange);
    case RunState::FieldDayStart:
        return RunFieldDayStart();
    case RunState::WaitOffField:
        return goWhen(Shell().OfficeReady(), RunState::ViewChange);
    case RunState::PracticeResult:
        DB_TRY(PracticeLeaveField());
        return goWhen(true, RunState::Idle);
    case RunState::PostGameStep:
        DB_TRY(GamePostGame());
        return goWhen(true, RunState::Idle);
    // Nothing is stepped in these states, and they last until other code changes them.
    case RunState::Visiting:
    case RunState::UserGame:
    case RunState::Practice:
        break;
    }
    return DbResult::Ok;
}

void SeasonManager::ShowSimScreen()
{
    // Closing comes first, or it would take down the screen requested next. The flag set at the
    // end tells RunIdle to remove that screen once the user's task is due.
    Screens().CloseAll();
    Screens().Request(ScreenId::Simulation, ScreenLevel::Top);
    Screens().Keep(ScreenLevel::Top);
    simScreenShown_ = true;
}

void SeasonManager::ShowSaveScreens()
{
    Screens().CloseAll();
    Screens().Request(ScreenId::SaveBackdrop, ScreenLevel::Base);
    Screens().Keep(ScreenLevel::Base);
    Screens().Request(ScreenId::SaveProgress, ScreenLevel::Frame);
    Screens().Keep(ScreenLevel::Frame);
    Screens().ShowSavePopup();
}

bool SeasonManager::CloseFinishedSavePopup()
{
    if (!Screens().SavePopupFinished())
        return false;
    Screens().Release(ScreenLevel::Base);
    Screens().Release(ScreenLevel::Frame);
    Screens().CloseSavePopup();
    // Cleared once the popup has finished and not when it opens; left set, it would make RunIdle
    // open the save screens again.
    saveRequested_ = false;
    return true;
}

/// The save screens took the place of the room's own, and the day goes on in the room: its screens come back.
void SeasonManager::RoomBackAfterSave()
{
    const ViewEntry view = ViewOf(at_.viewKind);
    if (!view.onTheField)
        Shell().SwitchView(view.view);
}

// Keeps the old view kind aside, so that RunViewChange can put it back while pending milestones
// play.
void SeasonManager::EnterNextView()
{
    viewBackup_ = at_.viewKind;
    at_.viewKind = TaskDefOf(nextTask_.type).viewKind;
}

DbResult SeasonManager::RunSimBegin()
{
    if (!IsSimming()) {
        // Copied before the task ends, as ending it can move nextSlot. If the slot was on day 4
        // and is now on day 5, the day has changed and an automatic save is requested; a save
        // already requested stays so.
        const Slot endOfTask = at_.nextSlot;
        DB_TRY(EndCurrentTask());
        saveRequested_ |= CalDayStart(endOfTask) != CalDayStart(at_.nextSlot) && Screens().AutoSaveOn();
        EnterNextView();
        at_.runState = RunState::ViewChange;
        return DbResult::Ok;
    }

    // A run has ended and the user takes over.
    saveRequested_ |= Screens().AutoSaveOn();
    EnterNextView();
    // No slot lies before 0, so RunIdle will not start another simulated step for this target.
    simTarget_ = 0;
    if (saveRequested_)
        ShowSaveScreens();
    else
        ShowSimScreen();
    at_.runState = saveRequested_ ? RunState::SaveThenSim : RunState::SimScreenWait;
    return DbResult::Ok;
}

DbResult SeasonManager::RunSimEnter()
{
    KeepLoadedTables();
    // The save goes first and SaveThenSim leads back here, so the current task is not ended until
    // the second pass.
    if (saveRequested_) {
        ShowSaveScreens();
        at_.runState = RunState::SaveThenSim;
        return DbResult::Ok;
    }
    // The task ends first: a talk of its that still waits is played out, and its end hands the office back, which
    // would take down screens asked for before it.
    DB_TRY(EndCurrentTask());
    Screens().Request(ScreenId::Backdrop, ScreenLevel::Frame);
    Screens().Request(ScreenId::SimProgress, ScreenLevel::Main, 1);
    settleFrames_ = kSettleFrames;
    at_.runState = RunState::SimSettle;
    return DbResult::Ok;
}

// Simulates one step and returns to Idle, which gives due events and a requested save their turn
// before the next step.
DbResult SeasonManager::RunSimRun()
{
    if (simStopRequested_) {
        at_.runState = RunState::SimPaused;
        return DbResult::Ok;
    }
    DB_TRY(SimStep());
    at_.runState = RunState::Idle;
    Office().RefreshHud();
    if (simActive_ && IsSimming()) {
        // The stop is looked up again after each step, since the task ahead has changed. If it is
        // at slot 120 and nextSlot is 120 too, the run is switched off, and RunIdle finds nothing
        // left before the target.
        simTarget_ = NextStop(nextTask_).slot;
        if (simTarget_ == at_.nextSlot)
            SetSimActive(false);
    }
    return DbResult::Ok;
}

// The order decides what wins: a requested save, then due events, then the simulation, and last
// the user's own task.
DbResult SeasonManager::RunIdle()
{
    if (saveRequested_) {
        ShowSaveScreens();
        at_.runState = RunState::SaveDone;
        return DbResult::Ok;
    }

    bool fired = false;
    DB_TRY(FireDueEvents(fired));
    // The state stays Idle, so the next pass looks again at whatever the events have changed
    // before anything starts.
    if (fired)
        return DbResult::Ok;
    if (at_.nextSlot < simTarget_) {
        at_.runState = RunState::SimRun;
        return DbResult::Ok;
    }
    if (IsSimming())
        return CompleteSim();

    // The flag is cleared as it is read, so the screen is released and closed once for each time
    // it was shown.
    if (std::exchange(simScreenShown_, false)) {
        Screens().Release(ScreenLevel::Top);
        Screens().Close(ScreenLevel::Top);
    }
    if (!at_.taskInProgress && ViewOf(TaskDefOf(task_.type).viewKind).onTheField) {
        at_.runState = RunState::FieldDayStart;  // an event has changed what comes next
        return DbResult::Ok;
    }
    // Set before the task starts, so a state chosen during the start is not overwritten.
    at_.runState = RunState::TaskRunning;
    taskStepped_ = false;
    DB_TRY(StartCurrentTask());
    Office().TodoRecount();
    return DbResult::Ok;
}

DbResult SeasonManager::CompleteSim()
{
    const bool autoSaveOn = Screens().AutoSaveOn();
    Screens().ShowHintBar(autoSaveOn ? "" : LookupUiText("SL02"));
    at_.runState = RunState::SimComplete;
    Office().TodoRecount();
    Office().FlashHint(HudHint::SimComplete);
    Office().SetHudTaskDetails(LookupUiText("HF06"));
    Screens().SimComplete(autoSaveOn);
    return ReleaseLoadedTables();
}

DbResult SeasonManager::RunViewChange()
{
    // Puts back the view kept by EnterNextView, or leaves the current one when none was kept. This
    // has to precede the milestones, which play against the old view.
    at_.viewKind = std::exchange(viewBackup_, std::nullopt).value_or(at_.viewKind);
    if (MilestonesAnyPending())
        DB_TRY(MilestonePlayPending());
    Screens().CloseAll();

    RefreshRows();
    // Worked out again from the refreshed rows, because the kind set by EnterNextView was replaced
    // above.
    at_.viewKind = TaskDefOf(nextTask_.type).viewKind;
    const ViewEntry view = ViewOf(at_.viewKind);
    // A view on the field is not switched to here; RunFieldDayStart enters it or simulates the
    // task.
    at_.runState = view.onTheField ? RunState::FieldDayStart : RunState::Idle;
    if (!view.onTheField)
        Shell().SwitchView(view.view);
    return DbResult::Ok;
}

DbResult SeasonManager::RunFieldDayStart()
{
    bool fired = false;
    DB_TRY(FireDueEvents(fired));
    if (fired)
        return DbResult::Ok;

    const ViewKind kind = TaskDefOf(task_.type).viewKind;
    if (!ViewOf(kind).onTheField) {
        at_.runState = RunState::ViewChange;  // an event has changed what comes next
        return DbResult::Ok;
    }

    at_.currentSlot = task_.slot;
    // Stays false when the shell can't enter the field or when the start itself does not go
    // through; both end in the simulation below.
    bool entered = false;
    if (Shell().CanEnterField()) {
        DB_TRY(CurrentTaskObject().Begin(task_));
        at_.taskInProgress = true;
        at_.runState = kind == ViewKind::GameDay ? RunState::UserGame : RunState::Practice;
        DB_TRY(kind == ViewKind::GameDay ? GamePlayUserGame(peerTask_, entered) : StartPracticeNow(task_, entered));
    }
    if (!entered) {
        DB_TRY(CurrentTaskObject().Simulate(task_));
        // The target is the slot of the following task, or of this one when it is the last. With
        // this task at 200 and the next at 212, the run goes to 212.
        if (kind == ViewKind::GameDay)
            simTarget_ = TaskAfterId(task_.id).value_or(task_).slot;  // a run shows the user his result
        BeginTask();
    }
    return DbResult::Ok;
}

DbResult SeasonManager::OfficeResumeAfterScreen()
{
    // The task of the field day is the one that was running when the field was entered.
    OfficeTask& task = TaskObjectOf(task_.type);
    const ViewKind kind = TaskDefOf(task_.type).viewKind;
    constexpr int32_t kBackFromField = 1;
    const auto leaveField = [](int32_t state) {
        Shell().SetOffFieldReturnState(state);
        Shell().LeaveMatch();
    };
    // Tested before IsActive, so a finished task still takes the user off the field. GameOver
    // leaves in the same way whether or not it is complete.
    if (task.IsComplete() || task_.type == TaskType::GameOver) {
        leaveField(ViewOf(kind).onTheField ? kBackFromField : 0);
        return DbResult::Ok;
    }
    if (!task.IsActive())
        return DbResult::Ok;
    // An unfinished practice is begun again from task_ and started anew, while an unfinished game
    // leaves the field.
    if (kind == ViewKind::PracticeField) {
        DB_TRY(task.Begin(task_));
        bool entered = false;
        return StartPracticeNow(task_, entered);
    }
    if (kind == ViewKind::GameDay)
        leaveField(kBackFromField);
    return DbResult::Ok;
}

}  // namespace franchise
