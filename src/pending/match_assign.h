// Stand-ins for what the match's commands, rules and people ask of parts that are not built yet: the stadium's drawn
// scene and the figures, the game camera, the user's control of players, online play. Each answers what a headless
// match between two computer sides needs, and goes when its part is built.
#pragma once

#include <cstdint>
#include <vector>

namespace match {
struct FieldEntity;
struct FieldPlayer;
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

/// The people's reading of a steered player's controller into his motion request (user control, not built): with no
/// user on the field nothing is read.
void ReadUserControlInput(match::FieldPlayer& player);

/// The user's action on the ball in a tackle (user control, not built): no action.
[[nodiscard]] bool UserBallAction(match::FieldPlayer& player);

/// The display state of a chain-gang marker prop (which face of the stake or which down it shows); the props' drawn
/// scene objects are not built, so nothing shows it.
void ChainMarkerDisplay(uint16_t prop, uint8_t state);

/// Whether the side in possession is steered by a user, and whether that user's controller snaps for him (user
/// control, not built): no user offense.
[[nodiscard]] bool OffenseSteeredByUser();
[[nodiscard]] bool UserControllerSnaps();

/// The staff member's figure is hidden or seated (its render flag 0x2000). The figures are not drawn yet, so none is.
[[nodiscard]] bool StaffFigureHidden(const match::FieldEntity& staff);

}  // namespace pending
