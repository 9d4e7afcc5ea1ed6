// The pass rush, blitz legs and move legs: the rusher's technique steps against his blocker, closing in on the
// passer, the blitz leg through the line, and the move-on-a-bearing legs that can be put aside and resumed.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t RushStart(AssignEntity& entity);
uint8_t RushUpdate(AssignEntity& entity);
uint8_t RushFlipEvent(AssignEntity& entity, int32_t code);
uint8_t BlitzLegStart(AssignEntity& entity);
uint8_t BlitzLegUpdate(AssignEntity& entity);
/// Leaves a bearing leg resumable: its remaining distance and bearing go back into the command.
uint8_t MoveLegInterrupt(AssignEntity& entity);
uint8_t MoveToSpotUpdate(AssignEntity& entity);

void RushTechniqueStep(FieldPlayer& player);
/// One technique step toward the point on the intercept heading; fills the rush heading, facing and speed.
void RushTechniqueStepWith(FieldPlayer& player, FieldPlayer* target, core::Vec3T point, int32_t heading,
                           float distance);
/// The dive, shed and swat decisions against the target that this update's rush chose (none without one).
void RushCloseIn(FieldPlayer& player, FieldPlayer* target);
/// The rusher's reaction against the blocker he is engaged with, read against this update's target.
void RushBlockerShove(FieldPlayer& player, FieldPlayer& blocker, FieldPlayer* target);
/// Pushes command 60, the brace that sheds a block, toward the side in front of the player's head; true when it was
/// pushed.
bool ShedCommandPush(FieldPlayer& player, uint8_t side);
[[nodiscard]] int32_t PendingAnimHeading(const FieldPlayer& player);
[[nodiscard]] uint8_t StepFlag35(const FieldPlayer& player);

}  // namespace match
