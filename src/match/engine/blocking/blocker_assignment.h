// Who blocks whom: every frame the free blockers are matched to the rushers by pair scores, and at the snap the
// linemen are paired with the defensive front. The rush points (where each defender will cross the line) are kept
// here and read by the run-block target score.
#pragma once

#include "core/math/vector.h"
#include "match/engine/blocking/free_blockers.h"
#include "match/engine/kicking/play_kind.h"

namespace match {

struct FieldPlayer;

/// The frame step of the blocker assignment.
void AssignBlockersFrame();
/// Fills the defender list with the rushers toward the aim point.
void BuildRusherList(FreeBlockerList& list, float aimX, float aimY, bool wide);
/// Where the defender will cross the line of scrimmage.
void RushPoint(const FieldPlayer& defender, core::Vec2T& point);
/// The rush point last written for a defender index.
[[nodiscard]] core::Vec2T RushPointOf(int32_t defenderIndex);
[[nodiscard]] bool IsRushTarget(PlayKind kind, const FreeBlockerRecord& record);
/// Sets the record's weight and moving-away flag.
void RushWeight(FreeBlockerRecord& record, PlayKind kind);
/// 0 means never.
[[nodiscard]] float PairScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender, float referenceX,
                              float aimY, core::Vec2T spot, bool scrimmageFlag0, bool runClass, bool looseBall,
                              bool passPlay);
[[nodiscard]] float PassProPairScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender,
                                     float referenceX, float aimY, float spotX, float spotY, float baseScore,
                                     bool scrimmageFlag0, bool looseBall);
void MatchBlockersToRushers(FreeBlockerList& defenders, FreeBlockerList& blockers, float aimX, float aimY);
void SwapCrossedBlocks(FreeBlockerList& blockers);
/// The blocking assignment at the snap.
void SnapBlockAssignment();
void AssignSnapBlocks();
/// Whether the snap pairing is to run; the number of boxes of the front.
[[nodiscard]] bool ReadDefensiveFront(int32_t& boxCount);
/// The slide direction from the backs.
void SetSlideFromBacks();

}  // namespace match
