#include "pending/audio.h"

namespace pending {

void AudioModuleWork(std::string_view, bool) {}

}  // namespace pending

namespace pending {}  // namespace pending

namespace pending {
namespace {
MusicStreamLog musicStream;
}  // namespace

bool MusicStreamOpen(std::string_view)
{
    ++musicStream.opened;
    return false;
}

void MusicStreamStart()
{
    ++musicStream.started;
}

void MusicStreamStop()
{
    ++musicStream.stopped;
}

void MusicStreamPause() {}

void MusicStreamResume() {}

void MusicStreamService() {}

bool MusicStreamPlayingOrPaused()
{
    return false;
}

void MusicStreamSetLevel(int32_t hundredthsOfDecibel)
{
    musicStream.level = hundredthsOfDecibel;
}

MusicStreamLog MusicStreamCalls()
{
    return musicStream;
}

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

int32_t VoiceInputState()
{
    return -1;
}

void VoiceInputUpdate() {}

}  // namespace pending
