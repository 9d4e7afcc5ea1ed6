// The search that gives each game a week: a random greedy pass, with moves that repair it where it gets stuck.
#pragma once

#include "franchise/season/week_solver.h"

#include <span>
#include <vector>

namespace franchise {

/// Places all games of a solver that is set up, then writes their weeks. False when it gives up, which it does only
/// after far more steps than a solvable schedule takes.
[[nodiscard]] bool WeekPlanSolve(WeekSolver& solver);
/// Tries for that many steps, and leaves the games' weeks unwritten.
[[nodiscard]] bool WeekPlanSolveWithin(WeekSolver& solver, int32_t steps);
/// Sets up and solves; the games come back with their weeks, in week order.
[[nodiscard]] bool WeekPlanSolveAll(const SolverDescriptor& descriptor, std::vector<SolverGame>& games);

/// Swaps the sides of games until no team has more than two at home or two away. False when it gives up.
[[nodiscard]] bool HomeAwayBalance(std::span<SolverGame> games, int32_t teamCount);

}  // namespace franchise
