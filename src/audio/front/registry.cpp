/*
 * Keeps a registry of named messages, classes and variables that code finds by name, holds through
 * stamped handles, and listens to through caller-owned listener nodes. ShrInit completes the pair
 * of allocator forms, ShrLoadBlock decodes a byte block into tables, and ShrRegisterBlock stamps
 * the entries and links the block into the shared state behind R(). Finding a name copies the
 * entry's stamp into the handle; Check compares the two before an entry is used, so a handle that
 * outlives its block is refused. Objects made from a class are reference counted. The plain
 * functions take no lock, while the Locked forms run them under one recursive mutex.
 */
#include "audio/front/registry.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <new>

namespace audio {
namespace {

// Byte offsets in the block's header: three 16-bit entry counts, then the 16-bit block id.
constexpr uint32_t kMessageCountAt = 10;
constexpr uint32_t kClassCountAt = 12;
constexpr uint32_t kVariableCountAt = 14;
constexpr uint32_t kBlockIdAt = 16;
// Offsets inside one table entry. Message and class entries hold their name offset at byte 4;
// variable entries hold the value there and the name offset at byte 8.
constexpr uint32_t kEntryNameAt = 4;
constexpr uint32_t kVariableValueAt = 4;
constexpr uint32_t kVariableNameAt = 8;
// Largest serial that fits in the upper half of a stamp without setting its top bit, so a stamp
// read as int32_t is never negative and cannot be mistaken for an error code.
constexpr int32_t kLargestSerial = 32767;
constexpr uint32_t kAllocFlags = 1;

/// A tag-form allocator over the heap allocator: both allocations ignore the tag.
class TagOverHeap final : public ShrTagAllocator {
public:
    explicit TagOverHeap(ShrHeapAllocator& heap) : heap_(heap) {}
    void* AllocEx(size_t size, uint32_t, uint32_t, const char*, uint32_t) override { return heap_.Alloc(size, {}); }
    void* Alloc(size_t size, const char*, uint32_t) override { return heap_.Alloc(size, {}); }
    void Free(void* block, uint32_t) override { heap_.Free(block, 0); }

private:
    ShrHeapAllocator& heap_;
};

/// A heap-form allocator over the tag allocator, allocating under the registry's tag.
class HeapOverTag final : public ShrHeapAllocator {
public:
    explicit HeapOverTag(ShrTagAllocator& tag) : tag_(tag) {}
    void* Alloc(size_t size, const ShrAllocHint&) override { return tag_.Alloc(size, kShrAllocTag, kAllocFlags); }
    void Free(void* block, uint32_t) override { tag_.Free(block, 0); }
    int Query() override { return 0; }
    // The adapter lives in memory from the tag allocator, so it destroys itself and hands that
    // memory back. The reference is copied to a local first because tag_ is gone once the
    // destructor has run.
    int Release() override
    {
        ShrTagAllocator& tag = tag_;
        this->~HeapOverTag();
        tag.Free(this, 0);
        return 0;
    }

private:
    ShrTagAllocator& tag_;
};

// The one shared state of the registry. Before ShrInit at most one of `heap` and `tag` is set;
// after it both are, one being an adapter over the other.
struct RegistryState {
    std::recursive_mutex mutex;
    ShrHeapAllocator* heap = nullptr;
    ShrTagAllocator* tag = nullptr;
    // These flags tell which allocator is the registry's own adapter and must be freed by
    // ShrShutdown; the other belongs to the caller.
    bool builtHeapAdapter = false;
    bool builtTagAdapter = false;
    bool running = false;
    // The serial drawn last. ShrInit does not reset it, so numbering carries on over a restart.
    int32_t serialCounter = 0;
    // Head of the doubly linked list of registered blocks, newest first. The blocks belong to the
    // callers.
    ShrBlock* blocks = nullptr;
};

RegistryState& R()
{
    // Built on first use, so the registry can also be called while other static objects are being
    // constructed.
    static RegistryState state;
    return state;
}

// Little-endian read without a bounds check; the caller must have checked the range. The bytes
// 0x34, 0x12 give 0x1234.
uint16_t ReadU16(std::span<const std::byte> bytes, uint32_t at)
{
    return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) | std::to_integer<uint16_t>(bytes[at + 1]) << 8);
}

