// Playing the pass in the air (command 24): the defender reads the ball and the receiver, chooses to go to the
// ball, play the receiver, undercut or go over the top, and attempts the interception or the deflection.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include "match/assign/coverage/zone_coverage.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

uint8_t BallReactStart(AssignEntity& entity);
uint8_t BallReactUpdate(AssignEntity& entity);
void BallReadGeometry(FieldPlayer& player);
void BallReactionChoose(FieldPlayer& player, BallReactState& scratch, const BallInfo& ball);
void BallTargetRead(const BallGeometry& geometry, const BallInfo& ball, FieldPlayer& target, FieldPlayer& player,
                    BallReactState& scratch);
void BallGoToLanding(FieldPlayer& player, const BallInfo& ball, Vec2& point);
void BallUndercut(FieldPlayer& player, FieldPlayer& target, const BallInfo& ball, Vec2& point);
void BallOverTop(FieldPlayer& player, FieldPlayer& target, const BallInfo& ball, Vec2& point);
void BallReactSteer(Vec2 point, FieldPlayer* target, FieldPlayer& player, Vec2& out, const BallInfo& ball,
                    BallReactState& info, bool flag);
void BallReactFinish(FieldPlayer& player, BallReactState& info, FieldPlayer* target);
void BallReactApply(FieldPlayer* target, FieldPlayer& player, const BallInfo& ball);
void BallPlayDecide(FieldPlayer& player, const BallInfo& ball);
/// 0 nothing, 1 an interception, 2 a deflection.
uint8_t BallPlayBreak(FieldPlayer& player, BallReactState& scratch, const BallInfo& ball, FieldPlayer* target);

}  // namespace match
