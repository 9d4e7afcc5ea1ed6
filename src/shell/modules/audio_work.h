// The sound modules' work that is written: the match's sound starts the commentary and stops it again, and the
// match's commentary requests are bound to the commentary library. The rest of the sound modules' work is still
// done by stand-ins.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// Binds the match's commentary requests to the commentary's request entry, which answers 0 while it is stopped.
void BindCommentaryHooks();

/// The commentary's share of a sound module's start or stop; nothing for modules other than the match's sound.
void RunCommentaryModuleWork(ModuleId id, ModulePhase phase);

}  // namespace shell
