// An office task carries out a row of the task calendar, with the user (Begin ... End) or without him (Simulate).
// Each type of task has one object, and at most one of them is active at a time.
#pragma once

#include "franchise/season/progress_pump.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/tasks/task_state.h"

#include <bitset>
#include <optional>

namespace franchise {

/// The figures that a room must have loaded: for the user's side one bit for each post of the staff, then the owner;
/// for the visiting side the same bits (the candidate of an interview comes as its head).
struct CharacterSetup {
    static constexpr size_t kOwner = 14;

    std::bitset<17> people{1};
    std::bitset<17> guests;
    bool userIsDressing = false;
};

/// The user has turned to somebody in the room.
struct Interaction {
    CastMember person;
    int32_t participant = 0;
    bool done = false;
};

class OfficeTask {
public:
    /// The ids of the two ways in which the cast is animated.
    static constexpr int32_t kEnteringScene = 37;
    static constexpr int32_t kSeatedScene = 38;

    explicit OfficeTask(const TaskDef& def) : def_(def) {}
    virtual ~OfficeTask() = default;

    DbResult Begin(const TaskRow& row);
    DbResult Tick() { return OnTick(); }
    /// Puts the task aside, in the way that its definition says.
    DbResult Finish();
    DbResult Resume();
    /// Plays out what is left to say, and ends.
    DbResult End(const TaskRow& row);
    DbResult Simulate(const TaskRow& row);
    void Reset();

    /// A task that is loaded counts as put aside.
    virtual void Save(StateWriter& out) const;
    virtual void Load(StateReader& in);

    [[nodiscard]] const TaskDef& Definition() const { return def_; }
    [[nodiscard]] bool IsActive() const { return status_ != Status::Idle; }
    /// Whether the task has begun since the object was made, whatever has become of it since.
    [[nodiscard]] bool WasStarted() const { return started_; }
    [[nodiscard]] bool IsRunning() const { return status_ == Status::Running; }
    [[nodiscard]] bool InOfficeRoom() const
    {
        return def_.viewKind >= ViewKind::Office && def_.viewKind <= ViewKind::BackRoom;
    }
    /// Played on the field: a game or a drill, or a day of the combine.
    [[nodiscard]] bool OnFieldOrCombine() const
    {
        return def_.viewKind == ViewKind::GameDay || def_.viewKind == ViewKind::PracticeField;
    }
    [[nodiscard]] bool HasFinishMode() const
    {
        return def_.finishMode >= FinishMode::Keep && def_.finishMode <= FinishMode::Nothing;
    }
    /// Put aside, it stays in progress and is taken up again where it was left.
    [[nodiscard]] bool FinishKeepsTask() const { return def_.finishMode == FinishMode::Keep; }

    /// Sets the number of steps from the type's weights and the user's work ethic.
    void SetGoalFromWeights();
    /// The same from the weights of another type, which may stand for work that has no task of its own.
    void SetGoalFromWeights(TaskType weightsOf);
    [[nodiscard]] bool IsCounted() const
    {
        return def_.goalMode == GoalMode::Weighted || def_.goalMode == GoalMode::Counted;
    }
    [[nodiscard]] bool IsComplete() const { return IsRunning() && IsCounted() && progress_ >= goal_; }
    [[nodiscard]] int32_t Goal() const { return goal_; }
    [[nodiscard]] int32_t Progress() const { return progress_; }
    [[nodiscard]] int32_t StepsLeft() const { return goal_ - progress_; }
    /// What a task of stages (a walk through talks and screens) still has for the user to go through; 0 for a task
    /// without stages, and for one that is not running.
    [[nodiscard]] virtual int32_t StagesLeft() const { return 0; }
    void SetProgress(int32_t steps) { progress_ = steps; }
    /// The node of the computer's to-do list on which the task lays the work that it gives the user while it runs (a
    /// screen to visit, plays to design); none for a task that lays nothing there. What is left of it goes with the
    /// task when it ends.
    [[nodiscard]] virtual std::optional<int32_t> ComputerTodoNode() const { return std::nullopt; }
    /// 0 for a task that counts no steps.
    [[nodiscard]] float ProgressRatio() const;

