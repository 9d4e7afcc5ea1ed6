// Stand-ins for what the on-field world asks of the match's rules, its players' control, the replay and its
// presentation that are not built yet: the game camera's note of a touched kick, the end tick of a play for the
// screens, the scoring flags, the hand-over of a controller, the controllers' vibration, the replay's frames and
// offer, the actors of critical moments, the tackle contest's unbuilt readings, the figures' visible bit and the play
// engine's hot-route libraries. Each answers as a computer match with nothing drawn needs, and keeps nothing but the
// scene's side byte.
#pragma once

#include <cstdint>

namespace match {
struct FieldEntity;
struct FieldPlayer;
struct PlayResult;
struct FormationRecord;
struct InteractionRequest;
}  // namespace match

namespace pending {

/// Tells the game camera that a kick was touched; the game camera does not follow kicks yet.
void CameraOnBallTouched();
/// Notes the tick a play ended at, for the screens; no screen reads it yet.
void MarkPlayEndTick();
void PctlSwitchToPlayer(uint8_t controller, match::FieldEntity& person);
void InputRumbleStart(int32_t port, int32_t pattern);
/// Raises bits of the rules' scoring flag word (128 a gain, 256 a score after a recovery, 1024 a kick's touchdown,
/// 2048 an interception); no rule reads the word yet, so nothing is kept.
void ScrimRaiseScoredFlag(int32_t bits);
/// Whether a controller is plugged in: none while there is no input of a match.
[[nodiscard]] bool ControllerPresent(int32_t controller);
/// The game's setting of the instant replay offer; off while the replay screens are not built.
[[nodiscard]] int32_t ReplayOfferSetting();
/// Whether the replay director finds a situation worth a replay in the result; none while it is not built.
[[nodiscard]] bool ReplaySelectSituation(const match::PlayResult& result);
/// The rules' post-play request word; bit 0 asks for the post-play actions.
[[nodiscard]] int32_t RulesPostPlayRequest();
/// Whether post-play action 0 (the replay offer's action) agrees to run for the result; it is not built.
[[nodiscard]] bool PostPlayActionAgrees(const match::PlayResult& result);
/// The match flow's prompt timer; nothing waits on a prompt while no screen shows one.
void PostPlayPromptStart(int32_t seconds, void (*expired)());

/// Puts every recorded object back as the frame at the playback position has it; the frame channels that capture and
/// replay the objects' frames are not written yet, so nothing is put back.
void ReplayFrameApply(int32_t tick, int32_t subTick);
/// The scene's side of a replay: the ball being recorded and the seek flag while a frame is applied.
void SceneSetReplayBall(int32_t ball);
void SceneSetSeekFlag(int32_t flag);
[[nodiscard]] uint8_t SceneSideFlag();
void SceneSetSideFlag(uint8_t flag);

/// The formation of a side placed for the coming play (the alternate book when asked); the placement of the
/// formation belongs to the play set-up, which is not built.
void SidePlaceFormation(int32_t side, bool alternateBook);
/// A player's actor and its signals: no player has an actor while the actor slots do not cast the match's people.
[[nodiscard]] bool PlayerHasActor(const match::FieldPlayer& player);
void ActorSignal(match::FieldPlayer& player, int32_t signal);
/// Whether the actor code keeps a player's whole body between plays, where he would otherwise stand as one upright
/// capsule; it will answer for players it casts in its scenes, and none is cast while the actor slots do not cast
/// the match's people.
[[nodiscard]] bool ActorKeepsWholeBody(const match::FieldEntity& player);

/// The type of the clip that a player's catch command plays (5 a fall, 10 a dive); the clips' types are the
/// animation data's, which the match does not read yet: none.
[[nodiscard]] uint8_t CatchAnimationType(const match::FieldPlayer& player);
/// The person a player's head command aims at (its target handle), for the commands whose state names one; none.
[[nodiscard]] uint32_t CommandTarget(const match::FieldPlayer& player);
/// The running drill's own test of the tackle kind; no drill runs.
[[nodiscard]] bool PracticeDrillTackleTest();

/// What the tackle contest asks of the players' commands and their animation, which no description of those commands
/// gives: the dive factor of a diving player's command, a player's stance height, the pass play's late throw, the
/// receive command's catch test and whether a defender is chasing with no partner state. Each answers the reading
/// that leaves the contest as it stands without it.
[[nodiscard]] float DiveFactor(const match::FieldPlayer& player);
[[nodiscard]] float StanceHeight(const match::FieldPlayer& player);
[[nodiscard]] bool PassPlayThrowLate(const match::FieldPlayer& player);
[[nodiscard]] bool ReceiveCatchHolds(const match::FieldPlayer& player);
[[nodiscard]] bool ChasingWithoutPartner(const match::FieldPlayer& defender);

/// The physical play engine's side of a tackle that started: the reaction of a receiver hit as he catches, and the
/// tackle registered with the engine; neither is declared by the engine yet.
void ReceiverHitReaction(match::FieldPlayer& receiver, match::FieldPlayer& hitter);
void RegisterTackle(match::FieldPlayer& carrier, match::FieldPlayer& tackler, const match::InteractionRequest& request);

/// The visible bit of the person's figure in the figure table, which the rules read as whether he takes part; a
/// person without a figure counts as shown.
[[nodiscard]] bool EntityFigureVisible(const match::FieldEntity& person);
/// Loads and frees the two sides' hot-route libraries of the physical play engine, which nothing built reads yet.
void HotRouteLibraryLoad();
void HotRouteLibraryFree();

/// The ball world's per-play state bits, cleared between plays, and its state byte's bits: bit 0 marks a hard count
/// played on this machine, bit 1 is cleared at every line-up. The ball world keeps no such byte yet.
void BallWorldPlayBitsClear();
void BallWorldStateBitSet(int32_t bit);
void BallWorldStateBitClear(int32_t bit);
/// Every ball's per-play marks reset at the snap; the ball world keeps no such marks yet.
void BallWorldPlayMarksReset();
/// An on-field prop (the line-up asks for prop 3) taken down when it is up; the props are not built yet.
void OnFieldPropDown(int32_t prop);

}  // namespace pending
