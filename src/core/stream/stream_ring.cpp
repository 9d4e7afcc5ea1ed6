/*
 * Streams files and memory through one ring of bytes and hands their chunks to channels. Queued
 * requests form a list; StartNext takes the next one, Pump brings its bytes into the ring, Parse
 * cuts them into chunks and routes them, and AfterRead goes on with the same request or the next.
 * Users take chunks from a channel and release them; the reader passes released chunks, and a
 * stalled ring starts reading again. File reads end in a callback, so the helpers it shares with
 * the public calls expect the ring's lock to be held. Ring, tables and data all lie in the
 * caller's memory.
 */
#include "core/stream/stream_ring.h"

#include "core/byte_view.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace core {
namespace {

constexpr uint32_t kRingTag = 0x4D525453;  // "STRM" as stored
// A slot's index has to fit in the low byte of a request id, so it runs from 0 to 255.
constexpr uint32_t kLargestSlots = 256;
constexpr uint32_t kSmallestSlots = 2;
constexpr uint32_t kLargestRoutes = 16;
constexpr uint32_t kBoundary = 64;
constexpr uint32_t kChunkHeader = 8;
// A chunk's second word holds its length in the low 24 bits and its channel in the top 8:
// 0x02000020 is 32 bytes for channel 2.
constexpr uint32_t kLengthMask = 0x00FFFFFF;
constexpr uint32_t kChannelShift = 24;
// Ids the ring writes over a chunk's own. A wrap marker sends a walk back to the ring's start; a
// released chunk is passed over by its length.
constexpr uint32_t kWrapId = 0xFFFFFFFF;      // -1
constexpr uint32_t kReleasedId = 0xFFFFFFFE;  // -2
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = 0xFF;
constexpr uint32_t kLastSerial = 0xFFFFFF00;
constexpr uint32_t kWriteGap = 65;  // keeps the writer from catching up with the reader
// Left free at the ring's end by reads and padding, which gives a wrap marker its place.
constexpr uint32_t kEndGap = 64;
constexpr uint32_t kNone = 0xFFFFFFFF;

struct ReadSize {
    uint32_t ringAtLeast;
    uint32_t size;
};
// Largest first, as the first match is taken: a ring of 20000 bytes reads 4096 at a time. The last
// entry fits every ring.
constexpr ReadSize kReadSizes[] = {{32768, 8192}, {16384, 4096}, {0, 2048}};

std::atomic<uint32_t> serials{0};

// A ReadDone request keeps its slot while its chunks are still in the ring. Cancelled is for one
// that was flushed with its read in flight.
enum class RequestState : uint8_t { Free, Queued, Reading, ReadDone, Cancelled };
enum class RequestKind : uint8_t { File, Memory };

struct Request {
    uint32_t id = 0;
    RequestState state = RequestState::Free;
    uint32_t older = kNone;
    uint32_t newer = kNone;
    RequestKind kind = RequestKind::File;
    StreamFile file;
    uint64_t fileSize = 0;
    uint64_t startOffset = 0;
    int32_t handle = kFsNoHandle;
    const std::byte* memory = nullptr;
    uint64_t length = 0;  ///< memory: bytes; file: the first position
    uint32_t endId = 0;
    // Where its first chunk lies in the ring; AdvanceReader compares it with the read position to
    // tell that the request before is used up.
    uint32_t dataStart = 0;
    uint32_t nextFree = kNone;
};

// An id matches when its masked bits equal the value: with mask 0xFFFF and value 0x0010,
// 0x00030010 matches. The defaults match every id and give it to channel 1.
struct Route {
    uint32_t mask = 0;
    uint32_t value = 0;
    int32_t channel = 1;
};

}  // namespace

struct StreamRing;

struct StreamChannelT {
    StreamRing* ring = nullptr;
    uint32_t number = 0;
    uint32_t queued = 0;
    uint32_t first = kNone;  ///< the first queued chunk's place in the data ring
};

