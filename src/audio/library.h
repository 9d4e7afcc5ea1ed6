// The audio library's spine: its one state, configuration, start and stop, the lock shared with the audio service
// thread, the tick, update and periodic callback lists, the render loop that interleaves 10 ms voice ticks with
// mixing, the library heap over a caller's block and the library's random generator.
//
// Always: every operation except the configuration calls answers kSndNotRunning while the library is stopped; all
// state the audio thread touches is changed only under `SndLock`. Ticks are 10 ms of output: at 44100 Hz they are
// 432 and 448 frames long in turn, multiples of 16 whose running sum follows 441 a tick.
#pragma once

#include "audio/snd_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace audio {

inline constexpr int kSndMaxChannels = 6;
inline constexpr int kSndMaxSends = 4;
inline constexpr int kSndMaxVoiceClasses = 4;
inline constexpr uint16_t kSndDefaultVoiceClass = 0x0024;
inline constexpr int kSndTickListSize = 6;
inline constexpr int kSndUpdateListSize = 6;
inline constexpr int kSndLoaderListSize = 4;
inline constexpr int kSndMaxStreamSlots = 32;

enum class SndLatencyClass : uint8_t { Normal = 0, Higher20 = 1, Higher50 = 2, Lower10 = 255 };

/// The configuration record. Callers get it whole, change a field and set it back.
struct SndConfig {
    uint16_t minRate = 11025;
    uint16_t maxRate = 48000;
    uint8_t minChannels = 1;
    uint8_t maxChannels = 2;
    uint8_t maxVoices = 255;
    uint8_t capability = 0;
    // The settable part, which `SndSetConfig` takes over.
    uint32_t randomSeed = 0;
    uint16_t bankSlots = 16;
    uint16_t rate = 44100;
    uint16_t voices = 32;
    SndLatencyClass latencyClass = SndLatencyClass::Normal;
    float callbackPeriodMs = -1.0f;  // -1 means 20 ms
    uint8_t stealEqual = 1;
    uint8_t simd = 1;
    uint8_t qualityPercent = 25;
    uint8_t streamSlots = 16;
    uint8_t channels = 2;
    uint8_t lfe = 0;
    uint8_t reservePercent = 90;
    uint8_t voiceClassCount = 1;
    std::array<uint16_t, kSndMaxVoiceClasses> voiceClasses{kSndDefaultVoiceClass};
    // Stored and returned for the host; the library does not use them.
    void (*hostCallback)() = nullptr;
    uint32_t hostWords[2]{};
};

/// Where the mixed output goes: the host's sound device, or a file that is written only when asked to render.
enum class SndOutputKind : uint8_t { Device, File };

// Start and stop.
[[nodiscard]] int SndSetHeap(int zero, std::span<std::byte> block);
[[nodiscard]] int SndGetHeap(int zero, std::span<std::byte>& block);
/// Starts the library with the stored configuration; the version word is not interpreted.
[[nodiscard]] int SndLibStart(uint32_t version);
/// Stops the library and forgets the heap block.
int SndLibShutdown();
/// Stops and restarts the output with the pending mode, rate and voice count; kSndBadRequest while anything sounds.
[[nodiscard]] int SndLibReconfigure();
[[nodiscard]] bool SndLibIsStarted();
/// Chooses the output for the next start. With `File`, nothing plays on its own: `SndRenderToFile` mixes.
void SndSetOutputKind(SndOutputKind kind, std::string path = {});

