// What each type of office task is like: its name and length, how the planner and the fast-forward treat it, and the
// object that carries it out. Only the weights of its goal come from the tables (TALM).
#pragma once

#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace franchise {

enum class GoalMode : int32_t { None = 0, Free = 2, Weighted = 3, Counted = 4 };

/// What becomes of a task that is put aside.
enum class FinishMode : int32_t { Keep, End, Nothing };

struct TaskDef {
    TaskType type = TaskType::None;
    Slot length = 1;
    int32_t conversationSet = 0;
    GoalMode goalMode = GoalMode::None;
    bool interruptsSim = false;  ///< a fast-forward that was aimed past it ends there
    bool fixed = true;           ///< the planner may not move or replace it
    bool plannable = false;
    bool stopsSim = true;  ///< else it is always simulated
    bool completionPrompt = true;
    ViewKind viewKind = ViewKind::Office;
    FinishMode finishMode = FinishMode::Keep;
    std::array<int32_t, 3> weights{1, 1, 1};  ///< its steps, for a skivor of low, middling and high work ethic
};

/// A number that is no task type gives the definition of TaskType::None.
[[nodiscard]] const TaskDef& TaskDefOf(TaskType type);
[[nodiscard]] OfficeTask& TaskObjectOf(TaskType type);
/// Every type's object made anew, as it was before its first task: what a task object kept from a career played
/// before (how far a tour went, a meeting's stage) does not reach the next one. Only while no task runs.
void TaskObjectsRenew();
[[nodiscard]] std::string TaskTypeName(TaskType type);

DbResult TaskDefLoadWeights();

/// The types that the planner may put into a gap of that length at that slot (0 for now).
[[nodiscard]] std::vector<TaskType> PlannerCandidates(Slot gap, Slot slot);

struct ViewEntry {
    bool onTheField = false;
    int32_t room = 0;
    OfficeView view = OfficeView::Office;
};

[[nodiscard]] ViewEntry ViewOf(ViewKind kind);

/// What must be loaded for a task.
enum class ViewGroup : int32_t { Office, Practice, Combine, Draft, Game, Championship, SeasonEnd };

[[nodiscard]] ViewGroup ViewGroupOfType(TaskType type);

}  // namespace franchise
