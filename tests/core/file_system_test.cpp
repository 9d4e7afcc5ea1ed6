/*
 * Runs the file system against real files in the fixture's scratch folder, from searches, seeks
 * and listings to whole loads and streams. Tests put files on disk with the fixture's own writers,
 * then reach them by name through a device, so name lookup is exercised along with the data.
 * Failures show up as a return value, as the last error code, or as the status handed to a
 * stream's completion. Completions run on a worker thread, so tests wait on the handle, or join
 * threads that closed theirs, before they judge what the completions left behind.
 */
#include "core/file/file_system.h"

#include "file_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace core {
namespace {

class FileSystemTest : public test::FileFixture {
protected:
    static constexpr FsDevice kInstall = FsDeviceOf(FsKind::Install);
    static constexpr FsDevice kProgram = FsDeviceOf(FsKind::Program);

    // Writes straight to the install folder, then opens the same name through the file system. The
    // caller owns the handle and has to close it.
    int32_t OpenText(std::string_view name, std::string_view text)
    {
        WriteText(Install() + std::string(name), text);
        return FsOpen(name, kInstall);
    }

    static std::string Read(int32_t handle, size_t count)
    {
        std::string text(count, '\0');
        const int64_t read = FsRead(handle, std::as_writable_bytes(std::span(text)));
        // The text shrinks to what was really read, so a read of 100 from a four-byte file gives
        // four characters. A negative result becomes an empty string, since a cast to size_t would
        // turn it into a huge length.
        text.resize(static_cast<size_t>(std::max<int64_t>(read, 0)));
        return text;
    }
};

TEST_F(FileSystemTest, SearchListsTryTheirPlacesInOrder)
{
    // The order of the places is the point: both.txt exists beside the program and in data0, and
    // the program's place comes earlier in the list.
    const FsSearchList list = {{kProgram, ""}, {kInstall, ""}, {kInstall, "data0\\"}, {kInstall, "data1\\"}};
    ASSERT_EQ(FsSetSearchLists({list}), ErrorCode::Ok);
    WriteText(Install() + "data0/both.txt", "installed");
    WriteText(Program() + "both.txt", "beside the program");
    WriteText(Install() + "DATA1/Deep.TXT", "deep");

    // Device 0 names no place of its own, so the search list decides.
    const int32_t both = FsOpen("both.txt", 0);
    ASSERT_NE(both, kFsNoHandle);
    EXPECT_EQ(Read(both, 100), "beside the program");
    EXPECT_EQ(FsClose(both), ErrorCode::Ok);

    // Backslashes and any case reach the file.
    const int32_t deep = FsOpen("deep.txt", kFsDefaultDevice);
    ASSERT_NE(deep, kFsNoHandle);
    EXPECT_EQ(Read(deep, 100), "deep");
    EXPECT_EQ(FsClose(deep), ErrorCode::Ok);

    EXPECT_EQ(FsOpen("missing.txt", 0), kFsNoHandle);
    // The missing handle carries no reason; that has to be fetched from the last error code.
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsNotFound);
    EXPECT_EQ(FsOpen("both.txt", FsDeviceOf(FsKind::AsNamed)), kFsNoHandle) << "open takes kinds 1, 4 and 8 only";
}

TEST_F(FileSystemTest, ReadsUnderTheUserDataFolderComeFirst)
{
    WriteText(Program() + "settings.txt", "shipped");
    WriteText(UserData() / "settings.txt", "the user's");
    // The program device is asked for, yet the user's folder is tried ahead of the program's own.
    const int32_t handle = FsOpen("settings.txt", kProgram);
    EXPECT_EQ(Read(handle, 100), "the user's");
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
}

TEST_F(FileSystemTest, ANewFileTakesItsPlaceOnlyWhenClosed)
{
    WriteText(Program() + "save.dat", "old save");
    // The new contents stay out of the user's folder until the close, so a program that stops
    // halfway leaves any earlier file there as it was.
    const int32_t handle = FsOpen("save.dat", kProgram | kFsNewFile);
    ASSERT_NE(handle, kFsNoHandle);
    const std::string text = "new save, longer";
    EXPECT_EQ(FsWrite(handle, std::as_bytes(std::span(text))), static_cast<int64_t>(text.size()));
    EXPECT_FALSE(std::filesystem::exists(UserData() / "save.dat")) << "nothing replaced while it is written";
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);

    const int32_t reread = FsOpen("save.dat", kProgram);
    EXPECT_EQ(Read(reread, 100), text) << "writes go to the user's folder, which reads try first";
    EXPECT_EQ(FsClose(reread), ErrorCode::Ok);
    // "old save" is 8 bytes long, so the size shows that the 16 new bytes went elsewhere.
    EXPECT_EQ(std::filesystem::file_size(Program() + "save.dat"), 8u) << "the shipped file is never written";
}