uint32_t ReadU32(std::span<const std::byte> bytes, uint32_t at)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i)
        value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

/// The zero-terminated name at an offset of the block, when it lies wholly inside it.
bool ReadName(std::span<const std::byte> bytes, uint32_t offset, std::string& name)
{
    // Tested before the subtraction below, which would wrap for a larger offset. In a block of 64
    // bytes offset 64 is refused, while offset 63 passes only if that byte is zero, giving an
    // empty name.
    if (offset >= bytes.size())
        return false;
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    const void* end = std::memchr(start, 0, bytes.size() - offset);
    if (end == nullptr)
        return false;
    name.assign(start, static_cast<const char*>(end));
    return true;
}

// Decodes `count` entries of `size` bytes and moves `at` past them, so the next call continues
// with the following table. ShrLoadBlock has already checked that the tables fit; only the name
// offsets, counted from the block's start, can still fail here.
bool ReadEntries(std::span<const std::byte> bytes, uint32_t& at, uint16_t count, uint32_t size, uint32_t nameAt,
                 std::vector<ShrEntry>& entries)
{
    entries.resize(count);
    for (ShrEntry& entry : entries) {
        if (size == kShrVariableEntrySize)
            entry.value = static_cast<int32_t>(ReadU32(bytes, at + kVariableValueAt));
        if (!ReadName(bytes, ReadU32(bytes, at + nameAt), entry.name))
            return false;
        // The 16-bit name id follows the 4-byte name offset: at byte 8 of a message or class
        // entry, at byte 12 of a variable entry.
        entry.nameId = ReadU16(bytes, at + nameAt + 4);
        at += size;
    }
    return true;
}

// Serials run from 1 to 32767 and then start at 1 again, so 0 is never drawn.
uint16_t DrawSerial()
{
    RegistryState& r = R();
    int32_t next = r.serialCounter + 1;
    if (next > kLargestSerial)
        next = 1;
    r.serialCounter = next;
    return static_cast<uint16_t>(next);
}

// Gives the entries new stamps, with the serial in the upper 16 bits and the name id in the lower.
// Name id 0x0012 with serial 3 becomes 0x00030012. A block registered again gets new serials,
// which is what makes handles from its earlier registration fail the comparison in Check.
void Stamp(std::vector<ShrEntry>& entries)
{
    for (ShrEntry& entry : entries) {
        entry.serial = DrawSerial();
        entry.stamp = entry.nameId | static_cast<uint32_t>(entry.serial) << 16;
    }
}

void MakeStale(std::vector<ShrEntry>& entries)
{
    for (ShrEntry& entry : entries)
        entry.stamp = kShrStaleStamp;
}

ShrEntry* FindIn(std::vector<ShrEntry>& entries, const ShrQuery& query)
{
    // Both id and text must match, so two names that share an id stay apart. Of duplicates in one
    // table the first wins.
    for (ShrEntry& entry : entries)
        if (entry.nameId == query.nameId && entry.name == query.name)
            return &entry;
    return nullptr;
}

// Searches one kind of table, picked by the member pointer, in two passes: first the blocks whose
// id the query names, then all blocks, so the block id is a preference and not a condition. Within
// a pass the block registered last is searched first. On failure the handle is left as it was.
int Find(ShrHandle& handle, const ShrQuery& query, std::vector<ShrEntry> ShrBlock::*table)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (ShrBlock* block = R().blocks; block != nullptr; block = block->nextBlock) {
            if (pass == 0 && block->blockId != query.blockId)
                continue;
            if (ShrEntry* entry = FindIn(block->*table, query)) {
                handle.entry = entry;
                handle.stamp = static_cast<int32_t>(entry->stamp);
                return kShrOk;
            }
        }
    }
    return kShrNotFound;
}

bool Holds(const std::vector<ShrEntry>& entries, const ShrEntry* entry)
{
    // std::less orders pointers into different objects too, where the built-in operators do not.
    const std::less<const ShrEntry*> before;
    return !entries.empty() && !before(entry, entries.data()) && before(entry, entries.data() + entries.size());
}

