// The sideline staff characters' commands (assignment kind 5): standing idle, pacing with the ball, gestures,
// reacting to the field and turning away.
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

void StaffQueueCommand(FieldEntity& staff, const AssignmentCommand& command);
/// The y that the staff member keeps on his sideline.
[[nodiscard]] float StaffSidelineY(FieldEntity& staff);
uint8_t StaffIdle(AssignEntity& entity);
uint8_t StaffPaceStart(AssignEntity& entity);
uint8_t StaffPaceUpdate(AssignEntity& entity);
uint8_t StaffPaceInterrupt(AssignEntity& entity);
uint8_t StaffPaceMirror(AssignEntity& entity, int32_t event);
uint8_t StaffReactStart(AssignEntity& entity);
uint8_t StaffReactUpdate(AssignEntity& entity);
uint8_t StaffTurnAwayStart(AssignEntity& entity);
uint8_t StaffTurnAwayUpdate(AssignEntity& entity);

}  // namespace match
