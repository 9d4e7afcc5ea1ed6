/*
 * Opens, reads, writes, streams and lists files on the host, with all state in the one `fs`
 * record. A name and a device become host paths through Candidates and BuildPath, and an opened
 * file lives in a numbered HandleRecord, which Lock hands out with its mutex held. Submit reserves
 * a stream's byte range and queues it by priority; the worker of the device's kind then carries it
 * out in pieces through FsReadAt and FsWriteAt. FsInit must come before any open, and FsShutdown
 * lets the queue run empty before it joins the workers.
 */
#include "core/file/file_system.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace core {
namespace {

enum class Operation { Read = 1, Write = 2 };
// A Taken request is being carried out. It stays in `fs.queue` like a Queued one, so FsWaitHandle
// and FsShutdown see it until its callbacks have returned.
enum class RequestState { Queued, Taken, Done };

// Held by unique_ptr, since its mutex cannot move; its index in `fs.handles` is the handle number.
struct HandleRecord {
    std::mutex lock;  ///< around every use of the host file, so that a transfer is never split
    std::optional<platform::File> file;
    FsDevice device = 0;
    // The size FsSeek clamps to. Submit raises it as soon as a write is queued, so it can run
    // ahead of the host file's own size, which FsFileSize asks for.
    uint64_t size = 0;
    bool inUse = false;
    // Where the next transfer without its own offset starts. Submit moves it past a stream's whole
    // range before any byte is transferred.
    uint64_t position = 0;
    std::string path;
};

/// A stream and the one request that carries it out, piece by piece.
struct Request {
    Operation operation = Operation::Read;
    RequestState state = RequestState::Done;
    int32_t handle = kFsNoHandle;
    int32_t kind = 0;
    uint64_t offset = 0;
    std::optional<uint64_t> at;  ///< where to start instead of the handle's position
    // Borrowed from the caller, who must keep it until the completion has run.
    std::byte* buffer = nullptr;
    size_t total = 0;
    size_t pieceSize = kFsPieceSize;
    size_t piece = 0;   ///< bytes of the current piece
    size_t issued = 0;  ///< bytes of the pieces so far, the current one included
    // Bytes really transferred, as the completion is told; a short last piece leaves it below
    // `issued`.
    size_t moved = 0;
    bool advance = true;  ///< false: every piece goes to the start of the buffer
    uint32_t priority = 0;
    uint64_t arrival = 0;
    FsProgress progress;
    FsCompletion completion;
};

// FsFindFirst reads the whole listing at once; `next` is the index of the entry to hand out next
// and equals the entry count at the end.
struct FindRecord {
    std::vector<platform::FolderEntry> entries;
    size_t next = 0;
};

struct Worker {
    bool started = false;
    // Atomic because FsWorkerThreadId reads it without a lock; -1 while the loop is not running.
    std::atomic<int64_t> threadId{-1};
    platform::Thread thread;
};

// Where locks nest, `listLock` comes before `workerLock` or a record's lock, and `openLock` before
// a record's lock. Nothing may wait for `listLock` while it holds a record's lock, since Submit
// takes the two the other way round.
struct {
    std::atomic<bool> initialised{false};
    FsConfig config;
    FsDevice defaultDevice = 0;
    std::vector<FsSearchList> searchLists;
    std::mutex configLock;  ///< the default device and the search lists
    std::vector<std::unique_ptr<HandleRecord>> handles;
    std::mutex openLock;  ///< taking and giving back handle records

    std::mutex listLock;  ///< the requests, their states and the workers' waits
    std::condition_variable work;
    std::condition_variable requestFreed;
    std::condition_variable requestDone;
    std::array<Request, kFsStreamCapacity> requests;
    std::vector<Request*> freeRequests;
    // A list, because `queue` points at its elements and their addresses must survive later
    // additions and removals.
    std::list<Request> overflow;  ///< started by completions on a worker while every record was taken
    std::vector<Request*> queue;  ///< by priority, lower first, then by arrival
    uint64_t arrivals = 0;
    bool running = false;
    std::mutex workerLock;  ///< taken inside listLock
    std::array<Worker, kFsWorkerKinds> workers;

