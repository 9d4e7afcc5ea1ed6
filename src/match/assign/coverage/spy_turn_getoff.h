// The quarterback spy (84), the man-coverage turn (91), getting off a block (92) and the deep defender's read pause
// (93); the blitz leg's target (30) and the shed attempts of rushers.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include "match/assign/rush/block_sheds.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

uint8_t QbSpyStart(AssignEntity& entity);
uint8_t ManTurnStart(AssignEntity& entity);
uint8_t ManTurnUpdate(AssignEntity& entity);
void ManTurnMark(FieldPlayer& player);
uint8_t GetOffStart(AssignEntity& entity);
uint8_t GetOffUpdate(AssignEntity& entity);
uint8_t GetOffInterrupt(AssignEntity& entity);
[[nodiscard]] uint32_t GetOffHold(FieldPlayer& player);
uint8_t ReadPauseStart(AssignEntity& entity);
uint8_t ReadPauseUpdate(AssignEntity& entity);
/// The blitz leg of a command 30: its length and direction, and its end point from a start point.
void BlitzLegTarget(FieldPlayer& player, const AssignmentCommand& command, float* length, int32_t* direction,
                    const Vec2* from, Vec2* end, bool running);
/// Move type 0-4, or 6 to choose now; true when a shed pair animation started or a brace was pushed.
bool ShedBlockAttempt(FieldPlayer& rusher, uint8_t moveType);
bool InteractionShed(const ShedCandidates& candidates, FieldPlayer& blocker, FieldPlayer& rusher);

}  // namespace match
