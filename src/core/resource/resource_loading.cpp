/*
 * Starts item reads that may finish later and reports their outcome through completions. A start
 * marks the item pending under the library lock, picks its memory and fills a request; the read
 * runs with the lock released, and FinishLoad then decodes, settles the item's flags and wakes the
 * waiters. The completion follows at once or, for a timed file with a running clock, when
 * ResStreamPoll takes the request off a ring. Completions run without the library lock. Where both
 * locks are needed, the library lock is taken before the count lock.
 */
#include "core/resource/resource_loading.h"

#include "core/resource/item_codec.h"
#include "core/resource/resource_internal.h"

#include <algorithm>
#include <cstring>

namespace core {

// One load from its start to its completion. The read's callbacks hold a reference to it, so it
// must stay at its address until FinishLoad has run and, if it is in the ring, until it has been
// popped.
struct ResLoadRequest {
    ResCompletion completion;
    ResFileT* file = nullptr;
    uint32_t item = 0;
    ResItemPlace place;
    std::byte* destination = nullptr;
    // The memory was allocated for this load, so a failure frees it; memory given by the caller is
    // left alone.
    bool ownsDestination = false;
    // The destination lies in the file's shared block, so a failure lowers blockHandedOut instead
    // of freeing anything.
    bool inBlock = false;
    bool resident = true;  ///< false: the bytes only land in the caller's memory
    // Set under the library lock as the last step of settling; PopOldest waits for it before it
    // lets a request go.
    bool done = false;
    ErrorCode status = ErrorCode::Ok;
    // The request is in the ring: whoever pops it calls the completion, and FinishLoad must not.
    bool queued = false;
    uint32_t due = 0;
    std::vector<std::byte> stored;   ///< the stored bytes of an item that is decoded when all have come
    std::vector<std::byte> staging;  ///< the piece buffer of an item that is decoded as it comes
    std::optional<ItemPieceDecoder> decoder;
    bool decodeFailed = false;
};

namespace {

constexpr size_t kStagingSize = kFsPieceSize;
constexpr std::string_view kAsyncJobLabel = "RESOURCE.LIB";

enum class LoadMode { Resident, Copy };

ErrorCode Fail(ErrorCode code)
{
    return SetLastErrorCode(code);
}

// Needs the library lock, which guards the free list. Without a pool each request comes from the
// heap, and GiveRequest deletes it.
ResLoadRequest* TakeRequest()
{
    ResLibrary& res = Res();
    if (!res.pooled)
        return new ResLoadRequest;
    if (res.freeRequests.empty())
        return nullptr;  // the caller reports PoolEmpty
    ResLoadRequest* request = res.freeRequests.back();
    res.freeRequests.pop_back();
    *request = {};
    return request;
}

// Takes the library lock itself, so the caller must not hold it. A pooled request is cleared
// before it goes back, which also drops whatever its completion had captured.
void GiveRequest(ResLoadRequest* request)
{
    const std::lock_guard guard(Res().lock);
    if (!Res().pooled) {
        delete request;
        return;
    }
    *request = {};
    Res().freeRequests.push_back(request);
}

void LowerOutstanding()
{
    const std::lock_guard guard(Res().countLock);
    --Res().outstanding;
    Res().idle.notify_all();
}

bool RingEmpty()
{
    return Res().ringRead == Res().ringWrite;
}

bool RingFull()
{
    // One slot always stays unused, since equal indexes already mean empty: a ring of 8 slots
    // would hold 7 requests.
    return (Res().ringWrite + 1) % kResDeliveryRing == Res().ringRead;
}

/// Takes the oldest held request off the ring once its load is done; under the library lock.
ResLoadRequest* PopOldest(ResGuard& guard)
{
    ResLoadRequest* request = Res().ring[Res().ringRead];
    // The wait releases the library lock, which FinishLoad needs to set the mark.
    Res().settled.wait(guard, [request] { return request->done; });
    Res().ring[Res().ringRead] = nullptr;
    Res().ringRead = (Res().ringRead + 1) % kResDeliveryRing;
    return request;
}

/// Calls the completions of requests that have left the ring; never under the library lock, as they may call in.
void Deliver(const std::vector<ResLoadRequest*>& requests)
{
    for (ResLoadRequest* request : requests) {
        if (request->completion)
            request->completion(request->file, request->item,
                                request->status == ErrorCode::Ok ? request->destination : nullptr, request->status);
        // Only after the completion has returned, as this deletes or clears the request.
        GiveRequest(request);
    }
}

// Time from start to delivery: constant outside the two sizes and linear between them. With 10 at
// 1000 bytes and 50 at 5000 bytes, an item of 3000 bytes gets 10 + 40 * 2000 / 4000 = 30.
uint32_t DueAfter(const ResFileT& file, uint32_t length)
{
    if (length <= file.minimumSize)
        return file.timeAtMinimum;
    if (length >= file.maximumSize)
        return file.timeAtMaximum;
    // The two returns above leave only lengths strictly between the sizes, so the range is never
    // 0. The product is formed in 64 bits, as it can pass 32 bits long before the result does.
    const uint64_t span = uint64_t{file.timeAtMaximum} - file.timeAtMinimum;
    const uint64_t over = uint64_t{length} - file.minimumSize;
    const uint64_t range = uint64_t{file.maximumSize} - file.minimumSize;
    return static_cast<uint32_t>(file.timeAtMinimum + span * over / range);
}

/// Decodes what has arrived and makes the item resident, or undoes the start; on the worker, or at once for a file
/// in memory.
void FinishLoad(ResLoadRequest& request, size_t moved, ErrorCode status)
{
    const ResItemPlace& place = request.place;
    // A read that ends early without an error still counts as failed, because the rest of the
    // destination was never filled.
    if (status == ErrorCode::Ok && moved != place.stored)
        status = ErrorCode::FsReadFailed;
    // Decoding happens before the lock is taken, so a long decode holds up no other call.
    if (status == ErrorCode::Ok && !request.stored.empty())
        status = ResDecode(place.codec, request.stored, {request.destination, place.unpacked}, kAsyncJobLabel);
    // Finish is asked only when every piece was accepted; it tells whether the stream was
    // complete.
    if (status == ErrorCode::Ok && request.decoder &&
        (request.decodeFailed || request.decoder->Finish() != ErrorCode::Ok))
        status = ErrorCode::ResRefused;
    request.stored = {};
    request.staging = {};

    bool callNow = false;
    {
        const std::lock_guard guard(Res().lock);
        ResFileT& file = *request.file;
        uint8_t& flags = file.flags[request.item];
        // Only now does the file learn the address, so nobody can be handed bytes that are still
        // arriving.
        if (status == ErrorCode::Ok && request.resident) {
            file.data[request.item] = request.destination;
            flags |= kResResident | kResHandedOut;
        } else if (status != ErrorCode::Ok && request.resident) {
            if (request.ownsDestination)
                MemFree(request.destination);
            if (request.inBlock && file.blockHandedOut > 0)
                --file.blockHandedOut;
            // A failed load leaves the item as not loaded. Only the kept and gone marks survive,
            // as they do not depend on where the data lies.
            flags &= static_cast<uint8_t>(kResKept | kResGone);
            file.data[request.item] = nullptr;
            if (file.fileFlags & kResCountedItems && file.counts[request.item] > 0)
                --file.counts[request.item];
        }
        // For a load that only copies, this is the one change to the item, whether it succeeded or
        // failed.
        flags &= static_cast<uint8_t>(~kResPending);
        request.status = status;
        request.done = true;
        // Read while the lock is held: once it is released, a held request that is done may be
        // popped and given back by another thread, so a queued request must not be touched after
        // this block.
        callNow = !request.queued;
        Res().settled.notify_all();
    }
    if (callNow)
        Deliver({&request});
    // Comes after the completion, so a ResWaitIdle that sees 0 knows that the completions called
    // from here have returned.
    LowerOutstanding();
}

/// Reads the stored bytes through the file system: straight into the destination, into a buffer of their own to
/// be decoded at the end, or piece by piece into the request's own staging buffer. Each starts at the item's place
/// in one step with the seek, so that loads started side by side on one handle never take each other's place.
ErrorCode StartRead(ResLoadRequest& request, int32_t handle, uint64_t position, uint32_t priority)
{
    const ResItemPlace& place = request.place;
    auto done = [&request](size_t moved, ErrorCode status) { FinishLoad(request, moved, status); };
    if (place.codec == kStoredCodec)
        return FsStartReadAt(handle, position, {request.destination, place.stored}, priority, done);
    if (!ItemCodecTakesPieces(place.codec)) {
        // The buffer belongs to the request, not to this call, because the read goes on after the
        // return.
        request.stored.resize(place.stored);
        return FsStartReadAt(handle, position, request.stored, priority, done);
    }
    request.staging.resize(kStagingSize);
    request.decoder.emplace(place.codec, std::span(request.destination, place.unpacked));
    // The running total tells the decoder which piece is the last: with 100 stored bytes arriving
    // as 60 and 40, the totals are 60 and 100, and the second feed is marked final.
    auto piece = [&request, total = size_t{0}](size_t count, std::span<std::byte> bytes, ErrorCode status) mutable {
        total += count;
        // After a refused piece the rest are no longer fed, and FinishLoad turns the mark into
        // ResRefused.
        if (status == ErrorCode::Ok && !request.decodeFailed)
            request.decodeFailed = !request.decoder->Feed(bytes.first(count), total == request.place.stored);
    };
    return FsStartReadPiecesAt(handle, position, request.staging, place.stored, priority, done, piece);
}

/// Starts a load under the library lock; the item is already marked pending. PoolEmpty: nothing was started and
/// the caller undoes its marks. Any other failure has already been finished as a failed load, its completion
/// called (or held) with the code.
ErrorCode Start(ResGuard& guard, ResFileT& file, uint32_t item, std::byte* destination, bool owns, bool inBlock,
                LoadMode mode, uint32_t priority, ResCompletion completion, std::vector<ResLoadRequest*>& toDeliver)
{
    // The first step, before anything is counted or queued, so that PoolEmpty leaves nothing here
    // to undo.
    ResLoadRequest* request = TakeRequest();
    if (!request)
        return ErrorCode::PoolEmpty;
    request->completion = std::move(completion);
    request->file = &file;
    request->item = item;
    // Copied under the lock, so the worker can use the lengths and the codec later without taking
    // it.
    request->place = ResLocate(file, item);
    request->destination = destination;
    request->ownsDestination = owns;
    request->inBlock = inBlock;
    request->resident = mode == LoadMode::Resident;
    {
        // Raised before the read starts; a fast read could otherwise lower the count first.
        const std::lock_guard count(Res().countLock);
        ++Res().outstanding;
    }
    const bool inMemory = file.kind == ResKind::Memory || file.kind == ResKind::InPlace;
    // Only timed files with a running clock go through the ring. At clock 0, or for an image in
    // memory, the completion is called as soon as the load finishes.
    if (!inMemory && file.timeAtMinimum != 0 && Res().clock != 0) {
        // Room is made by taking out the oldest request even if it is not due yet. The caller
        // delivers it once the lock is released.
        if (RingFull())
            toDeliver.push_back(PopOldest(guard));
        // Based on the unpacked length, not on the bytes read. At clock 500 an item with a time of
        // 30 is due at 530.
        request->due = Res().clock + DueAfter(file, request->place.unpacked);
        request->queued = true;
        Res().ring[Res().ringWrite] = request;
        Res().ringWrite = (Res().ringWrite + 1) % kResDeliveryRing;
    }
    if (inMemory) {
        // Nothing to wait for: the item is read at once, and completes before the start returns.
        std::byte* target = destination;
        uint8_t extra = 0;
        bool allocated = false;
        ErrorCode read = ResReadItemInto(file, item, target, MemHeapId::Main, extra, allocated);
        // The read may have put a decoded item into memory of its own. The caller was promised its
        // own destination, so the bytes are moved there and the temporary block is freed.
        if (read == ErrorCode::Ok && target != destination) {
            std::memcpy(destination, target, request->place.unpacked);
            if (allocated)
                MemFree(target);
        }
        // FinishLoad takes the library lock itself and may call the completion. The lock is taken
        // again afterwards because the callers expect to hold it.
        guard.unlock();
        FinishLoad(*request, read == ErrorCode::Ok ? request->place.stored : 0, read);
        guard.lock();
        return read;
    }
    // The file system may have to wait for a stream record, which only completions give back; they take the library
    // lock, so it is let go meanwhile. The item is pending, so nothing else touches it or closes its file. Once the
    // read has started, the request belongs to its completion.
    const int32_t handle = file.handle;
    const uint64_t position = file.dataPosition + request->place.offset;
    guard.unlock();
    const ErrorCode started = StartRead(*request, handle, position, priority);
    // A read that did not start has no callback to finish it, so the marks, the memory and the
    // counts are undone here.
    if (started != ErrorCode::Ok)
        FinishLoad(*request, 0, started);
    guard.lock();
    return started;
}

/// Waits for the item when loading is synchronous or the timed file's clock stands still.
void WaitIfAsked(ResGuard& guard, const ResFileT& file, uint32_t item)
{
    const bool stopped = file.timeAtMinimum != 0 && Res().clock == 0;
    // kResNeverWait lifts only the synchronous wait; a timed file whose clock is 0 still waits.
    const bool synchronous = Res().syncLoading > 0 && !(file.fileFlags & kResNeverWait);
    if (stopped || synchronous)
        ResWaitPending(guard, file, item);
}

// Shared by the two loads into the caller's memory. A non-null return for a disk item means that
// the read was started; how it ended is told to the completion. Arguments that are refused before
// the start never reach the completion.
std::byte* StartInto(ResFileT* file, uint32_t item, std::span<std::byte> destination, uint32_t priority,
                     ResCompletion completion, LoadMode mode)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok) {
        Fail(checked);
        return nullptr;
    }
    // If another load of this item is under way, its result decides what follows: resident data is
    // returned, and after a failure this call starts a new read.
    ResWaitPending(guard, *file, item);
    uint8_t& flags = file->flags[item];
    // In both modes the caller's memory stays untouched: the return value and the completion point
    // to the resident data instead.
    if (flags & kResResident) {
        std::byte* data = ResHandOut(*file, item);
        guard.unlock();
        if (completion)
            completion(file, item, data, ErrorCode::ResAlreadyResident);
        Fail(ErrorCode::ResAlreadyResident);
        return data;
    }
    const ResItemPlace place = ResLocate(*file, item);
    if (destination.data() == nullptr || destination.size() < place.unpacked || (flags & kResGone)) {
        Fail(destination.data() == nullptr ? GetLastErrorCode()
             : (flags & kResGone)          ? ErrorCode::ResRefused
                                           : ErrorCode::ResLengthDiffers);
        return nullptr;
    }
    // Marked before Start, which lets the lock go during the read; the mark keeps a second load of
    // this item waiting.
    flags |= kResPending;
    if (mode == LoadMode::Resident && (file->fileFlags & kResCountedItems))
        ++file->counts[item];
    std::vector<ResLoadRequest*> toDeliver;
    const ErrorCode started =
        Start(guard, *file, item, destination.data(), false, false, mode, priority, std::move(completion), toDeliver);
    // Only this failure is undone here. For all others FinishLoad has already cleared the marks
    // and lowered the count, and doing it twice would take away someone else's count.
    if (started == ErrorCode::PoolEmpty) {
        flags &= static_cast<uint8_t>(~kResPending);
        if (mode == LoadMode::Resident && (file->fileFlags & kResCountedItems))
            --file->counts[item];
        Res().settled.notify_all();
    } else if (started == ErrorCode::Ok) {
        WaitIfAsked(guard, *file, item);
    }
    guard.unlock();
    Deliver(toDeliver);
    // Set last, because a completion delivered just above may have called in and changed the
    // thread's code.
    Fail(started);
    return started == ErrorCode::Ok ? destination.data() : nullptr;
}

}  // namespace

