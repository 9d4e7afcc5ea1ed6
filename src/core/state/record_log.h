// Numbered logs of fixed-size records. A producer writes what it knows into the current record and commits; the commit
// lets every filler add its own fields. A log in a state block is saved and restored with the match; its fillers are
// code, kept outside the block, so that they stay as they are across a restore and no checksum reads their addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core {

/// Numbers are never reused. An operation on one that names no log does nothing, and gives an empty answer.
enum class RecordLogId : size_t {};

using RecordFiller = void (*)(std::span<std::byte> record);

struct RecordLogDesc {
    size_t capacity;
    size_t recordSize;
    size_t fillerSlots;
};

enum class RecordCommit { Stay, Advance };

[[nodiscard]] bool RecordLogInit(size_t mostLogs);

/// Logs made in a heap are their owners' to destroy, and state blocks must be gone first.
void RecordLogShutdown();

/// In the default heap, or in the state block 'evmo'.
[[nodiscard]] std::optional<RecordLogId> RecordLogCreate(const RecordLogDesc& desc);
[[nodiscard]] std::optional<RecordLogId> RecordLogCreateInBlock(const RecordLogDesc& desc);

/// For a log made in a heap.
void RecordLogDestroy(RecordLogId log);

/// Empty beyond the capacity, and so for the current record of a full log.
[[nodiscard]] std::span<std::byte> RecordLogAt(RecordLogId log, size_t index);
[[nodiscard]] std::span<std::byte> RecordLogCurrent(RecordLogId log);

/// Runs the fillers, in the order of their slots, on the current record. False when the log is full.
[[nodiscard]] bool RecordLogCommit(RecordLogId log, RecordCommit commit);

[[nodiscard]] size_t RecordLogCount(RecordLogId log);

/// Zeroes the records; the fillers stay.
void RecordLogClear(RecordLogId log);

/// The slot taken; nothing when all are.
[[nodiscard]] std::optional<size_t> RecordLogAddFiller(RecordLogId log, RecordFiller filler);

}  // namespace core
