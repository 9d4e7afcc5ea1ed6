#include "saves/image_worker.h"

#include "platform/threads.h"
#include "saves/save_file.h"
#include "tdb/image.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace saves {
namespace {

using tdb::DbAccess;
using tdb::DbResult;

/// A piece of the engine's buffer as the worker hands it over; no bytes at all marks the end.
struct Chunk {
    std::byte* data = nullptr;
    size_t size = 0;
};

/// Counts the bytes of an image and moves none.
class SizeCounter final : public tdb::DbIoOps {
public:
    DbResult Open(DbAccess, size_t) override
    {
        position_ = 0;
        return DbResult::Ok;
    }
    DbResult Close() override { return DbResult::Ok; }
    DbResult Read(std::span<uint8_t> bytes) override { return Advance(bytes.size()); }
    DbResult Write(std::span<const uint8_t> bytes) override { return Advance(bytes.size()); }
    DbResult Skip(size_t count) override { return Advance(count); }
    [[nodiscard]] uint64_t Position() const { return position_; }

private:
    DbResult Advance(size_t count)
    {
        position_ += count;
        return DbResult::Ok;
    }
    uint64_t position_ = 0;
};

class ChecksumStream final : public tdb::DbIoOps {
public:
    explicit ChecksumStream(uint32_t& checksum) : checksum_(checksum) {}
    DbResult Open(DbAccess, size_t) override
    {
        value_ = kSaveCrcSeed;
        return DbResult::Ok;
    }
    DbResult Close() override
    {
        checksum_ = value_;
        return DbResult::Ok;
    }
    DbResult Read(std::span<uint8_t>) override { return DbResult::BadArgument; }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        value_ = SaveCrc(std::as_bytes(bytes), value_);
        return DbResult::Ok;
    }
    DbResult Skip(size_t) override { return DbResult::BadArgument; }

private:
    uint32_t& checksum_;
    uint32_t value_ = kSaveCrcSeed;
};

/// The worker thread's side: every read and write of the engine goes to the main thread and back.
class HandOffStream final : public tdb::DbIoOps {
public:
    DbResult Open(DbAccess, size_t) override
    {
        position_ = 0;
        return DbResult::Ok;
    }
    DbResult Close() override;
    DbResult Read(std::span<uint8_t> bytes) override
    {
        return HandOff(reinterpret_cast<std::byte*>(bytes.data()), bytes.size());
    }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        // The main thread only reads what a save hands it.
        return HandOff(reinterpret_cast<std::byte*>(const_cast<uint8_t*>(bytes.data())), bytes.size());
    }
    DbResult Skip(size_t count) override;
    /// Sends the end once, whether the engine closed its stream or gave up before.
    void End();

private:
    DbResult HandOff(std::byte* data, size_t size);
    DbResult HandScratch(size_t count);

    uint64_t position_ = 0;
    bool ended_ = false;
    std::array<std::byte, kWorkerPadChunk> scratch_{};
};

struct WorkerState {
    // The hand-off: the worker stores a chunk and raises `chunkReady`; the main thread takes it, and raises
    // `chunkTaken` when it next waits, which lets the worker go on.
    std::optional<platform::Semaphore> chunkReady;
    std::optional<platform::Semaphore> chunkTaken;
    std::mutex chunkLock;
    Chunk shared;

    std::vector<std::byte> staging;
    std::vector<std::byte> leftover;
    Chunk pendingChunk;
    uint32_t totalSize = 0;
    uint64_t handedOut = 0;
    size_t staged = 0;       ///< the bytes that the load's staging buffer was given
    size_t stagingUsed = 0;  ///< of those, the bytes that the engine has taken
    bool firstWait = true;
    bool ended = false;
    bool oversizePending = false;
    bool fillPending = false;

    std::unique_ptr<HandOffStream> stream;
    std::unique_ptr<tdb::DbJob> job;
    std::atomic<DbResult> transferResult = DbResult::Ok;
    std::atomic<bool> abandoned = false;
    std::atomic<bool> workerDone = false;
    std::optional<platform::Thread> thread;
};

WorkerState worker;

DbResult HandOffStream::HandOff(std::byte* data, size_t size)
{
    if (size == 0)
        return DbResult::Ok;
    {
        const std::lock_guard guard(worker.chunkLock);
        worker.shared = {data, size};
    }
    position_ += size;
    (void)worker.chunkReady->Post();
    worker.chunkTaken->Wait();
    // The main thread gave the transfer up: the engine stops at its next step.
    return worker.abandoned ? DbResult::StreamFailure : DbResult::Ok;
}

DbResult HandOffStream::HandScratch(size_t count)
{
    scratch_.fill(std::byte{0});
    return HandOff(scratch_.data(), count);
}