TEST_F(FileSystemTest, PositionsAreClampedAndReadsMoveOnByWhatWasAsked)
{
    const int32_t handle = OpenText("fifty.txt", std::string(50, 'x'));
    struct Case {
        int64_t offset;
        FsOrigin origin;
        uint64_t position;
        ErrorCode result;
    };
    // The cases share one handle and must run in this order, because the Position ones start from
    // where the last seek ended: 40 - 15 = 25, then 25 + 30 = 55, cut to 50. Offsets from End
    // count backwards, so 10 gives 40. A clamped seek still moves, and its code only tells that
    // the target was changed.
    const Case cases[] = {
        {-5, FsOrigin::Start, 0, ErrorCode::FsSeekClamped},
        {80, FsOrigin::Start, 50, ErrorCode::FsSeekClamped},
        {0, FsOrigin::End, 50, ErrorCode::Ok},
        {10, FsOrigin::End, 40, ErrorCode::Ok},
        {-15, FsOrigin::Position, 25, ErrorCode::Ok},
        {30, FsOrigin::Position, 50, ErrorCode::FsSeekClamped},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FsSeek(handle, c.offset, c.origin), c.result) << c.offset;
        EXPECT_EQ(FsTell(handle), c.position) << c.offset;
    }
    ASSERT_EQ(FsSeek(handle, 40, FsOrigin::Start), ErrorCode::Ok);
    // Only 10 of the 100 bytes exist, but the position moves by the full request, 40 + 100 = 140.
    // Unlike a seek, a read can leave it past the end, so the position doesn't tell how much
    // arrived.
    EXPECT_EQ(Read(handle, 100).size(), 10u);
    EXPECT_EQ(FsTell(handle), 140u);
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
    EXPECT_EQ(FsClose(handle), ErrorCode::FsBadHandle);
    std::array<std::byte, 4> bytes{};
    EXPECT_EQ(FsRead(handle, bytes), 0);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsBadHandle);
    // The two write calls report a bad handle differently: FsWriteAt with -1, FsWrite with 0. A
    // caller that tests for a negative result would miss the second.
    EXPECT_EQ(FsWriteAt(99999, 0, bytes), -1);
    EXPECT_EQ(FsWrite(handle, bytes), 0) << "a write through a bad handle moves nothing, like a read";
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsBadHandle);
}

TEST_F(FileSystemTest, FindingListsEntriesAndEndsWithNotFound)
{
    WriteText(Install() + "saves/one.sav", "1");
    WriteText(Install() + "saves/Two.SAV", "2");
    WriteText(Install() + "saves/notes.txt", "3");
    int32_t find = 0;
    FsFindRecord record;
    // The pattern takes a backslash and ignores case, so Two.SAV matches *.sav while notes.txt is
    // left out.
    ASSERT_EQ(FsFindFirst("saves\\*.sav", kInstall, find, record), ErrorCode::Ok);
    std::vector<std::string> names = {record.name};
    EXPECT_EQ(record.kind, FsEntryKind::File);
    EXPECT_EQ(std::ranges::count(record.written, '/'), 2);
    while (FsFindNext(find, record) == ErrorCode::Ok)
        names.push_back(record.name);
    // The loop stops at any result but Ok, so the code is checked to tell the end of the listing
    // from a real failure.
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsNotFound);
    EXPECT_EQ(FsFindClose(find), ErrorCode::Ok);
    // The listing's order isn't relied on. After sorting, "Two.SAV" comes first because capitals
    // sort before small letters.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Two.SAV", "one.sav"}));

    EXPECT_EQ(FsFindFirst("saves\\*.none", kInstall, find, record), ErrorCode::FsNotFound);
    // A search without a match leaves no handle to close. Going on with the -1 gives FsHostFailed,
    // not the FsNotFound that ends a listing.
    EXPECT_EQ(find, -1);
    EXPECT_EQ(FsFindNext(-1, record), ErrorCode::FsHostFailed);
}

