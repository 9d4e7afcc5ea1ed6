// Man coverage, the press at the line and the pre-snap alignment of the defenders.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t ManCoverUpdate(AssignEntity& entity);
uint8_t PressStart(AssignEntity& entity);
uint8_t PressUpdate(AssignEntity& entity);
uint8_t PressCheck(AssignEntity& entity);
uint8_t AlignStart(AssignEntity& entity);
uint8_t AlignUpdate(AssignEntity& entity);

void ManFollowStep(FieldPlayer& player, FieldPlayer& receiver);
void TrailStep(FieldPlayer& player, FieldPlayer& receiver);
void TrailAimAdjust(FieldPlayer& player, FieldPlayer& receiver);
/// Whether the man defender jams his receiver now.
bool PressDecision(FieldPlayer& player, FieldPlayer& receiver);
/// At the receiver's break, once his defender has reacted: the man turn that the break asks for, pushed in front of
/// the coverage; true when one was pushed.
bool RouteBreakRead(FieldPlayer& player, FieldPlayer& receiver, AssignEntity& entity);
/// Moves the defender toward his alignment spot and facing; true when a positioning move started.
bool AlignToSpot(FieldPlayer& player, core::Vec2T spot, int32_t facing);
[[nodiscard]] int32_t RouteHeadingOf(const FieldPlayer& receiver);
[[nodiscard]] int32_t ReceiverRouteHeading(const FieldPlayer& receiver);

}  // namespace match
