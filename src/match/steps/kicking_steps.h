// The kicking steps: the kicker's set, the kick-off, place kick and punt with their run-up and contact, and the
// returner fielding the kick with the fair catch.
#pragma once

#include "match/assign/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct BallRecord;
struct KickState;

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
/// True when the kick misses.
bool KickContact(KickState& state, BallRecord& ball, FieldPlayer& kicker, FieldPlayer* holder);

}  // namespace match
