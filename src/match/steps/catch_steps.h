// The catch move and the ball holder's steps: the catch animation's move to the ball, the arm switch, the ball
// holder after the whistle, the spike, going down or kneeling, and the look-back route leg.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t CatchMoveStart(FieldPlayer& player);
uint8_t CatchMoveInterrupt(FieldPlayer& player);
uint8_t CatchMoveUpdate(FieldPlayer& player);
uint8_t ArmSwitchStart(FieldPlayer& player);
uint8_t ArmSwitchUpdate(FieldPlayer& player);
uint8_t ArmSwitchCheck(FieldPlayer& player);
uint8_t AfterWhistleStart(FieldPlayer& player);
/// The ball holder after the whistle cannot be replaced.
uint8_t AfterWhistleInterrupt(FieldPlayer& player);
uint8_t AfterWhistleUpdate(FieldPlayer& player);
uint8_t SpikeStart(FieldPlayer& player);
uint8_t SpikeUpdate(FieldPlayer& player);
uint8_t TakeKneeStart(FieldPlayer& player);
uint8_t TakeKneeInterrupt(FieldPlayer& player);
uint8_t TakeKneeUpdate(FieldPlayer& player);
uint8_t LookRouteStart(FieldPlayer& player);
uint8_t LookRouteInterrupt(FieldPlayer& player);
uint8_t LookRouteUpdate(FieldPlayer& player);
void LookRoutePrepare(AssignmentCommand& command);

}  // namespace match
