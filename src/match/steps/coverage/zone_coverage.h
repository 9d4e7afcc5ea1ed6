// Zone coverage and the quarterback spy: the update handlers of the flat, hook, curl-flat and deep zones, which keep
// a defender in his area between the receivers while he reads run or pass, and the spy's shadowing of the passer.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t FlatZoneUpdate(AssignEntity& entity);
uint8_t HookZoneUpdate(AssignEntity& entity);
uint8_t CurlFlatZoneUpdate(AssignEntity& entity);
uint8_t DeepZoneUpdate(AssignEntity& entity);
uint8_t SpyUpdate(AssignEntity& entity);
/// 1 when a jam of the receiver started.
uint8_t ZoneJam(FieldPlayer& defender, FieldPlayer& receiver);
void DeepZonePosition(FieldPlayer& player, core::Vec2T& point);
void ClearSpyFlags(FieldPlayer& player);

}  // namespace match
