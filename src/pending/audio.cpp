#include "pending/audio.h"

namespace pending {

// The audio director's sound slot call that the coin toss's end makes; the director keeps no such slots yet.
void AudioDirectorSlot(int32_t, int32_t) {}

// The quarter announcement and the crowd's break reaction: the director has neither yet.
void SoundDirectorQuarter(int32_t) {}

void CrowdBreakReaction() {}

void SoundGroupEvent(int32_t, int32_t) {}

void CrowdMoodSet(int32_t) {}

void SoundStreamStop(int32_t) {}

void IntroSoundListStop() {}

void CrowdSoundStop() {}

}  // namespace pending
