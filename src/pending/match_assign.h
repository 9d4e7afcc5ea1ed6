// Stand-ins for what the match's commands, rules and people ask of parts that are not built yet: the stadium's scene,
// the camera, user control and the play-calling settings, the sideline people's reactions, the actor scenes, the
// owner mode, and match-flow and engine services that no part describes. Each answers what a headless match between
// two computer sides needs, and goes when its part is built.
#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <vector>

namespace pending {

/// The indexes of the stadium's collidable scene objects (flags bit 1 or 2 set, bit 0 clear). The stadium's scene is
/// not built, so there are none, and the static collision set holds the goal posts and nets alone.
[[nodiscard]] std::vector<uint16_t> CollidableSceneObjects();

}  // namespace pending

namespace match {
struct BallRecord;
struct PlayResult;
}  // namespace match

namespace pending {

/// The match flow's parts of the end of a play whose work nothing in the match says: its own capture of the result,
/// the possession change's taking effect (beyond the side in possession, which the result writes itself), the rules'
/// result step of a quietly scored result and the play history's telling (its yards, outcome, players and where the
/// play went come from the play's end, its class from the snap). No reader of the match depends on them, so each does
/// nothing; what a watched match shows of them (the result on the screen, the user's side switching between offense and
/// defense) comes with the match's screens and the user's play calling.
void PlayResultFlowCapture(const match::PlayResult& result);
void PossessionChangeTakeEffect();
void RulesResultStep(const match::PlayResult& result);
/// The record of the snap-offense side that the result's application makes before the play's statistics; the
/// statistics, the scoring log and the scoreboard read the side that snapped until the next play is set up, so the
/// record is not the scrimmage's snap side, and no reader of another one exists.
void RecordSnapOffenseSide();
void PlayHistoryTell(const match::PlayResult& result);
/// The camera override of the match flow with its flag set, and the post-play of kind 4 with its hold: neither exists
/// yet, so neither holds the celebration.
[[nodiscard]] bool CameraOverrideHoldsCelebration();
[[nodiscard]] bool PostPlayKind4Held();

}  // namespace pending

namespace match {
struct FieldPlayer;
}

namespace pending {

/// The parts of the snap that their headers do not declare yet: the per-play reset of the play history and of the
/// rules (neither keeps per-play data that the snap does not already reset), the deep defender's coverage preparation
/// (the coverage code has no step of that kind: a zone defender's scratch fields are seeded as his zone command
/// starts), whether the defence's playbook has an answer for the offense's play,
/// the online match's report of the play choices, and whether the play calls for offense player 0 to take the snap
/// too. Until they exist, each does nothing and answers the neutral value: every play has its answer, and nobody
/// takes the snap beside the quarterback.
void PlayHistoryPerPlayReset();
void RulesPerPlayReset();
void PrepareDefenderCoverage(match::FieldPlayer& defender);
[[nodiscard]] bool DefensePlaybookAnswersPlay();
void OnlineReportPlayChoices();
[[nodiscard]] bool PlayCallsForSecondTaker();

}  // namespace pending

namespace match {
struct FieldEntity;
}

namespace pending {

/// The sideline people of the on-field world that a player runs toward: the nearest one ahead within the cone and
/// distance, the bump with its reaction by kind, and the watch-out reaction of the runner. The sideline people's
/// reactions are not written, so nobody is found and nothing reacts.
[[nodiscard]] match::FieldEntity* NearestSidelinePersonAhead(const match::FieldEntity& person, int32_t halfCone,
                                                             float distance);
void SidelinePersonBumped(match::FieldEntity& sidelinePerson, const match::FieldEntity& runner);
void SidelineWatchOut(match::FieldEntity& runner);

}  // namespace pending

namespace pending {

/// The run command's carry test. The run command's test is not written; the carrier carries.
[[nodiscard]] bool RunCommandCarrying(const match::FieldPlayer& player);

}  // namespace pending

namespace pending {

/// The people's reading of a steered player's controller into his motion request (user control, not built): with no
/// user on the field nothing is read.
void ReadUserControlInput(match::FieldPlayer& player);

}  // namespace pending

namespace pending {

/// The user's action on the ball in a tackle (user control, not built): no action.
[[nodiscard]] bool UserBallAction(match::FieldPlayer& player);

}  // namespace pending

namespace pending {

/// The catch style that the physical engine writes into byte 2 of the catch command 23 for the player; the engine does
/// not choose one yet, and command 23 reads none: the plain style 0.
[[nodiscard]] uint8_t CatchStyleFor(const match::FieldPlayer& player);
/// The scripted post-play sequence of the engine; not declared yet: no sequence.
[[nodiscard]] bool PostPlaySequenceTick(match::FieldPlayer& player);
/// The start of an injured player's scene in the actor slots: the pool's room and a pooled slot started for him with
/// the animation list and second value of his injury type (255 none). The match's requests name a scene of an
/// actor-resource row, and nothing says yet how an animation list and its second value map onto one; until then the
/// pool answers room and no slot is started, so the injured player skips his scene and the command ends.
[[nodiscard]] bool InjuryScenePoolHasRoom();
[[nodiscard]] uint8_t InjuryScenePlay(match::FieldPlayer& player, uint16_t animationList, uint16_t second);

}  // namespace pending

namespace pending {

/// The match flow's penalty-signal test of the officials' signal command; not declared yet: no signal is due.
[[nodiscard]] bool PenaltySignalDue();

}  // namespace pending

namespace pending {

/// The display state of a chain-gang marker prop (which face of the stake or which down it shows); drawing's, and not
/// wired to the props' scene objects yet.
void ChainMarkerDisplay(uint16_t prop, uint8_t state);

}  // namespace pending

namespace pending {

/// Whether the side in possession is steered by a user, and whether that user's controller snaps for him (the
/// match's side control does not declare it yet): no user offense.
[[nodiscard]] bool OffenseSteeredByUser();
[[nodiscard]] bool UserControllerSnaps();

}  // namespace pending

namespace pending {

/// The officials' kick-off reference points of the match flow (K(0), K(2), K(4)); not declared yet: the points where
/// the officials stand at a kick-off in the middle of the field.
[[nodiscard]] core::Vec2T KickoffReferencePoint(int32_t n);

// Pursuit services of the physical play engine, the step handlers and the on-field people.
/// The staff member's figure is hidden or seated (its render flag 0x2000).
[[nodiscard]] bool StaffFigureHidden(const match::FieldEntity& staff);
/// The staff walk to their fixed spots rather than following the ball along the sideline.
[[nodiscard]] bool StaffWalkToFixedSpots();
/// The entity handle in play participant register 1..11, which the play's code fills; none (0) while no play
/// code keeps them.
[[nodiscard]] uint32_t ScenePlayParticipant(int32_t number);

}  // namespace pending