/// Whether the entry belongs to a registered block. A handle can outlive its block, whose memory is then gone, so
/// the entry is looked for among the registered blocks before it is read.
bool Registered(const ShrEntry* entry)
{
    for (const ShrBlock* block = R().blocks; block != nullptr; block = block->nextBlock)
        if (Holds(block->messages, entry) || Holds(block->classes, entry) || Holds(block->variables, entry))
            return true;
    return false;
}

// Decides whether a handle may be used; a negative result is an error code. A negative stamp is
// itself such a code and is returned unchanged, with the handle untouched.
int Check(ShrHandle& handle)
{
    if (handle.stamp < 0)
        return handle.stamp;
    if (handle.entry == nullptr)
        return kShrNoEntry;
    // The order matters: Registered compares addresses only, and the stamp is read through the
    // pointer only once the entry is known to be in a registered block.
    if (Registered(handle.entry) && static_cast<uint32_t>(handle.stamp) == handle.entry->stamp)
        return kShrOk;
    // A stale handle is reset, so it gives up its old entry and the caller has to find the name
    // again.
    handle = ShrHandle{};
    return kShrUnresolved;
}

/// Walks a list reading each next node after the call: the callback may unlink its node but not reuse it.
template <typename Call>
void WalkAfter(ShrListener* node, Call call)
{
    while (node != nullptr) {
        call(*node);
        // A node unlinked by its own callback still leads on, because ShrListUnlink leaves the
        // node's own links as they are. A following node removed during the call is skipped.
        node = node->next;
    }
}

/// Walks a list reading each next node before the call: the callback may unlink and reuse its own node.
template <typename Call>
void WalkBefore(ShrListener* node, Call call)
{
    while (node != nullptr) {
        // Held across the call, so the callback must leave the following node valid: it is visited
        // next even if it has just been unlinked.
        ShrListener* next = node->next;
        call(*node);
        node = next;
    }
}

// Undoes the placement new of ShrCreateObject: the destructor is run by hand, then the memory goes
// back. The tag form comes first, as in ShrMemAlloc; after ShrShutdown has dropped a tag adapter,
// the heap beneath it takes the memory instead.
void FreeObject(ShrObject* object)
{
    RegistryState& r = R();
    object->~ShrObject();
    if (r.tag != nullptr)
        r.tag->Free(object, 0);
    else if (r.heap != nullptr)
        r.heap->Free(object, 0);
}

// Runs the operation under the registry's mutex and passes its result on. The mutex is recursive,
// so a callback run inside may call Locked forms again on the same thread.
template <typename Operation>
auto Locked(Operation operation)
{
    std::lock_guard lock(R().mutex);
    return operation();
}

}  // namespace

// Links a caller-owned node in as the new head, so listeners are called newest first. The node
// must not be in a list already, since both its links are overwritten.
void ShrListPushFront(ShrListener*& head, ShrListener& node)
{
    node.previous = nullptr;
    node.next = head;
    if (head != nullptr)
        head->previous = &node;
    head = &node;
}

// Takes a node out without clearing its own links; WalkAfter needs them to go on after a callback
// has removed its node. A node with no previous one changes the head only if it is the head.
void ShrListUnlink(ShrListener*& head, ShrListener& node)
{
    if (node.previous != nullptr)
        node.previous->next = node.next;
    else if (head == &node)
        head = node.next;
    if (node.next != nullptr)
        node.next->previous = node.previous;
}

// Decodes a byte block into message, class and variable tables, laid out in that order after the
// header. With 2 messages and 1 class, the class entry starts 2 message entries past the header.
// Stamps are not drawn until ShrRegisterBlock.
int ShrLoadBlock(std::span<const std::byte> bytes, ShrBlock& block)
{
    if (bytes.size() < kShrBlockHeaderSize)
        return kShrDamagedBlock;
    const uint16_t messages = ReadU16(bytes, kMessageCountAt);
    const uint16_t classes = ReadU16(bytes, kClassCountAt);
    const uint16_t variables = ReadU16(bytes, kVariableCountAt);
    const uint64_t tablesEnd = kShrBlockHeaderSize + uint64_t{kShrMessageEntrySize} * messages +
                               uint64_t{kShrClassEntrySize} * classes + uint64_t{kShrVariableEntrySize} * variables;
    if (tablesEnd > bytes.size())
        return kShrDamagedBlock;
    // Decoded into a local first, so a damaged block leaves the caller's block unchanged.
    ShrBlock decoded;
    decoded.blockId = ReadU16(bytes, kBlockIdAt);
    uint32_t at = kShrBlockHeaderSize;
    if (!ReadEntries(bytes, at, messages, kShrMessageEntrySize, kEntryNameAt, decoded.messages) ||
        !ReadEntries(bytes, at, classes, kShrClassEntrySize, kEntryNameAt, decoded.classes) ||
        !ReadEntries(bytes, at, variables, kShrVariableEntrySize, kVariableNameAt, decoded.variables))
        return kShrDamagedBlock;
    block.blockId = decoded.blockId;
    block.messages = std::move(decoded.messages);
    block.classes = std::move(decoded.classes);
    block.variables = std::move(decoded.variables);
    return kShrOk;
}

