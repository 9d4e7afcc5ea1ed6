// Man coverage: the routines of the man defender (target choice, brackets, offsets, turn-and-run), the start of
// command 22 with its techniques, presses and switches, and the prepare and interrupt of 22 and 91.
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

/// Where the man start and the techniques keep their flags among the technique bytes of the man-coverage state.
enum ManTechniqueByte : size_t {
    kManPressLevel = 0,
    kManPressActive = 1,
    kManUnderneath = 2,
    kManPressStep = 3,
    kManFacingLock = 4,
    kManReleaseFlag = 5,
};
/// The technique before the first choice.
inline constexpr uint8_t kManTechniqueNone = 8;
/// Byte 2 of command 22: the defender plays underneath his man.
inline constexpr uint8_t kManUnderneathBit = 0x2;
/// A bit of byte 2 of command 22 beside the book's four: the defender has jumped his receiver's route on this command
/// once. The jump ends as soon as the receiver is across or past him, and the man command that comes back then covers
/// the man instead of jumping again, which would repeat every frame and leave the man uncovered. Readers of the book's
/// byte 2 mask it out.
inline constexpr uint8_t kManRouteJumpedBit = 0x10;
/// A bit of byte 2 of command 22 beside the book's four: the defender has read his receiver's break. The turn that the
/// read pushes in front of the man command restarts it afterwards, and the start takes the step state's break flag
/// from this bit, so that the same cut is not read again when the man command comes back. Readers of the book's byte
/// 2 mask it out.
inline constexpr uint8_t kManBreakReadBit = 0x20;
inline constexpr uint8_t kManCommand = 22;

/// The steering result of the turn-and-run routine.
struct CoverSteering {
    int32_t wanted = 0;
    int32_t target = 0;
    float speed = 0;
    uint8_t cleared = 0;
};

/// Prepare of 22: byte 1 becomes 6 - byte 1 when non-zero.
void ManCoverPrepare(AssignmentCommand& command);
[[nodiscard]] FieldPlayer* ChooseManTarget(FieldPlayer& defender, bool strict);
[[nodiscard]] FieldPlayer* UncoveredReceiverNear(FieldPlayer& defender);
[[nodiscard]] bool ReceiverBracketed(FieldPlayer& defender, FieldPlayer& receiver);
[[nodiscard]] bool ManBeatenDeep(FieldPlayer& receiver, FieldPlayer& defender);
void RetargetCornerback(FieldPlayer& defender, uint32_t partner);
/// 0, 1 or 3.
[[nodiscard]] int32_t DeepZoneCount();
void ManReactionDelay(ManCoverWork& state, FieldPlayer& defender, FieldPlayer& receiver);
void ManTechniqueFlags(FieldPlayer& defender, ManCoverWork& state, FieldPlayer& receiver);
void ZeroSmallOffset(Vec2& offset);
void ClampCoverOffset(FieldPlayer& defender, Vec2& offset);
void CoverLateralOffset(FieldPlayer& defender, FieldPlayer& receiver, Vec2 aim, Vec2& offset);
void CoverDepthOffset(Vec2 aim, FieldPlayer& defender, FieldPlayer& receiver, Vec2& offset);
void CoverMirrorX(float aimX, FieldPlayer& defender, FieldPlayer& receiver, Vec2& offset);
bool CoverTurnAndRun(Vec2 offset, Vec2 toReceiver, CoverSteering& out, FieldPlayer& defender, FieldPlayer& receiver,
                     Vec2 relative);
/// ball: the ball index, or -1 for the current ball; debounce may be null.
[[nodiscard]] uint16_t TurnAroundAnim(FieldPlayer& defender, FieldPlayer& receiver, int32_t ball, float* debounce,
                                      uint16_t fallback);
bool ManTurnCommand(FieldPlayer& defender, FieldPlayer& receiver, int32_t direction, AssignmentCommand& out);
/// Technique 0 of the man coverage update.
uint8_t ManCoverNothing();
/// Interrupt of 91.
uint8_t ManTurnInterrupt(AssignEntity& entity);

/// Start of 22: 1 when the command ended at once (the script was rewritten).
uint8_t ManCoverageStart(AssignEntity& entity);
void ManTechniqueSelect(FieldPlayer& receiver, FieldPlayer& defender);
/// The chosen technique's steering (heading, facing, speed and facing lock in the state); nothing for 4 and 8.
void ManTechniqueRun(FieldPlayer& defender, FieldPlayer& receiver);
/// The other's speed over the defender's rated top speed, 0..1; 0.25 when either is 0.
[[nodiscard]] float SpeedMatchFactor(const FieldPlayer& defender, const FieldPlayer& other);
void ManCushion(FieldPlayer& receiver, FieldPlayer& defender, Vec2* aim, Vec2 predicted, bool flag);
void ManEndLineLimit(FieldPlayer& defender);
/// The press technique of the defender's press level: 1 while it steers him, 0 when the press is over.
uint8_t PressTechniqueRun(FieldPlayer& defender);
uint8_t PressJam1(FieldPlayer& defender);
uint8_t PressJam2(FieldPlayer& defender);
uint8_t PressJam3(FieldPlayer& defender);
void ManDoubleSplit(FieldPlayer& defender, FieldPlayer& receiver);
void ManUnderneathFromDeepHelp(FieldPlayer& defender, FieldPlayer& receiver);
/// 0 when a split technique ran instead.
uint8_t ManSwitchCheck(FieldPlayer& defender, Vec2* aim);
void ManCrossSplit(Vec2* aim, FieldPlayer& defender, FieldPlayer& a, FieldPlayer& b);
[[nodiscard]] FieldPlayer* ManFreeTarget(FieldPlayer& defender);

}  // namespace match
