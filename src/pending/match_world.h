// Stand-ins for what the on-field world asks of parts of the match that are not built yet: the game camera's note of
// a touched kick, the hand-over of a controller and the controllers' vibration, the replay director's choice of a
// situation, the prompt that waits on the replay offer's answer, the replay's frames and the scene's side of them, a
// practice drill's tackle test and the figures' visible bit. Each answers as a computer match with nothing drawn
// needs, and keeps nothing but the scene's side byte, which a replay snapshot stores and gives back.
#pragma once

#include <cstdint>

namespace match {
struct FieldEntity;
struct FieldPlayer;
struct PlayResult;
}  // namespace match

namespace pending {

/// Tells the game camera that a kick was touched; the game camera does not follow kicks yet.
void CameraOnBallTouched();
/// Hands the controller to the person who took a hand-off; no person steers a player yet, so nothing is handed.
void PctlSwitchToPlayer(uint8_t controller, match::FieldEntity& person);
/// Starts a pattern of the pad's vibration; no pad plays a match yet.
void InputRumbleStart(int32_t port, int32_t pattern);
/// Whether the replay director finds a situation worth a replay in the result; none while it is not built.
[[nodiscard]] bool ReplaySelectSituation(const match::PlayResult& result);
/// Starts the prompt timer that waits for the user's answer to the replay offer; no screen shows the offer yet, so
/// no timer runs and none expires.
void PostPlayPromptStart(int32_t seconds, void (*expired)());

/// Puts every recorded object back as the frame at the playback position has it; the frame channels that capture and
/// replay the objects' frames are not written yet, so nothing is put back.
void ReplayFrameApply(int32_t tick, int32_t subTick);
/// The scene's side of a replay: the ball being recorded and the seek flag while a frame is applied.
void SceneSetReplayBall(int32_t ball);
void SceneSetSeekFlag(int32_t flag);
[[nodiscard]] uint8_t SceneSideFlag();
void SceneSetSideFlag(uint8_t flag);

/// The running drill's own test of the tackle kind; no drill runs.
[[nodiscard]] bool PracticeDrillTackleTest();

/// The visible bit of the person's figure in the figure table, which the rules read as whether he takes part; a
/// person without a figure counts as shown.
[[nodiscard]] bool EntityFigureVisible(const match::FieldEntity& person);

}  // namespace pending
