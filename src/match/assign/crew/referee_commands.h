// The referees' commands (assignment kind 2): positions by rule for each of the five officials, fetching, carrying,
// throwing and receiving the ball, the penalty flag, signals and signal scenes. Commands are queued by priority and
// time cost, so that a late command waits behind the work that must come first.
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

/// The referee opcodes.
enum class RefereeOpcode : uint8_t {
    None = 0,
    Face = 1,
    DelayedAnimation = 2,
    Signal = 3,
    PositionBackfield = 4,
    PositionField = 5,
    PositionLeftSideline = 6,
    PositionRightSideline = 7,
    PositionDeep = 8,
    FetchBall = 9,
    SpotWalk = 10,
    SpotBall = 11,
    ThrowToPoint = 12,
    ThrowToOfficial = 13,
    Flag = 14,
    Receive = 15,
    SignalScene = 16,
    ScriptedAnim = 17,
    WalkGesture = 18,
    ReceiveWait = 19,
    GoalPostSignal = 20,
    SignalNoChecks = 21,
};
/// Queue priority and time cost of each opcode.
inline constexpr std::array<uint8_t, 22> kRefereePriority = {255, 2,  10, 2,  100, 100, 100, 100, 100, 20, 50,
                                                             20,  30, 30, 10, 20,  1,   0,   2,   255, 6,  7};
inline constexpr std::array<uint8_t, 22> kRefereeCost = {0,  0,  2,  2, 30, 30, 30, 30, 30,  10, 15,
                                                         10, 10, 10, 4, 10, 30, 30, 5,  255, 10, 2};
/// Where an official stands at the end of a play.
struct OfficialSpot {
    float offset = 0;
    int32_t heading = 0;
    uint16_t zero = 0;
};

/// The slot at which a command fits the time budget; 0xFFFF when the script is full.
[[nodiscard]] uint16_t RefereeQueuePosition(FieldEntity& official, const AssignmentCommand& command, uint8_t budget);
void RefereeQueueCommand(FieldEntity& official, const AssignmentCommand& command);
bool RefereeQueueCommandTimed(FieldEntity& official, const AssignmentCommand& command, uint8_t budget);
/// The 3D distance / 60, the speed value of a throw.
[[nodiscard]] float RefereeSpotDistance(FieldEntity& official, Vec3 point);
void OfficialEndSpot(FieldEntity& official, OfficialSpot& out);

/// Command 2: start and update.
uint8_t RefereeDelayedAnimationStart(AssignEntity& entity);
uint8_t RefereeDelayedAnimation(AssignEntity& entity);
/// Commands 3 and 21: start, update, and the event handler that ends the signal.
uint8_t RefereeSignalStart(AssignEntity& entity);
uint8_t RefereeSignal(AssignEntity& entity);
uint8_t RefereeSignalEvent(AssignEntity& entity, int32_t event);
uint8_t RefereePositionStart(AssignEntity& entity);
uint8_t RefereePositionUpdate(AssignEntity& entity);
uint8_t RefereeFetchBallStart(AssignEntity& entity);
uint8_t RefereeFetchBallUpdate(AssignEntity& entity);
uint8_t RefereeSpotWalkStart(AssignEntity& entity);
uint8_t RefereeSpotWalk(AssignEntity& entity);
uint8_t RefereeSpotBallStart(AssignEntity& entity);
uint8_t RefereeSpotBall(AssignEntity& entity);
uint8_t RefereeThrowToPointStart(AssignEntity& entity);
uint8_t RefereeThrowToPoint(AssignEntity& entity);
uint8_t RefereeThrowToOfficialStart(AssignEntity& entity);
uint8_t RefereeThrowToOfficial(AssignEntity& entity);
uint8_t RefereeThrowToOfficialInterrupt(AssignEntity& entity);
uint8_t RefereeFlagStart(AssignEntity& entity);
uint8_t RefereeFlagUpdate(AssignEntity& entity);
uint8_t RefereeFlagInterrupt(AssignEntity& entity);
uint8_t RefereeFlagMirror(AssignEntity& entity, int32_t event);
/// The penalty flag's throw: a random elevation of 45 to 79 degrees and the speed that lands it on the target.
void FlagThrowVelocity(FieldEntity& official, Vec2 target, Vec3& velocity);
uint8_t RefereeReceiveStart(AssignEntity& entity);
uint8_t RefereeReceive(AssignEntity& entity);
uint8_t RefereeReceiveWaitStart(AssignEntity& entity);
/// Command 16, the scripted signal scene of a foul's announcement: the official walks to the nearer hash mark, turns
/// upfield and plays the scene of the signal kind in an actor slot; bytes 1 and 2 the signal kind and the side, byte 3
/// the slot once one is held.
uint8_t RefereeSignalScene(AssignEntity& entity);
uint8_t RefereeSignalStep(AssignEntity& entity);
uint8_t RefereeSignalSceneInterrupt(AssignEntity& entity);
uint8_t RefereeWalkGestureStart(AssignEntity& entity);
uint8_t RefereeWalkGesture(AssignEntity& entity);
uint8_t RefereeGoalPostSignalStart(AssignEntity& entity);
uint8_t RefereeGoalPostSignal(AssignEntity& entity);
/// Command 18's gesture at the point; and, for an official on command 18 who has not yet gestured, the gesture at
/// once, stood on his point with its heading (a play that is reset or skipped).
void GestureAt(FieldEntity& official);
void PlaceAtGesture(FieldEntity& official);
/// The actor slot that an official plays in (head command 17) is let go when a foul is recorded for the play while
/// the presentation shows, or when a challenge is reviewed.
void ReleaseSignalSlotOnPenalty(FieldEntity& official);

}  // namespace match
