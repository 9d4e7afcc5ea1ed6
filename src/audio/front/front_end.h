// The sound front end: the game's only door to the audio library. It starts and stops the library and the
// shared-object registry from one configuration record, owns the sound heap block, keeps four fixed pools of items
// (bank slots, songs, streams, sound modules), loads banks at once or in the background through the resource
// library, loads the registry block and event map of data-defined sound behaviour, and offers one guarded call for
// every library operation that the game uses.
//
// Always: every guarded call does nothing, and answers its value for a stopped system, unless the front end is both
// started and ready; it takes the library's lock around the library call unless the configuration's no-lock flag is
// set. All calls come from the main thread. Started but not ready means the game runs silent: with audio off (a null
// configuration) or when the output could not open.
#pragma once

#include "audio/voices.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

namespace audio {

/// The start and stop results of the front end (library number 0x1C).
inline constexpr int kSndFrontAlreadyStarted = 0x1C0001;
inline constexpr int kSndFrontNotStarted = 0x1C0002;
/// What a guarded call with a byte result answers while the library is down (its -10 as a byte).
inline constexpr int kSndFrontLibraryDown = 246;
/// `SndStreamSetChunkParam` for a chunk id that names no chunk (the library's -8 as a byte).
inline constexpr int kSndFrontNoSuchChunk = 248;
inline constexpr int kSndMaxStreamEventHandlers = 5;
inline constexpr int kSndModuleNameSlots = 4;
inline constexpr int kSndSendsPerVoice = 4;
inline constexpr uint32_t kSndBankTag = 0x6C4B4E42;  // "BNKl" as a little-endian word
inline constexpr uint32_t kSndAsyncReadPriority = 100;
/// How many times a background bank whose bytes lack the bank tag is read again before its load fails.
inline constexpr int kSndBankRereadLimit = 3;
/// How many sound ticks `SndBankFree` runs while waiting for a background load before it gives the load up.
inline constexpr int kSndBankFreeTickLimit = 6000;

/// The front end's configuration (the library's own record is `SndConfig`).
struct SndFrontConfig {
    uint32_t outputWord = 0x90600;
    uint32_t heapBytes = 307200;
    uint16_t voices = 32;         ///< and the capacity of the bank-slot pool
    uint16_t modulePoolSize = 2;  ///< 0 = no module pool
    uint16_t songPoolSize = 2;
    uint16_t streamPoolSize = 5;
    uint32_t diagnostics = 0;
    int (*tickCallback)(int, int) = nullptr;
    uint32_t hostWords[2]{};  ///< handed to the library before start when the first is nonzero
    core::MemHeapId registryHeap = core::MemHeapId::Sound;
    uint8_t noLock = 0;
};

enum class SndBankLoadState : uint8_t { Idle = 0, Loading = 1, Loaded = 2, Registered = 3, Failed = 4 };
enum SndBankSlotFlag : uint8_t { kSndBankAsync = 0x01, kSndBankCallerMemory = 0x02 };

struct SndBankSlot;
using SndBankReadyCallback = void (*)(SndBankSlot* slot);

/// A bank held by the front end: where it came from, its memory and its library slot.
struct SndBankSlot {
    uint8_t flags = 0;
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
    std::byte* memory = nullptr;
    uint32_t size = 0;
    int32_t userValue = 0;
    int libraryBank = -1;
    SndBankReadyCallback callback = nullptr;
    uint8_t ready = 0;
    std::atomic<SndBankLoadState> state = SndBankLoadState::Idle;  ///< a background read's completion sets Loaded
    uint8_t rereads = 0;
    bool inUse = false;
};

/// A sequenced song: its data is read at creation into the default heap.
struct SndSong {
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
    int libraryId = -1;
    std::byte* data = nullptr;
    uint32_t size = 0;
    uint8_t owned = 1;
    bool inUse = false;
};

/// The 24-byte parameter record that a feed stream (the voice commands' headset) takes.
struct SndStreamParams {
    int32_t kind = 0;
    int32_t requestId = 0;
    int (*start)(void* user) = nullptr;
    int (*feed)(int32_t samples, const float* block, void* user) = nullptr;
    int (*chained)(int32_t samples, const float* block, void* user) = nullptr;
    void* user = nullptr;
};

/// A file-backed stream of the library with its reader memory.
struct SndStream {
    int libraryId = -1;
    int64_t lastRequest = -1;
    std::byte* buffer = nullptr;
    uint32_t bytes = 0;
    bool inUse = false;
    /// A feed stream's parameters, which its voices' feed stage reads.
    SndStreamParams params;
};

/// A resource item and file pair, as stream queues and module names take them.
struct SndItemRef {
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
};

/// A loaded sound-program module.
struct SndModule {
    int libraryId = -1;
    uint32_t keptBytes = 0;
    std::byte* data = nullptr;
    int32_t userValue = 0;
    SndItemRef secondary{nullptr, 0xFFFFFFFFu};
    bool inUse = false;
};

struct SndStreamStatusInfo {
    int32_t state = 0;
    int32_t chunkId = 0;
    int32_t positionMs = 0;
    /// A chunk's milliseconds still to play, once it has been read whole; -1 while its length is not known.
    int32_t remainingMs = -1;
};

// Life and control.
/// 0, or kSndFrontAlreadyStarted. A null configuration starts with audio off; a failed output leaves it not ready
/// and answers the output's error (the game then runs silent; see `SndLastStartError`).
[[nodiscard]] int SndSystemStart(const SndFrontConfig* config);
/// 0, or kSndFrontNotStarted; clears both flags in every case.
int SndSystemStop();
[[nodiscard]] bool SndIsStarted();
[[nodiscard]] bool SndIsReady();
/// The library's answer to the last output start, 0 when it opened.
[[nodiscard]] int SndLastStartError();
/// 1 when not running; else the sequencer step, the bank poll and the tick callback (its result, 0 without).
int SndTick();
void SndStopAll();
void SndPreconfigure(const SndFrontConfig& config);
void SndLockApi();
void SndUnlockApi();
/// 1 when not running, kSndFrontLibraryDown when the library is down, else 0.
int SndSetMasterVolume(int volume);

// Banks.
[[nodiscard]] SndBankSlot* SndBankLoad(core::ResFileT* file, uint32_t item, int32_t userValue);
/// Writes the slot at once; the callback gets it when it is ready. Null slot when audio is down or the pool full.
void SndBankLoadAsync(core::ResFileT* file, SndBankSlot*& slot, uint32_t item, int32_t userValue,
                      SndBankReadyCallback callback, uint8_t allocationFlags);
/// Ticks the sound system until a background load is ready (or has failed), then frees everything of the slot.
void SndBankFree(SndBankSlot* slot);
[[nodiscard]] int SndBankIsReady(const SndBankSlot* slot);
[[nodiscard]] core::ResFileT* SndBankFile(const SndBankSlot* slot);
[[nodiscard]] uint32_t SndBankItem(const SndBankSlot* slot);
/// kSndNoFreeVoice (-9) when the capacity is below the bank's size.
[[nodiscard]] int SndBankMove(SndBankSlot* slot, std::span<std::byte> memory);
/// Runs one step of the background loads; part of `SndTick`.
void SndBankPoll();
/// The voice handle; -1 when the slot is not ready; 0 when not running.
[[nodiscard]] int32_t SndBankPlayParams(const SndPlayParams& params, const SndBankSlot* slot, uint32_t patch);
void SndPlayParamsInit(SndPlayParams& params);

// Voices: 1 when not running unless noted.
int SndVoiceStop(int32_t voice);
int SndVoiceRelease(int32_t voice);
/// 0 when not running.
[[nodiscard]] int SndVoiceIsDone(int32_t voice);
int SndVoiceSetVolume(int32_t voice, int volume);
int SndVoiceFade(int32_t voice, int ticks, int volume);
int SndVoiceSetParam(int32_t voice, uint16_t rate);

// Songs.
[[nodiscard]] SndSong* SndSongCreate(core::ResFileT* file, uint32_t item);
void SndSongDestroy(SndSong* song);
int SndSongStop(SndSong* song);
/// Whether it is neither playing nor paused (true when not running).
[[nodiscard]] bool SndSongIsStopped(const SndSong* song);
/// Starts a song on a bank slot; the library id or a negative code.
int SndSongPlay(SndSong* song, const SndBankSlot* bank);

// Streams.
[[nodiscard]] SndStream* SndStreamCreate(uint32_t dataBytes, int32_t formatA, int32_t formatB, core::MemHeapId heap);
/// Queues an item with its pre-buffer time in ms (a negative one holds it until its chunk's hold value is set, 0 plays
/// at once); the last argument is not read. The request id, which is also its chunk id; -1 when not running or
/// refused.
[[nodiscard]] int64_t SndStreamQueue(SndStream* stream, const SndItemRef* source, int32_t prebufferMs, int32_t b);
void SndStreamDestroy(SndStream* stream);
int SndStreamStop(SndStream* stream);
/// Ticks 0 or less set the volume at once.
int SndStreamFade(SndStream* stream, int ticks, int volume);
int SndStreamSetVolume(SndStream* stream, int volume);
/// Channel 1 at 270 degrees, channel 2 at 90 degrees.
int SndStreamSetStereo(SndStream* stream);
/// State 0 when not running. The play position stays 0: the library does not count stream time in ms yet.
int SndStreamStatus(const SndStream* stream, SndStreamStatusInfo& status);
[[nodiscard]] int SndStreamGetVolume(const SndStream* stream);
/// -1 when not running.
int SndStreamChunkState(const SndStream* stream, int64_t chunkId, SndStreamStatusInfo& status);
/// Whether the stream is playing or still has queued data.
[[nodiscard]] bool SndStreamBusy(const SndStream* stream);
/// The gain of one of the stream's effect sends, level 0..127; kSndBadHandle for a send beyond kSndMaxSends.
int SndStreamSetSend(SndStream* stream, int send, int level);
/// Parameter A: the level, 0..127, of the stream's sound into the effect sends.
int SndStreamSetParamA(SndStream* stream, int32_t value);
/// 0 done, kSndFrontNoSuchChunk, kSndFrontLibraryDown.
int SndStreamSetChunkParam(int64_t chunkId, int32_t value);
/// Puts a feed stage, at the parameters' request id as its priority, into each of the stream's voices, after calling
/// their start: every block the stream plays goes to their feed. Run unguarded and always locked; kSndBadHandle for
/// no stream.
int SndStreamSetParams(SndStream* stream, const SndStreamParams& params);
/// Takes the feed stage of that request id out of the stream's voices.
int SndStreamCancel(SndStream* stream, int32_t requestId);
/// At most five handlers; the handler's index, or -1 when all are taken.
int SndAddStreamEventHandler(void (*handler)(int stream, int event));
void SndRemoveStreamEventHandler(void (*handler)(int stream, int event));

// Effects.
/// Creates effect bus `slot` at a level (0..1) from a preset's bytes.
int SndEffectCreate(int32_t a, int slot, float level, std::span<const uint8_t> parameters);
void SndEffectDestroy(int slot);

// Modules and event data.
/// Null also without a module pool.
[[nodiscard]] SndModule* SndModuleLoad(core::ResFileT* file, uint32_t item, core::ResFileT* secondaryFile,
                                       uint32_t secondaryItem, int32_t userValue);
void SndModuleUnload(SndModule* module);
/// The name "ZIRI%02d" of the name slot taken for the pair; empty when all four are taken.
[[nodiscard]] std::string_view SndModuleName(const SndItemRef* pair);
[[nodiscard]] const SndItemRef* SndModuleResolve(std::string_view name);
/// The registration result; a negative code when an item is missing or damaged.
[[nodiscard]] int SndLoadEventData(core::ResFileT* file, uint32_t item);
void SndUnloadEventData();
[[nodiscard]] bool SndEventDataLoaded();
[[nodiscard]] int SndEventRuntimeStart(uint32_t bytes, int32_t a);
void SndEventRuntimeStop();

}  // namespace audio