struct StreamRing {
    uint32_t tag = 0;
    std::mutex lock;
    std::condition_variable quiet;  ///< no read is in flight
    std::span<Request> requests;
    std::span<Route> routes;
    std::span<StreamChannelT> channels;
    std::byte* base = nullptr;
    uint32_t size = 0;
    // Where walks go on after a wrap marker; below 64, as Room may leave a gap before the bytes it
    // moves.
    uint32_t start = 0;
    StreamState state = StreamState::Idle;
    uint32_t lowWater = 0;
    // Set when buffered falls below lowWater; picks the priority of a read that starts from an
    // idle or stalled ring.
    bool urgent = false;
    // Bytes given to channels and not yet released, headers included; discarded chunks don't
    // count.
    uint32_t buffered = 0;
    // Bytes from the read to the parse position are whole chunks, and those from there to the
    // write position are still unparsed. After a wrap the write position may be below the read
    // position.
    uint32_t readPos = 0;
    uint32_t parsePos = 0;
    uint32_t writePos = 0;
    uint32_t oldest = kNone;
    uint32_t current = kNone;
    uint32_t newest = kNone;
    uint32_t freeSlots = kNone;
    StreamFile currentFile;
    int32_t handle = kFsNoHandle;
    uint64_t fileSize = 0;
    uint64_t startOffset = 0;
    uint64_t bytesRead = 0;
    bool readInFlight = false;
    bool finished = false;
    uint32_t chunkRead = 0;
};