/// Here, where the load request is a complete type.
ResLibrary& Res()
{
    static ResLibrary library;
    return library;
}

ErrorCode ResStartLoading(uint16_t poolSize)
{
    const std::lock_guard guard(Res().lock);
    // The free list holds plain pointers into the pool, so both are emptied together before the
    // new requests are made.
    Res().requestPool.clear();
    Res().freeRequests.clear();
    Res().pooled = poolSize > 0;
    for (uint16_t i = 0; i < poolSize; ++i) {
        Res().requestPool.push_back(std::make_unique<ResLoadRequest>());
        Res().freeRequests.push_back(Res().requestPool.back().get());
    }
    Res().ring = {};
    Res().ringRead = 0;
    Res().ringWrite = 0;
    Res().clock = 0;
    Res().syncLoading = 0;
    return ErrorCode::Ok;
}

void ResStopLoading()
{
    // Destroys the pooled requests without waiting for reads, so no load may still be using one.
    const std::lock_guard guard(Res().lock);
    Res().freeRequests.clear();
    Res().requestPool.clear();
    Res().pooled = false;
}

// Loads into memory that the library picks: the shared block, the image of an in-place file, or a
// new allocation. The returned address may still be filling up; the data is ready when the
// completion reports Ok.
std::byte* ResLoadItemAsync(ResFileT* file, uint32_t item, MemHeapId heap, uint32_t priority, ResCompletion completion)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok) {
        Fail(checked);
        return nullptr;
    }
    ResWaitPending(guard, *file, item);
    uint8_t& flags = file->flags[item];
    if (flags & kResResident) {
        std::byte* data = ResHandOut(*file, item);
        // Each successful get of a counted item raises the count, also when nothing has to be
        // read.
        if (file->fileFlags & kResCountedItems)
            ++file->counts[item];
        guard.unlock();
        if (completion)
            completion(file, item, data, ErrorCode::Ok);
        Fail(ErrorCode::Ok);
        return data;
    }
    if (flags & kResGone) {
        Fail(ErrorCode::ResRefused);
        return nullptr;
    }
    const ResItemPlace place = ResLocate(*file, item);
    std::byte* destination = nullptr;
    bool owns = false;
    bool inBlock = false;
    // The block serves only callers that ask for its own heap; a request for another heap gets a
    // separate allocation.
    if (file->kind == ResKind::DiskResident && file->block && heap == file->blockHeap) {
        destination = file->block + file->blockOffsets[item];
        inBlock = true;
    } else if (file->kind == ResKind::InPlace) {
        destination = file->image.data() + place.offset;
    } else {
        destination = ResAllocItem(heap, place.unpacked);
        owns = true;
        // Nothing has been marked or counted yet, so a failed allocation can simply return.
        if (!destination) {
            Fail(GetLastErrorCode());
            return nullptr;
        }
    }
    flags |=
        kResPending | kResOwned | (inBlock ? kResInBlock : 0) | (file->kind == ResKind::InPlace ? kResBorrowed : 0);
    // Taken before the read and given back by whoever undoes the start: the PoolEmpty branch
    // below, or FinishLoad for a later failure.
    if (inBlock)
        ++file->blockHandedOut;
    if (file->fileFlags & kResCountedItems)
        ++file->counts[item];
    std::vector<ResLoadRequest*> toDeliver;
    const ErrorCode started = file->kind == ResKind::InPlace
                                  ? ErrorCode::Ok
                                  : Start(guard, *file, item, destination, owns, inBlock, LoadMode::Resident, priority,
                                          completion, toDeliver);
    if (file->kind == ResKind::InPlace) {
        // In place there is nothing to read: the item is where it lies.
        file->data[item] = destination;
        flags = static_cast<uint8_t>((flags | kResResident | kResHandedOut) & ~kResPending);
        Res().settled.notify_all();
        guard.unlock();
        if (completion)
            completion(file, item, destination, ErrorCode::Ok);
        Fail(ErrorCode::Ok);
        return destination;
    }
    // No request exists, so FinishLoad never runs and the memory, the block's use, the flags and
    // the count are all taken back here.
    if (started == ErrorCode::PoolEmpty) {
        if (owns)
            MemFree(destination);
        if (inBlock)
            --file->blockHandedOut;
        flags &= static_cast<uint8_t>(kResKept | kResGone);
        if (file->fileFlags & kResCountedItems)
            --file->counts[item];
        Res().settled.notify_all();
    } else if (started == ErrorCode::Ok) {
        WaitIfAsked(guard, *file, item);
    }
    guard.unlock();
    Deliver(toDeliver);
    Fail(started);
    return started == ErrorCode::Ok ? destination : nullptr;
}

