// Stand-ins for what the passer's play asks of parts of the match flow that are not built yet: the read order of
// the current pass play's receivers and the pre-play mode. Each is weak, so that the owner's definition replaces it.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

/// The receiver slot (0..4) read at a read position of the current pass play, 5 for the check-down; until the
/// flow keeps a read order the slots are read in their own order and there is no check-down.
[[nodiscard]] int32_t ReceiverReadOrder(int32_t position);
/// The pre-play mode code (2 is the hurried mode the scramble decision tests); until the pre-play keeps one, 0.
[[nodiscard]] int32_t PrePlayMode();
/// Writes the play-info word that the pass release resets; the flow does not say yet which word that is, so
/// nothing is written.
void PlayInfoResetWord(uint16_t value);
/// The rules' check of a thrown-away pass (intentional grounding); the rules do not judge one yet.
void PassGroundingCheck(const FieldPlayer& passer);
/// The rules' late-hit test of a player who hit the passer after the release; the rules keep no late-hit foul yet.
void LateHitCheck(FieldPlayer& hitter);
/// Records the play's downfield pass target; the world keeps none yet.
void SetDownfieldPassTarget(const FieldPlayer& receiver);
/// Whether the ball holder on his pass play has left the pocket on the run or is about to cross the line; the camera
/// utilities that answer it are not built, so never.
[[nodiscard]] bool PasserNearLine();
/// The force of the hit the player is taking in his current physical interaction; the interaction engine does not
/// report one yet, so 0.
[[nodiscard]] float InteractionForce(const FieldPlayer& player);
/// Records the pending animation as the player's carry animation; the carry animation is not kept yet.
void NoteCarryAnimation(FieldPlayer& player);
/// Turns the game interface's pass mode on for the user's passer; the game interface is not built yet.
void GameIntfSetPassMode();

}  // namespace match
