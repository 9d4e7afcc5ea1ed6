// The file system: a table of numbered file handles over the host's files, devices (named roots and search lists
// of roots), transfers at a position, folder queries, and streams: transfers split into pieces that one worker
// thread per device kind carries out in priority order while the caller goes on.
// Every call sets the thread's last-error code. A stream reports the first piece that failed, and stops there.
#pragma once

#include "core/last_error.h"
#include "core/memory/heap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr size_t kFsRootCount = 8;
inline constexpr size_t kFsLongestPath = 127;       ///< root, middle path and name together
inline constexpr size_t kFsLongestKeptPath = 63;    ///< what a handle remembers of its path
inline constexpr size_t kFsLongestFoundName = 127;  ///< what a find record keeps of a name
inline constexpr size_t kFsLongestSearchList = 15;
inline constexpr size_t kFsPieceSize = 0x8000;    ///< the piece of every stream that the game starts
inline constexpr size_t kFsStreamCapacity = 128;  ///< streams and requests that may run at one time
inline constexpr uint32_t kFsLoadPriority = 100;

/// A device: a positive value is a kind (its low four bits) with flags; 0 and -n name search list n.
using FsDevice = int32_t;

enum class FsKind : int32_t {
    Cd = 1,       ///< root 1
    AsNamed = 3,  ///< root 4, which is empty: the name as given
    Install = 4,  ///< root 0
    Program = 8,  ///< root 5
};

inline constexpr FsDevice kFsDefaultDevice = 38;
inline constexpr FsDevice kFsKindMask = 0xF;
inline constexpr FsDevice kFsNewFile = 0x20;  ///< with a kind: a new file, opened for writing
inline constexpr int32_t kFsWorkerKinds = 9;  ///< device kinds 0 to 8 each get a worker

constexpr FsDevice FsDeviceOf(FsKind kind)
{
    return static_cast<FsDevice>(kind);
}

struct FsConfig {
    std::array<std::string, kFsRootCount> roots;
    uint32_t spareCount = 0;
    uint32_t handleCount = 0;
    uint32_t spare = 0;
};

struct FsSearchEntry {
    FsDevice device = 0;
    std::string middle;  ///< between the root and the name, such as "data0\"
};

/// Up to kFsLongestSearchList entries, tried in order.
using FsSearchList = std::vector<FsSearchEntry>;

enum class FsEntryKind : uint8_t { File = 1, Dir = 2 };

struct FsFindRecord {
    std::string name;  ///< at most kFsLongestFoundName characters
    FsEntryKind kind = FsEntryKind::File;
    std::string created;  ///< "month/day/year", local time
    std::string written;
};

enum class FsOrigin { Start = 0, Position = 1, End = 2 };

inline constexpr int32_t kFsNoHandle = -1;

ErrorCode FsInit(const FsConfig& config);

/// Waits for every stream to end first. Handles that are still open are left so.
ErrorCode FsShutdown();
[[nodiscard]] bool FsIsInitialised();

/// The device that 38 stands for.
ErrorCode FsSetDefaultDevice(FsDevice device);

/// Search list n is table[n]; an empty table puts back the built-in one (the installation root, no middle path).
ErrorCode FsSetSearchLists(std::vector<FsSearchList> table);

/// -1 while the kind has no worker, and for a kind above 8.
[[nodiscard]] int64_t FsWorkerThreadId(int32_t kind);

/// The executable's folder, ending in a separator.
[[nodiscard]] std::string FsModuleDir();

/// Waiting code calls these; the file system needs no pumping, so it does nothing and says so.
void FsPump();
[[nodiscard]] bool FsNeedsPump();

/// A handle, or kFsNoHandle (FsNotFound, FsNoFreeHandle).
[[nodiscard]] int32_t FsOpen(std::string_view name, FsDevice device);

/// Waits for the handle's streams first; a file opened as new takes its place on the disk now.
ErrorCode FsClose(int32_t handle);
ErrorCode FsExists(std::string_view name, FsDevice device);

