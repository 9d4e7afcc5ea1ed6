/*
 * Keeps a table of stream slots, each a ring of chunk entries with one shared write position and a
 * separate read position for each channel. SndLibStreamQueue fills the ring, SndStreamStart
 * allocates one voice per channel and builds a chain for it, and the decoders take the entries
 * through SndStreamNextChunk and report back through SndStreamReportConsumed. Those two calls do
 * not run the owner's callbacks directly but collect events, which SndStreamDispatchEvents
 * delivers. A slot is opened before anything is queued on it, and SndStreamsInit must have made
 * the table before that. Stopping empties a slot but leaves it open for reuse.
 */
#include "audio/streams.h"

#include "audio/mixer.h"
#include "audio/panning.h"

#include <algorithm>
#include <vector>

namespace audio {
namespace {

constexpr size_t kEventCapacity = 256;
// Strips the continues flag from a frame word: 0x80000100 is 256 frames that continue the chunk
// before.
constexpr uint32_t kFrameMask = 0x7FFFFFFF;

struct Entry {
    int32_t chunkId = 0;
    uint32_t frames = 0;  // with the continues flag in bit 31
    std::array<std::span<const uint8_t>, kSndMaxChannels> channels{};
};

struct Slot {
    bool open = false;
    SndChunkDoneCallback chunkDone = nullptr;
    SndConsumedCallback consumed = nullptr;
    void* user = nullptr;
    int channels = 1;
    uint32_t ringSize = 0;
    std::vector<Entry> ring;
    // A channel's read position, the entries still waiting for it, and how many it has taken since
    // the last stop. Channels may run ahead of one another, so each has its own.
    std::array<uint32_t, kSndMaxChannels> readIndex{}, queued{}, entriesRead{};
    uint32_t writePosition = 0;
    int32_t sequence = 0;
    int64_t totalQueued = 0;
    // Frames a decoder has taken but not yet reported as consumed.
    int64_t playedNotReported = 0;
    int64_t played = 0;
    // Chunks that every channel has taken; compared with the lowest entriesRead to find the next
    // finished chunk.
    uint32_t completed = 0;
    // The one channel whose reads and reports move the frame totals, so a stereo frame is counted
    // once and not twice.
    int reportingChannel = 0;
    int32_t handle = -1;
};

struct Event {
    SndStreamEventKind kind;
    int slot;
    const uint8_t* pointer;
    uint32_t frames;
};

struct StreamState {
    std::vector<Slot> slots;
    std::vector<Event> events;
};

StreamState& St()
{
    static StreamState state;
    return state;
}

// Gives null for a closed slot as well as for an index out of range, so callers need a single
// check.
Slot* Find(int slot)
{
    auto& slots = St().slots;
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[slot].open)
        return nullptr;
    return &slots[slot];
}

void QueueEvent(const Event& event)
{
    // The queue is sized for a block's worth of chunk ends; past it the oldest unread events are delivered first.
    if (St().events.size() >= kEventCapacity)
        SndStreamDispatchEvents();
    St().events.push_back(event);
}

}  // namespace

void SndStreamsInit(int slots)
{
    St().slots.assign(std::clamp(slots, 0, kSndMaxStreamSlots), Slot{});
    St().events.clear();
    St().events.reserve(kEventCapacity);
}

void SndStreamsFree()
{
    St().slots.clear();
    St().events.clear();
}

int SndStreamOpenSlot(SndChunkDoneCallback chunkDone, SndConsumedCallback consumed, void* user, uint32_t bytes,
                      int channels)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    // Room for two entries is the least that works, since one entry stays unused. The test also
    // keeps the subtraction below from wrapping.
    if (bytes < kSndStreamSlotOverhead + 2 * kSndStreamEntryBytes || channels < 1 || channels > kSndMaxChannels)
        return kSndBadRequest;
    SndLock();
    auto& slots = St().slots;
    auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.open; });
    if (free == slots.end()) {
        SndUnlock();
        return kSndNoFreeVoice;
    }
    *free = Slot{};
    free->open = true;
    free->chunkDone = chunkDone;
    free->consumed = consumed;
    free->user = user;
    free->channels = channels;
    // For example, 668 bytes give (668 - 156) / 32 = 16 entries, of which 15 can be queued at a
    // time.
    free->ringSize = (bytes - kSndStreamSlotOverhead) / kSndStreamEntryBytes;
    free->ring.assign(free->ringSize, Entry{});
    const int index = static_cast<int>(free - slots.begin());
    SndUnlock();
    return index;
}

