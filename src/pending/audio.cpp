#include "pending/audio.h"

namespace pending {

void AudioModuleWork(std::string_view, bool) {}

namespace {
UiSoundRequest lastUiSound;
}  // namespace

void UiSoundPlay(int32_t context, int32_t sound, int32_t volume)
{
    lastUiSound = {context, sound, volume};
}

UiSoundRequest LastUiSound()
{
    return lastUiSound;
}

}  // namespace pending

namespace pending {

void MusicFadeOutAndSettle(uint32_t, uint32_t) {}

}  // namespace pending
