// The match's voice commands: while play calling listens, each frame's poll runs the headset's recognition pump
// and hands a recognised command to the handler that the screen or the match code set. In an online match voice
// commands are off: every operation does nothing and reports no command.
#pragma once

#include <cstdint>

namespace match {

/// Takes a recognised command and its score; true when it was used, which clears the result.
using VoiceCommandHandler = bool (*)(int32_t command, float score);

/// The "VoiceRecognition" module: its start opens the recogniser (and the headset's devices when the match's sound
/// has not), its stop closes it.
void VoiceRecognitionModule(bool start);
/// Starts listening afresh, with no handler and no result.
void VoiceRecognitionStart();
/// Stops listening; the handler and the result are dropped.
void VoiceRecognitionStop();
/// Once a frame: runs the recognition pump, then offers a command heard with a score above 0 to the handler.
void VoiceRecognitionPoll();
[[nodiscard]] bool VoiceRecognitionAvailable();
[[nodiscard]] bool VoiceIsCapturing();
[[nodiscard]] int32_t VoiceLastCommand();
[[nodiscard]] float VoiceLastScore();
void VoiceClearResult();
void VoiceSetCallback(VoiceCommandHandler handler);

/// The vocabulary of play calling: numbers, formation words and the confirmation.
inline constexpr int32_t kVoiceFirstNumber = 100;
inline constexpr int32_t kVoiceFirstFormation = 120;
inline constexpr int32_t kVoiceConfirm = 134;

}  // namespace match
