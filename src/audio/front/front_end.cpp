/*
 * Puts a handle-based front over the sound library, the sequencer, the shared-object registry and
 * the resource loader, with one process-wide state object behind it. A start with a configuration
 * takes memory, starts the registry, then the library and the sequencer, and sizes the pools that
 * handles are taken from. Playback calls return early while the system is not both started and
 * ready, and otherwise reach the library mostly through one locking helper. SndTick drives the
 * rest: a background bank load is moved on by the resource callback and by SndBankPoll, one step a
 * tick, until its slot becomes ready.
 */
#include "audio/front/front_end.h"

#include "audio/data_driven/sound_programs.h"
#include "audio/data_driven/stream_pool.h"
#include "audio/effect_bus.h"
#include "audio/file_streams.h"
#include "audio/front/registry.h"
#include "audio/library.h"
#include "audio/panning.h"
#include "audio/sequencer.h"
#include "core/resource/resource_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace audio {
namespace {

using core::MemHeapId;

/// Room a file stream's reader needs beside its data.
constexpr uint32_t kStreamReaderBytes = 4096;
constexpr float kStereoLeftDegrees = 270.0f;
constexpr float kStereoRightDegrees = 90.0f;
// Converts fade lengths given in ticks to the milliseconds that the file streams take.
constexpr int kTicksPerSecond = 60;
constexpr int kMaxLevel = 127;
// Room for a generated module name; the six characters that SndModuleName writes, such as ZIRI03,
// fit with their terminator.
constexpr size_t kModuleNameLength = 8;
// Size of one query record: two 16-bit ids in the first word, then a 32-bit name offset.
constexpr size_t kEventQueryBytes = 8;
constexpr uint16_t kBanksPerModule = 2;

/// The heap-form allocator that the registry takes its objects from: one heap of the memory manager.
class SndHeapAllocator final : public ShrHeapAllocator {
public:
    explicit SndHeapAllocator(MemHeapId heap) : heap_(heap) {}
    // The hint has no effect here: a request goes to the one heap given at construction. A block
    // is freed by its address alone, so the size passed to Free is ignored as well.
    void* Alloc(size_t size, const ShrAllocHint&) override { return core::MemAllocInHeap(heap_, size); }
    void Free(void* block, uint32_t) override { core::MemFree(block); }
    int Query() override { return 0; }
    int Release() override { return 0; }

private:
    MemHeapId heap_;
};

// The one instance outlives a stop and can be started again, so start and stop reset its members
// by hand rather than by destroying the object.
struct FrontState {
    // Together with ready this gives three situations: stopped, started but silent (no
    // configuration, or the library failed to start), and running. A stop is accepted in both
    // started ones.
    bool started = false;
    bool ready = false;
    int lastStartError = 0;
    SndFrontConfig config;
    // Memory lent to the library as its heap; it is freed after SndLibShutdown, when nothing in
    // the library can still point into it.
    std::byte* heapBlock = nullptr;
    uint32_t heapBytes = 0;
    // Slots are held by pointer because a background read's callback keeps the address of its
    // slot. A slot is emptied by putting a new object in its place, so a handle is dead once its
    // bank has been freed.
    std::vector<std::unique_ptr<SndBankSlot>> banks;
    // Handles to songs, streams and modules are addresses inside these vectors. They are sized at
    // start and cleared at stop, with no resizing between, since growth would move the items under
    // their handles.
    std::vector<SndSong> songs;
    std::vector<SndStream> streams;
    std::vector<SndModule> modules;
    bool modulePool = false;
    // A pair's index in this table is the number in its generated name. The entries point at pairs
    // owned elsewhere, in SndModuleLoad's case at the module's own secondary member.
    std::array<const SndItemRef*, kSndModuleNameSlots> moduleNames{};
    // Shared by successive SndModuleName calls: the next name overwrites the last, so a caller
    // that keeps one must copy it.
    std::array<char, kModuleNameLength + 1> nameText{};
    std::unique_ptr<SndHeapAllocator> allocator;
    std::array<void (*)(int, int), kSndMaxStreamEventHandlers> streamHandlers{};
    // The event data: the registry block and its event map.
    std::unique_ptr<ShrBlock> eventBlock;
    // The bindings' name pointers point into the strings of eventNames, so the two are filled and
    // cleared together.
    std::vector<SndRegistryClassBinding> eventMap;
    std::vector<std::string> eventNames;
    std::byte* runtimeArea = nullptr;
    // One bus for each send slot, freed through SndBusFree. The entries are written out because a
    // unique_ptr with a function-pointer deleter has no default constructor; a larger kSndMaxSends
    // needs further entries.
    std::array<std::unique_ptr<SndEffectBus, void (*)(SndEffectBus*)>, kSndMaxSends> effects{
        std::unique_ptr<SndEffectBus, void (*)(SndEffectBus*)>{nullptr, SndBusFree},
        std::unique_ptr<SndEffectBus, void (*)(SndEffectBus*)>{nullptr, SndBusFree},
        std::unique_ptr<SndEffectBus, void (*)(SndEffectBus*)>{nullptr, SndBusFree},
        std::unique_ptr<SndEffectBus, void (*)(SndEffectBus*)>{nullptr, SndBusFree}};
};

// Built at its first use, so it does not depend on the order in which static objects of other
// sources are initialised.
FrontState& F()
{
    static FrontState state;
    return state;
}

// The gate of most entry points. A start without a configuration or with a failed library leaves
// ready false, and calls then take their early return instead of reaching the library.
bool Running()
{
    return F().started && F().ready;
}

/// The library call of a guarded operation, under the library's lock unless the caller does the locking.
template <typename Call>
auto Guarded(Call call)
{
    // Read once, so that the lock and unlock decisions agree for the whole call.
    const bool lock = F().config.noLock == 0;
    if (lock)
        SndLock();
    // The result is kept in a variable, so the callable must return a value; callers with nothing
    // to report return 0 from their lambda.
    auto result = call();
    if (lock)
        SndUnlock();
    return result;
}

void RegistryLock()
{
    (void)ShrLock();  // the registry's lock is taken whether or not it runs: nothing to refuse
}

void RegistryUnlock()
{
    (void)ShrUnlock();  // the lock taken just before: nothing to refuse
}

// Takes the first free item and resets it, so nothing from an earlier use shows through. Returns
// null when the pool is full or was configured with no items.
template <typename T>
T* TakeFrom(std::vector<T>& pool)
{
    for (T& item : pool)
        if (!item.inUse) {
            item = T{};
            item.inUse = true;
            return &item;
        }
    return nullptr;
}

// Like TakeFrom, but with a new object for the slot, since the bank pool holds pointers.
SndBankSlot* TakeBankSlot()
{
    for (std::unique_ptr<SndBankSlot>& slot : F().banks)
        if (!slot->inUse) {
            slot = std::make_unique<SndBankSlot>();
            slot->inUse = true;
            return slot.get();
        }
    return nullptr;
}

bool HasBankTag(const std::byte* memory, uint32_t size)
{
    uint32_t tag = 0;
    if (memory == nullptr || size < sizeof tag)
        return false;
    // Copied out rather than read through a cast pointer, so the bytes need no particular
    // alignment. The size test above keeps the copy inside the item.
    std::memcpy(&tag, memory, sizeof tag);
    return tag == kSndBankTag;
}

// Bytes without the bank tag are refused here, before the library sees them. The caller decides
// what a failure means: both callers end with libraryBank at -1 and a slot that is ready but
// silent.
int RegisterSlotBank(SndBankSlot& slot)
{
    if (!HasBankTag(slot.memory, slot.size))
        return kSndDamagedData;
    const auto image = std::span(reinterpret_cast<const uint8_t*>(slot.memory), slot.size);
    return Guarded([&] { return SndRegisterBank(slot.libraryBank, image); });
}

void IssueRead(SndBankSlot& slot)
{
    // Set before the request goes out: a callback that ran during the call would otherwise have
    // its Loaded or Failed overwritten by Loading.
    slot.state = SndBankLoadState::Loading;
    SndBankSlot* target = &slot;
    slot.memory = core::ResLoadItemAsync(slot.file, slot.item, MemHeapId::Main, kSndAsyncReadPriority,
                                         [target](core::ResFileT*, uint32_t, std::byte*, core::ErrorCode status) {
                                             // The callback writes just the state and leaves
                                             // registration to SndBankPoll, so no bank is
                                             // registered from within the loader. An item that was
                                             // already resident counts as loaded.
                                             target->state = status == core::ErrorCode::Ok ||
                                                                     status == core::ErrorCode::ResAlreadyResident
                                                                 ? SndBankLoadState::Loaded
                                                                 : SndBankLoadState::Failed;
                                         });
    // No memory means the request was not taken up, so the failure is recorded here instead of
    // being left to the callback.
    if (slot.memory == nullptr)
        slot.state = SndBankLoadState::Failed;
}

/// A background load that cannot finish: the slot becomes ready with no bank, so its cues stay silent and
/// whoever waits for it goes on.
void FailBackgroundLoad(SndBankSlot& slot)
{
    std::fprintf(stderr, "sound: bank item %u could not be loaded, and its sounds stay silent\n", slot.item);
    // Memory is still set when the read failed after a pointer was handed out, or when the library
    // refused the bank. After too many rereads it is already null, which keeps the item from being
    // released twice.
    if (slot.memory != nullptr)
        (void)core::ResReleaseItem(slot.file, slot.item);  // a failed load's item: nothing is left to keep of it
    slot.memory = nullptr;
    // A negative bank is what the play, move and free calls test for; playing from this slot then
    // answers -1.
    slot.libraryBank = -1;
    slot.state = SndBankLoadState::Idle;
    // Set before the callback, so that code called from it already sees a finished slot and can
    // free it without waiting.
    slot.ready = 1;
    if (slot.callback != nullptr)
        slot.callback(&slot);
}

/// A read has completed: register the bank, or read it again when its bytes are not a bank.
void RegisterLoaded(SndBankSlot& slot)
{
    // Set ahead of the attempt because FailBackgroundLoad may replace it with Idle. Set
    // afterwards, it would make SndBankPoll report a failed slot a second time. On success the
    // state stays, and the next poll marks the slot ready.
    slot.state = SndBankLoadState::Registered;
    slot.size = core::ResGetItemSize(slot.file, slot.item);
    if (HasBankTag(slot.memory, slot.size)) {
        // A bank that the library refuses (damaged, or no library slot left) is not read again: it would fail again.
        if (RegisterSlotBank(slot) != kSndOk)
            FailBackgroundLoad(slot);
        return;
    }
    (void)core::ResReleaseItem(slot.file, slot.item);  // the bank holds its own copy; the item is only let go
    slot.memory = nullptr;
    // Counts bad reads after the first. With a limit of 2, the first and second bad reads give
    // counts of 1 and 2 and are repeated, and the third gives 3 and fails: three reads in all.
    if (++slot.rereads > kSndBankRereadLimit) {
        FailBackgroundLoad(slot);
        return;
    }
    IssueRead(slot);
}

// Runs with the library's lock held by SndUnloadEventData. The classes are unbound first, because
// their bindings hold pointers to the names cleared next; the block is unregistered before its
// object is destroyed.
void UnloadEventDataNow()
{
    FrontState& f = F();
    SndUnbindRegistryClasses();
    f.eventMap.clear();
    f.eventNames.clear();
    if (f.eventBlock) {
        (void)ShrUnregisterBlock(*f.eventBlock);  // a block the registry no longer knows is already gone
        f.eventBlock.reset();
    }
}

void StopAllSongs()
{
    Guarded([] {
        SndSeqStopAll();
        return 0;
    });
}

// Assembles the word with the lowest byte first, whatever the host's byte order: 34 12 78 56
// becomes 0x56781234. It checks no range, so the caller must know that four bytes are there.
uint32_t ReadWord(std::span<const std::byte> bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

/// A query record of the event map: block id, name id, and the offset of its name in the item.
bool ReadQuery(std::span<const std::byte> bytes, size_t at, std::string& name, ShrQuery& query)
{
    if (at + kEventQueryBytes > bytes.size())
        return false;
    // The low half is the block id and the high half the name id: 0x56781234 gives block 0x1234
    // and name 0x5678.
    const uint32_t word = ReadWord(bytes, at);
    query.blockId = static_cast<uint16_t>(word & 0xFFFF);
    query.nameId = static_cast<uint16_t>(word >> 16);
    const uint32_t offset = ReadWord(bytes, at + 4);
    if (offset >= bytes.size())
        return false;
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    // The search stops at the end of the item, so a name without a terminator is refused instead
    // of being read past the data.
    const void* end = std::memchr(start, 0, bytes.size() - offset);
    if (end == nullptr)
        return false;
    // Only the text is stored here; query.name is set by DecodeEventMap once the strings are
    // complete.
    name.assign(start, static_cast<const char*>(end));
    return true;
}

/// The event map: a count, then for each bound class three query records (class, update and finish message).
bool DecodeEventMap(std::span<const std::byte> bytes, std::vector<SndRegistryClassBinding>& map,
                    std::vector<std::string>& names)
{
    if (bytes.size() < 4)
        return false;
    const uint32_t count = ReadWord(bytes, 0);
    // Dividing the room left avoids a product that could overflow with a huge count. An item of
    // 100 bytes has 96 after the count, and at 24 bytes a class it can hold at most 4.
    if (count > (bytes.size() - 4) / (3 * kEventQueryBytes))
        return false;
    // Sized once, before the decoding, so the strings stay where they are; moving a short string
    // can move its characters and leave c_str pointers dangling.
    names.assign(size_t{count} * 3, std::string{});
    map.assign(count, SndRegistryClassBinding{});
    for (uint32_t i = 0; i < count; ++i) {
        // Records follow the four-byte count without gaps: class 2 begins at 4 + 2 * 24 = 52, and
        // its names take places 6, 7 and 8.
        const size_t at = 4 + size_t{i} * 3 * kEventQueryBytes;
        SndRegistryClassBinding& binding = map[i];
        if (!ReadQuery(bytes, at, names[3 * i], binding.objectClass) ||
            !ReadQuery(bytes, at + kEventQueryBytes, names[3 * i + 1], binding.updateMessage) ||
            !ReadQuery(bytes, at + 2 * kEventQueryBytes, names[3 * i + 2], binding.finishMessage))
            return false;
    }
    // The pointers are taken in a second pass, when no string will be assigned again; an
    // assignment could reallocate the text behind an earlier pointer.
    for (uint32_t i = 0; i < count; ++i) {
        map[i].objectClass.name = names[3 * i].c_str();
        map[i].updateMessage.name = names[3 * i + 1].c_str();
        map[i].finishMessage.name = names[3 * i + 2].c_str();
    }
    return true;
}

/// The stage that a feed stream's parameters put in each of its voices: it passes the sound on and hands every block
/// it passes to the parameters' feed.
class FeedNode final : public SndNode {
public:
    // Keeps a reference, not a copy. The parameters belong to the SndStream, so they must stay in
    // place for as long as a voice holds this node.
    explicit FeedNode(const SndStreamParams& params) : params_(params) {}
    int Process(int frames, float* output) override
    {
        // Pull may give fewer frames than were asked for. The feed is told the number received and
        // is not called for an empty or failed pull.
        const int got = Pull(frames, output);
        if (got > 0 && params_.feed != nullptr)
            (void)params_.feed(got, output, params_.user);  // its answer is for its own chain; the sound passes on
        return got;
    }

private:
    const SndStreamParams& params_;
};

// The make function that SndStreamSetParams hands to the library. The user pointer is the stream's
// own parameter copy, and its start function runs for each node made, before the node exists.
std::unique_ptr<SndNode> MakeFeedNode(void* user)
{
    const auto& params = *static_cast<const SndStreamParams*>(user);
    if (params.start != nullptr)
        (void)params.start(params.user);  // its answer has no say over the stage, which is made in any case
    return std::make_unique<FeedNode>(params);
}

}  // namespace

// The block is in the given item and its event map in the next one. Old data goes before the new
// is read, so a failed load leaves no event data behind.
int SndLoadEventData(core::ResFileT* file, uint32_t item)
{
    FrontState& f = F();
    if (!Running())
        return 1;
    if (f.eventBlock)
        SndUnloadEventData();
    const std::vector<std::byte> blockBytes = core::ResReadItemCopy(file, item);
    const std::vector<std::byte> mapBytes = core::ResReadItemCopy(file, item + 1);
    auto block = std::make_unique<ShrBlock>();
    if (const int loaded = ShrLoadBlock(blockBytes, *block); loaded != kShrOk) {
        std::fprintf(stderr, "sound: the registry block (item %u) is missing or damaged\n", item);
        return loaded;
    }
    // The decoder writes straight into the state, so a failure must clear both vectors. The new
    // block is still local and not registered, and goes away with the return.
    if (!DecodeEventMap(mapBytes, f.eventMap, f.eventNames)) {
        std::fprintf(stderr, "sound: the event map (item %u) is missing or damaged\n", item + 1);
        f.eventMap.clear();
        f.eventNames.clear();
        return kShrDamagedBlock;
    }
    // Moved into the state before registering, so the object that the registry is given is the
    // same one that UnloadEventDataNow later unregisters.
    f.eventBlock = std::move(block);
    const int registered = ShrRegisterBlock(*f.eventBlock);
    Guarded([&] { return SndBindRegistryClasses(f.eventMap); });
    return registered;
}

void SndUnloadEventData()
{
    Guarded([] {
        UnloadEventDataNow();
        return 0;
    });
}

bool SndEventDataLoaded()
{
    return F().eventBlock != nullptr;
}

// Starting again replaces the earlier runtime: the old pool is shut down and its area freed first.
// A negative answer from the pool gives the new area back, so a null runtimeArea means that
// nothing runs.
int SndEventRuntimeStart(uint32_t bytes, int32_t streams)
{
    FrontState& f = F();
    if (!Running())
        return 1;
    SndEventRuntimeStop();
    f.runtimeArea = static_cast<std::byte*>(core::MemAllocInHeap(MemHeapId::Main, bytes));
    if (f.runtimeArea == nullptr)
        return kSndNoMemory;
    const int result = Guarded([&] { return SndStreamPoolInit(std::span(f.runtimeArea, bytes), streams); });
    if (result < 0) {
        core::MemFree(f.runtimeArea);
        f.runtimeArea = nullptr;
    }
    return result;
}

// The pool works inside the area, so it is shut down before the memory is freed. A second call
// finds a null area and does nothing.
void SndEventRuntimeStop()
{
    FrontState& f = F();
    if (f.runtimeArea == nullptr)
        return;
    Guarded([] {
        SndStreamPoolShutdown();
        return 0;
    });
    core::MemFree(f.runtimeArea);
    f.runtimeArea = nullptr;
}

int SndSystemStart(const SndFrontConfig* config)
{
    FrontState& f = F();
    // A start without a configuration counts as started but not ready: the calls answer as if
    // stopped, yet a later start with a configuration is refused until SndSystemStop.
    if (config == nullptr) {
        f.ready = false;
        f.started = true;
        return kSndOk;
    }
    // Comes before the library starts, so the voice and bank counts are in place by then. It also
    // runs for a start that is then refused as already started.
    SndPreconfigure(*config);
    if (f.started)
        return kSndFrontAlreadyStarted;
    f.started = true;
    f.ready = true;
    // Copied because the lock choice and the tick callback are read from it long after the
    // caller's object may be gone.
    f.config = *config;
    f.moduleNames = {};
    f.heapBytes = config->heapBytes;
    f.heapBlock = static_cast<std::byte*>(core::MemAllocInHeap(MemHeapId::Main, f.heapBytes));
    (void)SndSetSendCount(kSndSendsPerVoice);  // refused only while the library runs, and it starts below
    f.allocator = std::make_unique<SndHeapAllocator>(config->registryHeap);
    // A refused allocator is reported as kShrRunning, without trying ShrInit. A registry failure
    // is printed but does not fail the start, as bank, song and stream playback goes on without
    // it.
    if (const int registry = ShrSetHeapAllocator(f.allocator.get()) != 0 ? kShrRunning : ShrInit(); registry != 0)
        std::fprintf(stderr, "sound: the shared-object registry could not start (%d): data-driven sounds are silent\n",
                     registry);
    SndUseRegistryLock(RegistryLock, RegistryUnlock);
    if (f.heapBlock != nullptr)
        (void)SndSetHeap(0, std::span(f.heapBlock, f.heapBytes));  // a refusal fails the start just below
    // A missing heap becomes kSndNoMemory without touching the library. The pools are still built
    // after an error, and SndSystemStop takes them down later.
    f.lastStartError = f.heapBlock != nullptr ? SndLibStart(config->outputWord) : kSndNoMemory;
    if (f.lastStartError < 0)
        f.ready = false;
    if (f.ready)
        SndSeqInit();
    f.banks.clear();
    // There are as many bank slots as voices; SndPreconfigure counts on this when it sizes the
    // library's bank table.
    for (uint16_t i = 0; i < config->voices; ++i) {
        f.banks.push_back(std::make_unique<SndBankSlot>());
    }
    f.songs.assign(config->songPoolSize, SndSong{});
    f.streams.assign(config->streamPoolSize, SndStream{});
    f.modulePool = config->modulePoolSize > 0;
    f.modules.assign(config->modulePoolSize, SndModule{});
    f.eventBlock.reset();
    // A failed output is reported, and the game then runs silent: every guarded call answers as if stopped.
    return f.lastStartError < 0 ? f.lastStartError : kSndOk;
}

// The cleanup calls below check Running(), so started and ready stay true until the end; clearing
// them first would turn those calls into no-ops and leave memory behind. After a failed start the
// library part is skipped, and the pools, registry and heap are still released.
int SndSystemStop()
{
    FrontState& f = F();
    if (!f.started)
        return kSndFrontNotStarted;
    if (f.ready) {
        StopAllSongs();
        SndStopAll();
        // SndStopAll leaves file streams alone, so they are destroyed here, while the library that
        // reads their buffers still runs.
        for (SndStream& stream : f.streams)
            if (stream.inUse)
                SndStreamDestroy(&stream);
        for (int slot = 0; slot < kSndMaxSends; ++slot)
            SndEffectDestroy(slot);
        SndSeqShutdown();
        SndLibShutdown();
    }
    f.songs.clear();
    f.banks.clear();
    f.modules.clear();
    f.streams.clear();
    if (ShrIsRunning())
        (void)ShrShutdown();             // it runs, so its shutdown cannot be refused
    (void)ShrSetHeapAllocator(nullptr);  // the registry has stopped just above, so the allocator goes
    f.allocator.reset();
    if (f.heapBlock != nullptr)
        core::MemFree(f.heapBlock);
    f.heapBlock = nullptr;
    f.started = false;
    f.ready = false;
    return kSndOk;
}

bool SndIsStarted()
{
    return F().started;
}

bool SndIsReady()
{
    return F().ready;
}

// Holds the result of the last accepted start that had a configuration. SndSystemStart also
// returns a negative one, and this keeps it for a later look.
int SndLastStartError()
{
    return F().lastStartError;
}

// Called once a frame by the game, and also by SndBankFree while it waits, so the tick callback
// can run inside a free. Banks are polled before the callback, which thus sees those that became
// ready in this tick.
int SndTick()
{
    if (!Running())
        return 1;
    SndUpdate();
    SndStreamPoolService();
    SndBankPoll();
    if (F().config.tickCallback != nullptr)
        return F().config.tickCallback(0, 0);
    return 0;
}

void SndStopAll()
{
    FrontState& f = F();
    if (!f.ready)
        return;
    // Songs stop before the banks they play from are freed.
    StopAllSongs();
    for (SndSong& song : f.songs)
        if (song.inUse)
            SndSongDestroy(&song);
    // SndBankFree puts a new object into the same vector entry without changing the vector's
    // length, so this loop stays valid.
    for (std::unique_ptr<SndBankSlot>& slot : f.banks)
        if (slot->inUse)
            SndBankFree(slot.get());
    for (SndModule& module : f.modules)
        if (module.inUse)
            SndModuleUnload(&module);
    if (f.eventBlock)
        SndUnloadEventData();
    f.moduleNames = {};
}

// Starts from the library's current settings and changes two of them, leaving the others as they
// were. If they cannot be read, nothing is changed, the host settings included.
void SndPreconfigure(const SndFrontConfig& config)
{
    SndConfig library;
    if (SndGetConfig(library) != kSndOk)
        return;
    // With 24 voices and a pool of 8 modules, the bank table below gets 24 + 2 * 8 = 40 slots.
    library.voices = config.voices;
    // Every bank slot of the front end and both banks of each module must find a slot in the library's table.
    library.bankSlots = static_cast<uint16_t>(config.voices + kBanksPerModule * config.modulePoolSize);
    if (const int set = SndSetConfig(library); set != kSndOk)
        std::fprintf(stderr, "sound: the configuration of %d voices was refused (%d); the library keeps its own\n",
                     config.voices, set);
    SndSetHostCallback(nullptr);
    if (config.hostWords[0] != 0)
        SndSetHostWords(config.hostWords[0], config.hostWords[1]);
}

// Lets a caller hold the library's lock over several calls. It ignores noLock, which just tells
// Guarded to leave the locking to the caller.
void SndLockApi()
{
    if (Running())
        SndLock();
}

void SndUnlockApi()
{
    if (Running())
        SndUnlock();
}

int SndSetMasterVolume(int volume)
{
    if (!Running())
        return 1;
    const int result = SndLibSetMasterVolume(volume);
    // Just a library that is not running is told apart; other results are answered with 0.
    return result == kSndNotRunning ? kSndFrontLibraryDown : 0;
}

// Reads and registers in one call. Null means that the system is not running or no slot is free; a
// missing or damaged item still gives a slot, ready but without a bank, so the caller has a handle
// to free as usual.
SndBankSlot* SndBankLoad(core::ResFileT* file, uint32_t item, int32_t userValue)
{
    if (!Running())
        return nullptr;
    SndBankSlot* slot = TakeBankSlot();
    if (slot == nullptr)
        return nullptr;
    slot->file = file;
    slot->item = item;
    slot->userValue = userValue;
    slot->size = core::ResGetItemSize(file, item);
    // An empty item still asks for one byte, so a null pointer here means just that memory ran
    // out.
    slot->memory = static_cast<std::byte*>(core::MemAllocInHeap(MemHeapId::Main, std::max<uint32_t>(slot->size, 1)));
    const bool read = slot->memory != nullptr &&
                      core::ResReadItem(file, item, std::span(slot->memory, slot->size)) == core::ErrorCode::Ok;
    if (!read || RegisterSlotBank(*slot) != kSndOk) {
        std::fprintf(stderr, "sound: bank item %u is missing or damaged, and its sounds stay silent\n", item);
        slot->libraryBank = -1;
    }
    slot->ready = 1;
    slot->state = SndBankLoadState::Idle;
    return slot;
}

void SndBankLoadAsync(core::ResFileT* file, SndBankSlot*& slot, uint32_t item, int32_t userValue,
                      SndBankReadyCallback callback, uint8_t allocationFlags)
{
    // The caller's handle is written in either case. When it is null, no read was started and the
    // callback will not come.
    slot = Running() ? TakeBankSlot() : nullptr;
    if (slot == nullptr)
        return;
    // Of the caller's flags just kSndBankCallerMemory is kept. The async flag records that the
    // bytes belong to the resource system, so they are released as an item and not freed.
    slot->flags = static_cast<uint8_t>(kSndBankAsync | (allocationFlags & kSndBankCallerMemory));
    slot->file = file;
    slot->item = item;
    slot->userValue = userValue;
    slot->callback = callback;
    slot->ready = 0;
    IssueRead(*slot);
}

// Does at most one step per call, which spreads the work over ticks. A slot found Loaded in tick 5
// is registered then, and becomes ready with its callback in tick 6 if no earlier slot is waiting
// to be reported.
void SndBankPoll()
{
    FrontState& f = F();
    for (std::unique_ptr<SndBankSlot>& slot : f.banks) {
        if (slot->inUse && slot->state == SndBankLoadState::Registered) {
            // State and ready are settled before the callback, which may play from the bank or
            // free it; the loop ends right after, without looking at the slot again.
            slot->state = SndBankLoadState::Idle;
            slot->ready = 1;
            if (slot->callback != nullptr)
                slot->callback(slot.get());
            return;
        }
    }
    for (std::unique_ptr<SndBankSlot>& slot : f.banks) {
        if (!slot->inUse)
            continue;
        if (slot->state == SndBankLoadState::Failed) {
            FailBackgroundLoad(*slot);
            return;
        }
        if (slot->state == SndBankLoadState::Loaded) {
            RegisterLoaded(*slot);
            return;
        }
    }
}

void SndBankFree(SndBankSlot* slot)
{
    if (!Running() || slot == nullptr || !slot->inUse)
        return;
    // A background load is waited for; the wait is bounded, and a load that never ends is given up.
    for (int ticks = 0; !slot->ready && ticks < kSndBankFreeTickLimit; ++ticks) {
        (void)SndTick();  // the tick's answer is the frame callbacks'; the wait only needs it to run
        if (!slot->ready)
            (void)core::ResWaitIdle(core::ResWaitMode::Query);  // the count of loads still running is not needed
    }
    // The read's callback holds the address of this slot, so the slot must not be replaced while
    // the read can still complete.
    if (!slot->ready)
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);  // after the wait nothing is running, whatever it counts
    // The library lets go of the bank before the bytes it was registered from are released.
    if (slot->libraryBank >= 0)
        Guarded([&] { return SndUnregisterBank(slot->libraryBank); });
    // Three owners are possible: a background load's bytes are let go as a resource item, memory
    // from SndBankLoad is freed, and memory given through SndBankMove stays with the caller.
    if (slot->flags & kSndBankAsync) {
        if (slot->memory != nullptr)
            (void)core::ResReleaseItem(slot->file, slot->item);  // the bank is freed: its item is only let go
    } else if (!(slot->flags & kSndBankCallerMemory) && slot->memory != nullptr) {
        core::MemFree(slot->memory);
    }
    // Replacing the object returns the entry to the pool and destroys the one that slot points at,
    // so the caller's handle must not be used again.
    for (std::unique_ptr<SndBankSlot>& owned : F().banks)
        if (owned.get() == slot)
            owned = std::make_unique<SndBankSlot>();
}

