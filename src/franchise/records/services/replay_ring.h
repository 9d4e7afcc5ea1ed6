// The replay recorder's memory: one block holding a start block and then a ring of records, one for each recorded
// step, each stamped with a time and a sequence number. When the ring is full the oldest records give way, and the
// recorder learns the earliest time that it can still go back to. The ring's place can be saved as offsets and
// restored, so that a snapshot of the match restores the ring too.
// A record is an 8-byte header (stamp 32 bits, sequence 16 bits and wrapping, size 16 bits with the header) and its
// data, little-endian. Records follow each other in the block from the oldest to the newest, except that once the
// ring has wrapped the newest lie at the start of the record area, before the oldest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace franchise {

/// The times that the recorder may replay between.
struct ReplayTimes {
    uint32_t earliest = 0;
    uint32_t latest = 0;
};

/// The ring's place as offsets from the block's start; kNoReplayRecord where there is no record.
struct ReplayRingPosition {
    uint32_t base = 0;
    uint32_t end = 0;
    uint32_t oldest = 0;
    uint32_t newest = 0;
    uint32_t dropped = 0;
};

inline constexpr uint32_t kNoReplayRecord = UINT32_MAX;
inline constexpr size_t kReplayHeaderSize = 8;

struct ReplayRecordHeader {
    uint32_t stamp = 0;
    uint16_t sequence = 0;
    uint16_t size = 0;  ///< with the header
};

/// Allocates the block and empties the ring; false when it cannot be had, and the ring is then unusable.
[[nodiscard]] bool ReplayRingCreate(size_t size);
void ReplayRingDestroy();
/// Empties the ring and forgets the start block; the block stays.
void ReplayRingReset();
/// The time of the match that the first record takes; the others are stamped two after the one before.
void ReplayRingSetClock(uint32_t (*clock)());
/// The recorder's times, which dropping and ReplayRingLatest keep; none unbinds.
void ReplayRingBindTimes(ReplayTimes* times);

[[nodiscard]] uint8_t* ReplayRingBegin();
/// Whether records have given way to make room.
[[nodiscard]] bool ReplayRingDropped();

/// Where the next record's `size` bytes of data go (the start block's, before it is committed); old records give way
/// as needed. None when the ring is unusable or the record cannot fit at all, in which case every record has gone.
[[nodiscard]] uint8_t* ReplayRingReserve(size_t size);
/// Closes the record, or the start block, whose `size` bytes were written at `data`, where ReplayRingReserve said.
void ReplayRingCommit(const uint8_t* data, size_t size);

/// The record of that sequence number, between the oldest and the newest.
[[nodiscard]] std::optional<ReplayRecordHeader> ReplayRingFind(uint16_t sequence);
/// The data of the record so many after the oldest.
[[nodiscard]] std::optional<std::span<const uint8_t>> ReplayRingAt(size_t index);
[[nodiscard]] std::optional<ReplayRecordHeader> ReplayRingHeaderAt(size_t index);
/// Drops the oldest record, and moves the recorder's earliest time to the new oldest.
void ReplayRingDropOldest();
/// The newest record's stamp less two, which also becomes the recorder's latest time; 0 for an empty ring.
uint32_t ReplayRingLatest();
/// The bytes after the newest record; 0 once the ring has wrapped or holds one record; all for an empty ring.
[[nodiscard]] size_t ReplayRingFree();

[[nodiscard]] ReplayRingPosition ReplayRingSave();
/// False, with nothing changed, for offsets that do not fit the block; none forgets every record.
[[nodiscard]] bool ReplayRingRestore(const std::optional<ReplayRingPosition>& saved);

/// Copy the start block in and out; false for more bytes than the block, or than the start block, holds.
[[nodiscard]] bool ReplayRingPutStart(std::span<const uint8_t> source);
[[nodiscard]] bool ReplayRingGetStart(std::span<uint8_t> target);

/// What the replay's input can drive of the recorder.
struct ReplayControls {
    uint32_t flags = 0;  ///< bit 0: the replay is held
    std::function<void(float)> firstAction;
    std::function<void(float)> secondAction;
    float focusFirst = 0;  ///< the camera's focus along its two axes
    float focusSecond = 0;
};

inline constexpr uint32_t kReplayHeld = 1;

/// The replay's input contexts: those that drive the recorder, and those that take the same events and do nothing.
enum class ReplayInputSet { Recorder, Idle };

/// Hands one input event (a number of the input rules) with its value to the recorder; false for an event that the
/// set does not take.
bool ReplayInputHandle(ReplayInputSet set, int32_t event, float value, ReplayControls& controls);

}  // namespace franchise
