// Stand-in for the sound system: music, effects and the front end's sound, which is not written yet. Its modules start
// and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <cstdint>
#include <string_view>

namespace pending {

void AudioModuleWork(std::string_view module, bool start);

/// Posts a sound event with no position and no object (63 ends an actor scene); nothing is heard while there is
/// no sound system, and the last event posted is kept so that callers can be seen to post it.
void SoundPostEvent(int32_t event);
[[nodiscard]] int32_t LastSoundEvent();

}  // namespace pending

namespace pending {

// The audio director's commentary and headset voice, which the sets' frame callbacks call. Not written yet: each
// does nothing, and the game has no commentary.
/// The commentary's channel 0 is told to speak when the speech stream is idle.
void SpeechSpeakChannel0();

/// The audio director's sound slot call: the coin toss's end gives slot 4 (the crowd) the value 500; nothing is heard
/// yet.
void AudioDirectorSlot(int32_t slot, int32_t value);

}  // namespace pending