// Answers 1 while the system is not running, so that a loop waiting for the bank ends. A failed
// load counts as ready too: ready means finished, not that the bank has sounds.
int SndBankIsReady(const SndBankSlot* slot)
{
    if (!Running())
        return 1;
    return slot != nullptr && slot->ready ? 1 : 0;
}

core::ResFileT* SndBankFile(const SndBankSlot* slot)
{
    return Running() && slot != nullptr ? slot->file : nullptr;
}

uint32_t SndBankItem(const SndBankSlot* slot)
{
    return Running() && slot != nullptr ? slot->item : 0;
}

// Moves the bank into memory that the caller owns and must keep until the bank is freed. Memory
// smaller than the bank is answered with kSndNoFreeVoice, and on a failure the slot keeps its old
// memory and flags.
int SndBankMove(SndBankSlot* slot, std::span<std::byte> memory)
{
    if (!Running())
        return 1;
    if (slot == nullptr || slot->libraryBank < 0)
        return kSndBadHandle;
    if (memory.size() < slot->size)
        return kSndNoFreeVoice;
    const int moved = Guarded([&] {
        return SndRelocateBank(std::span(reinterpret_cast<uint8_t*>(memory.data()), memory.size()), slot->libraryBank);
    });
    // The old bytes are given up below, and not before the library has accepted the new place.
    if (moved != kSndOk)
        return moved;
    if (slot->flags & kSndBankAsync)
        (void)core::ResReleaseItem(slot->file, slot->item);  // the bank now lives in its own memory
    else if (!(slot->flags & kSndBankCallerMemory))
        core::MemFree(slot->memory);
    slot->memory = memory.data();
    // With async cleared and caller memory set, SndBankFree will neither release the item a second
    // time nor free the caller's block.
    slot->flags = static_cast<uint8_t>((slot->flags & ~kSndBankAsync) | kSndBankCallerMemory);
    return kSndOk;
}

