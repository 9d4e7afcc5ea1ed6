// Recording and playback of a run: input events, frames and attached movies are written as little-endian records
// through the host's `debugRecord`; a recorded stream replays from memory, re-injecting input frame by frame and
// holding back while the movies it names are not loaded yet. Both are off unless the host switches them on.
#pragma once

#include <cstdint>
#include <span>

#include "kiv/values/qv_string.h"

namespace kiv {

enum class KivRecordKind : uint8_t { FrameMarker = 3, MovieAttached = 6 };

void KivSetRecording(bool on);
[[nodiscard]] bool KivIsRecording();
void KivStartPlayback(std::span<const uint8_t> stream);
[[nodiscard]] bool KivIsPlayingBack();
void KivRecordFrame();
void KivRecordInput(uint32_t word);
void KivRecordMovieAttached(const QvStringC& fileName);
/// One update's worth of playback.
void KivPlaybackStep();
void KivAddClock(uint32_t milliseconds);
void KivResetRecording();

class KivRecordedMovies {
public:
    static void NoteLoaded(const QvStringC& name);
    static void NoteNamed(const QvStringC& name);
    /// Every pair is in one of the two states.
    [[nodiscard]] static bool AllIn(uint8_t x, uint8_t y);
    static void Clear();
};

}  // namespace kiv