/// At the handle's position, which then moves on by the count asked for, whatever the outcome.
/// The bytes moved, or -1; a bad handle gives 0 with FsBadHandle.
[[nodiscard]] int64_t FsRead(int32_t handle, std::span<std::byte> destination);
[[nodiscard]] int64_t FsWrite(int32_t handle, std::span<const std::byte> source);

/// At an offset; the position stays. A read past the end gives fewer bytes, and is no failure.
[[nodiscard]] int64_t FsReadAt(int32_t handle, uint64_t offset, std::span<std::byte> destination);
[[nodiscard]] int64_t FsWriteAt(int32_t handle, uint64_t offset, std::span<const std::byte> source);

/// The position is kept within the recorded size (FsSeekClamped when it had to be).
ErrorCode FsSeek(int32_t handle, int64_t offset, FsOrigin origin);
[[nodiscard]] uint64_t FsTell(int32_t handle);

/// The size recorded at the open and raised by writes; FsFileSize asks the host.
[[nodiscard]] uint64_t FsSize(int32_t handle);
[[nodiscard]] uint64_t FsFileSize(int32_t handle);
ErrorCode FsSetLength(int32_t handle, uint64_t length);

struct FsLoaded {
    MemPtr<std::byte[]> data;  ///< 64-byte aligned, from the heap asked for
    size_t length = 0;
};

/// A whole file through a stream. An empty file gives FsReadFailed and allocates nothing.
[[nodiscard]] std::optional<FsLoaded> FsLoadFile(std::string_view name, FsDevice device, MemHeapId heap);

/// FsAttributesFailed when the name is no file whose attributes can be cleared (a missing one included),
/// FsDeleteFailed when the delete itself fails.
ErrorCode FsDeleteFile(std::string_view name, FsDevice device);
ErrorCode FsCreateDir(std::string_view name, FsDevice device);
ErrorCode FsRemoveDir(std::string_view name, FsDevice device);

/// Enumerate with FsFindFirst, FsFindNext while it gives Ok, and FsFindClose. -1 is a find handle that found nothing.
ErrorCode FsFindFirst(std::string_view pattern, FsDevice device, int32_t& find, FsFindRecord& record);
ErrorCode FsFindNext(int32_t find, FsFindRecord& record);
ErrorCode FsFindClose(int32_t find);

struct FsSpace {
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
};
ErrorCode FsFreeSpace(FsDevice device, FsSpace& space);

/// The root of the optical disc with that exact volume label.
ErrorCode FsFindVolume(std::string_view label, std::string& root);

/// (piece bytes, the piece, its status). Runs on the worker.
using FsProgress = std::function<void(size_t, std::span<std::byte>, ErrorCode)>;

/// (bytes moved, status): Ok with the whole count, or the first failure with what was moved before it.
using FsCompletion = std::function<void(size_t, ErrorCode)>;

/// Reads from the handle's position into successive parts of the buffer; the position moves on at once.
/// Waits while kFsStreamCapacity streams run. A stream that could not start (FsBadHandle, FsWorkerFailed) calls
/// nothing.
ErrorCode FsStartRead(int32_t handle, std::span<std::byte> buffer, uint32_t priority, FsCompletion completion);

/// Every piece lands at the start of the buffer, whose size is the piece size, and is shown to `progress`.
ErrorCode FsStartReadPieces(int32_t handle, std::span<std::byte> buffer, size_t count, uint32_t priority,
                            FsCompletion completion, FsProgress progress);

/// As the two above, from `offset`, after which the handle's position is the end of the stream: a seek and the start
/// in one step, so that threads sharing a handle never start a stream at each other's positions.
ErrorCode FsStartReadAt(int32_t handle, uint64_t offset, std::span<std::byte> buffer, uint32_t priority,
                        FsCompletion completion);
ErrorCode FsStartReadPiecesAt(int32_t handle, uint64_t offset, std::span<std::byte> buffer, size_t count,
                              uint32_t priority, FsCompletion completion, FsProgress progress);

ErrorCode FsStartWrite(int32_t handle, std::span<const std::byte> buffer, uint32_t priority, FsCompletion completion);

/// Returns when no stream of the handle is queued or running. Never call it from a completion of that handle.
void FsWaitHandle(int32_t handle);

}  // namespace core
