// The resource library: keeps packed resource files open and hands out their numbered items, each loaded on
// demand from the disk, from a quick-load pack, or from memory (an image the caller holds, or an item of another
// resource file), and kept resident until its last user releases it.
// Every offset, count and length of a file is checked when it is opened; a file that does not hold together is
// refused (ResRefused) and nothing of it is used. One library lock guards every file and item; waits for an item
// that is loading never hold it. Every call sets the thread's last-error code.
#pragma once

#include "core/file/file_system.h"
#include "core/last_error.h"
#include "core/memory/heap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace core {

/// An open resource file; the library owns it.
struct ResFileT;

struct ResInitDesc {
    uint16_t maxOpenFiles = 0;
    uint16_t requestPoolSize = 0;  ///< load requests kept ready; 0 takes each from the heap
};

/// File flags, given at the open or set later.
enum ResFileFlag : uint32_t {
    kResShared = 0x01,         ///< a close that leaves other opens keeps the file
    kResUnloadOnClose = 0x02,  ///< with kResShared: such a close still unloads the items
    kResNeverWait = 0x04,      ///< asynchronous loads never wait, even while loading is synchronous
    kResCountedItems = 0x10,   ///< every get counts, every release uncounts
};

/// Item flags, one byte for each item.
enum ResItemFlag : uint8_t {
    kResOwned = 0x01,
    kResResident = 0x02,
    kResHandedOut = 0x04,
    kResInBlock = 0x08,
    kResPending = 0x10,
    kResBorrowed = 0x20,
    kResKept = 0x40,
    kResGone = 0x80,
};

enum class ResNestedMode {
    Copy,     ///< the nested file shares the parent item's memory and decodes what it hands out
    InPlace,  ///< its items are used where they lie, never decoded
};

ErrorCode ResInit(const ResInitDesc& desc);

/// Closes every file, shared ones included.
ErrorCode ResShutdown();

/// An open file of that name is returned again, its open count raised and the flags ignored.
[[nodiscard]] ResFileT* ResOpenEx(std::string_view name, FsDevice device, uint32_t fileFlags);
[[nodiscard]] ResFileT* ResOpen(std::string_view name, FsDevice device);

/// Over an image that the caller keeps alive and unchanged until the close. Named "Resident" without a name.
[[nodiscard]] ResFileT* ResOpenMemory(std::span<std::byte> image, std::string_view name = {});

/// Over an item of another file, which stays loaded (and counted once) while the nested file is open.
[[nodiscard]] ResFileT* ResOpenNested(ResFileT* parent, uint32_t item, MemHeapId heap, ResNestedMode mode);

ErrorCode ResClose(ResFileT* file);

[[nodiscard]] uint32_t ResItemCount(ResFileT* file);

/// By the stored hash of the name: two names of one hash both find the lower index. -1 when none matches (Ok) or
/// the file has no usable hashes (ResNoHash).
[[nodiscard]] int32_t ResFindItem(ResFileT* file, std::string_view name);

/// The unpacked length.
[[nodiscard]] uint32_t ResGetItemSize(ResFileT* file, uint32_t item);

/// The item's data, loaded when it is not resident; null on failure. Item memory comes from the heap asked for.
[[nodiscard]] std::byte* ResGetItem(ResFileT* file, uint32_t item, MemHeapId heap);

/// Makes the item resident in the caller's memory, which must hold its unpacked length. An item that is already
/// resident is not read again: its data is returned with ResAlreadyResident.
[[nodiscard]] std::byte* ResLoadItemInto(ResFileT* file, uint32_t item, std::span<std::byte> destination);

/// Copies the item into the caller's memory and leaves it as it was.
ErrorCode ResReadItem(ResFileT* file, uint32_t item, std::span<std::byte> destination);
/// A copy of the item's unpacked bytes, the item left as it was; empty for no file, an item past the file's end, an
/// empty item, or one that cannot be read (whose reason is the last-error code).
[[nodiscard]] std::vector<std::byte> ResReadItemCopy(ResFileT* file, uint32_t item);

/// Kept items ignore it; counted items are unloaded when their count reaches 0.
ErrorCode ResReleaseItem(ResFileT* file, uint32_t item);
ErrorCode ResUnloadAll(ResFileT* file);

[[nodiscard]] bool ResIsItemLoaded(ResFileT* file, uint32_t item);
[[nodiscard]] bool ResIsItemPending(ResFileT* file, uint32_t item);
[[nodiscard]] bool ResIsFileOpen(std::string_view name);
[[nodiscard]] bool ResIsMemoryFile(ResFileT* file);

/// From now on releases leave the item; a complete close ends that.
void ResKeepItem(ResFileT* file, uint32_t item);

ErrorCode ResSetFileFlags(ResFileT* file, uint32_t flags);
ErrorCode ResClearFileFlags(ResFileT* file, uint32_t flags);

/// Placement flags for item memory; returns the previous ones.
MemFlags ResSetAllocFlags(MemFlags flags);
[[nodiscard]] MemFlags ResGetAllocFlags();

enum class ResWhole { Items, WholeFile };

/// Loads every item: one by one, or (WholeFile, with no item resident) the whole data chunk into one block of the
/// heap, which the items then share.
ErrorCode ResMakeResident(ResFileT* file, MemHeapId heap, ResWhole whole);

/// For a nested file with a codec table: keeps the decoded memory of the compressed items that are resident and
/// moves the stored bytes of all others into a block of its own, so that the parent item's memory can go.
/// Returns the record to use from now on.
[[nodiscard]] ResFileT* ResCompactNested(ResFileT* file);

/// Overwrites a stored, not resident item whose unpacked length equals the source's; the bytes written.
[[nodiscard]] int64_t ResWriteItem(ResFileT* file, uint32_t item, std::span<const std::byte> source);

struct ResItemLocation {
    uint32_t length = 0;
    uint64_t offset = 0;  ///< in the file that the handle reads
    int32_t handle = kFsNoHandle;
};

/// Where a stored item lies, for a reader that streams it itself; ResCompressed for an item that must be decoded.
ErrorCode ResGetItemLocation(ResFileT* file, uint32_t item, ResItemLocation& location);

/// Called with the name and the code whenever an open fails; returns the previous hook.
using ResOpenFailHook = std::function<void(std::string_view, ErrorCode)>;
ResOpenFailHook ResSetOpenFailHook(ResOpenFailHook hook);

/// Quick-load packs: one pack file holds the headers, directories and items of many resource files in the order a
/// loading screen reads them. While a pack is open, opens and loads of its files read from it.
void ResPackInit(uint32_t capacity);
void ResPackShutdown();

/// False when the pack can't be opened, is damaged, or the registry is full.
[[nodiscard]] bool ResPackOpen(std::string_view name, FsDevice device, MemHeapId heap);

/// By the exact name given to ResPackOpen.
bool ResPackClose(std::string_view name);

}  // namespace core
