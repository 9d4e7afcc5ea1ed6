// The runtime's life: the host creates the pools, initialises with a parameter record, updates once per game frame
// with the elapsed milliseconds, renders, posts input, loads movies, resets and shuts down. Start-up builds the
// permanent script objects (undefined, extern, Math, Key, Mouse, _global, the extension table, the built-in
// constructors and prototypes, the global natives), each a collector root for the runtime's whole life.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kiv/runtime/host_functions.h"

namespace kiv {

class KivValue;
class KivCIH;
class KivGlobal;
class KivPrototype;
class KivNativeFunction;
class KivNativeHash;

/// The host's sizes for the runtime, 64 bytes as stored.
struct KivRuntimeParameters {
    std::array<uint32_t, 8> poolTableSizes{512, 512, 64, 256, 64, 256, 384, 64};
    uint32_t valueStackCapacity = 384;
    uint32_t contextStackDepth = 32;
    uint32_t releaseListCapacity = 256;
    uint32_t constantStringBuckets = 1024;
    uint32_t registerCount = 128;
    uint32_t constantPoolReferences = 128;
    uint32_t pendingUnloadCapacity = 8;
    uint8_t textFieldsListenToMouse = 0;
    uint8_t unused = 0;
    uint8_t secondPlayFlagAdvances = 0;
    uint8_t padding = 0;
};
static_assert(sizeof(KivRuntimeParameters) == 64);

/// Index of the interval-table size among the pool table sizes.
inline constexpr uint32_t kIntervalTableSizeIndex = 2;
inline constexpr uint32_t kActionQueueSizeIndex = 0;
inline constexpr uint32_t kInputEventSizeIndex = 7;
inline constexpr uint32_t kValueListSizeIndex = 1;

/// Starts the runtime on pools made by `KivCreatePools`; null parameters take the defaults.
void KivInitialize(const KivRuntimeParameters* parameters);
[[nodiscard]] bool KivIsInitialized();
/// One host frame: runs as many movie frames as the elapsed time covers, carrying the rest.
void KivUpdate(uint32_t elapsedMilliseconds);
/// One movie frame's work, also used by playback.
bool KivAdvanceTime(uint32_t elapsedMilliseconds);
void KivRender();
void KivPointerEvent(int32_t x, int32_t y);
void KivButtonEvent(int32_t code, int32_t state, int32_t device);
void KivStickEvent(int32_t x, int32_t y, int32_t device, int32_t stickCode);
void KivRequestCollection();
[[nodiscard]] bool KivCollectionRequested();
void KivLoadMovie(const char* fileName, const char* targetPath);
bool KivSetInputScope(const char* targetPath);
void KivGetFocusPath(std::span<char> buffer);
/// What the host may ask of the movie a level shows: the frame count of its root record (-1 without a movie), its
/// header's frame duration in milliseconds (0 without one), and 1 when its version marker selects the version-7
/// rules, else 0 (-1 without a movie).
[[nodiscard]] int32_t KivGetLevelInfoWord(int32_t level);
[[nodiscard]] uint32_t KivGetLevelHeaderWord(int32_t level);
[[nodiscard]] int32_t KivGetLevelFlag(int32_t level);
void KivReset();
void KivShutdown();
/// The runtime clock: the frame durations run since recording started.
[[nodiscard]] uint32_t KivClock();
/// The time carried to the next update.
[[nodiscard]] uint32_t KivCarriedTime();
/// Whether level 0 shows a loaded movie.
[[nodiscard]] bool KivLevelZeroHasMovie();
/// Milliseconds per frame of the level-0 movie; a movie that states 0 runs one frame per update.
[[nodiscard]] uint32_t KivFrameDuration();

/// Permanent objects.
[[nodiscard]] KivGlobal* KivGlobalObject();
[[nodiscard]] KivValue* KivMathObject();
[[nodiscard]] KivValue* KivKeyObject();
[[nodiscard]] KivValue* KivMouseObject();
[[nodiscard]] KivValue* KivStringReceiver();
[[nodiscard]] KivPrototype* KivObjectPrototype();
[[nodiscard]] KivPrototype* KivMovieClipPrototype();
[[nodiscard]] KivNativeFunction* KivRegisterClassNative();
/// The library-symbol classes that `registerClass` recorded; null until first use.
[[nodiscard]] KivNativeHash* KivRegisteredClasses();
[[nodiscard]] const KivRuntimeParameters& KivParameters();

/// The work a frame step hands to the display-list and input code; empty until they install it.
struct KivFrameStepHooks {
    void (*advanceDisplay)() = nullptr;
    void (*runActionQueue)() = nullptr;
    void (*processInput)() = nullptr;
    void (*render)() = nullptr;
    void (*collect)(bool finalTeardown) = nullptr;
    uint32_t (*levelZeroFrameDuration)() = nullptr;
    bool (*levelZeroHasMovie)() = nullptr;
};
void KivSetFrameStepHooks(const KivFrameStepHooks& hooks);

}  // namespace kiv
