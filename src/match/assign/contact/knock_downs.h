// Knock-downs, stumbles and dives: the builders that push them and their handlers (10, 58, 12, the start of 5, 60).
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// The knock-down (10) of a contact with the other player, pushed in the direction the other drove him.
bool PushKnockDownFromContact(FieldPlayer& player, const FieldPlayer& other);
/// The severity byte of a knock-down, 1 to 3.
[[nodiscard]] uint8_t ContactSeverity(FieldPlayer& player);
/// A knock-down (10) or stumble (58) from the player's own motion; opcode 10 is the knock-down of a tackle made
/// without a pair animation.
bool PushContactReaction(FieldPlayer& player, uint8_t opcode);
/// The stumble (58) from the player's own motion, unless he is already in a reaction, a pair action or an exchange.
bool PushStumbleUnlessBusy(FieldPlayer& player);
/// Pushes a dive (12) or the give-up slide (73) when the player dives now.
bool TryDive(FieldPlayer& player, uint8_t variant);
bool TryDiveAtCarrier(FieldPlayer& player, uint8_t variant);
[[nodiscard]] bool DiveAllowedForCommand(FieldPlayer& player);
[[nodiscard]] bool DiveAllowedNearPass(FieldPlayer& player);
[[nodiscard]] bool WantsGiveUpSlide(FieldPlayer& player, bool forced);
void DiveAim(DiveState& dive, FieldPlayer& player);
void DiveStartAnimation(FieldPlayer& player, DiveState& dive);
uint8_t KnockDownStart(AssignEntity& entity);
uint8_t StumbleStart(AssignEntity& entity);
uint8_t KnockDownUpdate(AssignEntity& entity);
uint8_t KnockDownCheck(AssignEntity& entity);
uint8_t StaggerStart(AssignEntity& entity);
uint8_t BraceStart(AssignEntity& entity);
uint8_t BraceUpdate(AssignEntity& entity);
uint8_t DiveStart(AssignEntity& entity);
uint8_t DiveCheck(AssignEntity& entity);
uint8_t DiveUpdate(AssignEntity& entity);

}  // namespace match
