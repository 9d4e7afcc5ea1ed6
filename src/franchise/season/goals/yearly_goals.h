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
/// Whether the team (by its index in the league's list) meets one item of a catalogue goal, by the measures that the
/// goal state loaded: kinds 0 to 71; any other, or a team without measures, does not.
[[nodiscard]] bool GoalConditionMet(int32_t teamIndex, int32_t itemKind, int32_t value);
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

/// Settles one goal at the end of the year and changes the owner's trust by it: a goal made earns its credit, a
/// missed one costs its loss, and for the goals of results the staff's pay against the owner's budget adds to either.
DbResult GoalSettle(int32_t number);

// The status passes: each judges the user's goals of its kinds as on course or failing. A query that fails leaves a
// goal as it was, or fails its test; a status that can't be stored, or a season that can't be read, ends the pass
// with that failure.

/// The draft (kinds 22 to 28) and the free agents signed (31 to 37), once each is over.
[[nodiscard]] DbResult GoalsPassDrafted();
[[nodiscard]] DbResult GoalsPassSignedFreeAgents();
/// Cap room and the roster's age (16, 21), at the training camp.
[[nodiscard]] DbResult GoalsPassCapRoom();
/// The ranks of the team's best players and of its statistics, when the play-offs begin.
[[nodiscard]] DbResult GoalsPassPlayerRanks();
/// Ranks the league's teams in their statistics for it, and frees the ranking again.
[[nodiscard]] DbResult GoalsPassTeamRanks();
/// Wins (0) after each regular-season game, and the play-off goals (1, 17 to 20) after each week; open goals only.
[[nodiscard]] DbResult GoalsPassWins();
[[nodiscard]] DbResult GoalsPassPlayoffs();

/// How far a team's season went, as the goals' texts group it (TEAM.TMPS).
enum class PlayoffClass : int32_t { NoBerth = 1, WildCard = 2, DivisionWinner = 3 };
/// Out, or still alive without a berth, is NoBerth; so is a team whose status cannot be read. Undecided counts as a
/// division winner, as every status past a wild card does.
[[nodiscard]] PlayoffClass TeamPlayoffClass(TeamId team);

}  // namespace franchise
