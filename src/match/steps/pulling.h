// Pulling linemen (commands 47 and 71): a lineman leaves his spot along the line, turns upfield through the hole
// and blocks the first defender in his way, or stays when there is nothing to turn toward.
#pragma once

#include "match/assign/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t PullStart(AssignEntity& entity);
uint8_t PullOrStay(AssignEntity& entity);
uint8_t PullUpdate(AssignEntity& entity);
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