TEST_F(FileSystemTest, FoldersAreMadeOnceAndFilesDeleted)
{
    EXPECT_EQ(FsCreateDir("logs", kInstall), ErrorCode::Ok);
    // A folder already there, in whatever case, has its own code, so callers can accept it. A file
    // in the way gives the plain failure below.
    EXPECT_EQ(FsCreateDir("LOGS", kInstall), ErrorCode::FsDirExists);
    WriteText(Install() + "taken", "a file");
    EXPECT_EQ(FsCreateDir("taken", kInstall), ErrorCode::FsCreateDirFailed);
    EXPECT_EQ(FsRemoveDir("logs", kInstall), ErrorCode::Ok);
    EXPECT_EQ(FsRemoveDir("logs", kInstall), ErrorCode::FsNotFound);
    EXPECT_EQ(FsDeleteFile("taken", kInstall), ErrorCode::Ok);
    EXPECT_EQ(FsExists("taken", kInstall), ErrorCode::FsNotFound);
    EXPECT_EQ(FsDeleteFile("taken", kInstall), ErrorCode::FsAttributesFailed) << "a missing file has none to clear";
    FsSpace space;
    EXPECT_EQ(FsFreeSpace(kInstall, space), ErrorCode::Ok);
    EXPECT_GT(space.totalBytes, 0u);
    // Device 0 succeeds but reports zero bytes, so Ok alone doesn't mean that the figures describe
    // a disk.
    EXPECT_EQ(FsFreeSpace(0, space), ErrorCode::Ok);
    EXPECT_EQ(space.totalBytes, 0u);
}

TEST_F(FileSystemTest, LoadingAFileGivesItsBytesAndAnEmptyOneFails)
{
    const std::vector<std::byte> bytes = RandomBytes(200000, 5);
    WriteFile(Install() + "big.bin", bytes);
    std::optional<FsLoaded> loaded = FsLoadFile("big.bin", kInstall, MemHeapId::Main);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->length, bytes.size());
    // The loaded data starts on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(loaded->data.get()) % 64, 0u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), loaded->data.get()));

    WriteText(Install() + "empty.bin", "");
    // The first load still holds its block, so the count is compared with this snapshot and not
    // with zero. The failed load must leave nothing allocated.
    const MemHeapStats before = MemStats(MemHeapId::Main);
    EXPECT_FALSE(FsLoadFile("empty.bin", kInstall, MemHeapId::Main));
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsReadFailed);
    EXPECT_EQ(MemStats(MemHeapId::Main).allocations, before.allocations);
}

TEST_F(FileSystemTest, StreamsDeliverEveryPieceInOrder)
{
    // Five full pieces and 123 bytes over, so the last piece arrives partly filled.
    const std::vector<std::byte> bytes = RandomBytes(5 * kFsPieceSize + 123, 9);
    WriteFile(Install() + "stream.bin", bytes);
    const int32_t handle = FsOpen("stream.bin", kInstall);
    std::vector<std::byte> whole(bytes.size());
    std::vector<std::byte> pieces;
    std::vector<std::byte> piece(kFsPieceSize);
    size_t wholeMoved = 0;
    size_t piecesMoved = 0;
    ASSERT_EQ(FsStartRead(handle, whole, 50,
                          [&](size_t moved, ErrorCode status) {
                              EXPECT_EQ(status, ErrorCode::Ok);
                              wholeMoved = moved;
                          }),
              ErrorCode::Ok);
    // The first stream may still be running. It took its place in the file when it was started, so
    // moving the position back lets a second stream cover the same bytes without disturbing it.
    ASSERT_EQ(FsSeek(handle, 0, FsOrigin::Start), ErrorCode::Ok);
    ASSERT_EQ(FsStartReadPieces(
                  handle, piece, bytes.size(), 50,
                  [&](size_t moved, ErrorCode status) {
                      EXPECT_EQ(status, ErrorCode::Ok);
                      piecesMoved = moved;
                  },
                  [&](size_t count, std::span<std::byte> arrived, ErrorCode status) {
                      EXPECT_EQ(status, ErrorCode::Ok);
                      // All the pieces arrive in the one buffer, so each must be copied out before
                      // the callback returns. Only the first count bytes belong to this piece.
                      pieces.insert(pieces.end(), arrived.begin(), arrived.begin() + static_cast<ptrdiff_t>(count));
                  }),
              ErrorCode::Ok);
    // The completions write to plain local variables from the worker thread, so nothing below may
    // be read before this wait ends.
    FsWaitHandle(handle);
    EXPECT_NE(FsWorkerThreadId(static_cast<int32_t>(FsKind::Install)), -1);
    EXPECT_EQ(FsWorkerThreadId(static_cast<int32_t>(FsKind::Cd)), -1);
    EXPECT_EQ(wholeMoved, bytes.size());
    EXPECT_EQ(piecesMoved, bytes.size());
    EXPECT_EQ(whole, bytes);
    EXPECT_EQ(pieces, bytes);
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
}

