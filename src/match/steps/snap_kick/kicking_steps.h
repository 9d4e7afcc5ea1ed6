// The kicking steps: the kicker's set, the kick-off, place kick and punt with their run-up and contact, and the
// returner fielding the kick with the fair catch.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct BallRecord;
struct KickState;
struct ReturnKickState;

uint8_t KickerSetStart(AssignEntity& entity);
uint8_t KickerSetInterrupt(AssignEntity& entity);
uint8_t KickerSetUpdate(AssignEntity& entity);
uint8_t KickOffStart(AssignEntity& entity);
uint8_t PlaceKickStart(AssignEntity& entity);
uint8_t PuntStart(AssignEntity& entity);
uint8_t KickInterrupt(AssignEntity& entity);
uint8_t KickUpdate(AssignEntity& entity);
uint8_t ReturnKickStart(AssignEntity& entity);
uint8_t ReturnKickInterrupt(AssignEntity& entity);
uint8_t ReturnKickUpdate(AssignEntity& entity);
uint8_t ReturnKickCheck(AssignEntity& entity);

void PrepareKickOffBall(FieldPlayer& player);
/// True when the kick misses: a place kick whose kicking foot is 0.6 yard or more off the held ball on any axis.
bool KickContact(KickState& state, BallRecord& ball, FieldPlayer& kicker, FieldPlayer* holder);
/// The returner's fair-catch signal as the rules keep it: the fair-catch bit of the situation, once, unless the ball
/// was already handled.
void SignalFairCatch(FieldPlayer& player);
/// Moves a computer returner's aim point for the kind of kick and where it comes down, and keeps it on the field.
void AdjustReturnSpot(core::Vec3T& aim, FieldPlayer& returner, core::Angle ballHeading, const BallRecord& ball,
                      ReturnKickState& state);

}  // namespace match