std::byte* ResLoadItemAsyncInto(ResFileT* file, uint32_t item, std::span<std::byte> destination, uint32_t priority,
                                ResCompletion completion)
{
    return StartInto(file, item, destination, priority, std::move(completion), LoadMode::Resident);
}

std::byte* ResLoadItemAsyncCopy(ResFileT* file, uint32_t item, std::span<std::byte> destination, uint32_t priority,
                                ResCompletion completion)
{
    return StartInto(file, item, destination, priority, std::move(completion), LoadMode::Copy);
}

// Query returns the number of unfinished loads at once. The other mode waits for them and then
// delivers everything held in the ring, whatever its due time. It must not be called from a
// completion that FinishLoad runs, since that load is still counted.
uint32_t ResWaitIdle(ResWaitMode mode)
{
    std::unique_lock count(Res().countLock);
    if (mode == ResWaitMode::Query)
        return Res().outstanding;
    Res().idle.wait(count, [] { return Res().outstanding == 0; });
    // Released because the poll takes the library lock, and Start takes the two locks in the
    // opposite order.
    count.unlock();
    ResStreamPoll(kResEveryClock);
    count.lock();
    return Res().outstanding;
}

void ResStreamPoll(uint32_t clock)
{
    std::vector<ResLoadRequest*> toDeliver;
    {
        ResGuard guard(Res().lock);
        // kResEveryClock delivers everything but leaves the clock as it was; 0 also delivers
        // everything and stops the clock.
        if (clock != kResEveryClock)
            Res().clock = clock;
        const bool everyOne = clock == 0 || clock == kResEveryClock;
        // Delivery keeps the order of the starts: the loop ends at the first request that is not
        // due, even if a later, smaller one already is. With dues of 530 and 510, clock 520
        // delivers neither.
        while (!RingEmpty() && (everyOne || Res().ring[Res().ringRead]->due <= Res().clock))
            toDeliver.push_back(PopOldest(guard));
    }
    Deliver(toDeliver);
}

