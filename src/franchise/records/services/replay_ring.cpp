/*
 * Keeps its records in one global block and addresses them by offsets from its start, not by
 * pointers. A writer asks ReplayRingReserve for room, fills it and closes it with
 * ReplayRingCommit; the first such pair after a reset makes the start block, the later ones make
 * records. Reserving drops the old records that are in the way, and committing writes the header
 * and moves the newest offset. Readers walk from the oldest record by the sizes in the headers.
 * Apart from the ring, two rule tables turn input events into changes of ReplayControls.
 */
#include "franchise/records/services/replay_ring.h"

#include <array>
#include <cstring>
#include <vector>

namespace franchise {

namespace {

constexpr uint32_t kStampStep = 2;
constexpr size_t kSequenceOffset = 4;
constexpr size_t kSizeOffset = 6;
// The header's 16-bit size counts the header too, so a record carries at most 65535 - 8 = 65527
// bytes of data.
constexpr size_t kLargestRecord = UINT16_MAX;

uint32_t NoClock()
{
    return 0;
}

/// Offsets from the block's start. The start block is committed once `base` has moved past the start.
struct RingState {
    std::vector<uint8_t> block;
    bool usable = false;
    size_t base = 0;
    // Set and cleared together with `newest`; equal offsets mean a single record.
    std::optional<size_t> oldest;
    std::optional<size_t> newest;
    // Stays set until a reset or a restore, even when the ring has room again.
    bool dropped = false;
    uint32_t (*clock)() = NoClock;
    // Not owned: it must stay alive until it is unbound or replaced.
    ReplayTimes* times = nullptr;
};

RingState ring;

[[nodiscard]] size_t End()
{
    return ring.block.size();
}

// Copies field by field because a record may start at any byte, aligned or not. Eight bytes must
// lie in the block from `at` on.
[[nodiscard]] ReplayRecordHeader HeaderAt(size_t at)
{
    ReplayRecordHeader header;
    std::memcpy(&header.stamp, &ring.block[at], sizeof header.stamp);
    std::memcpy(&header.sequence, &ring.block[at + kSequenceOffset], sizeof header.sequence);
    std::memcpy(&header.size, &ring.block[at + kSizeOffset], sizeof header.size);
    return header;
}

void WriteHeader(size_t at, const ReplayRecordHeader& header)
{
    std::memcpy(&ring.block[at], &header.stamp, sizeof header.stamp);
    std::memcpy(&ring.block[at + kSequenceOffset], &header.sequence, sizeof header.sequence);
    std::memcpy(&ring.block[at + kSizeOffset], &header.size, sizeof header.size);
}

[[nodiscard]] bool Empty()
{
    return !ring.oldest.has_value();
}

/// The newest records lie at the start of the record area, before the oldest.
[[nodiscard]] bool Wrapped()
{
    return !Empty() && *ring.newest < *ring.oldest;
}

[[nodiscard]] size_t RecordEnd(size_t at)
{
    return at + HeaderAt(at).size;
}

/// In a wrapped ring, the record after which the sequence goes on at the base.
[[nodiscard]] bool LastBeforeWrap(size_t at)
{
    // No offset marks the wrap, so it is found by sequence: if the record at the base has 41, the
    // one with 40 ends the older run. The cast lets 65535 be followed by 0.
    return Wrapped() && at > *ring.newest &&
           static_cast<uint16_t>(HeaderAt(at).sequence + 1) == HeaderAt(ring.base).sequence;
}

[[nodiscard]] std::optional<size_t> NextOf(size_t at)
{
    if (at == *ring.newest)
        return std::nullopt;
    return LastBeforeWrap(at) ? ring.base : RecordEnd(at);
}

// Call it only on a wrapped ring; otherwise LastBeforeWrap holds for no record and the walk would
// not stop.
[[nodiscard]] size_t PhysicalLast()
{
    size_t at = *ring.oldest;
    while (!LastBeforeWrap(at))
        at = RecordEnd(at);
    return at;
}

// Drops one by one, unlike ReplayRingReset, so that the dropped flag is set and the start block
// stays committed.
void DropAll()
{
    while (!Empty())
        ReplayRingDropOldest();
}

[[nodiscard]] std::optional<size_t> RecordAt(size_t index)
{
    if (Empty())
        return std::nullopt;
    std::optional<size_t> at = ring.oldest;
    for (size_t i = 0; i < index && at; ++i)
        at = NextOf(*at);
    return at;
}

[[nodiscard]] bool FitsBlock(uint32_t offset)
{
    // The order matters: the header is read only once its eight bytes are known to lie in the
    // block. A size below 8 is refused because the data size, size - 8, would underflow.
    return offset == kNoReplayRecord ||
           (offset + kReplayHeaderSize <= End() && offset + HeaderAt(offset).size <= End() &&
            HeaderAt(offset).size >= kReplayHeaderSize);
}

}  // namespace

bool ReplayRingCreate(size_t size)
{
    ReplayRingDestroy();
    try {
        ring.block.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ring.usable = true;
    ReplayRingReset();
    return true;
}

void ReplayRingDestroy()
{
    ring.block = {};
    ring.usable = false;
    ReplayRingReset();
}

// The clock and the bound times stay. With the base back at 0, the next reserve and commit are for
// a start block again.
void ReplayRingReset()
{
    ring.base = 0;
    ring.oldest.reset();
    ring.newest.reset();
    ring.dropped = false;
}

void ReplayRingSetClock(uint32_t (*clock)())
{
    ring.clock = clock != nullptr ? clock : NoClock;
}

void ReplayRingBindTimes(ReplayTimes* times)
{
    ring.times = times;
}

uint8_t* ReplayRingBegin()
{
    return ring.usable ? ring.block.data() : nullptr;
}

bool ReplayRingDropped()
{
    return ring.dropped;
}

uint8_t* ReplayRingReserve(size_t size)
{
    if (!ring.usable)
        return nullptr;
    if (ring.base == 0)
        return size <= End() ? ring.block.data() : nullptr;
    const size_t need = kReplayHeaderSize + size;
    if (need > kLargestRecord || ring.base + need > End()) {
        DropAll();
        return nullptr;
    }
    for (;;) {
        if (Empty())
            return &ring.block[ring.base + kReplayHeaderSize];
        const size_t next = RecordEnd(*ring.newest);
        if (!Wrapped()) {
            if (next + need <= End())
                return &ring.block[next + kReplayHeaderSize];
            // The record goes to the base, so records starting in its way are dropped. With base
            // 100, need 208, the newest ending at 900 and a block of 1000, those starting below
            // 308 go. If that empties the ring, the commit starts a new sequence at the base.
            while (!Empty() && *ring.oldest < ring.base + need)
                ReplayRingDropOldest();
            return &ring.block[ring.base + kReplayHeaderSize];
        }
        // Some record of the older run must start beyond the new one's end, or the loop below
        // would run past the wrap and drop the newer run as well.
        if (PhysicalLast() >= next + need) {
            while (*ring.oldest < next + need)
                ReplayRingDropOldest();
            return &ring.block[next + kReplayHeaderSize];
        }
        // The older run is too short, so all of it goes. The ring then starts at the base,
        // unwrapped, and the next pass finds a place.
        while (Wrapped())
            ReplayRingDropOldest();
    }
}

void ReplayRingCommit(const uint8_t* data, size_t size)
{
    if (!ring.usable || data == nullptr)
        return;
    const size_t at = static_cast<size_t>(data - ring.block.data());
    if (ring.base == 0) {
        ring.base = size;
        return;
    }
    const auto recordSize = static_cast<uint16_t>(size + kReplayHeaderSize);
    // The clock is read only here; later stamps count on from the newest record, as 100, 102, 104.
    if (Empty()) {
        WriteHeader(ring.base, {ring.clock(), 0, recordSize});
        ring.oldest = ring.base;
        ring.newest = ring.base;
        return;
    }
    size_t record = at - kReplayHeaderSize;
    const size_t next = RecordEnd(*ring.newest);
    // A record put at the base for want of room goes after the newest after all when it came out smaller.
    if (record == ring.base && !Wrapped() && next + recordSize <= End() && next != record) {
        // Reserved for 200 bytes, a record may not fit after a newest that ends at 900 of 1000,
        // yet with 60 written it takes 68 and ends at 968. Moving it there keeps the ring
        // unwrapped.
        std::memmove(&ring.block[next + kReplayHeaderSize], data, size);
        record = next;
    }
    const ReplayRecordHeader newest = HeaderAt(*ring.newest);
    WriteHeader(record, {newest.stamp + kStampStep, static_cast<uint16_t>(newest.sequence + 1), recordSize});
    ring.newest = record;
}

std::optional<ReplayRecordHeader> ReplayRingFind(uint16_t sequence)
{
    if (Empty())
        return std::nullopt;
    const uint16_t first = HeaderAt(*ring.oldest).sequence;
    // Unsigned 16-bit distances survive the wrap of the sequence: from first 65534 to 1 is 3. A
    // number before the first gives a large distance, beyond the span. As sequences are
    // consecutive, the distance is also the index.
    const auto distance = static_cast<uint16_t>(sequence - first);
    const auto span = static_cast<uint16_t>(HeaderAt(*ring.newest).sequence - first);
    if (distance > span)
        return std::nullopt;
    const std::optional<size_t> at = RecordAt(distance);
    return at ? std::optional(HeaderAt(*at)) : std::nullopt;
}

std::optional<std::span<const uint8_t>> ReplayRingAt(size_t index)
{
    const std::optional<size_t> at = RecordAt(index);
    if (!at)
        return std::nullopt;
    // The span points into the block, so it holds only until the record gives way or the block is
    // replaced.
    return std::span<const uint8_t>(&ring.block[*at + kReplayHeaderSize], HeaderAt(*at).size - kReplayHeaderSize);
}

std::optional<ReplayRecordHeader> ReplayRingHeaderAt(size_t index)
{
    const std::optional<size_t> at = RecordAt(index);
    return at ? std::optional(HeaderAt(*at)) : std::nullopt;
}

void ReplayRingDropOldest()
{
    if (Empty())
        return;
    ring.dropped = true;
    if (*ring.oldest == *ring.newest) {
        ring.oldest.reset();
        ring.newest.reset();
        return;
    }
    // The step must come before the stamp is read, since the new oldest gives the earliest time.
    // When the last record goes, the earliest time is left as it was.
    ring.oldest = NextOf(*ring.oldest);
    if (ring.times != nullptr)
        ring.times->earliest = HeaderAt(*ring.oldest).stamp;
}

uint32_t ReplayRingLatest()
{
    if (Empty())
        return 0;
    const uint32_t latest = HeaderAt(*ring.newest).stamp - kStampStep;
    // With one record, its stamp less two would lie before the record itself, so the recorder gets
    // the earliest time instead; the return value is still the stamp less two.
    if (ring.times != nullptr)
        ring.times->latest = *ring.oldest == *ring.newest ? ring.times->earliest : latest;
    return latest;
}

size_t ReplayRingFree()
{
    if (Empty())
        return End();
    if (*ring.newest > *ring.oldest)
        return End() - RecordEnd(*ring.newest);
    // Reserving can still succeed at 0, as it makes room by dropping.
    return 0;
}

ReplayRingPosition ReplayRingSave()
{
    const auto offset = [](const std::optional<size_t>& at) {
        return at ? static_cast<uint32_t>(*at) : kNoReplayRecord;
    };
    return {static_cast<uint32_t>(ring.base), static_cast<uint32_t>(End()), offset(ring.oldest), offset(ring.newest),
            ring.dropped ? 1u : 0u};
}

// Only offsets come back, not bytes: the block must already hold the records as they were at the
// save. A block of another size is refused.
bool ReplayRingRestore(const std::optional<ReplayRingPosition>& saved)
{
    if (!saved) {
        ReplayRingReset();
        return true;
    }
    const bool bothOrNeither = (saved->oldest == kNoReplayRecord) == (saved->newest == kNoReplayRecord);
    if (!ring.usable || saved->end != End() || saved->base > End() || !bothOrNeither || !FitsBlock(saved->oldest) ||
        !FitsBlock(saved->newest))
        return false;
    const auto at = [](uint32_t offset) {
        return offset == kNoReplayRecord ? std::optional<size_t>{} : std::optional<size_t>(offset);
    };
    ring.base = saved->base;
    ring.oldest = at(saved->oldest);
    ring.newest = at(saved->newest);
    ring.dropped = saved->dropped != 0;
    return true;
}

bool ReplayRingPutStart(std::span<const uint8_t> source)
{
    // Once the start block is committed, a longer source would run into the records. Copying does
    // not commit.
    const size_t room = ring.base == 0 ? End() : ring.base;
    if (!ring.usable || source.size() > room)
        return false;
    std::ranges::copy(source, ring.block.begin());
    return true;
}

bool ReplayRingGetStart(std::span<uint8_t> target)
{
    if (!ring.usable || target.size() > ring.base)
        return false;
    std::copy_n(ring.block.begin(), target.size(), target.begin());
    return true;
}

namespace {

using ReplayHandler = void (*)(float value, ReplayControls& controls);

struct ReplayInputRule {
    int32_t event;
    ReplayHandler handler;
};

// Calling an empty std::function would throw, so an unset action is passed over and its event
// still counts as taken.
void Call(const std::function<void(float)>& action, float value)
{
    if (action)
        action(value);
}

constexpr float kHeldValue = 1.0f;
constexpr float kFocusStep = 1.0f;

// Event 6 holds the replay only at exactly 1 and releases it at any other value. Events 47 to 50
// move the focus by one step whatever the value, and 51 is taken without effect.
constexpr std::array<ReplayInputRule, 9> kRecorderRules{{
    {6, [](float value,
           ReplayControls& c) { c.flags = value == kHeldValue ? c.flags | kReplayHeld : c.flags & ~kReplayHeld; }},
    {16, [](float value, ReplayControls& c) { Call(c.firstAction, value); }},
    {17, [](float value, ReplayControls& c) { Call(c.secondAction, value); }},
    {47, [](float, ReplayControls& c) { c.focusSecond -= kFocusStep; }},
    {48, [](float, ReplayControls& c) { c.focusSecond += kFocusStep; }},
    {49, [](float, ReplayControls& c) { c.focusFirst += kFocusStep; }},
    {50, [](float, ReplayControls& c) { c.focusFirst -= kFocusStep; }},
    {51, [](float, ReplayControls&) {}},
    {53, [](float, ReplayControls& c) { Call(c.secondAction, -1.0f); }},
}};
constexpr std::array<ReplayInputRule, 2> kIdleRules{
    {{51, [](float, ReplayControls&) {}}, {53, [](float, ReplayControls&) {}}}};

}  // namespace

bool ReplayInputHandle(ReplayInputSet set, int32_t event, float value, ReplayControls& controls)
{
    const std::span<const ReplayInputRule> rules =
        set == ReplayInputSet::Recorder ? std::span<const ReplayInputRule>(kRecorderRules) : kIdleRules;
    for (const ReplayInputRule& rule : rules) {
        // An array entry without an initialiser would be event 0 with a null handler, which the
        // second test skips.
        if (rule.event == event && rule.handler != nullptr) {
            rule.handler(value, controls);
            return true;
        }
    }
    return false;
}

}  // namespace franchise
