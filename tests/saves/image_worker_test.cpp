// A database image moved between the engine on the worker's thread and the main thread: how a save is cut into
// pieces, how a save is padded and a load drained to the image's size, and a real database saved and loaded back.
#include "saves/image_worker.h"

#include "content/database/builder.h"
#include "saves/save_file.h"
#include "support/source_tree.h"
#include "tdb/database.h"
#include "tdb/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace saves {
namespace {

using tdb::DbResult;
using namespace core::literals;

// The bytes repeat every 251, a prime that divides none of the round chunk sizes used below, so a
// chunk that is lost, doubled or swapped shows up in a comparison.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

/// A save whose engine writes the bytes in the given chunk sizes, in order.
ImageTransfer WritesInChunks(const std::vector<uint8_t>& bytes, std::vector<size_t> chunks)
{
    // The bytes are captured by reference and must live until WorkerFinish, since the worker's
    // thread runs this after the function has returned. The chunk list is copied because the
    // parameter is gone by then.
    return [&bytes, chunks](tdb::DbIoOps& stream) {
        size_t at = 0;
        for (const size_t chunk : chunks) {
            // The first write that fails ends the transfer and its result is passed on, so the
            // engine's side stops as soon as the stream refuses data.
            if (const DbResult result = stream.Write(std::span(bytes).subspan(at, chunk)); result != DbResult::Ok)
                return result;
            at += chunk;
        }
        return DbResult::Ok;
    };
}

// The sizes are kept beside the joined bytes, so that a test can check where a save was cut as
// well as what it held.
struct Pulled {
    std::vector<size_t> pieces;
    std::vector<uint8_t> bytes;
};

Pulled PullAll()
{
    Pulled pulled;
    // An empty piece marks the end of the save. Each piece is copied before the next pull, since a
    // span owns nothing. WorkerFinish belongs after this loop: called earlier, it gives the save
    // up.
    for (std::span<const std::byte> piece = WorkerPullSaveData(); !piece.empty(); piece = WorkerPullSaveData()) {
        pulled.pieces.push_back(piece.size());
        for (const std::byte b : piece)
            pulled.bytes.push_back(std::to_integer<uint8_t>(b));
    }
    return pulled;
}

/// Fills every buffer that the load hands out from `input`, in order; the bytes used.
size_t PushAll(const std::vector<uint8_t>& input)
{
    size_t at = 0;
    for (std::span<std::byte> buffer = WorkerPushLoadData(); !buffer.empty(); buffer = WorkerPushLoadData()) {
        // The inner minimum keeps the unsigned subtraction from wrapping once the input is used
        // up. With 10 bytes left and a buffer of 20, 10 are copied.
        const size_t count = std::min(buffer.size(), input.size() - std::min(at, input.size()));
        std::memcpy(buffer.data(), input.data() + at, count);
        // Counts what was asked for and not what was copied, so a load that wants more than the
        // image returns a total above the input's size and fails the caller's comparison.
        at += buffer.size();
    }
    return at;
}

TEST(ImageWorker, ASaveIsGatheredIntoPiecesThatAChunkWouldOverfill)
{
    const std::vector<uint8_t> bytes = Pattern(100000);
    // As many full chunks as fit, then the remainder, so that the chunks add up to exactly 100000
    // bytes.
    std::vector<size_t> chunks(bytes.size() / kWorkerPadChunk, kWorkerPadChunk);
    chunks.push_back(bytes.size() % kWorkerPadChunk);
    ASSERT_EQ(WorkerStartTransfer(WritesInChunks(bytes, chunks), 100000, ImageJob::Save), DbResult::JobRunning);
    const Pulled pulled = PullAll();
    EXPECT_EQ(WorkerFinish(), DbResult::Ok);
    // A piece is handed over when the next chunk would no longer fit in it, and the last one
    // carries the rest: 2 x 39936 + 20128 = 100000.
    EXPECT_EQ(pulled.pieces, (std::vector<size_t>{39936, 39936, 20128}));
    EXPECT_EQ(pulled.bytes, bytes);
}

TEST(ImageWorker, AWriteLargerThanAPieceGoesOutWholeAfterWhatWasGathered)
{
    const std::vector<uint8_t> bytes = Pattern(63000);
    ASSERT_EQ(WorkerStartTransfer(WritesInChunks(bytes, {6000, 4000, 50000, 3000}), 63000, ImageJob::Save),
              DbResult::JobRunning);
    const Pulled pulled = PullAll();
    EXPECT_EQ(WorkerFinish(), DbResult::Ok);
    // 6000 and 4000 are gathered into 10000. The write of 50000 does not fit in a piece, so the
    // gathered bytes leave first to keep the order, then it goes out uncut, and 3000 remain for
    // the end.
    EXPECT_EQ(pulled.pieces, (std::vector<size_t>{10000, 50000, 3000}));
    EXPECT_EQ(pulled.bytes, bytes);
}

TEST(ImageWorker, ASaveIsPaddedToItsSizeAndOneThatOverrunsItFails)
{
    const std::vector<uint8_t> bytes = Pattern(3000);
    ASSERT_EQ(WorkerStartTransfer(WritesInChunks(bytes, {3000}), 5000, ImageJob::Save), DbResult::JobRunning);
    Pulled pulled = PullAll();
    EXPECT_EQ(WorkerFinish(), DbResult::Ok);
    // The engine writes 3000 bytes of a stated 5000, and the worker adds 2000 zeros.
    ASSERT_EQ(pulled.bytes.size(), 5000u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), pulled.bytes.begin()));
    EXPECT_TRUE(std::all_of(pulled.bytes.begin() + 3000, pulled.bytes.end(), [](uint8_t b) { return b == 0; }));

    // Now 3000 bytes go into a stated size of 2000. The start still succeeds and the pulls still
    // end; the overrun is reported only by WorkerFinish.
    ASSERT_EQ(WorkerStartTransfer(WritesInChunks(bytes, {3000}), 2000, ImageJob::Save), DbResult::JobRunning);
    pulled = PullAll();
    EXPECT_EQ(WorkerFinish(), DbResult::StreamFailure);
}

