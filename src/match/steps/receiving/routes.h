// Route legs and route cuts (commands 19 and 20), with the route prediction that the passer and the coverage use:
// where a receiver's route takes him, when, and how fast he comes out of a cut.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <array>
#include <cstdint>
#include <span>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

/// An entry of the cut-move table.
struct RouteCutMove {
    uint8_t side;
    uint8_t kind;
    int32_t turn;
    float duration;         ///< ticks
    core::Vec2T endOffset;  ///< in the mover's frame
};

uint8_t RouteLegStart(AssignEntity& entity);
uint8_t RouteLegInterrupt(AssignEntity& entity);
uint8_t RouteLegUpdate(AssignEntity& entity);
uint8_t RouteCutStart(AssignEntity& entity);
uint8_t RouteCutUpdate(AssignEntity& entity);
/// A receiver's reaction to a ball in the air (his route's ball check): he turns to follow the ball when it is his to
/// chase; true when it rewrote his script.
bool RouteReactToBall(FieldPlayer& player);
/// Whether the player may be thrown to: not while his command is a knock-down, a get-up, a block of the pass play or
/// a wait (10, 11, 16, 31, 32, 33), nor while a wait comes before his first route leg; true for no player.
[[nodiscard]] bool PlayerMayReceive(const FieldPlayer* player);
/// Swaps the turn side of a flipped play's cut.
void RouteCutPrepare(AssignmentCommand& command);

/// The cut-move table as the animation data gives it (animation 153 of bank 1); empty until it is loaded.
void SetRouteCutTable(std::span<const RouteCutMove> table);
/// Decodes the route cut moves of the animation data (a 16-bit count, then per move its side and kind bytes, two
/// spare bytes, the 24-bit turn, the duration in ticks and the end offset, little-endian) and makes them the table;
/// false, with the table left empty, when the bytes run short, a side is not 1 or 2 or a number is not finite.
[[nodiscard]] bool LoadRouteCutTable(std::span<const std::byte> bytes);
/// The first entry of that kind and side, else the table's first; null while there is no table.
[[nodiscard]] const RouteCutMove* RouteCutEntry(uint8_t kind, uint8_t side);
[[nodiscard]] int32_t RouteCutTurn(const AssignmentCommand& command);
void RouteCutOffset(uint8_t kind, uint8_t side, int32_t heading, core::Vec2T& point);
[[nodiscard]] int32_t RouteCutDuration(uint8_t kind);
[[nodiscard]] float RouteCutAnimLeft(const FieldPlayer& player);
[[nodiscard]] float RouteCutTimeLeft(const FieldPlayer& player);
void RouteTarget(const FieldPlayer& player, core::Vec2T& point);
[[nodiscard]] float RouteCutReach(const FieldPlayer& player, float speedFraction);
/// End point, arrival ticks and final heading of the current command and the next legs.
void RoutePredict(const FieldPlayer& player, int32_t legsAhead, float& ticks, core::Vec2T& point, int32_t& heading);
[[nodiscard]] uint8_t HasPendingPassPlay(const FieldPlayer& player);
[[nodiscard]] float PasserRouteValue(const FieldPlayer& player);
/// Sets the run style of a route leg.
void RouteRunStyle(FieldPlayer& player);

}  // namespace match
