// Stand-ins for the parts of the stadium's scene that the match's people read and that are not written yet.
#pragma once

#include <cstdint>
#include <vector>

namespace pending {

/// The indexes of the stadium's collidable scene objects (flags bit 1 or 2 set, bit 0 clear). The stadium's scene is
/// not built, so there are none, and the static collision set holds the goal posts and nets alone.
[[nodiscard]] std::vector<uint16_t> CollidableSceneObjects();

}  // namespace pending

namespace match {
struct PlayResult;
}

namespace pending {

/// The match flow's parts of the end of a play that its rules do not declare yet: its own capture of the result, the
/// previous spot, the penalty code's adjustment of the two records, the post-play result's finality, the possession
/// change as the rules book it (drive count, offense switched, the possession timer), the kick spot's x, the rules'
/// result step, the snap-offense side's record, the kept result and its marker, the per-side rules bytes, the play
/// history, and the close of the play's statistics and presentation. Until the rules have them, each keeps what it is
/// given and does nothing else.
void PlayResultFlowCapture(const match::PlayResult& result);
void MatchSetPreviousSpot(float x, float y);
void PenaltyAdjustResults(match::PlayResult& result, match::PlayResult& copy);
void PostPlayMarkNotFinal();
void PossessionChangeTakeEffect();
void DriveCountAdvance();
void PossessionTimerReset();
[[nodiscard]] float RulesKickSpotX();
void RulesResultStep(const match::PlayResult& result);
void RecordSnapOffenseSide();
void MatchKeepResult(const match::PlayResult& result);
void MatchKeptResultMarkerClear();
[[nodiscard]] bool SideRulesByteSet(int32_t side);
void PlayHistoryTell(const match::PlayResult& result);
void PlayCloseStatistics();
/// The audio director hears the end of a play; there is no director yet.
void AudioDirectorPlayEnd(const match::PlayResult& result);
/// Game set-up option 92 of the play-calling settings (keep recording the replay through the post-play); the
/// settings are not built, so it is off.
[[nodiscard]] bool SetupOption92();
/// The camera override of the match flow with its flag set, and the post-play of kind 4 with its hold: neither exists
/// yet, so neither holds the celebration.
[[nodiscard]] bool CameraOverrideHoldsCelebration();
[[nodiscard]] bool PostPlayKind4Held();
/// Each staff character goes to the post-play scene queue; the staff roster's figures are not on-field entities yet.
void StaffSceneQueueAll();

}  // namespace pending

namespace match {
struct FieldPlayer;
}

namespace pending {

/// The match flow's and the play history's parts of the snap that their headers do not declare yet: the flow's snap
/// bookkeeping, the per-play reset of the players' state and of the play history, each side's snap step, the release
/// of the man in motion into the play, the play clock's snap step, the per-play rules reset, the defender's coverage
/// preparation, the run class of the plan cache with the defence's answer, the offense play's name, whether the play
/// counts for the team's statistics, the play history's snap step, the online report of the play choices, whether the
/// play calls for offense player 0 to take the snap too, and the blitz pick-up event of the defender reactions. Until
/// they exist, each does nothing and answers the neutral value.
void MatchSnapBookkeeping();
void PlayersPerPlayReset();
void PlayHistoryPerPlayReset();
void SideSnapStep(int32_t side);
void MotionManReleaseIntoPlay();
void PlayClockSnapStep();
void RulesPerPlayReset();
void PrepareDefenderCoverage(match::FieldPlayer& defender);
[[nodiscard]] bool PlanHasRunClassAndAnswer();
[[nodiscard]] const char* OffensePlayName();
[[nodiscard]] bool PlayCountsForTeamStats();
void PlayHistorySnapStep();
void OnlineReportPlayChoices();
[[nodiscard]] bool PlayCallsForSecondTaker();
void BlitzPickupEvent(match::FieldPlayer& player);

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

/// The game plan's parts that the line-up reads and that the people's code does not declare yet: the facing of the
/// player's play entry (the second facing when the playbook's flip byte is 1), the index of the snapper's partner in
/// his side's playbook, whether the passer's pass-play command is marked to scramble, and the settle animation that a
/// player ends his line-up with. Until they exist: the side's facing of the line, no partner, no scramble, none.
[[nodiscard]] int32_t PlayEntryFacing(const match::FieldPlayer& player);
[[nodiscard]] int32_t SnapPartnerIndex(int32_t side);
[[nodiscard]] bool PassPlayScrambleSet(const match::FieldPlayer& player);
[[nodiscard]] bool LineUpSettleAnim(match::FieldPlayer& player, int32_t& entry);

}  // namespace pending

namespace pending {

/// The game interface's pass-mode bits (on, and latched by the user's pass button), the run command's carry test and
/// the flag byte of the offense's playbook. The game interface and the run command's test are not written; pass mode
/// is off and unlatched, the carrier carries, and the flag is clear.
[[nodiscard]] bool GameIntfPassModeOn();
[[nodiscard]] bool GameIntfPassModeLatched();
[[nodiscard]] bool RunCommandCarrying(const match::FieldPlayer& player);
[[nodiscard]] bool OffensePlaybookFlag();

}  // namespace pending

