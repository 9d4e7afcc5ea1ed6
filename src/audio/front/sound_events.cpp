/*
 * Carries sound events from the match to the audio listeners, and exchanges crowd, reaction, pause
 * and horn data with the shared-object registry. The match's event hook, the in-play forwarder and
 * the clock step all end in SndPostEventObj, which fills the one scratch record; SndEventCommit
 * then calls the listeners directly, before the post returns. In the other direction, changes of
 * watched registry variables reach SndHornWatcher, which plays cues. Both directions keep their
 * data in one file-wide state. The channel must be open before listeners are added or events
 * posted, since both are refused or dropped otherwise.
 */
#include "audio/front/sound_events.h"

#include "audio/front/crowd.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/music.h"
#include "audio/front/registry.h"
#include "audio/front/sound_sets.h"
#include "match/flow/rules/game_clock.h"
#include "match/replay/replay_recorder.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>

namespace audio {

namespace {

/// The block id under which the sound data declares the game's classes and variables.
constexpr uint16_t kEventBlockId = 2911;

// The values index both kQueries and the cached handles, so the enumerators and the rows of
// kQueries must keep the same order; a row moved alone would resolve one name into another's
// handle.
enum class Query : uint8_t {
    CrowdAmbient,
    Reaction,
    Pause,
    Whistle,
    BuildIntensity,
    StreamVol,
    BuildRampTime,
    BuildEnvSegment,
    WhistleVolume,
    WhistleTrigger,
    AirhornVolume,
    AirhornTrigger,
};
// Has to grow with Query: it sizes the query table and the handle array, and an enumerator beyond
// it would index past both.
constexpr size_t kQueryCount = 12;

constexpr std::array<ShrQuery, kQueryCount> kQueries = {{
    {"CrowdAmbient_Event", kEventBlockId, 29379},
    {"Reaction_Event", kEventBlockId, 30532},
    {"Pause_Event", kEventBlockId, 4918},
    {"Whistle_Event", kEventBlockId, 25386},
    {"BuildIntensity", kEventBlockId, 26412},
    {"StreamVol", kEventBlockId, 20047},
    {"BuildRampTime", kEventBlockId, 16504},
    {"BuildEnvSegment", kEventBlockId, 22972},
    {"Whistle_Volume", kEventBlockId, 18710},
    {"Whistle_1and0_trigger", kEventBlockId, 30065},
    {"Airhorn_Volume", kEventBlockId, 27748},
    {"Airhorn_1and0_trigger", kEventBlockId, 18212},
}};

/// The user values of the four watched variables.
enum class HornUser : uint32_t { AirhornTrigger = 0, AirhornVolume = 1, WhistleTrigger = 2, WhistleVolume = 3 };
struct WatchedVariable {
    Query query;
    HornUser user;
};
// A row's position is also its index in the state's watchers, which is how unwatching finds the
// listener that watching registered.
constexpr std::array<WatchedVariable, 4> kWatched = {{
    {Query::AirhornTrigger, HornUser::AirhornTrigger},
    {Query::AirhornVolume, HornUser::AirhornVolume},
    {Query::WhistleTrigger, HornUser::WhistleTrigger},
    {Query::WhistleVolume, HornUser::WhistleVolume},
}};

// Volumes are scaled by 127 / 32767 with the multiplication first, as dividing first would give 0
// for every value below 32767. For example, 16384 * 127 / 32767 gives 63, and the product for the
// full 32767 is 4161409, well within int32_t.
constexpr int32_t kCueVolumeMax = 127;
constexpr int32_t kVariableMax = 0x7FFF;

// Outlives the channel: opening resets only the flag, the record and the listeners, while the
// handles, watchers, horn volumes and forwarding switch stay as they were.
struct SoundEventState {
    bool open = false;
    SndEvent current{};
    std::array<SndEventListener, kSndEventListenerSlots> listeners{};
    int32_t (*clock)() = nullptr;
    bool forwarding = false;
    std::array<ShrHandle, kQueryCount> handles{};
    std::array<ShrListener, kWatched.size()> watchers{};
    bool watching = false;
    // Starts at -1 so that the first clock reading of 0 or more counts as a change and posts an
    // event.
    int32_t lastClockSeconds = -1;
    int32_t hornVolume = 0;
    int32_t whistleVolume = 0;
};
SoundEventState state;

// Gives a reference into the state, so a handle resolved during one call is still cached for the
// next.
ShrHandle& HandleOf(Query query)
{
    return state.handles[static_cast<size_t>(query)];
}

const ShrQuery& QueryOf(Query query)
{
    return kQueries[static_cast<size_t>(query)];
}

/// Creates the shared object with the payload; a stale or unresolved class is resolved by its query and tried once
/// more, as a reload of the event data leaves the handles stale.
ShrObject* CreateShared(Query query, const void* payload)
{
    ShrObject* object = nullptr;
    if (!ShrIsRunning())
        return nullptr;
    // Tries the cached handle first and looks the class up by name only on failure, so the usual
    // creation costs no lookup. Any negative result leads to the lookup, and a second failure
    // gives null.
    if (ShrCreateObjectLocked(HandleOf(query), payload, object) < 0) {
        if (ShrFindClassLocked(HandleOf(query), QueryOf(query)) < 0)
            return nullptr;
        if (ShrCreateObjectLocked(HandleOf(query), payload, object) < 0)
            return nullptr;
    }
    return object;
}

void FinishShared(ShrObject* object)
{
    if (object != nullptr)
        (void)ShrFinishLocked(object);  // an object already finished has nothing more to finish
}

/// A holder comes from the registry's heap allocator, taken under the registry's lock; none without a registry.
template <typename Holder>
Holder* NewHolder()
{
    ShrHeapAllocator* allocator = nullptr;
    if (!ShrIsRunning() || ShrGetHeapAllocator(allocator) != kShrOk || allocator == nullptr)
        return nullptr;
    (void)ShrLock();  // taking the lock cannot be refused
    void* block = allocator->Alloc(sizeof(Holder), ShrAllocHint{});
    (void)ShrUnlock();  // the lock taken just above
    // The braces zero the holder, so its object is null until CreateShared answers and an early
    // destroy has nothing to finish.
    return block != nullptr ? new (block) Holder{} : nullptr;
}

// The order matters: the shared object was created with a pointer to the payload inside this
// holder, so it is finished while that memory still exists. Only then is the holder destroyed and
// its block given back to the allocator it came from, under the same lock as the allocation.
template <typename Holder>
void DeleteHolder(Holder* holder)
{
    if (holder == nullptr)
        return;
    FinishShared(holder->object);
    holder->~Holder();
    ShrHeapAllocator* allocator = nullptr;
    if (ShrGetHeapAllocator(allocator) != kShrOk || allocator == nullptr)
        return;
    (void)ShrLock();  // taking the lock cannot be refused
    allocator->Free(holder, 0);
    (void)ShrUnlock();  // the lock taken just above
}

// Runs for each in-play event, but passes it on only while forwarding is on. An event with code 5
// becomes sound event 64 + 5 = 69; the match event gives only x and y, so z is 0.
void ForwardInPlayEvent(const match::IGStateEvent& event)
{
    if (!state.forwarding)
        return;
    const core::Vec3T position{event.x, event.y, 0.0f};
    SndPostEventObj(static_cast<uint16_t>(kSndInPlayEventBase + event.code), &position, event.subject,
                    static_cast<int32_t>(event.detailA), static_cast<int32_t>(event.detailB), event.extra);
}

}  // namespace

// Empties the listener slots even if the channel was already open, so listeners have to be added
// after this call. The clock source is left alone here and is dropped by the close.
bool SndEventChannelOpen()
{
    state.open = true;
    state.current = SndEvent{};
    state.listeners.fill(nullptr);
    return true;
}

void SndEventChannelClose()
{
    state.open = false;
    state.listeners.fill(nullptr);
    state.clock = nullptr;
}

bool SndEventChannelIsOpen()
{
    return state.open;
}

// A listener is not checked against those already present: added twice, it takes two slots and is
// called twice for each post. Slots become free again only when the channel is opened or closed.
bool SndEventAddListener(SndEventListener listener)
{
    if (!state.open)
        return false;
    const auto free = std::find(state.listeners.begin(), state.listeners.end(), nullptr);
    if (free == state.listeners.end())
        return false;
    *free = listener;
    return true;
}

void SndSetEventClock(int32_t (*clock)())
{
    state.clock = clock;
}

void SndPostEvent(uint16_t id, const core::Vec3T* position)
{
    SndPostEventObj(id, position, kSndNoObject, 0, 0, 0);
}

void SndPostEventParams(uint16_t id, const core::Vec3T* position, int32_t p1, int32_t p2, int32_t p3)
{
    SndPostEventObj(id, position, kSndNoObject, p1, p2, p3);
}

void SndPostEventObj(uint16_t id, const core::Vec3T* position, uint32_t object, int32_t p1, int32_t p2, int32_t p3)
{
    if (!state.open)
        return;
    // Clearing first keeps the previous event's values out of this one: without a position, x, y
    // and z stay 0.
    SndEventClear();
    SndEvent& event = state.current;
    event.id = id;
    if (position != nullptr) {
        event.x = position->x;
        event.y = position->y;
        event.z = position->z;
    }
    event.object = object;
    event.p1 = p1;
    event.p2 = p2;
    event.p3 = p3;
    SndEventCommit();
}

// Points at the record that every post reuses, so a poster filling it by hand has to commit before
// anything else posts, or its fields are lost.
SndEvent* SndEventCurrent()
{
    return state.open ? &state.current : nullptr;
}

void SndEventClear()
{
    state.current = SndEvent{};
}

void SndEventCommit()
{
    if (!state.open)
        return;
    // Overwrites whatever stamp the poster may have written, so time comes only from the installed
    // clock.
    state.current.stamp = state.clock != nullptr ? state.clock() : 0;
    // A listener may post again; each listener is handed the record as it stood when this commit began.
    const SndEvent event = state.current;
    for (const SndEventListener listener : state.listeners)
        if (listener != nullptr)
            listener(event);
}

// Stores the new reading and compares it with the old one in a single step. Readings of 300, 300,
// 299 post once for the first 300 and once for 299; a jump over several seconds, up or down, also
// posts just once.
void SndClockStep(int32_t)
{
    const int32_t seconds = match::ClockTimerCount(match::ClockTimer::GameClock);
    if (std::exchange(state.lastClockSeconds, seconds) != seconds)
        SndPostEvent(static_cast<uint16_t>(SndEventId::ClockSecond), nullptr);
}

void SndBindMatchHooks()
{
    match::SetSoundHooks({[](uint16_t id, const core::Vec3T* position, match::EntityHandle object, int32_t p1,
                             int32_t p2, int32_t p3) { SndPostEventObj(id, position, object, p1, p2, p3); },
                          StadiumMusicPlayType, CrowdGameEnd, SndDirectorFrame});
}

void SndUnbindMatchHooks()
{
    match::SetSoundHooks({});
}

bool SndInPlayForwarderRegister()
{
    // Switches forwarding on again even if SndInPlayForwardEnable had turned it off, and does so
    // before the registration, so no event is missed in between.
    state.forwarding = true;
    return match::IGStateAddListener(ForwardInPlayEvent).has_value();
}

// The forwarder stays registered with the event list; it merely returns early while this is off,
// so switching back needs no new registration.
void SndInPlayForwardEnable(bool enable)
{
    state.forwarding = enable;
}

CrowdEventHolder* CrowdEventCreate(int32_t intensity)
{
    auto* holder = NewHolder<CrowdEventHolder>();
    if (holder == nullptr)
        return nullptr;
    // The clamped value is stored in the holder before the object is created, because CreateShared
    // hands the registry the address of this field. An intensity of 40000 goes out as 32767 and -5
    // as 0.
    holder->intensity = std::clamp(intensity, 0, kCrowdIntensityMax);
    holder->object = CreateShared(Query::CrowdAmbient, &holder->intensity);
    return holder;
}

// Works on a copy and limits each value by itself: a delay of 800 becomes 500, a flag of 7 becomes
// 1, and a segment of time -20 and level 130 becomes 0 and 100. The sum of the segment times has
// no limit of its own, so four segments of 20000 pass unchanged.
ReactionPayload ReactionPayloadClamped(const ReactionPayload& payload)
{
    constexpr int32_t kKindMax = 2;
    constexpr int32_t kDelayMax = 500;
    constexpr int32_t kSegmentTimeMax = 20000;
    constexpr int32_t kSegmentLevelMax = 100;
    ReactionPayload out = payload;
    out.kind = std::clamp(out.kind, 0, kKindMax);
    out.variant = std::clamp(out.variant, 0, kKindMax);
    out.delay = std::clamp(out.delay, 0, kDelayMax);
    out.flagA = std::clamp(out.flagA, 0, 1);
    out.flagB = std::clamp(out.flagB, 0, 1);
    for (ReactionSegment& segment : out.segments) {
        segment.time = std::clamp(segment.time, 0, kSegmentTimeMax);
        segment.level = std::clamp(segment.level, 0, kSegmentLevelMax);
    }
    out.intensity = std::clamp(out.intensity, 0, kCrowdIntensityMax);
    return out;
}

ReactionEventHolder* ReactionEventCreate(const ReactionPayload& payload)
{
    auto* holder = NewHolder<ReactionEventHolder>();
    if (holder == nullptr)
        return nullptr;
    holder->payload = ReactionPayloadClamped(payload);
    holder->object = CreateShared(Query::Reaction, &holder->payload);
    return holder;
}

PauseEventHolder* PauseEventCreate()
{
    auto* holder = NewHolder<PauseEventHolder>();
    if (holder == nullptr)
        return nullptr;
    // The pause has no data to send; the zeroed field only provides an address for the payload.
    holder->object = CreateShared(Query::Pause, &holder->unused);
    return holder;
}

void CrowdEventDestroy(CrowdEventHolder* holder)
{
    DeleteHolder(holder);
}

void ReactionEventDestroy(ReactionEventHolder* holder)
{
    DeleteHolder(holder);
}

void PauseEventDestroy(PauseEventHolder* holder)
{
    DeleteHolder(holder);
}

// Writes the clamped intensity back into the holder, so the caller afterwards reads the value that
// was sent. With no shared object, clamping is all that happens.
void CrowdEventUpdate(CrowdEventHolder& holder)
{
    holder.intensity = std::clamp(holder.intensity, 0, kCrowdIntensityMax);
    if (holder.object != nullptr)
        (void)ShrSendUpdateLocked(holder.object, &holder.intensity);  // a finished crowd hears nothing more
}

// Volume changes are only stored, and a later trigger plays with the last stored one, so a volume
// has to arrive before the trigger it is meant for. While the replay recorder is busy, volume
// changes are dropped along with triggers, and the older volume stays in force.
void SndHornWatcher(const int32_t* value, uint32_t user)
{
    if (value == nullptr || match::ReplayRecorder::IsBusy(match::CurrentReplayRecorder()))
        return;
    switch (static_cast<HornUser>(user)) {
    case HornUser::AirhornVolume:
        state.hornVolume = *value;
        break;
    case HornUser::AirhornTrigger:
        // Only the value 1 sounds the horn; the return to 0 is ignored, so the variable can be set
        // to 1 again.
        if (*value == 1)
            (void)SndPlayCue(kCueAirhorn, nullptr, state.hornVolume * kCueVolumeMax / kVariableMax);  // or unheard
        break;
    case HornUser::WhistleVolume:
        state.whistleVolume = *value;
        break;
    case HornUser::WhistleTrigger:
        if (*value == 1)
            // A cue refused (effects off, no voice free) is only not heard.
            (void)SndPlayCue(kCueWhistleWatched, nullptr, state.whistleVolume * kCueVolumeMax / kVariableMax);
        break;
    }
}

void SndWatchHornVariables()
{
    // Releases earlier registrations first, as the loop below overwrites the listener objects that
    // unwatching needs.
    SndUnwatchHornVariables();
    for (size_t i = 0; i < kWatched.size(); ++i) {
        ShrHandle& handle = HandleOf(kWatched[i].query);
        // A variable the sound data does not declare is passed over, and its listener keeps a null
        // onChange, by which unwatching knows to skip it.
        if (ShrFindVariableLocked(handle, QueryOf(kWatched[i].query)) < 0)
            continue;
        state.watchers[i] = ShrListener{};
        state.watchers[i].onChange = [](const int32_t* value, void* user) {
            SndHornWatcher(value, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user)));
        };
        // The user number travels inside the pointer value and is cast back in the callback; it is
        // never dereferenced.
        state.watchers[i].user = reinterpret_cast<void*>(static_cast<uintptr_t>(kWatched[i].user));
        (void)ShrWatchVariableLocked(handle, state.watchers[i]);  // its variable was just found: not refused
    }
    state.watching = true;
}

void SndUnwatchHornVariables()
{
    // Clears the flag while reading it, so a second call, or one before any watching, does
    // nothing.
    if (!std::exchange(state.watching, false))
        return;
    for (size_t i = 0; i < kWatched.size(); ++i)
        if (state.watchers[i].onChange != nullptr)
            (void)ShrUnwatchVariableLocked(HandleOf(kWatched[i].query), state.watchers[i]);  // gone: unwatched
    state.watchers = {};
}

}  // namespace audio
