// Pulling linemen (commands 47 and 71): a lineman leaves his spot along the line, turns upfield through the hole
// and blocks the first defender in his way, or stays when there is nothing to turn toward.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t PullStart(FieldPlayer& player);
uint8_t PullOrStay(FieldPlayer& player);
uint8_t PullUpdate(FieldPlayer& player);
void PullPrepare(AssignmentCommand& command);

void PullStanceTurn(FieldPlayer& player);
[[nodiscard]] bool PullLaneBlocked(const FieldPlayer& player);
[[nodiscard]] bool PullPassedPoint(const FieldPlayer& player);
void PullTurnUpfield(FieldPlayer& player);
[[nodiscard]] float PullSpeed(const FieldPlayer& player);
void PullLookDownfield(FieldPlayer& player);
void PullDodge(FieldPlayer& player);
[[nodiscard]] FieldPlayer* PullShouldBlock(FieldPlayer& player);
bool PullToBlock(FieldPlayer& player, FieldPlayer& defender);

}  // namespace match