DbResult HandOffStream::Skip(size_t count)
{
    while (count > 0) {
        const size_t piece = std::min(count, scratch_.size());
        if (const DbResult result = HandScratch(piece); result != DbResult::Ok)
            return result;
        count -= piece;
    }
    return DbResult::Ok;
}

DbResult HandOffStream::Close()
{
    // A save is padded with zero bytes to its size, and the rest of a load's input is drained.
    DbResult result = DbResult::Ok;
    while (position_ < worker.totalSize && result == DbResult::Ok)
        result = HandScratch(static_cast<size_t>(std::min<uint64_t>(worker.totalSize - position_, scratch_.size())));
    if (result == DbResult::Ok && position_ != worker.totalSize)
        result = DbResult::StreamFailure;
    End();
    return result;
}

void HandOffStream::End()
{
    if (ended_)
        return;
    ended_ = true;
    {
        const std::lock_guard guard(worker.chunkLock);
        worker.shared = {};
    }
    (void)worker.chunkReady->Post();
}

/// The main thread's side of one hand-off.
Chunk WaitForChunk()
{
    if (!worker.firstWait)
        (void)worker.chunkTaken->Post();
    worker.firstWait = false;
    worker.chunkReady->Wait();
    const std::lock_guard guard(worker.chunkLock);
    return worker.shared;
}

void Reset(uint32_t totalSize)
{
    worker.chunkReady.emplace(1, 1);
    worker.chunkTaken.emplace(1, 1);
    // Both are taken once, so that each starts at 0.
    worker.chunkReady->Wait();
    worker.chunkTaken->Wait();
    worker.shared = {};
    worker.staging.assign(kWorkerPieceSize, std::byte{0});
    worker.leftover.clear();
    worker.pendingChunk = {};
    worker.totalSize = totalSize;
    worker.handedOut = 0;
    worker.staged = 0;
    worker.stagingUsed = 0;
    worker.firstWait = true;
    worker.ended = false;
    worker.oversizePending = false;
    worker.fillPending = false;
    worker.stream = std::make_unique<HandOffStream>();
    worker.job.reset();
    worker.transferResult.store(DbResult::Ok);
    worker.abandoned = false;
    worker.workerDone = false;
}

/// Runs the engine's body on the worker's thread; the end is always sent, so the main thread never waits for
/// a chunk that will not come.
void StartThread(std::function<void()> body)
{
    worker.thread.emplace(platform::ThreadStart("image worker", [body = std::move(body)] {
        body();
        worker.stream->End();
        worker.workerDone = true;
    }));
}

std::span<const std::byte> Staged(size_t size)
{
    return {worker.staging.data(), size};
}

}  // namespace

DbResult DatabaseImageSize(core::FourCc database, uint32_t& size)
{
    SizeCounter counter;
    const DbResult result = tdb::DbSave(database, counter);
    size = static_cast<uint32_t>(counter.Position());
    return result;
}

std::unique_ptr<tdb::DbIoOps> ChecksumTarget(uint32_t& checksum)
{
    return std::make_unique<ChecksumStream>(checksum);
}

DbResult WorkerStart(core::FourCc database, uint32_t totalSize, ImageJob job, tdb::DbLoadMode target)
{
    Reset(totalSize);
    worker.job = std::make_unique<tdb::DbJob>();
    worker.job->database = database;
    worker.job->mode = target;
    worker.job->stream = worker.stream.get();
    if (job == ImageJob::Save)
        tdb::DbSaveAsync(*worker.job, StartThread);
    else
        tdb::DbLoadAsync(*worker.job, StartThread);
    const DbResult status = worker.job->status;
    if (!worker.thread) {
        // Nothing started: the worker is idle again at once.
        worker.ended = true;
        worker.workerDone = true;
    }
    return status;
}

DbResult WorkerStartTransfer(ImageTransfer transfer, uint32_t totalSize, ImageJob job)
{
    Reset(totalSize);
    const DbAccess access = job == ImageJob::Save ? DbAccess::Write : DbAccess::Read;
    StartThread([transfer = std::move(transfer), access] {
        HandOffStream& stream = *worker.stream;
        DbResult result = stream.Open(access, worker.totalSize);
        if (result == DbResult::Ok)
            result = transfer(stream);
        const DbResult closed = stream.Close();
        worker.transferResult.store(result != DbResult::Ok ? result : closed);
    });
    return DbResult::JobRunning;
}