ErrorCode ResSetStreamTiming(ResFileT* file, uint32_t minimumSize, uint32_t timeAtMinimum, uint32_t maximumSize,
                             uint32_t timeAtMaximum)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, 0); checked != ErrorCode::Ok && checked != ErrorCode::ResBadIndex)
        return Fail(checked);
    if (minimumSize == 0 || timeAtMinimum == 0) {
        // Turning timing off first delivers what is held. The poll takes the library lock and
        // calls completions, so the lock must be free.
        guard.unlock();
        ResStreamPoll(kResEveryClock);
        guard.lock();
        file->minimumSize = file->timeAtMinimum = file->maximumSize = file->timeAtMaximum = 0;
    } else {
        file->minimumSize = minimumSize;
        file->timeAtMinimum = timeAtMinimum;
        // Keeps the range from being negative, as DueAfter subtracts the two sizes unsigned.
        file->maximumSize = std::max(maximumSize, minimumSize);
        file->timeAtMaximum = timeAtMaximum;
    }
    // Timed loads are not held again until a poll sets a clock other than 0.
    Res().clock = 0;
    return Fail(ErrorCode::Ok);
}

int32_t ResSetSyncLoading(int32_t delta)
{
    const std::lock_guard guard(Res().lock);
    // A counter, so that nested users can each add 1 and take it back. A change that would go
    // below 0 is ignored whole: from 1, a delta of -2 leaves 1.
    if (Res().syncLoading + delta >= 0)
        Res().syncLoading += delta;
    return Res().syncLoading;
}

}  // namespace core
