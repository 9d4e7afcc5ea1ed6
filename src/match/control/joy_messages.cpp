/*
 * Keeps a list of callbacks in a state block and passes each controller message to them in turn.
 * JoyMsgBlockRegister sets the block up with init and free callbacks that create and destroy the
 * collection, and the other functions do nothing until both block and collection exist. The block
 * holds only a pointer to its collection, so comparison walks the listeners instead of comparing
 * the block's bytes.
 */
#include "match/control/joy_messages.h"

#include "core/containers/collection.h"
#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/memory/heap.h"
#include "core/state/state_blocks.h"

#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kJoyMsgTag = "jmsg"_cc;

using ListenerList = core::CollT<JoyMsgListener>;

struct JoyMsgBlock {
    int32_t capacity;
    ListenerList* listeners;
};

struct JoyMsgState {
    JoyMsgBlock* block = nullptr;
    /// The capacity that the next registration's initialise creates the collection with.
    int32_t pendingCapacity = 0;
};
JoyMsgState joy;

void CreateListeners(void* data)
{
    auto* block = static_cast<JoyMsgBlock*>(data);
    // An init callback receives only the data pointer, so the capacity reaches it through joy. It
    // must not be negative, as the cast to size_t would make it huge.
    block->capacity = joy.pendingCapacity;
    block->listeners = core::CollCreate<JoyMsgListener>(core::MemHeapId::Main, core::CollKind::List,
                                                        static_cast<size_t>(joy.pendingCapacity));
}

void FreeListeners(void* data)
{
    auto* block = static_cast<JoyMsgBlock*>(data);
    if (block->listeners != nullptr)
        core::CollDestroy(block->listeners);
    // Makes JoyMsgRegistered false and a second free harmless.
    block->listeners = nullptr;
}

/// The capacity and the listeners in their order; the collection's own links are addresses of this run and are not
/// compared, so that two computers holding the same listeners agree.
uint32_t Checksum(const JoyMsgBlock& block)
{
    uint32_t sum = core::Crc32(std::as_bytes(std::span(&block.capacity, 1)));
    if (block.listeners == nullptr)
        return sum;
    core::CollForEach(*block.listeners, [&](JoyMsgListener& listener) {
        // Each sum seeds the next, so the order counts: the same two listeners in swapped places
        // give another checksum.
        sum = core::Crc32(std::as_bytes(std::span(&listener, 1)), sum);
        return true;
    });
    return sum;
}

uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const uint32_t sum = Checksum(*static_cast<const JoyMsgBlock*>(data));
    if (other == nullptr)
        return sum;
    // Yields 1 for different and 0 for equal, judged by the two checksums.
    return sum != Checksum(*static_cast<const JoyMsgBlock*>(other)) ? 1 : 0;
}

}  // namespace

core::StateBlock* JoyMsgBlockRegister(int32_t capacity)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, joy.block, kJoyMsgTag);
    if (block == nullptr)
        return nullptr;
    // Must be set before the block is committed, because CreateListeners reads it.
    joy.pendingCapacity = capacity;
    core::StateBlockSetCallbacks(
        *block, {.init = CreateListeners, .free = FreeListeners, .compareOrChecksum = CompareOrChecksum});
    core::CommitStateBlock(*block);
    return block;
}

void JoyMsgRelease()
{
    // Only the pointer is dropped here; destroying the collection is left to FreeListeners.
    joy.block = nullptr;
}

bool JoyMsgRegistered()
{
    // Both tests are needed, as a block can be there while its collection is null, for instance
    // after FreeListeners.
    return joy.block != nullptr && joy.block->listeners != nullptr;
}

// The listener must not be null, since JoyMsgBroadcast calls entries untested. Nothing here looks
// for an earlier entry of the same listener, so each call asks for a place of its own.
void JoyMsgListen(JoyMsgListener listener)
{
    if (!JoyMsgRegistered())
        return;
    JoyMsgListener* entry = core::CollNewItem(*joy.block->listeners);
    if (entry == nullptr)
        return;  // full: the listener is not added, as the collection refuses it
    *entry = listener;
    core::CollInsert(*joy.block->listeners, entry);
}

void JoyMsgUnlisten(JoyMsgListener listener)
{
    if (!JoyMsgRegistered())
        return;
    // The comparison only tells equal (0) from not equal (-1) and gives no order. One entry at
    // most is freed per call.
    JoyMsgListener* entry =
        core::CollSearch(*joy.block->listeners, [&](const JoyMsgListener& held) { return held == listener ? 0 : -1; });
    if (entry != nullptr)
        core::CollFreeItem(*joy.block->listeners, entry);
}

void JoyMsgBroadcast(int32_t port, int32_t action, float value)
{
    if (!JoyMsgRegistered())
        return;
    core::CollForEach(*joy.block->listeners, [&](JoyMsgListener& listener) {
        // Runs inside the walk over the collection, so a listener that adds or removes listeners
        // changes the list being walked.
        listener(port, action, value);
        return true;
    });
}

}  // namespace match
