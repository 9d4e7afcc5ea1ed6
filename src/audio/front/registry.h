// The shared-object registry: where game code and sound data meet by name. Sound data declares, in registry blocks,
// messages (named broadcast points), object classes (kinds of shared object that the game creates) and variables
// (named 32-bit values that listeners watch). The game resolves names to handles, creates reference-counted shared
// objects with a payload and sets variables; the audio library and the commentary hang their listeners on the same
// entries.
//
// A block's bytes keep their file layout (a 40-byte header, then 12-byte message and class entries and 16-byte
// variable entries whose names are offsets from the block's start). `ShrLoadBlock` checks every count and name
// offset and decodes the bytes into a native `ShrBlock`; no pointer is ever written into the file's 32-bit words.
//
// Always: one recursive mutex guards the lists, counts, variables and handles, and the library's lock is the same
// mutex (`SndUseRegistryLock`). Every entry operation checks its handle first and does nothing on a negative check.
// The `...Locked` forms hold the mutex around exactly the unlocked operation, callbacks included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace audio {

// Status codes of the registry.
inline constexpr int kShrOk = 0;
inline constexpr int kShrNoMemory = -1;
inline constexpr int kShrUnresolved = -3;
inline constexpr int kShrNoHandler = -4;
inline constexpr int kShrNotFound = -5;
inline constexpr int kShrNoEntry = -6;
inline constexpr int kShrRunning = -7;
/// `ShrLoadBlock` only: the block's bytes do not hold what its header claims.
inline constexpr int kShrDamagedBlock = -20;

/// The stamp of an unregistered block's entries.
inline constexpr uint32_t kShrStaleStamp = 0xFFFFFFFFu;
inline constexpr uint32_t kShrBlockHeaderSize = 40;
inline constexpr uint32_t kShrMessageEntrySize = 12;
inline constexpr uint32_t kShrClassEntrySize = 12;
inline constexpr uint32_t kShrVariableEntrySize = 16;
/// The tag under which the registry allocates.
inline constexpr const char* kShrAllocTag = "ZeduAlloc";

struct ShrObject;

using ShrPayloadCallback = void (*)(const void* payload, void* user);                  ///< handlers, update listeners
using ShrHookCallback = void (*)(ShrObject* object, const void* payload, void* user);  ///< class creation hooks
using ShrFinishCallback = void (*)(ShrObject* object, void* user);                     ///< finish listeners
using ShrWatchCallback = void (*)(const int32_t* value, void* user);                   ///< variable watchers

/// A listener node, owned by whoever adds it; the registry never allocates or frees nodes. Only the callback of the
/// list's kind is called.
struct ShrListener {
    ShrListener* next = nullptr;
    ShrListener* previous = nullptr;
    ShrPayloadCallback onPayload = nullptr;
    ShrHookCallback onCreate = nullptr;
    ShrFinishCallback onFinish = nullptr;
    ShrWatchCallback onChange = nullptr;
    void* user = nullptr;
};

/// Pushes a node at the front of a list (newest first).
void ShrListPushFront(ShrListener*& head, ShrListener& node);
/// Unlinks a node, fixing the head and its neighbours; the node's own links stay as they were.
void ShrListUnlink(ShrListener*& head, ShrListener& node);

enum class ShrKind : uint8_t { Variable = 0, Class = 1, Message = 2 };

/// One entry of a registered block: its listener list, its value (variables), its name and its stamp.
struct ShrEntry {
    ShrListener* listeners = nullptr;
    int32_t value = 0;
    std::string name;
    uint16_t nameId = 0;
    uint16_t serial = 0;
    uint32_t stamp = kShrStaleStamp;  ///< name id | serial << 16 while registered
};

/// A registry block decoded from its bytes. It must stay where it is from registration to unregistration.
struct ShrBlock {
    uint16_t blockId = 0;
    std::vector<ShrEntry> messages;
    std::vector<ShrEntry> classes;
    std::vector<ShrEntry> variables;
    ShrBlock* nextBlock = nullptr;
    ShrBlock* previousBlock = nullptr;
    bool registered = false;
};

