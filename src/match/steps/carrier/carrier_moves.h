// The ball carrier's moves: the juke, the spin, the arm move, the sideline tightrope and giving himself up.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t JukeStart(AssignEntity& entity);
uint8_t JukeUpdate(AssignEntity& entity);
uint8_t JukeCheck(AssignEntity& entity);
uint8_t SpinStart(AssignEntity& entity);
uint8_t SpinUpdate(AssignEntity& entity);
uint8_t SpinCheck(AssignEntity& entity);
/// Hands back the Break Tackle and Carrying the spin lent the carrier; answers 1.
uint8_t SpinInterrupt(AssignEntity& entity);
/// Non-zero while the holder's spin (the scramble move, command 35) has its animation under way, after the decision
/// and before it ends; 0 for any other command.
[[nodiscard]] uint8_t ScrambleInProgress(const FieldPlayer& player);
/// The binary angle the spin's animation carries the player along: the move heading he faces while it plays.
[[nodiscard]] int32_t ScrambleDirection(const FieldPlayer& player);
uint8_t ArmMoveStart(AssignEntity& entity);
uint8_t ArmMoveInterrupt(AssignEntity& entity);
uint8_t ArmMoveUpdate(AssignEntity& entity);
/// Reads the input and applies it to the movement request; answers 0.
uint8_t ApplyUserInput(AssignEntity& entity);
uint8_t TightropeStart(AssignEntity& entity);
uint8_t TightropeInterrupt(AssignEntity& entity);
uint8_t TightropeUpdate(AssignEntity& entity);
uint8_t TightropeCheck(AssignEntity& entity);
uint8_t GoDownStart(AssignEntity& entity);
/// Going down cannot be replaced.
uint8_t GoDownInterrupt(AssignEntity& entity);
uint8_t GoDownUpdate(AssignEntity& entity);

void JukePlay(FieldPlayer& player);
void SpinPlay(FieldPlayer& player);
/// 1 or 2 from the stick.
[[nodiscard]] uint8_t InputSideChoice(const FieldPlayer& player);
[[nodiscard]] bool NearSideline(const FieldPlayer& player);
bool PushTightrope(FieldPlayer& player);

}  // namespace match
