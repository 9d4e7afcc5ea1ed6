// The start and stop work of the match's engine modules that the office and the front end run as well: the tick
// clock, the game clock, the controller reads and the playbook block in the game's state group, the cameras' hold
// on the scene's view, the game options, and the shared animation slots that the front end's celebrations take. What
// each of these modules does in a match alone is the match's own, and goes to it.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// The work of a match module that is written; false for one whose work is still to come.
bool RunMatchModuleWork(ModuleId id, ModulePhase phase);

}  // namespace shell
