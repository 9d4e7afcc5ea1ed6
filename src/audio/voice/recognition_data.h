// The recognition data and the last recognition result. "VOICEREC.DAT" is a resource file of three items that the
// speech-recognition kit is set up from: item 0 the pronunciations of the grammar's words, item 1 the commands (a
// number and its phrase a line), item 2 the acoustic model's description. The result is written by the headset's
// recognition pump and read by the match's voice-command poll.
#pragma once

#include <cstdint>

namespace audio {

inline constexpr const char* kVoiceRecognitionFile = "VOICEREC.DAT";

/// Opens "VOICEREC.DAT" and runs the kit's four set-up steps on its items; true when the kit took them all. A
/// failing step ends the load at once, keeping what was loaded so far.
[[nodiscard]] bool VoiceRecognitionLoad();
/// Gives the kit and the file back.
void VoiceRecognitionRelease();
[[nodiscard]] bool VoiceRecognitionLoaded();

[[nodiscard]] bool VoiceResultReady();
[[nodiscard]] int32_t VoiceResultCommand();
[[nodiscard]] float VoiceResultConfidence();
/// Written by the pump when the recogniser decides.
void VoiceResultSet(int32_t command, float confidence);
/// No command (-1) and no confidence (-1.0); the ready flag drops.
void VoiceResultClear();

}  // namespace audio
