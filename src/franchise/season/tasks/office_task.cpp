/*
 * Runs the life of a task: Begin, Finish, Resume, End and Simulate do the bookkeeping of status,
 * goal and progress, and call the matching On... hook for the work itself. SceneTask adds the
 * saved scene and the talks with people in the room, and OfficeMeetingTask adds the office seats
 * and the release of the cast. Finish and End do nothing for an idle task. The end of the file
 * holds the helpers that keep frames and loaded tables going through long work.
 */
#include "franchise/season/tasks/office_task.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/tick_hook.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/meeting_scene.h"

namespace franchise {
namespace {

constexpr int32_t kMiddlingWorkEthic = 40;
constexpr int32_t kHighWorkEthic = 85;

}  // namespace

// Leaves started_ alone, so WasStarted still answers true after the task has ended.
void OfficeTask::Reset()
{
    status_ = Status::Idle;
    goal_ = progress_ = 0;
    leaveRequested_ = false;
}

void OfficeTask::Prepare()
{
    Reset();
    // Other modes start with a goal of 0. A counted task must therefore set its goal in OnBegin,
    // or IsComplete holds at once, since 0 >= 0.
    if (def_.goalMode == GoalMode::Weighted)
        SetGoalFromWeights();
}

void OfficeTask::SetGoalFromWeights()
{
    SetGoalFromWeights(def_.type);
}

void OfficeTask::SetGoalFromWeights(TaskType weightsOf)
{
    const int32_t ethic = DbValueOr(kMiddlingWorkEthic, "select CETH from SKVR where CCID = ?"_q, FranUserSkivorId());
    // A work ethic of 39 takes weight 0, 40 to 84 take weight 1, and 85 or more takes weight 2. A
    // user without a row counts as 40 and gets the middle weight.
    goal_ = TaskDefOf(weightsOf).weights[ethic < kMiddlingWorkEthic ? 0 : ethic < kHighWorkEthic ? 1 : 2];
}

DbResult OfficeTask::Begin(const TaskRow& row)
{
    Prepare();
    // Set before OnBegin, so that the hook already finds the task running. It stays so even if
    // OnBegin fails.
    status_ = Status::Running;
    started_ = true;
    Office().ArmReminder();
    return OnBegin(row);
}

DbResult OfficeTask::Finish()
{
    if (def_.finishMode == FinishMode::Nothing || !IsActive())
        return DbResult::Ok;
    // The result is held back until the status has changed, so a failing hook does not leave the
    // task running. In End mode the task also loses its goal and progress, without a call to
    // OnEnd.
    const DbResult result = OnFinish();
    status_ = Status::Suspended;
    if (def_.finishMode == FinishMode::End)
        Reset();
    return result;
}

DbResult OfficeTask::Resume()
{
    // Done before OnResume, so that items which the hook lays on the computer are not swept away.
    KeepOnlyOwnComputerItems();
    status_ = Status::Running;
    return OnResume();
}

/// A task taken up again finds the office's lists as they were saved with it. Its own items on the computer stay; any
/// other there is of a task that has ended, and would keep this one from ever having nothing left to do.
void OfficeTask::KeepOnlyOwnComputerItems() const
{
    const std::optional<int32_t> node = ComputerTodoNode();
    const int32_t own = node ? Office().TodoCount(TodoTree::Computer, *node) : 0;
    Office().TodoClear(TodoTree::Computer);
    if (own > 0)
        Office().TodoAdd(TodoTree::Computer, *node, own);
}

DbResult OfficeTask::End(const TaskRow& row)
{
    if (!IsActive())
        return DbResult::Ok;
    // The talks are played out while the cast is still there, since OnEnd may release it.
    if (Conversation().PendingTotal() > 0 || Conversation().IsBusy())
        ConversationPlayOutAll();
    const DbResult result = OnEnd(row);
    // What the task laid on the computer was for its own time. Left standing, it would keep every later task that
    // ends once nothing waits at the computer (a meeting, a day off) from ever ending, up to the year's end.
    if (const std::optional<int32_t> node = ComputerTodoNode())
        Office().TodoClearNode(TodoTree::Computer, *node);
    // Comes last, so that OnEnd can still read the goal and the progress.
    Reset();
    return result;
}

DbResult OfficeTask::Simulate(const TaskRow& row)
{
    // The status stays idle throughout a simulation: IsRunning is false inside OnSimulate, and a
    // later End does nothing.
    Prepare();
    const KeepAliveScope keepAlive;
    return OnSimulate(row);
}

void OfficeTask::Save(StateWriter& out) const
{
    out.Put(Status::Suspended, def_.goalMode, goal_, progress_);
}

void OfficeTask::Load(StateReader& in)
{
    // Read to step over the saved mode; the definition's own mode stays in force.
    GoalMode savedMode{};
    in.Get(status_, savedMode, goal_, progress_);
    status_ = Status::Suspended;
}

float OfficeTask::ProgressRatio() const
{
    constexpr int32_t kImplausibleRatio = 100;
    // The division is in whole numbers. With a goal of 5, a progress of 499 gives 99 and passes as
    // 99.8, while 500 gives 100 and is answered with 0.
    if (!IsCounted() || goal_ <= 0 || progress_ / goal_ >= kImplausibleRatio)
        return 0.0f;
    return static_cast<float>(progress_) / static_cast<float>(goal_);
}

bool OfficeTask::LeaveWhenPoseHeld(int32_t frames)
{
    // The request stays open over as many ticks as it takes for the talk to end and the pose to be
    // held. Clearing it below makes the answer true once.
    if (!leaveRequested_ || Conversation().IsBusy() || !Meeting().SpeakerHoldsPose(frames))
        return false;
    leaveRequested_ = false;
    Screens().FadeOutOfMeeting();
    Screens().Request(ScreenId::Backdrop, ScreenLevel::Frame);
    Screens().Request(ScreenId::TaskTransition, ScreenLevel::Main);
    Meeting().TurnBack();
    return true;
}

void SceneTask::Save(StateWriter& out) const
{
    OfficeTask::Save(out);
    MeetingSceneSave(out);
}

void SceneTask::Load(StateReader& in)
{
    OfficeTask::Load(in);
    MeetingSceneLoad(in);
}

DbResult SceneTask::OnResume()
{
    // Opened before the rebuild, which counts the pending talks and calls for the prompts.
    Conversation().Open(Definition().conversationSet);
    MeetingSceneRebuild(GetSceneId());
    return DbResult::Ok;
}

void SceneTask::OnObjectActivate(const Interaction& interaction)
{
    Conversation().SetParticipant(interaction.participant, interaction.person);
}

void SceneTask::OnObjectResult(const Interaction& interaction)
{
    Conversation().RenewCaller();
    Conversation().SetParticipant(interaction.participant, interaction.person);
    if (interaction.done || Conversation().IsBusy())
        return;
    // The count is read after the talk has started. With nothing pending, a stock topic answers
    // the user instead.
    if (ConversationStartPending(interaction.participant))
        ShowTalkPrompt(Conversation().PendingTotal());
    else
        ConversationStartTopic(kNothingToSayTopic, ReplyMode::ByTopic);
}

int32_t SceneTask::OnObjectQuery(const Interaction& interaction)
{
    return Conversation().PendingFor(interaction.participant);
}

DbResult OfficeMeetingTask::OnBegin(const TaskRow&)
{
    Conversation().Open(Definition().conversationSet);
    SetupMeetingScene();
    LinkOfficeSeats();
    return DbResult::Ok;
}

DbResult OfficeMeetingTask::OnFinish()
{
    // Looks are kept because the task may be resumed, when OnResume restores the characters; OnEnd
    // resets them.
    Meeting().ReleaseCast(MeetingHooks::Looks::Keep);
    return DbResult::Ok;
}

DbResult OfficeMeetingTask::OnResume()
{
    DB_TRY(SceneTask::OnResume());
    Meeting().RestoreCharacters();
    return DbResult::Ok;
}

DbResult OfficeMeetingTask::OnEnd(const TaskRow&)
{
    Meeting().ReleaseCast(MeetingHooks::Looks::Reset);
    return DbResult::Ok;
}

// The handler that was in place is stored and put back by the destructor, so nested scopes must
// end in reverse order, as local objects do.
KeepAliveScope::KeepAliveScope() : outer_(ProgressPumpSet([] { FranTickHook(); }))
{
    FranTickReset();
}

// Must be paired with ReleaseLoadedTables, which turns both settings back before it unloads the
// tables.
void KeepLoadedTables()
{
    DbSetDefaultDroppable(false);
    DbSetTableTracking(true);
}

DbResult ReleaseLoadedTables()
{
    DbSetDefaultDroppable(true);
    DbSetTableTracking(false);
    return DbUnloadAllTables();
}

}  // namespace franchise
