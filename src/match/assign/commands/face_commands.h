// The face command of every kind of person (opcode 6 of players, 1 of the others) and the scripted actor animation
// command (50 of players, 17 of officials, 3 of staff), which plays an entry of an actor slot's animation set on the
// person and may hold its last frame.
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

uint8_t FaceStart(AssignEntity& entity);
uint8_t FaceUpdate(AssignEntity& entity);
uint8_t ScriptedAnimStart(AssignEntity& entity);
uint8_t ScriptedAnimUpdate(AssignEntity& entity);
uint8_t ScriptedAnimInterrupt(AssignEntity& entity);
/// The elapsed time and duration of the person's scripted animation; false when it plays none.
bool ScriptedAnimProgress(FieldEntity& entity, float& elapsed, float& duration);
/// The hold byte of a player on 50 or a staff character on 3, else 0.
[[nodiscard]] uint8_t ScriptedAnimHeld(FieldEntity& entity);
/// Moves the props that the scripted animation carries with the person.
void ScriptedAnimProps(FieldEntity& entity);

}  // namespace match
