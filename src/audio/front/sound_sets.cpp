/*
 * Loads and unloads the one current sound set and answers by slot number for its banks and songs.
 * SndSetLoad walks the descriptor's load list, and each item is loaded on the spot or, for some
 * banks, put in a queue. SndSetQueueStep, called repeatedly, works through that queue with one
 * background load at a time. All functions share a single state, whose loaded flag and descriptor
 * gate most of them, so calls made without a set do nothing or answer with an empty result.
 */
#include "audio/front/sound_sets.h"

#include "audio/front/cues.h"
#include "core/resource/resource_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>
#include <vector>

namespace audio {
namespace {

// Stays at the front of the queue while its bank loads, and is removed once the bank is ready or
// the load could not start.
struct LoadRequest {
    uint32_t slot = 0;
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
    SndBankRequestCallback callback = nullptr;
};

struct SetState {
    SndSetDesc* descriptor = nullptr;
    std::vector<SndBankSlot*> banks;
    std::vector<SndSong*> songs;
    bool loaded = false;
    bool eventRuntime = false;
    std::deque<LoadRequest> queue;
    // The slot number of the bank being loaded in the background, or kSndNoLoadInProgress when
    // there is none.
    int32_t loadInProgress = kSndNoLoadInProgress;
    core::ResFileT* nested = nullptr;
};

// The state is built on first use, so it does not depend on the order in which static objects are
// initialised.
SetState& S()
{
    static SetState state;
    return state;
}

bool OnlineMatch()
{
    const SndDirectorHooks& hooks = SndGetDirectorHooks();
    return hooks.onlineMatch != nullptr && hooks.onlineMatch();
}

int32_t PlayPhase()
{
    const SndDirectorHooks& hooks = SndGetDirectorHooks();
    return hooks.playPhase != nullptr ? hooks.playPhase() : 0;
}

// Finds the first entry of this kind and slot before the End mark. Later bank loads use it to get
// the slot's user value, even when they put a different item into the slot.
const SndLoadEntry* EntryFor(SndLoadKind kind, uint32_t slot)
{
    if (S().descriptor == nullptr)
        return nullptr;
    for (const SndLoadEntry& entry : S().descriptor->loadList) {
        if (entry.kind == SndLoadKind::End)
            break;
        if (entry.kind == kind && entry.slot == slot)
            return &entry;
    }
    return nullptr;
}

// Compares with the largest single free block, not the total: an item of 300 KB is refused when
// 500 KB are free in two pieces of 250 KB.
bool Fits(core::ResFileT* file, uint32_t item)
{
    return core::ResGetItemSize(file, item) <= core::MemLargestFree(core::MemHeapId::Main);
}

void LoadEntry(const SndLoadEntry& entry, core::ResFileT* setFile)
{
    // An entry flagged for the nested file falls back to the set's own file when no nested one was
    // opened.
    core::ResFileT* file = (entry.flags & kSndFromNestedFile) && S().nested != nullptr ? S().nested : setFile;
    switch (entry.kind) {
    case SndLoadKind::Bank:
        // Online, SndSetBankRequest answers 1 without queueing anything, so background banks have
        // to be loaded at once here or they would never arrive.
        if ((entry.flags & kSndLoadInBackground) && !OnlineMatch())
            // A bank refused now (no room yet, audio off) stays out of its slot, and its cues are silent.
            (void)SndSetBankRequest(entry.slot, file, entry.item, nullptr);
        else
            SndSetBankLoadNow(entry.slot, file, entry.item);
        break;
    case SndLoadKind::Song:
        // Passes no item, because SndSetSongLoad looks it up again in the load list by slot.
        SndSetSongLoad(entry.slot, file);
        break;
    case SndLoadKind::EventData:
        if (const int loaded = SndLoadEventData(file, entry.item); loaded != 0)
            std::fprintf(stderr, "sound: the set's event data (item %u) did not load (%d)\n", entry.item, loaded);
        break;
    case SndLoadKind::Module:
        // The front end keeps the module until the set unloads, and tells of one that is damaged.
        if (SndModuleLoad(file, entry.item, file, entry.slot, entry.extra) == nullptr && SndIsReady())
            std::fprintf(stderr, "sound: the set's sound module (item %u) did not load\n", entry.item);
        break;
    case SndLoadKind::End:
        break;
    }
}

}  // namespace

void SndSetLoad(SndSetDesc& descriptor)
{
    SetState& s = S();
    if (s.loaded)
        SndSetUnload();
    s.descriptor = &descriptor;
    s.banks.assign(descriptor.bankSlots, nullptr);
    s.songs.assign(descriptor.songSlots, nullptr);
    SndClearDelayedCues();
    s.queue.clear();
    s.nested = nullptr;
    if (descriptor.file != nullptr && core::ResItemCount(descriptor.file) > 0) {
        // The high-end flag is meant for the nested copy alone; the old flags are put back right
        // after, so the set's other loads allocate as before.
        const core::MemFlags old = core::ResSetAllocFlags(core::MemFlags::HighEnd);
        s.nested = core::ResOpenNested(descriptor.file, 0, core::MemHeapId::Main, core::ResNestedMode::Copy);
        (void)core::ResSetAllocFlags(old);  // the flags it answers are the ones just set, not needed again
    }
    // Must come before the load list is walked, as the bank and song loaders return at once while
    // no set is loaded. The descriptor and the slot tables are needed by then too.
    s.loaded = true;
    s.loadInProgress = kSndNoLoadInProgress;
    s.eventRuntime = descriptor.eventRuntime != 0;
    // A failed start is only reported: the rest of the set still loads.
    if (s.eventRuntime)
        if (const int started = SndEventRuntimeStart(kSndEventRuntimeBytes, 1); started < 0)
            std::fprintf(stderr, "sound: the set's streamed sounds have no room (%d) and are silent\n", started);
    for (const SndLoadEntry& entry : descriptor.loadList) {
        if (entry.kind == SndLoadKind::End)
            break;
        LoadEntry(entry, descriptor.file);
    }
    if (s.nested != nullptr)
        (void)core::ResClose(s.nested);  // its banks are loaded: the copy is only let go
    s.nested = nullptr;
}

void SndSetUnload()
{
    SetState& s = S();
    // Blocks the calling thread for up to 20 * 25 = 500 ms plus the ticks, so that the mixer can
    // run on before everything is stopped. The loop ends early once audio is not ready.
    for (int pass = 0; pass < kSndUnloadFlushPasses && SndIsReady(); ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSndUnloadFlushMs));
        (void)SndTick();  // the tick only has to run; its answer is the front end's tick callback's
    }
    SndStopAll();
    if (s.eventRuntime)
        SndEventRuntimeStop();
    s.queue.clear();
    // Empty tables make every slot number out of range, so lookups after the unload return null
    // instead of an old pointer.
    s.banks.clear();
    s.songs.clear();
    s.loaded = false;
    s.eventRuntime = false;
    s.descriptor = nullptr;
    s.loadInProgress = kSndNoLoadInProgress;
}

