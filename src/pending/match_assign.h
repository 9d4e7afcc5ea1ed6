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
