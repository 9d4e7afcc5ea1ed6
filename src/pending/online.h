// Stand-in for online play: the online kit, its front end and the match link, which is not written yet. Its modules
// start and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <string_view>

namespace pending {

void OnlineModuleWork(std::string_view module, bool start);

}  // namespace pending
