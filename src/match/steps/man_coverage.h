// Man coverage, the press at the line and the pre-snap alignment of the defenders.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t ManCoverUpdate(FieldPlayer& player);
uint8_t PressStart(FieldPlayer& player);
uint8_t PressUpdate(FieldPlayer& player);
uint8_t PressCheck(FieldPlayer& player);
uint8_t AlignStart(FieldPlayer& player);
uint8_t AlignUpdate(FieldPlayer& player);

void ManFollowStep(FieldPlayer& player, FieldPlayer& receiver);
void TrailStep(FieldPlayer& player, FieldPlayer& receiver);
void TrailAimAdjust(FieldPlayer& player, FieldPlayer& receiver);
/// Whether the man defender jams his receiver now.
bool PressDecision(FieldPlayer& player, FieldPlayer& receiver);
void RouteBreakRead(FieldPlayer& player, FieldPlayer& receiver);
void AlignToSpot(FieldPlayer& player);
[[nodiscard]] int32_t RouteHeadingOf(const FieldPlayer& receiver);
[[nodiscard]] int32_t ReceiverRouteHeading(const FieldPlayer& receiver);

}  // namespace match