TEST_F(FileSystemTest, AShortStreamReportsItsFailure)
{
    const std::vector<std::byte> bytes = RandomBytes(3 * kFsPieceSize, 3);
    WriteFile(Install() + "short.bin", bytes);
    const int32_t handle = FsOpen("short.bin", kInstall);
    // The file shrinks while it is open, so the stream asks for three pieces and finds one piece
    // and 10 bytes.
    std::filesystem::resize_file(Install() + "short.bin", kFsPieceSize + 10);
    std::vector<std::byte> buffer(bytes.size());
    size_t moved = 0;
    ErrorCode status = ErrorCode::Ok;
    ASSERT_EQ(FsStartRead(handle, buffer, 100,
                          [&](size_t count, ErrorCode end) {
                              moved = count;
                              status = end;
                          }),
              ErrorCode::Ok);
    FsWaitHandle(handle);
    EXPECT_EQ(status, ErrorCode::FsReadFailed);
    // A failed stream still reports the bytes that did arrive, so the count has a meaning even
    // when the status is an error.
    EXPECT_EQ(moved, kFsPieceSize + 10);
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
}

TEST_F(FileSystemTest, ACompletionStartsAStreamWhileEveryRecordIsTaken)
{
    // A completion runs on the worker, the only one that gives records back, so a stream it starts can't wait for a
    // record: with every record taken, that start must still go through.
    const std::vector<std::byte> bytes = RandomBytes(2000, 6);
    WriteFile(Install() + "busy.bin", bytes);
    const int32_t handle = FsOpen("busy.bin", kInstall);
    const int32_t other = FsOpen("busy.bin", kInstall);
    ASSERT_NE(other, kFsNoHandle);
    std::atomic<size_t> started{0};
    std::atomic<size_t> finished{0};
    std::vector<std::byte> first(bytes.size());
    std::vector<std::byte> chained(bytes.size());
    std::atomic<bool> chainedGood{false};
    ASSERT_EQ(FsStartRead(handle, first, 0,
                          [&](size_t, ErrorCode) {
                              // Every other record is taken before this one gives its own back.
                              for (int wait = 0; wait < 5000 && started < kFsStreamCapacity - 1; ++wait)
                                  platform::Sleep(1);
                              // Gives the main thread time to reach its next start, which finds no
                              // record free and has to wait for this completion.
                              platform::Sleep(20);
                              EXPECT_EQ(FsStartRead(other, chained, 0,
                                                    [&](size_t moved, ErrorCode status) {
                                                        chainedGood = status == ErrorCode::Ok &&
                                                                      moved == bytes.size() && chained == bytes;
                                                    }),
                                        ErrorCode::Ok);
                          }),
              ErrorCode::Ok);
    // Twice the capacity, so the loop below can't finish until the worker has given records back.
    std::vector<std::vector<std::byte>> buffers(2 * kFsStreamCapacity, std::vector<std::byte>(16));
    for (auto& buffer : buffers) {
        // The first stream's request already took the position to the end of the file, so these
        // are started only to take up records. Their completions count themselves and ignore the
        // status.
        ASSERT_EQ(FsStartRead(handle, buffer, 100, [&](size_t, ErrorCode) { ++finished; }), ErrorCode::Ok);
        ++started;
    }
    // The order matters: the stream on the other handle is started inside a completion of this
    // one. Waiting on the other handle first could return before that stream exists.
    FsWaitHandle(handle);
    FsWaitHandle(other);
    EXPECT_EQ(finished, buffers.size());
    EXPECT_TRUE(chainedGood);
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
    EXPECT_EQ(FsClose(other), ErrorCode::Ok);
}

