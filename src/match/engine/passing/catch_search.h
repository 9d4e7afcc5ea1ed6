// The search for a catch move that meets the ball: over the bank's groups, within a time limit, a height class and
// an optional window, with a commit rule across frames.
#pragma once

#include "core/math/vector.h"
#include "match/engine/passing/catch_state.h"

namespace match {

struct FieldPlayer;
struct BallRecord;

/// What the caller keeps across frames.
struct CatchChoice {
    CatchMoveRef ref;  ///< kNoCatchMove for none
    float score;
    int32_t extra;  ///< the caller's height class
};

struct CatchWindow {
    core::Vec2T centre;
    int32_t spare;
    float halfSize;
};

/// Height classes asked of the search.
enum class CatchHeight : int32_t { Any = 0, Low = 1, Middle = 2, High = 3, DivesOnly = 4 };

/// One pass over groups first..last.
[[nodiscard]] CatchMoveRef EvaluateCatchMoves(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup,
                                              int32_t lastGroup, float timeLimit, CatchChoice* choice,
                                              CatchHeight height, const CatchWindow* window, float& score,
                                              int32_t predictionTicks, bool& late);
[[nodiscard]] CatchMoveRef FindCatchMove(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup,
                                         int32_t lastGroup, float timeLimit, CatchChoice* choice, CatchHeight height,
                                         const CatchWindow* window);
/// The search with a 15-degree turn toward the ball.
[[nodiscard]] CatchMoveRef FindCatchMoveTurning(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup,
                                                int32_t lastGroup, CatchHeight height);
[[nodiscard]] CatchHeight CatchContestLevel(const FieldPlayer& player);
/// Nobody can catch the ball now.
[[nodiscard]] bool BallOutOfCatch(const BallRecord& ball, const FieldPlayer& player);
[[nodiscard]] bool RunningToNearSideline(const FieldPlayer& player);
/// Where the move puts the hands.
void CatchPointOf(const CatchMoveRecord& move, core::Vec3T position, int32_t angle, core::Vec3T& point, float scale);
/// The move step of a dive.
void DivePlan(const FieldPlayer& player, core::Vec2T offset, const CatchMoveRecord& move, core::Vec2T target,
              float steps, int32_t& turn);
/// In the kicking drill's catch mode a ball at the feet is kicked on: true when it was.
bool FootballNearFeet(const FieldPlayer& player, BallRecord& ball);

}  // namespace match