// Answers 0 while the system is not running and -1 for a slot that is null, still loading or
// without a bank. Otherwise the answer is SndPlay's, which is the voice for the calls below.
int32_t SndBankPlayParams(const SndPlayParams& params, const SndBankSlot* slot, uint32_t patch)
{
    if (!Running())
        return 0;
    if (slot == nullptr || !slot->ready || slot->libraryBank < 0)
        return -1;
    return Guarded([&] { return SndPlay(slot->libraryBank, patch, params); });
}

void SndPlayParamsInit(SndPlayParams& params)
{
    SndInitPlayParams(params);
}

int SndVoiceStop(int32_t voice)
{
    return Running() ? Guarded([&] { return SndLibVoiceStop(voice); }) : 1;
}

int SndVoiceRelease(int32_t voice)
{
    return Running() ? Guarded([&] { return SndLibVoiceRelease(voice); }) : 1;
}

int SndVoiceIsDone(int32_t voice)
{
    return Running() ? Guarded([&] { return SndLibVoiceIsDone(voice); }) : 0;
}

int SndVoiceSetVolume(int32_t voice, int volume)
{
    return Running() ? Guarded([&] { return SndSetVolume(voice, volume); }) : 1;
}

int SndVoiceFade(int32_t voice, int ticks, int volume)
{
    return Running() ? Guarded([&] { return SndFadeVolume(voice, ticks, volume); }) : 1;
}

