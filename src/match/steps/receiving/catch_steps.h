// The catch move and the ball holder's steps: the catch animation's move to the ball, the arm switch, the ball
// holder after the whistle, the spike, going down or kneeling, and the look-back route leg.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t CatchMoveStart(AssignEntity& entity);
uint8_t CatchMoveInterrupt(AssignEntity& entity);
uint8_t CatchMoveUpdate(AssignEntity& entity);
uint8_t ArmSwitchStart(AssignEntity& entity);
uint8_t ArmSwitchUpdate(AssignEntity& entity);
uint8_t ArmSwitchCheck(AssignEntity& entity);
uint8_t AfterWhistleStart(AssignEntity& entity);
/// The ball holder after the whistle cannot be replaced.
uint8_t AfterWhistleInterrupt(AssignEntity& entity);
uint8_t AfterWhistleUpdate(AssignEntity& entity);
uint8_t SpikeStart(AssignEntity& entity);
uint8_t SpikeUpdate(AssignEntity& entity);
uint8_t TakeKneeStart(AssignEntity& entity);
uint8_t TakeKneeInterrupt(AssignEntity& entity);
uint8_t TakeKneeUpdate(AssignEntity& entity);
uint8_t LookRouteStart(AssignEntity& entity);
uint8_t LookRouteInterrupt(AssignEntity& entity);
uint8_t LookRouteUpdate(AssignEntity& entity);
void LookRoutePrepare(AssignmentCommand& command);

}  // namespace match
