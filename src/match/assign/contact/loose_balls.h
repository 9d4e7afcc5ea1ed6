// Loose balls, post-play behaviour and injuries on the field: fielding a loose ball (57), the catch window (87), the
// wait (51), the after-whistle reaction (62) and the injured player (72).
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

uint8_t FieldBallStart(AssignEntity& entity);
uint8_t FieldBallInterrupt(AssignEntity& entity);
uint8_t FieldBallUpdate(AssignEntity& entity);
uint8_t FieldBallCheck(AssignEntity& entity);
/// Plans a forced one-handed scoop of the player's ball and starts it, else tries a dive.
void TryFieldOrDive(FieldPlayer& player);
/// A catch of the type for the current ball when one reaches it; else, when allowed, the stagger of a missed catch.
bool TryCatchOrStagger(uint8_t catchType, FieldPlayer& player, bool fallback);
uint8_t CatchWindowStart(AssignEntity& entity);
uint8_t CatchWindowUpdate(AssignEntity& entity);
uint8_t CatchWindowCheck(AssignEntity& entity);
uint8_t WaitThenBlockStart(AssignEntity& entity);
uint8_t WaitThenBlockUpdate(AssignEntity& entity);
uint8_t WaitThenBlockCheck(AssignEntity& entity);
uint8_t AfterPlayReactionStart(AssignEntity& entity);
uint8_t AfterPlayReactionUpdate(AssignEntity& entity);
uint8_t InjuredStart(AssignEntity& entity);
uint8_t InjuredInterrupt(AssignEntity& entity);
uint8_t InjuredUpdate(AssignEntity& entity);
[[nodiscard]] bool FieldingDone(FieldPlayer& player);
[[nodiscard]] uint8_t FieldingByteGet(FieldPlayer& player);
void PostPlayStartAnim(FieldPlayer& player, uint16_t animation, uint8_t s0, uint8_t s1, uint8_t s2);
bool PostPlayKeepBall(uint8_t choice, FieldPlayer& player, bool& becameHead);

}  // namespace match
