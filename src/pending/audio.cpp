#include "pending/audio.h"

#include <array>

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

namespace {
/// The office's sound flags, by index; indices outside them are no flag.
constexpr int32_t kOfficeSoundFlags = 4;
std::array<bool, kOfficeSoundFlags> officeSoundFlags{};
}  // namespace

void OfficeSoundFlag(int32_t index, bool on)
{
    if (index >= 0 && index < kOfficeSoundFlags)
        officeSoundFlags[static_cast<size_t>(index)] = on;
}

bool OfficeSoundFlagSet(int32_t index)
{
    return index >= 0 && index < kOfficeSoundFlags && officeSoundFlags[static_cast<size_t>(index)];
}

}  // namespace pending

namespace pending {

void SpeechSpeakChannel0() {}

int32_t VoiceInputState()
{
    return -1;
}

void VoiceInputUpdate() {}

void AudioDirectorSlot(int32_t, int32_t) {}

}  // namespace pending
