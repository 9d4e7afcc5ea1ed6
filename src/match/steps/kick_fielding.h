// Fielding a kicked ball, the quarterback snapper's start, and the reset of a player between plays.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t FieldKickStart(FieldPlayer& player);
uint8_t FieldKickUpdate(FieldPlayer& player);
uint8_t SnapperStart(FieldPlayer& player);
void PlayerReset(FieldPlayer& player);
void KickBallAim(FieldPlayer& player);
void KickBallSlowdown(FieldPlayer& player);
void KickReturnAction(FieldPlayer& player);
[[nodiscard]] bool FairCatchTest(FieldPlayer& player);
void KickAimContactShift(FieldPlayer& player);
void MarkPressTurn(FieldPlayer& player);

}  // namespace match
