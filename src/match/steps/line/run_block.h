// Run blocking (command 33): the blocker drives toward his man or a free defender, dodges teammates, hands a man
// over, piles on after the play, and may turn into a pass block.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct RunBlockWork;

uint8_t RunBlockStart(AssignEntity& entity);
uint8_t RunBlockUpdate(AssignEntity& entity);

[[nodiscard]] bool RunBlockToPassBlock(const FieldPlayer& player);
void RunBlockSteer(RunBlockWork& work, FieldPlayer& player, const FieldPlayer* defender);
void RunBlockFree(RunBlockWork& work, FieldPlayer& player);
void RunBlockDodge(FieldPlayer& player, RunBlockWork& work);
void RunBlockLookAt(const FieldPlayer* defender, FieldPlayer& player);
bool RunBlockHandOver(FieldPlayer& defender, FieldPlayer& player);
bool RunBlockPileOn(FieldPlayer& player);

}  // namespace match
