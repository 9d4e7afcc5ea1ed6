// The staff characters' commands (assignment kind 5): standing idle, pacing with the ball, gestures, reacting to the
// field and turning away. One table serves every staff figure: the sideline's in a match, the office's and the
// menus'. A figure of an office or menu scene has no on-field record; for him the commands that he is given there
// (standing idle and his part in an actor scene) run through the handlers that his scene binds, and the sideline's
// own behaviours are never given to him.
#pragma once

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// How the staff commands move a figure without an on-field record: the update of standing idle, and the start,
/// interrupt and update of his part in an actor scene. Null members leave such a figure's command running.
struct StaffSceneFigureHandlers {
    AssignHandler idleUpdate = nullptr;
    AssignHandler sceneStart = nullptr;
    AssignHandler sceneInterrupt = nullptr;
    AssignHandler sceneUpdate = nullptr;
};
/// The office's and the menus' scenes bind theirs as their people come up, and unbind them (empty) as they go.
void StaffSetSceneFigureHandlers(const StaffSceneFigureHandlers& handlers);

void StaffQueueCommand(FieldEntity& staff, const AssignmentCommand& command);
/// The y that the staff member keeps on his sideline.
[[nodiscard]] float StaffSidelineY(FieldEntity& staff);
uint8_t StaffIdle(AssignEntity& entity);
/// The scripted actor animation of a staff figure: the match's scene command on an on-field person, his scene's own
/// handler on a figure without one.
uint8_t StaffSceneStart(AssignEntity& entity);
uint8_t StaffSceneInterrupt(AssignEntity& entity);
uint8_t StaffSceneUpdate(AssignEntity& entity);
uint8_t StaffPaceStart(AssignEntity& entity);
uint8_t StaffPaceUpdate(AssignEntity& entity);
uint8_t StaffPaceInterrupt(AssignEntity& entity);
uint8_t StaffPaceMirror(AssignEntity& entity, int32_t event);
uint8_t StaffReactStart(AssignEntity& entity);
uint8_t StaffReactUpdate(AssignEntity& entity);
uint8_t StaffTurnAwayStart(AssignEntity& entity);
uint8_t StaffTurnAwayUpdate(AssignEntity& entity);

}  // namespace match
