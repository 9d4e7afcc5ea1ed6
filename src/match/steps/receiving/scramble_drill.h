// The scramble drill (command 21): when the passer leaves the pocket a receiver improvises, finding open spots in
// his depth band and settling in them, or keeps running.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

uint8_t ScrambleStart(AssignEntity& entity);
uint8_t ScrambleUpdate(AssignEntity& entity);

/// The depth band of the receiver's improvised routes.
void RouteDepthBand(const FieldPlayer& player, float& minY, float& maxY);
[[nodiscard]] bool ScrambleKeepRunning(const FieldPlayer& player);
[[nodiscard]] bool ScrambleCanSettle(const FieldPlayer& player, float minY, float maxY);
[[nodiscard]] bool FindOpenSpot(core::Vec2T& point, const FieldPlayer& player, float minY, float maxY);
void ScrambleLegTarget(const FieldPlayer& player, core::Vec2T& point);
void PushScrambleLeg(FieldPlayer& player);
/// Whether a cut is needed to turn onto the heading; the cut command.
[[nodiscard]] bool TurnCutCommand(const FieldPlayer& player, int32_t heading, AssignmentCommand& command);
[[nodiscard]] bool IsNamedByPasser(const FieldPlayer& player);
[[nodiscard]] bool IsSettling(const FieldPlayer& player);

}  // namespace match
