// What the parts of the resource library share: the open-file record, the library's state, and the steps that
// more than one of its sources take. Not for use outside core/resource.
#pragma once

#include "core/resource/resource_file.h"
#include "core/resource/resource_format.h"
#include "core/resource/resource_loading.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace core {

enum class ResKind : uint16_t {
    Disk = 0,
    DiskResident = 1,  ///< the data chunk is in one block, which the items share
    Memory = 2,        ///< an image in memory, or a nested file that decodes from its parent's item
    InPlace = 3,       ///< a nested file whose items are used where they lie
};

inline constexpr uint32_t kResKeptOffsetStep = 20;

struct ResFileT {
    int32_t handle = kFsNoHandle;
    std::string name;
    uint64_t fileLength = 0;
    uint8_t headerSpare = 0;
    bool bigEndian = false;
    uint16_t itemCount = 0;
    uint16_t alignment = 1;
    uint16_t version = 0;

    ChunkTag hashTag{};
    uint32_t hashType = 0;
    uint32_t hashWidth = 0;
    std::vector<std::byte> hashParameters;
    std::vector<std::byte> hashes;

    bool hasCodecs = false;
    std::vector<uint32_t> keptOffsets;  ///< disk files: the offset of every 20th item
    std::vector<uint32_t> offsets;      ///< files in memory: every item's offset
    std::vector<uint32_t> storedLengths;
    std::vector<uint32_t> unpackedLengths;
    std::vector<uint8_t> codecs;

    ResKind kind = ResKind::Disk;
    uint64_t dataPosition = 0;  ///< of the "DATA" chunk header: in the file, or from the image's start
    uint32_t dataLength = 0;

    std::byte* block = nullptr;  ///< DiskResident: the data chunk
    MemHeapId blockHeap = MemHeapId::Main;
    std::vector<uint32_t> blockOffsets;
    uint16_t blockHandedOut = 0;

    std::span<std::byte> image;    ///< Memory and InPlace
    MemPtr<std::byte[]> ownImage;  ///< an image made by ResCompactNested
    ResFileT* parent = nullptr;
    uint32_t parentItem = 0;

    std::vector<std::byte*> data;
    std::vector<uint8_t> flags;
    std::vector<uint8_t> counts;  ///< with kResCountedItems only
    uint32_t fileFlags = 0;
    uint32_t openCount = 0;

    uint32_t minimumSize = 0;
    uint32_t timeAtMinimum = 0;
    uint32_t maximumSize = 0;
    uint32_t timeAtMaximum = 0;
};

struct ResItemPlace {
    uint64_t offset = 0;  ///< from the "DATA" chunk header
    uint32_t stored = 0;
    uint32_t unpacked = 0;
    uint8_t codec = 0;
};

struct ResLoadRequest;

/// Where a disk read goes: a resource file's own handle, or a quick-load pack's.
struct ResReadPlace {
    int32_t handle = kFsNoHandle;
    uint64_t position = 0;
};

struct ResPack {
    int32_t handle = kFsNoHandle;
    std::string name;
    MemPtr<std::byte[]> directory;
    uint64_t length = 0;
    uint32_t directoryLength = 0;
    ByteView files;    ///< entries of "FILS"
    ByteView details;  ///< entries of "DTLS"
    uint32_t fileCount = 0;
    uint32_t detailCount = 0;
    uint64_t lastOffset = 0;
};

struct ResLibrary {
    bool started = false;
    bool startedCodecs = false;  ///< the registry was started by ResInit, and goes with ResShutdown
    std::mutex lock;
    std::condition_variable settled;  ///< an item stopped being pending
    uint16_t maxOpenFiles = 0;
    std::map<std::string, std::unique_ptr<ResFileT>> files;
    MemFlags allocFlags = MemFlags::BestFit;
    ResOpenFailHook openFailHook;

    std::vector<ResPack> packs;
    uint32_t packCapacity = 0;

    // Loading in the background.
    std::mutex countLock;
    std::condition_variable idle;
    uint32_t outstanding = 0;
    std::vector<std::unique_ptr<ResLoadRequest>> requestPool;
    std::vector<ResLoadRequest*> freeRequests;
    bool pooled = false;
    std::array<ResLoadRequest*, kResDeliveryRing> ring{};
    uint32_t ringRead = 0;
    uint32_t ringWrite = 0;
    uint32_t clock = 0;
    int32_t syncLoading = 0;
};

ResLibrary& Res();

using ResGuard = std::unique_lock<std::mutex>;

/// The library, the file and the index, checked; the first failure, or Ok.
[[nodiscard]] ErrorCode ResCheck(const ResFileT* file, uint32_t item);

/// Waits, with the lock released, until the item is no longer pending.
void ResWaitPending(ResGuard& guard, const ResFileT& file, uint32_t item);

[[nodiscard]] ResItemPlace ResLocate(const ResFileT& file, uint32_t item);
[[nodiscard]] uint64_t ResPadded(const ResFileT& file, uint64_t length);

/// Item memory of the unpacked length from the heap, with the library's placement flags.
[[nodiscard]] std::byte* ResAllocItem(MemHeapId heap, uint32_t length);

/// Gives out a resident item's data.
std::byte* ResHandOut(ResFileT& file, uint32_t item);

/// Decodes a whole stored item into `output`, which holds its unpacked length; fails unless exactly that many bytes
/// come out.
[[nodiscard]] ErrorCode ResDecode(uint8_t codec, std::span<const std::byte> stored, std::span<std::byte> output,
                                  std::string_view label);

inline constexpr size_t kResJobLabelSize = 32;

/// A decode's job label: the named form with the item and the file's name, or the other with the item and handle.
[[nodiscard]] std::string ResJobLabel(const ResFileT& file, uint32_t item, const char* named, const char* unnamed);

/// Reads exactly `destination.size()` bytes, or fails with the file system's code.
[[nodiscard]] ErrorCode ResReadExact(int32_t handle, uint64_t position, std::span<std::byte> destination);

/// The background loading's part of ResInit and ResShutdown.
[[nodiscard]] ErrorCode ResStartLoading(uint16_t poolSize);
void ResStopLoading();

/// Reads an item into `destination`, which may be replaced: a decoded item of a file in memory gets memory of its
/// own from the heap (`allocated`). `extra` receives the flags that say where the data now lies.
[[nodiscard]] ErrorCode ResReadItemInto(ResFileT& file, uint32_t item, std::byte*& destination, MemHeapId heap,
                                        uint8_t& extra, bool& allocated);

/// Where the quick-load packs keep these bytes of a file, when one does.
[[nodiscard]] std::optional<ResReadPlace> ResPackLookup(ResPackKind kind, std::string_view file, uint32_t item);
void ResPackCloseAll();

}  // namespace core
