// The start and stop work of the match modules of the on-field world: the balls, the collision tables, the critical
// moments, the replay recorder and the teams of the match. Each start registers its state block in the game's state
// group, which the game's state module made; the stops only forget, for the blocks go with the group.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// The work of a module of the on-field world; false for any other module.
bool RunWorldModuleWork(ModuleId id, ModulePhase phase);

/// The in-play event list of a match, made with the game's state group and gone with it.
void StartMatchEventList();
void StopMatchEventList();

}  // namespace shell
