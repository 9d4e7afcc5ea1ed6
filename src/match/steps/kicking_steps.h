// The kicking steps: the kicker's set, the kick-off, place kick and punt with their run-up and contact, and the
// returner fielding the kick with the fair catch.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct Ball;
struct KickState;

uint8_t KickerSetStart(FieldPlayer& player);
uint8_t KickerSetInterrupt(FieldPlayer& player);
uint8_t KickerSetUpdate(FieldPlayer& player);
uint8_t KickOffStart(FieldPlayer& player);
uint8_t PlaceKickStart(FieldPlayer& player);
uint8_t PuntStart(FieldPlayer& player);
uint8_t KickInterrupt(FieldPlayer& player);
uint8_t KickUpdate(FieldPlayer& player);
uint8_t ReturnKickStart(FieldPlayer& player);
uint8_t ReturnKickInterrupt(FieldPlayer& player);
uint8_t ReturnKickUpdate(FieldPlayer& player);
uint8_t ReturnKickCheck(FieldPlayer& player);

void PrepareKickOffBall(FieldPlayer& player);
/// True when the kick misses.
bool KickContact(KickState& state, Ball& ball, FieldPlayer& kicker, FieldPlayer* holder);

}  // namespace match