// The value is applied as the voice's pitch multiplier.
int SndVoiceSetParam(int32_t voice, uint16_t rate)
{
    return Running() ? Guarded([&] { return SndSetPitchMultiplier(voice, rate); }) : 1;
}

// Loads the song's data but starts nothing; SndSongPlay does that with a bank. Null covers a
// stopped system, a full pool and an item that cannot be read.
SndSong* SndSongCreate(core::ResFileT* file, uint32_t item)
{
    if (!Running())
        return nullptr;
    SndSong* song = TakeFrom(F().songs);
    if (song == nullptr)
        return nullptr;
    song->file = file;
    song->item = item;
    song->size = core::ResGetItemSize(file, item);
    song->data = static_cast<std::byte*>(core::MemAllocInHeap(MemHeapId::Default, std::max<uint32_t>(song->size, 1)));
    if (song->data == nullptr ||
        core::ResReadItem(file, item, std::span(song->data, song->size)) != core::ErrorCode::Ok) {
        // The pool entry is already marked in use, so the normal destroy path cleans up a
        // half-made song, also when its data is null.
        SndSongDestroy(song);
        return nullptr;
    }
    return song;
}

// The sequencer is given the song's data in place, so the song is stopped before the memory goes.
// The reset then returns the entry to the pool.
void SndSongDestroy(SndSong* song)
{
    if (!Running() || song == nullptr || !song->inUse)
        return;
    (void)SndSongStop(song);  // a song that has stopped already has nothing to stop
    if (song->owned && song->data != nullptr)
        core::MemFree(song->data);
    *song = SndSong{};
}