bool SndSetLoaded()
{
    return S().loaded;
}

void SndSetBankLoadNow(uint32_t slot, core::ResFileT* file, uint32_t item)
{
    SetState& s = S();
    if (!s.loaded || slot >= s.banks.size())
        return;
    const SndLoadEntry* entry = EntryFor(SndLoadKind::Bank, slot);
    // The old bank goes first, so its memory is available to the new one; if the load gives null,
    // the slot is left empty.
    if (s.banks[slot] != nullptr)
        SndBankFree(s.banks[slot]);
    s.banks[slot] = SndBankLoad(file, item, entry != nullptr ? entry->extra : 0);
}

int SndSetBankRequest(uint32_t slot, core::ResFileT* file, uint32_t item, SndBankRequestCallback callback)
{
    SetState& s = S();
    // In an online match the request counts as accepted, but nothing is queued and the callback
    // does not run.
    if (OnlineMatch() && s.loaded)
        return 1;
    if (!SndIsReady() || !s.loaded || slot >= s.banks.size())
        return 0;
    // A bank already resident answers before the room test: its own bytes are what fill the heap.
    if (SndBankSlot* bank = s.banks[slot]; bank != nullptr && SndBankFile(bank) == file && SndBankItem(bank) == item) {
        if (callback != nullptr)
            callback(bank);
        return 1;
    }
    if (!Fits(file, item))
        return 0;
    // Duplicates are matched by file and item, not by slot: the same bank asked for in a second
    // slot is refused while the first request waits or loads.
    const bool queued = std::ranges::any_of(
        s.queue, [&](const LoadRequest& request) { return request.file == file && request.item == item; });
    // A request being loaded is still in the queue and takes one of its eight places.
    if (queued || s.queue.size() >= kSndLoadQueueSize)
        return 0;
    s.queue.push_back({slot, file, item, callback});
    return 1;
}