namespace {

using Guard = std::unique_lock<std::mutex>;

// Null for a null handle or one whose ring lacks the tag, which is set last on creation and
// cleared on destruction.
StreamRing* RingOf(StreamChannelT* handle)
{
    return handle && handle->ring && handle->ring->tag == kRingTag ? handle->ring : nullptr;
}

ByteView Data(StreamRing& ring)
{
    return ByteView(std::span(ring.base, ring.size));
}

uint32_t IdAt(StreamRing& ring, uint32_t at)
{
    return Data(ring).U32(at);
}

uint32_t LengthAt(StreamRing& ring, uint32_t at)
{
    return Data(ring).U32(at + sizeof(uint32_t)) & kLengthMask;
}

uint32_t ChannelAt(StreamRing& ring, uint32_t at)
{
    return Data(ring).U32(at + sizeof(uint32_t)) >> kChannelShift;
}

void SetChunk(StreamRing& ring, uint32_t at, uint32_t id, uint32_t word)
{
    Data(ring).SetU32(at, id);
    Data(ring).SetU32(at + sizeof(uint32_t), word);
}

Request* Slot(StreamRing& ring, uint32_t index)
{
    return index == kNone ? nullptr : &ring.requests[index];
}

// Takes the request out of the queue and puts its slot at the head of the free list. The reset
// wipes the links, so a caller walking the list must read newer first.
void Unlink(StreamRing& ring, uint32_t index)
{
    Request& request = ring.requests[index];
    (request.older == kNone ? ring.oldest : ring.requests[request.older].newer) = request.newer;
    (request.newer == kNone ? ring.newest : ring.requests[request.newer].older) = request.older;
    if (ring.current == index)
        ring.current = request.newer;
    request = {};
    request.nextFree = ring.freeSlots;
    ring.freeSlots = index;
}

void DropBuffered(StreamRing& ring, uint32_t length)
{
    const bool wasAbove = ring.buffered >= ring.lowWater;
    ring.buffered -= std::min(ring.buffered, length);
    if (wasAbove && ring.buffered < ring.lowWater)
        ring.urgent = true;
}

/// Passes released chunks and wrap markers at the read position, and frees the requests read past.
void AdvanceReader(StreamRing& ring)
{
    // A chunk that is still held stops the reader even if later ones were released, so releases
    // may come in any order but space comes back in ring order.
    while (ring.readPos != ring.parsePos) {
        const uint32_t id = IdAt(ring, ring.readPos);
        if (id == kWrapId)
            ring.readPos = ring.start;
        else if (id == kReleasedId)
            ring.readPos += std::max(LengthAt(ring, ring.readPos), kChunkHeader);
        else
            break;
    }
    while (ring.oldest != kNone && ring.oldest != ring.current) {
        const Request& next = ring.requests[ring.oldest];
        const Request* newer = Slot(ring, next.newer);
        // Used up when nothing parsed is left, or when the reader stands exactly where the next
        // request's data begins.
        const bool passed = ring.readPos == ring.parsePos || (newer && ring.readPos == newer->dataStart);
        if (!passed || next.state == RequestState::Reading)
            break;
        Unlink(ring, ring.oldest);
    }
}

void Pump(StreamRing& ring, uint32_t priority);

void StartNext(StreamRing& ring, uint32_t priority)
{
    uint32_t next = ring.current;
    while (next != kNone && ring.requests[next].state != RequestState::Queued)
        next = ring.requests[next].newer;
    ring.current = next;
    if (next == kNone) {
        ring.state = StreamState::Idle;
        return;
    }
    Request& request = ring.requests[next];
    request.state = RequestState::Reading;
    request.dataStart = ring.parsePos;
    // Drops what was read past the previous stream's end chunk, or an incomplete chunk at its end.
    ring.writePos = ring.parsePos;
    ring.finished = false;
    ring.bytesRead = request.kind == RequestKind::Memory ? 0 : request.length;
    if (request.kind == RequestKind::File) {
        ring.currentFile = request.file;
        ring.handle = request.handle;
        ring.fileSize = request.fileSize;
        ring.startOffset = request.startOffset;
    }
    ring.state = StreamState::Reading;
    Pump(ring, priority);
}

/// Gives a parsed chunk to its channel, or marks it released.
void RouteChunk(StreamRing& ring, uint32_t at, uint32_t id, uint32_t length)
{
    const auto route = std::ranges::find_if(ring.routes, [id](const Route& r) { return (id & r.mask) == r.value; });
    const int32_t channel = route == ring.routes.end() ? kStreamDiscard : route->channel;
    // A channel outside the table means discard: the chunk is released at once, so the reader can
    // pass it.
    if (channel < 1 || static_cast<size_t>(channel) > ring.channels.size()) {
        SetChunk(ring, at, kReleasedId, length);
        return;
    }
    SetChunk(ring, at, id, length | static_cast<uint32_t>(channel) << kChannelShift);
    StreamChannelT& target = ring.channels[static_cast<size_t>(channel) - 1];
    // With bytes already queued, StreamChannelNext finds this chunk by walking on from the earlier
    // one.
    if (target.queued == 0)
        target.first = at;
    target.queued += length;
    const bool wasBelow = ring.buffered < ring.lowWater;
    ring.buffered += length;
    if (wasBelow && ring.buffered >= ring.lowWater)
        ring.urgent = false;
}

// Routes each whole chunk between the parse and the write position; an incomplete one waits for
// the next read. A cancelled request's bytes are not parsed.
void Parse(StreamRing& ring)
{
    Request& request = ring.requests[ring.current];
    // A longer chunk could never lie whole in the ring: 65536 bytes allow 65400.
    const uint32_t largest = ring.size - 2 * kBoundary - kChunkHeader;
    while (ring.writePos - ring.parsePos >= kChunkHeader && request.state == RequestState::Reading) {
        const uint32_t at = ring.parsePos;
        uint32_t id = IdAt(ring, at);
        const uint32_t word = Data(ring).U32(at + sizeof(uint32_t));
        uint32_t length = word & kLengthMask;
        // A damaged length ends the stream here rather than loop or overrun.
        if ((word >> kChannelShift) != 0 || length < kChunkHeader || length > largest) {
            // Treated as an empty end chunk. The word's top byte belongs to the channel and must
            // come in as zero.
            id = request.endId;
            length = kChunkHeader;
        }
        if (ring.writePos - at < length)
            break;
        const bool end = id == request.endId;
        if (end) {
            // The end chunk is padded so that the next stream starts on a boundary: at 200 with 8
            // bytes it ends at 208, is stretched to 256, and its length becomes 56.
            const uint32_t padded = (at + length + kBoundary - 1) / kBoundary * kBoundary - at;
            length = std::min(padded, ring.size - kEndGap - at);
        }
        SetChunk(ring, at, id, length);
        RouteChunk(ring, at, id, length);
        ring.parsePos = at + length;
        if (end) {
            ring.finished = true;
            // The padding may reach past the bytes read.
            ring.writePos = std::max(ring.writePos, ring.parsePos);
            break;
        }
    }
}

void AfterRead(StreamRing& ring)
{
    Request& request = ring.requests[ring.current];
    // The flush left this request in place for its read; now the queue can move on, and
    // AdvanceReader frees the slot later.
    if (request.state == RequestState::Cancelled) {
        ring.current = request.newer;
        StartNext(ring, kStreamUrgentPriority);
        return;
    }
    const uint64_t total = request.kind == RequestKind::Memory ? request.length : ring.fileSize;
    // Either an end chunk or a failure was met, or the source has no more bytes. The slot is kept,
    // since its chunks may still be in use.
    if (ring.finished || ring.bytesRead >= total) {
        request.state = RequestState::ReadDone;
        ring.current = request.newer;
        StartNext(ring, kStreamUrgentPriority);
        return;
    }
    Pump(ring, kStreamUrgentPriority - 1);
}

/// The room at the write position, wrapping the unparsed bytes to the ring's start when the end is near; nothing
/// when the ring must stall.
std::optional<uint32_t> Room(StreamRing& ring, bool isFile)
{
    // The writer has wrapped and is behind the reader: with the read position at 1000 and the
    // write position at 900, 35 bytes may be written.
    if (ring.writePos < ring.readPos)
        return ring.readPos - ring.writePos >= kWriteGap ? std::optional(ring.readPos - ring.writePos - kWriteGap)
                                                         : std::nullopt;
    const uint32_t room = ring.size - ring.writePos >= kEndGap ? ring.size - ring.writePos - kEndGap : 0;
    if (room >= ring.chunkRead)
        return room;
    const uint32_t unparsed = ring.writePos - ring.parsePos;
    const uint32_t spare = isFile ? kEndGap : 0;
    // Only the space before the reader can take the unparsed bytes; if they don't fit with a byte
    // to spare, the writer would meet the reader.
    const uint32_t front = ring.readPos >= ring.start + spare ? ring.readPos - ring.start - spare : 0;
    if (front < unparsed + 1)
        return std::nullopt;
    // Placed so that the next file read lands on a boundary: 100 unparsed bytes start at 28 and
    // end at 128.
    const uint32_t newStart = unparsed % kBoundary == 0 || !isFile ? 0 : kBoundary - unparsed % kBoundary;
    const uint32_t oldParse = ring.parsePos;
    // Moved before the marker is written, which overwrites the first 8 bytes of the old place.
    std::memmove(ring.base + newStart, ring.base + oldParse, unparsed);
    SetChunk(ring, oldParse, kWrapId, kChunkHeader);
    ring.start = newStart;
    ring.parsePos = newStart;
    ring.writePos = newStart + unparsed;
    // A request with nothing parsed yet now begins where its bytes were moved; AdvanceReader would
    // otherwise compare the reader with a place it has left.
    if (ring.current != kNone && ring.requests[ring.current].dataStart == oldParse)
        ring.requests[ring.current].dataStart = newStart;
    // With no chunk left before the marker, the reader wraps too and the room reaches to the
    // ring's end.
    if (ring.readPos == oldParse) {
        ring.readPos = ring.start;
        return ring.size - ring.writePos - kEndGap;
    }
    return ring.readPos > ring.writePos ? ring.readPos - ring.writePos - 1 : 0;
}

// The completion of a file read. It takes the lock, which is held while FsStartReadAt is called,
// so it must not run inside that call on the same thread.
void ReadDone(StreamRing& ring, size_t moved, ErrorCode status)
{
    const Guard guard(ring.lock);
    ring.readInFlight = false;
    ring.bytesRead += moved;
    ring.writePos += static_cast<uint32_t>(moved);
    if (ring.current != kNone) {
        if (status != ErrorCode::Ok)
            ring.finished = true;  // a failed read ends the stream where the good bytes end
        Parse(ring);
        AfterRead(ring);
    }
    ring.quiet.notify_all();
}

// Starts one file read, or copies one stretch of memory, for the current request, and returns.
// AfterRead calls it again until the request ends or the ring stalls.
void Pump(StreamRing& ring, uint32_t priority)
{
    while (ring.current != kNone && !ring.readInFlight && ring.state == StreamState::Reading) {
        AdvanceReader(ring);
        Request& request = ring.requests[ring.current];
        const bool isFile = request.kind == RequestKind::File;
        const std::optional<uint32_t> room = Room(ring, isFile);
        if (!room || *room < ring.chunkRead) {
            ring.state = StreamState::Stalled;
            return;
        }
        if (isFile) {
            const uint64_t left = ring.fileSize > ring.bytesRead ? ring.fileSize - ring.bytesRead : 0;
            const auto count = static_cast<uint32_t>(std::min<uint64_t>(ring.chunkRead, left));
            if (count == 0) {
                ring.finished = true;
                AfterRead(ring);
                return;
            }
            ring.readInFlight = true;
            StreamRing* target = &ring;
            // The handle is the resource file's, which its own loads share: the place goes with the start.
            if (FsStartReadAt(ring.handle, ring.startOffset + ring.bytesRead,
                              std::span(ring.base + ring.writePos, count), priority,
                              [target](size_t moved, ErrorCode status) { ReadDone(*target, moved, status); }) !=
                ErrorCode::Ok) {
                ring.readInFlight = false;
                ring.finished = true;
                AfterRead(ring);
            }
            return;
        }
        const uint64_t left = request.length - ring.bytesRead;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(*room, left));
        std::memcpy(ring.base + ring.writePos, request.memory + ring.bytesRead, count);
        ring.bytesRead += count;
        ring.writePos += count;
        Parse(ring);
        AfterRead(ring);
        return;
    }
}

