// The start and stop work of the office's engine modules that the office code does. The office knows nothing of the
// module groups; which conversation tables a session reads is decided here, from the group that runs.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// The work of an office module that the office does; false for one whose work is not written yet.
bool RunOfficeModuleWork(ModuleId id, ModulePhase phase);

/// The start of the match module: the match's input context, then the set-up of the match's services; whether a
/// match is ready.
bool MatchModuleStart();
/// The end of a match, from the match module's stop and from a match's end: the match flow stops and is reset, the
/// link to a linked player closes, and the resource library's wait for each load is lowered by one.
void OfficeMatchEnd();

}  // namespace shell
