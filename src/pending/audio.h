// Stand-in for the sound system: music, effects and the front end's sound, which is not written yet. Its modules start
// and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <string_view>

namespace pending {

void AudioModuleWork(std::string_view module, bool start);

}  // namespace pending