    std::mutex findLock;
    std::vector<std::optional<FindRecord>> finds;
} fs;

/// Set on the workers: only they give records back, so one of them that waited for a record would wait for ever.
thread_local bool onWorker = false;

// Stands in for search list 0 while no lists are set.
const FsSearchList kBuiltInList = {{FsDeviceOf(FsKind::Install), ""}};

constexpr int32_t KindOf(FsDevice device)
{
    return device & kFsKindMask;
}

bool Accepts(std::initializer_list<FsKind> kinds, FsDevice device)
{
    return std::ranges::any_of(kinds, [&](FsKind kind) { return KindOf(device) == static_cast<int32_t>(kind); });
}

// Kinds without a case of their own share the install root. The reference points into `fs.config`,
// which FsInit replaces.
const std::string& RootOf(FsDevice device)
{
    constexpr size_t kCdRoot = 1;
    constexpr size_t kAsNamedRoot = 4;
    constexpr size_t kInstallRoot = 0;
    constexpr size_t kProgramRoot = 5;
    switch (static_cast<FsKind>(KindOf(device))) {
    case FsKind::Cd:
        return fs.config.roots[kCdRoot];
    case FsKind::AsNamed:
        return fs.config.roots[kAsNamedRoot];
    case FsKind::Program:
        return fs.config.roots[kProgramRoot];
    default:
        return fs.config.roots[kInstallRoot];
    }
}

/// Root, middle and name, or nothing when that is longer than a path may be.
std::optional<std::string> BuildPath(FsDevice device, std::string_view middle, std::string_view name)
{
    // The parts are joined as they are, with no separator added: root "a/", middle "b/" and name
    // "c" give "a/b/c".
    std::string path = RootOf(device);
    path.append(middle).append(name);
    return path.size() <= kFsLongestPath ? std::optional(path) : std::nullopt;
}

/// The devices an operation tries, each with its middle path: one for a device value, a search list's entries
/// for 0 and below.
FsSearchList Candidates(FsDevice device)
{
    // The result is a copy, so FsSetSearchLists can replace the table while an operation still
    // walks its candidates.
    const std::lock_guard guard(fs.configLock);
    if (device == kFsDefaultDevice)
        device = fs.defaultDevice;
    if (device > 0)
        return {{device, ""}};
    // Device 0 is list 0 and -2 is list 2. The negation is done in 64 bits, where even the lowest
    // 32-bit value has a positive counterpart. An index past the table gives no candidates.
    const auto index = static_cast<size_t>(-static_cast<int64_t>(device));
    if (fs.searchLists.empty())
        return index == 0 ? kBuiltInList : FsSearchList{};
    return index < fs.searchLists.size() ? fs.searchLists[index] : FsSearchList{};
}

/// Tries each candidate until one gives another result than `goOn`.
template <typename Attempt>
ErrorCode TryEach(FsDevice device, ErrorCode goOn, Attempt attempt)
{
    // An empty candidate list gives `goOn` too, since no attempt runs.
    ErrorCode result = goOn;
    for (const FsSearchEntry& entry : Candidates(device))
        if ((result = attempt(entry)) != goOn)
            break;
    return result;
}

HandleRecord* Record(int32_t handle)
{
    // This checks the number alone; whether the record is open can be told only under its lock,
    // which Lock takes.
    if (!fs.initialised || handle < 0 || static_cast<size_t>(handle) >= fs.handles.size())
        return nullptr;
    return fs.handles[static_cast<size_t>(handle)].get();
}

/// The record of an open handle, with its lock held.
struct OpenHandle {
    HandleRecord* record = nullptr;
    std::unique_lock<std::mutex> guard;
    explicit operator bool() const { return record != nullptr; }
    HandleRecord* operator->() const { return record; }
};

OpenHandle Lock(int32_t handle)
{
    HandleRecord* record = Record(handle);
    if (!record)
        return {};
    std::unique_lock guard(record->lock);
    // Tested only now that the lock is held, since another thread may have closed the handle while
    // this one waited.
    if (!record->inUse)
        return {};
    return {record, std::move(guard)};
}

// Opens one candidate and puts it in the lowest free record, whose index becomes the handle. An
// AsNamed device is refused here, though FsFindFirst takes it.
int32_t OpenOn(const FsSearchEntry& entry, std::string_view name)
{
    if (!Accepts({FsKind::Cd, FsKind::Install, FsKind::Program}, entry.device)) {
        SetLastErrorCode(ErrorCode::FsKindRefused);
        return kFsNoHandle;
    }
    // A new file goes straight under the root, without the search entry's middle path.
    const bool newFile = (entry.device & kFsNewFile) != 0;
    const std::optional<std::string> path = BuildPath(entry.device, newFile ? "" : entry.middle, name);
    std::optional<platform::File> file;
    if (path)
        file = platform::File::Open(*path, newFile ? platform::FileMode::Replace : platform::FileMode::Read);
    if (!file) {
        SetLastErrorCode(ErrorCode::FsNotFound);
        return kFsNoHandle;
    }
    const uint64_t size = file->Size().value_or(0);

    // `openLock` keeps two opens from scanning at once. The scan takes each record's lock in turn,
    // so an open can wait for a transfer on a lower-numbered handle.
    const std::lock_guard guard(fs.openLock);
    for (size_t number = 0; number < fs.handles.size(); ++number) {
        HandleRecord& record = *fs.handles[number];
        const std::lock_guard recordGuard(record.lock);
        if (record.inUse)
            continue;
        record.file = std::move(file);
        record.device = entry.device;
        record.size = size;
        record.inUse = true;
        record.position = 0;
        record.path = path->substr(0, kFsLongestKeptPath);
        SetLastErrorCode(ErrorCode::Ok);
        return static_cast<int32_t>(number);
    }
    SetLastErrorCode(ErrorCode::FsNoFreeHandle);
    return kFsNoHandle;
}

// Needs the record's lock held. A read that stops short still leaves Ok, and only the count tells;
// -1 means the host gave no count at all.
int64_t TransferAt(HandleRecord& record, uint64_t offset, std::span<std::byte> destination)
{
    const std::optional<size_t> count = record.file->ReadAt(offset, destination);
    SetLastErrorCode(count ? ErrorCode::Ok : ErrorCode::FsReadFailed);
    return count ? static_cast<int64_t>(*count) : -1;
}

int64_t TransferAt(HandleRecord& record, uint64_t offset, std::span<const std::byte> source)
{
    const std::optional<size_t> count = record.file->WriteAt(offset, source);
    // An absent count is unequal to any size, so this covers a failed write as well as a short
    // one. A short write sets FsWriteFailed yet still returns its count.
    const bool whole = count == source.size();
    SetLastErrorCode(whole ? ErrorCode::Ok : ErrorCode::FsWriteFailed);
    // Bytes past the end enlarge the recorded size: 20 bytes at offset 90 of a 100-byte file make
    // it 110, while 20 at offset 10 leave it at 100.
    if (count)
        record.size = std::max(record.size, offset + *count);
    return count ? static_cast<int64_t>(*count) : -1;
}

std::string DateText(const std::tm& time)
{
    constexpr int kFirstYear = 1900;
    constexpr size_t kDateTextSize = 32;
    char text[kDateTextSize];
    // Month first and without padding. `tm_mon` counts from 0 and `tm_year` from 1900, so 2, 5 and
    // 104 give "3/5/2004".
    std::snprintf(text, sizeof text, "%d/%d/%d", time.tm_mon + 1, time.tm_mday, time.tm_year + kFirstYear);
    return text;
}

void Fill(FsFindRecord& record, const platform::FolderEntry& entry)
{
    record.name = entry.name.substr(0, kFsLongestFoundName);
    record.kind = entry.kind == platform::EntryKind::Folder ? FsEntryKind::Dir : FsEntryKind::File;
    record.created = DateText(entry.created);
    record.written = DateText(entry.written);
}

// ---- Streams

/// Carries out the current piece, and says the status that ends the stream, if any.
std::optional<ErrorCode> RunPiece(Request& request)
{
    const ErrorCode failure = request.operation == Operation::Read ? ErrorCode::FsReadFailed : ErrorCode::FsWriteFailed;
    // Both calls take an explicit offset and leave the handle's position alone, which Submit has
    // already moved past the whole stream.
    const int64_t moved = request.operation == Operation::Read
                              ? FsReadAt(request.handle, request.offset, {request.buffer, request.piece})
                              : FsWriteAt(request.handle, request.offset, {request.buffer, request.piece});
    const bool whole = moved == static_cast<int64_t>(request.piece);
    ErrorCode status = ErrorCode::Ok;
    // A short read leaves Ok as the last code, so `failure` takes its place: 30 bytes read for a
    // 50-byte piece end the stream with FsReadFailed. The code is fetched before the progress
    // callback runs, as that may make calls that change it.
    if (!whole)
        status = GetLastErrorCode() != ErrorCode::Ok ? GetLastErrorCode() : failure;
    // A failed transfer can give -1, which must count as no bytes moved.
    request.moved += static_cast<size_t>(std::max<int64_t>(moved, 0));
    if (request.progress)
        request.progress(static_cast<size_t>(std::max<int64_t>(moved, 0)), {request.buffer, request.piece}, status);
    if (status != ErrorCode::Ok)
        return status;
    if (request.issued >= request.total)
        return ErrorCode::Ok;
    // Without `advance` the next piece overwrites this one, so the progress callback must have
    // used or copied the data before it returns.
    if (request.advance)
        request.buffer += request.piece;
    request.offset += request.piece;
    // With a piece size of 4 and a total of 10 the pieces are 4, 4 and 2 bytes, at 0, 4 and 8 from
    // the start, and `issued` goes 4, 8, 10.
    request.piece = std::min(request.pieceSize, request.total - request.issued);
    request.issued += request.piece;
    return std::nullopt;
}

// Runs on a worker with `listLock` released, so the callbacks can start further streams. The
// completion gets the byte count and the final status, whether the stream succeeded or failed.
void RunStream(Request& request)
{
    std::optional<ErrorCode> end;
    // The handle's lock is free between pieces, so other calls on the same handle can get in
    // there.
    while (!(end = RunPiece(request)))
        platform::Sleep(0);
    if (request.completion)
        request.completion(request.moved, *end);
}

/// The first queued request of a kind; its place in the queue stays until it is done.
Request* TakeRequest(int32_t kind)
{
    // Needs `listLock`, so that finding a request and marking it are one step. The queue is in
    // priority order, so the first match is the most urgent.
    for (Request* request : fs.queue)
        if (request->state == RequestState::Queued && request->kind == kind) {
            request->state = RequestState::Taken;
            return request;
        }
    return nullptr;
}

// One thread runs this for each kind in use, so streams of one kind follow one another while
// different kinds run side by side.
void WorkerLoop(int32_t kind)
{
    fs.workers[static_cast<size_t>(kind)].threadId = gettid();
    onWorker = true;
    std::unique_lock guard(fs.listLock);
    while (fs.running) {
        Request* request = TakeRequest(kind);
        if (!request) {
            // The wait gives up `listLock`. Submit queues and FsShutdown clears `running` under
            // that same lock, so no change can slip in between the test and the wait.
            fs.work.wait(guard);
            continue;
        }
        guard.unlock();
        RunStream(*request);
        guard.lock();
        request->state = RequestState::Done;
        // The callbacks are dropped before the lock is given up, so what they captured is released
        // before anyone waiting for this request can resume.
        request->progress = nullptr;
        request->completion = nullptr;
        std::erase(fs.queue, request);
        // A record of the fixed array goes back to the free list. A spare is destroyed, so
        // `request` must not be used after this.
        if (request >= fs.requests.data() && request < fs.requests.data() + fs.requests.size())
            fs.freeRequests.push_back(request);
        else
            fs.overflow.remove_if([request](const Request& spare) { return &spare == request; });
        fs.requestFreed.notify_all();
        fs.requestDone.notify_all();
    }
    fs.workers[static_cast<size_t>(kind)].threadId = -1;
}

/// Starts the worker of a kind when it has none; under the request-list lock.
bool EnsureWorker(int32_t kind)
{
    const std::lock_guard guard(fs.workerLock);
    Worker& worker = fs.workers[static_cast<size_t>(kind)];
    if (worker.started)
        return true;
    // The caller holds `listLock`, so the new thread cannot look at the queue until Submit lets
    // go.
    try {
        // Debuggers show each device kind's worker by its number.
        worker.thread = platform::ThreadStart("FileIO " + std::to_string(kind), [kind] { WorkerLoop(kind); });
    } catch (const std::system_error&) {
        // `started` stays false, so the next request of this kind tries again.
        return false;
    }
    worker.started = true;
    return true;
}

// Ok means only that the stream was queued; its outcome comes through the completion. With any
// other result the completion never runs.
ErrorCode Submit(Request description)
{
    int32_t kind = 0;
    {
        // This lock is given up before `listLock` is taken, to keep the locking order.
        OpenHandle handle = Lock(description.handle);
        if (!handle)
            return SetLastErrorCode(ErrorCode::FsHostFailed);
        kind = KindOf(handle->device);
    }
    // The kind is an index into `fs.workers`, so one without a place there is refused.
    if (kind >= kFsWorkerKinds)
        return SetLastErrorCode(ErrorCode::FsHostFailed);

    std::unique_lock guard(fs.listLock);
    if (!onWorker)
        fs.requestFreed.wait(guard, [] { return !fs.freeRequests.empty(); });
    if (!EnsureWorker(kind))
        return SetLastErrorCode(ErrorCode::FsWorkerFailed);
    {
        // Looked up afresh, since the handle may have been closed during the wait for a free
        // record.
        OpenHandle handle = Lock(description.handle);
        if (!handle)
            return SetLastErrorCode(ErrorCode::FsHostFailed);
        // The range is fixed now, not when the worker gets to it: reads of 100 and 50 bytes queued
        // at position 0 get offsets 0 and 100 and leave the position at 150. A stream with its own
        // offset moves the position too: 24 bytes at 1000 leave it at 1024.
        description.offset = description.at.value_or(handle->position);
        handle->position = description.offset + description.total;
        if (description.operation == Operation::Write)
            handle->size = std::max(handle->size, handle->position);
    }
    Request* request = nullptr;
    // Only a worker can find the list empty here, as other threads waited above and have held the
    // lock since.
    if (fs.freeRequests.empty()) {
        request = &fs.overflow.emplace_back();
    } else {
        request = fs.freeRequests.back();
        fs.freeRequests.pop_back();
    }
    *request = std::move(description);
    request->kind = kind;
    request->state = RequestState::Queued;
    // An empty transfer still gets one piece, of 0 bytes, so its completion runs like any other.
    request->piece = std::min(request->pieceSize, request->total);
    request->issued = request->piece;
    request->arrival = ++fs.arrivals;
    // The new request goes behind those of equal priority: with 1, 3, 3, 5 queued, another 3 lands
    // just before the 5.
    const auto place = std::ranges::upper_bound(fs.queue, request->priority, {}, &Request::priority);
    fs.queue.insert(place, request);
    guard.unlock();
    // Workers of all kinds wait on this one condition, so waking a single one might reach the
    // wrong kind and leave the request lying.
    fs.work.notify_all();
    return SetLastErrorCode(ErrorCode::Ok);
}

}  // namespace

