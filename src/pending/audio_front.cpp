/*
 * Keeps one in-memory record behind all the calls, in the global standIn. Play calls go through
 * Record, which logs the cue and hands out a voice number; stream calls write to the log of their
 * category's stream; bank and shared-object calls update their own logs. Tests read these logs
 * through accessors that return live references, and use the same references or the setters to
 * choose what later queries answer. ResetFrontEnd puts everything back to the starting state.
 * Calls with an empty body leave no trace in the record.
 */
#include "pending/audio_front.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pending {

struct SndStream {
    StreamLog log;
};

// The name is a borrowed pointer, not a copy, so the string that the query named must outlive the
// object.
struct ShrObject {
    const char* className = nullptr;
};

namespace {

constexpr int32_t kCategories = 14;
constexpr int32_t kBankSlots = 32;
constexpr int32_t kDelayedCueSlots = 16;

struct FrontEndStandIn {
    bool ready = true;
    std::vector<CuePlay> plays;
    int32_t nextVoice = 1;
    std::array<SndStream, kCategories> streams{};
    // The braces alone would make every slot 0, which reads as item 0 resident, so the constructor
    // fills the slots with -1.
    std::array<int32_t, kBankSlots> bankItems{};
    std::vector<BankRequest> requests;
    // Goes up with each delayed cue that is accepted and back to 0 only in ResetFrontEnd; playing
    // a cue does not free a slot.
    int32_t delayedCues = 0;
    SharedObjectLog shared;
    bool voicesDone = true;
    int32_t lastRate = -1;
    FrontEndStandIn() { bankItems.fill(-1); }
};
FrontEndStandIn standIn;

// Counts 32-bit words, not bytes: a Reaction_Event payload is read as 14 words, or 56 bytes, and
// any other class as one word of 4 bytes.
size_t PayloadWords(std::string_view className)
{
    return className == "Reaction_Event" ? 14 : 1;
}

// Voice numbers run 1, 2, 3 and so on across all the play calls, and start again at 1 after
// ResetFrontEnd.
int32_t Record(const CuePlay& play)
{
    standIn.plays.push_back(play);
    return standIn.nextVoice++;
}

}  // namespace

int32_t SndPlayCue(int32_t cue, const core::Vec3T* position, int32_t volume)
{
    // A null position is logged as positioned = false with a default vector, so check the flag
    // before reading the vector. The pan of -1 marks a cue that was not played at a pan.
    return Record({cue, volume, position != nullptr, position != nullptr ? *position : core::Vec3T{}, -1});
}

int32_t SndPlayCueDefault(int32_t cue, const core::Vec3T* position)
{
    return SndPlayCue(cue, position, 127);
}

int32_t SndPlayCueAtPan(int32_t cue, int32_t volume, int32_t pan)
{
    return Record({cue, volume, false, {}, pan});
}

void SndCueStop(int32_t) {}
void SndCueSetVolumeMirrored(int32_t, int32_t, int32_t) {}

bool SndCueIsPlaying(int32_t)
{
    return false;
}

bool SndDelayedCueQueue(int32_t cue, const core::Vec3T* position, int32_t)
{
    // With 15 cues counted, one more is taken and makes 16; the next is refused and leaves no
    // entry in the plays.
    if (standIn.delayedCues >= kDelayedCueSlots)
        return false;
    ++standIn.delayedCues;
    // The cue is logged at once at volume 127 and the frame delay is dropped, so a test sees it
    // without advancing frames.
    Record({cue, 127, position != nullptr, position != nullptr ? *position : core::Vec3T{}, -1});
    return true;
}

int32_t SndCategoryVolume(int32_t, int32_t volume)
{
    return volume;
}

int32_t SndCategoryLevel(int32_t)
{
    return 255;
}

void SndCategorySetLevel(int32_t, int32_t) {}
void SndCategoryFade(int32_t, int32_t, int32_t) {}
void SndDirectorFrame(float) {}

std::vector<CuePlay>& CuePlays()
{
    return standIn.plays;
}

bool SndIsReady()
{
    return standIn.ready;
}

void SetSndReady(bool ready)
{
    standIn.ready = ready;
}

int32_t SndTick()
{
    return 0;
}

bool SndVoiceIsDone(int32_t)
{
    return standIn.voicesDone;
}

void SndVoiceFade(int32_t, int32_t, int32_t) {}

void SndVoiceSetParam(int32_t, int32_t rate)
{
    standIn.lastRate = rate;
}

void SetVoicesDone(bool done)
{
    standIn.voicesDone = done;
}

int32_t LastVoiceRate()
{
    return standIn.lastRate;
}

void SndVoiceStop(int32_t) {}
void SndStopAllSongs() {}

SndStream* SndGetStream(int32_t category)
{
    // The range check lets callers pass any category: 0 to 13 give a stream and the rest give
    // null, which the stream functions below accept.
    return category >= 0 && category < kCategories ? &standIn.streams[category] : nullptr;
}

int32_t SndStreamQueue(SndStream* stream, core::ResFileT*, int32_t item, int32_t a, int32_t)
{
    if (stream == nullptr)
        return -1;
    stream->log.queued.push_back(item);
    stream->log.queueArguments.push_back(a);
    // Returns the queue's new length, so the first item gives 1. Nothing is taken off the queue as
    // it plays, and -1 is kept for a null stream.
    return static_cast<int32_t>(stream->log.queued.size());
}