    // What the office asks of the running task.
    [[nodiscard]] virtual CharacterSetup GetCharacterSetup() const { return {}; }
    [[nodiscard]] virtual int32_t GetSceneId() const { return kSeatedScene; }
    virtual void OnObjectActivate(const Interaction&) {}
    /// The object's screen has closed.
    virtual void OnObjectResult(const Interaction&) {}
    [[nodiscard]] virtual int32_t OnObjectQuery(const Interaction&) { return 0; }
    /// The phone has been picked up, or put down.
    virtual void OnObjectNotify() {}
    virtual void OnObjectCommand() {}
    /// A conversation asks for the meeting to break up, once its last speaker has finished.
    void RequestLeave() { leaveRequested_ = true; }
    /// A reply moves a task that goes in stages on to that stage; a task without stages ignores it.
    virtual void MoveToStage(int32_t /*stage*/) {}
    /// A reply gives the word that a task waiting on the user needs to go on; a task that waits for nothing ignores
    /// it.
    virtual void GoOn() {}
    /// A roster screen hands the task a player to deal with (a player to scout, say); a task that takes no players
    /// leaves him alone and answers false.
    virtual DbResult PickPlayer(PlayerId /*player*/, bool& taken)
    {
        taken = false;
        return DbResult::Ok;
    }
    /// The draft's scouting list has changed under the task (a prospect taken off it, say): a task that counts the
    /// list takes its progress from it again; any other leaves its progress alone.
    virtual DbResult RefreshScoutingList() { return DbResult::Ok; }

protected:
    virtual DbResult OnBegin(const TaskRow&) { return DbResult::Ok; }
    virtual DbResult OnTick() { return DbResult::Ok; }
    virtual DbResult OnFinish() { return DbResult::Ok; }
    virtual DbResult OnResume() { return DbResult::Ok; }
    virtual DbResult OnEnd(const TaskRow&) { return DbResult::Ok; }
    virtual DbResult OnSimulate(const TaskRow&) { return DbResult::Ok; }

    [[nodiscard]] TaskType Type() const { return def_.type; }
    void SetGoal(int32_t steps) { goal_ = steps; }
    /// Fades out of the meeting if that was asked for, the talk is over and the speaker has come to a pose of at most
    /// that many frames.
    [[nodiscard]] bool LeaveWhenPoseHeld(int32_t frames);

private:
    enum class Status : int32_t { Running, Suspended, Idle };

    void Prepare();
    void KeepOnlyOwnComputerItems() const;

    const TaskDef& def_;
    Status status_ = Status::Idle;
    bool started_ = false;
    int32_t goal_ = 0;
    int32_t progress_ = 0;
    bool leaveRequested_ = false;
};

/// A task that plays in a room with people to talk to. Its seats and cast are saved with it.
class SceneTask : public OfficeTask {
public:
    using OfficeTask::OfficeTask;

    void Save(StateWriter& out) const override;
    void Load(StateReader& in) override;
    void OnObjectActivate(const Interaction& interaction) override;
    void OnObjectResult(const Interaction& interaction) override;
    int32_t OnObjectQuery(const Interaction& interaction) override;

protected:
    DbResult OnResume() override;
};

/// A task in the user's own office.
class OfficeMeetingTask : public SceneTask {
public:
    using SceneTask::SceneTask;

protected:
    DbResult OnBegin(const TaskRow& row) override;
    DbResult OnFinish() override;
    DbResult OnResume() override;
    DbResult OnEnd(const TaskRow& row) override;
};

/// While it lives, the progress pump lets frames through.
class KeepAliveScope {
public:
    KeepAliveScope();
    KeepAliveScope(const KeepAliveScope&) = delete;
    KeepAliveScope& operator=(const KeepAliveScope&) = delete;
    ~KeepAliveScope() { ProgressPumpSet(std::move(outer_)); }

private:
    ProgressHandler outer_;
};

/// Keeps the tables that are loaded on demand in memory during bulk work, until they are released all at once.
void KeepLoadedTables();
DbResult ReleaseLoadedTables();

}  // namespace franchise
