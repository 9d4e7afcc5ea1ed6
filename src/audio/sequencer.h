// The sequencer: 16 slots that play compact note sequences (a 16-channel event stream) through the voices of a
// registered bank, advanced in the 10 ms voice tick. Note-on plays a patch, note-off releases it, controllers set
// volume, pan, bend and loops. An id is the slot | a serial; a negative id marks a free slot.
#pragma once

#include "audio/voices.h"

#include <cstdint>
#include <span>

namespace audio {

inline constexpr int kSndSequenceSlots = 16;
inline constexpr int kSndNoteEntries = 24;
inline constexpr uint8_t kSndDrumChannel = 9;
inline constexpr uint32_t kSndNoDrumBank = 0x80000000u;

enum class SndSeqStatus : uint8_t { Stopped = 2, Playing = 3, Paused = 5, PlayingEnd = 6 };

void SndSeqInit();
void SndSeqShutdown();
/// The id, kSndNotRunning, or kSndNoFreeVoice when no slot is free. `data` must outlive the sequence.
[[nodiscard]] int SndSeqPlay(const SndPlayParams& params, std::span<const uint8_t> data, int bankSlot,
                             uint32_t patchBase, uint32_t drumBase);
[[nodiscard]] int SndSeqStop(int id);
void SndSeqStopAll();
[[nodiscard]] int SndSeqPause(int id);
[[nodiscard]] int SndSeqResume(int id);
/// A code of SndSeqStatus, or a negative code.
[[nodiscard]] int SndSeqState(int id);
[[nodiscard]] int SndSeqSetVolume(int id, int volume);
[[nodiscard]] int SndSeqGetVolume(int id);
[[nodiscard]] int SndSeqFade(int id, int ticks, int volume);
[[nodiscard]] int SndSeqSetDirection(int id, uint16_t azimuth);

}  // namespace audio
