// The frame that the step handlers work in, and the check handlers that many player commands share.
//
// A step handler takes the person whose script runs (a player, found by his side and index) and answers a byte: a start
// answers 1 when its command is done at once, an interrupt 1 when the command may be replaced, an update or a check 1
// when the command is done; an event's answer is ignored. A handler changes the script only through the interpreter's
// operations (it may rewrite bytes 1 and 2 of its own head command and the command behind it). The check handlers read
// the player's control input and turn its button bits into actions; with all-zero input they leave the command alone.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

/// How the motion system applies a movement request.
enum class RequestMode : uint8_t {
    Stand = 0,
    TurnAndRun = 1,
    Run = 2,     ///< without the turning stage
    Strafe = 3,  ///< move on the move heading while facing the facing heading
    TurnOnSpot = 6,
    TurnOnSpotAlt = 7,
    Loop = 10,  ///< the pass rusher's loop move
};

/// A speed in yards per tick as a fraction of the reference top speed (0.17723578 yards per tick).
inline constexpr float kSpeedToFraction = 5.6422014f;
inline constexpr float kReferenceTopSpeed = 0.17723578f;
/// Countdowns of the step handlers fall by 2 an update.
inline constexpr int32_t kStepTicks = 2;

/// The event code that tells a handler the direction of the field was reversed.
inline constexpr int32_t kEventFieldReversed = 1;

/// The router of most offensive and defensive checks.
uint8_t CheckPlayerInput(AssignEntity& entity);
/// The ball carrier's buttons (and an offensive player's without the ball).
uint8_t CheckCarrierInput(AssignEntity& entity);
/// A defender's buttons: tackles, dives, catches, swats, sheds and the controller switch.
uint8_t CheckDefenderInput(AssignEntity& entity);
/// Only the controller switch.
uint8_t PollUserControl(AssignEntity& entity);
/// The controller switch, for a player of the defence only.
uint8_t CheckDefenderSwitch(AssignEntity& entity);
/// Nothing for the ball holder; the controller switch for anyone else.
uint8_t CheckInputUnlessHolder(AssignEntity& entity);
/// The reduced check while the reaction animation plays; the defender's check otherwise.
uint8_t CheckCoverageInput(AssignEntity& entity);
/// The reduced check while the reaction animation plays; the router otherwise.
uint8_t CheckRushInput(AssignEntity& entity);

}  // namespace match