/// Decodes a block's file bytes; kShrDamagedBlock when a count, a name offset or a name's end lies outside them.
[[nodiscard]] int ShrLoadBlock(std::span<const std::byte> bytes, ShrBlock& block);

/// A name to resolve: a block of the query's id is searched before all others.
struct ShrQuery {
    const char* name = "";
    uint16_t blockId = 0;
    uint16_t nameId = 0;
};

/// A user's resolved name; a fresh handle is unresolved.
struct ShrHandle {
    ShrEntry* entry = nullptr;
    int32_t stamp = kShrUnresolved;
};

/// A reference-counted shared object. Its payload belongs to the creator and is passed by pointer.
struct ShrObject {
    ShrEntry* objectClass = nullptr;
    int32_t references = 0;
    ShrListener* updateListeners = nullptr;
    ShrListener* finishListeners = nullptr;
};

/// The hint words of a heap allocation; all zero here.
struct ShrAllocHint {
    uint32_t words[3]{};
};

/// An allocator of the heap form.
class ShrHeapAllocator {
public:
    virtual ~ShrHeapAllocator() = default;
    [[nodiscard]] virtual void* Alloc(size_t size, const ShrAllocHint& hint) = 0;
    virtual void Free(void* block, uint32_t flags) = 0;
    /// Answered with 0 by every allocator here.
    virtual int Query() = 0;
    /// Destroys the allocator object itself.
    virtual int Release() = 0;
};

/// An allocator of the tagged form.
class ShrTagAllocator {
public:
    virtual ~ShrTagAllocator() = default;
    [[nodiscard]] virtual void* AllocEx(size_t size, uint32_t first, uint32_t second, const char* tag,
                                        uint32_t flags) = 0;
    [[nodiscard]] virtual void* Alloc(size_t size, const char* tag, uint32_t flags) = 0;
    virtual void Free(void* block, uint32_t flags) = 0;
};

// Set-up: no lock; the front end runs these while no other thread uses the registry.
/// kShrRunning while running; otherwise forgets the other form's allocator and keeps this one.
[[nodiscard]] int ShrSetHeapAllocator(ShrHeapAllocator* allocator);
[[nodiscard]] int ShrSetTagAllocator(ShrTagAllocator* allocator);
/// kShrNoEntry when there is no heap allocator.
[[nodiscard]] int ShrGetHeapAllocator(ShrHeapAllocator*& allocator);
/// Builds an adapter for the missing form, empties the block list and starts; an allocator must be installed.
[[nodiscard]] int ShrInit();
int ShrShutdown();
[[nodiscard]] bool ShrIsRunning();
int ShrLock();
int ShrUnlock();
[[nodiscard]] void* ShrMemAlloc(size_t size);
void ShrMemFree(void* block);
[[nodiscard]] void* ShrMemAllocLocked(size_t size);
void ShrMemFreeLocked(void* block);
/// Gives every entry a fresh serial and pushes the block at the front of the list.
int ShrRegisterBlock(ShrBlock& block);
/// Makes every stamp of the block stale and unlinks it.
int ShrUnregisterBlock(ShrBlock& block);
/// The serial counter, for tests of its wrap.
void ShrSetSerialCounter(uint16_t counter);

