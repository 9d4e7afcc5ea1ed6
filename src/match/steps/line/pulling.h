// Pulling linemen (commands 47 and 71): a lineman leaves his spot along the line, turns upfield through the hole
// and blocks the first defender in his way, or stays when there is nothing to turn toward.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t PullStart(AssignEntity& entity);
uint8_t PullOrStay(AssignEntity& entity);
uint8_t PullUpdate(AssignEntity& entity);
void PullPrepare(AssignmentCommand& command);

/// Queues the turn out of the stance toward the pull; true when a turn was queued and the pull waits for it.
bool PullStanceTurn(FieldPlayer& player, int32_t heading);
/// At the snap of command 71: the lane beside the blocker is blocked, so he stays and blocks.
[[nodiscard]] bool PullLaneBlocked(const FieldPlayer& player);
/// The pull's first point lies behind him along the leg.
[[nodiscard]] bool PullPassedPoint(const FieldPlayer& player);
/// Sets the work heading and speed for the turn upfield through the hole.
void PullTurnUpfield(FieldPlayer& player);
/// The speed fraction for a turn of the angle away from the facing.
[[nodiscard]] float PullSpeed(int32_t turn, float speed);
void PullLookDownfield(FieldPlayer& player);
/// The heading that steers around the nearest player in the way.
[[nodiscard]] int32_t PullDodge(FieldPlayer& player);
/// Whether the pull should end and the blocker block now.
[[nodiscard]] bool PullShouldBlock(FieldPlayer& player);
/// Ends the pull: a run block or a pass block replaces it.
void PullToBlock(FieldPlayer& player);

}  // namespace match