TEST(ImageWorker, ALoadFeedsTheEnginesReadsAndDrainsWhatItLeaves)
{
    const std::vector<uint8_t> input = Pattern(100000);
    // Filled on the worker's thread, so it is looked at only after WorkerFinish.
    std::vector<uint8_t> read;
    // The engine reads 45000 bytes, in reads of 7000 and less, and stops there.
    const auto reads = [&read](tdb::DbIoOps& stream) {
        std::vector<uint8_t> chunk;
        for (size_t at = 0; at < 45000; at += chunk.size()) {
            // Six reads of 7000 make 42000, and the seventh takes the last 3000.
            chunk.assign(std::min<size_t>(7000, 45000 - at), 0);
            if (const DbResult result = stream.Read(chunk); result != DbResult::Ok)
                return result;
            read.insert(read.end(), chunk.begin(), chunk.end());
        }
        return DbResult::Ok;
    };
    ASSERT_EQ(WorkerStartTransfer(reads, 100000, ImageJob::Load), DbResult::JobRunning);
    // The engine stops at 45000, yet the caller hands over all 100000 bytes: the worker itself
    // takes the other 55000 off the stream.
    EXPECT_EQ(PushAll(input), input.size()) << "the caller is asked for the whole image, no more";
    EXPECT_EQ(WorkerFinish(), DbResult::Ok);
    ASSERT_EQ(read.size(), 45000u);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), input.begin()));
}

TEST(ImageWorker, ATransferGivenUpHalfWayEndsTheWorkerAndFails)
{
    const std::vector<uint8_t> bytes = Pattern(200000);
    // 200 writes of 1000 match the stated size exactly, so giving up is the only reason this
    // transfer can fail.
    std::vector<size_t> chunks(200, 1000);
    ASSERT_EQ(WorkerStartTransfer(WritesInChunks(bytes, chunks), 200000, ImageJob::Save), DbResult::JobRunning);
    EXPECT_FALSE(WorkerPullSaveData().empty());
    // Only one piece was pulled and the worker still has data to hand over. WorkerFinish has to
    // end it rather than wait for pulls that will not come.
    EXPECT_EQ(WorkerFinish(), DbResult::StreamFailure);
}

// Runs the database engine with one franchise database of 32 TEAM rows, each with its own TGID and
// TMSA, so that a row lost or swapped changes the saved image.
class ImageWorkerDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tdb::DbInit(tdb::kGameDbConfig), DbResult::Ok);
        schema_ = std::make_unique<content::Schema>(test::SourceTree() / "content" / "schema");
        database_ = std::make_unique<content::DatabaseBuilder>(*schema_, content::Place::Franchise);
        for (uint32_t team = 0; team < 32; ++team)
            database_->AddRow("TEAM"_cc, {{"TGID"_cc, team}, {"TMSA"_cc, 5000 + team}});
    }
    void TearDown() override
    {
        // The builder lets go of its database while the engine is still running. Left to the
        // fixture's destructor, that would happen after DbShutdown.
        database_.reset();
        tdb::DbShutdown();
    }

    std::unique_ptr<content::Schema> schema_;
    std::unique_ptr<content::DatabaseBuilder> database_;
};

