#include "audio/data_driven/stream_pool.h"

#include "audio/file_streams.h"
#include "audio/library.h"
#include "audio/voices.h"

#include <algorithm>
#include <array>
#include <vector>

namespace audio {
namespace {

/// A parameter's range and the voice setting it drives; volume and gain combine into the voice's volume.
struct ParamRule {
    SndPoolParam param;
    int32_t low;
    int32_t high;
    int32_t initial;
};

constexpr std::array<ParamRule, kSndPoolParameterCount> kParamRules{{
    {SndPoolParam::Volume, 0, 0xFFFF, 4096},
    {SndPoolParam::Speed, kSndSpeedMin, kSndSpeedMax, 4096},
    {SndPoolParam::Gain, 0, 0x7FFF, 0x7FFF},
    {SndPoolParam::Direction, 0, 0xFFFF, 0},
    {SndPoolParam::SendLevel, 0, 0x7FFF, 0},
    {SndPoolParam::MixerA, 0, 0xFFFF, 0},
    {SndPoolParam::MixerB, 0, 0xFFFF, 0xFFFF},
    {SndPoolParam::Pitch, 0, 0xFFFF, 0},
    {SndPoolParam::DryLevel, 0, 0x7FFF, 0x7FFF},
}};
constexpr int32_t kFullVolume = 0xFFFF;
constexpr float kTurnDegrees = 360.0f;
constexpr float kTurnUnits = 65536.0f;
// Each stream's share starts aligned for the reader's records: the share is cut to a multiple of 16, not just of 4.
constexpr uint32_t kSizeGranule = 16;

enum class EntryState : uint8_t { Free, Starting, Playing };

struct PoolEntry {
    int stream = -1;
    int32_t priority = 0;
    uint32_t age = 0;
    SndPoolRequest request;
    std::array<int32_t, kSndPoolParameterCount> values{};
    EntryState state = EntryState::Free;
    bool loopQueued = false;
    int64_t firstRequest = -1;
    int32_t voiceSet = -1;  ///< the stream's sound that has the voice parameters; a new one takes them again
};

struct PoolState {
    std::vector<PoolEntry> entries;
    uint32_t ageCounter = 0;
};

PoolState& P()
{
    static PoolState state;
    return state;
}

void ResetValues(PoolEntry& entry)
{
    for (size_t i = 0; i < kParamRules.size(); ++i)
        entry.values[i] = kParamRules[i].initial;
}

/// Sets one voice parameter on the stream's playing sound; with none, the service gives it to the sound as it starts.
void SetVoice(int voice, SndVoiceParam param, int32_t value)
{
    if (voice >= 0)
        (void)SndSetVoiceParam(voice, param, value);  // the head just found, and a value clamped to its range
}

void Apply(PoolEntry& entry, SndPoolParam param)
{
    const int voice = SndHeadOf(SndFileStreamHandle(entry.stream));
    const auto value = [&](SndPoolParam p) { return entry.values[static_cast<size_t>(p)]; };
    switch (param) {
    case SndPoolParam::Volume:
    case SndPoolParam::Gain: {
        const float level = static_cast<float>(value(SndPoolParam::Volume)) / kFullVolume *
                            static_cast<float>(value(SndPoolParam::Gain)) / kParamRules[2].high;
        (void)SndFileStreamSetVolume(entry.stream, -1, std::min(level, 1.0f));  // a pooled stream is always in use
        break;
    }
    case SndPoolParam::Direction:
        // A pooled stream is in use as long as the pool, so its setters are not refused.
        (void)SndFileStreamSetDirection(entry.stream, -1, static_cast<float>(value(param)) * kTurnDegrees / kTurnUnits,
                                        true);
        break;
    case SndPoolParam::Speed:
        SetVoice(voice, SndVoiceParam::Speed, value(param));
        break;
    case SndPoolParam::SendLevel:
        SetVoice(voice, SndVoiceParam::SendLevel, value(param));
        break;
    case SndPoolParam::MixerA:
        SetVoice(voice, SndVoiceParam::Mixer1, value(param));
        break;
    case SndPoolParam::MixerB:
        SetVoice(voice, SndVoiceParam::Mixer2, value(param));
        break;
    case SndPoolParam::Pitch:
        SetVoice(voice, SndVoiceParam::Pitch, value(param));
        break;
    case SndPoolParam::DryLevel:
        SetVoice(voice, SndVoiceParam::DryLevel, value(param));
        break;
    }
}

/// Copies the given parameters, clamped, and applies each one that changed.
void TakeParameters(PoolEntry& entry, const SndPoolRequest& request)
{
    for (size_t i = 0; i < kParamRules.size(); ++i) {
        if (!(request.changedMask & (1u << i)))
            continue;
        const int32_t clamped = std::clamp(request.parameters[i], kParamRules[i].low, kParamRules[i].high);
        if (clamped == entry.values[i])
            continue;
        entry.values[i] = clamped;
        Apply(entry, kParamRules[i].param);
    }
}

/// A free entry first; else the lowest priority below the request's, the oldest among equals.
int Take(int32_t priority)
{
    std::vector<PoolEntry>& entries = P().entries;
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const PoolEntry& entry = entries[static_cast<size_t>(i)];
        if (entry.state == EntryState::Free)
            return i;
        if (entry.priority >= priority)
            continue;
        if (chosen < 0)
            chosen = i;
        const PoolEntry& best = entries[static_cast<size_t>(chosen)];
        if (entry.priority < best.priority || (entry.priority == best.priority && entry.age < best.age))
            chosen = i;
    }
    return chosen;
}

PoolEntry* At(int entry)
{
    std::vector<PoolEntry>& entries = P().entries;
    return entry >= 0 && entry < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(entry)] : nullptr;
}

