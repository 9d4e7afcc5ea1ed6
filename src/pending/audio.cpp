#include "pending/audio.h"

namespace pending {

void AudioModuleWork(std::string_view, bool) {}

}  // namespace pending