std::span<const std::byte> WorkerPullSaveData()
{
    if (worker.ended)
        return {};
    if (worker.oversizePending) {
        worker.oversizePending = false;
        return {worker.pendingChunk.data, worker.pendingChunk.size};
    }
    size_t piece = 0;
    if (!worker.leftover.empty()) {
        std::memcpy(worker.staging.data(), worker.leftover.data(), worker.leftover.size());
        piece = worker.leftover.size();
        worker.leftover.clear();
    }
    for (;;) {
        const Chunk chunk = WaitForChunk();
        if (chunk.data == nullptr) {
            worker.ended = true;
            return Staged(piece);
        }
        if (piece + chunk.size < kWorkerPieceSize) {
            std::memcpy(worker.staging.data() + piece, chunk.data, chunk.size);
            piece += chunk.size;
            continue;
        }
        // A chunk that would fill the piece starts the next one; one that alone fills a piece goes out as it is.
        if (chunk.size < kWorkerPieceSize) {
            worker.leftover.assign(chunk.data, chunk.data + chunk.size);
            return Staged(piece);
        }
        if (piece != 0) {
            worker.pendingChunk = chunk;
            worker.oversizePending = true;
            return Staged(piece);
        }
        return {chunk.data, chunk.size};
    }
}

std::span<std::byte> WorkerPushLoadData()
{
    if (worker.fillPending) {
        // The caller has filled the staging buffer: it goes to the engine's reads until one needs more than is left.
        for (;;) {
            const Chunk chunk = WaitForChunk();
            if (chunk.data == nullptr) {
                worker.fillPending = false;
                worker.ended = true;
                return {};
            }
            const size_t remaining = worker.staged - worker.stagingUsed;
            if (chunk.size <= remaining) {
                std::memcpy(chunk.data, worker.staging.data() + worker.stagingUsed, chunk.size);
                worker.stagingUsed += chunk.size;
                continue;
            }
            std::memcpy(chunk.data, worker.staging.data() + worker.stagingUsed, remaining);
            worker.handedOut += chunk.size - remaining;
            worker.fillPending = false;
            return {chunk.data + remaining, chunk.size - remaining};
        }
    }
    if (worker.ended)
        return {};
    if (worker.handedOut >= worker.totalSize) {
        // Past the image: the end, or the drain of what the engine did not read.
        const Chunk chunk = WaitForChunk();
        if (chunk.data == nullptr) {
            worker.ended = true;
            return {};
        }
        return {chunk.data, chunk.size};
    }
    const auto size = static_cast<size_t>(std::min<uint64_t>(worker.totalSize - worker.handedOut, kWorkerPieceSize));
    worker.handedOut += size;
    worker.staged = size;
    worker.stagingUsed = 0;
    worker.fillPending = true;
    return {worker.staging.data(), size};
}

DbResult WorkerFinish()
{
    if (!worker.thread && !worker.job)
        return DbResult::Ok;
    // A transfer given up half way: the worker is let go at each hand-off until its thread has ended.
    worker.abandoned = !worker.ended;
    while (!worker.workerDone) {
        if (worker.chunkTaken)
            (void)worker.chunkTaken->Post();
        std::this_thread::yield();
    }
    worker.thread.reset();  // joins
    DbResult result = worker.job ? worker.job->status.load() : worker.transferResult.load();
    if (result == DbResult::Ok && worker.abandoned)
        result = DbResult::StreamFailure;
    worker.job.reset();
    worker.stream.reset();
    worker.chunkReady.reset();
    worker.chunkTaken.reset();
    worker.staging = {};
    worker.leftover = {};
    return result;
}

namespace {

bool Started(DbResult status)
{
    return status == DbResult::JobQueued || status == DbResult::JobRunning;
}

}  // namespace

DbResult WorkerSaveImage(core::FourCc database, std::vector<std::byte>& image)
{
    image.clear();
    uint32_t size = 0;
    DbResult result = DatabaseImageSize(database, size);
    if (result != DbResult::Ok)
        return result;
    image.reserve(size);
    const DbResult started = WorkerStart(database, size, ImageJob::Save);
    if (Started(started)) {
        for (std::span<const std::byte> piece = WorkerPullSaveData(); !piece.empty(); piece = WorkerPullSaveData())
            image.insert(image.end(), piece.begin(), piece.end());
    }
    result = WorkerFinish();
    if (!Started(started))
        return started;
    return result == DbResult::Ok && image.size() != size ? DbResult::StreamFailure : result;
}

DbResult WorkerLoadImage(core::FourCc database, std::span<const std::byte> image, tdb::DbLoadMode target)
{
    const DbResult started = WorkerStart(database, static_cast<uint32_t>(image.size()), ImageJob::Load, target);
    if (Started(started)) {
        size_t given = 0;
        for (std::span<std::byte> buffer = WorkerPushLoadData(); !buffer.empty(); buffer = WorkerPushLoadData()) {
            // Past the image's end the engine only drains what it did not read: that is filled with nothing.
            const size_t count = std::min(buffer.size(), image.size() - given);
            std::memcpy(buffer.data(), image.data() + given, count);
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(count), buffer.end(), std::byte{0});
            given += count;
        }
    }
    const DbResult result = WorkerFinish();
    return Started(started) ? result : started;
}

}  // namespace saves
