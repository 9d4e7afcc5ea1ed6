/*
 * Movie time ties the two halves together: records are stamped with a clock that the frame step
 * advances, and playback compares those stamps with its own frame counter. Each playback step
 * posts the input that has fallen due, then runs one frame, or runs only the loader while a named
 * movie is missing. Recording, playback and the list of movies share one state object, so
 * resetting it ends all three.
 */
#include "kiv/runtime/recording.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

constexpr uint8_t kKindMask = 3;
// The low two bits of the byte after the time stamp choose the record type. A movie record carries
// 6, and 6 & 3 is 2; a frame record carries 3. An input record has no kind byte of its own: the
// low byte of its event word stands there, so 0 or 1 in those bits means input.
constexpr uint8_t kKindName = 2;
constexpr uint8_t kKindFrame = 3;
constexpr size_t kTimeBytes = 4;
constexpr size_t kInputRecordBytes = 8;
constexpr size_t kFrameRecordBytes = 5;

// Named comes from the stream, Loaded from the loader. Only a movie that is still Named holds
// playback back.
enum class PairState : uint8_t { Named = 1, Loaded = 2, Both = 3 };

struct RecordingState {
    bool recording = false;
    uint32_t clock = 0;
    // A view, not a copy: the caller's bytes must stay alive until playback ends.
    std::span<const uint8_t> stream;
    size_t cursor = 0;
    bool playing = false;
    uint32_t frame = 0;
    std::vector<std::pair<QvStringC, PairState>> movies;
};
RecordingState state;

void Write(const std::vector<uint8_t>& bytes)
{
    if (KivHost().debugRecord)
        KivHost().debugRecord(bytes.data(), bytes.size());
}

void PutWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    // Least significant byte first, so 0x01020304 is written as 04 03 02 01, the order GetWord
    // reads.
    for (size_t i = 0; i < kTimeBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

uint32_t GetWord(size_t at)
{
    uint32_t word = 0;
    for (size_t i = 0; i < kTimeBytes; ++i)
        word |= static_cast<uint32_t>(state.stream[at + i]) << (8 * i);
    return word;
}

void FrameMark(uint32_t value)
{
    if (!KivHost().debugFrameMark)
        return;
    QvStringC text;
    text.Format("%06u", value);
    KivHost().debugFrameMark(text.c_str());
}

/// Every movie the stream has named so far is loaded.
bool ReplayReady()
{
    return KivRecordedMovies::AllIn(static_cast<uint8_t>(PairState::Both), static_cast<uint8_t>(PairState::Loaded));
}

/// Applies the records due by the playback frame; false when the stream is damaged.
void ApplyDueRecords()
{
    // The strict comparison guarantees that the kind byte can be read, and so a whole five-byte
    // frame record too. A shorter tail ends the loop and is skipped below.
    while (state.cursor + kTimeBytes < state.stream.size()) {
        const uint32_t time = GetWord(state.cursor);
        // The cursor stays on this record, so a later step takes it up again once the frame
        // counter reaches its time.
        if (time > state.frame)
            return;
        const uint8_t kind = state.stream[state.cursor + kTimeBytes];
        if ((kind & kKindMask) < kKindName) {
            if (state.cursor + kInputRecordBytes > state.stream.size()) {
                state.cursor = state.stream.size();
                return;
            }
            // The event word starts right after the time, at the byte just tested as the kind.
            if (KivAnimationPoolData* data = KivPoolData())
                data->PostEventWord(GetWord(state.cursor + kTimeBytes));
            state.cursor += kInputRecordBytes;
        } else if ((kind & kKindMask) == kKindName) {
            const size_t nameAt = state.cursor + kTimeBytes + 1;
            const void* end = nameAt < state.stream.size()
                                  ? std::memchr(state.stream.data() + nameAt, 0, state.stream.size() - nameAt)
                                  : nullptr;
            // A name without its terminating null cannot be measured, so the rest of the stream is
            // dropped.
            if (!end) {
                state.cursor = state.stream.size();
                return;
            }
            const auto* text = reinterpret_cast<const char*>(state.stream.data() + nameAt);
            KivRecordedMovies::NoteNamed(QvStringC(text));
            state.cursor = static_cast<size_t>(static_cast<const uint8_t*>(end) - state.stream.data()) + 1;
        } else {
            // With recording on, KivRecordFrame issues the marks, and a second one from the stream
            // would double them.
            if (!state.recording)
                FrameMark(state.frame);
            state.cursor += kFrameRecordBytes;
        }
    }
    state.cursor = state.stream.size();
}

}  // namespace

