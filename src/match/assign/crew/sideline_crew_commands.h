// The commands of the ball boys (assignment kind 3) and of the chain gang (kind 4): their spots by down, fetching
// and bringing the ball, the stakes and the down marker.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include "match/people/entity.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

inline constexpr float kBallBoyX = 30.666666f;
inline constexpr float kChainStakeX = 29.166666f;
inline constexpr float kChainMarkerX = 28.166666f;

void BallBoyQueueCommand(FieldEntity& ballBoy, const AssignmentCommand& command);
void ChainGangQueueCommand(FieldEntity& member, const AssignmentCommand& command);
void BallBoySpot(Vec2& point, int32_t& heading, int32_t spot);
void BallBoyPlace(FieldEntity& ballBoy, int32_t spot);
void BallBoySpareBalls(FieldEntity& ballBoy, bool give);
void ChainSpot(Vec2& point, int32_t& heading, FieldEntity& member, int32_t role);
void ChainGangPlace(FieldEntity& member, int32_t role);
void ChainMarkerApproach(Vec2& point, FieldEntity& member, int32_t& heading);
/// The marker display state of a chain role for the down.
[[nodiscard]] uint8_t ChainMarkerState(int32_t role, int32_t down, bool mirrored);

uint8_t BallBoyStandStart(AssignEntity& entity);
uint8_t BallBoyStandUpdate(AssignEntity& entity);
uint8_t BallBoyFetchStart(AssignEntity& entity);
uint8_t BallBoyFetchUpdate(AssignEntity& entity);
uint8_t BallBoyBringStart(AssignEntity& entity);
uint8_t BallBoyBringUpdate(AssignEntity& entity);
uint8_t TwoPartGestureStart(AssignEntity& entity);
uint8_t TwoPartGesture(AssignEntity& entity);
uint8_t ChainTakePositionStart(AssignEntity& entity);
uint8_t ChainTakePositionUpdate(AssignEntity& entity);
uint8_t ChainPlantStart(AssignEntity& entity);
uint8_t ChainPlantUpdate(AssignEntity& entity);
uint8_t ChainPickUpStart(AssignEntity& entity);
uint8_t ChainPickUpUpdate(AssignEntity& entity);

}  // namespace match