// Chooses the heap form and drops the tag form, so that ShrInit builds the missing one. Refused
// while running, because memory already handed out must return to the allocator it came from.
// Setting null leaves neither form, and ShrInit then returns kShrNoEntry.
int ShrSetHeapAllocator(ShrHeapAllocator* allocator)
{
    RegistryState& r = R();
    if (r.running)
        return kShrRunning;
    r.tag = nullptr;
    r.builtTagAdapter = false;
    r.heap = allocator;
    r.builtHeapAdapter = false;
    return kShrOk;
}

int ShrSetTagAllocator(ShrTagAllocator* allocator)
{
    RegistryState& r = R();
    if (r.running)
        return kShrRunning;
    r.heap = nullptr;
    r.builtHeapAdapter = false;
    r.tag = allocator;
    r.builtTagAdapter = false;
    return kShrOk;
}

int ShrGetHeapAllocator(ShrHeapAllocator*& allocator)
{
    allocator = R().heap;
    return allocator != nullptr ? kShrOk : kShrNoEntry;
}

// Builds the missing allocator form as an adapter, in memory taken from the form that was set. If
// that allocation fails the registry is not started, and the caller's allocator stays set for
// another attempt. The list of blocks starts empty, so blocks are registered after this call.
int ShrInit()
{
    RegistryState& r = R();
    if (r.tag == nullptr && r.heap != nullptr) {
        void* memory = r.heap->Alloc(sizeof(TagOverHeap), {});
        if (memory == nullptr)
            return kShrNoMemory;
        r.tag = new (memory) TagOverHeap(*r.heap);
        r.builtTagAdapter = true;
    } else if (r.heap == nullptr && r.tag != nullptr) {
        void* memory = r.tag->Alloc(sizeof(HeapOverTag), kShrAllocTag, kAllocFlags);
        if (memory == nullptr)
            return kShrNoMemory;
        r.heap = new (memory) HeapOverTag(*r.tag);
        r.builtHeapAdapter = true;
    } else if (r.heap == nullptr) {
        return kShrNoEntry;
    }
    r.blocks = nullptr;
    r.running = true;
    return kShrOk;
}

// Frees whichever adapter ShrInit built and keeps the caller's own allocator, so ShrInit can run
// again without setting it anew. Blocks are neither unlinked nor made stale here.
int ShrShutdown()
{
    RegistryState& r = R();
    if (r.builtHeapAdapter && r.heap != nullptr) {
        // The adapter frees itself through the tag allocator; the pointer to it must not outlive it.
        r.heap->Release();
        r.heap = nullptr;
    }
    if (r.builtTagAdapter && r.tag != nullptr) {
        // The adapter came from the heap allocator, so it goes back there.
        ShrTagAllocator* adapter = r.tag;
        adapter->~ShrTagAllocator();
        if (r.heap != nullptr)
            r.heap->Free(adapter, 0);
        r.tag = nullptr;
    }
    r.builtHeapAdapter = false;
    r.builtTagAdapter = false;
    r.running = false;
    return kShrOk;
}

bool ShrIsRunning()
{
    return R().running;
}

// Holds the registry over several calls, plain or Locked. The mutex counts, so each call needs its
// own ShrUnlock on the same thread.
int ShrLock()
{
    R().mutex.lock();
    return kShrOk;
}

int ShrUnlock()
{
    R().mutex.unlock();
    return kShrOk;
}