void SndSetBankFree(uint32_t slot)
{
    SetState& s = S();
    if (slot >= s.banks.size() || s.banks[slot] == nullptr)
        return;
    SndBankFree(s.banks[slot]);
    s.banks[slot] = nullptr;
}

// An empty or out-of-range slot reads as not ready, the same answer as for a bank still loading.
int SndSetBankReady(uint32_t slot)
{
    SndBankSlot* bank = SndSetBank(slot);
    return bank != nullptr ? bank->ready : 0;
}

SndBankSlot* SndSetBank(uint32_t slot)
{
    SetState& s = S();
    return slot < s.banks.size() ? s.banks[slot] : nullptr;
}

void SndSetSongLoad(uint32_t slot, core::ResFileT* file)
{
    SetState& s = S();
    const SndLoadEntry* entry = EntryFor(SndLoadKind::Song, slot);
    // The load list is the only source of the song's item, so a slot without a Song entry cannot
    // be loaded.
    if (!s.loaded || slot >= s.songs.size() || entry == nullptr)
        return;
    if (s.songs[slot] != nullptr)
        SndSongDestroy(s.songs[slot]);
    s.songs[slot] = SndSongCreate(file, entry->item);
}

SndSong* SndSetSong(uint32_t slot)
{
    SetState& s = S();
    return slot < s.songs.size() ? s.songs[slot] : nullptr;
}

core::ResFileT* SndSetFile()
{
    return S().descriptor != nullptr ? S().descriptor->file : nullptr;
}

std::span<SndCue> SndSetCues()
{
    return S().loaded && S().descriptor != nullptr ? S().descriptor->cues : std::span<SndCue>{};
}

void SndSetRunFrameCallbacks(int32_t timeStep)
{
    if (!S().loaded || S().descriptor == nullptr)
        return;
    for (SndFrameCallback callback : S().descriptor->frameCallbacks)
        if (callback != nullptr)
            callback(timeStep);
}

// First settles a running load, then may start the next in the same step. Requests are served
// strictly in order, so a front request that does not fit holds back those behind it.
void SndSetQueueStep()
{
    SetState& s = S();
    if (!s.loaded)
        return;
    if (s.loadInProgress != kSndNoLoadInProgress) {
        if (SndSetBankReady(static_cast<uint32_t>(s.loadInProgress)) == 0)
            return;
        if (!s.queue.empty())
            s.queue.pop_front();
        s.loadInProgress = kSndNoLoadInProgress;
    }
    // No new load starts during a running play, though one already under way is still completed
    // above.
    if (s.queue.empty() || PlayPhase() == kSndPlayPhaseRunning)
        return;
    const LoadRequest& head = s.queue.front();
    // Room is tested again, since the heap may have changed after the request was queued. The bank
    // now in the slot is still resident here, so its memory does not count as free.
    if (!Fits(head.file, head.item))
        return;
    if (s.banks[head.slot] != nullptr)
        SndBankFree(s.banks[head.slot]);
    // The slot is emptied before the loader fills it, so a null afterwards can only mean that the
    // load did not start.
    s.banks[head.slot] = nullptr;
    const SndLoadEntry* entry = EntryFor(SndLoadKind::Bank, head.slot);
    SndBankLoadAsync(head.file, s.banks[head.slot], head.item, entry != nullptr ? entry->extra : 0, head.callback, 0);
    if (s.banks[head.slot] == nullptr) {
        s.queue.pop_front();  // audio went down or the slot pool is full: the request cannot be served
        return;
    }
    s.loadInProgress = static_cast<int32_t>(head.slot);
}

int SndSetQueuedRequests()
{
    // Includes the request whose load is running, as it leaves the queue only when its bank is
    // ready.
    return static_cast<int>(S().queue.size());
}

}  // namespace audio