// Queues a free slot as the newest request; kNone when all are taken. The caller fills in the rest
// before BeginIfIdle, which may start it at once.
uint32_t TakeSlot(StreamRing& ring)
{
    const uint32_t index = ring.freeSlots;
    if (index == kNone)
        return kNone;
    ring.freeSlots = ring.requests[index].nextFree;
    // Serials go up by 256, leaving the low byte for the slot: serial 0x100 in slot 3 gives id
    // 0x103. Serial 0 is skipped, as a zero id means failure to the caller.
    uint32_t serial = serials.fetch_add(1 << kSlotBits) + (1 << kSlotBits);
    if (serial > kLastSerial || serial == 0) {
        serials = 1 << kSlotBits;
        serial = 1 << kSlotBits;
    }
    Request& request = ring.requests[index];
    request = {};
    request.id = (serial & ~kSlotMask) | index;
    request.state = RequestState::Queued;
    request.older = ring.newest;
    (ring.newest == kNone ? ring.oldest : ring.requests[ring.newest].newer) = index;
    ring.newest = index;
    if (ring.current == kNone)
        ring.current = index;
    return index;
}

void BeginIfIdle(StreamRing& ring)
{
    if (ring.state == StreamState::Idle)
        StartNext(ring, ring.urgent ? kStreamUrgentPriority : kStreamNormalPriority);
}

