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