int SndSongStop(SndSong* song)
{
    if (!Running() || song == nullptr || song->libraryId < 0)
        return 1;
    return Guarded([&] { return SndSeqStop(song->libraryId); });
}

// Playing, paused and playing-end count as not stopped. A null song, or one without a sequence id,
// counts as stopped.
bool SndSongIsStopped(const SndSong* song)
{
    if (!Running() || song == nullptr || song->libraryId < 0)
        return true;
    const int state = Guarded([&] { return SndSeqState(song->libraryId); });
    return state != static_cast<int>(SndSeqStatus::Playing) && state != static_cast<int>(SndSeqStatus::Paused) &&
           state != static_cast<int>(SndSeqStatus::PlayingEnd);
}

// The sequence reads from song->data and the bank, so both must outlive it. The sequencer's answer
// is stored even when negative, and the stop and status calls take that as nothing started.
int SndSongPlay(SndSong* song, const SndBankSlot* bank)
{
    if (!Running())
        return 1;
    if (song == nullptr || bank == nullptr || bank->libraryBank < 0)
        return kSndBadHandle;
    SndPlayParams params;
    SndInitPlayParams(params);
    const auto data = std::span(reinterpret_cast<const uint8_t*>(song->data), song->size);
    song->libraryId = Guarded([&] { return SndSeqPlay(params, data, bank->libraryBank, 0, kSndNoDrumBank); });
    return song->libraryId;
}

