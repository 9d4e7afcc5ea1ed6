// The ball carrier's moves: the juke, the spin, the arm move, the sideline tightrope and giving himself up.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t JukeStart(FieldPlayer& player);
uint8_t JukeUpdate(FieldPlayer& player);
uint8_t JukeCheck(FieldPlayer& player);
uint8_t SpinStart(FieldPlayer& player);
uint8_t SpinUpdate(FieldPlayer& player);
uint8_t SpinCheck(FieldPlayer& player);
uint8_t ArmMoveStart(FieldPlayer& player);
uint8_t ArmMoveInterrupt(FieldPlayer& player);
uint8_t ArmMoveUpdate(FieldPlayer& player);
/// Reads the input and applies it to the movement request; answers 0.
uint8_t ApplyUserInput(FieldPlayer& player);
uint8_t TightropeStart(FieldPlayer& player);
uint8_t TightropeInterrupt(FieldPlayer& player);
uint8_t TightropeUpdate(FieldPlayer& player);
uint8_t TightropeCheck(FieldPlayer& player);
uint8_t GoDownStart(FieldPlayer& player);
/// Going down cannot be replaced.
uint8_t GoDownInterrupt(FieldPlayer& player);
uint8_t GoDownUpdate(FieldPlayer& player);

void JukePlay(FieldPlayer& player);
void SpinPlay(FieldPlayer& player);
/// 1 or 2 from the stick.
[[nodiscard]] uint8_t InputSideChoice(const FieldPlayer& player);
[[nodiscard]] bool NearSideline(const FieldPlayer& player);
bool PushTightrope(FieldPlayer& player);

}  // namespace match
