// Pre-snap motion, defensive adjustments and the sideline walk-off: the man in motion chosen by the user or the
// computer, the snap's readiness, the defence's audibles and double coverage, and the teams' walk to their sidelines.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

void MotionCycle(int32_t direction);
void MotionCycleRight();
void MotionCycleLeft();
bool MotionStartRight();
bool MotionStartLeft();
bool MotionReady(FieldPlayer& player, bool set);
bool MotionStart(FieldPlayer& player, bool set);
void CpuMotionSetup();
bool CpuMotionDecide(int32_t direction, int32_t level);
void CpuMotionPick(int32_t playerIndex, float chance);
/// Whether the ball may be snapped now.
[[nodiscard]] bool SnapReady();
/// Whether an official has spotted the ball for the snap, or it is the free kick after a safety, which nobody spots.
[[nodiscard]] bool SnapBallInPlace();
/// A defensive audible of kinds 0-9.
void DefAudible(int32_t kind);
/// The audibles that slant the whole defensive line to one side before the snap.
inline constexpr int32_t kDefAudibleLineRight = 2;
inline constexpr int32_t kDefAudibleLineLeft = 3;
void SafetyZoneShift(int32_t type);
void DoubleCoverReceiver(int32_t slot);
void DoubleCoverBracket(int32_t slot, int32_t side);
void TeamsToSideline();
void TeamsToSidelineIfAllowed();
/// Stance 1 sets every player in his stance first; then both teams stand at their sideline spots at once.
void TeamsPlaceAtSideline(uint16_t stance);
/// Every player to his sideline spot: put there at once with `place`, else walking.
void SidelineTeamsStep(bool place);
/// An injured player leaves the field on his own: he drops a ball he holds, stops what he is doing and walks to his
/// sideline spot, unless he is already walking off.
void InjuredWalkOff(FieldPlayer& player);
/// Stops every player still walking off where he stands, and the teams are no longer at the sideline.
void SidelineHold();

}  // namespace match
