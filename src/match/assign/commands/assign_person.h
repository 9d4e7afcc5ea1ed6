// The on-field person behind an interpreter call: the handlers of the match's commands get an AssignEntity and reach
// the record of the person whose script runs through these. Every caller that runs or edits an on-field person's
// script makes the view with AssignEntityOf, so the person is always there; a view without one is a fault of its
// maker and ends the program's trust in the call (see AssignPerson).
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldEntity;
struct FieldPlayer;

/// The view of an on-field person's script for the interpreter: his script, side (team byte) and index.
[[nodiscard]] AssignEntity AssignEntityOf(FieldEntity& person);

/// The person whose script runs. A view made without one is a programming fault: it aborts.
[[nodiscard]] FieldEntity& AssignPerson(AssignEntity& entity);
/// The player whose script runs; null when the person is not a player.
[[nodiscard]] FieldPlayer* AssignPlayer(AssignEntity& entity);

/// The action-animation byte of a person: the first result byte of his animation step. A command sets it to 1 while
/// its own animation plays; the animation system changes it as the animation leaves that state (8: the action goes
/// on in another form).
[[nodiscard]] uint8_t ActionByte(const FieldEntity& person);
void SetActionByte(FieldEntity& person, uint8_t value);

}  // namespace match