void SndStreamFade(SndStream* stream, int32_t ticks, int32_t volume)
{
    if (stream == nullptr)
        return;
    ++stream->log.fades;
    stream->log.lastFadeTicks = ticks;
    // The target volume applies at once; there is no ramp over the ticks, so SndStreamGetVolume
    // gives the final value straight after the call.
    stream->log.volume = volume;
}

void SndStreamStop(SndStream* stream)
{
    if (stream != nullptr)
        ++stream->log.stops;
}

void SndStreamSetVolume(SndStream* stream, int32_t volume)
{
    if (stream != nullptr)
        stream->log.volume = volume;
}

int32_t SndStreamGetVolume(SndStream* stream)
{
    return stream != nullptr ? stream->log.volume : 0;
}

void SndStreamSetStereo(SndStream*) {}
void SndStreamSetSend(SndStream*, int32_t, int32_t) {}

SndStreamStatusInfo SndStreamStatus(SndStream* stream)
{
    return stream != nullptr ? stream->log.status : SndStreamStatusInfo{};
}

// Finds the chunk by the status that a test set on a stream, and the lowest category wins if two
// report the same chunk. With no match the default comes back, whose msLeft is -1.
SndChunkInfo SndStreamChunkState(int32_t chunk)
{
    for (const SndStream& stream : standIn.streams)
        if (stream.log.status.chunk == chunk)
            return stream.log.chunk;
    return {};
}

int32_t SndStreamSetChunkParam(int32_t, int32_t)
{
    return 0;
}

StreamLog& StreamOf(int32_t category)
{
    // Unlike SndGetStream, a category out of range throws std::out_of_range here; a negative one
    // becomes a huge index in the cast and throws too.
    return standIn.streams.at(static_cast<size_t>(category)).log;
}

void ResetFrontEnd()
{
    // Assigns into the same global object, so references from CuePlays or StreamOf stay valid but
    // now show the fresh state. Iterators into the old vectors do not survive.
    standIn = FrontEndStandIn{};
}

int32_t SndSetBankRequest(int32_t slot, core::ResFileT*, int32_t item, BankReadyCallback callback)
{
    // Returns 0 for a refused request, which is not logged and does not run the callback.
    if (!standIn.ready || slot < 0 || slot >= kBankSlots)
        return 0;
    standIn.requests.push_back({slot, item});
    standIn.bankItems[slot] = item;
    // Runs inside the request, after the slot is filled, so a callback that asks SndSetBankItem
    // already sees the new item.
    if (callback != nullptr)
        callback(slot);
    return 1;
}

int32_t SndSetBankItem(int32_t slot)
{
    return slot >= 0 && slot < kBankSlots ? standIn.bankItems[slot] : -1;
}

bool SndSetBankReady(int32_t slot)
{
    return SndSetBankItem(slot) >= 0;
}

core::ResFileT* SndSetFile()
{
    return nullptr;
}

std::vector<BankRequest>& BankRequests()
{
    return standIn.requests;
}

int32_t ShrFindClassLocked(ShrHandle& handle, const ShrQuery& query)
{
    // The entry carries the class name itself, which ShrCreateObjectLocked casts back to a string.
    // The cast drops const only to fit the void pointer; nothing here writes through it.
    handle.entry = const_cast<char*>(query.name);
    handle.stamp = 1;
    return 0;
}

int32_t ShrCreateObjectLocked(ShrHandle& handle, const void* payload, ShrObject*& out)
{
    out = nullptr;
    // A handle that no find call has filled still has the stamp -3, so that code is returned and
    // out stays null.
    if (handle.stamp < 0)
        return handle.stamp;
    out = new ShrObject{static_cast<const char*>(handle.entry)};
    ++standIn.shared.created;
    ShrSendUpdateLocked(out, payload);
    return 0;
}

// The payload must hold at least PayloadWords(className) 32-bit words, since that many are copied
// whatever the caller's real size. Only the latest payload is kept.
int32_t ShrSendUpdateLocked(ShrObject* object, const void* payload)
{
    const size_t words = PayloadWords(object->className);
    standIn.shared.lastPayload.assign(words, 0);
    std::memcpy(standIn.shared.lastPayload.data(), payload, words * sizeof(int32_t));
    standIn.shared.lastClass = object->className;
    return 0;
}

// Deletes the object, so the caller's pointer is dead afterwards. The log's lastClass stays
// usable, as it points to the name and not into the object.
int32_t ShrFinishLocked(ShrObject* object)
{
    ++standIn.shared.finished;
    delete object;
    return 0;
}

int32_t ShrFindVariableLocked(ShrHandle& handle, const ShrQuery& query)
{
    handle.entry = const_cast<char*>(query.name);
    handle.stamp = 1;
    return 0;
}

// Reports the value 0 once, before returning, and does not link the node into a list. The callback
// must be set, and the caller must be ready for it to run during this call.
int32_t ShrWatchVariableLocked(ShrHandle& handle, ShrListener& node)
{
    static const int32_t zero = 0;
    if (handle.stamp < 0)
        return handle.stamp;
    node.callback(&zero, node.user);
    return 0;
}

int32_t ShrUnwatchVariableLocked(ShrHandle& handle, ShrListener&)
{
    return handle.stamp < 0 ? handle.stamp : 0;
}

void* ShrHolderAlloc(size_t size)
{
    return std::malloc(size);
}

void ShrHolderFree(void* block)
{
    std::free(block);
}

SharedObjectLog& SharedObjects()
{
    return standIn.shared;
}

}  // namespace pending
