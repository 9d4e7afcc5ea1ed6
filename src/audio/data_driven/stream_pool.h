// The stream pool and the registry's class binding: play requests for streams that arrive through the shared-object
// registry. The pool divides its memory into file-backed streams and serves start, stop, parameter and state
// requests, taking a free entry first and otherwise the lowest-priority one below the request, ties to the oldest.
// The class binding hangs a creation hook on each listed registry class, so that each new object's updates and its
// end are forwarded to that class's messages.
//
// Always: pool requests run under the library lock; a pool entry's parameters are clamped to their ranges before a
// setter sees them.
#pragma once

#include "audio/front/registry.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace audio {

inline constexpr uint32_t kSndPoolEntryOverhead = 96;
inline constexpr int kSndPoolParameterCount = 9;
inline constexpr uint32_t kSndPoolPrebufferMs = 1000;

/// The parameters of a pooled stream, in setter order.
enum class SndPoolParam : uint8_t { Volume, Speed, Gain, Direction, SendLevel, MixerA, MixerB, Pitch, DryLevel };

/// How a request starts: kind 1 without pre-buffering, kind 2 queues its loop part after the first part.
enum class SndPoolRequestKind : int32_t { Buffered = 0, Immediate = 1, Looped = 2 };

/// A stream request as the registry's stream-request objects carry it.
struct SndPoolRequest {
    SndPoolRequestKind kind = SndPoolRequestKind::Buffered;
    int32_t priority = 0;
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
    uint32_t firstOffset = 0;
    uint32_t loopOffset = 0;
    uint32_t changedMask = 0;  ///< bit n: parameter n is given
    int32_t parameters[kSndPoolParameterCount]{};
};

/// Lays out `count` streams in the memory and installs the request handlers; a previous pool is stopped first.
[[nodiscard]] int SndStreamPoolInit(std::span<std::byte> memory, int count);
void SndStreamPoolShutdown();
/// The entry taken for a start request, or kSndNoFreeVoice.
[[nodiscard]] int SndStreamPoolStart(const SndPoolRequest& request);
[[nodiscard]] int SndStreamPoolStop(int entry);
[[nodiscard]] int SndStreamPoolUpdate(int entry, const SndPoolRequest& request);
/// 0 idle, 1 starting, 2 playing; a negative code for a bad entry.
[[nodiscard]] int SndStreamPoolState(int entry);
/// The pool's main-thread update: starts reads and returns finished entries to the free list.
void SndStreamPoolService();

/// A registry class whose objects are forwarded to messages.
struct SndRegistryClassBinding {
    ShrQuery objectClass;
    ShrQuery updateMessage;
    ShrQuery finishMessage;
};
/// Hooks every listed class that the registry knows; the number of classes hooked.
int SndBindRegistryClasses(std::span<const SndRegistryClassBinding> classes);
void SndUnbindRegistryClasses();

}  // namespace audio