struct FlushWalk {
    uint32_t end = 0;       ///< where the walk stopped
    uint32_t last = kNone;  ///< the last chunk it released
};

/// Marks the chunks of the ring from the read position up to the parse position released, for a flush.
FlushWalk ReleaseAllParsed(StreamRing& ring)
{
    FlushWalk walk;
    uint32_t at = ring.readPos;
    while (at != ring.parsePos && at + kChunkHeader <= ring.size) {
        if (IdAt(ring, at) == kWrapId) {
            at = ring.start;
            continue;
        }
        const uint32_t length = LengthAt(ring, at);
        if (length == 0)
            break;
        SetChunk(ring, at, kReleasedId, length);
        walk.last = at;
        at += length;
    }
    walk.end = at;
    return walk;
}

/// A stalled ring that was flushed goes idle with its parse position where a new stream may begin: back at the
/// base when the walk ended at the ring's start, else on the next boundary, the last chunk lengthened up to it.
void SettleStalledFlush(StreamRing& ring, const FlushWalk& walk)
{
    ring.state = StreamState::Idle;
    if (walk.end == ring.start) {
        ring.start = 0;
        ring.readPos = 0;
        ring.parsePos = 0;
        ring.writePos = 0;
        return;
    }
    // A parse position of 200 goes to 256; a last chunk of 32 bytes at 168 then gets length 88.
    const uint32_t boundary = (ring.parsePos + kBoundary - 1) / kBoundary * kBoundary;
    if (walk.last != kNone && walk.end == ring.parsePos && walk.last + LengthAt(ring, walk.last) == ring.parsePos)
        SetChunk(ring, walk.last, kReleasedId, boundary - walk.last);
    // Everything between the read and the parse position is released, so the reader may stand at the boundary.
    ring.readPos = boundary;
    ring.parsePos = boundary;
    ring.writePos = boundary;
}

}  // namespace