// Builds the tables but starts no thread; EnsureWorker does that at the first stream of a kind.
// `initialised` is set last, since Record and FsOpen go by it.
ErrorCode FsInit(const FsConfig& config)
{
    if (fs.initialised)
        return SetLastErrorCode(ErrorCode::FsAlreadyStarted);
    fs.config = config;
    fs.handles.clear();
    for (uint32_t i = 0; i < config.handleCount; ++i)
        fs.handles.push_back(std::make_unique<HandleRecord>());
    fs.defaultDevice = 0;
    fs.searchLists.clear();
    fs.freeRequests.clear();
    for (Request& request : fs.requests)
        fs.freeRequests.push_back(&request);
    fs.overflow.clear();
    fs.queue.clear();
    for (Worker& worker : fs.workers)
        worker.started = false;
    fs.running = true;
    fs.initialised = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode FsShutdown()
{
    if (!fs.initialised)
        return SetLastErrorCode(ErrorCode::FsNotStarted);
    {
        // Streams already queued run to their end, callbacks included, before the workers are told
        // to stop.
        std::unique_lock guard(fs.listLock);
        fs.requestDone.wait(guard, [] { return fs.queue.empty(); });
        fs.running = false;
    }
    fs.work.notify_all();
    for (Worker& worker : fs.workers) {
        if (worker.thread.joinable())
            worker.thread.join();
        worker.thread = {};
        worker.started = false;
    }
    // The handle records go only after the workers have joined, since a running piece uses its
    // record.
    fs.initialised = false;
    fs.handles.clear();
    const std::lock_guard guard(fs.findLock);
    fs.finds.clear();
    return SetLastErrorCode(ErrorCode::Ok);
}

bool FsIsInitialised()
{
    return fs.initialised;
}

ErrorCode FsSetDefaultDevice(FsDevice device)
{
    const std::lock_guard guard(fs.configLock);
    fs.defaultDevice = device;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode FsSetSearchLists(std::vector<FsSearchList> table)
{
    // A list that is too long loses its last entries. Setting an empty table brings the built-in
    // list back.
    for (FsSearchList& list : table)
        if (list.size() > kFsLongestSearchList)
            list.resize(kFsLongestSearchList);
    const std::lock_guard guard(fs.configLock);
    fs.searchLists = std::move(table);
    return SetLastErrorCode(ErrorCode::Ok);
}

int64_t FsWorkerThreadId(int32_t kind)
{
    // -1 stands both for a kind out of range and for a worker that is not running.
    return kind < 0 || kind >= kFsWorkerKinds ? -1 : fs.workers[static_cast<size_t>(kind)].threadId.load();
}

std::string FsModuleDir()
{
    return platform::ExecutableDir();
}

// Streams run on the workers' own threads, so there is nothing for a caller's loop to drive.
void FsPump() {}

bool FsNeedsPump()
{
    return false;
}

// Unlike in the TryEach operations, a refused kind does not end the search. The caller gets
// FsNoFreeHandle if any entry met it and otherwise FsNotFound, so FsKindRefused does not come out
// of here.
int32_t FsOpen(std::string_view name, FsDevice device)
{
    if (!fs.initialised) {
        SetLastErrorCode(ErrorCode::FsNotStarted);
        return kFsNoHandle;
    }
    ErrorCode failure = ErrorCode::FsNotFound;
    for (const FsSearchEntry& entry : Candidates(device)) {
        const int32_t handle = OpenOn(entry, name);
        if (handle != kFsNoHandle)
            return handle;
        if (GetLastErrorCode() == ErrorCode::FsNoFreeHandle)
            failure = ErrorCode::FsNoFreeHandle;
    }
    SetLastErrorCode(failure);
    return kFsNoHandle;
}

ErrorCode FsClose(int32_t handle)
{
    // The wait must come before the lock: the worker needs this record's lock to finish the very
    // streams being waited for.
    FsWaitHandle(handle);
    OpenHandle record = Lock(handle);
    if (!record)
        return SetLastErrorCode(ErrorCode::FsBadHandle);
    // The handle is given up whether or not the commit succeeds, so a caller must not close it
    // again after FsWriteFailed.
    const bool committed = record->file->Commit();
    record->file.reset();
    record->path.clear();
    record->inUse = false;
    return SetLastErrorCode(committed ? ErrorCode::Ok : ErrorCode::FsWriteFailed);
}

ErrorCode FsExists(std::string_view name, FsDevice device)
{
    // A real open, so it follows the search lists, and it needs a free handle for a moment.
    const int32_t handle = FsOpen(name, device);
    if (handle == kFsNoHandle)
        return SetLastErrorCode(ErrorCode::FsNotFound);
    // Opened for reading, so closing it changes nothing on the disk.
    (void)FsClose(handle);
    return SetLastErrorCode(ErrorCode::Ok);
}

int64_t FsRead(int32_t handle, std::span<std::byte> destination)
{
    OpenHandle record = Lock(handle);
    if (!record) {
        SetLastErrorCode(ErrorCode::FsBadHandle);
        return 0;
    }
    const int64_t count = TransferAt(*record.record, record->position, destination);
    // The position moves by the size asked for, not by the count read: 50 bytes wanted at 80 of a
    // 100-byte file leave it at 130. Submit moves it the same way.
    record->position += destination.size();
    return count;
}

int64_t FsWrite(int32_t handle, std::span<const std::byte> source)
{
    OpenHandle record = Lock(handle);
    if (!record) {
        SetLastErrorCode(ErrorCode::FsBadHandle);
        return 0;
    }
    const int64_t count = TransferAt(*record.record, record->position, source);
    record->position += source.size();
    record->size = std::max(record->size, record->position);
    return count;
}

int64_t FsReadAt(int32_t handle, uint64_t offset, std::span<std::byte> destination)
{
    OpenHandle record = Lock(handle);
    if (!record) {
        SetLastErrorCode(ErrorCode::FsBadHandle);
        return 0;
    }
    return TransferAt(*record.record, offset, destination);
}

int64_t FsWriteAt(int32_t handle, uint64_t offset, std::span<const std::byte> source)
{
    OpenHandle record = Lock(handle);
    if (!record) {
        SetLastErrorCode(ErrorCode::FsBadHandle);
        // A bad handle gives -1 here, but 0 in FsRead, FsWrite and FsReadAt.
        return -1;
    }
    return TransferAt(*record.record, offset, source);
}

ErrorCode FsSeek(int32_t handle, int64_t offset, FsOrigin origin)
{
    OpenHandle record = Lock(handle);
    if (!record)
        return SetLastErrorCode(ErrorCode::FsBadHandle);
    // From the end the offset counts backwards: with a size of 100, 10 gives 90, while -10 gives
    // 110, which is cut to 100 and reported as FsSeekClamped. The position is set in both cases.
    const auto size = static_cast<int64_t>(record->size);
    int64_t position = offset;
    if (origin == FsOrigin::Position)
        position = static_cast<int64_t>(record->position) + offset;
    else if (origin == FsOrigin::End)
        position = size - offset;
    const int64_t clamped = std::clamp<int64_t>(position, 0, size);
    record->position = static_cast<uint64_t>(clamped);
    return SetLastErrorCode(clamped == position ? ErrorCode::Ok : ErrorCode::FsSeekClamped);
}

uint64_t FsTell(int32_t handle)
{
    OpenHandle record = Lock(handle);
    SetLastErrorCode(record ? ErrorCode::Ok : ErrorCode::FsBadHandle);
    return record ? record->position : 0;
}

uint64_t FsSize(int32_t handle)
{
    OpenHandle record = Lock(handle);
    SetLastErrorCode(record ? ErrorCode::Ok : ErrorCode::FsBadHandle);
    return record ? record->size : 0;
}

uint64_t FsFileSize(int32_t handle)
{
    OpenHandle record = Lock(handle);
    if (!record) {
        SetLastErrorCode(ErrorCode::FsBadHandle);
        return 0;
    }
    const std::optional<uint64_t> size = record->file->Size();
    SetLastErrorCode(size ? ErrorCode::Ok : ErrorCode::FsHostFailed);
    return size.value_or(0);
}

ErrorCode FsSetLength(int32_t handle, uint64_t length)
{
    OpenHandle record = Lock(handle);
    if (!record)
        return SetLastErrorCode(ErrorCode::FsBadHandle);
    if (!record->file->SetLength(length))
        return SetLastErrorCode(ErrorCode::FsAttributesFailed);
    // The position stays as it was, so after a cut it can lie past the new end.
    record->size = length;
    return SetLastErrorCode(ErrorCode::Ok);
}

// Loads through the stream queue and blocks until the read is done. A completion must not load
// from a device of its own worker's kind, since that worker would then be waiting for itself.
std::optional<FsLoaded> FsLoadFile(std::string_view name, FsDevice device, MemHeapId heap)
{
    const int32_t handle = FsOpen(name, device);
    if (handle == kFsNoHandle)
        return std::nullopt;
    const uint64_t size = FsSize(handle);
    FsLoaded loaded;
    // An empty file counts as a failed read, and so does one of 4 GiB or more.
    if (size == 0 || size > UINT32_MAX) {
        (void)FsClose(handle);
        SetLastErrorCode(ErrorCode::FsReadFailed);
        return std::nullopt;
    }
    loaded.data.reset(static_cast<std::byte*>(MemAllocInHeap(heap, size, MemFlags::Align64)));
    if (!loaded.data) {
        (void)FsClose(handle);
        SetLastErrorCode(ErrorCode::FsNoMemory);
        return std::nullopt;
    }
    ErrorCode status = ErrorCode::Ok;
    // The lambda writes to `loaded` and `status` by reference, so the wait below must come before
    // either is read or goes out of scope. It does not run when the start fails, which is why
    // `result` is looked at before `status`.
    ErrorCode result =
        FsStartRead(handle, {loaded.data.get(), size}, kFsLoadPriority, [&](size_t moved, ErrorCode end) {
            loaded.length = moved;
            status = end;
        });
    FsWaitHandle(handle);
    (void)FsClose(handle);
    if (result == ErrorCode::Ok)
        result = status;
    // Set again, because FsClose has left its own code there.
    SetLastErrorCode(result);
    return result == ErrorCode::Ok ? std::optional(std::move(loaded)) : std::nullopt;
}

ErrorCode FsDeleteFile(std::string_view name, FsDevice device)
{
    // A name that is no file fails where its attributes would be cleared, as the callers expect.
    return TryEach(device, ErrorCode::FsAttributesFailed, [&](const FsSearchEntry& entry) {
        const std::optional<std::string> path = BuildPath(entry.device, "", name);
        // A failure here passes on to the next entry, while a failed removal gives FsDeleteFailed,
        // which ends the search.
        if (!path || platform::KindOf(*path) != platform::PathKind::File || !platform::MakeFileWritable(*path))
            return SetLastErrorCode(ErrorCode::FsAttributesFailed);
        return SetLastErrorCode(platform::RemoveFile(*path) ? ErrorCode::Ok : ErrorCode::FsDeleteFailed);
    });
}

ErrorCode FsCreateDir(std::string_view name, FsDevice device)
{
    // A folder that already exists ends the search with FsDirExists, as a refused kind does with
    // its own code. A file in the way or a failed creation passes on to the next entry.
    return TryEach(device, ErrorCode::FsCreateDirFailed, [&](const FsSearchEntry& entry) {
        if (!Accepts({FsKind::Cd, FsKind::Install, FsKind::Program}, entry.device))
            return SetLastErrorCode(ErrorCode::FsKindRefused);
        const std::optional<std::string> path = BuildPath(entry.device, entry.middle, name);
        if (!path)
            return SetLastErrorCode(ErrorCode::FsCreateDirFailed);
        switch (platform::KindOf(*path)) {
        case platform::PathKind::Folder:
            return SetLastErrorCode(ErrorCode::FsDirExists);
        case platform::PathKind::File:
            return SetLastErrorCode(ErrorCode::FsCreateDirFailed);
        case platform::PathKind::Missing:
            break;
        }
        return SetLastErrorCode(platform::MakeFolder(*path) ? ErrorCode::Ok : ErrorCode::FsCreateDirFailed);
    });
}

ErrorCode FsRemoveDir(std::string_view name, FsDevice device)
{
    // Only a path that is too long or is no folder passes on to the next entry; a refused kind or
    // a failed removal ends the search. Cd is refused here, though FsCreateDir takes it.
    return TryEach(device, ErrorCode::FsNotFound, [&](const FsSearchEntry& entry) {
        if (!Accepts({FsKind::Install, FsKind::Program}, entry.device))
            return SetLastErrorCode(ErrorCode::FsKindRefused);
        const std::optional<std::string> path = BuildPath(entry.device, "", name);
        if (!path || platform::KindOf(*path) != platform::PathKind::Folder)
            return SetLastErrorCode(ErrorCode::FsNotFound);
        return SetLastErrorCode(platform::RemoveFolder(*path) ? ErrorCode::Ok : ErrorCode::FsHostFailed);
    });
}

ErrorCode FsFindFirst(std::string_view pattern, FsDevice device, int32_t& find, FsFindRecord& record)
{
    // FsFindClose accepts -1, so a caller may close after a failed search.
    find = -1;
    return TryEach(device, ErrorCode::FsNotFound, [&](const FsSearchEntry& entry) {
        if (!Accepts({FsKind::Cd, FsKind::Install, FsKind::Program, FsKind::AsNamed}, entry.device))
            return SetLastErrorCode(ErrorCode::FsKindRefused);
        // An AsNamed pattern is already a whole path, so no root or middle goes before it and
        // BuildPath's length limit does not apply.
        const bool asNamed = KindOf(entry.device) == static_cast<int32_t>(FsKind::AsNamed);
        const std::optional<std::string> path =
            asNamed ? std::optional(std::string(pattern)) : BuildPath(entry.device, entry.middle, pattern);
        std::optional<std::vector<platform::FolderEntry>> entries;
        if (path)
            entries = platform::FindEntries(*path);
        if (!entries || entries->empty())
            return SetLastErrorCode(ErrorCode::FsNotFound);
        // Copied out before the entries are moved into their slot. As the caller now has entry 0,
        // the stored `next` starts at 1.
        Fill(record, entries->front());
        const std::lock_guard guard(fs.findLock);
        // An emptied slot is used again before the table grows. Slots keep their places, since the
        // index is the number the caller holds.
        auto slot = std::ranges::find_if(fs.finds, [](const auto& listing) { return !listing; });
        if (slot == fs.finds.end())
            slot = fs.finds.insert(slot, std::nullopt);
        *slot = FindRecord{std::move(*entries), 1};
        find = static_cast<int32_t>(slot - fs.finds.begin());
        return SetLastErrorCode(ErrorCode::Ok);
    });
}

ErrorCode FsFindNext(int32_t find, FsFindRecord& record)
{
    const std::lock_guard guard(fs.findLock);
    if (find < 0 || static_cast<size_t>(find) >= fs.finds.size() || !fs.finds[static_cast<size_t>(find)])
        return SetLastErrorCode(ErrorCode::FsHostFailed);
    FindRecord& listing = *fs.finds[static_cast<size_t>(find)];
    // The end of the listing keeps its slot, which only FsFindClose or FsShutdown empties.
    if (listing.next >= listing.entries.size())
        return SetLastErrorCode(ErrorCode::FsNotFound);
    Fill(record, listing.entries[listing.next++]);
    return GetLastErrorCode();
}

ErrorCode FsFindClose(int32_t find)
{
    const std::lock_guard guard(fs.findLock);
    if (find == -1)
        return GetLastErrorCode();
    if (find < 0 || static_cast<size_t>(find) >= fs.finds.size() || !fs.finds[static_cast<size_t>(find)])
        return SetLastErrorCode(ErrorCode::FsHostFailed);
    fs.finds[static_cast<size_t>(find)].reset();
    // A listing read to its end leaves FsNotFound as the last code. That is no failure, so closing
    // turns it into Ok; other codes stay.
    const ErrorCode current = GetLastErrorCode();
    return SetLastErrorCode(current == ErrorCode::FsNotFound ? ErrorCode::Ok : current);
}

ErrorCode FsFreeSpace(FsDevice device, FsSpace& space)
{
    space = {};
    {
        const std::lock_guard guard(fs.configLock);
        if (device == kFsDefaultDevice)
            device = fs.defaultDevice;
    }
    // Values of 0 and below stand for search lists, which are not followed here: the caller gets
    // zeros with Ok.
    if (device <= 0)
        return SetLastErrorCode(ErrorCode::Ok);
    if (!Accepts({FsKind::Cd, FsKind::Install, FsKind::Program}, device))
        return SetLastErrorCode(ErrorCode::FsKindRefused);
    const std::string& root = RootOf(device);
    // An empty root makes paths relative to the current folder, so that folder is asked about.
    const std::optional<platform::DiskSpace> found = platform::SpaceOf(root.empty() ? "." : root);
    if (!found)
        return SetLastErrorCode(ErrorCode::FsHostFailed);
    space = {found->freeBytes, found->totalBytes};
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode FsFindVolume(std::string_view label, std::string& root)
{
    root.clear();
    const std::optional<std::string> found = platform::FindDiscVolume(label);
    if (!found)
        return SetLastErrorCode(ErrorCode::FsNoVolume);
    root = *found;
    return SetLastErrorCode(ErrorCode::Ok);
}

namespace {

Request ReadRequest(int32_t handle, std::optional<uint64_t> at, std::span<std::byte> buffer, uint32_t priority,
                    FsCompletion completion)
{
    Request request;
    request.operation = Operation::Read;
    request.handle = handle;
    // When this is empty, Submit takes the handle's position at the moment it queues the request.
    request.at = at;
    request.buffer = buffer.data();
    request.total = buffer.size();
    request.priority = priority;
    request.completion = std::move(completion);
    return request;
}

Request PiecesRequest(int32_t handle, std::optional<uint64_t> at, std::span<std::byte> buffer, size_t count,
                      uint32_t priority, FsCompletion completion, FsProgress progress)
{
    Request request = ReadRequest(handle, at, buffer, priority, std::move(completion));
    // `count` may be larger than the buffer, which then serves for one piece after another: 10
    // bytes through a 4-byte buffer take three pieces.
    request.total = count;
    request.pieceSize = std::max<size_t>(buffer.size(), 1);
    request.advance = false;
    request.progress = std::move(progress);
    return request;
}

}  // namespace

ErrorCode FsStartRead(int32_t handle, std::span<std::byte> buffer, uint32_t priority, FsCompletion completion)
{
    return Submit(ReadRequest(handle, std::nullopt, buffer, priority, std::move(completion)));
}

ErrorCode FsStartReadAt(int32_t handle, uint64_t offset, std::span<std::byte> buffer, uint32_t priority,
                        FsCompletion completion)
{
    return Submit(ReadRequest(handle, offset, buffer, priority, std::move(completion)));
}

ErrorCode FsStartReadPieces(int32_t handle, std::span<std::byte> buffer, size_t count, uint32_t priority,
                            FsCompletion completion, FsProgress progress)
{
    return Submit(
        PiecesRequest(handle, std::nullopt, buffer, count, priority, std::move(completion), std::move(progress)));
}

ErrorCode FsStartReadPiecesAt(int32_t handle, uint64_t offset, std::span<std::byte> buffer, size_t count,
                              uint32_t priority, FsCompletion completion, FsProgress progress)
{
    return Submit(PiecesRequest(handle, offset, buffer, count, priority, std::move(completion), std::move(progress)));
}

ErrorCode FsStartWrite(int32_t handle, std::span<const std::byte> buffer, uint32_t priority, FsCompletion completion)
{
    // `at` stays empty, so a write stream starts at the handle's position.
    Request request;
    request.operation = Operation::Write;
    request.handle = handle;
    // The worker only reads from a write's buffer.
    request.buffer = const_cast<std::byte*>(buffer.data());
    request.total = buffer.size();
    request.priority = priority;
    request.completion = std::move(completion);
    return Submit(std::move(request));
}

// Returns at once when the handle has no streams, and waits for those queued meanwhile too. A
// completion must not wait for its own handle, since its request leaves the queue only after it
// returns.
void FsWaitHandle(int32_t handle)
{
    std::unique_lock guard(fs.listLock);
    fs.requestDone.wait(guard, [handle] {
        return std::ranges::none_of(fs.queue, [handle](const Request* request) { return request->handle == handle; });
    });
}

}  // namespace core
