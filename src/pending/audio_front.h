// Stand-ins for the sound front end that the audio director's music, crowd and replay sound call: the cue player and
// its categories, the category streams, the sound set's bank queue and the shared-object registry. None of it exists
// yet, so nothing is heard; each call is recorded, so that the director's choices can be seen, and a stream reports the
// state that a test gives it.
#pragma once

#include "core/math/vector.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pending {

inline constexpr int32_t kNothingPlayed = 0x7FFFFFFF;

// The cue player and its categories.
struct CuePlay {
    int32_t cue = 0;
    int32_t volume = 0;
    bool positioned = false;
    core::Vec3T position{};
    int32_t pan = -1;  ///< set for a cue played at a pan
};
int32_t SndPlayCue(int32_t cue, const core::Vec3T* position, int32_t volume);
int32_t SndPlayCueDefault(int32_t cue, const core::Vec3T* position);
int32_t SndPlayCueAtPan(int32_t cue, int32_t volume, int32_t pan);
void SndCueStop(int32_t cue);
void SndCueSetVolumeMirrored(int32_t cue, int32_t ticks, int32_t volume);
[[nodiscard]] bool SndCueIsPlaying(int32_t cue);
/// A cue queued to play after that many frames; false when the 16 delayed-cue slots are taken.
bool SndDelayedCueQueue(int32_t cue, const core::Vec3T* position, int32_t frames);
[[nodiscard]] int32_t SndCategoryVolume(int32_t category, int32_t volume);
/// The category's level, 0..255.
[[nodiscard]] int32_t SndCategoryLevel(int32_t category);
void SndCategorySetLevel(int32_t category, int32_t value);
void SndCategoryFade(int32_t category, int32_t ticks, int32_t volume);
void SndDirectorFrame(float timeStep);
[[nodiscard]] std::vector<CuePlay>& CuePlays();

// The front end.
[[nodiscard]] bool SndIsReady();
void SetSndReady(bool ready);
int32_t SndTick();
[[nodiscard]] bool SndVoiceIsDone(int32_t voice);
void SndVoiceFade(int32_t voice, int32_t ticks, int32_t volume);
void SndVoiceSetParam(int32_t voice, int32_t rate);
void SndVoiceStop(int32_t voice);
void SndStopAllSongs();
/// Whether the stand-in's voices report themselves done (they do unless a test holds them), and the last playback
/// rate set on a voice.
void SetVoicesDone(bool done);
[[nodiscard]] int32_t LastVoiceRate();

// The category streams.
struct SndStream;
enum class StreamState : int32_t { Idle = 0, Ending = 1, Playing = 2 };
struct SndStreamStatusInfo {
    StreamState state = StreamState::Idle;
    int32_t chunk = -1;
    int32_t positionMs = 0;
};
struct SndChunkInfo {
    int32_t state = 0;
    int32_t msLeft = -1;  ///< -1 when the chunk reports no time
};
[[nodiscard]] SndStream* SndGetStream(int32_t category);
int32_t SndStreamQueue(SndStream* stream, core::ResFileT* file, int32_t item, int32_t a, int32_t b);
void SndStreamFade(SndStream* stream, int32_t ticks, int32_t volume);
void SndStreamStop(SndStream* stream);
void SndStreamSetVolume(SndStream* stream, int32_t volume);
[[nodiscard]] int32_t SndStreamGetVolume(SndStream* stream);
void SndStreamSetStereo(SndStream* stream);
void SndStreamSetSend(SndStream* stream, int32_t send, int32_t volume);
[[nodiscard]] SndStreamStatusInfo SndStreamStatus(SndStream* stream);
[[nodiscard]] SndChunkInfo SndStreamChunkState(int32_t chunk);
int32_t SndStreamSetChunkParam(int32_t chunk, int32_t value);
/// What the stand-in's stream did: its queued items in order, and what a test makes it report.
struct StreamLog {
    std::vector<int32_t> queued;
    std::vector<int32_t> queueArguments;
    int32_t volume = 127;
    int32_t fades = 0;
    int32_t lastFadeTicks = 0;
    int32_t stops = 0;
    SndStreamStatusInfo status{};
    SndChunkInfo chunk{};
};
[[nodiscard]] StreamLog& StreamOf(int32_t category);
void ResetFrontEnd();

// The sound set's bank queue.
using BankReadyCallback = void (*)(int32_t slot);
int32_t SndSetBankRequest(int32_t slot, core::ResFileT* file, int32_t item, BankReadyCallback callback);
[[nodiscard]] int32_t SndSetBankItem(int32_t slot);  ///< the item resident in the slot, -1 for none
[[nodiscard]] bool SndSetBankReady(int32_t slot);
[[nodiscard]] core::ResFileT* SndSetFile();
struct BankRequest {
    int32_t slot = 0;
    int32_t item = 0;
};
[[nodiscard]] std::vector<BankRequest>& BankRequests();

// The shared-object registry.
struct ShrObject;
struct ShrQuery {
    const char* name = nullptr;
    uint16_t blockId = 0;
    uint16_t nameId = 0;
};
struct ShrHandle {
    void* entry = nullptr;
    int32_t stamp = -3;
};
struct ShrListener {
    ShrListener* next = nullptr;
    ShrListener* previous = nullptr;
    void (*callback)(const int32_t* value, uint32_t user) = nullptr;
    uint32_t user = 0;
};
int32_t ShrFindClassLocked(ShrHandle& handle, const ShrQuery& query);
int32_t ShrCreateObjectLocked(ShrHandle& handle, const void* payload, ShrObject*& out);
int32_t ShrSendUpdateLocked(ShrObject* object, const void* payload);
int32_t ShrFinishLocked(ShrObject* object);
int32_t ShrFindVariableLocked(ShrHandle& handle, const ShrQuery& query);
int32_t ShrWatchVariableLocked(ShrHandle& handle, ShrListener& node);
int32_t ShrUnwatchVariableLocked(ShrHandle& handle, ShrListener& node);
/// The registry's heap, from which the game's event holders are taken under the registry's lock.
[[nodiscard]] void* ShrHolderAlloc(size_t size);
void ShrHolderFree(void* block);
/// The stand-in's shared objects: how many live, and the last payload words sent to one.
struct SharedObjectLog {
    int32_t created = 0;
    int32_t finished = 0;
    std::vector<int32_t> lastPayload;
    const char* lastClass = nullptr;
};
[[nodiscard]] SharedObjectLog& SharedObjects();

}  // namespace pending