size_t StreamRingOverhead(uint32_t requestSlots, uint32_t routes, uint32_t channels)
{
    // An upper bound, with room for the worst alignment losses before the ring, the channels and
    // the data.
    return sizeof(StreamRing) + alignof(std::max_align_t) + requestSlots * sizeof(Request) + routes * sizeof(Route) +
           alignof(StreamChannelT) + channels * sizeof(StreamChannelT) + kBoundary;
}

StreamChannelT* StreamRingCreate(uint32_t requestSlots, uint32_t routes, uint32_t channels, std::span<std::byte> memory)
{
    if (requestSlots < kSmallestSlots || requestSlots > kLargestSlots || routes < 1 || routes > kLargestRoutes ||
        channels < 1 || channels > routes)
        return nullptr;
    const size_t overhead = StreamRingOverhead(requestSlots, routes, channels);
    if (memory.size() < overhead + kStreamSmallestRing)
        return nullptr;
    void* place = memory.data();
    size_t space = memory.size();
    if (!std::align(alignof(StreamRing), sizeof(StreamRing), place, space))
        return nullptr;
    // Nothing is allocated: ring, requests, routes, channels and data follow one another in the
    // memory, which must outlive the ring.
    auto* ring = new (place) StreamRing;
    auto* requests = new (ring + 1) Request[requestSlots];
    auto* routeTable = new (requests + requestSlots) Route[routes];
    // The channels need a wider alignment than the routes before them may leave.
    void* channelPlace = routeTable + routes;
    size_t channelSpace = static_cast<size_t>(memory.data() + memory.size() - static_cast<std::byte*>(channelPlace));
    if (!std::align(alignof(StreamChannelT), sizeof(StreamChannelT) * channels, channelPlace, channelSpace)) {
        ring->~StreamRing();
        return nullptr;
    }
    auto* channelTable = new (channelPlace) StreamChannelT[channels];
    auto tables = reinterpret_cast<uintptr_t>(channelTable + channels);
    const uintptr_t dataStart = (tables + kBoundary - 1) / kBoundary * kBoundary;
    const uintptr_t end = reinterpret_cast<uintptr_t>(memory.data() + memory.size());
    if (end < dataStart + kStreamSmallestRing) {
        ring->~StreamRing();
        return nullptr;
    }
    ring->requests = {requests, requestSlots};
    ring->routes = {routeTable, routes};
    ring->channels = {channelTable, channels};
    ring->base = reinterpret_cast<std::byte*>(dataStart);
    // Held to half the range, so that adding a chunk length to a position can't overflow 32 bits.
    ring->size = static_cast<uint32_t>(std::min<uintptr_t>(end - dataStart, UINT32_MAX / 2));
    ring->chunkRead =
        std::ranges::find_if(kReadSizes, [&](const ReadSize& r) { return ring->size >= r.ringAtLeast; })->size;
    for (uint32_t i = 0; i < requestSlots; ++i)
        requests[i].nextFree = i + 1 < requestSlots ? i + 1 : kNone;
    ring->freeSlots = 0;
    for (uint32_t i = 0; i < channels; ++i)
        channelTable[i] = {ring, i + 1, 0, kNone};
    ring->tag = kRingTag;
    return &channelTable[0];
}

