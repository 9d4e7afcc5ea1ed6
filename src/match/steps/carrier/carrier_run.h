// The ball carrier's run (command 1): lane choice over the running lanes and the crowd around him, following a
// lead blocker, sideline and goal-line behaviour, the evasive pass, the end-zone knee and the commentary cues.
#pragma once

#include "match/engine/players/run_lanes.h"

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct RunWithBallState;

uint8_t RunWithBallStart(AssignEntity& entity);
uint8_t RunWithBallInterrupt(AssignEntity& entity);
uint8_t RunWithBallUpdate(AssignEntity& entity);
uint8_t RunWithBallCheck(AssignEntity& entity);
uint8_t RunWithBallEvent(AssignEntity& entity, int32_t code);

[[nodiscard]] FieldPlayer* FindLeadBlocker(const FieldPlayer& player);
void KickReturnLaneBias(FieldPlayer& player);
void SteerToRunLane(FieldPlayer& player, const FieldPlayer* obstacle);
[[nodiscard]] float RunHoleTargetX(const FieldPlayer& player);
void AvoidObstacle(const RunLaneMap& lanes, FieldPlayer& player, RunWithBallState& state, FieldPlayer** obstacle);
void SidelineGuard(const FieldPlayer* obstacle, FieldPlayer& player, RunWithBallState& state);
void LeadBlockerPace(FieldPlayer& player, RunWithBallState& state, const FieldPlayer* obstacle);
[[nodiscard]] bool GoalLineClear(const FieldPlayer& player, float radius);
bool GoalLineStrut(FieldPlayer& player);
bool SidelineCatchStyle(RunWithBallState& state, FieldPlayer& player);
bool SqueezeBehindBlock(RunWithBallState& state, FieldPlayer& player);
bool EndZoneKneel(FieldPlayer& player, RunWithBallState& state);
/// Codes 16-18 and 20-22.
[[nodiscard]] bool IsStrutStyle(uint8_t code);
void RunCommentaryCues(FieldPlayer& player, RunWithBallState& state);
/// The run command's carry test: while the script's head command is the run with the ball, its byte 1, which a
/// scrambling passer's run sets (he still holds the ball as a passer, and the evasive pass waits until he crosses the
/// line); any other head command answers 0.
[[nodiscard]] uint8_t RunCommandCarrying(const FieldPlayer& player);

}  // namespace match