// The two unnamed parameters have no effect. The buffer holds the requested data and the reader's
// extra room: 65536 bytes asked for make 69632.
SndStream* SndStreamCreate(uint32_t dataBytes, int32_t, int32_t, core::MemHeapId heap)
{
    if (!Running())
        return nullptr;
    SndStream* stream = TakeFrom(F().streams);
    if (stream == nullptr)
        return nullptr;
    stream->bytes = dataBytes + kStreamReaderBytes;
    stream->buffer = static_cast<std::byte*>(core::MemAllocInHeap(heap, stream->bytes));
    SndPlayParams params;
    SndInitPlayParams(params);
    stream->libraryId =
        stream->buffer != nullptr
            ? Guarded([&] { return SndFileStreamCreate(params, std::span(stream->buffer, stream->bytes)); })
            : kSndNoMemory;
    // Undone by hand because SndStreamDestroy would pass the failed id to the library.
    if (stream->libraryId < 0) {
        if (stream->buffer != nullptr)
            core::MemFree(stream->buffer);
        *stream = SndStream{};
        return nullptr;
    }
    return stream;
}

int64_t SndStreamQueue(SndStream* stream, const SndItemRef* source, int32_t prebufferMs, int32_t)
{
    if (!Running() || stream == nullptr || source == nullptr)
        return -1;
    const int64_t request =
        Guarded([&] { return SndFileStreamRead(stream->libraryId, source->file, source->item, 0, prebufferMs); });
    // A refused request leaves the last good one in place, so SndStreamStatus goes on reporting
    // that one.
    if (request >= 0)
        stream->lastRequest = request;
    return request;
}

