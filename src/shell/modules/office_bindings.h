// The start and stop work of the office's engine modules that the office code does. The office knows nothing of the
// module groups; which conversation tables a session reads is decided here, from the group that runs.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// The work of an office module that the office does; false for one whose work is not written yet.
bool RunOfficeModuleWork(ModuleId id, ModulePhase phase);

}  // namespace shell
