// The timing of a catch move against the ball's flight, the direction and sideline tests of a move, the restore of
// the catch state, and whether a defender looks at his target.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/command_state.h"
#include "match/engine/passing/catch_state.h"

namespace match {

struct FieldPlayer;
struct BallRecord;

/// The clamped reach ratio; writes the turn fields of the catch state.
[[nodiscard]] float CatchTimingSolution(FieldPlayer& player, CatchMoveRef ref, const BallRecord& ball, float& timeScale,
                                        int32_t& spare, float& reachRatio);
[[nodiscard]] bool CatchDirectionOk(const FieldPlayer& player, core::Vec2T vector, const CatchMoveRecord& move,
                                    int32_t* difference);
[[nodiscard]] bool SidelineCatchTest(CatchMoveRef ref, const BallRecord& ball);
[[nodiscard]] bool IsType2CatchMove(CatchMoveRef ref);
/// The restore callback of 'ctch'.
int32_t CatchStateRestore(CatchState& state, uint32_t flags);
[[nodiscard]] bool TargetSeesDefender(const FieldPlayer& defender, const FieldPlayer& target);
/// Fills or copies the look fields of the defender's coverage step state.
int32_t LookAtTargetStep(FieldPlayer& defender, const FieldPlayer* target, CommandWorkArea& work);

}  // namespace match
