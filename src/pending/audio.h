// Stand-in for a call of the audio director that the match's screen cells name and no sound Part specifies.
#pragma once

#include <cstdint>

namespace pending {

/// The audio director's sound slot call: the coin toss's end gives slot 4 (the crowd) the value 500; nothing is heard.
void AudioDirectorSlot(int32_t slot, int32_t value);

}  // namespace pending
