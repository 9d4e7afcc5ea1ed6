// Fielding a kicked ball, the quarterback snapper's start, and the reset of a player between plays.
#pragma once

#include "match/assign/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t FieldKickStart(AssignEntity& entity);
uint8_t FieldKickUpdate(AssignEntity& entity);
uint8_t SnapperStart(AssignEntity& entity);
void PlayerReset(FieldPlayer& player);
void KickBallAim(FieldPlayer& player);
void KickBallSlowdown(FieldPlayer& player);
void KickReturnAction(FieldPlayer& player);
[[nodiscard]] bool FairCatchTest(FieldPlayer& player);
void KickAimContactShift(FieldPlayer& player);
void MarkPressTurn(FieldPlayer& player);

}  // namespace match