// Gives null when there is no tag allocator, as when only a heap allocator was set and ShrInit has
// not run yet.
void* ShrMemAlloc(size_t size)
{
    ShrTagAllocator* tag = R().tag;
    return tag != nullptr ? tag->Alloc(size, kShrAllocTag, kAllocFlags) : nullptr;
}

void ShrMemFree(void* block)
{
    if (ShrTagAllocator* tag = R().tag)
        tag->Free(block, 0);
}

void* ShrMemAllocLocked(size_t size)
{
    return Locked([&] { return ShrMemAlloc(size); });
}

void ShrMemFreeLocked(void* block)
{
    Locked([&] {
        ShrMemFree(block);
        return 0;
    });
}

// Draws new stamps and links the block in at the head, where Find looks first. The block is
// linked, not copied: it must stay in place, with its tables not resized, until it is
// unregistered, since handles point into them. It must not be registered already, or its next link
// would point to itself.
int ShrRegisterBlock(ShrBlock& block)
{
    Stamp(block.messages);
    Stamp(block.classes);
    Stamp(block.variables);
    RegistryState& r = R();
    block.previousBlock = nullptr;
    block.nextBlock = r.blocks;
    if (r.blocks != nullptr)
        r.blocks->previousBlock = &block;
    r.blocks = &block;
    block.registered = true;
    return kShrOk;
}

// Makes the entries stale and unlinks the block. Handles to its entries then fail in Check, as the
// entries are no longer in a registered block. A block that is not registered also gives kShrOk.
int ShrUnregisterBlock(ShrBlock& block)
{
    MakeStale(block.messages);
    MakeStale(block.classes);
    MakeStale(block.variables);
    if (!block.registered)
        return kShrOk;
    RegistryState& r = R();
    if (block.previousBlock != nullptr)
        block.previousBlock->nextBlock = block.nextBlock;
    else
        r.blocks = block.nextBlock;
    if (block.nextBlock != nullptr)
        block.nextBlock->previousBlock = block.previousBlock;
    block.nextBlock = nullptr;
    block.previousBlock = nullptr;
    block.registered = false;
    return kShrOk;
}

// Sets the serial drawn last, not the next one: after 41 the next entry gets 42, and after 32767
// or more it gets 1.
void ShrSetSerialCounter(uint16_t counter)
{
    R().serialCounter = counter;
}

int ShrFindMessage(ShrHandle& handle, const ShrQuery& query)
{
    return Find(handle, query, &ShrBlock::messages);
}

int ShrFindClass(ShrHandle& handle, const ShrQuery& query)
{
    return Find(handle, query, &ShrBlock::classes);
}

int ShrFindVariable(ShrHandle& handle, const ShrQuery& query)
{
    return Find(handle, query, &ShrBlock::variables);
}

int ShrCheckMessage(ShrHandle& handle)
{
    return Check(handle);
}

int ShrCheckClass(ShrHandle& handle)
{
    return Check(handle);
}

int ShrCheckVariable(ShrHandle& handle)
{
    return Check(handle);
}

// Passes the payload to the handlers, newest first, before returning. A message without handlers
// gives kShrNoHandler, so the caller can tell it from a delivered one.
int ShrCallMessage(ShrHandle& handle, const void* payload)
{
    if (const int check = Check(handle); check < 0)
        return check;
    ShrListener* handlers = handle.entry->listeners;
    if (handlers == nullptr)
        return kShrNoHandler;
    WalkAfter(handlers, [&](ShrListener& node) {
        if (node.onPayload != nullptr)
            node.onPayload(payload, node.user);
    });
    return kShrOk;
}

int ShrAddMessageHandler(ShrHandle& handle, ShrListener& node)
{
    if (const int check = Check(handle); check < 0)
        return check;
    ShrListPushFront(handle.entry->listeners, node);
    return kShrOk;
}

int ShrRemoveMessageHandler(ShrHandle& handle, ShrListener& node)
{
    if (const int check = Check(handle); check < 0)
        return check;
    ShrListUnlink(handle.entry->listeners, node);
    return kShrOk;
}

