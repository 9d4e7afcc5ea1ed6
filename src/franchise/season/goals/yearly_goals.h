// The goals that an owner sets his head skivor for a season. They are chosen from the catalogue YRGL to suit the team,
// kept in YRPG, judged as the season runs (goal_passes.h) and settled into the owner's trust at its end.
#pragma once

#include "franchise/data/db.h"

#include <span>
#include <vector>

namespace franchise {

inline constexpr size_t kMaxYearlyGoals = 5;

/// What is loaded for work on goals.
enum class GoalState : int32_t {
    League = 0,    ///< the catalogue, its short texts and the measures of every team
    UserTeam = 1,  ///< the catalogue and the measures of the user's team
    AllTexts = 2,
    LongTexts = 3,
    None = 4,
};

/// Loads what the state needs, on top of what is loaded; does nothing when that is there already.
DbResult GoalStateEnter(GoalState state);
DbResult GoalStateLeave();

/// Picks the catalogue ids (YGID) of the goals that the team's owner would set. The team's measures must be loaded.
DbResult GoalsChoose(TeamId team, std::vector<int32_t>& goals);
/// Makes those the user's goals, with the stakes of that team's owner.
DbResult GoalsStore(TeamId team, std::span<const int32_t> goals);

/// YRPG.YGST.
enum class YearlyGoalStatus : int32_t { New, Open, OnCourse, Achieved, Failing, Missed, Unknown };

[[nodiscard]] int32_t GoalsCount();
[[nodiscard]] int32_t GoalsCountNotNew();
[[nodiscard]] YearlyGoalStatus GoalStatus(int32_t number);
DbResult GoalsClear();
/// Opens all goals, once the user has been told of them.
DbResult GoalsActivate();
/// True when every goal has been settled as achieved, or there is none.
[[nodiscard]] bool GoalsAllMet();

/// Settles one goal at the end of the year and changes the owner's trust by it.
DbResult GoalSettle(int32_t number);

}  // namespace franchise