/// The voice parameters, each as its rule orders them.
constexpr std::array<SndPoolParam, 6> kVoiceParams = {SndPoolParam::Speed,  SndPoolParam::SendLevel,
                                                      SndPoolParam::MixerA, SndPoolParam::MixerB,
                                                      SndPoolParam::Pitch,  SndPoolParam::DryLevel};

void StopEntry(PoolEntry& entry)
{
    (void)SndFileStreamReset(entry.stream);  // a pooled stream is in use, so its reset is not refused
    entry.voiceSet = -1;
    entry.state = EntryState::Free;
    entry.firstRequest = -1;
    entry.loopQueued = false;
}

}  // namespace

int SndStreamPoolInit(std::span<std::byte> memory, int count)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    SndStreamPoolShutdown();
    if (count <= 0 || memory.size() <= static_cast<size_t>(count) * kSndPoolEntryOverhead)
        return kSndNoMemory;
    uint32_t each = static_cast<uint32_t>((memory.size() - static_cast<size_t>(count) * kSndPoolEntryOverhead) /
                                          static_cast<size_t>(count));
    each -= each % kSizeGranule;
    SndPlayParams params;
    SndInitPlayParams(params);
    PoolState& p = P();
    for (int i = 0; i < count; ++i) {
        PoolEntry entry;
        entry.stream = SndFileStreamCreate(params, memory.subspan(static_cast<size_t>(i) * each, each));
        if (entry.stream < 0) {
            const int failed = entry.stream;
            SndStreamPoolShutdown();
            return failed;
        }
        ResetValues(entry);
        p.entries.push_back(entry);
    }
    SndHooks().stopStreamPool = SndStreamPoolShutdown;
    SndHooks().stopPooledStreams = [] {
        for (PoolEntry& entry : P().entries)
            if (entry.state != EntryState::Free)
                StopEntry(entry);
    };
    return kSndOk;
}

void SndStreamPoolShutdown()
{
    PoolState& p = P();
    for (PoolEntry& entry : p.entries)
        (void)SndFileStreamDestroy(entry.stream);  // each one the pool made and still holds
    p.entries.clear();
}

int SndStreamPoolStart(const SndPoolRequest& request)
{
    const int chosen = Take(request.priority);
    PoolEntry* entry = At(chosen);
    if (entry == nullptr)
        return kSndNoFreeVoice;
    if (entry->state != EntryState::Free)
        StopEntry(*entry);
    (void)SndFileStreamReset(entry->stream);                                         // in use: not refused
    (void)SndFileStreamSetDirection(entry->stream, -1, kSndDefaultDirection, true);  // in use: not refused
    entry->voiceSet = -1;
    entry->priority = request.priority;
    entry->age = ++P().ageCounter;
    entry->request = request;
    entry->state = EntryState::Starting;
    ResetValues(*entry);
    TakeParameters(*entry, request);
    return chosen;
}

int SndStreamPoolStop(int entry)
{
    PoolEntry* found = At(entry);
    if (found == nullptr)
        return kSndBadHandle;
    if (found->state != EntryState::Free)
        StopEntry(*found);
    return kSndOk;
}

int SndStreamPoolUpdate(int entry, const SndPoolRequest& request)
{
    PoolEntry* found = At(entry);
    if (found == nullptr || found->state == EntryState::Free)
        return kSndBadHandle;
    TakeParameters(*found, request);
    return kSndOk;
}

int SndStreamPoolState(int entry)
{
    const PoolEntry* found = At(entry);
    return found == nullptr ? kSndBadHandle : static_cast<int>(found->state);
}

void SndStreamPoolService()
{
    for (PoolEntry& entry : P().entries) {
        if (entry.state == EntryState::Starting) {
            entry.firstRequest =
                SndFileStreamRead(entry.stream, entry.request.file, entry.request.item, entry.request.firstOffset);
            entry.state = entry.firstRequest >= 0 ? EntryState::Playing : EntryState::Free;
            continue;
        }
        if (entry.state != EntryState::Playing)
            continue;
        // The voice parameters set before the sound had a voice, or for the sound before a new format restarted it.
        if (const int32_t sound = SndFileStreamHandle(entry.stream); sound >= 0 && sound != entry.voiceSet) {
            entry.voiceSet = sound;
            for (SndPoolParam param : kVoiceParams)
                Apply(entry, param);
        }
        const bool firstRead = SndFileStreamStatus(entry.stream, entry.firstRequest) != SndChunkStatus::NotStarted;
        if (entry.request.kind == SndPoolRequestKind::Looped && !entry.loopQueued && firstRead) {
            entry.loopQueued =
                SndFileStreamRead(entry.stream, entry.request.file, entry.request.item, entry.request.loopOffset) >= 0;
        }
        if (SndFileStreamGetState(entry.stream) == SndFileStreamState::Idle &&
            SndFileStreamStatus(entry.stream, entry.firstRequest) == SndChunkStatus::Unknown)
            entry.state = EntryState::Free;
    }
}

}  // namespace audio