void StreamRingDestroy(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return;
    // Leaves at most the request whose read is in flight, so none of the queued ones starts when
    // it comes back.
    StreamFlush(handle);
    Guard guard(ring->lock);
    ring->quiet.wait(guard, [ring] { return !ring->readInFlight; });
    ring->tag = 0;
    // A mutex must not be destroyed while it is locked.
    guard.unlock();
    ring->~StreamRing();
}

StreamChannelT* StreamChannel(StreamChannelT* handle, uint32_t n)
{
    StreamRing* ring = RingOf(handle);
    if (!ring || n < 1 || n > ring->channels.size())
        return nullptr;
    return &ring->channels[n - 1];
}

bool StreamRouteSet(StreamChannelT* handle, uint32_t route, uint32_t mask, uint32_t value, int32_t channel)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return false;
    const Guard guard(ring->lock);
    const bool channelGood = (channel >= 1 && static_cast<size_t>(channel) <= ring->channels.size()) ||
                             channel == kStreamDiscard || channel == kStreamDiscardToo;
    // The last route must match every id, so that no chunk is left without one. Routes change only
    // while the ring is idle, when no parse can be using them.
    const bool last = route == ring->routes.size();
    if (ring->state != StreamState::Idle || route < 1 || route > ring->routes.size() || !channelGood ||
        (last && (mask != 0 || value != 0)))
        return false;
    ring->routes[route - 1] = {mask, value, channel};
    return true;
}

void StreamSetLowWater(StreamChannelT* handle, uint32_t bytes)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return;
    const Guard guard(ring->lock);
    const bool belowOld = ring->buffered < ring->lowWater;
    const bool belowNew = ring->buffered < bytes;
    // Urgent changes only if the new mark puts the buffer on its other side: with 5000 bytes
    // buffered, raising 4000 to 6000 makes it urgent.
    if (belowOld != belowNew)
        ring->urgent = belowNew;
    ring->lowWater = bytes;
}

uint32_t StreamQueueFile(StreamChannelT* handle, StreamFile file, uint32_t firstPosition, uint32_t endId)
{
    StreamRing* ring = RingOf(handle);
    ResItemLocation location;
    if (!ring || ResGetItemLocation(file.file, file.item, location) != ErrorCode::Ok)
        return 0;
    const Guard guard(ring->lock);
    const uint32_t index = TakeSlot(*ring);
    if (index == kNone)
        return 0;
    Request& request = ring->requests[index];
    request.kind = RequestKind::File;
    request.file = file;
    request.fileSize = location.length;
    request.startOffset = location.offset;
    request.handle = location.handle;
    request.length = std::min<uint64_t>(firstPosition, location.length);
    request.endId = endId;
    const uint32_t id = request.id;
    BeginIfIdle(*ring);
    return id;
}

uint32_t StreamQueueMemory(StreamChannelT* handle, std::span<const std::byte> memory, uint32_t endId)
{
    StreamRing* ring = RingOf(handle);
    if (!ring || memory.empty())
        return 0;
    // Up to and with the end chunk; a stream without one is taken whole.
    const ByteView view = ByteView::ReadOnly(memory);
    uint64_t length = memory.size();
    // Steps from chunk to chunk by length: an end chunk of 16 bytes at 96 gives length 112. A
    // length of 0 would keep the walk in place for ever, so it ends at any length below the
    // header's.
    for (uint64_t at = 0; view.Holds(at, kChunkHeader);) {
        const uint32_t size = view.U32(at + sizeof(uint32_t)) & kLengthMask;
        if (size < kChunkHeader)
            break;
        if (view.U32(at) == endId) {
            length = std::min<uint64_t>(at + size, memory.size());
            break;
        }
        at += size;
    }
    const Guard guard(ring->lock);
    const uint32_t index = TakeSlot(*ring);
    if (index == kNone)
        return 0;
    Request& request = ring->requests[index];
    request.kind = RequestKind::Memory;
    // Kept by pointer and copied as the ring has room, so the memory must stay valid until then.
    request.memory = memory.data();
    request.length = length;
    request.endId = endId;
    const uint32_t id = request.id;
    BeginIfIdle(*ring);
    return id;
}

