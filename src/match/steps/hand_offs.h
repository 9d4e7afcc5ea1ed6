// Hand-offs, fakes and pitches: the exchange plan, the quarterback's pivot, the exchange of the ball (or its fake)
// between giver and receiver, the quick hand-off, pitches and tosses, taking the hand-off and the carrying path.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct Ball;
struct ExchangeState;
struct AssignmentCommand;

uint8_t HandOffPlanStart(FieldPlayer& player);
void HandOffPlanPrepare(AssignmentCommand& command);
uint8_t PivotStart(FieldPlayer& player);
uint8_t PivotUpdate(FieldPlayer& player);
void PivotPrepare(AssignmentCommand& command);
uint8_t ExchangeStart(FieldPlayer& player);
uint8_t ExchangeInterrupt(FieldPlayer& player);
uint8_t ExchangeUpdate(FieldPlayer& player);
uint8_t ExchangeCheck(FieldPlayer& player);
void ExchangePrepare(AssignmentCommand& command);
uint8_t QuickHandOffStart(FieldPlayer& player);
uint8_t QuickHandOffUpdate(FieldPlayer& player);
uint8_t PitchStart(FieldPlayer& player);
uint8_t PitchInterrupt(FieldPlayer& player);
uint8_t PitchUpdate(FieldPlayer& player);
void PitchPrepare(AssignmentCommand& command);
uint8_t TakeHandOffStart(FieldPlayer& player);
uint8_t TakeHandOffUpdate(FieldPlayer& player);
uint8_t CatchTossStart(FieldPlayer& player);
uint8_t CatchTossUpdate(FieldPlayer& player);
uint8_t CarryPathStart(FieldPlayer& player);
uint8_t CarryPathUpdate(FieldPlayer& player);

/// Whether the player's take-the-hand-off step is done.
[[nodiscard]] bool TakeHandOffDone(const FieldPlayer& player);
/// The exchange type of his first hand-off, else of his first fake, else 8.
[[nodiscard]] uint8_t PendingExchangeType(const FieldPlayer& player);

uint8_t ExchangeHappen(bool fake, bool giverNotQuarterback, FieldPlayer& giver, FieldPlayer& receiver);
void GiveBallOnExchange(FieldPlayer& giver, FieldPlayer& receiver, Ball& ball, bool quiet);
bool TryExchangeContact(FieldPlayer& receiver, FieldPlayer& giver, uint8_t armCode, uint8_t type, bool fake);
void ExchangeApproach(ExchangeState& state, FieldPlayer& receiver, FieldPlayer& giver);
void SetCarryFromCode(FieldPlayer& player, uint8_t code);
void TossTarget(core::Vec3T wrist, const Ball& ball, const FieldPlayer& catcher, float flightTime, core::Vec3T& point);
/// Seconds.
[[nodiscard]] float TossFlightTime(const Ball& ball, core::Vec3T target, float speed);
[[nodiscard]] bool PitchReceiverReady(const FieldPlayer& giver, const FieldPlayer& receiver);
void PitchAnimation(FieldPlayer& giver, FieldPlayer& receiver);

}  // namespace match
