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

void IntroSoundStart(int32_t, int32_t) {}

bool SoundSystemReady()
{
    return false;
}

bool SoundStreamRunning(int32_t)
{
    return false;
}

int32_t SoundStreamPosition(int32_t)
{
    return 0;
}

int32_t SoundStreamSection(int32_t)
{
    return 0;
}

void SoundStreamSwitchSection(int32_t, int32_t) {}

}  // namespace pending
