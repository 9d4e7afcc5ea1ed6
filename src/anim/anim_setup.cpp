/*
 * Brings the animation system up and down as one unit and supplies the handler that starts people
 * clips. AnimSetupStart runs its first steps as a chain that an error cuts short, and
 * AnimSetupStop undoes them both on request and after such an error. One state object holds the
 * started flag, the key-frame caches and the people handler table. AnimSetupLoadPeople has to
 * follow a successful start, because it loads a bank and registers handlers in the tables made
 * there.
 */
#include "anim/anim_setup.h"

#include "anim/people_clips.h"
#include "anim/ramp.h"
#include "anim/tracks.h"

#include <algorithm>
#include <memory>

namespace anim {
namespace {

struct EntryCacheSize {
    uint16_t set;
    uint16_t normal;
    uint16_t extended;
};
/// The animation ids each set's lookup has room for; other sets are looked up by scanning.
constexpr std::array<EntryCacheSize, 2> kEntryCacheSizes = {{{1, 301, 1230}, {2, 57, 32}}};

struct FrameCacheSize {
    uint16_t frames;
    uint16_t frameBytes;
};
// The order follows FrameCacheId, whose value AnimSetupFrameCache uses as the index.
constexpr std::array<FrameCacheSize, 3> kFrameCacheSizes = {{{256, 178}, {10, 124}, {10, 124}}};

// Handlers are looked up by animation id, so this has to be greater than the id of each clip in
// kPeopleClips.
constexpr uint16_t kPeopleHandlerCount = kAnimSignalArmsCrossed + 1;

struct {
    bool started = false;
    std::array<std::unique_ptr<AnimFrameCache>, kFrameCacheSizes.size()> caches;
    AnimHandlerSet people;
} state;

void StartClip(BlendSourceList& sources, uint16_t animId, AnimTrackList& list, AnimTracks tracks, void* owner,
               HandlerCode code)
{
    if ((code != HandlerCode::Queued && code != HandlerCode::Due) || sources.count == 0)
        return;
    // A clip that already has a track here keeps running, so queueing it again does not stack a
    // second one.
    if (AnimTrackCount(list, tracks, animId) != 0)
        return;
    const BlendSourceList::Entry& source = sources.entries[0];
    const AnimBank* bank = AnimBankAt(source.slot);
    const AnimScript* script = bank ? AnimBankScript(*bank, source.entry) : nullptr;
    // A clip that plays once (sitting down) holds its last pose: it is not started again when its layer falls due.
    if (!script || (code == HandlerCode::Due && (script->words.empty() || script->words.back() != kWordRestart)))
        return;
    (void)AnimTrackStart(list, tracks, static_cast<uint8_t>(source.slot), static_cast<int16_t>(source.entry), 1.0f,
                         animId, owner);
}

}  // namespace

core::ErrorCode AnimSetupStart(const AnimSetupConfig& config)
{
    if (state.started)
        return core::SetLastErrorCode(core::ErrorCode::AnimAlreadyStarted);
    core::ErrorCode result = AnimSystemStart(BankFormat::Packed);
    if (result == core::ErrorCode::Ok)
        result = AnimClockStart(kTicksPerSecond);
    if (result == core::ErrorCode::Ok)
        result = RampKindsInit(kRampKindCount);
    BankTableConfig table;
    table.file = config.file;
    table.bankSlots = config.bankSlots;
    table.dynamicSlots = config.dynamicSlots;
    if (result == core::ErrorCode::Ok)
        result = AnimBankTableInit(table);
    if (result == core::ErrorCode::Ok)
        result = AnimEntryCacheInit(kAnimSetCount);
    for (const EntryCacheSize& size : kEntryCacheSizes)
        if (result == core::ErrorCode::Ok)
            result = AnimEntryCacheSize(size.set, size.normal, size.extended);
    state.started = true;  // so that a failure stops what did start
    if (result != core::ErrorCode::Ok) {
        AnimSetupStop();
        // Set after the stop, so that no call made while stopping can replace the code of the
        // original failure.
        return core::SetLastErrorCode(result);
    }
    AnimHandlersInit(kAnimSetCount);
    // The key-frame caches take their frames from the bank table's heap.
    for (size_t i = 0; i < kFrameCacheSizes.size(); ++i)
        state.caches[i] =
            AnimFrameCacheCreateOn(AnimBankHeap(), kFrameCacheSizes[i].frames, kFrameCacheSizes[i].frameBytes);
    // One missing cache undoes the whole start; AnimFrameCacheDestroy accepts the null ones.
    if (std::ranges::any_of(state.caches, [](const auto& cache) { return cache == nullptr; })) {
        AnimSetupStop();
        return core::SetLastErrorCode(core::ErrorCode::AnimNoMemory);
    }
    AnimEventCallbacksSet(config.events, config.silentEvents);
    AnimBankSetReleaseHook(config.release);
    AnimBankSetRelocateHook(config.relocate);
    // Unlike the callbacks and hooks above, a null decode hook is not installed, so a hook set
    // earlier stays in place.
    if (config.decode)
        AnimFrameCacheSetDecodeHook(config.decode);
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

void AnimSetupStop()
{
    if (!state.started)
        return;
    AnimHandlersFree();
    AnimEntryCacheFree();
    // The caches go while the bank table still stands: destroying one looks up banks to reset
    // their references and gives back memory from the table's heap.
    for (auto& cache : state.caches)
        AnimFrameCacheDestroy(std::move(cache));
    AnimFrameCacheClearDecodeHook();
    AnimBankSetRelocateHook(nullptr);
    AnimBankTableShutdown();
    // Cleared only after the table is down, so the hook is still installed while the shutdown lets
    // go of the banks.
    AnimBankSetReleaseHook(nullptr);
    RampKindsFree();
    AnimEventCallbacksSet(nullptr, nullptr);
    (void)AnimClockStop();
    (void)AnimSystemStop();
    state.started = false;
}

AnimFrameCache* AnimSetupFrameCache(FrameCacheId id)
{
    // Null before the start and after the stop. The set-up keeps ownership, so the pointer must
    // not be kept beyond AnimSetupStop.
    return state.caches[static_cast<size_t>(id)].get();
}

core::ErrorCode AnimSetupLoadPeople()
{
    // Handlers are registered only once the bank is loaded, so a failed load leaves the set's
    // handlers as they were.
    if (const core::ErrorCode loaded = AnimBankLoad(static_cast<int32_t>(kPeopleBankItem), nullptr);
        loaded != core::ErrorCode::Ok)
        return loaded;
    AnimHandlersSet(kPeopleSet, &PeopleHandlers());
    return core::ErrorCode::Ok;
}

const AnimHandlerSet& PeopleHandlers()
{
    // The vector is sized once and later calls rewrite the same values, so references handed out
    // earlier stay valid. Ids without a clip keep a null handler.
    if (state.people.handlers.empty())
        state.people.handlers.assign(kPeopleHandlerCount, nullptr);
    for (const PeopleClip& clip : kPeopleClips)
        state.people.handlers[clip.id] = StartClip;
    return state.people;
}

}  // namespace anim
