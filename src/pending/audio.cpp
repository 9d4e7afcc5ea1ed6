#include "pending/audio.h"

namespace pending {

void AudioModuleWork(std::string_view, bool) {}

}  // namespace pending

namespace pending {

namespace {
int32_t lastSoundEvent = 0;
}  // namespace

void SoundPostEvent(int32_t event)
{
    lastSoundEvent = event;
}

int32_t LastSoundEvent()
{
    return lastSoundEvent;
}

}  // namespace pending

namespace pending {

void SpeechSpeakChannel0() {}

void AudioDirectorSlot(int32_t, int32_t) {}

}  // namespace pending