// Configuration.
[[nodiscard]] int SndGetConfig(SndConfig& config);
[[nodiscard]] int SndSetConfig(const SndConfig& config);
[[nodiscard]] int SndSetBankSlots(int zero, uint16_t slots);
[[nodiscard]] int SndGetBankSlots(int zero, uint16_t& slots);
[[nodiscard]] int SndSetStreamSlots(int zero, uint8_t slots);
[[nodiscard]] int SndSetStealEqual(int zero, bool stealEqual);
[[nodiscard]] int SndSetRandomSeed(int zero, uint32_t seed);
[[nodiscard]] int SndSetSimd(int zero, bool simd);
[[nodiscard]] int SndSetLatencyClass(int zero, SndLatencyClass latency);
/// A non-negative rate in Hz is stored as its period 1000/rate; a negative value is stored as it is.
[[nodiscard]] int SndSetCallbackRate(float rate);
[[nodiscard]] float SndGetCallbackRate();
[[nodiscard]] int SndSetQuality(int zero, float quality);
[[nodiscard]] float SndGetQuality();
[[nodiscard]] int SndSetReserve(int zero, float reserve);
[[nodiscard]] float SndGetReserve();
[[nodiscard]] int SndClampRate(int zero, uint32_t wanted, uint16_t& rate);
/// While running the rate waits for `SndLibReconfigure`.
[[nodiscard]] int SndSetRate(int zero, uint32_t rate);
[[nodiscard]] int SndGetRateSetting(int zero, uint16_t& rate);
[[nodiscard]] int SndGetMaxVoices(int zero, uint8_t& voices);
/// While running the count waits for `SndLibReconfigure`.
[[nodiscard]] int SndSetVoiceCount(int zero, uint16_t count);
[[nodiscard]] int SndGetVoiceCount(int zero, uint16_t& count);
void SndSetHostCallback(void (*callback)());
void SndSetHostWords(uint32_t first, uint32_t second);

// Locking and callbacks.
void SndLock();
void SndUnlock();
/// Makes the library and the shared-object registry share the registry's recursive lock.
void SndUseRegistryLock(void (*lock)(), void (*unlock)());
using SndCallback = void (*)();
/// Runs on every voice tick in the audio thread; kSndNoFreeVoice once six are held.
[[nodiscard]] int SndAddTickCallback(SndCallback callback);
void SndRemoveTickCallback(SndCallback callback);
/// Runs on each `SndUpdate`, on the caller's thread; kSndNoFreeVoice once six are held.
[[nodiscard]] int SndAddUpdateCallback(SndCallback callback);
void SndRemoveUpdateCallback(SndCallback callback);
void SndUpdate();
/// Runs the tick list; the voice tick calls it first.
void SndRunTickCallbacks();

/// A node of the periodic list, run on the audio thread each time the callback counter advances.
struct SndPeriodicNode {
    SndPeriodicNode* next = nullptr;
    SndPeriodicNode* previous = nullptr;
    void (*callback)(SndPeriodicNode& node) = nullptr;
    void* user = nullptr;
};
void SndAddPeriodic(SndPeriodicNode& node);
void SndRemovePeriodic(SndPeriodicNode& node);
/// The callback period in ms after validation (10..100).
[[nodiscard]] float SndCallbackPeriodMs();

/// Hooks of the parts that hang off the core, so that stop and reconfiguration reach them.
struct SndShutdownHooks {
    void (*unloadPrograms)() = nullptr;
    void (*stopStreamPool)() = nullptr;
    void (*destroyStreams)() = nullptr;
    void (*stopSequencer)() = nullptr;
    void (*stopPrograms)() = nullptr;
    void (*stopPooledStreams)() = nullptr;
};
SndShutdownHooks& SndHooks();

// The render loop.
/// Mixes `frames` interleaved 16-bit frames of the output's channel count into `output`.
void SndRender(int16_t* output, uint32_t frames);
/// Frames of the current 10 ms tick still to be mixed.
[[nodiscard]] uint32_t SndTickFramesLeft();
/// With the file output: renders `frames` under the lock and appends them to the file.
[[nodiscard]] int SndRenderToFile(uint32_t frames);
/// Output channels including the LFE channel.
[[nodiscard]] int SndOutputChannels();
[[nodiscard]] int SndOutputRate();
/// The validated configuration in force.
[[nodiscard]] const SndConfig& SndActiveConfig();

// The library heap: 16-byte aligned blocks from the caller's block.
[[nodiscard]] void* SndHeapAlloc(size_t size);
void SndHeapFree(void* block);
[[nodiscard]] int SndHeapPeakPercent();

// Random draws.
void SndSeedRandom(uint32_t seed);
[[nodiscard]] uint32_t SndRandom();
/// A draw spread over [-range, range), range clamped to [0, 65536].
[[nodiscard]] int32_t SndRandomSpread(int32_t range);

/// Bit 0 CPUID available, bit 1 SSE usable, bit 2 the extended feature bit.
[[nodiscard]] uint32_t SndGetCpuFeatures();
/// Master volume 0..1 applied to every voice's gain.
[[nodiscard]] float SndMasterVolume();
void SndSetMasterVolumeValue(float volume);
/// +1 per voice allocation and per tick: the voices' age stamp.
[[nodiscard]] uint32_t& SndAllocationSerial();

}  // namespace audio
