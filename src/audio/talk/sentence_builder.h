// The commentary's request queue and sentence builder: requests wait in a 16-entry queue ordered by priority and
// age; a channel's best request becomes a sentence by choosing a wording and one recorded piece for each of its
// positions (under conditions, argument constraints, agreement between positions, a duration cap and the groups'
// anti-repetition rules); speaking hands the pieces to the host's play callback. The library's own random generator
// lives here too, so that one seed gives one commentary.
//
// Always: a request's words are read only within the words it was given (missing arguments read as 0); every
// search is bounded; the queue owns the blocks of its active entries and frees each exactly once.
#pragma once

#include "audio/talk/phrase_library.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace audio {

inline constexpr int kSpchQueueEntries = 16;
inline constexpr int kSpchMaxCandidates = 200;
inline constexpr int kSpchMaxPasses = 200;
inline constexpr int32_t kSpchNoKey = -1;

/// 1 when queued; 0 when refused or out of memory.
int SpchRequest(uint32_t phraseId, std::initializer_list<int32_t> arguments);
int SpchRequestArray(uint32_t phraseId, std::span<const int32_t> arguments);
/// Speaks the channel's built sentence, or builds one from the queue and speaks it: the pieces handed over.
int SpchSpeak(int channel);
/// Builds the channel's next sentence from the queue without speaking it: 1 when built.
int SpchService(int channel);
/// Drops every queued request and the repeat history.
void SpchFlush();
/// A draw in [0, range); with a key, values drawn lately with that key are avoided.
[[nodiscard]] int32_t SpchRandom(int32_t range, int32_t key = kSpchNoKey);
void SpchSeed(uint32_t seed);

/// The number of requests queued for a channel, for the host's idle checks.
[[nodiscard]] int SpchQueuedCount(int channel);

}  // namespace audio