// The library's stream works in the buffer, so it is destroyed before the buffer is freed.
void SndStreamDestroy(SndStream* stream)
{
    if (!Running() || stream == nullptr || !stream->inUse)
        return;
    Guarded([&] { return SndFileStreamDestroy(stream->libraryId); });
    core::MemFree(stream->buffer);
    *stream = SndStream{};
}

// Resets the library stream but keeps the handle and its buffer, so the stream can be queued
// again.
int SndStreamStop(SndStream* stream)
{
    if (!Running() || stream == nullptr)
        return 1;
    return Guarded([&] { return SndFileStreamReset(stream->libraryId); });
}

int SndStreamFade(SndStream* stream, int ticks, int volume)
{
    if (!Running() || stream == nullptr)
        return 1;
    // A fade without length is a plain volume change, made at once.
    if (ticks <= 0)
        return SndStreamSetVolume(stream, volume);
    // At 60 ticks a second, 90 ticks give 1500 ms; the division drops the fraction, so 1 tick
    // gives 16 ms.
    const auto ms = static_cast<uint32_t>(ticks * 1000 / kTicksPerSecond);
    return Guarded([&] { return SndFileStreamFade(stream->libraryId, ms, std::clamp(volume, 0, kMaxLevel)); });
}

int SndStreamSetVolume(SndStream* stream, int volume)
{
    if (!Running() || stream == nullptr)
        return 1;
    // Maps 0 to 127 onto 0.0 to 1.0, with values outside the range clamped first: 200 gives 1.0.
    const float level = static_cast<float>(std::clamp(volume, 0, kMaxLevel)) / kMaxLevel;
    return Guarded([&] { return SndFileStreamSetVolume(stream->libraryId, -1, level); });
}

int SndStreamSetStereo(SndStream* stream)
{
    if (!Running() || stream == nullptr)
        return 1;
    // Both directions are set under one lock, and the second is tried even if the first fails; the
    // first failure is the one returned.
    return Guarded([&] {
        const int left = SndFileStreamSetDirection(stream->libraryId, 0, kStereoLeftDegrees, true);
        const int right = SndFileStreamSetDirection(stream->libraryId, 1, kStereoRightDegrees, true);
        return left != kSndOk ? left : right;
    });
}

// Reports the stream's state together with the position of its last accepted request. The output
// is cleared first, so a refused call leaves no old values in it.
int SndStreamStatus(const SndStream* stream, SndStreamStatusInfo& status)
{
    status = {};
    if (!Running() || stream == nullptr)
        return 1;
    status.state = static_cast<int32_t>(Guarded([&] { return SndFileStreamGetState(stream->libraryId); }));
    status.chunkId = static_cast<int32_t>(stream->lastRequest);
    SndChunkTimes times;
    const auto known = [&] { return SndFileStreamStatus(stream->libraryId, stream->lastRequest, times); };
    if (Guarded(known) == SndChunkStatus::Unknown)
        times = {};  // no request yet, or one the stream has let go: no time to tell
    status.positionMs = static_cast<int32_t>(times.positionMs);
    return 0;
}

int SndStreamGetVolume(const SndStream* stream)
{
    if (!Running() || stream == nullptr)
        return 0;
    const float volume = Guarded([&] { return SndFileStreamGetVolume(stream->libraryId); });
    // The inverse of SndStreamSetVolume. Adding a half rounds to the nearest level, so a level of
    // 64 that comes back as 63.9999 still reads as 64.
    return static_cast<int>(volume * kMaxLevel + 0.5f);
}

// Unlike SndStreamStatus, state here is that of the named chunk, not of the stream, and a refused
// call answers -1 instead of 1.
int SndStreamChunkState(const SndStream* stream, int64_t chunkId, SndStreamStatusInfo& status)
{
    status = {};
    if (!Running() || stream == nullptr)
        return -1;
    SndChunkTimes times;
    status.state =
        static_cast<int32_t>(Guarded([&] { return SndFileStreamStatus(stream->libraryId, chunkId, times); }));
    status.chunkId = static_cast<int32_t>(chunkId);
    status.positionMs = static_cast<int32_t>(times.positionMs);
    // -1 marks a length that is not known yet, which keeps it apart from a chunk with 0 ms left.
    status.remainingMs = times.lengthKnown ? static_cast<int32_t>(times.remainingMs) : -1;
    return 0;
}

bool SndStreamBusy(const SndStream* stream)
{
    SndStreamStatusInfo status;
    return SndStreamStatus(stream, status) == 0 && status.state != static_cast<int32_t>(SndFileStreamState::Idle);
}

int SndStreamSetSend(SndStream* stream, int send, int level)
{
    if (!Running() || stream == nullptr)
        return 1;
    const float gain = static_cast<float>(std::clamp(level, 0, kMaxLevel)) / kMaxLevel;
    return Guarded([&] { return SndFileStreamSetSendGain(stream->libraryId, send, gain); });
}

int SndStreamSetParamA(SndStream* stream, int32_t value)
{
    if (!Running() || stream == nullptr)
        return 1;
    return Guarded([&] { return SndFileStreamSetSendLevel(stream->libraryId, std::clamp(value, 0, kMaxLevel)); });
}

int SndStreamSetChunkParam(int64_t chunkId, int32_t value)
{
    if (!Running())
        return kSndFrontLibraryDown;
    // A chunk id names its library stream in its low bits.
    const auto stream = static_cast<int>(chunkId & kSndRequestStreamMask);
    // The sign is tested first, so the stream number taken from a negative id is not used. Errors
    // are folded into kSndFrontNoSuchChunk.
    const int set = chunkId < 0 ? kSndBadHandle : SndFileStreamSetPrebuffer(stream, chunkId, value);
    return set == kSndOk ? 0 : kSndFrontNoSuchChunk;
}

// Takes the lock directly, whatever noLock says, since the parameters it overwrites may be in use
// by a feed node of the same stream.
int SndStreamSetParams(SndStream* stream, const SndStreamParams& params)
{
    SndLock();
    int result = kSndBadHandle;
    if (stream != nullptr && stream->inUse) {
        // Copied into the stream before the node is set up: the node refers to this copy, so the
        // caller's object may go after the call.
        stream->params = params;
        SndStreamCustomNode node;
        node.make = MakeFeedNode;
        node.user = &stream->params;
        // The low 16 bits of the request id serve as the key that SndStreamCancel removes by:
        // 0x10005 becomes 5, so ids that differ just above those bits name the same node.
        node.priority = static_cast<uint16_t>(params.requestId);
        result = SndFileStreamSetCustomNode(stream->libraryId, node);
    }
    SndUnlock();
    return result;
}