TEST_F(ImageWorkerDatabase, ADatabaseSavedThroughTheWorkerLoadsBackAsItWas)
{
    const core::FourCc code = database_->Database();
    std::vector<uint8_t> image;
    ASSERT_EQ(tdb::DbSaveToMemory(code, image), DbResult::Ok);
    uint32_t size = 0;
    ASSERT_EQ(DatabaseImageSize(code, size), DbResult::Ok);
    EXPECT_EQ(size, image.size());
    uint32_t checksum = 0;
    // The target writes its result through the reference to `checksum`. Streaming the database
    // into it must give the same value as SaveCrc over the finished image in memory.
    const auto crc = ChecksumTarget(checksum);
    ASSERT_EQ(tdb::DbSave(code, *crc), DbResult::Ok);
    EXPECT_EQ(checksum, SaveCrc(std::as_bytes(std::span(image))));

    const DbResult started = WorkerStart(code, size, ImageJob::Save);
    // Both results mean that the job was accepted; which one comes back depends on whether it has
    // begun yet.
    EXPECT_TRUE(started == DbResult::JobQueued || started == DbResult::JobRunning) << tdb::ToString(started);
    const Pulled saved = PullAll();
    ASSERT_EQ(WorkerFinish(), DbResult::Ok);
    // The stated size is the exact image size, so no padding follows the data and the two can be
    // compared whole.
    EXPECT_EQ(saved.bytes, image);

    constexpr core::FourCc kCopy = "COPY"_cc;
    // A load needs an open database to go into, so one is attached under a second code. Saving
    // that copy again and comparing images checks the whole round trip.
    ASSERT_EQ(tdb::DbAttach(kCopy), DbResult::Ok);
    (void)WorkerStart(kCopy, size, ImageJob::Load);
    EXPECT_EQ(PushAll(saved.bytes), saved.bytes.size());
    ASSERT_EQ(WorkerFinish(), DbResult::Ok);
    std::vector<uint8_t> copied;
    ASSERT_EQ(tdb::DbSaveToMemory(kCopy, copied), DbResult::Ok);
    EXPECT_EQ(copied, image);
    EXPECT_EQ(tdb::DbClose(kCopy), DbResult::Ok);
}

TEST_F(ImageWorkerDatabase, AWholeImageGoesBothWaysThroughTheWorkerAndAMissingDatabaseFailsAtOnce)
{
    const core::FourCc code = database_->Database();
    std::vector<uint8_t> image;
    ASSERT_EQ(tdb::DbSaveToMemory(code, image), DbResult::Ok);
    std::vector<std::byte> saved;
    ASSERT_EQ(WorkerSaveImage(code, saved), DbResult::Ok);
    EXPECT_TRUE(std::ranges::equal(saved, std::as_bytes(std::span(image))));

    constexpr core::FourCc kCopy = "COPY"_cc;
    ASSERT_EQ(tdb::DbAttach(kCopy), DbResult::Ok);
    ASSERT_EQ(WorkerLoadImage(kCopy, saved, tdb::DbLoadMode::Replace), DbResult::Ok);
    std::vector<uint8_t> copied;
    ASSERT_EQ(tdb::DbSaveToMemory(kCopy, copied), DbResult::Ok);
    EXPECT_EQ(copied, image);
    EXPECT_EQ(tdb::DbClose(kCopy), DbResult::Ok);

    // `saved` still holds the image from above, so finding it empty shows that a failed save
    // clears its output. The load below therefore takes its bytes from `image`.
    EXPECT_NE(WorkerSaveImage("NONE"_cc, saved), DbResult::Ok);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(WorkerLoadImage("NONE"_cc, std::as_bytes(std::span(image)), tdb::DbLoadMode::Replace),
              DbResult::DatabaseNotOpen);
}

TEST_F(ImageWorkerDatabase, AJobOnADatabaseThatIsNotOpenDoesNotStart)
{
    EXPECT_EQ(WorkerStart("NONE"_cc, 100, ImageJob::Save), DbResult::DatabaseNotOpen);
    // After a refused start a pull returns empty at once and WorkerFinish repeats the reason, so a
    // caller may go through the usual pull and finish without a branch of its own.
    EXPECT_TRUE(WorkerPullSaveData().empty());
    EXPECT_EQ(WorkerFinish(), DbResult::DatabaseNotOpen);
}

}  // namespace
}  // namespace saves