namespace pending {

/// The people's reading of a steered player's controller into his motion request, and the entity that the play's
/// penalty record names; neither is declared yet: nothing is read, and no penalty names anybody.
void ReadUserControlInput(match::FieldPlayer& player);
[[nodiscard]] uint32_t PlayPenaltyRecordEntity();
/// The engine's start of an engagement of two players in a mode, from one side; not declared yet, so none starts.
void EngagementStartFrom(match::FieldPlayer& player, match::FieldPlayer& partner, int32_t mode);

}  // namespace pending

namespace pending {

/// The coverage code that the engine's coverage assignment gives a defender (10: none); not declared yet, so every
/// defender reads as having none.
[[nodiscard]] uint8_t DefenderCoverageCode(const match::FieldPlayer& defender);

}  // namespace pending

namespace pending {

/// The parts of the knock-downs and dives that their owners have not declared: the release of a player's block
/// engagement, the player's pending hit record (the records hold none yet), the steps' clear-lane test of a diving
/// carrier, the flow's fumble test of a hit, and the sound events that carry a person. Until they exist: no
/// engagement to release, no pending hit, no clear lane, no fumble, no sound.
void ReleaseEngagement(match::FieldPlayer& player);
void ClearPlayerPendingHit(match::FieldPlayer& player);
[[nodiscard]] bool DiveLaneClear(const match::FieldPlayer& player, float distance);
void TryFumbleOnHit(match::FieldPlayer& player, float force, float factor, int32_t kind);
void SoundPostEventAt(int32_t event, const match::FieldEntity& person);

}  // namespace pending

namespace pending {

/// The owner mode's medical staff, who may prevent an injury; the owner mode's match test is not written, so none is.
[[nodiscard]] bool OwnerModeInjuryAvoided(const match::FieldPlayer& player);

}  // namespace pending

namespace match {
struct PendingHit;
}

namespace pending {

/// The tackle's neighbours that no header declares yet: the player's pending hit record (kept here, one a player,
/// until the players' records hold it), the play's ball-pop record (none is active), the drop and the pop of a
/// tackled carrier's ball, the catch and the tackle spot that the rules note, the hit wear and the loose helmet of
/// the engine, the post-whistle block finish and the user's action on the ball. Until they exist: no pop, no drop,
/// nothing noted, no wear, no helmet, no finish, no action.
[[nodiscard]] match::PendingHit& PlayerPendingHit(const match::FieldPlayer& player);
[[nodiscard]] bool BallPopActive(int32_t& kind);
void DropBallOnTackle(match::FieldPlayer& player);
void PopBallLoose(match::FieldPlayer& player, int32_t angle, float scale);
void RecordCatchOnTackle(match::FieldPlayer& player);
void RecordTackleSpot(match::FieldPlayer& player);
void AddHitWear(match::FieldPlayer& player, int32_t code, float force);
void LaunchHelmet(match::FieldPlayer& player);
[[nodiscard]] bool TryPostWhistleBlockFinish(match::FieldPlayer& player);
[[nodiscard]] bool UserBallAction(match::FieldPlayer& player);

}  // namespace pending

namespace pending {

/// The figure's side of a helmet that may come off: the helmet-lock byte of the player's figure and whether the
/// loose-helmet model of his helmet is loaded, and whether a loose helmet is already out. The figures and props are not
/// built, so every helmet is locked.
[[nodiscard]] bool HelmetMayComeOff(const match::FieldPlayer& player);
/// Whether the play's ball-pop record has its flag set; there is no record yet.
[[nodiscard]] bool BallPopFlag();

}  // namespace pending

namespace pending {

/// The engine's catch style of a receiver for a pass, whether a player is winded, the scripted post-play sequence of
/// the engine and the carrier's user check of the steps; not declared yet: the plain style, never winded, no
/// sequence, and no user check.
[[nodiscard]] uint8_t CatchStyleFor(const match::FieldPlayer& player);
[[nodiscard]] bool PlayerIsWinded(const match::FieldPlayer& player);
[[nodiscard]] bool PostPlaySequenceTick(match::FieldPlayer& player);
[[nodiscard]] uint8_t CarrierUserCheck(match::FieldPlayer& player);
/// The injury scenes of the actor slots: the pool's room, a pooled slot started for the injured player (255 none),
/// whether its bank is loaded, one step of it (false when it ended), and its release. Without actor slots in the
/// match no slot is started, so the injured player skips his scene and the command ends.
[[nodiscard]] bool InjuryScenePoolHasRoom();
[[nodiscard]] uint8_t InjuryScenePlay(match::FieldPlayer& player, uint8_t kind);
[[nodiscard]] bool InjurySceneReady(uint8_t slot);
[[nodiscard]] bool InjurySceneStep(uint8_t slot);
void InjurySceneRelease(uint8_t slot);

}  // namespace pending

namespace pending {

/// The match flow's penalty-signal test of the officials' signal command; not declared yet: no signal is due.
[[nodiscard]] bool PenaltySignalDue();

}  // namespace pending
