// Pass blocking (command 31): the blocker sets up between the rush and what he protects (the ball, its holder or
// its target, or the nearest receiver), steers against the defender he is engaged with, and may turn into a run
// block. Its interrupt and check also serve the run block and the pulls.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct PassBlockWork;

/// Byte 2 of command 31.
inline constexpr uint8_t kPassBlockEarlyShed = 0x01;
inline constexpr uint8_t kPassBlockProtectReceiver = 0x02;
/// A set point of 99999 in both coordinates is none.
inline constexpr float kNoSetPoint = 99999.0f;

/// The ticks of a hold-time byte: bits 5-7 whole seconds, bits 0-4 thirty-firsts of a second.
[[nodiscard]] int32_t HoldTimeTicks(uint8_t code, bool ignoreSeconds);
/// The hold-time byte for ticks left.
[[nodiscard]] uint8_t HoldTimeCode(int32_t ticks);

uint8_t PassBlockStart(AssignEntity& entity);
/// Block mode 0 and the contact released; answers 1.
uint8_t PassBlockInterrupt(AssignEntity& entity);
uint8_t PassBlockUpdate(AssignEntity& entity);
uint8_t PassBlockCheck(AssignEntity& entity);

void QueueBlockStanceTurn(FieldPlayer& player, uint8_t variant, int32_t heading);
void PassBlockGuardRefresh(PassBlockWork& work);
[[nodiscard]] bool PassBlockSetupOver(const FieldPlayer& player, const FieldPlayer* defender);
void PassBlockSetupSteer(const FieldPlayer* defender, FieldPlayer& player, PassBlockWork& work, core::Vec2T ballSpot);
void PassBlockProtectSteer(PassBlockWork& work, const FieldPlayer* defender, FieldPlayer& player, core::Vec2T ballSpot);
/// Whether the blocker already stands between the defender and what he protects; hg and pg are the headings from the
/// guard point to the defender and to the blocker.
[[nodiscard]] bool PassBlockIsBetween(const FieldPlayer& defender, const FieldPlayer& player,
                                      const FieldPlayer* protectee, core::Vec2T ballSpot, int32_t hg, int32_t pg);
void PassBlockPocketSteer(PassBlockWork& work, FieldPlayer& player, const FieldPlayer* protectee,
                          core::Vec2T protecteePosition, core::Vec2T ballSpot);
void BlockerLookAtDefender(const FieldPlayer* defender, FieldPlayer& player);
void BlockerAvoidObstacle(FieldPlayer& player, PassBlockWork& work);
void PassBlockReleaseMark(const FieldPlayer* defender, FieldPlayer& player, PassBlockWork& work);
[[nodiscard]] bool PassBlockToRunBlock(const FieldPlayer& player);

}  // namespace match
