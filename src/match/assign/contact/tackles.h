// Tackles and paired contact actions: the tackled player (16), the tackler (17) and the paired block (32), and the
// accessors through which the interaction code reads the tackled player's state.
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

uint8_t TackledStart(AssignEntity& entity);
uint8_t TackledInterrupt(AssignEntity& entity);
uint8_t TackledUpdate(AssignEntity& entity);
uint8_t TacklerStart(AssignEntity& entity);
uint8_t TacklerInterrupt(AssignEntity& entity);
uint8_t TacklerUpdate(AssignEntity& entity);
uint8_t PairedBlockStart(AssignEntity& entity);
uint8_t PairedBlockInterrupt(AssignEntity& entity);
uint8_t PairedBlockUpdate(AssignEntity& entity);
uint8_t PairedBlockCheck(AssignEntity& entity);
/// The tackled player's stage byte; 0 unless his command is 16.
[[nodiscard]] uint8_t TackleStageGet(FieldPlayer& player);
void TackleStageSet(FieldPlayer& player, uint8_t stage);
[[nodiscard]] bool TackleStageBelow2(FieldPlayer& player);
/// The tackled player's hit zone (255 none) and the force of his strongest hit; 0 unless his command is 16, and
/// the setters leave another command alone.
[[nodiscard]] int32_t TackleZoneGet(FieldPlayer& player);
void TackleZoneSet(FieldPlayer& player, int32_t zone);
[[nodiscard]] float TackleForceGet(FieldPlayer& player);
void TackleForceSet(FieldPlayer& player, float force);
/// Scales the tackled command's fumble factor by the percent (a clip's event); nothing for another command.
void TackleScaleFumble(FieldPlayer& player, int32_t percent);
/// The tackled command's fumble factor (1.0 as the tackle starts, lowered by its clip's events); 0 unless his
/// command is 16.
[[nodiscard]] float TackleFumbleFactorGet(const FieldPlayer& player);

}  // namespace match