void StreamFlush(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return;
    const Guard guard(ring->lock);
    if (ring->oldest == kNone)
        return;
    // Everything not yet being read goes; the request being read is cancelled and ends when its read comes back.
    for (uint32_t index = ring->oldest; index != kNone;) {
        Request& request = ring->requests[index];
        const uint32_t newer = request.newer;
        // The file system may still be writing to the ring for it, so its slot must last until
        // ReadDone.
        if (request.state == RequestState::Reading && ring->readInFlight)
            request.state = RequestState::Cancelled;
        else
            Unlink(*ring, index);
        index = newer;
    }
    const bool hadReached = ring->lowWater > 0 && ring->buffered >= ring->lowWater;
    for (StreamChannelT& channel : ring->channels) {
        channel.queued = 0;
        channel.first = kNone;
    }
    ring->buffered = 0;
    if (hadReached)
        ring->urgent = true;
    const FlushWalk walk = ReleaseAllParsed(*ring);
    if (ring->readInFlight)
        ring->readPos = ring->parsePos;  // the read's completion finds its request cancelled and starts no other
    else if (ring->state != StreamState::Idle)
        SettleStalledFlush(*ring, walk);
    // An idle ring keeps its positions: the reader passes the released chunks when the next stream begins.
}

// Takes the channel's first chunk and finds the one after it. The pointer is to the chunk's
// header, and the bytes stay in place until the chunk is released.
std::byte* StreamChannelNext(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return nullptr;
    const Guard guard(ring->lock);
    if (handle->queued == 0 || handle->first == kNone)
        return nullptr;
    const uint32_t at = handle->first;
    const uint32_t length = LengthAt(*ring, at);
    // Clears the channel, so that no later walk takes the chunk for a queued one; its id stays,
    // which holds the reader back.
    Data(*ring).SetU32(at + sizeof(uint32_t), length);
    handle->queued -= std::min(handle->queued, length);
    handle->first = kNone;
    // The next chunk of this channel, following wrap markers, up to what has been parsed.
    for (uint32_t next = at + length; handle->queued > 0 && next != ring->parsePos;) {
        const uint32_t id = IdAt(*ring, next);
        if (id == kWrapId) {
            next = ring->start;
            continue;
        }
        if (id != kReleasedId && ChannelAt(*ring, next) == handle->number) {
            handle->first = next;
            break;
        }
        next += std::max(LengthAt(*ring, next), kChunkHeader);
    }
    return ring->base + at;
}

void StreamChunkRelease(StreamChannelT* handle, std::byte* chunk)
{
    StreamRing* ring = RingOf(handle);
    if (!ring || chunk < ring->base)
        return;
    const Guard guard(ring->lock);
    const auto at = static_cast<uint64_t>(chunk - ring->base);
    // A second release is ignored, so the bytes are not taken off twice.
    if (at < ring->start || at + kChunkHeader > ring->size || IdAt(*ring, static_cast<uint32_t>(at)) == kReleasedId)
        return;
    const uint32_t length = LengthAt(*ring, static_cast<uint32_t>(at));
    SetChunk(*ring, static_cast<uint32_t>(at), kReleasedId, length);
    DropBuffered(*ring, length);
    if (ring->state == StreamState::Stalled) {
        ring->state = StreamState::Reading;
        Pump(*ring, ring->urgent ? kStreamUrgentPriority : kStreamNormalPriority);
    } else {
        AdvanceReader(*ring);
    }
}

uint32_t StreamChannelQueued(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return 0;
    const Guard guard(ring->lock);
    return handle->queued;
}

StreamState StreamRingState(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return StreamState::Idle;
    const Guard guard(ring->lock);
    return ring->state;
}

bool StreamChannelDone(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    if (!ring)
        return false;
    const Guard guard(ring->lock);
    // Chunks that were taken may still be unreleased.
    return ring->state == StreamState::Idle && handle->queued == 0;
}

uint32_t StreamRingSize(StreamChannelT* handle)
{
    StreamRing* ring = RingOf(handle);
    return ring ? ring->size : 0;
}

}  // namespace core
