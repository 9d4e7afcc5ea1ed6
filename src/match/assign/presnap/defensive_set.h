// The pre-snap defensive set (command 42) and its routines: stances, shifts, jumps offside, pointing at an offender,
// alignment and disguise, the call-out and the man targets; and the quarterback spy's pre-snap reads.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

[[nodiscard]] bool InDownStance(FieldPlayer& player);
[[nodiscard]] bool CanShift(FieldPlayer& player);
[[nodiscard]] bool WantsStance86(FieldPlayer& player);
[[nodiscard]] bool WantsStance21(FieldPlayer& player);
[[nodiscard]] bool StanceSidewaysTo(FieldPlayer& player, Vec2 point);
void ShiftAvoid(FieldPlayer& player, int32_t& direction, float& speed);
[[nodiscard]] bool SpotFree(FieldPlayer& player, Vec2 point);
/// The x to shift to between teammates (x sorted ascending): towards +x for any direction but -1, which looks
/// towards -x; y is the limit that the gaps' middles are measured against. False when no gap is open.
bool ShiftGap(FieldPlayer& player, const float* sortedX, int32_t count, int32_t direction, float y, float& x);
void EnterStance(FieldPlayer& player, uint8_t kind);
void ShuffleStep(int32_t direction, FieldPlayer& player, AlignWork& scratch, float strength);
void JumpOffsideRoll(FieldPlayer& player, AlignWork& scratch);
/// The players' reaction to a count called at the line: every man of the offense standing set (command 68) is armed
/// to flinch as his set allows, a back may move with it (the caller's cadence reactions), and every defender holding
/// his set (command 42) is asked to roll for a jump offside at his next update.
void CadenceCallReactions(FieldPlayer& caller);
void PointAtOffender(FieldPlayer& player, AlignWork& scratch);
[[nodiscard]] bool SpyAttackQuarterback(const ZoneWork& spy, FieldEntity& holder, FieldPlayer& player);
void SpyPairSide(FieldPlayer& player, ZoneWork& spy);
[[nodiscard]] float SpyMirrorX(const ZoneWork& spy);
[[nodiscard]] bool ReadPauseHolds(FieldPlayer& player);

void DefensiveSetInit(FieldPlayer& player);
void DefensiveSetAlign(FieldPlayer& player);
void DefensiveSetSpot(FieldPlayer& player, Vec2& spot, int32_t& facing);
void ManTargetMotionCheck(FieldPlayer& player);
void DefensiveShiftPoint(FieldPlayer& player);
void DefensiveShiftStep(FieldPlayer& player);
void DefensiveLookAround(FieldPlayer& player);
int32_t FlushLookRequests(int32_t value, FieldPlayer& player);
[[nodiscard]] bool CallOutAllowed(FieldPlayer& player);
void DefensiveCallOut(FieldPlayer& player);
uint8_t DefensiveSetInterrupt(AssignEntity& entity);
/// Check of 42: reads the user input, never ends the command.
uint8_t DefensiveSetUserSteer(AssignEntity& entity);
/// For every defender on command 42.
void AssignManCoverageTargets();
/// The man target a defender on the set takes from his assignment (first choice) or his audible zone (second).
void PickSetManTargets(FieldPlayer& defender);
void DefensiveSetMark(FieldPlayer& player);
[[nodiscard]] uint8_t DefensiveSetWatching(FieldPlayer& player);

}  // namespace match