int SndLibStreamQueue(int slot, const SndStreamChunk& chunk)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    SndLock();
    Slot* s = Find(slot);
    if (!s) {
        SndUnlock();
        return kSndBadHandle;
    }
    // An entry serves all channels, so the slowest one decides whether there is room. Stopping at
    // ringSize - 1 also keeps the entry a channel took last from being overwritten.
    for (int c = 0; c < s->channels; ++c)
        if (s->queued[c] >= s->ringSize - 1) {
            SndUnlock();
            return kSndQueueFull;
        }
    Entry& e = s->ring[s->writePosition];
    // Ids count up from 0 for as long as the slot is open; a stop does not restart them.
    e.chunkId = s->sequence++;
    e.frames = chunk.frames;
    e.channels = chunk.channels;
    s->writePosition = (s->writePosition + 1) % s->ringSize;
    for (int c = 0; c < s->channels; ++c)
        ++s->queued[c];
    s->totalQueued += chunk.frames & kFrameMask;
    const int id = e.chunkId;
    SndUnlock();
    return id;
}

int SndStreamFreeEntries(int slot)
{
    const Slot* s = Find(slot);
    if (!s)
        return kSndBadHandle;
    // The fullest channel sets the limit, the same one SndLibStreamQueue applies.
    const uint32_t most = *std::max_element(s->queued.begin(), s->queued.begin() + s->channels);
    return static_cast<int>(s->ringSize - 1 - most);
}

// Does not fall when a decoder takes a chunk, only when frames are reported consumed, so zero
// means that everything queued has been played or dropped by a stop.
int64_t SndStreamQueuedFrames(int slot)
{
    const Slot* s = Find(slot);
    return s ? s->totalQueued + s->playedNotReported : kSndBadHandle;
}

int64_t SndStreamPlayedFrames(int slot)
{
    const Slot* s = Find(slot);
    return s ? s->played : kSndBadHandle;
}

std::optional<std::span<const uint8_t>> SndStreamNextChunk(int slot, int channel, uint32_t& frames, bool& continues)
{
    Slot* s = Find(slot);
    if (!s || channel < 0 || channel >= s->channels || s->queued[channel] == 0)
        return std::nullopt;
    const uint32_t index = s->readIndex[channel];
    const Entry& e = s->ring[index];
    s->readIndex[channel] = (index + 1) % s->ringSize;
    --s->queued[channel];
    ++s->entriesRead[channel];
    frames = e.frames & kFrameMask;
    continues = (e.frames & kSndChunkContinues) != 0;
    if (channel == s->reportingChannel) {
        s->totalQueued -= frames;
        s->playedNotReported += frames;
    }
    // A chunk is done once its last channel has taken it: with stereo counts of 3 and 2, two
    // chunks are done. One call raises the minimum by at most one, so a single step of completed
    // keeps up.
    const uint32_t allRead = *std::min_element(s->entriesRead.begin(), s->entriesRead.begin() + s->channels);
    if (allRead > s->completed) {
        ++s->completed;
        // Says that every channel has taken its range, not that the frames were played;
        // FramesConsumed reports those.
        if (s->chunkDone)
            QueueEvent({SndStreamEventKind::ChunkDone, slot, e.channels[0].data(), 0});
    }
    return e.channels[channel];
}

void SndStreamReportConsumed(int slot, int channel, uint32_t frames)
{
    Slot* s = Find(slot);
    if (!s || channel != s->reportingChannel)
        return;
    // Relies on the decoder reporting no more frames than it took.
    s->playedNotReported -= frames;
    s->played += frames;
    if (s->consumed)
        QueueEvent({SndStreamEventKind::FramesConsumed, slot, nullptr, frames});
}

void SndStreamDispatchEvents()
{
    auto& events = St().events;
    if (events.empty())
        return;
    // The queue is swapped out first, so a callback that leads to new events adds them to the
    // fresh queue and not to the vector being walked.
    std::vector<Event> delivering;
    delivering.swap(events);
    events.reserve(kEventCapacity);
    for (const Event& e : delivering) {
        // Looked up anew for each event, because an earlier callback may have closed the slot; its
        // remaining events are then dropped.
        Slot* s = Find(e.slot);
        if (!s)
            continue;
        if (e.kind == SndStreamEventKind::ChunkDone && s->chunkDone)
            s->chunkDone(e.slot, e.pointer, s->user);
        else if (e.kind == SndStreamEventKind::FramesConsumed && s->consumed)
            s->consumed(e.slot, e.frames, s->user);
    }
}