TEST_F(FileSystemTest, StreamsStartedAtAPlaceOnASharedHandleReadTheirOwnBytes)
{
    // Two threads share one handle, as the resource loads and the streaming ring share a resource file's: a stream
    // that names its place starts there whatever the other thread does with the position meanwhile.
    const std::vector<std::byte> bytes = RandomBytes(64 * 1024, 8);
    WriteFile(Install() + "shared.bin", bytes);
    const int32_t handle = FsOpen("shared.bin", kInstall);
    ASSERT_NE(handle, kFsNoHandle);
    constexpr size_t kLength = 100;
    constexpr int kStreamsEach = 400;
    std::atomic<int> good{0};
    const auto reader = [&](uint64_t seed) {
        std::vector<std::vector<std::byte>> buffers(kStreamsEach, std::vector<std::byte>(kLength));
        for (int i = 0; i < kStreamsEach; ++i) {
            // Spreads the offsets over the file, and the remainder keeps offset + 100 within it.
            // For seed 1 and i = 100 that is 7919 + 61300 = 69219, less 65436, so 3783.
            const uint64_t offset = (seed * 7919 + static_cast<uint64_t>(i) * 613) % (bytes.size() - kLength);
            // The completion runs after the loop has moved on, so it takes this pointer and the
            // offset by value. The outer vector never grows, which keeps the pointer good.
            std::vector<std::byte>* target = &buffers[static_cast<size_t>(i)];
            ASSERT_EQ(FsStartReadAt(handle, offset, *target, 100,
                                    [&, target, offset](size_t moved, ErrorCode status) {
                                        good += status == ErrorCode::Ok && moved == kLength &&
                                                std::equal(target->begin(), target->end(), bytes.begin() + offset);
                                    }),
                      ErrorCode::Ok);
        }
        // The streams write into buffers, which goes away when this function returns, so they have
        // to end first.
        FsWaitHandle(handle);
    };
    std::thread other(reader, 1);
    reader(2);
    other.join();
    EXPECT_EQ(good, 2 * kStreamsEach);

    std::vector<std::byte> tail(kLength);
    // A stream may be started without a completion. The position is checked before the wait, since
    // it moves when the stream starts, not when the bytes arrive.
    ASSERT_EQ(FsStartReadAt(handle, 1000, tail, 100, nullptr), ErrorCode::Ok);
    EXPECT_EQ(FsTell(handle), 1000 + kLength) << "the position is the stream's end, as after a seek and a start";
    FsWaitHandle(handle);
    EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
}

TEST_F(FileSystemTest, ManyThreadsStreamAtOnceWithinTheLimit)
{
    constexpr int kThreads = 4;
    constexpr int kStreamsEach = 80;  // more than the 128 that may run at one time
    const std::vector<std::byte> bytes = RandomBytes(3000, 4);
    WriteFile(Install() + "shared.bin", bytes);
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    // Each thread opens its own handle, so its seek and start can't be split by another thread's
    // seek. Together they start 4 * 80 = 320 streams.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            const int32_t handle = FsOpen("shared.bin", kInstall);
            ASSERT_NE(handle, kFsNoHandle);
            std::vector<std::vector<std::byte>> buffers(kStreamsEach, std::vector<std::byte>(bytes.size()));
            for (auto& buffer : buffers) {
                ASSERT_EQ(FsSeek(handle, 0, FsOrigin::Start), ErrorCode::Ok);
                ASSERT_EQ(FsStartRead(handle, buffer, 100,
                                      [&, target = &buffer](size_t moved, ErrorCode status) {
                                          if (status == ErrorCode::Ok && moved == bytes.size() && *target == bytes)
                                              ++good;
                                      }),
                          ErrorCode::Ok);
            }
            // There is no wait before this close: the test relies on the close to see the handle's
            // streams through, because the buffers go away right after it and the count is read
            // once the threads are joined.
            EXPECT_EQ(FsClose(handle), ErrorCode::Ok);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(good, kThreads * kStreamsEach);
}

}  // namespace
}  // namespace core
