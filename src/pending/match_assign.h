// Stand-ins for what the match's commands, rules and people ask of parts that are not built yet: the stadium's drawn
// scene and its props, the game camera, the user's control of players, online play. Each answers what a headless
// match between two computer sides needs, and goes when its part is built.
#pragma once

#include <cstdint>
#include <vector>

namespace match {
struct FieldPlayer;
struct UserControlInput;
}  // namespace match

namespace pending {

/// The indexes of the stadium's collidable scene objects (flags bit 1 or 2 set, bit 0 clear). The stadium's scene is
/// not built, so there are none, and the static collision set holds the goal posts and nets alone.
[[nodiscard]] std::vector<uint16_t> CollidableSceneObjects();

/// The game camera's override of the match flow with its flag set, which holds the celebration while it lasts. There
/// is no game camera's override yet, so nothing holds it.
[[nodiscard]] bool CameraOverrideHoldsCelebration();

/// The online match's report of the sides' play choices to the peer at the snap. Online play is not built, so nothing
/// is reported.
void OnlineReportPlayChoices();

/// Whether the user's action input (the player's control-input record of this frame) started an action on the ball,
/// a catch or a swat, for the player (user control, not built): no action.
[[nodiscard]] bool UserBallAction(const match::UserControlInput& input, match::FieldPlayer& player);

/// The display state of a chain-gang marker prop (which face of the stake or which down it shows); the props' drawn
/// scene objects are not built, so nothing shows it.
void ChainMarkerDisplay(uint16_t prop, uint8_t state);

/// Whether the controller of a user's offense snaps the ball for him (user control, not built): it does not.
[[nodiscard]] bool UserControllerSnaps();

}  // namespace pending
