// The ball holder in the pocket: whether the passer is still inside his protection, has left it, and how he steers
// while he stands in it.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// Whether the computer decides for this player; leftPocket tells its decision.
bool PocketDecision(FieldPlayer& player, bool& leftPocket);
[[nodiscard]] bool BallHolderInPocket(FieldEntity& entity);
[[nodiscard]] bool BallHolderLeftPocket(FieldPlayer& player);
/// The facing set for the wanted move direction and speed.
int32_t PocketSteer(FieldPlayer& player, int32_t direction, float speed);

}  // namespace match
