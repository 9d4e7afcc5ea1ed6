// Loading resource items in the background: the item's stored bytes are read by the file system's workers and
// decoded as they arrive, and the load completes on the worker. A timed file holds its completions back in a
// delivery queue of 15 until a clock that the caller drives reaches each one's due time, which grows with the
// item's size, so that a sequence of loads completes at moments set by the clock alone. Completions come strictly
// in the order the loads started. A load that fails completes with its error and leaves the item not resident.
#pragma once

#include "core/resource/resource_file.h"

#include <cstdint>
#include <functional>

namespace core {

/// (file, item, data, status). Runs on a worker, or, for a queued load, on the thread that delivers it. The data
/// is null when the status is not Ok.
using ResCompletion = std::function<void(ResFileT*, uint32_t, std::byte*, ErrorCode)>;

inline constexpr uint32_t kResDeliveryRing = 16;  ///< slots; one stays empty
inline constexpr uint32_t kResEveryClock = 0xFFFFFFFF;

/// A resident item completes at once, before this returns. Otherwise the item's memory is allocated as by
/// ResGetItem and returned at once; it holds the item only once the completion has come with Ok.
std::byte* ResLoadItemAsync(ResFileT* file, uint32_t item, MemHeapId heap, uint32_t priority, ResCompletion completion);

/// Into the caller's memory, which must hold the unpacked length; the item becomes resident there. A resident item
/// completes at once with ResAlreadyResident and its data.
std::byte* ResLoadItemAsyncInto(ResFileT* file, uint32_t item, std::span<std::byte> destination, uint32_t priority,
                                ResCompletion completion);

/// As ResLoadItemAsyncInto, but the item does not become resident and nothing is counted.
std::byte* ResLoadItemAsyncCopy(ResFileT* file, uint32_t item, std::span<std::byte> destination, uint32_t priority,
                                ResCompletion completion);

enum class ResWaitMode { Wait, Query };

/// The loads still running; with Wait, first waits for all of them and delivers every held completion.
uint32_t ResWaitIdle(ResWaitMode mode);

/// Sets the clock (unless kResEveryClock) and delivers, oldest first, every held completion that is due; 0 and
/// kResEveryClock make all of them due.
void ResStreamPoll(uint32_t clock);

/// Makes the file timed. A zero minimum size or time first delivers everything held and makes it untimed. The
/// clock becomes 0 in every case.
ErrorCode ResSetStreamTiming(ResFileT* file, uint32_t minimumSize, uint32_t timeAtMinimum, uint32_t maximumSize,
                             uint32_t timeAtMaximum);

/// While the count is positive every start waits for its own load, unless its file has kResNeverWait. A change
/// that would make it negative is refused. Returns the count.
int32_t ResSetSyncLoading(int32_t delta);

}  // namespace core
