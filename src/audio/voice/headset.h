// The headset: the user talks to the game through its microphone and hears a sound stream of the game in its
// earpiece. This owns the list of known headsets ("headsets.ini"), the choice of the headset's devices, the looping
// capture buffer and how captured audio is read, the per-frame recognition pump with its states, and the headset
// output path. Audio is 16-bit mono at 16384 samples a second. Everything runs on the main thread.
//
// Always: a device that could not be made stays absent, and every operation on it does nothing; the last
// recognition result is -1 with score -1.0 while there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace audio {

inline constexpr uint32_t kVoiceRate = 16384;
inline constexpr uint32_t kVoiceBytesPerSecond = kVoiceRate * 2;
inline constexpr uint32_t kVoiceBlockAlign = 2;
inline constexpr uint32_t kVoiceCaptureBlocks = 16;
inline constexpr uint32_t kVoiceSampleBufferBytes = 65536;
inline constexpr uint32_t kVoiceMostReadBytes = 9000;
inline constexpr uint32_t kVoiceOutputBlockSamples = 655;
inline constexpr uint32_t kVoiceAccumulatorSamples = 2 * kVoiceOutputBlockSamples;
inline constexpr uint32_t kVoiceOutputBufferBytes = 98304;
inline constexpr size_t kHeadsetNameSlot = 128;  ///< a name of at most 127 characters and its end
inline constexpr const char* kHeadsetListFile = "headsets.ini";

/// The capture block: an eighth of a second when that is at least 8192 bytes a second, else 1024 bytes, in whole
/// sample frames.
[[nodiscard]] uint32_t VoiceCaptureBlockBytes(uint32_t bytesPerSecond, uint32_t blockAlign);

/// The entries of a headset list's text: one a line, leading blanks and line ends skipped, each cut to its slot.
[[nodiscard]] std::vector<std::string> HeadsetListParse(std::string_view text);
/// The list of "headsets.ini", loading it when it is not loaded.
[[nodiscard]] const std::vector<std::string>& HeadsetListGet();

enum class HeadsetFindResult : int32_t { NoneChosenBefore = 0, Rechosen = 1, Unchanged = 2 };

/// The first device whose description is exactly an entry of the list (case matters), or none.
[[nodiscard]] std::optional<std::string> HeadsetPick(const std::vector<std::string>& list,
                                                     const std::vector<std::string>& devices);
/// What a find answers on going from the choice before to the one found: Unchanged when they are the same, else
/// Rechosen when a headset had been chosen before (also when it is gone now) and NoneChosenBefore when none had.
[[nodiscard]] HeadsetFindResult HeadsetFindAnswer(const std::optional<std::string>& before,
                                                  const std::optional<std::string>& found);

/// Loads the list, makes the buffers, opens capture and output on the default devices and looks for a headset;
/// true when one was found.
[[nodiscard]] bool VoiceHeadsetInit();
/// Chooses the first capture device whose description is exactly an entry of the list (case matters); the same
/// choice as before answers Unchanged and changes nothing, another reopens capture and output on it.
HeadsetFindResult VoiceHeadsetFind();
/// The chosen headset's description, or none.
[[nodiscard]] std::optional<std::string> VoiceHeadsetChosen();
[[nodiscard]] bool VoiceDevicesOpen();
/// Frees the list and the buffers, and closes every device.
void VoiceDevicesRelease();

bool VoiceCaptureOpen();
bool VoiceOutputOpen();
/// Starts the capture buffer afresh, looping; and stops it.
bool VoiceCaptureStart();
void VoiceCaptureStop();
/// Copies what was captured since the last read, at most `bytes`; false when no whole block is ready.
bool VoiceCaptureRead(std::span<uint8_t> destination, uint32_t& bytes);

/// Appends samples to the headset output and plays each block of 655 as it fills; with none, the samples waiting
/// are padded with silence to a block and played.
void VoiceOutputPush(std::optional<std::span<const float>> samples);
void VoiceOutputStop();
/// What the output holds: samples waiting for a block, the write offset and the blocks played.
struct VoiceOutputState {
    uint32_t waiting = 0;
    uint32_t writeOffset = 0;
    uint32_t blocksPlayed = 0;
    uint32_t half = 0;
};
[[nodiscard]] VoiceOutputState VoiceOutputGetState();

// The recogniser.
enum class VoiceRecState : uint8_t { Closed = 0, Listening = 2, Forcing = 3, Idle = 4 };
inline constexpr int32_t kVoiceNoCommand = -1;
inline constexpr float kVoiceNoScore = -1.0f;

/// Makes the sample buffer and loads the recognition data; false, with everything closed again, on failure.
[[nodiscard]] bool VoiceRecOpen();
/// Only when loaded: starts a fresh utterance and the capture buffer.
void VoiceRecListen();
/// One step a frame while listening: reads what was captured, feeds it to the recogniser and takes its result.
void VoiceRecPump();
void VoiceRecClose();
[[nodiscard]] VoiceRecState VoiceRecGetState();
[[nodiscard]] bool VoiceRecListening();
[[nodiscard]] int32_t VoiceRecStepCounter();

}  // namespace audio