// Creates an object holding one reference, which belongs to the caller and is dropped by ShrFinish
// or ShrRelease. `object` stays null on failure, and also while the hooks run.
int ShrCreateObject(ShrHandle& classHandle, const void* payload, ShrObject*& object)
{
    object = nullptr;
    if (const int check = Check(classHandle); check < 0)
        return check;
    void* memory = ShrMemAlloc(sizeof(ShrObject));
    if (memory == nullptr)
        return kShrNoMemory;
    ShrObject* created = new (memory) ShrObject{classHandle.entry, 1, nullptr, nullptr};
    // The class hooks come before the first update, so an update listener that a hook adds in
    // onCreate already receives this payload.
    WalkAfter(classHandle.entry->listeners, [&](ShrListener& node) {
        if (node.onCreate != nullptr)
            node.onCreate(created, payload, node.user);
    });
    ShrSendUpdate(created, payload);
    object = created;
    return kShrOk;
}

int ShrAddClassHook(ShrHandle& classHandle, ShrListener& node)
{
    if (const int check = Check(classHandle); check < 0)
        return check;
    ShrListPushFront(classHandle.entry->listeners, node);
    return kShrOk;
}

int ShrRemoveClassHook(ShrHandle& classHandle, ShrListener& node)
{
    if (const int check = Check(classHandle); check < 0)
        return check;
    ShrListUnlink(classHandle.entry->listeners, node);
    return kShrOk;
}

// Stores a value and tells the watchers, but only when it differs: setting 3 over 3 calls nobody.
int ShrSetVariable(ShrHandle& variable, const int32_t* value)
{
    if (const int check = Check(variable); check < 0)
        return check;
    ShrEntry& entry = *variable.entry;
    if (entry.value == *value)
        return kShrOk;
    // Stored before the walk, as the watchers get a pointer to the entry's own value. If a watcher
    // of a change to 5 sets 7, the inner walk reports 7 to all, and the rest of the outer walk
    // then reads 7 too.
    entry.value = *value;
    WalkAfter(entry.listeners, [&](ShrListener& node) {
        if (node.onChange != nullptr)
            node.onChange(&entry.value, node.user);
    });
    return kShrOk;
}

int ShrWatchVariable(ShrHandle& variable, ShrListener& node)
{
    if (const int check = Check(variable); check < 0)
        return check;
    ShrListPushFront(variable.entry->listeners, node);
    // The new watcher is called at once with the current value, so it need not wait for a change
    // to learn it.
    if (node.onChange != nullptr)
        node.onChange(&variable.entry->value, node.user);
    return kShrOk;
}

int ShrUnwatchVariable(ShrHandle& variable, ShrListener& node)
{
    if (const int check = Check(variable); check < 0)
        return check;
    ShrListUnlink(variable.entry->listeners, node);
    return kShrOk;
}

int ShrFindMessageLocked(ShrHandle& handle, const ShrQuery& query)
{
    return Locked([&] { return ShrFindMessage(handle, query); });
}

int ShrFindClassLocked(ShrHandle& handle, const ShrQuery& query)
{
    return Locked([&] { return ShrFindClass(handle, query); });
}

int ShrFindVariableLocked(ShrHandle& handle, const ShrQuery& query)
{
    return Locked([&] { return ShrFindVariable(handle, query); });
}

int ShrCheckMessageLocked(ShrHandle& handle)
{
    return Locked([&] { return ShrCheckMessage(handle); });
}

int ShrCheckClassLocked(ShrHandle& handle)
{
    return Locked([&] { return ShrCheckClass(handle); });
}

int ShrCheckVariableLocked(ShrHandle& handle)
{
    return Locked([&] { return ShrCheckVariable(handle); });
}

// The handlers run with the lock held, so other threads' Locked calls wait until the last one
// returns.
int ShrCallMessageLocked(ShrHandle& handle, const void* payload)
{
    return Locked([&] { return ShrCallMessage(handle, payload); });
}

int ShrAddMessageHandlerLocked(ShrHandle& handle, ShrListener& node)
{
    return Locked([&] { return ShrAddMessageHandler(handle, node); });
}

int ShrRemoveMessageHandlerLocked(ShrHandle& handle, ShrListener& node)
{
    return Locked([&] { return ShrRemoveMessageHandler(handle, node); });
}

int ShrCreateObjectLocked(ShrHandle& classHandle, const void* payload, ShrObject*& object)
{
    return Locked([&] { return ShrCreateObject(classHandle, payload, object); });
}

int ShrAddClassHookLocked(ShrHandle& classHandle, ShrListener& node)
{
    return Locked([&] { return ShrAddClassHook(classHandle, node); });
}