// Entry operations.
[[nodiscard]] int ShrFindMessage(ShrHandle& handle, const ShrQuery& query);
[[nodiscard]] int ShrFindClass(ShrHandle& handle, const ShrQuery& query);
[[nodiscard]] int ShrFindVariable(ShrHandle& handle, const ShrQuery& query);
/// 0 valid; a negative stored stamp as it is; kShrNoEntry without entry; kShrUnresolved when stale (and reset).
[[nodiscard]] int ShrCheckMessage(ShrHandle& handle);
[[nodiscard]] int ShrCheckClass(ShrHandle& handle);
[[nodiscard]] int ShrCheckVariable(ShrHandle& handle);
/// kShrNoHandler when no handler listens.
[[nodiscard]] int ShrCallMessage(ShrHandle& handle, const void* payload);
[[nodiscard]] int ShrAddMessageHandler(ShrHandle& handle, ShrListener& node);
[[nodiscard]] int ShrRemoveMessageHandler(ShrHandle& handle, ShrListener& node);
/// Runs the class's creation hooks, then the object's update listeners, with the payload; kShrNoMemory.
[[nodiscard]] int ShrCreateObject(ShrHandle& classHandle, const void* payload, ShrObject*& object);
[[nodiscard]] int ShrAddClassHook(ShrHandle& classHandle, ShrListener& node);
[[nodiscard]] int ShrRemoveClassHook(ShrHandle& classHandle, ShrListener& node);
/// Notifies the watchers only when the value changes.
[[nodiscard]] int ShrSetVariable(ShrHandle& variable, const int32_t* value);
/// Calls the new watcher at once with the current value.
[[nodiscard]] int ShrWatchVariable(ShrHandle& variable, ShrListener& node);
[[nodiscard]] int ShrUnwatchVariable(ShrHandle& variable, ShrListener& node);

[[nodiscard]] int ShrFindMessageLocked(ShrHandle& handle, const ShrQuery& query);
[[nodiscard]] int ShrFindClassLocked(ShrHandle& handle, const ShrQuery& query);
[[nodiscard]] int ShrFindVariableLocked(ShrHandle& handle, const ShrQuery& query);
[[nodiscard]] int ShrCheckMessageLocked(ShrHandle& handle);
[[nodiscard]] int ShrCheckClassLocked(ShrHandle& handle);
[[nodiscard]] int ShrCheckVariableLocked(ShrHandle& handle);
[[nodiscard]] int ShrCallMessageLocked(ShrHandle& handle, const void* payload);
[[nodiscard]] int ShrAddMessageHandlerLocked(ShrHandle& handle, ShrListener& node);
[[nodiscard]] int ShrRemoveMessageHandlerLocked(ShrHandle& handle, ShrListener& node);
[[nodiscard]] int ShrCreateObjectLocked(ShrHandle& classHandle, const void* payload, ShrObject*& object);
[[nodiscard]] int ShrAddClassHookLocked(ShrHandle& classHandle, ShrListener& node);
[[nodiscard]] int ShrRemoveClassHookLocked(ShrHandle& classHandle, ShrListener& node);
[[nodiscard]] int ShrSetVariableLocked(ShrHandle& variable, const int32_t* value);
[[nodiscard]] int ShrWatchVariableLocked(ShrHandle& variable, ShrListener& node);
[[nodiscard]] int ShrUnwatchVariableLocked(ShrHandle& variable, ShrListener& node);

// Object operations.
int ShrRetain(ShrObject* object);
/// Frees the object when this was the last reference.
int ShrRelease(ShrObject* object);
int ShrGetRefCount(const ShrObject* object, int32_t& count);
/// Adding a listener adds a reference; removing one drops it (which may free the object).
int ShrAddUpdateListener(ShrObject* object, ShrListener& node);
int ShrAddFinishListener(ShrObject* object, ShrListener& node);
int ShrRemoveUpdateListener(ShrObject* object, ShrListener& node);
int ShrRemoveFinishListener(ShrObject* object, ShrListener& node);
int ShrSendUpdate(ShrObject* object, const void* payload);
/// Tells the finish listeners, then drops the creator's reference.
int ShrFinish(ShrObject* object);

int ShrReleaseLocked(ShrObject* object);
int ShrAddUpdateListenerLocked(ShrObject* object, ShrListener& node);
int ShrAddFinishListenerLocked(ShrObject* object, ShrListener& node);
int ShrRemoveUpdateListenerLocked(ShrObject* object, ShrListener& node);
int ShrRemoveFinishListenerLocked(ShrObject* object, ShrListener& node);
int ShrSendUpdateLocked(ShrObject* object, const void* payload);
int ShrFinishLocked(ShrObject* object);

}  // namespace audio