int SndLibStreamStop(int slot)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    SndLock();
    Slot* s = Find(slot);
    if (!s) {
        SndUnlock();
        return kSndBadHandle;
    }
    if (s->handle >= 0)
        (void)SndLibVoiceStop(s->handle);  // a voice that has ended is what the stop wants
    // Cleared before the events go out, so a callback that stops the slot again does not stop the
    // voice twice.
    s->handle = -1;
    // Delivers what is pending for all slots, while this slot's counters still hold their values.
    // Entries no channel had finished get no ChunkDone event.
    SndStreamDispatchEvents();
    s->readIndex = s->queued = s->entriesRead = {};
    s->writePosition = 0;
    s->totalQueued = s->playedNotReported = 0;
    s->completed = 0;
    SndUnlock();
    return kSndOk;
}

int SndStreamCloseSlot(int slot)
{
    // Also checks the index: a bad or closed slot is refused here, before the table is indexed
    // below.
    const int stopped = SndLibStreamStop(slot);
    if (stopped != kSndOk)
        return stopped;
    SndLock();
    St().slots[slot] = Slot{};
    SndUnlock();
    return kSndOk;
}

int32_t SndStreamStart(int slot, const SndStreamDetails& details, const SndStreamFormat& format,
                       const SndPlayParams& params)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    SndLock();
    Slot* s = Find(slot);
    if (!s || format.channels != s->channels) {
        SndUnlock();
        return kSndBadHandle;
    }
    int32_t handle = -1;
    std::array<int16_t, kSndMaxGroupChannels> chosen{};
    const int count = format.channels;
    if (SndVoiceAlloc(count, kSndStreamPriority, handle, 0, static_cast<int>(SndVoices().size()), chosen) < 0) {
        SndUnlock();
        return kSndNoFreeVoice;
    }
    auto voices = SndVoices();
    for (int c = 0; c < count; ++c) {
        SndVoice& v = voices[chosen[c]];
        v.voiceClass = kSndDefaultVoiceClass;
        v.rate = format.rate;
        v.codec = format.codec;
        v.channelCount = static_cast<uint8_t>(count);
        v.velocityLevel = 127;
        v.dryLevel = params.dryLevel;
        v.sendLevel = params.sendLevel;
        v.volume = params.volume / 127.0f;
        v.envelopeLevel = 127 << 16;
        v.envelopeTicks = 0x7FFFFFFF;
        v.envelopeStep = 0;
        v.envelopeSegments = 1;
        // Channel index 5, the sixth, is the one marked as LFE only.
        v.lfeOnly = c == 5;
        // Holds the offset from the channel's default direction, wrapped to 16 bits: a wanted
        // 0x0100 against a default of 0xF000 gives 0x1100, and adding that to 0xF000 wraps round
        // to 0x0100 again.
        v.azimuthOffsets[c] =
            static_cast<int16_t>((details.azimuthOffsets[c] - SndDefaultSourceAzimuth(count, c)) & 0xFFFF);
        // Only a mono stream follows the azimuth in params; with more channels each keeps its own
        // placement.
        v.azimuth = count == 1 ? static_cast<uint16_t>(params.azimuth + v.azimuthOffsets[c])
                               : static_cast<uint16_t>(SndPlacementAzimuth(count, c) + v.azimuthOffsets[c]);
        v.pitchMultiplier = params.pitchMultiplier;
        v.speed = std::clamp(params.speed, kSndSpeedMin, kSndSpeedMax);
        v.ratioCache = 0;
        SndComputeGain(v);
        SndComputePitch(v);
        SndPushGains(chosen[c]);
        SndChainRequest request;
        request.voice = chosen[c];
        request.codec = format.codec;
        request.start.channels = count;
        request.start.streamSlot = slot;
        request.start.channel = c;
        request.sourceRate = format.rate;
        request.lowPassHz = params.lowPassHz;
        request.highPassHz = params.highPassHz;
        request.speed = v.speed;
        // One failed chain gives up the whole stream, since the stop goes through the handle
        // shared by its voices.
        if (SndBuildChain(request) != kSndOk) {
            (void)SndLibVoiceStop(handle);  // the voices just allocated: their stop is not refused
            SndUnlock();
            return kSndNoFreeVoice;
        }
        SndApplyPitch(chosen[c], v.rate, v.finalRatio);
    }
    // Stored only when every channel has its chain; SndLibStreamStop uses it to end the voices.
    s->handle = handle;
    SndUnlock();
    return handle;
}

}  // namespace audio