void KivSetRecording(bool on)
{
    // The clock restarts when recording is switched off as well as on.
    state.clock = 0;
    state.recording = on;
}

bool KivIsRecording()
{
    return state.recording;
}

void KivStartPlayback(std::span<const uint8_t> stream)
{
    state.stream = stream;
    state.cursor = 0;
    state.frame = 0;
    state.playing = true;
}

bool KivIsPlayingBack()
{
    return state.playing;
}

void KivRecordFrame()
{
    if (!state.recording)
        return;
    FrameMark(state.clock);
    std::vector<uint8_t> bytes;
    PutWord(bytes, state.clock);
    bytes.push_back(kKindFrame);
    Write(bytes);
}

void KivRecordInput(uint32_t word)
{
    if (!state.recording)
        return;
    std::vector<uint8_t> bytes;
    PutWord(bytes, state.clock);
    PutWord(bytes, word);
    Write(bytes);
}

void KivRecordMovieAttached(const QvStringC& fileName)
{
    if (!state.recording)
        return;
    std::vector<uint8_t> bytes;
    PutWord(bytes, state.clock);
    bytes.push_back(static_cast<uint8_t>(KivRecordKind::MovieAttached));
    // The extra byte is the terminating null, by which ApplyDueRecords finds the end of the name.
    bytes.insert(bytes.end(), fileName.c_str(), fileName.c_str() + fileName.GetLength() + 1);
    Write(bytes);
}

void KivPlaybackStep()
{
    // This is taken before the records are applied, so a movie first named in this call can hold
    // playback back only from the next call on.
    const bool ready = ReplayReady();
    if (ready)
        ApplyDueRecords();
    if (state.cursor < state.stream.size()) {
        // The playback frame counts in the clock's unit, milliseconds of movie time, so that records stamped
        // with the recording clock fall due at the frame they were posted in.
        if (ready && KivLevelZeroHasMovie()) {
            // At least 1, because a movie with no frame duration would otherwise leave the frame
            // counter standing and later records would never fall due.
            const uint32_t duration = std::max<uint32_t>(KivFrameDuration(), 1);
            if (KivAdvanceTime(duration) && state.recording)
                KivRecordFrame();
            state.frame += duration;
        } else {
            // The frame counter stands still here; only loading goes on, so that the awaited movie
            // can arrive.
            KivLoadManager::Process();
        }
        return;
    }
    // The end of the stream also switches recording off.
    state.playing = false;
    state.stream = {};
    state.recording = false;
}

void KivAddClock(uint32_t milliseconds)
{
    state.clock += milliseconds;
}

uint32_t KivClock()
{
    return state.clock;
}

void KivResetRecording()
{
    state = RecordingState{};
}

void KivRecordedMovies::NoteLoaded(const QvStringC& name)
{
    for (auto& [movie, pairState] : state.movies) {
        if (KivMovieNamesEqual(movie, name)) {
            if (pairState == PairState::Named)
                pairState = PairState::Both;
            return;
        }
    }
    state.movies.emplace_back(name, PairState::Loaded);
}

void KivRecordedMovies::NoteNamed(const QvStringC& name)
{
    for (auto& [movie, pairState] : state.movies) {
        if (KivMovieNamesEqual(movie, name)) {
            if (pairState == PairState::Loaded)
                pairState = PairState::Both;
            return;
        }
    }
    // The movie may have become ready without being noted here, so the registry is asked before
    // playback is made to wait for it.
    state.movies.emplace_back(name, KivMovieRegistry::FindReady(name) ? PairState::Both : PairState::Named);
}

bool KivRecordedMovies::AllIn(uint8_t x, uint8_t y)
{
    for (const auto& [movie, pairState] : state.movies) {
        const auto s = static_cast<uint8_t>(pairState);
        if (s != x && s != y)
            return false;
    }
    return true;
}

void KivRecordedMovies::Clear()
{
    state.movies.clear();
}

}  // namespace kiv