int ShrRemoveClassHookLocked(ShrHandle& classHandle, ShrListener& node)
{
    return Locked([&] { return ShrRemoveClassHook(classHandle, node); });
}

int ShrSetVariableLocked(ShrHandle& variable, const int32_t* value)
{
    return Locked([&] { return ShrSetVariable(variable, value); });
}

int ShrWatchVariableLocked(ShrHandle& variable, ShrListener& node)
{
    return Locked([&] { return ShrWatchVariable(variable, node); });
}

int ShrUnwatchVariableLocked(ShrHandle& variable, ShrListener& node)
{
    return Locked([&] { return ShrUnwatchVariable(variable, node); });
}

// The count is a plain integer, so threads that share an object must hold ShrLock around this
// call.
int ShrRetain(ShrObject* object)
{
    ++object->references;
    return kShrOk;
}

int ShrRelease(ShrObject* object)
{
    // Compares the count before the decrement: 2 becomes 1 and the object stays, 1 becomes 0 and
    // it is freed. The caller must not use the object after giving up its reference.
    if (object->references-- == 1)
        FreeObject(object);
    return kShrOk;
}

int ShrGetRefCount(const ShrObject* object, int32_t& count)
{
    count = object->references;
    return kShrOk;
}

// A listener holds a reference of its own, so the object lives on until the listener is removed,
// even after its creator has finished with it.
int ShrAddUpdateListener(ShrObject* object, ShrListener& node)
{
    ShrListPushFront(object->updateListeners, node);
    return ShrRetain(object);
}

int ShrAddFinishListener(ShrObject* object, ShrListener& node)
{
    ShrListPushFront(object->finishListeners, node);
    return ShrRetain(object);
}

// Drops the reference taken when the listener was added, which frees the object if it was the
// last. Remove only a node that was added, or the count falls too far.
int ShrRemoveUpdateListener(ShrObject* object, ShrListener& node)
{
    ShrListUnlink(object->updateListeners, node);
    return ShrRelease(object);
}

int ShrRemoveFinishListener(ShrObject* object, ShrListener& node)
{
    ShrListUnlink(object->finishListeners, node);
    return ShrRelease(object);
}

int ShrSendUpdate(ShrObject* object, const void* payload)
{
    WalkAfter(object->updateListeners, [&](ShrListener& node) {
        if (node.onPayload != nullptr)
            node.onPayload(payload, node.user);
    });
    return kShrOk;
}

// Tells the finish listeners, then drops the creator's reference, which keeps the object alive
// during the walk. With one finish listener the count is 2; if its callback removes the listener
// it falls to 1, and the release below frees the object. A listener that stays keeps the object
// alive.
int ShrFinish(ShrObject* object)
{
    // Unlike the other walks, the next node is read before the call, so onFinish may unlink its
    // node and put it straight into another list.
    WalkBefore(object->finishListeners, [&](ShrListener& node) {
        if (node.onFinish != nullptr)
            node.onFinish(object, node.user);
    });
    return ShrRelease(object);
}

int ShrReleaseLocked(ShrObject* object)
{
    return Locked([&] { return ShrRelease(object); });
}

int ShrAddUpdateListenerLocked(ShrObject* object, ShrListener& node)
{
    return Locked([&] { return ShrAddUpdateListener(object, node); });
}

int ShrAddFinishListenerLocked(ShrObject* object, ShrListener& node)
{
    return Locked([&] { return ShrAddFinishListener(object, node); });
}

int ShrRemoveUpdateListenerLocked(ShrObject* object, ShrListener& node)
{
    return Locked([&] { return ShrRemoveUpdateListener(object, node); });
}

int ShrRemoveFinishListenerLocked(ShrObject* object, ShrListener& node)
{
    return Locked([&] { return ShrRemoveFinishListener(object, node); });
}

int ShrSendUpdateLocked(ShrObject* object, const void* payload)
{
    return Locked([&] { return ShrSendUpdate(object, payload); });
}

// The finish callbacks and a final free happen under the lock, so other threads using the Locked
// forms do not see the object half finished.
int ShrFinishLocked(ShrObject* object)
{
    return Locked([&] { return ShrFinish(object); });
}

}  // namespace audio