int SndStreamCancel(SndStream* stream, int32_t requestId)
{
    SndLock();
    int result = kSndBadHandle;
    if (stream != nullptr && stream->inUse)
        result = SndFileStreamRemoveCustomNode(stream->libraryId, static_cast<uint16_t>(requestId));
    SndUnlock();
    return result;
}

// Returns the place taken, or -1 when the table is full. Duplicates are not looked for: a handler
// added twice holds two places, and one removal clears both.
int SndAddStreamEventHandler(void (*handler)(int stream, int event))
{
    auto& handlers = F().streamHandlers;
    for (size_t i = 0; i < handlers.size(); ++i)
        if (handlers[i] == nullptr) {
            handlers[i] = handler;
            return static_cast<int>(i);
        }
    return -1;
}

void SndRemoveStreamEventHandler(void (*handler)(int stream, int event))
{
    for (auto& slot : F().streamHandlers)
        if (slot == handler)
            slot = nullptr;
}

// Replaces the bus in the slot: the old one is destroyed first, since the new one takes the same
// send. If the preset or the gain is refused, the new bus is destroyed too and the slot ends
// empty.
int SndEffectCreate(int32_t a, int slot, float level, std::span<const uint8_t> parameters)
{
    if (!Running())
        return 1;
    if (slot < 0 || slot >= kSndMaxSends)
        return kSndBadHandle;
    SndEffectDestroy(slot);
    SndEffectBus* bus = nullptr;
    int result = Guarded([&] { return SndBusCreate(0, static_cast<uint32_t>(a), slot, bus); });
    if (result != kSndOk)
        return result;
    // Owned from here on, so the failure path below can free it through SndEffectDestroy.
    F().effects[static_cast<size_t>(slot)].reset(bus);
    result = Guarded([&] {
        const int loaded = SndBusLoadPreset(*bus, parameters);
        return loaded != kSndOk ? loaded : SndBusSetGain(*bus, level);
    });
    if (result != kSndOk)
        SndEffectDestroy(slot);
    return result;
}

void SndEffectDestroy(int slot)
{
    if (slot < 0 || slot >= kSndMaxSends || !F().effects[static_cast<size_t>(slot)])
        return;
    // The reset frees the bus through SndBusFree, so it is done under the lock.
    Guarded([&] {
        F().effects[static_cast<size_t>(slot)].reset();
        return 0;
    });
}

SndModule* SndModuleLoad(core::ResFileT* file, uint32_t item, core::ResFileT* secondaryFile, uint32_t secondaryItem,
                         int32_t userValue)
{
    FrontState& f = F();
    if (!Running() || !f.modulePool)
        return nullptr;
    SndModule* module = TakeFrom(f.modules);
    if (module == nullptr)
        return nullptr;
    module->userValue = userValue;
    const uint32_t size = core::ResGetItemSize(file, item);
    module->data = static_cast<std::byte*>(core::MemAllocInHeap(MemHeapId::Main, std::max<uint32_t>(size, 1)));
    if (module->data == nullptr ||
        core::ResReadItem(file, item, std::span(module->data, size)) != core::ErrorCode::Ok) {
        // Copes with a module loaded halfway: null data and a missing library module are skipped,
        // and the entry goes back to the pool.
        SndModuleUnload(module);
        return nullptr;
    }
    std::string_view name;
    if (secondaryFile != nullptr) {
        module->secondary = {secondaryFile, secondaryItem};
        // The table keeps the address of the module's own pair, so the pair is stored first and
        // passed from there, not from a temporary.
        name = SndModuleName(&module->secondary);
    }
    // A copy, because the view points into the shared name buffer and the library needs a
    // terminated string. With no secondary file or a full name table the name is empty, and null
    // is passed instead.
    const std::string nameText(name);
    const auto image = std::span(reinterpret_cast<const uint8_t*>(module->data), size);
    module->libraryId = SndLoadModule(image, nameText.empty() ? nullptr : nameText.c_str(), 0, nullptr);
    if (module->libraryId < 0) {
        std::fprintf(stderr, "sound: sound module item %u is damaged (%d), and its sounds stay silent\n", item,
                     module->libraryId);
        SndModuleUnload(module);
        return nullptr;
    }
    return module;
}

void SndModuleUnload(SndModule* module)
{
    if (module == nullptr || !module->inUse)
        return;
    if (module->libraryId > 0)
        (void)SndUnloadModule(module->libraryId);  // a module the library no longer holds is already unloaded
    // Gives up the module's name before the entry is reset. A leftover address would make the old
    // name resolve to whichever module takes this entry next.
    for (const SndItemRef*& slot : F().moduleNames)
        if (slot == &module->secondary)
            slot = nullptr;
    if (module->data != nullptr)
        core::MemFree(module->data);
    *module = SndModule{};
}

// Claims the first free slot and names it after its index, so slot 3 gives ZIRI03. It does not
// look the pair up: a second call with the same pair takes another slot. The pair must stay in
// place until its slot is cleared; a full table gives an empty view.
std::string_view SndModuleName(const SndItemRef* pair)
{
    FrontState& f = F();
    for (size_t i = 0; i < f.moduleNames.size(); ++i) {
        if (f.moduleNames[i] == nullptr) {
            f.moduleNames[i] = pair;
            std::snprintf(f.nameText.data(), f.nameText.size(), "ZIRI%02d", static_cast<int>(i));
            return std::string_view(f.nameText.data());
        }
    }
    return {};
}

// The reverse of SndModuleName: ZIRI07 gives the pair in slot 7. Names of another length, such as
// ZIRI7, or without two digits, such as ZIRI7x, give null, as do a number beyond the table and a
// free slot.
const SndItemRef* SndModuleResolve(std::string_view name)
{
    constexpr std::string_view kPrefix = "ZIRI";
    if (name.size() != kPrefix.size() + 2 || !name.starts_with(kPrefix))
        return nullptr;
    const int tens = name[4] - '0';
    const int ones = name[5] - '0';
    if (tens < 0 || tens > 9 || ones < 0 || ones > 9)
        return nullptr;
    const auto slot = static_cast<size_t>(tens * 10 + ones);
    return slot < F().moduleNames.size() ? F().moduleNames[slot] : nullptr;
}

}  // namespace audio
