// Stop and sharp-turn decisions of moving people: whether a person about to stop or turn sharply plays a stop or
// turn animation in place of the wanted one.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// The animation to play in place of the wanted one (the wanted one when no stop or turn applies).
[[nodiscard]] uint16_t StopTurnChoice(FieldEntity& person, uint16_t wanted);
[[nodiscard]] uint16_t CarrierStopTurnChoice(FieldEntity& person, uint16_t wanted);
[[nodiscard]] uint16_t FreeStopTurnChoice(FieldEntity& person, uint16_t wanted);
[[nodiscard]] bool SharpTurnAllowed(FieldPlayer& player);
/// Starts a stop-turn animation when one applies; whether one started.
bool StopTurnStart(FieldEntity& person);
[[nodiscard]] int32_t RunCycleFrames(FieldEntity& person);
[[nodiscard]] bool StartRunTurnedAway(FieldEntity& person);

}  // namespace match
