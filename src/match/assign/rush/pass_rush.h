// Pass rush and pursuit decisions: the routines from which the rush and pursuit commands (2 and 30) build each
// tick's decision: whom to go for, which lane to take beside the other rushers, how to bend around traffic and
// blockers, how fast to close, when a computer defender throws a big hit and when a rusher drops into man coverage.
#pragma once

#include "core/math/vector.h"
#include "match/world/presnap/hot_routes.h"

#include <array>
#include <cstdint>
#include <span>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

/// One rusher's steering of a tick.
struct RushSteering {
    float speed = 0;
    float secondSpeed = -1.0f;
    int32_t direction = 0;
    uint8_t pace = 0;
    uint8_t mode = 0;  ///< 0 free, 1 straight at the direction, 5 hold the angle, 8 closing on the holder
    uint8_t giveUp = 0;
    uint8_t flag = 0;
};
/// The rushers of one play: one lane code per player index, and whether the ball is past the line.
struct RushGroup {
    std::array<uint8_t, 11> lanes{};
    uint8_t ballPast = 0;
};
/// The rated pace code: 255 - (IZIF + PAGI) / 2, shifted right by 4.
[[nodiscard]] uint8_t RatedPaceCode(FieldPlayer& player);

[[nodiscard]] FieldPlayer* RushTarget(FieldPlayer& player);
bool RushManSwitch(RushSteering& steering, FieldPlayer& player);
/// Null target: the rusher has nobody to go for.
[[nodiscard]] bool RushBeatChance(const FieldPlayer* target, FieldPlayer& player);
void CpuBigHitAttempt(FieldPlayer& player);
void RushAvoidTraffic(FieldPlayer& player, RushSteering& steering);
void RushClosing(FieldPlayer& player, RushSteering& steering, float distance, FieldEntity& target);
[[nodiscard]] int32_t RushContainAngle(FieldPlayer& player, RushSteering& steering, FieldEntity& target,
                                       int32_t direction, float spotY, float distance, uint8_t lane);
bool RushPursuitLane(FieldPlayer& player, FieldEntity& target, RushSteering& steering, RushGroup& group,
                     int32_t& direction, Vec2 point);
/// The cut-back towards the point when no pursuit lane was chosen; target may be null.
[[nodiscard]] int32_t RushCutBack(const RushGroup& group, int32_t direction, FieldPlayer& player, FieldEntity* target,
                                  RushSteering& steering, Vec2 point, float distance);
bool RunGapChoice(int32_t& direction, FieldPlayer& player, Vec2 point, int32_t angle);
/// The run-gap rule, else a pursuit lane, else the cut-back; target may be null.
[[nodiscard]] int32_t RushLaneDirection(FieldPlayer& player, FieldEntity* target, RushSteering& steering,
                                        RushGroup& group, int32_t direction, Vec2 point, float distance);
[[nodiscard]] int32_t RushSpreadTarget(std::span<FieldPlayer* const> rushers, FieldPlayer& player,
                                       RushSteering& steering, int32_t direction, float x, float distance);
/// Keeps the rush inside the sidelines; reference is the caller's direction c; target may be null.
void RushSidelineAdjust(FieldPlayer& player, RushSteering& steering, const RushGroup& group, Vec2 point, float distance,
                        int32_t reference, FieldEntity* target, int32_t& direction);
/// Null target: the rusher has nobody to go for.
void RushSpeedByTurn(FieldEntity* target, FieldPlayer& player, RushSteering& steering, int32_t direction,
                     int32_t targetDirection, float distance);
/// x: the lateral reference of the pursuit (the ball holder's or the spot's x).
bool RushPace(FieldPlayer& player, RushSteering& steering, float x);
void RushLook(FieldEntity& target, FieldPlayer& player, float distance);
/// The direction from (x, y) to where a target running from point along direction meets the sideline band or the
/// goal line; direction unchanged without a ball holder or for a target in holder mode 2.
[[nodiscard]] int32_t RushCutoffAngle(int32_t direction, Vec2 point, float x, float y, FieldEntity& target,
                                      uint8_t holderMode);
void RushAroundBlocker(RushSteering& steering, FieldPlayer& blocker, FieldPlayer& player, Vec2& vector, float& speed,
                       Vec2 point, float distance);
[[nodiscard]] bool KickCrossesGoalLine(FieldPlayer& player, int32_t ball);
/// Sets the steering flag when the defender's audible brackets the key back on the side his route leg points to,
/// on a play of type 5 while the ball is short of the line and no pass has been thrown.
void HotRouteReadFlag(const StoredScript& audible, RushSteering& steering);
/// 22 or 45.
[[nodiscard]] uint8_t RushStanceCode(FieldPlayer& player);
/// 0, 2, 3 or 6.
[[nodiscard]] uint8_t RushSideCode(FieldPlayer& player);
/// Whether the player is rushing the passer: his head is a rush, blitz, dive, shove, shed or pursuit command, or
/// his applied run style is one of the two rush styles.
[[nodiscard]] bool IsRushing(const FieldPlayer& player);
/// Interrupt of command 2: a rush can always be interrupted.
uint8_t RushInterrupt(AssignEntity& entity);

}  // namespace match
