// The 26 slots of a depth chart: how many players each lists and starts, and which positions may fill it (DCSB, DPOS).
// In DCHT a slot's depths run from 0 without gaps, and a player is listed at most once in a slot.
#pragma once

#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/positions.h"

#include <optional>
#include <span>

namespace franchise {

/// Both are 0 for what is no slot.
[[nodiscard]] int32_t DepthMaxPerSlot(Position slot);
[[nodiscard]] int32_t DepthSlotStarters(Position slot);

/// The starting places in slot order: three receivers, two cornerbacks and one of everything else.
inline constexpr size_t kStarterSpotCount = 29;
[[nodiscard]] Position DepthStarterSpotSlot(size_t spot);

/// The open and close hooks.
DbResult DepthTablesOpen();
void DepthTablesClose();

struct SlotAdjustment {
    Attribute attribute = Attribute::None;
    int32_t percent = 100;
};

using SlotAdjustments = std::array<SlotAdjustment, 3>;

/// A row of DCSB: a player of that position may fill the slot.
struct SlotBasis {
    Position slot = Position::None;
    Position position = Position::None;
    int32_t preference = 0;  ///< lower first
    SlotAdjustments adjustments;
};

DbResult DepthSlotBasisLoad();
void DepthSlotBasisFree();
/// In table order.
[[nodiscard]] std::span<const SlotBasis> DepthSlotBasis();
[[nodiscard]] bool DepthSlotAccepts(Position slot, Position position);
/// How his attributes are scaled when he is rated there.
[[nodiscard]] SlotAdjustments DepthSlotAdjustments(Position slot, Position position);
[[nodiscard]] int32_t DepthSlotPositionCount(Position slot);
/// Holds for the table's players who may fill the slot.
[[nodiscard]] DbCond DepthSlotPositionCondition(Position slot, FourCc table);

/// The slots at which the screens offer to list a player of each position. They are empty until they are loaded.
DbResult DepthSlotListLoad();
void DepthSlotListFree();
/// In slot order.
[[nodiscard]] std::span<const Position> DepthSlotList(Position position);
[[nodiscard]] bool DepthSlotListHas(Position position, Position slot);
/// The slot's place in the position's list; 0 for Position::None.
[[nodiscard]] std::optional<int32_t> DepthSlotListIndex(Position position, Position slot);
[[nodiscard]] int32_t DepthSlotListCount(Position position);

/// The all-star game's selections (PPBS), and its two teams' players and depth charts.
DbResult AllStarSelectionsClear();
DbResult AllStarTeamsClear();
/// The same, and the preseason's position battles (POBA), stopping at the first failure.
DbResult AllStarDataClear();

}  // namespace franchise
