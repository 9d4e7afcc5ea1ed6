// Stand-ins for what the on-field world asks of the match's rules, its players' control and its presentation that no
// header declares yet: the kicker of the play and the spots where a kick went out or came down, the play clock's arming
// at a spotted ball, the interference check on a kick catch, the game camera's note of a touched kick, the end tick of
// a play for the screens, the hand-over of a controller, the controllers' vibration and the figures' visible bit.
// Each keeps what it was told, so that the rules that read it later see it, and does nothing else.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace match {
struct FieldEntity;
struct FieldPlayer;
}  // namespace match

namespace pending {

/// The kicking player of the play; none until the rules keep one.
[[nodiscard]] match::FieldPlayer* ScrimKicker();
void ScrimSetKicker(match::FieldPlayer* kicker);
void ScrimSetKickOutSpot(float x, float y);
[[nodiscard]] core::Vec2T ScrimKickOutSpot();
/// Keeps the deepest point that a punt reached behind the goal line.
void ScrimTrackKickSpot(core::Vec2T point);
[[nodiscard]] core::Vec2T ScrimTrackedKickSpot();
/// The play clock is armed for the next snap.
void RulesBallSpotted();
[[nodiscard]] int32_t RulesBallSpottedCount();
void RulesKickCatchInterference(match::FieldEntity& person);
void CameraOnBallTouched();
void MarkPlayEndTick();
[[nodiscard]] int32_t MarkedPlayEndTicks();
void PctlSwitchToPlayer(uint8_t controller, match::FieldEntity& person);
void InputRumbleStart(int32_t port, int32_t pattern);
/// Every figure is shown while the figures are not drawn.
[[nodiscard]] bool EntityFigureVisible(const match::FieldEntity& person);

}  // namespace pending
